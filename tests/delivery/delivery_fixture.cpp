/*
 * Gives each delivery-note test a known start and the helpers that fill and read the tarn tables.
 * SetUp clears the shared run state, sets the working date to kDzien, inserts one tarn.numery row
 * with every counter at 1 and writes the default configuration, then turns three settings off;
 * TearDown clears the run state again. The add helpers insert rows with values bound by name.
 * count, value, stan, zwrot and counter read single values back, and saveNote goes through the
 * same NoteEntry and saveNewNote the program uses, so check() can run over real saved notes.
 */
#include "delivery_fixture.h"

#include "delivery/consistency.h"
#include "delivery/notes.h"
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace delivery_test {

void DeliveryTest::SetUp() {
    // The run state is global, so it is reset first; otherwise a date or user left by an earlier
    // test would carry over.
    base::run() = base::RunState{};
    base::run().dataPracy = kDzien;
    base::run().uzytkownikOpis = u"Jan Kowalski"_s;
    // Counters start at 1, so the first saved note gets number 1 and the first approval takes
    // sygnatura 1.
    store::exec(u"INSERT INTO tarn.numery (kontr, wyrob, dowod, sygnatura, rok) VALUES (10001, 20001, 1, 1, '2026')"_s);
    // The defaults are written first, so the three settings below override them.
    base::saveKonfig(base::defaultKonfig());
    // Whatever the defaults say, the tests start from a plain note: no returns columns, no
    // contractor codes, prices as stored.
    setKonfig("kodowanie", 0);
    setKonfig("zwrotydd", 0);
    setKonfig("cenysp", 0);
}

void DeliveryTest::TearDown() { base::run() = base::RunState{}; }

// The column name is pasted into the SQL text and only the value is bound, so column must be a
// real column of tarn.konfig.
void DeliveryTest::setKonfig(const char* column, const QVariant& v) {
    store::exec(u"UPDATE tarn.konfig SET %1 = :v"_s.arg(QLatin1String(column)), {{u":v"_s, v}});
}

void DeliveryTest::addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, double rabat,
                                 const QVariantMap& more) {
    QVariantMap v{{u"numer"_s, numer}, {u"kkod"_s, kkod},   {u"nazwa1"_s, nazwa1},  {u"rabat"_s, rabat},
                  {u"wlasny"_s, 1},    {u"aktywny"_s, 1},   {u"czy_ceny"_s, 1},     {u"czy_opak"_s, 0},
                  {u"pl_dd"_s, 0},     {u"platnik"_s, numer}, {u"ile_dni"_s, 14},   {u"sposob"_s, 1}};
    // A key in more replaces the default of the same name and a new key adds a column; platnik
    // defaults to the contractor's own number.
    for (auto it = more.cbegin(); it != more.cend(); ++it) v.insert(it.key(), it.value());
    QStringList cols, names;
    QVariantMap params;
    // QVariantMap iterates in key order, so cols, names and params come out in the same order and
    // column i meets placeholder i.
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        cols << it.key();
        names << u":"_s + it.key();
        params.insert(u":"_s + it.key(), it.value());
    }
    store::exec(u"INSERT INTO tarn.kontrah (%1) VALUES (%2)"_s.arg(cols.join(u", "_s), names.join(u", "_s)), params);
}

void DeliveryTest::addProduct(const ProductSpec& p) {
    // Only the ProductSpec fields vary; jm, jm_z, sww, zwrot 0 and zaokragl 4 are the same for
    // every product.
    store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, sww, jm, jm_z, ile_jm, gr_pod, cena_sp, stany, "
                "stan, zwrot, zaokragl) VALUES (:i, :r, :t, :n, :sww, 'szt', 'szt', :ile, :vat, :cena, :stany, :stan, 0, 4)"_s,
                {{u":i"_s, p.indeks},
                 {u":r"_s, p.rodzaj},
                 {u":t"_s, p.tkod},
                 {u":n"_s, p.nazwa},
                 {u":sww"_s, u"10.71.11"_s},
                 {u":ile"_s, p.ileJm},
                 {u":vat"_s, p.grPod},
                 {u":cena"_s, p.cenaSp},
                 {u":stany"_s, p.stany},
                 {u":stan"_s, p.stan}});
}

void DeliveryTest::addSpecialPrice(qint64 kontrahent, const QString& indeks, double cena) {
    store::exec(u"INSERT INTO tarn.cennikspec (nr_kontrah, nr_towaru, cena) VALUES (:k, :i, :c)"_s,
                {{u":k"_s, kontrahent}, {u":i"_s, indeks}, {u":c"_s, cena}});
}

