#pragma once
// Company databases: one directory per company and accounting year under the database root, and
// the company register `konfig.firmy` (id, short name, full name) with its add, change and delete.
#include "store/errors.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace shell {

// Progress of a file copy: (position, last position).
using Progress = std::function<void(int value, int maximum)>;

// An empty text when the short name makes a safe directory name; else the message to show.
QString sprawdzSkrot(const QString& skrot);

// Creates the company directory and the year directory; when the year directory did not exist,
// every file of the installation source is copied into it. Returns false when the year
// directory already existed (nothing copied). The files are copied into a hidden temporary
// directory beside the year directory, which is renamed into place last, so an interrupted
// creation leaves no half-filled year. A file that exists but cannot be copied throws DbError.
bool WgrajNowaFirme(const QString& skrot, int rok, const Progress& progress = {});

// ---- the company register ----------------------------------------------------------------

inline const QString kFirmaIstniejeMessage =
    QStringLiteral("Przykro mi ale w systemie zarejestrowana już jest firma o takim skrócie !!!");
inline const QString kFirmaOtwartaMessage = QStringLiteral("Nie można usunąć firmy, która jest obecnie otwarta !!!");
inline const QString kUsunFirmeQuestion = QStringLiteral(
    "Usunięcie wskazanej firmy związane jest z fizycznym wykasowaniem wszelkich danych, dotyczących tej firmy !!! - "
    "Czy kontynuować ?!");
inline const QString kUsunFirmeTitle = QStringLiteral("UWAGA !!! - USUWANIE !!!");
inline const QString kWybierzPodmiotMessage = QStringLiteral("Wybierz podmiot !");

struct Firma {
    qint64 id = 0;
    QString skrot;
    QString nazwa;
};


// The query of the company list: `id`, `skrot`, `nazwa` of every company in `id` order.
QString firmyListSql();
// The id a new company would get now: the highest id + 1 (1 for the first).
qint64 nastepnyNumerFirmy();
std::optional<Firma> wczytajFirme(qint64 id);

// Registers a company: the short name is trimmed and upper-cased and must be a safe directory
// name not registered yet (Refusal with kFirmaIstniejeMessage). The id (highest + 1) is drawn
// and the row inserted in one transaction, so two workstations never register the same id or
// short name; then the company database of the year is created (WgrajNowaFirme). When creating
// it fails, the row is removed again. Returns the new row.
Firma dodajFirme(const QString& skrot, const QString& nazwa, int rok, const Progress& progress = {});
// Changes only the full name of a registered company; its short name stays.
void zmienNazweFirmy(qint64 id, const QString& nazwa);
// True when the short name is the company currently open (the run state's company).
bool czyFirmaOtwarta(const QString& skrot);
// Removes the register rows of the short name; the open company is refused (Refusal with
// kFirmaOtwartaMessage). The company's directory tree stays on disk: another workstation may
// still have one of its databases open, and registering the short name again brings its data
// back (the company creation copies nothing into a year that exists).
void usunFirme(const QString& skrot);

// The company chooser: the short names of every registered company except the open one, in
// register order.
QStringList podmiotyDoWyboru();
// The database directory of a company in the run state's accounting year.
QString katalogPodmiotu(const QString& skrot);

}  // namespace shell
