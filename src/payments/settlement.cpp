/*
 * Checks and writes settlements of register rows, keeps the contractors' advance balances, and
 * saves the hand-entered receivables and liabilities. checkSettlement tests the amounts alone.
 * settle runs it, then inside one store::Transaction reads the document again, draws the voucher
 * number, inserts the transaction row, lowers the document's debt through settlePaid and moves the
 * advance, calling writeStep after each group of writes. A surplus becomes a second AKONTO
 * transaction and is added to the akonto balance, which moveAdvance and advanceBalance share. The
 * hand-entered documents live in tarn.platnosci, and deleting one first looks at tarn.dok_trans.
 */
#include "payments/settlement.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "payments/paid_documents.h"
#include "payments/transactions.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace payments {

namespace {

double r2(double v) { return base::Zaokraglij(v, 2); }
QString money(double v) { return QString::asprintf("%.2f", v); }

// True when the settlement's transaction type ends in W, the letter transactionType gives a
// liability, so money goes out.
bool moneyOut(const SettlementInput& in) { return transactionType(in.row.tt, in.row.rodzajK).endsWith(u'W'); }

}  // namespace

// Works in magnitudes: the debt's sign turns the payment to the debt's direction, and whatever
// goes past the debt is surplus. Debt 100, payment 120, advance 0: left = 100 - 120 = -20, giving
// {0, 20}. Debt -100, payment -30: sign -1, left = 100 - 30 = 70, giving {70, 0}. A zero debt
// counts as positive.
SettlementAmounts settlementAmounts(double debt, double payment, double advance) {
    const double sign = debt < 0 ? -1.0 : 1.0;
    const double left = r2(std::fabs(debt) - (payment * sign + advance));
    if (left < 0) return {0, -left};
    return {left, 0};
}

// The checks run in this order, and the first failure throws with the form field's name. Amounts
// pass through base::Zaokraglij to two places before any comparison. A zero payment passes the
// sign check, so a settlement drawn wholly from the advance is allowed.
SettlementAmounts checkSettlement(const SettlementInput& in) {
    const double debt = in.row.dlugdok;
    const double sign = debt < 0 ? -1.0 : 1.0;
    const double payment = r2(in.payment), advance = r2(in.advance);
    if (payment == 0 && advance == 0) throw store::Refusal(QString::fromUtf8(kMsgZeroKwota), u"dwplata"_s);
    if (payment * sign < 0) throw store::Refusal(QString::fromUtf8(kMsgZnakWplaty), u"dwplata"_s);
    if (advance < 0) throw store::Refusal(QString::fromUtf8(kMsgUjemneAkonto), u"akonto"_s);
    // The advance may only be drawn when money comes in.
    if (advance > 0 && moneyOut(in)) throw store::Refusal(QString::fromUtf8(kMsgAkontoTylkoWplata), u"akonto"_s);
    // Debt 100 allows an advance up to 100.00; 100.01 is refused.
    if (advance > r2(std::fabs(debt))) throw store::Refusal(QString::fromUtf8(kMsgAkontoPonadDlug), u"akonto"_s);
    const SettlementAmounts a = settlementAmounts(debt, payment, advance);
    // A surplus is refused on a payout; on a receipt it needs surplusToAdvance, the Yes to the
    // form's question.
    if (a.surplus > 0 && moneyOut(in)) throw store::Refusal(QString::fromUtf8(kMsgNadplataWyplaty), u"dwplata"_s);
    if (a.surplus > 0 && !in.surplusToAdvance) throw store::Refusal(QString::fromUtf8(kMsgNadplata), u"dwplata"_s);
    return a;
}

