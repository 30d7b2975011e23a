/*
 * Writes, lists and deletes cash and bank transactions in tarn.dok_trans, and builds the daily
 * reports in tarn.dok_raptr that group them. insertTransaction writes the transaction rows for
 * settlement and for saveManualTransaction. deleteTransaction undoes a settlement by raising the
 * paid document's debt again and returning the advance. A transaction on a report carries that
 * report's number in numer_r: makeDailyReport sets it on the unreported rows matching the filter,
 * deleteReport clears it, and rows so marked cannot be deleted. Each report's opening balance is
 * the newest earlier closing balance of its kind, so only the newest report may be changed or
 * removed.
 */
#include "payments/transactions.h"
#include "store/row_map.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "payments/paid_documents.h"
#include "payments/settlement.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace payments {

namespace {

double r2(double v) { return base::Zaokraglij(v, 2); }
// Invalid dates are bound as null rather than as text.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

// A transaction row, read by column name.
const store::RowMap<TransactionRow>& transactionRow() {
    using R = TransactionRow;
    // Maps columns to fields by name; columns() gives the SELECT list, and one() and all() read
    // the rows. typ and dtyp are trimmed so comparisons such as == "KP" or == "FVAT" match.
    static const store::RowMap<R> m{
        {"id", &R::id},          {"typ", &R::typ, store::Trimmed}, {"numer", &R::numer},
        {"numer_r", &R::numerR}, {"data_w", &R::dataW},            {"data_r", &R::dataR},
        {"kindeks", &R::kindeks}, {"kkod", &R::kkod},              {"knazwa1", &R::knazwa1},
        {"dtyp", &R::dtyp, store::Trimmed},                        {"dnumer", &R::dnumer},
        {"ddata", &R::ddata},    {"knazwa2", &R::knazwa2},         {"knazwa3", &R::knazwa3},
        {"kkodm", &R::kkodm},    {"kmiasto", &R::kmiasto},         {"kulica", &R::kulica},
        {"dtermin", &R::dtermin}, {"ddlug", &R::ddlug},            {"dwplata", &R::dwplata},
        {"akonto", &R::akonto},  {"bid", &R::bid},                 {"bkod", &R::bkod}};
    return m;
}

// A daily report's header, read by column name.
const store::RowMap<DailyReport>& reportRow() {
    using R = DailyReport;
    static const store::RowMap<R> m{
        {"numer", &R::numer},     {"data", &R::data},     {"okres_od", &R::okresOd},
        {"okres_do", &R::okresDo}, {"typ", &R::typ, store::Trimmed}, {"osoba_n", &R::osobaN},
        {"ilosc_tr", &R::iloscTr}, {"przenies", &R::przenies}, {"obrwn", &R::obrwn},
        {"obrma", &R::obrma},     {"stan", &R::stan},     {"eksport", &R::eksport}};
    return m;
}

// KP and BP are receipts; every other type counts as a payout.
bool isReceipt(const QString& typ) { return typ == u"KP"_s || typ == u"BP"_s; }

// Any group but Kasa gives BANK; makeDailyReport only gets here after checkReportRequest has
// allowed Kasa or Banki.
QString reportKindOf(TypeGroup g) { return g == TypeGroup::Kasa ? u"KASA"_s : u"BANK"_s; }

// The newest report of a kind other than `numer` with a higher number exists.
bool newerReportExists(const DailyReport& r) {
    // Counts the reports of the same kind with a higher number, so report 12 is blocked by a
    // report 15 of its kind but not by one of the other kind.
    return store::scalar(u"SELECT COUNT(*) FROM tarn.dok_raptr WHERE typ = :t AND numer > :n"_s,
                         {{u":t"_s, r.typ}, {u":n"_s, r.numer}})
               .toLongLong() > 0;
}

}  // namespace

// " KP" gives kp.
QString counterOf(const QString& typ) { return typ.trimmed().toLower(); }

