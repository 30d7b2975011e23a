#pragma once
// How a delivery note is read from and written to its two tables: the rows of `dok_dowod` and
// `poz_dowod` to and from NoteHeader and NoteLine, the inserts with their row keys (prepared once
// per operation, so a run of hundreds of notes does not prepare them again) and the totals update.
// Used by the note operations of this folder; forms use delivery/notes.h.
#include "delivery/note.h"
#include "documents/row_keys.h"
#include "documents/stock_release.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

namespace delivery::rows {

std::optional<NoteHeader> header(qint64 numer);
// The lines of a note in row order.
std::vector<NoteLine> lines(qint64 numer);
// The line with this row key of the note; nullopt when the note has no such line.
std::optional<NoteLine> line(qint64 numer, qint64 rowKey);

// Inserts headers and lines inside the caller's transaction; each row gets the next row key.
class Writer {
public:
    Writer();
    void insertHeader(NoteHeader& h);
    void insertLine(qint64 numer, NoteLine& l);

private:
    QSqlQuery header_;
    QSqlQuery line_;
    documents::RowKeys headerKeys_;
    documents::RowKeys lineKeys_;
};

// Rewrites every value column of the line with this row key of the note.
void updateLine(qint64 numer, const NoteLine& l);
void deleteLine(qint64 numer, qint64 rowKey);
// Writes the eleven bucket columns and wartosc of the note.
void writeTotals(qint64 numer, const VatTotals& t);

// The lines as the stock release sees them.
std::vector<documents::ReleaseLine> releaseLines(const std::vector<NoteLine>& lines);

// The columns of towary a line takes from its product, and the product read from a row of them.
QString productForNoteColumns();
ProductForNote productForNoteFrom(const QSqlQuery& q);

// A date as the tables store it (YYYY-MM-DD), null for an invalid date.
QVariant dateValue(const QDate& d);
QDate dateOf(const QVariant& v);

}  // namespace delivery::rows
