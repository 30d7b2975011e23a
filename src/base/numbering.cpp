/*
 * Keeps document numbering in the database: counters in the table tarn.numery, invoice series per
 * type and separator in tarn.numery_fa, and a gap check that reads tarn.dok_fakt and writes the
 * missing numbers to tarntmp.brakinr. The functions that consume a number (drawNumber,
 * drawSeriesNumber, drawInvoiceNumber) refuse to run outside an active store::Transaction, so the
 * counter read and its increment belong to the caller's document write. proposeNumber and
 * ZrobNumerFa only read a counter without advancing it. The numbering form loads the counter row
 * and saves back only the columns that changed.
 */
#include "base/numbering.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace base {

using store::DbError;
using store::exec;
using store::scalar;

namespace {

// The fiscal-year column is handled apart from the counters: it is saved as trimmed text, not as a
// number.
const QString kRok = u"rok"_s;

QString p(const char* name) { return QString::fromLatin1(name); }

// The message names the counter or the "type/separator" series being drawn.
void requireTransaction(const QString& what) {
    if (!store::Transaction::active())
        throw DbError(u"Numer (%1) można pobrać tylko w transakcji zapisu dokumentu !!!"_s.arg(what));
}

// Guards every function that pastes a column name into SQL text.
void requireCounter(const QString& column) {
    if (!isCounterColumn(column)) throw DbError(u"Nieznany licznik numeracji: %1"_s.arg(column));
}

// The counter's value as a number to use: empty (or below 1) counts as 1.
qint64 usable(const QVariant& v) {
    // A NULL, 0 or -5 all give 1, so a fresh or damaged counter starts numbering at 1.
    const qint64 n = v.isNull() ? 0 : v.toLongLong();
    return n < 1 ? 1 : n;
}

// The row key of the one row of numery; throws when the table is empty.
qint64 numeryRow() {
    // MIN picks the lowest key if the table holds more than one row; a NULL result means there are
    // no rows.
    const QVariant id = scalar(u"SELECT MIN(id_w) FROM tarn.numery"_s);
    if (id.isNull()) throw DbError(u"Tabela numeracji dokumentów (numery) jest pusta !!!"_s);
    return id.toLongLong();
}

// A type or series name as it is compared: trimmed, and never NULL (an empty name matches the
// rows with an empty separator).
QString key(const QString& s) { return s.trimmed().isNull() ? u""_s : s.trimmed(); }

// An invalid date becomes a null string, so it binds as NULL.
QString isoDate(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
// Only the first ten characters are parsed, so a stored value that carries a time after the date
// still yields the date.
QDate fromIso(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

bool seriesExists(const QString& typ, const QString& separator) {
    // Series rows are matched this way in every query: trimmed type, and a NULL separator equal to
    // an empty one.
    return scalar(u"SELECT COUNT(*) FROM tarn.numery_fa WHERE TRIM(typ) = :typ AND "
                                 "TRIM(COALESCE(separator, '')) = :sep"_s,
                  {{p(":typ"), key(typ)}, {p(":sep"), key(separator)}})
               .toInt() > 0;
}

void checkTypeAndNumber(const QString& typ, qint64 numer) {
    // The second argument of each Refusal names the offending field. Only a zero number is
    // refused; a negative one passes.
    if (typ.trimmed().isEmpty()) throw store::Refusal(QString::fromUtf8(kMsgSeriesTyp), u"typ"_s);
    if (numer == 0) throw store::Refusal(QString::fromUtf8(kMsgSeriesZero), u"numer"_s);
}

// The number of a document: the digits of nr_str before the first "/"; nrdlasep when nr_str
// does not begin with a number.
qint64 documentNumber(const QString& nrStr, const QVariant& nrdlasep) {
    bool ok = false;
    // "12/ABC" gives 12; "A/5" fails to parse and falls back to nrdlasep.
    const qint64 n = nrStr.section(QLatin1Char('/'), 0, 0).trimmed().toLongLong(&ok);
    return ok ? n : nrdlasep.toLongLong();
}

}  // namespace

// ---- counters ------------------------------------------------------------------------------

bool isCounterColumn(const QString& column) {
    // "inwent" is accepted as a counter besides the columns listed in kCounters.
    if (column == QLatin1String("inwent")) return true;
    for (const Counter& c : kCounters)
        if (column == QLatin1String(c.column)) return true;
    return false;
}

qint64 drawNumber(const QString& column, int count) {
    // The counter name is checked before the transaction, and both checks run before anything is
    // read.
    requireCounter(column);
    requireTransaction(column);
    if (count < 1) throw DbError(u"Błędna liczba numerów do pobrania: %1"_s.arg(count));
    // A count reserves a block: with the counter at 7 and a count of 3, this returns 7 and stores
    // 10, leaving 7, 8 and 9 to the caller.
    const qint64 row = numeryRow();
    // The column name comes from the fixed list above, never from input.
    const qint64 n = usable(scalar(u"SELECT %1 FROM tarn.numery WHERE id_w = :id"_s.arg(column),
                                   {{p(":id"), row}}));
    exec(u"UPDATE tarn.numery SET %1 = :v WHERE id_w = :id"_s.arg(column),
         {{p(":v"), n + count}, {p(":id"), row}});
    return n;
}

// Reads without a transaction and without consuming, so the proposal can differ from the number
// drawn later; redrawNumber reports that case.
qint64 proposeNumber(const QString& column) {
    requireCounter(column);
    const QVariant v = scalar(u"SELECT %1 FROM tarn.numery ORDER BY id_w LIMIT 1"_s.arg(column));
    return usable(v);
}

DrawnNumber redrawNumber(const QString& column, qint64 proposed) {
    DrawnNumber d;
    d.number = drawNumber(column);
    // changed tells the caller the drawn number is not the proposed one.
    d.changed = d.number != proposed;
    return d;
}

qint64 drawDeliveryNoteNumber() {
    const qint64 n = drawNumber(u"dowod"_s);
    // The old lock flag means nothing under the transaction; one left set is cleared here.
    exec(u"UPDATE tarn.numery SET blokada = 0 WHERE blokada <> 0"_s);
    return n;
}

// True only when the flag of the lowest row is exactly 1; a database error reads as unlocked.
bool CzyBlokada() {
    try {
        return scalar(u"SELECT blokada FROM tarn.numery ORDER BY id_w LIMIT 1"_s).toInt() == 1;
    } catch (const DbError&) {
        return false;
    }
}

void UstawBlokade(bool flag) {
    try {
        // Sets the flag on every row; a database error is swallowed.
        exec(u"UPDATE tarn.numery SET blokada = :b"_s, {{p(":b"), flag ? 1 : 0}});
    } catch (const DbError&) {
    }
}

int NrPozycjiDD(qint64 numer) {
    // The next line number of a delivery note: one past its highest lp, or 1 when it has no lines
    // yet.
    return scalar(u"SELECT COALESCE(MAX(lp), 0) + 1 FROM tarn.poz_dowod WHERE nr_dowodu = :n"_s,
                  {{p(":n"), numer}})
        .toInt();
}

// ---- the numbering form ----------------------------------------------------------------------

std::optional<NumeryValues> loadNumery() {
    QString cols;
    // Columns are selected in kCounters order with rok last, so the values are read back by
    // position with the same loop.
    for (const Counter& c : kCounters) cols += QLatin1String(c.column) + QLatin1String(", ");
    cols += kRok;
    QSqlQuery q = exec(u"SELECT %1 FROM tarn.numery ORDER BY id_w LIMIT 1"_s.arg(cols));
    // An empty table gives no values rather than defaults.
    if (!q.next()) return std::nullopt;
    NumeryValues v;
    int i = 0;
    for (const Counter& c : kCounters) v[QLatin1String(c.column)] = q.value(i++);
    v[kRok] = q.value(i);
    return v;
}

// Only the user whose trimmed name equals kAdminName may change the year.
bool canChangeYear(const QString& uzytkownik) { return uzytkownik.trimmed() == QLatin1String(kAdminName); }

void saveNumery(const NumeryValues& values, const NumeryValues& original) {
    // Normalizes a form value: rok stays as trimmed text; an empty counter becomes a typed qint64
    // null so it binds as an integer NULL; text that is not a number, or is negative, is refused.
    auto value = [](const QString& col, const QVariant& v) -> QVariant {
        if (col == QLatin1String("rok")) return v.toString().trimmed();
        if (v.isNull() || v.toString().trimmed().isEmpty()) return QVariant(QMetaType::fromType<qint64>());
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok || n < 0) throw store::Refusal(u"Błędny numer w polu %1 !!!"_s.arg(col));
        return n;
    };
    // Compares normalized values; a column absent from the original is compared against an empty
    // value.
    auto same = [&](const QString& col) {
        const QVariant a = value(col, values.value(col));
        const QVariant b = original.contains(col) ? value(col, original.value(col)) : QVariant();
        return a.isNull() == b.isNull() && a.toString() == b.toString();
    };
    static const QRegularExpression fourDigits(u"^\\d{4}$"_s);
    const QString rok = values.value(kRok).toString().trimmed();
    // The year is validated only when it is given and changed, so an untouched malformed year does
    // not block saving the other fields.
    if (values.contains(kRok) && !same(kRok) && !fourDigits.match(rok).hasMatch())
        throw store::Refusal(u"Rok obrachunkowy musi mieć cztery cyfry !!!"_s);

    store::Transaction tx;
    const QVariant row = scalar(u"SELECT MIN(id_w) FROM tarn.numery"_s);
    QStringList cols;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString& col = it.key();
        // An unknown column refuses the whole save before anything is written, since each name
        // goes into the SQL text.
        if (col != kRok && !isCounterColumn(col)) throw DbError(u"Nieznana kolumna numeracji: %1"_s.arg(col));
        // With no row yet every given column is inserted; otherwise unchanged columns are skipped.
        if (!row.isNull() && same(col)) continue;
        cols << col;
        params[QLatin1Char(':') + col] = value(col, it.value());
    }
    if (row.isNull()) {
        QStringList names;
        for (const QString& c : cols) names << QLatin1Char(':') + c;
        exec(u"INSERT INTO tarn.numery (%1) VALUES (%2)"_s.arg(cols.join(QLatin1String(", ")), names.join(QLatin1String(", "))),
             params);
    } else if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols) sets << c + QLatin1String(" = :") + c;
        params[p(":rid")] = row;
        exec(u"UPDATE tarn.numery SET %1 WHERE id_w = :rid"_s.arg(sets.join(QLatin1String(", "))), params);
    }
    tx.commit();
    // The run-time year is set only after the commit, and only from a four-digit value, even when
    // the year was not changed.
    if (fourDigits.match(rok).hasMatch()) run().rok = rok.toInt();
}