// The id is the next MAX + 1 and is written back into t. numer_r starts at 0, which
// makeDailyReport takes as not yet on a report.
qint64 insertTransaction(TransactionRow& t) {
    t.id = store::scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.dok_trans"_s).toLongLong();
    store::exec(u"INSERT INTO tarn.dok_trans (id, typ, numer, data_w, data_r, kindeks, kkod, knazwa1, knazwa2, knazwa3, "
                "kkodm, kmiasto, kulica, dtyp, dnumer, ddata, dtermin, ddlug, dwplata, akonto, bid, bkod, numer_r) "
                "VALUES (:id, :typ, :numer, :data_w, :data_r, :kindeks, :kkod, :knazwa1, :knazwa2, :knazwa3, :kkodm, "
                ":kmiasto, :kulica, :dtyp, :dnumer, :ddata, :dtermin, :ddlug, :dwplata, :akonto, :bid, :bkod, 0)"_s,
                {{u":id"_s, t.id},
                 {u":typ"_s, t.typ},
                 {u":numer"_s, t.numer},
                 {u":data_w"_s, dateValue(t.dataW)},
                 {u":data_r"_s, dateValue(t.dataR)},
                 {u":kindeks"_s, t.kindeks},
                 {u":kkod"_s, t.kkod},
                 {u":knazwa1"_s, t.knazwa1},
                 {u":knazwa2"_s, t.knazwa2},
                 {u":knazwa3"_s, t.knazwa3},
                 {u":kkodm"_s, t.kkodm},
                 {u":kmiasto"_s, t.kmiasto},
                 {u":kulica"_s, t.kulica},
                 {u":dtyp"_s, t.dtyp},
                 {u":dnumer"_s, t.dnumer},
                 {u":ddata"_s, dateValue(t.ddata)},
                 {u":dtermin"_s, dateValue(t.dtermin)},
                 {u":ddlug"_s, t.ddlug},
                 {u":dwplata"_s, t.dwplata},
                 {u":akonto"_s, t.akonto},
                 {u":bid"_s, t.bid},
                 {u":bkod"_s, t.bkod}});
    return t.id;
}

std::optional<TransactionRow> loadTransaction(qint64 id) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.dok_trans WHERE id = :id"_s.arg(transactionRow().columns()),
                              {{u":id"_s, id}});
    // nullopt when no row has the id.
    return transactionRow().one(q);
}

// ---- entered by hand ------------------------------------------------------------------------

TransactionRow saveManualTransaction(const ManualTransaction& m, const QDate& workingDate) {
    // Rounded to four decimals, the scale of the amount columns; !(kwota > 0) also refuses NaN.
    const double kwota = base::Zaokraglij(m.kwota, 4);
    if (!(kwota > 0)) throw store::Refusal(QString::fromUtf8(kMsgKwotaManual), u"dwplata"_s);
    // Padded to three lines so the indexing below stays inside the list.
    QStringList opis = m.opis;
    while (opis.size() < 3) opis << QString();
    if (opis[0].trimmed().isEmpty() && opis[1].trimmed().isEmpty() && opis[2].trimmed().isEmpty())
        throw store::Refusal(QString::fromUtf8(kMsgOpisManual), u"knazwa1"_s);
    static const QStringList kTypes{u"KP"_s, u"KW"_s, u"BP"_s, u"BW"_s};
    // An unknown type throws store::DbError, not the Refusal used for the checks above.
    if (!kTypes.contains(m.typ)) throw store::DbError(u"Nieznany typ transakcji: "_s + m.typ);

    store::Transaction tx;
    TransactionRow t;
    t.typ = m.typ;
    t.numer = base::drawNumber(counterOf(m.typ));
    t.dataW = m.dataOperacji;
    t.dataR = workingDate;
    // These markers identify a transaction entered by hand; deleteTransaction and
    // deleteHandDocument recognise it by kkod.
    t.kindeks = kManualKindeks;
    t.kkod = QString::fromLatin1(kManualKkod);
    t.knazwa1 = opis[0];
    t.knazwa2 = opis[1];
    t.knazwa3 = opis[2];
    t.dtyp = u"INNY"_s;
    // The document number is the transaction's own number, and debt equals payment, so the row
    // stands fully paid.
    t.dnumer = QString::number(t.numer);
    t.ddata = m.dataOperacji;
    t.dtermin = m.dataOperacji;
    t.ddlug = kwota;
    t.dwplata = kwota;
    insertTransaction(t);
    tx.commit();
    return t;
}

