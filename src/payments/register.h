#pragma once
// The register of unsettled documents (TForma113): every document not yet fully paid, read by one
// query over the invoices and corrections, the delivery notes paid by note, the purchases and the
// hand-entered receivables and liabilities. Every filter is a bound parameter of that query.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace payments {

enum class KindFilter { All, Receivables, Liabilities };  // "Rodzaj płatn."
enum class OperationFilter { All, Cash, Bank };           // "Typ operacji"

struct RegisterFilter {
    QString kod{};  // text contained in the contractor code
    KindFilter rodzaj = KindFilter::All;
    QString typ{};  // "" for all, else FVAT, DOWD, FKOR, DZAK or INNY
    OperationFilter operacja = OperationFilter::All;
    QString bank{};  // "" for all, else a bank code
    std::optional<QDate> terminOd{}, terminDo{};  // both set: due dates in the range
    bool overdue = false;                         // only due dates before the working date
};

// One row of the register. `dlugdok` is the debt as the register shows it: positive for invoices,
// notes, purchases owed and hand-entered documents, negative for corrections and notes that the
// company owes back.
struct RegisterRow {
    QString typdok, nrdok;
    QDate datadok;
    qint64 nrkontr = 0;
    QString kkodkontr, nzwkontr;
    double dlugdok = 0;
    QDate termdok;
    QString rodzajK;  // NAL or ZOB
    QString tt;       // K or B
    double wartdok = 0;
    int sposob = 0;
    QString opis;
    qint64 bid = 0;
    QString bkod;
};

struct RegisterQuery {
    QString sql;
    QVariantMap params;
};

// The register query for the filter: a row key `klucz` (typdok and nrdok), then the register
// row's fields in order.
RegisterQuery registerQuery(const RegisterFilter& f, const QDate& workingDate);
std::vector<RegisterRow> registerRows(const RegisterFilter& f, const QDate& workingDate);

// The transaction type of a settlement of the row: K or B, then P for a receivable, W for a liability.
QString transactionType(const QString& tt, const QString& rodzajK);

// "Suma": the debts of the shown rows.
double debtTotal(const std::vector<RegisterRow>& rows);

// The codes of banki in table order for the "Bank:" filter.
QStringList bankCodes();
// The `id` of the bank with that code, 0 when there is none.
qint64 bankId(const QString& bkod);
// "kod miasto, ulica" of a contractor, empty when there is none.
QString contractorAddress(qint64 numer);

}  // namespace payments