// ---- invoice series ----------------------------------------------------------------------------

QString seriesListSql() {
    // The caller binds :typ; the key comes back as rid.
    return u"SELECT id_w AS rid, typ, numer, separator FROM tarn.numery_fa WHERE TRIM(typ) = :typ "
                          "ORDER BY id_w"_s;
}

QStringList seriesOf(const QString& typ) {
    QStringList out;
    QSqlQuery q = exec(u"SELECT TRIM(COALESCE(separator, '')) FROM tarn.numery_fa WHERE TRIM(typ) = :typ "
                                      "ORDER BY id_w"_s,
                       {{p(":typ"), key(typ)}});
    while (q.next())
        if (!out.contains(q.value(0).toString())) out << q.value(0).toString();
    return out;
}

qint64 seriesCounter(const QString& typ, const QString& separator) {
    // When several rows match, the counter of the lowest id_w is used.
    const QVariant v = scalar(u"SELECT numer FROM tarn.numery_fa WHERE TRIM(typ) = :typ AND "
                                             "TRIM(COALESCE(separator, '')) = :sep ORDER BY id_w LIMIT 1"_s,
                              {{p(":typ"), key(typ)}, {p(":sep"), key(separator)}});
    // An invalid result is taken as a missing series and raises DbError.
    if (!v.isValid())
        throw DbError(u"Brak serii numeracji %1 \"%2\" w tabeli numery_fa !!!"_s.arg(typ.trimmed(), separator.trimmed()));
    return v.toLongLong();
}