// ---- deletion --------------------------------------------------------------------------------

DeletionResult deleteTransaction(qint64 id) {
    store::Transaction tx;
    const std::optional<TransactionRow> found = loadTransaction(id);
    if (!found) throw store::Refusal(QString::fromUtf8(kMsgBrakTransakcji));
    const TransactionRow& t = *found;
    // A transaction already on a daily report is kept; deleteReport has to remove that report
    // first.
    if (t.numerR != 0) throw store::Refusal(QString::fromUtf8(kMsgNaRaporcie));
    const bool manual = t.kkod.trimmed() == QString::fromLatin1(kManualKkod);
    // A purchase settled by money coming in was a receivable; by money going out, a liability.
    const QString rodzajK = isReceipt(t.typ) ? u"NAL"_s : u"ZOB"_s;

    std::optional<PaidDocument> doc;
    // The chain decides which document the transaction paid, and it refuses when that document is
    // gone. An AKONTO surplus is never deleted. A DZAK purchase is found by the name kept in
    // knazwa3. A delivery note is found only while it is not invoiced, and an invoice only while
    // no KOR correction exists. A manual INNY or any other dtyp leaves doc empty, so only the
    // advance is returned.
    if (t.dtyp == u"AKONTO"_s) {
        throw store::Refusal(QString::fromUtf8(kMsgAkontoNieUsuwalne));
    } else if (t.dtyp == u"DZAK"_s) {
        doc = findPaidDocument(t.dtyp, t.dnumer, t.knazwa3, 0);
        if (!doc) throw store::Refusal(QString::fromUtf8(kMsgBrakZakupu));
    } else if (t.dtyp == u"DOWD"_s) {
        doc = findPaidDocument(t.dtyp, t.dnumer, {}, 0);
        if (!doc) throw store::Refusal(QString::fromUtf8(kMsgBrakDowodu));
        if (doc->invoiced) throw store::Refusal(QString::fromUtf8(kMsgZafakturowany));
    } else if (t.dtyp == u"FVAT"_s) {
        // A correction points to its invoice through oryginal, which is compared with the trimmed
        // number.
        const qint64 corrections =
            store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE korekta = 'KOR' AND oryginal = :n"_s,
                          {{u":n"_s, t.dnumer.trimmed()}})
                .toLongLong();
        if (corrections > 0) throw store::Refusal(QString::fromUtf8(kMsgMaKorekteVat));
        doc = findPaidDocument(t.dtyp, t.dnumer, {}, 0);
        if (!doc) throw store::Refusal(QString::fromUtf8(kMsgBrakFaVat));
    } else if (t.dtyp == u"FKOR"_s) {
        doc = findPaidDocument(t.dtyp, t.dnumer, {}, 0);
        if (!doc) throw store::Refusal(QString::fromUtf8(kMsgBrakFaVat));
    } else if (t.dtyp == u"INNY"_s && !manual) {
        doc = findPaidDocument(t.dtyp, t.dnumer, {}, 0);
        if (!doc) throw store::Refusal(QString::fromUtf8(kMsgBrakPlatnosci));
    }
    // The document's debt rises again by what the settlement took off it: its payment and the
    // advance it drew; the advance goes back to the contractor's account.
    if (doc) settlePaid(*doc, t.dtyp, rodzajK, -r2(t.dwplata + t.akonto));
    DeletionResult res;
    // The advance the settlement drew goes back: moveAdvance adds akonto to the contractor's
    // balance, and the amount is returned for advanceReturnedText.
    if (t.akonto != 0) {
        moveAdvance(t.kindeks, t.akonto);
        res.advanceReturned = t.akonto;
    }
    store::exec(u"DELETE FROM tarn.dok_trans WHERE id = :id"_s, {{u":id"_s, id}});
    tx.commit();
    return res;
}