SettlementResult settle(const SettlementInput& in) {
    // Runs before the transaction opens, so a refused amount touches no table.
    const SettlementAmounts a = checkSettlement(in);
    const RegisterRow& row = in.row;
    const double sign = row.dlugdok < 0 ? -1.0 : 1.0;
    const double payment = r2(in.payment), advance = r2(in.advance);

    // Everything from here to tx.commit() is one transaction; every throw below leaves before the
    // commit.
    store::Transaction tx;
    // Only a DZAK row passes its opis to findPaidDocument as an extra identifier; every other type
    // passes an empty string.
    const QString nrStr = row.typdok == u"DZAK"_s ? row.opis : QString();
    const std::optional<PaidDocument> doc = findPaidDocument(row.typdok, row.nrdok, nrStr, row.nrkontr);
    if (!doc) throw store::Refusal(QString::fromUtf8(kMsgBrakDokumentu));
    const double debtNow = debtOf(*doc, row.typdok, row.rodzajK);
    // A tolerance of 0.004 lets differences below half a cent pass, while a change of one cent
    // made elsewhere refuses and shows the current debt in the message.
    if (std::fabs(debtNow - row.dlugdok) > 0.004)
        throw store::Refusal(QString::fromUtf8(kMsgDlugZmieniony).arg(money(debtNow)), u"dwplata"_s);
    // The advance is checked against the balance read inside the transaction, not the one the form
    // showed. When no advance is drawn, the balance is not read.
    if (advance > 0 && advance > r2(advanceBalance(row.nrkontr)))
        throw store::Refusal(QString::fromUtf8(kMsgZaDuzoAkonto), u"akonto"_s);

    SettlementResult res;
    res.typ = transactionType(row.tt, row.rodzajK);
    // The counter is the lower-cased type, e.g. kp. When the proposed number is no longer usable,
    // redrawNumber gives another and numberChanged tells the form.
    const base::DrawnNumber drawn = base::redrawNumber(counterOf(res.typ), in.proposedNumber);
    res.numer = drawn.number;
    res.numberChanged = drawn.changed;
    res.surplus = a.surplus;
    res.remaining = a.remaining;
    // The transaction records only what goes against the debt. Debt 100, payment 120: surplus 20,
    // dwplata 100. Debt -100, payment -130: surplus 30, dwplata = -130 - (-1 * 30) = -100.
    res.dwplata = r2(payment - sign * a.surplus);

    TransactionRow t;
    t.typ = res.typ;
    t.numer = res.numer;
    t.dataW = in.dataW;
    t.dataR = in.dataR;
    t.kindeks = row.nrkontr;
    // The first contractor row by id_w supplies the name and address. When the contractor is gone,
    // the register row's code and name are used and the address stays empty.
    QSqlQuery k = store::exec(u"SELECT kkod, nazwa1, nazwa2, nazwa3, kod, miasto, ulica FROM tarn.kontrah "
                              "WHERE numer = :n ORDER BY id_w"_s,
                              {{u":n"_s, row.nrkontr}});
    if (k.next()) {
        t.kkod = k.value(0).toString();
        t.knazwa1 = k.value(1).toString();
        t.knazwa2 = k.value(2).toString();
        t.knazwa3 = k.value(3).toString();
        t.kkodm = k.value(4).toString();
        t.kmiasto = k.value(5).toString();
        t.kulica = k.value(6).toString();
    } else {
        t.kkod = row.kkodkontr;
        t.knazwa1 = row.nzwkontr;
    }
    // For a DZAK the opis goes into knazwa3, where deleteTransaction reads it to find the purchase
    // again.
    if (row.typdok == u"DZAK"_s) t.knazwa3 = row.opis;
    t.dtyp = row.typdok;
    t.dnumer = row.nrdok;
    t.ddata = row.datadok;
    t.dtermin = row.termdok;
    t.ddlug = row.dlugdok;
    t.dwplata = res.dwplata;
    t.akonto = advance;
    t.bid = row.bid;
    t.bkod = row.bkod;
    // insertTransaction draws the id and writes it back into t, which the surplus row below
    // copies.
    res.transactionId = insertTransaction(t);
    writeStep("transaction");

    // What this settlement takes off the debt: the payment without the surplus and the advance drawn.
    settlePaid(*doc, row.typdok, row.rodzajK, r2(res.dwplata + sign * advance));
    writeStep("paid");

    // The surplus is booked as its own AKONTO transaction with a freshly drawn number, no document
    // number, zero debt and the registration date as both document dates, then added to the
    // advance balance.
    if (a.surplus > 0) {
        res.surplusNumer = base::drawNumber(counterOf(res.typ));
        TransactionRow s = t;
        s.id = 0;
        s.numer = res.surplusNumer;
        s.dtyp = u"AKONTO"_s;
        s.dnumer.clear();
        s.ddata = in.dataR;
        s.dtermin = in.dataR;
        s.ddlug = 0;
        s.dwplata = a.surplus;
        s.akonto = 0;
        insertTransaction(s);
        moveAdvance(row.nrkontr, a.surplus);
    }
    // Both moves can happen in one settlement: debt 100, payment 90 and advance 30 leave a surplus
    // of 20, so the balance gains 20 and then loses 30.
    if (advance > 0) moveAdvance(row.nrkontr, -advance);
    writeStep("advance");
    tx.commit();
    return res;
}

