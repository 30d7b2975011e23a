#pragma once
// The export of sales invoices, purchases and daily cash/bank reports for the accounting program
// (Symfonia FK, import format 3.0), and the posting scheme of one sales invoice.
//
// The whole file is built in memory, written to a temporary file beside the target and renamed
// over it, so the target is either the previous file or the complete new one. Only then are the
// written documents marked "TAK", in one transaction that marks each only while it is still
// unmarked; a document another workstation marked meanwhile is reported, not marked twice.
#include "reports/number_format.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace reports {

enum class ExportMode { Sales, Purchases, Reports };

// The file the form offers for a mode: eksportFVS.txt, eksportFVZ.txt, eksportRT.txt in the root.
QString defaultExportFile(ExportMode mode);

// One document of the list: sales by (numer, korekta), purchases by pozycja_r (numer), reports by
// numer.
struct ExportDocument {
    qint64 numer = 0;
    QString korekta{};
};

struct ExportOptions {
    bool again = false;  // "Eksport pozycji już eksportowanych"
    bool mark = false;   // "Zaznacz pozycje jako eksportowane"
    NumberLocale locale = NumberLocale::polish();
};

struct ExportResult {
    int written = 0;                   // documents in the file
    int marked = 0;                    // documents this run marked
    QStringList markedMeanwhile;       // written, but marked by another workstation before this run marked them
    QStringList unbalanced;            // documents whose Winien and Ma totals differ: "FVS 12/2026: WN 10,00 MA 9,99"
    QStringList replacedCharacters;    // "FVS 12/2026: ñ" - characters written as "?"
    QStringList withoutAccount;        // documents with a posting on an empty account (an account not configured)
};

using ExportProgress = std::function<void(int position, int maximum)>;

// Writes the documents, in the order given, into `path` (an existing file is replaced), then marks
// them when asked. A document that is gone is left out; a marked one is left out unless `again`.
// Throws store::DbError when the file cannot be written (nothing is marked then).
ExportResult runExport(ExportMode mode, const std::vector<ExportDocument>& documents, const QString& path,
                       const ExportOptions& options, const ExportProgress& progress = {});

// The documents of a mode in the order they are written: invoices and corrections by issue date
// (oldest first, as the register read from its last row), purchases by register number, reports by
// number; limited to the dates given (issue date, register date, report date).
std::vector<ExportDocument> documentsForExport(ExportMode mode, const std::optional<QDate>& from = std::nullopt,
                                               const std::optional<QDate>& to = std::nullopt);

// The text of a run's outcome for the office (empty when there is nothing to say).
QString exportSummary(const ExportResult& r);

// ---- the posting scheme of one sales invoice (TForma123) -------------------------------------

struct PostingRow {
    QString konto;
    double winien = 0;
    double ma = 0;
};
struct PostingScheme {
    std::vector<PostingRow> rows;  // buyer, the kinds with lines (G, S, T, O), VAT
    double winien = 0;             // "RAZEM:"
    double ma = 0;
};
// nullopt when the document is gone.
std::optional<PostingScheme> postingScheme(qint64 numer, const QString& korekta);

// ---- the command line: rogaldb --root DIR eksport SKROT ROK faktury|zakupy|raporty PLIK ... --------

// Runs the command's arguments after "eksport"; writes what it did to `out` and errors to `err`.
// Returns the exit status: 0 on success only.
int runExportCommand(const QStringList& args, QString& out, QString& err);

}  // namespace reports