QString advanceReturnedText(double amount) {
    return u"Kwota: "_s + base::formatGrouped(amount, 8, 2) +
           u" zł, powiększyła/pomniejszyła konto kontrahenta !!!"_s;
}

// ---- the list --------------------------------------------------------------------------------

namespace {

// Fixed SQL fragments with no user text. The return after the switch covers a value outside the
// enum.
QString typeCondition(TypeGroup g) {
    switch (g) {
    case TypeGroup::All: return u"1 = 1"_s;
    case TypeGroup::Kasa: return u"typ IN ('KP', 'KW')"_s;
    case TypeGroup::Banki: return u"typ IN ('BP', 'BW')"_s;
    case TypeGroup::KP: return u"typ = 'KP'"_s;
    case TypeGroup::KW: return u"typ = 'KW'"_s;
    case TypeGroup::BP: return u"typ = 'BP'"_s;
    case TypeGroup::BW: return u"typ = 'BW'"_s;
    }
    return u"1 = 1"_s;
}

// The list and the report share this, so both use the same code, period and type rules; the chosen
// date column fills both %1 places. The report does not apply the list's dtyp and bank filters.
QString codeAndRange(const TransactionFilter& f) {
    const QString date = f.byRegistration ? u"data_r"_s : u"data_w"_s;
    return u"(:fkod = 0 OR UPPER(COALESCE(kkod, '')) LIKE :kod ESCAPE '\\') "
           "AND (:fdat = 0 OR (%1 >= :od AND %1 <= :do)) AND %2"_s.arg(date, typeCondition(f.typ));
}

QVariantMap codeAndRangeParams(const TransactionFilter& f) {
    const QString kod = f.kod.trimmed().toUpper();
    // The period applies only when both bounds are set and valid, and then includes both end days.
    const bool byDate = f.od && f.do_ && f.od->isValid() && f.do_->isValid();
    return {{u":fkod"_s, kod.isEmpty() ? 0 : 1},
            {u":kod"_s, store::containsPattern(kod)},
            {u":fdat"_s, byDate ? 1 : 0},
            {u":od"_s, byDate ? f.od->toString(Qt::ISODate) : QString()},
            {u":do"_s, byDate ? f.do_->toString(Qt::ISODate) : QString()}};
}

}  // namespace

RegisterQuery transactionListQuery(const TransactionFilter& f) {
    const QString date = f.byRegistration ? u"data_r"_s : u"data_w"_s;
    QVariantMap p = codeAndRangeParams(f);
    p.insert(u":fdtyp"_s, f.dtyp.trimmed().isEmpty() ? 0 : 1);
    p.insert(u":dtyp"_s, f.dtyp.trimmed());
    p.insert(u":fbank"_s, f.bank.trimmed().isEmpty() ? 0 : 1);
    p.insert(u":bank"_s, f.bank.trimmed());
    // Sorted by the chosen date, newest first, then by document number, then by voucher number,
    // newest first.
    return {u"SELECT %1 FROM tarn.dok_trans WHERE %2 AND (:fdtyp = 0 OR dtyp = :dtyp) "
            "AND (:fbank = 0 OR TRIM(COALESCE(bkod, '')) = :bank) ORDER BY %3 DESC, dnumer, numer DESC"_s.arg(
                transactionRow().columns(), codeAndRange(f), date),
            p};
}

std::vector<TransactionRow> transactionRows(const TransactionFilter& f) {
    const RegisterQuery rq = transactionListQuery(f);
    QSqlQuery q = store::exec(rq.sql, rq.params);
    return transactionRow().all(q);
}

// ---- daily reports ---------------------------------------------------------------------------