qint64 drawSeriesNumber(const QString& typ, const QString& separator) {
    requireTransaction(typ + QLatin1Char('/') + separator);
    const qint64 n = seriesCounter(typ, separator);
    // Every matching row is set to the same next value.
    exec(u"UPDATE tarn.numery_fa SET numer = :v WHERE TRIM(typ) = :typ AND "
                        "TRIM(COALESCE(separator, '')) = :sep"_s,
         {{p(":v"), n + 1}, {p(":typ"), key(typ)}, {p(":sep"), key(separator)}});
    return n;
}

// With n = 15: separator "A" gives "15/A/" and the year; kSeriesMonthly puts the issue month in
// the middle; kSeriesSystem gives "15/" and the year. The year is padded to four digits.
QString formatInvoiceNumber(qint64 n, const QString& separator, const QDate& issued) {
    const QString sep = separator.trimmed();
    QString middle;
    if (sep == QLatin1String(kSeriesMonthly))
        middle = QLatin1Char('/') + QString::number(issued.month());
    else if (sep != QLatin1String(kSeriesSystem))
        middle = QLatin1Char('/') + sep;
    return QString::number(n) + middle + QLatin1Char('/') + QString::number(issued.year()).rightJustified(4, QLatin1Char('0'));
}

InvoiceNumber ZrobNumerFa(const QString& typ, const QString& separator, const QDate& issued) {
    // Reads the counter without advancing it, so the result is a proposal unless drawInvoiceNumber
    // takes it.
    const qint64 n = seriesCounter(typ, separator);
    return {formatInvoiceNumber(n, separator, issued), separator.trimmed(), n};
}

