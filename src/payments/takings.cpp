/*
 * Saves, loads, lists and deletes entries of tarn.utargi, and answers the questions the
 * stock-count printout needs. takingsQuery builds the filtered list that takingsRows runs; it and
 * loadTaking select columns in the kColumns order that takingFrom decodes. stockCountOn finds a
 * point's count on a day, and mixedRowsWarning checks the listed rows against that point and day.
 */
#include "payments/takings.h"

#include "base/helpers.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/sql.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace payments {

qint64 saveTaking(const Taking& t) {
    // Checks run in order: point, kind, non-zero value, then the sign of a UTARG. UTARG 150 is
    // refused and -150 accepted; DOSTAWA and REMANENT take either sign.
    if (t.indeksp <= 0) throw store::Refusal(QString::fromUtf8(kMsgWybierzPunkt), u"indeksp"_s);
    static const QStringList kKinds{u"UTARG"_s, u"DOSTAWA"_s, u"REMANENT"_s};
    if (!kKinds.contains(t.rodzaj)) throw store::Refusal(QString::fromUtf8(kMsgRodzajUtargu), u"rodzaj"_s);
    const double wartosc = base::Zaokraglij(t.wartosc, 2);
    if (wartosc == 0) throw store::Refusal(QString::fromUtf8(kMsgWartoscTransakcji), u"wartosc"_s);
    if (t.rodzaj == u"UTARG"_s && wartosc > 0) throw store::Refusal(QString::fromUtf8(kMsgUtargMinus), u"wartosc"_s);
    // An invalid date is bound as null.
    const QVariant data = t.data.isValid() ? QVariant(t.data.toString(Qt::ISODate)) : QVariant();

    store::Transaction tx;
    qint64 id = t.id;
    if (id == 0) {
        // The next id is MAX + 1, read inside the transaction.
        id = store::scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.utargi"_s).toLongLong();
        store::exec(u"INSERT INTO tarn.utargi (id, indeksp, kodp, nazwap, miastop, rodzaj, data, wartosc) "
                    "VALUES (:id, :p, :kod, :nazwa, :miasto, :rodzaj, :data, :w)"_s,
                    {{u":id"_s, id},
                     {u":p"_s, t.indeksp},
                     {u":kod"_s, t.kodp.trimmed()},
                     {u":nazwa"_s, t.nazwap.trimmed()},
                     {u":miasto"_s, t.miastop.trimmed()},
                     {u":rodzaj"_s, t.rodzaj},
                     {u":data"_s, data},
                     {u":w"_s, wartosc}});
    } else {
        // An update changes only kind, date and value; the point's code, name and city stay as
        // first saved. No row updated means the entry was deleted elsewhere.
        QSqlQuery u = store::exec(u"UPDATE tarn.utargi SET rodzaj = :rodzaj, data = :data, wartosc = :w WHERE id = :id"_s,
                                  {{u":rodzaj"_s, t.rodzaj}, {u":data"_s, data}, {u":w"_s, wartosc}, {u":id"_s, id}});
        if (u.numRowsAffected() == 0) throw store::Refusal(QString::fromUtf8(kMsgBrakWpisu));
    }
    tx.commit();
    return id;
}

namespace {
// takingFrom reads the columns by index in this order, and loadTaking and takingsQuery both select
// this list, so all three must change together.
const QString kColumns = u"id, rodzaj, data, indeksp, kodp, nazwap, miastop, wartosc"_s;

Taking takingFrom(const QSqlQuery& q) {
    Taking t;
    t.id = q.value(0).toLongLong();
    // The kind is trimmed so comparisons with UTARG, DOSTAWA or REMANENT match.
    t.rodzaj = q.value(1).toString().trimmed();
    t.data = q.value(2).toDate();
    t.indeksp = q.value(3).toLongLong();
    t.kodp = q.value(4).toString();
    t.nazwap = q.value(5).toString();
    t.miastop = q.value(6).toString();
    t.wartosc = q.value(7).toDouble();
    return t;
}
}  // namespace

std::optional<Taking> loadTaking(qint64 id) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.utargi WHERE id = :id"_s.arg(kColumns), {{u":id"_s, id}});
    if (!q.next()) return std::nullopt;
    return takingFrom(q);
}

// An id that is already gone is not refused.
void deleteTaking(qint64 id) {
    store::Transaction tx;
    store::exec(u"DELETE FROM tarn.utargi WHERE id = :id"_s, {{u":id"_s, id}});
    tx.commit();
}

// Each filter has a 0/1 switch bound with it. The date filter is on only when both bounds are set
// and valid, and then includes both end days. The code is upper-cased and matched as a contained
// pattern.
RegisterQuery takingsQuery(const TakingsFilter& f) {
    const QString kod = f.kod.trimmed().toUpper();
    const bool byDate = f.od && f.do_ && f.od->isValid() && f.do_->isValid();
    return {u"SELECT %1 FROM tarn.utargi WHERE (:fkod = 0 OR UPPER(COALESCE(kodp, '')) LIKE :kod ESCAPE '\\') "
            "AND (:fdat = 0 OR (data >= :od AND data <= :do)) ORDER BY data DESC, id DESC"_s.arg(kColumns),
            {{u":fkod"_s, kod.isEmpty() ? 0 : 1},
             {u":kod"_s, store::containsPattern(kod)},
             {u":fdat"_s, byDate ? 1 : 0},
             {u":od"_s, byDate ? f.od->toString(Qt::ISODate) : QString()},
             {u":do"_s, byDate ? f.do_->toString(Qt::ISODate) : QString()}}};
}

std::vector<Taking> takingsRows(const TakingsFilter& f) {
    const RegisterQuery rq = takingsQuery(f);
    QSqlQuery q = store::exec(rq.sql, rq.params);
    std::vector<Taking> out;
    while (q.next()) out.push_back(takingFrom(q));
    return out;
}

std::optional<double> stockCountOn(qint64 indeksp, const QDate& day) {
    // When several counts fall on the same day, the one with the highest id wins. No row gives an
    // invalid value, which is returned as nullopt.
    const QVariant v = store::scalar(u"SELECT wartosc FROM tarn.utargi WHERE indeksp = :p AND rodzaj = 'REMANENT' "
                                     "AND data = :d ORDER BY id DESC"_s,
                                     {{u":p"_s, indeksp}, {u":d"_s, day.toString(Qt::ISODate)}});
    if (!v.isValid()) return std::nullopt;
    return v.toDouble();
}

// Point 5 with a count on the 10th: rows only of point 5 dated the 10th or later give an empty
// string. A row of point 7 adds the other-points part, a row dated the 9th adds the date part, and
// both together are joined with " oraz ".
QString mixedRowsWarning(const std::vector<Taking>& rows, qint64 indeksp, const QDate& day) {
    bool otherPoint = false, earlier = false;
    for (const Taking& t : rows) {
        if (t.indeksp != indeksp) otherPoint = true;
        if (t.data < day) earlier = true;
    }
    if (!otherPoint && !earlier) return {};
    QStringList what;
    if (otherPoint) what << u"inne punkty sprzedaży"_s;
    if (earlier) what << u"daty sprzed remanentu"_s;
    return u"Wyświetlona lista zawiera %1 - sumy obejmą wszystkie wyświetlone pozycje !!! Czy drukować ?"_s.arg(
        what.join(u" oraz "_s));
}

}  // namespace payments
