#include "maintenance/admin.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace maintenance {
namespace {

void inOneTransaction(const QStringList& statements) {
    store::Transaction t;
    for (const QString& sql : statements) store::exec(sql);
    t.commit();
}

int rowCount(const QString& table) { return store::scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

}  // namespace

void ZerujWplaty() {
    inOneTransaction({u"UPDATE tarn.dok_fakt SET wplacono = 0"_s, u"UPDATE tarn.dok_dowod SET wplacono = 0"_s,
                      u"UPDATE tarn.dok_zak SET splacono = 0"_s});
}

void AktualizujNrStr() {
    inOneTransaction({u"UPDATE tarn.dok_fakt SET nr_str = CAST(numer AS TEXT) || '/' || SUBSTR(data_w, 1, 4) "
                      "WHERE numer IS NOT NULL AND data_w IS NOT NULL AND data_w <> ''"_s});
}

void AktualizujPlDd(const RowProgress& progress) {
    store::Transaction t;
    const int rows = rowCount(u"tarn.dok_dowod"_s);
    // A note's contractor: the first of its number, the way a lookup by number finds it.
    QSqlQuery notes = store::exec(
        u"SELECT d.id_w, d.wartosc, k.numer, k.pl_dd FROM tarn.dok_dowod d "
        "LEFT JOIN tarn.kontrah k ON k.id_w = (SELECT MIN(k2.id_w) FROM tarn.kontrah k2 WHERE k2.numer = d.nr_kontr) "
        "ORDER BY d.id_w"_s);
    QSqlQuery set = store::prepare(u"UPDATE tarn.dok_dowod SET pl_dd = :pl, wplacono = :wpl WHERE id_w = :id"_s);
    int row = 0;
    while (notes.next()) {
        if (progress) progress(++row, rows);
        if (notes.value(2).isNull()) continue;  // no such contractor: the note stays as it is
        const bool plDd = notes.value(3).toInt() != 0;
        store::run(set, {{u":pl"_s, plDd ? 1 : 0},
                         {u":wpl"_s, plDd ? QVariant(0.0) : notes.value(1)},
                         {u":id"_s, notes.value(0)}});
    }
    t.commit();
}

void AktualizujDateRejestru() { inOneTransaction({u"UPDATE tarn.dok_fakt SET data_r = data_w"_s}); }

int UsunPusteFaktury() {
    store::Transaction t;
    const int n = store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE numer IS NULL"_s).toInt();
    store::exec(u"DELETE FROM tarn.dok_fakt WHERE numer IS NULL"_s);
    t.commit();
    return n;
}

void PoprawReceptury() {
    inOneTransaction({u"UPDATE tarn.poz_rec SET ilosc_tmp = ilosc, ile_jm = 1 WHERE polprodukt = 1"_s});
}

void PoprawCenyWW() {
    inOneTransaction({u"UPDATE tarn.poz_ww SET cena_hb = (SELECT MIN(t.cena_sp) FROM tarn.towary t "
                      "WHERE t.indeks = tarn.poz_ww.indeks_w) "
                      "WHERE EXISTS (SELECT 1 FROM tarn.towary t WHERE t.indeks = tarn.poz_ww.indeks_w)"_s});
}

int ZmienStawkeVat(const QString& stara, const QString& nowa) {
    const QString z = stara.trimmed();
    const QString na = nowa.trimmed();
    if (na.isEmpty()) throw store::Refusal(u"Podaj nową stawkę VAT !!!"_s, u"na_stawke"_s);
    store::checkWidth(store::Alias::Tarn, u"towary"_s, u"gr_pod"_s, na, u"Nowa stawka VAT"_s);
    store::Transaction t;
    QSqlQuery q = store::exec(u"UPDATE tarn.towary SET gr_pod = :na WHERE TRIM(gr_pod) = :z"_s,
                              {{u":na"_s, na}, {u":z"_s, z}});
    const int n = q.numRowsAffected();
    t.commit();
    return n;
}

void AktualizujRaportyProdukcyjne(const RowProgress& progress) {
    store::Transaction t;
    const int rows = rowCount(u"tarn.towary"_s);
    QSqlQuery products = store::exec(u"SELECT indeks, tkod FROM tarn.towary ORDER BY id_w"_s);
    QSqlQuery set = store::prepare(u"UPDATE tarn.poz_prd SET tkod = :tkod WHERE indeks = :indeks"_s);
    int row = 0;
    while (products.next()) {
        if (progress) progress(++row, rows);
        store::run(set, {{u":tkod"_s, products.value(1)}, {u":indeks"_s, products.value(0)}});
    }
    t.commit();
}

// The ledger's own function: the open lots kept beside it are listed again with the new balances.
void AktualizujHistorieStanow() { warehouse::alignLotBalancesWithStock(); }

}  // namespace maintenance