bool invoiceNumberExists(const QString& typ, const QString& nrStr) {
    // The type is matched in the korekta column, and nr_str is compared exactly, untrimmed.
    return scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE TRIM(korekta) = :typ AND nr_str = :nr"_s,
                  {{p(":typ"), key(typ)}, {p(":nr"), nrStr}})
               .toInt() > 0;
}

// Keeps the type, separator, number text and issue date so the caller can report or retry.
DuplicateInvoiceNumber::DuplicateInvoiceNumber(const QString& t, const QString& sep, const QString& nr, const QDate& d)
    : store::DbError(u"Dokument o takim numerze już istnieje !!! (%1 %2)"_s.arg(t, nr)),
      typ(t), separator(sep), nrStr(nr), issued(d) {}

// A check before saving: the number that would be drawn now, returned when a document already
// carries it.
std::optional<QString> findDuplicateInvoiceNumber(const QString& typ, const QString& separator, const QDate& issued) {
    const InvoiceNumber n = ZrobNumerFa(typ, separator, issued);
    if (invoiceNumberExists(typ, n.nrStr)) return n.nrStr;
    return std::nullopt;
}

InvoiceNumber drawInvoiceNumber(const QString& typ, const QString& separator, const QDate& issued) {
    requireTransaction(typ + QLatin1Char('/') + separator);
    const InvoiceNumber n = ZrobNumerFa(typ, separator, issued);
    // The duplicate check comes before the counter moves, so a refused number leaves the counter
    // where it was.
    if (invoiceNumberExists(typ, n.nrStr)) throw DuplicateInvoiceNumber(typ.trimmed(), n.separator, n.nrStr, issued);
    drawSeriesNumber(typ, separator);
    return n;
}

