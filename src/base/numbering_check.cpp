/*
 * Checks that each counter of `numery` and each invoice series of `numery_fa` stands above the
 * highest number already used by what it numbers, adding one report line for each one that does
 * not. kUses pairs a counter column with its table and an SQL aggregate giving the highest number
 * in use. checkCounters runs each aggregate, compares the result with the counter as counterValue
 * reads it, and then runs one query over `dok_fakt` for each series.
 */
#include "base/numbering_check.h"

#include "base/numbering.h"
#include "store/catalogue.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace base {
namespace {

// A counter and the highest number in use of what it numbers (the delivery-note counters are
// checked with the other rules of the notes).
struct CounterUse {
    const char* counter;
    const char* table;
    const char* maxSql;  // over the table t
};

// Each aggregate is spliced into "SELECT <aggregate> FROM tarn.<table> t", so it must name the
// table as t. The `towary` rows split one table by `rodzaj`. A CASE without ELSE gives NULL for
// the other kinds, and MAX ignores those NULLs.
const CounterUse kUses[] = {
    {"kontr", "kontrah", "MAX(t.numer)"},
    {"wyrob", "towary", "MAX(CASE WHEN t.rodzaj = 'G' THEN CAST(t.indeks AS INTEGER) END)"},
    {"polprodukt", "towary", "MAX(CASE WHEN t.rodzaj = 'P' THEN CAST(t.indeks AS INTEGER) END)"},
    {"surowiec", "towary", "MAX(CASE WHEN t.rodzaj = 'S' THEN CAST(t.indeks AS INTEGER) END)"},
    {"opakowanie", "towary", "MAX(CASE WHEN t.rodzaj = 'O' THEN CAST(t.indeks AS INTEGER) END)"},
    {"towar", "towary", "MAX(CASE WHEN t.rodzaj = 'T' THEN CAST(t.indeks AS INTEGER) END)"},
    {"kierowca", "kierowcy", "MAX(t.id)"},
    {"receptura", "receptury", "MAX(t.numer)"},
    {"ciasto", "ciasta", "MAX(t.id)"},
    {"prd", "dok_prd", "MAX(t.numer)"},
    {"ww", "dok_ww", "MAX(t.numer)"},
    {"protokol", "dok_prr", "MAX(t.numer)"},
    {"zakup", "dok_zak", "MAX(t.pozycja_r)"},
};

// Reads the counter the way the drawing rule treats it: NULL or anything below 1 counts as 1.
qint64 counterValue(const QString& column) {
    const QVariant v = store::scalar(u"SELECT %1 FROM tarn.numery LIMIT 1"_s.arg(column));
    return v.isNull() || v.toLongLong() < 1 ? 1 : v.toLongLong();
}

}  // namespace

void checkCounters(store::CheckReport& r) {
    // Without a row of `numery` no counter can be compared, so a single report line stands for all
    // of them.
    if (!store::scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toInt()) {
        r.add(u"Tabela numery: brak wiersza liczników"_s);
        return;
    }
    for (const CounterUse& u : kUses) {
        const QString table = QString::fromLatin1(u.table);
        // A table missing from the company database is skipped rather than queried.
        if (!store::findTable(store::Alias::Tarn, table)) continue;
        const QString counter = QString::fromLatin1(u.counter);
        const QVariant used = store::scalar(u"SELECT %1 FROM tarn.%2 t"_s.arg(QString::fromLatin1(u.maxSql), table));
        // NULL means the table holds nothing of that kind, for example no product of `rodzaj` 'P',
        // so there is no number to exceed.
        if (used.isNull()) continue;
        const qint64 next = counterValue(counter);
        // Example: a counter of 1005 against a highest `numer` of 1005 is reported, because the
        // next draw would repeat 1005. A counter of 1006 passes.
        if (next <= used.toLongLong())
            r.add(u"Tabela numery: licznik %1 (%2) nie przekracza najwyższego numeru w tabeli %3 (%4)"_s.arg(
                counter, QString::number(next), table, used.toString()));
    }

    // TRIM and COALESCE make a NULL separator equal to '' and drop padding. The `dok_fakt` filter
    // below applies the same normalisation, so both sides match.
    QSqlQuery series = store::exec(u"SELECT TRIM(typ), TRIM(COALESCE(separator, '')), numer FROM tarn.numery_fa"_s);
    while (series.next()) {
        const QString typ = series.value(0).toString();
        const QString sep = series.value(1).toString();
        const qint64 next = series.value(2).toLongLong();
        QString where = u"FROM tarn.dok_fakt WHERE TRIM(korekta) = :typ AND TRIM(COALESCE(separator, '')) = :sep"_s;
        QVariantMap params{{u"typ"_s, typ}, {u"sep"_s, sep}};
        if (sep == QLatin1String(kSeriesMonthly)) {
            // A monthly series may start again each month: only the newest document's month counts.
            const QVariant newest = store::scalar(u"SELECT MAX(data_w) "_s + where, params);
            if (newest.isNull()) continue;
            where += u" AND substr(data_w, 1, 7) = substr(:newest, 1, 7)"_s;
            params.insert(u"newest"_s, newest);
        }
        const QVariant used = store::scalar(u"SELECT MAX(nrdlasep) "_s + where, params);
        if (!used.isNull() && next <= used.toLongLong())
            r.add(u"Tabela numery_fa: seria %1 \"%2\" (%3) nie przekracza najwyższego numeru dokumentu (%4)"_s.arg(
                typ, sep, QString::number(next), used.toString()));
    }
}

}  // namespace base