namespace {
// A function-local static, so the hook exists on first use and stays empty until setWriteStepHook
// sets it.
std::function<void(const char*)>& stepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}
}  // namespace

void setWriteStepHook(std::function<void(const char* step)> hook) { stepHook() = std::move(hook); }
void writeStep(const char* step) {
    if (stepHook()) stepHook()(step);
}

// ---- the advance account -----------------------------------------------------------------

double advanceBalance(qint64 nrkontr) {
    // Sums every akonto row of the contractor; the result is 0 when there is none.
    return store::scalar(u"SELECT COALESCE(SUM(kwota), 0) FROM tarn.akonto WHERE nrkontr = :k"_s, {{u":k"_s, nrkontr}})
        .toDouble();
}

// Only the contractor's first row by id_w changes, and the new amount is rounded to two places. A
// contractor without a row gets one that holds delta, which may be negative.
void moveAdvance(qint64 nrkontr, double delta) {
    QSqlQuery q = store::exec(u"SELECT id_w, kwota FROM tarn.akonto WHERE nrkontr = :k ORDER BY id_w"_s,
                              {{u":k"_s, nrkontr}});
    if (q.next()) {
        store::exec(u"UPDATE tarn.akonto SET kwota = :w WHERE id_w = :id"_s,
                    {{u":w"_s, r2(q.value(1).toDouble() + delta)}, {u":id"_s, q.value(0).toLongLong()}});
    } else {
        store::exec(u"INSERT INTO tarn.akonto (nrkontr, kwota) VALUES (:k, :w)"_s,
                    {{u":k"_s, nrkontr}, {u":w"_s, r2(delta)}});
    }
}

// An empty code binds :f = 0 and lists every contractor that has an akonto row. Otherwise the
// trimmed, upper-cased code goes through store::containsPattern and is matched against the
// upper-cased kkod, with backslash as the escape. The inner join leaves out contractors without a
// row.
RegisterQuery advanceListQuery(const QString& kod) {
    const QString k = kod.trimmed().toUpper();
    return {u"SELECT k.numer, k.kkod, k.nazwa1, a.kwota FROM tarn.akonto a JOIN tarn.kontrah k ON k.numer = a.nrkontr "
            "WHERE (:f = 0 OR UPPER(COALESCE(k.kkod, '')) LIKE :kod ESCAPE '\\') ORDER BY k.kkod, k.numer"_s,
            {{u":f"_s, k.isEmpty() ? 0 : 1}, {u":kod"_s, store::containsPattern(k)}}};
}

// ---- hand-entered documents ---------------------------------------------------------------