void checkReportRequest(const TransactionFilter& f) {
    // A report needs both bounds, and a group of cash only or bank only.
    if (!(f.od && f.do_ && f.od->isValid() && f.do_->isValid()))
        throw store::Refusal(QString::fromUtf8(kMsgBrakOkresu), u"zakres"_s);
    if (f.typ != TypeGroup::Kasa && f.typ != TypeGroup::Banki)
        throw store::Refusal(QString::fromUtf8(kMsgRaportTylko), u"typ"_s);
}

std::optional<DailyReport> makeDailyReport(const TransactionFilter& f, const QDate& workingDate, const QString& user) {
    checkReportRequest(f);
    store::Transaction tx;
    // Takes only rows not yet on any report, in id order, and keeps each row's id_w to mark it
    // later.
    QSqlQuery q = store::exec(u"SELECT id_w, typ, dwplata FROM tarn.dok_trans WHERE %1 "
                              "AND (numer_r IS NULL OR numer_r = 0) ORDER BY id"_s.arg(codeAndRange(f)),
                              codeAndRangeParams(f));
    std::vector<qint64> keys;
    double wn = 0, ma = 0;
    while (q.next()) {
        keys.push_back(q.value(0).toLongLong());
        // Amounts count as magnitudes: receipts add to wn, payouts to ma.
        const double amount = std::fabs(q.value(2).toDouble());
        if (isReceipt(q.value(1).toString().trimmed()))
            wn += amount;
        else
            ma += amount;
    }
    // With no unreported row, nothing is written and no number is drawn.
    if (keys.empty()) return std::nullopt;

    DailyReport r;
    r.numer = base::drawNumber(u"transakcja"_s);
    r.typ = reportKindOf(f.typ);
    r.data = workingDate;
    r.okresOd = *f.od;
    r.okresDo = *f.do_;
    r.osobaN = user;
    r.iloscTr = int(keys.size());
    r.obrwn = r2(wn);
    r.obrma = r2(ma);
    // The opening balance is the stan of the highest-numbered report of the same kind; with no
    // such report, the empty result converts to 0.
    r.przenies = store::scalar(u"SELECT stan FROM tarn.dok_raptr WHERE typ = :t AND numer > 0 "
                               "ORDER BY numer DESC LIMIT 1"_s,
                               {{u":t"_s, r.typ}})
                     .toDouble();
    // Opening 500, receipts 300 and payouts 120 give stan 680.
    r.stan = r2(r.obrwn - r.obrma + r.przenies);
    // Each UPDATE repeats the unreported condition. A row taken by another report meanwhile
    // therefore updates nothing, and the DbError throws before the commit.
    QSqlQuery mark = store::prepare(u"UPDATE tarn.dok_trans SET numer_r = :n WHERE id_w = :k "
                                    "AND (numer_r IS NULL OR numer_r = 0)"_s);
    for (qint64 k : keys) {
        store::run(mark, {{u":n"_s, r.numer}, {u":k"_s, k}});
        if (mark.numRowsAffected() != 1) throw store::DbError(u"Transakcja została w międzyczasie ujęta w innym raporcie"_s);
        writeStep("marked");
    }
    store::exec(u"INSERT INTO tarn.dok_raptr (numer, data, okres_od, okres_do, typ, osoba_n, ilosc_tr, przenies, obrwn, "
                "obrma, stan, eksport) VALUES (:numer, :data, :od, :do, :typ, :osoba, :ilosc, :przenies, :obrwn, :obrma, "
                ":stan, '')"_s,
                {{u":numer"_s, r.numer},
                 {u":data"_s, dateValue(r.data)},
                 {u":od"_s, dateValue(r.okresOd)},
                 {u":do"_s, dateValue(r.okresDo)},
                 {u":typ"_s, r.typ},
                 {u":osoba"_s, r.osobaN},
                 {u":ilosc"_s, r.iloscTr},
                 {u":przenies"_s, r.przenies},
                 {u":obrwn"_s, r.obrwn},
                 {u":obrma"_s, r.obrma},
                 {u":stan"_s, r.stan}});
    writeStep("report");
    tx.commit();
    return r;
}

