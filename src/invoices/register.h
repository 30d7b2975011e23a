#pragma once
// The invoice register TForm17 and its filters TForm55: the query of its grid, one statement for
// every filter (a filter that is off is switched off by its flag, so changing the filters runs the
// same text again with new values).
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace invoices {

// Which documents the register shows.
enum class KindFilter { All, Invoices, Corrections };
enum class ExportFilter { All, Exported, NotExported };
enum class PaidFilter { All, Paid, Unpaid };

// The filters; each applies when set. Texts match literally ("%" and "_" are ordinary
// characters), letters whatever their case.
struct RegisterFilters {
    QString nrStr{};                     // the printed number contains the text
    QString contractor{};                // the buyer's code or name contains the text
    qint64 nrKontr = 0;                  // exactly this buyer, when above 0
    std::optional<QDate> from{}, to{};   // issue date range, both ends included
    QString separator{};                 // exactly this series, when not empty
    KindFilter kind = KindFilter::All;
    ExportFilter exported = ExportFilter::All;
    PaidFilter paid = PaidFilter::All;
};

struct GridQuery {
    QString sql;
    QVariantMap params;
};

// The register's rows, newest first (issue date, then number, descending). Columns: id_w, numer,
// korekta, nr_str, nr_kontr, kkod, nzw_kontr, nzw_kontr2, nip, oryginal, data_w, data_r, data_s1,
// data_s2, termin, ile_dni, sposob, transport, wartosc, wplacono, wplata_dd, eksport, separator,
// nrdlasep, jestdok, nt22, nt07, nt05, nt03, nt00, ntzw, ntn, vat22, vat7, vat5, vat3, info, info2,
// ksef (the e-invoice's status text, ksef::statusText), wysylka (its sending state, below).
GridQuery registerGridQuery(const RegisterFilters& filter);

// The sending state of each document ("do wysłania", "wysłana", "KSeF nr …", "odrzucona: …",
// "offline do …") belongs to the sending of e-invoices, which sits above the invoices: when the
// program starts it hands the register the text as SQL over the document `f` and its e-invoice
// `k`, with the join it needs. Until then the `wysylka` column is empty.
struct SendingColumn {
    QString join;
    QString text;
};
void setSendingColumn(const SendingColumn& column);
// Whether any filter is on.
bool anyFilter(const RegisterFilters& filter);

// The lines of a saved document for TForm60: id_w, nr_towar, tskrot, nzw_towar, sww, jm, ilosc,
// cena_j, vat, wrt_netto, kwota_vat, wrt_brutto, typd, partia, in row order.
GridQuery documentLinesQuery(qint64 numer, const QString& korekta);

// The accounting export's mark: the document is marked exported with `tak` unless it already
// is; false when it was marked meanwhile (or is gone).
bool markInvoiceExported(qint64 numer, const QString& korekta, const QString& tak);

}  // namespace invoices