// ---- series editor and list ----------------------------------------------------------------

void addSeries(const QString& typ, qint64 numer, const QString& separator) {
    checkTypeAndNumber(typ, numer);
    const QString t = key(typ);
    const QString sep = key(separator);
    store::Transaction tx;
    // An empty separator is refused when the type has any series at all; a non-empty one only when
    // that exact separator exists for the type.
    const bool taken = sep.isEmpty()
                           ? scalar(u"SELECT COUNT(*) FROM tarn.numery_fa WHERE TRIM(typ) = :typ"_s,
                                    {{p(":typ"), t}})
                                     .toInt() > 0
                           : seriesExists(t, sep);
    if (taken) throw store::Refusal(QString::fromUtf8(kMsgSeriesExists), u"separator"_s);
    exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES (:typ, :n, :sep)"_s,
         {{p(":typ"), t}, {p(":n"), numer}, {p(":sep"), sep}});
    tx.commit();
}

void changeSeries(const QString& typ, const QString& separator, qint64 numer) {
    checkTypeAndNumber(typ, numer);
    store::Transaction tx;
    // Rows are matched as in drawSeriesNumber; the counter is set to the given value, not
    // incremented.
    exec(u"UPDATE tarn.numery_fa SET numer = :n WHERE TRIM(typ) = :typ AND "
                        "TRIM(COALESCE(separator, '')) = :sep"_s,
         {{p(":n"), numer}, {p(":typ"), key(typ)}, {p(":sep"), key(separator)}});
    tx.commit();
}

bool isSystemSeries(const QString& separator) { return separator.trimmed() == QLatin1String(kSeriesSystem); }

void deleteSeries(const QString& typ, const QString& separator) {
    // The system series is refused before a transaction is opened.
    if (isSystemSeries(separator)) throw store::Refusal(QString::fromUtf8(kMsgSeriesSystem), QString());
    store::Transaction tx;
    exec(u"DELETE FROM tarn.numery_fa WHERE TRIM(typ) = :typ AND TRIM(COALESCE(separator, '')) = :sep"_s,
         {{p(":typ"), key(typ)}, {p(":sep"), key(separator)}});
    tx.commit();
}

// ---- gap check -------------------------------------------------------------------------------

QString invoiceBaseName(const QString& typ) {
    // "KOR" gives the correction name; any other type gives the plain invoice name.
    return typ.trimmed() == QLatin1String("KOR") ? u"FaVAT-KOR"_s : u"FaVAT"_s;
}

