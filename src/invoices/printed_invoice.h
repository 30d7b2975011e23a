#pragma once
// An invoice or a correction as its printouts read it: the header, the buyer, the lines, for a
// correction the corrected invoice, and the figures the printouts share (the line figures, the
// VAT buckets and the totals of invoices/money.h, so that what is printed equals what is stored).
//
// The buyer is printed as the invoice stored it: name (two lines), tax number and code come from
// the invoice header, so a reprint shows the buyer the invoice was issued to, not today's record.
// What the header does not hold (the third name line, post code, town, street, contact person,
// receivables account, packaging flag) comes from the contractor's record.
#include "base/vat.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace invoices {

inline constexpr char kKorektaFa[] = "FA";
inline constexpr char kKorektaKor[] = "KOR";

// "Błąd odczytu tabeli: " + the engine's text: a table of the printout could not be read.
inline constexpr char kMsgBladOdczytuTabeli[] = "Błąd odczytu tabeli: ";
// The printed document does not exist (any more).
inline constexpr char kMsgBrakDokumentu[] = "Brak takiego numeru dokumentu w bazie danych !!!";

struct PrintedLine {
    qint64 rowKey = 0;
    QString nrTowar, nzwTowar, sww, jm, vat, rodzaj, tskrot;
    double ilosc = 0;
    double cenaJ = 0;
    double zwrot = 0;

    bool isPackaging() const { return rodzaj.trimmed().toUpper() == QLatin1String("O"); }
};

struct PrintedHeader {
    qint64 numer = 0;
    QString nrStr, korekta, oryginal;
    qint64 nrKontr = 0;
    qint64 bid = 0;
    QDate dataW, dataS1, dataS2, termin;
    int sposob = 0;
    int transport = 0;
    double rabat = 0;
    bool plDd = false;
    double wartosc = 0;
    double wplacono = 0;
    double vat22 = 0, vat7 = 0, vat5 = 0, vat3 = 0;
    QString info, info2;

    bool isCorrection() const { return korekta.trimmed() == QLatin1String(kKorektaKor); }
};

struct PrintedBuyer {
    QString nazwa1, nazwa2, nip, kkod;         // as stored on the invoice
    QString nazwa3, kod, miasto, ulica, osoba, kkn;  // from the contractor's record
    bool czyOpak = false;
};

// The corrected invoice of a correction ("JEST").
struct CorrectedInvoice {
    qint64 numer = 0;
    QDate dataW;
    std::vector<PrintedLine> lines;
};

struct PrintedInvoice {
    PrintedHeader header;
    PrintedBuyer buyer;
    std::vector<PrintedLine> lines;  // in table order
    std::optional<CorrectedInvoice> original;
    // The bakery's bank account named by the invoice (`bid`), when there is such a row.
    std::optional<std::pair<QString, QString>> bank;  // bnazwa, bkonto
    // The delivery notes invoiced by this invoice (nr_fa = nr_str), by number.
    std::vector<qint64> notes;
};

// Reads everything the printouts of one document need. A table that cannot be read throws
// store::Refusal with kMsgBladOdczytuTabeli + the engine's text; a document that does not exist
// throws store::Refusal(kMsgBrakDokumentu). The corrected invoice of a correction is looked up by
// its number text (`oryginal`, kind "FA") in the company database of the year the correction
// was issued in.
PrintedInvoice readPrintedInvoice(qint64 numer, const QString& korekta);

// A date as the printouts write it ("dd-mm-yyyy"); empty for no date.
QString printedDate(const QDate& d);

// ---- figures ---------------------------------------------------------------------------

// One printed line with its figures.
struct FiguredLine {
    const PrintedLine* line = nullptr;
    double price = 0, net = 0, vat = 0, gross = 0;
};

// The lines of the line table (packaging left out) in the printed order, by name (`nzw_towar`)
// or by product code (`tskrot`), each with its figures, and the totals of those lines.
struct LineTable {
    std::vector<FiguredLine> rows;
    base::VatTotals totals;
    double gross() const;  // netto + the buckets' VAT
};
LineTable lineTable(const std::vector<PrintedLine>& lines, bool sortByName, bool cenysp, int vvat);

// A correction's change: every bucket's net and VAT and the totals as the corrected lines'
// figure minus the corrected invoice's (as the correction stores them); the gross difference is
// the net difference plus the VAT difference.
struct Difference {
    base::VatTotals totals;
    double vat = 0;
    double gross = 0;
};
Difference differenceOf(const LineTable& jest, const LineTable& winno, bool cenysp, int vvat);

// The figures of one row of the VAT table: a bucket's net, VAT and gross.
struct VatRow {
    QString label;
    double net = 0, vat = 0, gross = 0;
};
// The seven buckets in the printed order 3, 5, 7/8, 22/23, 0, ZW, N, with their labels by `vvat`;
// a taxed bucket's gross is its net plus its VAT, the others' gross their net.
std::vector<VatRow> vatRows(const base::VatTotals& t, int vvat);

// The kinds of lines the posting scheme credits, in its order, with the amount of each kind
// present: the sum of the kind's line nets (the billed price times the quantity, as the stored
// totals take it), so that the credits with the VAT balance the stored value. For a correction
// the amounts are the corrected lines' minus the corrected invoice's (a kind counts as present
// when either holds it).
struct KindAmount {
    QChar kind;
    double amount = 0;
};
std::vector<KindAmount> kindAmounts(const PrintedInvoice& inv, bool cenysp);

}  // namespace invoices