qint64 saveHandDocument(const HandDocument& d, const QDate& workingDate) {
    // Checks run in this order, so a value of -5 with 0 paid is refused as paid above value, not
    // as a negative value.
    if (d.nrkontr <= 0) throw store::Refusal(QString::fromUtf8(kMsgWybierzKontrahenta), u"kontrahent"_s);
    if (d.rodzaj != u"NAL"_s && d.rodzaj != u"ZOB"_s)
        throw store::Refusal(QString::fromUtf8(kMsgRodzajPlatnosci), u"rodzaj"_s);
    if (d.sposob != 0 && d.sposob != 1) throw store::Refusal(QString::fromUtf8(kMsgTypOperacji), u"sposob"_s);
    const double wartosc = r2(d.wartosc), splacono = r2(d.splacono);
    if (splacono > wartosc) throw store::Refusal(QString::fromUtf8(kMsgSplaconoPonad), u"splacono"_s);
    if (wartosc == 0) throw store::Refusal(QString::fromUtf8(kMsgWartoscZero), u"wartosc"_s);
    if (wartosc < 0) throw store::Refusal(QString::fromUtf8(kMsgWartoscUjemna), u"wartosc"_s);
    if (splacono < 0) throw store::Refusal(QString::fromUtf8(kMsgSplaconoUjemne), u"splacono"_s);
    if (d.opis.trimmed().isEmpty()) throw store::Refusal(QString::fromUtf8(kMsgOpis), u"opis"_s);

    store::Transaction tx;
    // Shared by insert and update: opis is trimmed and cut to 50 characters, an invalid due date
    // is bound as null, and the bank is kept only for sposob 1.
    const QVariantMap common{{u":rodzaj"_s, d.rodzaj},
                             {u":sposob"_s, d.sposob},
                             {u":wartosc"_s, wartosc},
                             {u":splacono"_s, splacono},
                             {u":opis"_s, d.opis.trimmed().left(50)},
                             {u":termin"_s, d.termin.isValid() ? d.termin.toString(Qt::ISODate) : QVariant()},
                             {u":bid"_s, d.sposob == 1 ? d.bid : 0},
                             {u":bkod"_s, d.sposob == 1 ? d.bkod : QString()}};
    qint64 id = d.id;
    if (id == 0) {
        // The next id is MAX + 1, read inside the transaction; an empty table gives 1.
        id = store::scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.platnosci"_s).toLongLong();
        QVariantMap p = common;
        p.insert(u":id"_s, id);
        p.insert(u":nrkontr"_s, d.nrkontr);
        p.insert(u":kkod"_s, d.kkod);
        p.insert(u":nazwa1"_s, d.nazwa1);
        // Contractor, name and ddata are written only for a new document; an update leaves them as
        // they are.
        p.insert(u":ddata"_s, workingDate.toString(Qt::ISODate));
        store::exec(u"INSERT INTO tarn.platnosci (id, nrkontr, kkod, nazwa1, opis, ddata, wartosc, splacono, termin, "
                    "sposob, rodzaj, bid, bkod) VALUES (:id, :nrkontr, :kkod, :nazwa1, :opis, :ddata, :wartosc, "
                    ":splacono, :termin, :sposob, :rodzaj, :bid, :bkod)"_s,
                    p);
    } else {
        QVariantMap p = common;
        p.insert(u":id"_s, id);
        QSqlQuery u = store::exec(u"UPDATE tarn.platnosci SET rodzaj = :rodzaj, sposob = :sposob, wartosc = :wartosc, "
                                  "splacono = :splacono, opis = :opis, termin = :termin, bid = :bid, bkod = :bkod "
                                  "WHERE id = :id"_s,
                                  p);
        // No row updated means the document was deleted elsewhere.
        if (u.numRowsAffected() == 0) throw store::Refusal(QString::fromUtf8(kMsgBrakDokumentu));
    }
    tx.commit();
    return id;
}

std::optional<HandDocument> loadHandDocument(qint64 id) {
    QSqlQuery q = store::exec(u"SELECT id, nrkontr, kkod, nazwa1, rodzaj, sposob, bid, bkod, termin, wartosc, "
                              "splacono, opis FROM tarn.platnosci WHERE id = :id"_s,
                              {{u":id"_s, id}});
    if (!q.next()) return std::nullopt;
    HandDocument d;
    d.id = q.value(0).toLongLong();
    d.nrkontr = q.value(1).toLongLong();
    d.kkod = q.value(2).toString();
    d.nazwa1 = q.value(3).toString();
    // rodzaj is trimmed so comparisons with NAL and ZOB match.
    d.rodzaj = q.value(4).toString().trimmed();
    d.sposob = q.value(5).toInt();
    d.bid = q.value(6).toLongLong();
    d.bkod = q.value(7).toString();
    // A null due date reads as an invalid QDate, which saveHandDocument writes back as null.
    d.termin = q.value(8).toDate();
    d.wartosc = q.value(9).toDouble();
    d.splacono = q.value(10).toDouble();
    d.opis = q.value(11).toString();
    return d;
}

void deleteHandDocument(qint64 id) {
    store::Transaction tx;
    // Counts the settlements that name this document: dtyp INNY, with dnumer holding the id as
    // text. Transactions entered by hand also carry INNY with their own number in dnumer. Rows
    // with kManualKkod are therefore left out, so those transactions do not block the deletion.
    const qint64 settled = store::scalar(u"SELECT COUNT(*) FROM tarn.dok_trans WHERE dtyp = 'INNY' AND dnumer = :n "
                                         "AND COALESCE(kkod, '') <> :manual"_s,
                                         {{u":n"_s, QString::number(id)}, {u":manual"_s, QString::fromLatin1(kManualKkod)}})
                                .toLongLong();
    if (settled > 0) throw store::Refusal(QString::fromUtf8(kMsgPlatnoscMaTransakcje));
    store::exec(u"DELETE FROM tarn.platnosci WHERE id = :id"_s, {{u":id"_s, id}});
    tx.commit();
}

}  // namespace payments
