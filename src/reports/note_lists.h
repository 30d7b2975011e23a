#pragma once
// The printouts of the delivery-note list over the notes it shows: the list with payments
// (ddlista.txt, kind 20), the loading list (zaladunek.txt, kind 18), the release list per
// contractor (wydawka.txt, kind 35), the settlement of a route's cash-paying contractors
// (rozlTrasa.txt, kind 49), and the spreadsheet of delivered quantities (where the user says).
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

inline constexpr int kNoteListKind = 20;
inline constexpr int kLoadingListKind = 18;
inline constexpr int kReleaseListKind = 35;
inline constexpr int kRouteSettlementKind = 49;

struct NoteListRequest {
    std::vector<qint64> notes;  // the listed notes, in list order
    int route = 0;              // "Trasa:", 0 when blank
    QDate listDate;             // the first date of "Data wystaw.:"
};

print::Producer noteListProducer(const NoteListRequest& r);
print::Producer loadingListProducer(const NoteListRequest& r);
print::Producer releaseListProducer(const NoteListRequest& r);
print::Producer routeSettlementProducer(const NoteListRequest& r);

// The spreadsheet: where the export suggests writing it (dowody_dostaw_<list date>.xlsx in the
// user's documents; the form asks where), and writing it (store::DbError when it cannot be).
// Returns the message naming the file.
QString noteExportPath(const QDate& listDate);
QString exportNotesToSpreadsheet(const NoteListRequest& r, const QString& path);

}  // namespace reports