std::optional<DailyReport> loadReport(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.dok_raptr WHERE numer = :n"_s.arg(reportRow().columns()),
                              {{u":n"_s, numer}});
    return reportRow().one(q);
}

// Also false when the report does not exist.
bool isNewestOfItsKind(qint64 numer) {
    const std::optional<DailyReport> r = loadReport(numer);
    return r && !newerReportExists(*r);
}

// Only the newest report of its kind may change, since a newer one took its opening balance from
// this one's stan. stan is recomputed from the stored turnover: opening 200, wn 300 and ma 120
// give 380.
void changeOpeningBalance(qint64 numer, double przenies) {
    store::Transaction tx;
    const std::optional<DailyReport> r = loadReport(numer);
    if (!r) throw store::Refusal(QString::fromUtf8(kMsgBrakRaportu));
    if (newerReportExists(*r)) throw store::Refusal(QString::fromUtf8(kMsgBoNowsze));
    const double bo = r2(przenies);
    store::exec(u"UPDATE tarn.dok_raptr SET przenies = :p, stan = :s WHERE numer = :n"_s,
                {{u":p"_s, bo}, {u":s"_s, r2(bo + (r->obrwn - r->obrma))}, {u":n"_s, numer}});
    tx.commit();
}

void deleteReport(qint64 numer) {
    store::Transaction tx;
    const std::optional<DailyReport> r = loadReport(numer);
    if (!r) throw store::Refusal(QString::fromUtf8(kMsgBrakRaportu));
    if (newerReportExists(*r)) throw store::Refusal(QString::fromUtf8(kMsgUsunNowsze));
    // Its transactions go back to numer_r 0 so the next report can take them.
    store::exec(u"UPDATE tarn.dok_trans SET numer_r = 0 WHERE numer_r = :n"_s, {{u":n"_s, numer}});
    store::exec(u"DELETE FROM tarn.dok_raptr WHERE numer = :n"_s, {{u":n"_s, numer}});
    tx.commit();
}

RegisterQuery reportListQuery(ReportKind kind, std::optional<QDate> od, std::optional<QDate> do_) {
    const bool byDate = od && do_ && od->isValid() && do_->isValid();
    // numer > 0 lists only drawn numbers. :typ is always bound but ignored when :ftyp is 0. Dates
    // filter the report date inclusively, and only when both bounds are valid.
    return {u"SELECT numer, data, okres_od, okres_do, typ, osoba_n, ilosc_tr, eksport, przenies, obrwn, obrma, stan "
            "FROM tarn.dok_raptr WHERE numer > 0 AND (:ftyp = 0 OR typ = :typ) "
            "AND (:fdat = 0 OR (data >= :od AND data <= :do)) ORDER BY numer DESC"_s,
            {{u":ftyp"_s, kind == ReportKind::All ? 0 : 1},
             {u":typ"_s, kind == ReportKind::Kasa ? u"KASA"_s : u"BANK"_s},
             {u":fdat"_s, byDate ? 1 : 0},
             {u":od"_s, byDate ? od->toString(Qt::ISODate) : QString()},
             {u":do"_s, byDate ? do_->toString(Qt::ISODate) : QString()}}};
}

std::vector<TransactionRow> reportTransactions(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.dok_trans WHERE numer_r = :n ORDER BY id"_s.arg(
                                  transactionRow().columns()),
                              {{u":n"_s, numer}});
    return transactionRow().all(q);
}

bool markReportExported(qint64 numer, const QString& tak) {
    // True only when the value changed; a report that already holds that value, or a missing
    // numer, gives false.
    return store::exec(u"UPDATE tarn.dok_raptr SET eksport = :tak WHERE numer = :n AND (eksport IS NULL OR eksport <> :tak)"_s,
                       {{u":tak"_s, tak}, {u":n"_s, numer}})
               .numRowsAffected() > 0;
}

}  // namespace payments