void DeliveryTest::addOwnCode(qint64 kontrahent, const QString& indeks, const QString& kod, const QString& nazwa) {
    // The contractor number goes into kkod, the product index into tkod and the own code into
    // n_tkod.
    store::exec(u"INSERT INTO tarn.kontrtow (kkod, tkod, n_tkod, n_tnazwa) VALUES (:k, :i, :kod, :n)"_s,
                {{u":k"_s, kontrahent}, {u":i"_s, indeks}, {u":kod"_s, kod}, {u":n"_s, nazwa}});
}

void DeliveryTest::addOrder(const QString& table, qint64 contractor, const QString& product,
                            const std::array<double, 6>& q, const std::array<int, 6>& t, const QString& akc,
                            const QString& dd) {
    // Placeholders :q1 to :q6 and :t1 to :t6 are built in the loop; q[0] fills ilosc and q[1] to
    // q[5] fill k2 to k6.
    QVariantMap v{{u":k"_s, contractor}, {u":p"_s, product}, {u":akc"_s, akc}, {u":dd"_s, dd}};
    for (size_t i = 0; i < 6; ++i) {
        v.insert(u":q%1"_s.arg(i + 1), q[i]);
        v.insert(u":t%1"_s.arg(i + 1), t[i]);
    }
    store::exec(u"INSERT INTO tarn.%1 (nr_kontrah, nr_towaru, ilosc, k2, k3, k4, k5, k6, t1, t2, t3, t4, t5, t6, akc, dd) "
                "VALUES (:k, :p, :q1, :q2, :q3, :q4, :q5, :q6, :t1, :t2, :t3, :t4, :t5, :t6, :akc, :dd)"_s
                    .arg(table),
                v);
}

void DeliveryTest::addRoute(int numer, const QDate& data) {
    // Every route has hour 5, driver 70001 and shift 1; the date is bound as ISO text.
    store::exec(u"INSERT INTO tarn.trasy (numer, data, nazwa, godzina, kierowca, zmiana) VALUES (:n, :d, :nazwa, 5, 70001, 1)"_s,
                {{u":n"_s, numer}, {u":d"_s, data.toString(Qt::ISODate)}, {u":nazwa"_s, u"Trasa %1"_s.arg(numer)}});
}

int DeliveryTest::count(const QString& table, const QString& where, const QVariantMap& params) {
    // An empty where adds no WHERE clause; params are bound into the where text.
    return store::scalar(u"SELECT COUNT(*) FROM %1%2"_s.arg(table, where.isEmpty() ? QString() : u" WHERE "_s + where),
                         params)
        .toInt();
}

QVariant DeliveryTest::value(const QString& sql, const QVariantMap& params) { return store::scalar(sql, params); }

double DeliveryTest::stan(const QString& indeks) {
    return store::scalar(u"SELECT stan FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toDouble();
}

double DeliveryTest::zwrot(const QString& indeks) {
    return store::scalar(u"SELECT zwrot FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toDouble();
}

qint64 DeliveryTest::counter(const char* column) {
    // With no WHERE this reads the single row SetUp inserted.
    return store::scalar(u"SELECT %1 FROM tarn.numery"_s.arg(QLatin1String(column))).toLongLong();
}

void DeliveryTest::setCounter(const char* column, qint64 v) {
    store::exec(u"UPDATE tarn.numery SET %1 = :v"_s.arg(QLatin1String(column)), {{u":v"_s, v}});
}

qint64 DeliveryTest::saveNote(qint64 kontrahent, const std::vector<Typed>& lines, int trasa) {
    // NoteSettings::read takes the configuration as it stands, so setKonfig calls made before
    // saveNote take effect.
    delivery::NoteEntry e(delivery::NoteSettings::read());
    e.setContractor(*delivery::contractorForNote(kontrahent));
    // trasa is 0 unless the test gives a route.
    e.note().header.trasa = trasa;
    for (const Typed& t : lines) e.addLine(*delivery::productForNote(t.indeks), {t.ilosc, t.zwrot, true});
    // Saved on the working date, as the note form saves it (its routes are that day's).
    return delivery::saveNewNote(e.note(), {base::run().dataPracy, std::nullopt});
}

store::CheckReport DeliveryTest::check() {
    store::CheckReport r;
    // checkConsistency fills the report's violations; expectClean prints them when clean() fails.
    delivery::checkConsistency(r);
    return r;
}

}  // namespace delivery_test
