#pragma once
// The sales summaries: per product, the quantities and values issued and returned over a period,
// from delivery notes, invoices (a correction counts its change per line, so an invoice of 10
// corrected to 8 counts 8) or internal releases (TForm24, kinds 4 and 5), and summed over two
// sources (TfSumZest kind 44, TfSumZest2 kind 45). The sums are computed by queries or in memory;
// nothing is read back from a work table.
#include "print/printing.h"
#include "reports/code_list.h"

#include <QDate>
#include <QString>
#include <vector>

namespace reports {

inline constexpr int kSummaryNotesKind = 4;
inline constexpr int kSummaryInvoicesKind = 5;
inline constexpr int kSummedNotesKind = 44;
inline constexpr int kSummedInvoicesKind = 45;

enum class SummarySource { Notes, Invoices, Releases };

// One product row: issued, returned and their values; the invoice mode also keeps the document kind.
struct ProductRow {
    QString kind;  // "FA" or "KOR" in the invoice mode, empty otherwise
    QString code, name;
    double issued = 0, returned = 0;
    double issueValue = 0, returnValue = 0;
    double waga = 0;  // grams of a piece, for the mass factor
    double difference() const { return issued - returned; }
    double differenceValue() const { return issueValue - returnValue; }
    // returned / issued × 100 when issued is above 0, else 0.
    double returnPercent() const { return issued > 0 ? returned / issued * 100 : 0; }
};

struct SummaryRequest {
    SummarySource source = SummarySource::Notes;
    QDate od, do_;
    qint64 contractor = 0;     // "Numer:", 0 for all
    QString contractorName{};  // "Nazwa:"
    bool byMass = false;       // "Drukować według masy wyrobu"
    CodeFilter products{};
};

// The rows of TForm24 ordered by product name (the invoice mode by name and document kind).
std::vector<ProductRow> summaryRows(const SummaryRequest& r);
print::Producer summaryProducer(const SummaryRequest& r);

// TfSumZest (notes + releases at gross prices) and TfSumZest2 (invoices + releases at net prices,
// valued at the catalogue price where it is above 0): rows by code and catalogue name, by name.
enum class SummedKind { NotesAndReleases, InvoicesAndReleases };
std::vector<ProductRow> summedRows(SummedKind kind, const QDate& od, const QDate& to);
print::Producer summedProducer(SummedKind kind, const QDate& od, const QDate& to);

}  // namespace reports
