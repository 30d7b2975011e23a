/*
 * Runs one working date's payments and returns its report lines. It settles part of the due
 * receivables, then makes the daily cash and bank reports, then records the takings of the
 * bakery's own shops. Shop deliveries are summed from the day's delivery documents at their wrt_b
 * value. A stock count is added early in the month, and a delivery and a negative taking are added
 * per shop. Settlement errors other than refusals propagate.
 */
#include "demo/payments_day.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "catalog/contractors.h"
#include "payments/register.h"
#include "payments/settlement.h"
#include "payments/takings.h"
#include "payments/transactions.h"
#include "store/connection.h"
#include "store/errors.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// Invoices and notes fall due; every other one due by today is paid, every third of those in part.
int settleDue(const QDate& date, QStringList& refused) {
    payments::RegisterFilter f;
    f.rodzaj = payments::KindFilter::Receivables;
    int settled = 0, n = 0;
    for (const payments::RegisterRow& row : payments::registerRows(f, date)) {
        // Only invoices and delivery notes are settled; other receivables stay open.
        if (row.typdok != u"FVAT"_s && row.typdok != u"DOWD"_s) continue;
        // Rows with no valid due date, and rows due within the next seven days, count as due.
        if (row.termdok.isValid() && row.termdok > date.addDays(7)) continue;
        // n counts the due rows, and only even ones are paid. Of 12 due rows, six are settled, and
        // the 6th and 12th of them are paid in half.
        if (++n % 2) continue;
        payments::SettlementInput in;
        in.row = row;
        in.proposedNumber =
            base::proposeNumber(payments::counterOf(payments::transactionType(row.tt, row.rodzajK)));
        in.dataW = in.dataR = date;
        // A half payment is rounded to two decimals, e.g. a debt of 100.50 is paid as 50.25.
        in.payment = n % 3 == 0 ? base::Zaokraglij(row.dlugdok / 2, 2) : row.dlugdok;
        try {
            payments::settle(in);
            ++settled;
        } catch (const store::Refusal& r) {
            refused << row.typdok + u" "_s + row.nrdok + u": "_s + r.message();
        }
    }
    return settled;
}

// Returns an empty string when makeDailyReport gives no report, so the caller leaves that group
// out.
QString report(const QDate& date, payments::TypeGroup group, const QString& user) {
    payments::TransactionFilter f;
    f.typ = group;
    f.od = f.do_ = date;
    const std::optional<payments::DailyReport> r = payments::makeDailyReport(f, date, user);
    if (!r) return {};
    return u"raport %1 nr %2 (stan %3)"_s.arg(r->typ).arg(r->numer).arg(base::formatFixed(r->stan, 2));
}

// The day's deliveries of a shop at sale prices.
double deliveredTo(qint64 shop, const QDate& date) {
    // COALESCE makes a shop with no delivery documents that date sum to 0.
    return store::scalar(u"SELECT COALESCE(SUM(p.wrt_b), 0) FROM tarn.poz_ww p JOIN tarn.dok_ww d ON d.numer = p.numer_d "
                         "WHERE d.kod_k = :k AND d.data_w = :d"_s,
                         {{u":k"_s, shop}, {u":d"_s, date.toString(Qt::ISODate)}})
        .toDouble();
}

}  // namespace

QStringList paymentsOfTheDay(const QDate& date, const QString& user) {
    QStringList refused;
    const int settled = settleDue(date, refused);
    QStringList reports;
    for (payments::TypeGroup g : {payments::TypeGroup::Kasa, payments::TypeGroup::Banki}) {
        const QString r = report(date, g, user);
        if (!r.isEmpty()) reports << r;
    }

    int takings = 0;
    // Only the bakery's own shops get takings, in the order of their numbers.
    QSqlQuery q = store::exec(u"SELECT numer, kkod, nazwa1, miasto FROM tarn.kontrah WHERE wlasny = :own ORDER BY numer"_s,
                              {{u":own"_s, catalog::kContractorsOwn}});
    while (q.next()) {
        payments::Taking t;
        t.indeksp = q.value(0).toLongLong();
        t.kodp = q.value(1).toString();
        t.nazwap = q.value(2).toString();
        t.miastop = q.value(3).toString();
        t.data = date;
        const double delivered = base::Zaokraglij(deliveredTo(t.indeksp, date), 2);
        // On the 1st or 2nd of the month, a shop without a stock count gets one of 1.5 times the
        // day's deliveries plus 100. A delivery of 200 gives 400, and no delivery gives 100.
        if (date.day() <= 2 && !payments::stockCountOn(t.indeksp, date)) {
            t.rodzaj = u"REMANENT"_s;
            t.wartosc = base::Zaokraglij(delivered * 1.5 + 100, 2);
            payments::saveTaking(t);
        }
        // No delivery or taking is recorded for a shop that got nothing that day, and it is not
        // counted.
        if (delivered <= 0) continue;
        t.rodzaj = u"DOSTAWA"_s;
        t.wartosc = delivered;
        payments::saveTaking(t);
        t.rodzaj = u"UTARG"_s;
        // The same Taking is reused with only rodzaj and wartosc changed. The taking is negative,
        // at 93% of the delivery, so 200.00 gives -186.00.
        t.wartosc = -base::Zaokraglij(delivered * 0.93, 2);
        payments::saveTaking(t);
        ++takings;
    }
    QStringList notes{u"rozliczeń %1, %2, utargi sklepów %3"_s.arg(settled)
                          .arg(reports.isEmpty() ? u"bez raportów"_s : reports.join(u", "_s))
                          .arg(takings)};
    if (!refused.isEmpty()) notes << u"rozliczenia odrzucone: %1"_s.arg(refused.join(u"; "_s));
    return notes;
}

}  // namespace demo