int SzukajBrakow(const QString& typ, const QString& separator, bool odJedynki,
                 const std::function<void(int done, int total)>& progress) {
    const QVariantMap params{{p(":typ"), key(typ)}, {p(":sep"), key(separator)}};
    const QString where = u"FROM tarn.dok_fakt WHERE TRIM(korekta) = :typ AND "
                                         "TRIM(COALESCE(separator, '')) = :sep"_s;
    // The total only feeds the progress callback.
    const int total = scalar(u"SELECT COUNT(*) "_s + where, params).toInt();
    // The documents are read first (one consistent read); the gaps are then written in one
    // short transaction, so the company database is not held while the list is built.
    std::vector<Gap> gaps;
    // Documents come in nrdlasep order, so the gaps are found between consecutive numbers.
    QSqlQuery q = exec(u"SELECT nr_str, nrdlasep, data_w "_s + where + u" ORDER BY nrdlasep, numer"_s,
                       params);
    int done = 0;
    bool first = true;
    qint64 prev = 0;
    QDate prevDate;
    while (q.next()) {
        const qint64 nr = documentNumber(q.value(0).toString(), q.value(1));
        const QDate date = fromIso(q.value(2));
        if (first) {
            // With odJedynki, numbers below the first document also count: a first number of 4
            // adds gaps 1, 2 and 3, dated from the first day of that document's year to its date.
            if (odJedynki) {
                const QDate jan1 = date.isValid() ? QDate(date.year(), 1, 1) : QDate();
                for (qint64 g = 1; g < nr; ++g) gaps.push_back({g, jan1, date});
            }
            first = false;
        } else {
            // Between documents 5 and 8 the gaps are 6 and 7, dated from the earlier document to
            // the later. A repeated or lower number adds no gap.
            for (qint64 g = prev + 1; g < nr; ++g) gaps.push_back({g, prevDate, date});
        }
        prev = nr;
        prevDate = date;
        ++done;
        if (progress) progress(done, total);
    }

    store::Transaction tx;
    // The previous list is cleared on every run, so the table holds only the latest check.
    exec(u"DELETE FROM tarntmp.brakinr"_s);
    // Prepared once and run for each gap.
    QSqlQuery ins = store::prepare(u"INSERT INTO tarntmp.brakinr (nr, dt1, dt2) VALUES (:nr, :dt1, :dt2)"_s);
    for (const Gap& g : gaps)
        store::run(ins, {{p(":nr"), g.nr},
                         {p(":dt1"), g.dt1.isValid() ? QVariant(isoDate(g.dt1)) : QVariant()},
                         {p(":dt2"), g.dt2.isValid() ? QVariant(isoDate(g.dt2)) : QVariant()}});
    tx.commit();
    // The number of gaps written, which may be 0.
    return static_cast<int>(gaps.size());
}

std::vector<Gap> readGaps() {
    std::vector<Gap> out;
    // Read back in the order they were inserted.
    QSqlQuery q = exec(u"SELECT nr, dt1, dt2 FROM tarntmp.brakinr ORDER BY id_w"_s);
    while (q.next()) out.push_back({q.value(0).toLongLong(), fromIso(q.value(1)), fromIso(q.value(2))});
    return out;
}

void resetDocumentCounters() {
    // Only the listed counters change; every other column of the row stays as it was.
    static const char* kReset =
        "kontr = 10001, wyrob = 20001, surowiec = 30001, opakowanie = 40001, polprodukt = 50001, "
        "kierowca = 60001, receptura = 1, ciasto = 1, dowod = 1, sygnatura = 1, fa = 1, korekta = 1, "
        "prd = 1, inwent = 1, ww = 1, protokol = 1";
    // An empty table gets a row first, so the UPDATE has something to reset.
    if (store::scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toInt() == 0)
        store::exec(u"INSERT INTO tarn.numery (kontr) VALUES (NULL)"_s);
    store::exec(u"UPDATE tarn.numery SET "_s + QLatin1String(kReset));
}

// The counters that restart at 1 in a new fiscal year.
const QStringList& licznikiRoku() {
    static const QStringList c{
        u"dowod"_s,    u"fa"_s,    u"korekta"_s,  u"prd"_s,
        u"inwent"_s,   u"ww"_s,    u"protokol"_s, u"sygnatura"_s,
        u"zakup"_s,    u"kp"_s,    u"kw"_s,       u"bp"_s,
        u"bw"_s,       u"transakcja"_s,
    };
    return c;
}

// Only builds the statement and its parameters; the caller executes it. The year is bound as text
// and the UPDATE covers every row.
std::pair<QString, QVariantMap> newYearCounters(int nowyRok) {
    QStringList set;
    for (const QString& n : licznikiRoku()) set << n + u" = 1"_s;
    // A delivery-note lock copied from the old year belongs to nobody in the new one.
    set << u"blokada = 0"_s << u"rok = :rok"_s;
    return {u"UPDATE tarn.numery SET "_s + set.join(u", "_s), {{u":rok"_s, QString::number(nowyRok)}}};
}

}  // namespace base
