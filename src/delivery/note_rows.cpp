/*
 * Reads and writes delivery notes: headers in tarn.dok_dowod and lines in tarn.poz_dowod.
 * kHeaderColumns and kLineColumns fix one column order shared by the SELECTs, by readHeader and
 * readLine (which read by position), and by the INSERT and UPDATE binders. A column added to a
 * list therefore needs matching changes in its reader, in lineValues or the insertHeader array,
 * and in the placeholder counts. Writer prepares its two INSERTs once and draws row keys from
 * per-table key sources. The free functions update and delete single lines and rewrite the header
 * totals.
 */
#include "delivery/note_rows.h"

#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace delivery::rows {

namespace {

// 33 columns; the header INSERT adds id_w in front, making 34.
const QString kHeaderColumns = u"numer, data, nr_kontr, nzw_kontr, kkod, rabat, trasa, data_trasy, platnik, bid, bkod, "
                               "status, zatwierdz, wystawiony, nr_fa, wartosc, wplacono, nt22, nt07, nt05, nt03, nt00, "
                               "ntzw, ntn, vat22, vat7, vat5, vat3, sygnatura, termin, sposob, pl_dd, info"_s;
// 18 columns, with id_w first; the line INSERT adds nr_dowodu at the end, making 19.
const QString kLineColumns = u"id_w, nr_wyrobu, nzw_wyrobu, ilosc, zwrot, suma, cena_n, wrt_n, vat, cena_b, wrt_b, jm, "
                             "sww, kwota_vat, tkod, tskrot, lp, partia"_s;

// A text column: an empty text is stored as '' (never NULL), as the forms write it.
QVariant text(const QString& s) { return s.isNull() ? QString(""_L1) : s; }

NoteHeader readHeader(const QSqlQuery& q) {
    NoteHeader h;
    h.numer = q.value(0).toLongLong();
    h.data = dateOf(q.value(1));
    h.nrKontr = q.value(2).toLongLong();
    h.nzwKontr = q.value(3).toString();
    h.kkod = q.value(4).toString();
    h.rabat = q.value(5).toDouble();
    h.trasa = q.value(6).toInt();
    h.dataTrasy = dateOf(q.value(7));
    h.platnik = q.value(8).toLongLong();
    h.bid = q.value(9).toLongLong();
    h.bkod = q.value(10).toString();
    h.status = q.value(11).toString();
    h.zatwierdz = q.value(12).toInt() != 0;
    h.wystawiony = q.value(13).toInt() != 0;
    h.nrFa = q.value(14).toString();
    h.totals.wartosc = q.value(15).toDouble();
    h.wplacono = q.value(16).toDouble();
    // Positions 17 to 27 hold nt22 to vat3 in exactly this order, so the array must follow
    // kHeaderColumns.
    double* t[] = {&h.totals.nt22, &h.totals.nt07, &h.totals.nt05, &h.totals.nt03, &h.totals.nt00, &h.totals.ntzw,
                   &h.totals.ntn,  &h.totals.vat22, &h.totals.vat7, &h.totals.vat5, &h.totals.vat3};
    for (int i = 0; i < 11; ++i) *t[i] = q.value(17 + i).toDouble();
    // netto is not a stored column; it is recomputed here as the sum of the seven net buckets.
    h.totals.netto = h.totals.nt22 + h.totals.nt07 + h.totals.nt05 + h.totals.nt03 + h.totals.nt00 + h.totals.ntzw +
                     h.totals.ntn;
    h.sygnatura = q.value(28).toLongLong();
    h.termin = dateOf(q.value(29));
    h.sposob = q.value(30).toInt();
    h.plDd = q.value(31).toInt() != 0;
    h.info = q.value(32).toString();
    return h;
}

NoteLine readLine(const QSqlQuery& q) {
    NoteLine l;
    l.rowKey = q.value(0).toLongLong();
    l.nrWyrobu = q.value(1).toString();
    l.nzwWyrobu = q.value(2).toString();
    l.ilosc = q.value(3).toDouble();
    l.zwrot = q.value(4).toDouble();
    l.suma = q.value(5).toDouble();
    l.cenaN = q.value(6).toDouble();
    l.wrtN = q.value(7).toDouble();
    l.vat = q.value(8).toString();
    l.cenaB = q.value(9).toDouble();
    l.wrtB = q.value(10).toDouble();
    l.jm = q.value(11).toString();
    l.sww = q.value(12).toString();
    l.kwotaVat = q.value(13).toDouble();
    l.tkod = q.value(14).toString();
    l.tskrot = q.value(15).toString();
    // A NULL lp leaves the optional empty; printedLines sorts such lines as 0.
    if (!q.value(16).isNull()) l.lp = q.value(16).toInt();
    l.partia = q.value(17).toString();
    return l;
}

// The value columns of a line after its row key, in the order of kLineColumns.
QVariantList lineValues(const NoteLine& l) {
    // 17 values in kLineColumns order with id_w left out; an empty lp is bound as NULL.
    return {text(l.nrWyrobu), text(l.nzwWyrobu), l.ilosc, l.zwrot, l.suma, l.cenaN, l.wrtN, text(l.vat), l.cenaB,
            l.wrtB, text(l.jm), text(l.sww), l.kwotaVat, text(l.tkod), text(l.tskrot),
            l.lp ? QVariant(*l.lp) : QVariant(), text(l.partia)};
}

}  // namespace

