/*
 * Checks the payment tables of the company database against each other and adds one Polish text
 * line to a CheckReport for each disagreement found. checkConsistency runs five checks in a fixed
 * order: invoice payments against settlements, settlements that name absent documents, advance
 * balances against transactions, cash and bank reports against their transactions, and the number
 * counters against the highest numbers used. Each check only reads through store::exec or
 * store::scalar and adds messages. Money amounts differing by at most 0.005 count as equal.
 */
#include "payments/consistency.h"

#include "store/connection.h"

#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace payments {

namespace {

// Two decimals for messages, e.g. 12.5 gives "12.50".
QString money(double v) { return QString::asprintf("%.2f", v); }

// What the settlements took off each invoice and correction: payment plus advance drawn.
void checkInvoicesPaid(store::CheckReport& r) {
    // The correlated sum matches a correction (korekta 'KOR') with settlements of dtyp 'FKOR' and
    // any other document with 'FVAT'; COALESCE turns a document without settlements into 0.
    // Example: wplacono 100, wplata_dd 40 and settlements 60 agree.
    QSqlQuery q = store::exec(
        u"SELECT f.korekta, f.nr_str, COALESCE(f.wplacono, 0), COALESCE(f.wplata_dd, 0), "
        "COALESCE((SELECT SUM(COALESCE(t.dwplata, 0) + COALESCE(t.akonto, 0)) FROM tarn.dok_trans t "
        "WHERE t.dtyp = CASE WHEN f.korekta = 'KOR' THEN 'FKOR' ELSE 'FVAT' END AND t.dnumer = f.nr_str), 0) "
        "FROM tarn.dok_fakt f ORDER BY f.korekta, f.numer"_s);
    while (q.next()) {
        const double paid = q.value(2).toDouble(), fromNotes = q.value(3).toDouble(), settled = q.value(4).toDouble();
        // The 0.005 tolerance absorbs floating-point rounding, so 100.00 against 99.999 is not
        // reported.
        if (std::abs(paid - (fromNotes + settled)) > 0.005)
            r.add(u"Tabela dok_fakt: dokument %1 %2 ma wpłacono %3, a wpłaty z dowodów (%4) i transakcje (%5) dają %6"_s
                      .arg(q.value(0).toString().trimmed(), q.value(1).toString(), money(paid), money(fromNotes),
                           money(settled), money(fromNotes + settled)));
    }
}

// Every settlement names a document that exists.
void checkSettledDocuments(store::CheckReport& r) {
    // Each OR branch ties one dtyp to its document table; numeric keys are cast to text to compare
    // with dnumer, DZAK is matched through knazwa3 instead, and INNY rows with kkod '-----' are
    // exempt. A settlement with any other dtyp is never reported.
    QSqlQuery q = store::exec(
        u"SELECT t.typ, t.numer, t.dtyp, t.dnumer FROM tarn.dok_trans t WHERE "
        "(t.dtyp = 'FVAT' AND NOT EXISTS (SELECT 1 FROM tarn.dok_fakt f WHERE f.korekta = 'FA' AND f.nr_str = t.dnumer)) "
        "OR (t.dtyp = 'FKOR' AND NOT EXISTS (SELECT 1 FROM tarn.dok_fakt f WHERE f.korekta = 'KOR' "
        "AND f.nr_str = t.dnumer)) "
        "OR (t.dtyp = 'DOWD' AND NOT EXISTS (SELECT 1 FROM tarn.dok_dowod d WHERE CAST(d.numer AS TEXT) = t.dnumer)) "
        "OR (t.dtyp = 'DZAK' AND NOT EXISTS (SELECT 1 FROM tarn.dok_zak z WHERE z.nr_str = t.knazwa3)) "
        "OR (t.dtyp = 'INNY' AND COALESCE(t.kkod, '') <> '-----' AND NOT EXISTS (SELECT 1 FROM tarn.platnosci p "
        "WHERE CAST(p.id AS TEXT) = t.dnumer)) ORDER BY t.typ, t.numer"_s);
    while (q.next())
        r.add(u"Tabela dok_trans: transakcja %1 %2 rozlicza dokument %3 %4, którego nie ma w bazie"_s.arg(
            q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()));
}

// An advance balance is the surpluses paid in minus the amounts drawn.
void checkAdvances(store::CheckReport& r) {
    // The first half pairs each contractor in akonto with what its transactions moved (AKONTO
    // payments in minus akonto drawn on any row); the UNION ALL half adds contractors with
    // transactions but no akonto row, at balance 0. Example: paid in 80, drawn 30, balance 50
    // agrees.
    QSqlQuery q = store::exec(
        u"SELECT k.nrkontr, k.kwota, COALESCE(m.kwota, 0) FROM "
        "(SELECT nrkontr, SUM(COALESCE(kwota, 0)) AS kwota FROM tarn.akonto GROUP BY nrkontr) k "
        "LEFT JOIN (SELECT kindeks, SUM(CASE WHEN dtyp = 'AKONTO' THEN COALESCE(dwplata, 0) ELSE 0 END "
        "- COALESCE(akonto, 0)) AS kwota FROM tarn.dok_trans GROUP BY kindeks) m ON m.kindeks = k.nrkontr "
        "UNION ALL "
        "SELECT m.kindeks, 0, m.kwota FROM (SELECT kindeks, SUM(CASE WHEN dtyp = 'AKONTO' THEN COALESCE(dwplata, 0) "
        "ELSE 0 END - COALESCE(akonto, 0)) AS kwota FROM tarn.dok_trans GROUP BY kindeks) m "
        "WHERE NOT EXISTS (SELECT 1 FROM tarn.akonto a WHERE a.nrkontr = m.kindeks) ORDER BY 1"_s);
    while (q.next()) {
        const double balance = q.value(1).toDouble(), moved = q.value(2).toDouble();
        if (std::abs(balance - moved) > 0.005)
            r.add(u"Tabela akonto: kontrahent %1 ma saldo %2, a transakcje dają %3"_s.arg(
                q.value(0).toString(), money(balance), money(moved)));
    }
    // The sum above merges several rows of one contractor, so duplicates are reported separately.
    QSqlQuery d = store::exec(u"SELECT nrkontr FROM tarn.akonto GROUP BY nrkontr HAVING COUNT(*) > 1 ORDER BY 1"_s);
    while (d.next()) r.add(u"Tabela akonto: kontrahent %1 ma więcej niż jeden wiersz"_s.arg(d.value(0).toString()));
}

// Reports duplicate (typ, numer) pairs, duplicate ids, transactions on an absent report,
// transactions on a report of the other kind, and report totals that disagree with their
// transactions.
void checkReports(store::CheckReport& r) {
    QSqlQuery dup = store::exec(u"SELECT typ, numer, COUNT(*) FROM tarn.dok_trans GROUP BY typ, numer "
                                "HAVING COUNT(*) > 1 ORDER BY typ, numer"_s);
    while (dup.next())
        r.add(u"Tabela dok_trans: transakcja %1 %2 występuje %3 razy"_s.arg(dup.value(0).toString(),
                                                                             dup.value(1).toString(),
                                                                             dup.value(2).toString()));
    QSqlQuery ids = store::exec(u"SELECT id, COUNT(*) FROM tarn.dok_trans GROUP BY id HAVING COUNT(*) > 1 ORDER BY id"_s);
    while (ids.next())
        r.add(u"Tabela dok_trans: identyfikator %1 występuje %2 razy"_s.arg(ids.value(0).toString(),
                                                                            ids.value(1).toString()));
    // A null or zero numer_r means the transaction is on no report, so it is not checked.
    QSqlQuery orphan = store::exec(u"SELECT t.typ, t.numer, t.numer_r FROM tarn.dok_trans t WHERE COALESCE(t.numer_r, 0) <> 0 "
                                   "AND NOT EXISTS (SELECT 1 FROM tarn.dok_raptr p WHERE p.numer = t.numer_r) "
                                   "ORDER BY t.typ, t.numer"_s);
    while (orphan.next())
        r.add(u"Tabela dok_trans: transakcja %1 %2 wskazuje raport %3, którego nie ma"_s.arg(
            orphan.value(0).toString(), orphan.value(1).toString(), orphan.value(2).toString()));
    // A KASA report may hold only KP and KW, a BANK report only BP and BW.
    QSqlQuery wrongKind = store::exec(
        u"SELECT t.typ, t.numer, p.numer FROM tarn.dok_trans t JOIN tarn.dok_raptr p ON p.numer = t.numer_r "
        "WHERE (p.typ = 'KASA' AND t.typ NOT IN ('KP', 'KW')) OR (p.typ = 'BANK' AND t.typ NOT IN ('BP', 'BW')) "
        "ORDER BY t.typ, t.numer"_s);
    while (wrongKind.next())
        r.add(u"Tabela dok_trans: transakcja %1 %2 jest na raporcie %3 innego rodzaju"_s.arg(
            wrongKind.value(0).toString(), wrongKind.value(1).toString(), wrongKind.value(2).toString()));
    // Columns 6 to 8 are recomputed from the transactions: their count, the receipts (KP, BP) and
    // the payouts (KW, BW), taken as absolute values whatever sign dwplata was stored with.
    QSqlQuery totals = store::exec(
        u"SELECT p.numer, COALESCE(p.ilosc_tr, 0), COALESCE(p.obrwn, 0), COALESCE(p.obrma, 0), COALESCE(p.przenies, 0), "
        "COALESCE(p.stan, 0), "
        "(SELECT COUNT(*) FROM tarn.dok_trans t WHERE t.numer_r = p.numer), "
        "(SELECT COALESCE(SUM(ABS(t.dwplata)), 0) FROM tarn.dok_trans t WHERE t.numer_r = p.numer AND t.typ IN ('KP', 'BP')), "
        "(SELECT COALESCE(SUM(ABS(t.dwplata)), 0) FROM tarn.dok_trans t WHERE t.numer_r = p.numer AND t.typ IN ('KW', 'BW')) "
        "FROM tarn.dok_raptr p ORDER BY p.numer"_s);
    while (totals.next()) {
        const QString n = totals.value(0).toString();
        if (totals.value(1).toLongLong() != totals.value(6).toLongLong())
            r.add(u"Tabela dok_raptr: raport %1 ma %2 transakcji, a wskazuje go %3"_s.arg(n, totals.value(1).toString(),
                                                                                       totals.value(6).toString()));
        const double wn = totals.value(2).toDouble(), ma = totals.value(3).toDouble();
        // obrwn is compared with the receipts and obrma with the payouts.
        if (std::abs(wn - totals.value(7).toDouble()) > 0.005 || std::abs(ma - totals.value(8).toDouble()) > 0.005)
            r.add(u"Tabela dok_raptr: obroty raportu %1 (%2 / %3) różnią się od jego transakcji (%4 / %5)"_s.arg(
                n, money(wn), money(ma), money(totals.value(7).toDouble()), money(totals.value(8).toDouble())));
        // The closing state must equal carried-over plus receipts minus payouts: przenies 100,
        // obrwn 250, obrma 80 gives stan 270.
        if (std::abs(totals.value(5).toDouble() - (wn - ma + totals.value(4).toDouble())) > 0.005)
            r.add(u"Tabela dok_raptr: stan raportu %1 nie równa się przeniesieniu i obrotom"_s.arg(n));
    }
}

// Each counter in numery must be above the highest number it has already issued.
void checkCounters(store::CheckReport& r) {
    // Without a numery row there is nothing to compare.
    if (!store::scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toInt()) return;
    const auto next = [](const QString& column) {
        const QVariant v = store::scalar(u"SELECT %1 FROM tarn.numery LIMIT 1"_s.arg(column));
        // A null counter or one below 1 is read as 1, so any used number of 1 or more is reported.
        return v.isNull() || v.toLongLong() < 1 ? qint64(1) : v.toLongLong();
    };
    for (const QString& typ : {u"KP"_s, u"KW"_s, u"BP"_s, u"BW"_s}) {
        const QVariant used = store::scalar(u"SELECT MAX(numer) FROM tarn.dok_trans WHERE typ = :t"_s, {{u":t"_s, typ}});
        // A type with no transactions cannot clash with its counter.
        if (used.isNull()) continue;
        if (next(typ.toLower()) <= used.toLongLong())
            r.add(u"Tabela numery: licznik %1 nie przekracza najwyższego numeru transakcji %2 (%3)"_s.arg(
                typ.toLower(), typ, used.toString()));
    }
    const QVariant reports = store::scalar(u"SELECT MAX(numer) FROM tarn.dok_raptr"_s);
    // The transakcja counter is checked against the highest report number, not against
    // transactions.
    if (!reports.isNull() && next(u"transakcja"_s) <= reports.toLongLong())
        r.add(u"Tabela numery: licznik transakcja nie przekracza najwyższego numeru raportu (%1)"_s.arg(
            reports.toString()));
}

}  // namespace

// Messages appear grouped by check, in this order.
void checkConsistency(store::CheckReport& r) {
    checkInvoicesPaid(r);
    checkSettledDocuments(r);
    checkAdvances(r);
    checkReports(r);
    checkCounters(r);
}

}  // namespace payments
