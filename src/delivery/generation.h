#pragma once
// The morning run (TForm78, "Tworzenie dowodów dostaw na podstawie zamówień"): the standing
// orders of the order table in use become the day's delivery notes, one per (contractor, route),
// or per (contractor, course) when routes are not in use, each with one line per ordered product
// and course.
//
// The whole run is one transaction: all its notes or none. The note numbers are drawn inside it,
// so a failure (or a stopped program) leaves the counter where it was; the caller shows the
// success message only after generateNotes returned, that is after the commit. A day that already
// has notes for the groups of the run is found first (notesAlreadyMade) and the run is told what
// to do about them: it never makes them twice without being told so, and never leaves a group
// out without saying so.
#include "orders/standing_orders.h"

#include <QDate>
#include <functional>
#include <optional>
#include <vector>

namespace delivery {

inline constexpr char kCaptionTworzenie[] = "Tworzenie dowodów dostaw na podstawie zamówień";
inline constexpr char kMsgWybierzKontrahenta[] = "Wybierz kontrahenta z listy !!!";
inline constexpr char kMsgSukces[] = "Proces tworzenia dokumentów - zakończony sukcesem !";
inline constexpr char kMsgPrzerwano[] = "Tworzenie dokumentów przerwano - nie utworzono żadnego dokumentu !!!";
// The question when notes exist already: %1 the date, %2 how many contractors/routes have them.
inline constexpr char kMsgSaJuzDowody[] =
    "Na dzień %1 istnieją już dowody dostawy dla %2 kontrahentów / tras objętych tym tworzeniem !!!";
inline constexpr char kMsgNieUtworzono[] =
    "Dowody dostawy dla tego dnia już istnieją - nie utworzono żadnego dokumentu !!!";

struct GenerationRequest {
    QDate data;                           // the working date: date of the notes
    orders::OrderSet orderSet;            // the order table in use
    std::optional<int> trasa{};           // "Podaj numer trasy:" checked: only this route
    std::optional<qint64> kontrahent{};   // "Kontrahent:" checked: only this contractor
    bool onlyAccepted = true;             // "Pobieraj dane tylko z zamówień zatwierdzonych"
    // Routes in use (configuration `trasy`): groups per route, else per course with route 1.
    bool trasy = false;
    int vvat = 0;
};

// One note of the run: a contractor with a route (routes in use) or a course (routes not in use;
// trasa is then 1).
struct GenerationGroup {
    qint64 kontrahent = 0;
    int trasa = 0;
    int kurs = 0;  // 0 when routes are in use (a route can carry several courses)
    bool operator==(const GenerationGroup&) const = default;
};

// The groups of the run whose contractor already has a note of that date on that route (with
// routes not in use: route 1), with those notes. The form asks before the run when there are any.
struct ExistingGroup {
    GenerationGroup group;
    std::vector<qint64> notes;
};
std::vector<ExistingGroup> notesAlreadyMade(const GenerationRequest& request);

// What to do with groups that already have notes of the date.
enum class ExistingNotes {
    Refuse,       // nothing is made (store::Refusal, kMsgNieUtworzono) when any group has notes
    MakeAgain,    // every group gets a note again (the user said so)
    OnlyMissing,  // groups with notes are left out and reported
};

struct GenerationResult {
    std::vector<qint64> notes;                   // numbers made, in group order
    std::vector<qint64> missingContractors;      // order rows of contractors no longer in the catalogue (left out)
    std::vector<GenerationGroup> leftOut;        // groups left out because they had notes (OnlyMissing)
    std::vector<GenerationGroup> empty;          // groups whose ordered products gave no line (raw materials,
                                                 // products no longer in the catalogue): no note made
    int lines = 0;                               // lines written
};

// progress(done, total) is called once per group (total = the number of groups); returning false
// stops the run, which then makes nothing (store::Refusal, kMsgPrzerwano).
using GenerationProgress = std::function<bool(int done, int total)>;

// The run, in one transaction (see above). store::Refusal (store::Refusal) with
// kMsgWybierzKontrahenta when a contractor filter of 0 is given.
GenerationResult generateNotes(const GenerationRequest& request, ExistingNotes existing,
                               const GenerationProgress& progress = {});

}  // namespace delivery
