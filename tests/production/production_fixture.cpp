/*
 * Helpers that build production test data by writing rows straight into towary, receptury and
 * poz_rec, plus warehouse receipts posted through warehouse::postMovement. They also read results
 * back: a product's stock, a count of historia rows, and an order's ZP ledger rows as text. Tests
 * add products, recipes and recipe lines in SetUp, give stock with receiveLot, then check with
 * zpRows or ledgerRows.
 */
#include "production_fixture.h"

using namespace Qt::StringLiterals;

namespace production_test {

// tkod and nazwa are always derived from the index, so 00001 becomes K00001 and "Towar 00001".
// p.nazwa is not written. zwrot and cena_zak are always 0.
void addProduct(const ProductSpec& p) {
    test_support::insertRow(u"towary"_s, {{u"indeks"_s, p.indeks},
                                          {u"tkod"_s, u"K"_s + p.indeks},
                                          {u"nazwa"_s, u"Towar "_s + p.indeks},
                                          {u"rodzaj"_s, p.rodzaj},
                                          {u"stany"_s, p.stany},
                                          {u"stan"_s, p.stan},
                                          {u"zwrot"_s, 0},
                                          {u"zaokragl"_s, p.zaokragl},
                                          {u"nr_rec"_s, p.nr_rec},
                                          {u"gatunek"_s, p.gatunek},
                                          {u"waga"_s, p.waga},
                                          {u"jm"_s, p.jm},
                                          {u"cena_zak"_s, 0}});
}

// The name is always "Receptura N" and nawazka is fixed at 500. wskaznik, ciasto and maxszarza
// come from the caller.
void addRecipe(qint64 numer, double wskaznik, const QString& ciasto, double maxszarza) {
    test_support::insertRow(u"receptury"_s, {{u"numer"_s, numer},
                                             {u"nazwa"_s, u"Receptura %1"_s.arg(numer)},
                                             {u"wskaznik"_s, wskaznik},
                                             {u"nawazka"_s, 500},
                                             {u"ciasto"_s, ciasto},
                                             {u"maxszarza"_s, maxszarza}});
}

// ilosc is written to both ilosc and ilosc_tmp. The two flags are stored as 1 or 0, nazw_sur is
// "Skladnik " plus the raw material index, and jm_z is always kg.
void addLine(const LineSpec& l) {
    test_support::insertRow(u"poz_rec"_s, {{u"nr_rec"_s, l.nr_rec},
                                           {u"nr_sur"_s, l.nr_sur},
                                           {u"nazw_sur"_s, u"Skladnik "_s + l.nr_sur},
                                           {u"ilosc"_s, l.ilosc},
                                           {u"ilosc_tmp"_s, l.ilosc},
                                           {u"sumuj"_s, l.sumuj ? 1 : 0},
                                           {u"ile_dod"_s, l.ile_dod},
                                           {u"zaokragl"_s, l.zaokragl},
                                           {u"druk"_s, l.druk},
                                           {u"polprodukt"_s, l.polprodukt ? 1 : 0},
                                           {u"jm_z"_s, u"kg"_s}});
}

// Posts a ZA receipt with document number "1" through the warehouse's own posting call, not by a
// direct insert.
void receiveLot(const QString& indeks, const QString& partia, double ilosc, const QDate& day) {
    warehouse::Movement m;
    m.typ = warehouse::typ::ZA;
    m.indeks = indeks;
    m.nrdok = u"1"_s;
    m.partia = partia;
    m.ilosc = ilosc;
    m.data = day;
    warehouse::postMovement(m);
}

double stan(const QString& indeks) {
    return store::scalar(u"SELECT stan FROM tarn.towary WHERE indeks = :i"_s, {{u"i"_s, indeks}}).toDouble();
}

int ledgerRows(const QString& where, const QVariantMap& params) { return test_support::count(u"historia"_s, where, params); }

// Lists the ZP ledger rows of one order in posting order, matching nrdok to the order number as
// text. Each row becomes "indeks partia ilosc". QString::number drops trailing zeros, so 10.0 kg
// from lot A reads "00100 A 10".
QStringList zpRows(qint64 numer) {
    QStringList out;
    QSqlQuery q = store::exec(u"SELECT indeks, partia, ilosc FROM tarn.historia WHERE typ = 'ZP' AND nrdok = :n ORDER BY id"_s,
                              {{u"n"_s, QString::number(numer)}});
    while (q.next())
        out << u"%1 %2 %3"_s.arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()));
    return out;
}

}  // namespace production_test