// An invalid date is stored as NULL and a valid one as ISO text.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
// Only the first 10 characters are parsed, so a value with a time after the date still reads as
// that date.
QDate dateOf(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

std::optional<NoteHeader> header(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.dok_dowod WHERE numer = :numer LIMIT 1"_s.arg(kHeaderColumns),
                              {{u":numer"_s, numer}});
    // A missing note gives nullopt; NoteWriter::write turns that into DbError.
    if (!q.next()) return std::nullopt;
    return readHeader(q);
}

std::vector<NoteLine> lines(qint64 numer) {
    // Rows come back in id_w order, which the stable sort in printedLines keeps among equal keys.
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.poz_dowod WHERE nr_dowodu = :numer ORDER BY id_w"_s.arg(kLineColumns),
                              {{u":numer"_s, numer}});
    std::vector<NoteLine> out;
    while (q.next()) out.push_back(readLine(q));
    return out;
}

std::optional<NoteLine> line(qint64 numer, qint64 rowKey) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.poz_dowod WHERE id_w = :id_w AND nr_dowodu = :numer"_s.arg(kLineColumns),
                              {{u":id_w"_s, rowKey}, {u":numer"_s, numer}});
    if (!q.next()) return std::nullopt;
    return readLine(q);
}

// 34 header placeholders (id_w plus 33 columns) and 19 line placeholders (18 columns plus
// nr_dowodu).
Writer::Writer()
    : header_(store::prepare(u"INSERT INTO tarn.dok_dowod (id_w, %1) VALUES (%2)"_s.arg(
          kHeaderColumns, QStringList(34, u"?"_s).join(u", "_s)))),
      line_(store::prepare(u"INSERT INTO tarn.poz_dowod (%1, nr_dowodu) VALUES (%2)"_s.arg(
          kLineColumns, QStringList(19, u"?"_s).join(u", "_s)))),
      headerKeys_(u"tarn.dok_dowod"_s),
      lineKeys_(u"tarn.poz_dowod"_s) {}

void Writer::insertHeader(NoteHeader& h) {
    // A zero sygnatura stores sygnatura, sposob and pl_dd as NULL, whatever the other two fields
    // hold.
    const bool approvedOnce = h.sygnatura != 0;
    const VatTotals& t = h.totals;
    const QVariant values[] = {headerKeys_.next(), h.numer, dateValue(h.data), h.nrKontr, text(h.nzwKontr), text(h.kkod),
                               h.rabat, h.trasa, dateValue(h.dataTrasy), h.platnik, h.bid, text(h.bkod),
                               text(h.status), h.zatwierdz ? 1 : 0, h.wystawiony ? 1 : 0, text(h.nrFa), t.wartosc,
                               h.wplacono, t.nt22, t.nt07, t.nt05, t.nt03, t.nt00, t.ntzw, t.ntn, t.vat22, t.vat7,
                               t.vat5, t.vat3, approvedOnce ? QVariant(h.sygnatura) : QVariant(), dateValue(h.termin),
                               approvedOnce ? QVariant(h.sposob) : QVariant(),
                               approvedOnce ? QVariant(h.plDd ? 1 : 0) : QVariant(), text(h.info)};
    // Binding is by position, so the values array must match the column order of the INSERT.
    for (int i = 0; i < 34; ++i) header_.bindValue(i, values[i]);
    if (!header_.exec()) store::raise(header_, header_.lastQuery());
}

void Writer::insertLine(qint64 numer, NoteLine& l) {
    // The new key is copied into the line only after the INSERT succeeds; a failure raises before
    // rowKey changes.
    const qint64 rowKey = lineKeys_.next();
    const QVariantList values = lineValues(l);
    line_.bindValue(0, rowKey);
    for (int i = 0; i < values.size(); ++i) line_.bindValue(i + 1, values.at(i));
    line_.bindValue(18, numer);
    if (!line_.exec()) store::raise(line_, line_.lastQuery());
    l.rowKey = rowKey;
}

void updateLine(qint64 numer, const NoteLine& l) {
    // Drops id_w so that the columns line up one to one with lineValues, bound as :v0 to :v16.
    const QStringList columns = kLineColumns.split(u", "_s).mid(1);
    QStringList sets;
    QVariantMap params{{u":id_w"_s, l.rowKey}, {u":numer"_s, numer}};
    const QVariantList values = lineValues(l);
    for (int i = 0; i < columns.size(); ++i) {
        sets << columns.at(i) + u" = :v"_s + QString::number(i);
        params.insert(u":v"_s + QString::number(i), values.at(i));
    }
    store::exec(u"UPDATE tarn.poz_dowod SET %1 WHERE id_w = :id_w AND nr_dowodu = :numer"_s.arg(sets.join(u", "_s)), params);
}

void deleteLine(qint64 numer, qint64 rowKey) {
    store::exec(u"DELETE FROM tarn.poz_dowod WHERE id_w = :id_w AND nr_dowodu = :numer"_s, {{u":id_w"_s, rowKey}, {u":numer"_s, numer}});
}

void writeTotals(qint64 numer, const VatTotals& t) {
    // The SET list and its parameters both come from base, and only :numer is added here.
    QVariantMap params = base::totalsParams(t);
    params.insert(u":numer"_s, numer);
    store::exec(u"UPDATE tarn.dok_dowod SET %1 WHERE numer = :numer"_s.arg(base::totalsAssignments()), params);
}

std::vector<documents::ReleaseLine> releaseLines(const std::vector<NoteLine>& lines) {
    std::vector<documents::ReleaseLine> out;
    out.reserve(lines.size());
    // Carries each line's row key, product, delivered and returned quantities and batch (partia).
    for (const NoteLine& l : lines) out.push_back({l.rowKey, l.nrWyrobu, l.ilosc, l.zwrot, l.partia});
    return out;
}

}  // namespace delivery::rows
