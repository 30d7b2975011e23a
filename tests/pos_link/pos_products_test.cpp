// The product link to the point-of-sale system over ODBC: the groups of the main database (the id
// from the remote counter, the order swapped), the VAT letters, a product sent to three shops of
// which one is unreachable, the exchange workbook; and the kneading-trough register.
#include "pos_link/pos_products.h"
#include "pos_link/troughs.h"

#include "maintenance/consistency.h"
#include "pos_link/connection.h"
#include "pos_link/odbc_emulation.h"
#include "store/connection.h"
#include "store/errors.h"
#include "support/rows.h"
#include "support/xlsx_reader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos_link;

namespace {

class PosProductsTest : public test_support::StoreTest {};

// The remote counter starts at 40, so the three groups get ids 41, 42 and 43 and the counter ends
// at 43. orderG numbers them 1, 2, 3 in the order they were added.
TEST_F(PosProductsTest, GroupsTakeTheirIdFromTheRemoteCounterAndSwapTheirOrder) {
    test_support::OdbcEmulation odbc;
    QSqlDatabase db = odbc.open(u"NOVIX"_s);
    odbc.exec(u"NOVIX"_s, u"UPDATE numery SET numer = 40 WHERE nazwa = 'id'"_s);

    // The name is trimmed, so " Chleby " is stored as "Chleby". The fields become {41, 0,
    // "Chleby", "7", 1}.
    const PosGroup a = addGroup(db, groupFromFields(u"0"_s, u" Chleby "_s, u"7"_s));
    const PosGroup b = addGroup(db, groupFromFields(u"41"_s, u"Bułki"_s, u""_s));
    const PosGroup c = addGroup(db, groupFromFields(u"41"_s, u"Ciasta"_s, u""_s));
    EXPECT_EQ(a, (PosGroup{41, 0, u"Chleby"_s, u"7"_s, 1}));
    EXPECT_EQ(b.id, 42);
    EXPECT_EQ(c.orderG, 3);
    EXPECT_EQ(odbc.rows(u"NOVIX"_s, u"SELECT numer FROM numery WHERE nazwa = 'id'"_s).value(0).value(u"numer"_s).toInt(), 43);
    EXPECT_EQ(listGroups(db), (std::vector<PosGroup>{a, b, c}));

    // The first group cannot go further back; forward it swaps places with the second.
    std::vector<PosGroup> list = listGroups(db);
    // A move past either end of the list returns 0 and changes nothing, as the unchanged listing
    // below confirms.
    EXPECT_EQ(moveGroup(db, list, 0, -1), 0);
    EXPECT_EQ(moveGroup(db, list, 2, +1), 0);
    EXPECT_EQ(listGroups(db), list);
    // Moving the first group forward returns its id, 41. Groups 41 and 42 then swap places, so
    // "Chleby" is second with orderG 2.
    EXPECT_EQ(moveGroup(db, list, 0, +1), 41);
    list = listGroups(db);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].nazwa, u"Bułki"_s);
    EXPECT_EQ(list[1].nazwa, u"Chleby"_s);
    EXPECT_EQ(list[1].orderG, 2);

    PosGroup changed = list[1];
    changed.nazwa = u"Chleby żytnie"_s;
    changeGroup(db, changed);
    // 43 is the third group, "Ciasta", which leaves two groups.
    deleteGroup(db, 43);
    list = listGroups(db);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].nazwa, u"Chleby żytnie"_s);
}

TEST_F(PosProductsTest, GroupRefusals) {
    struct Case {
        QString parent, name, field;
    };
    // Each refusal names its field: an empty or non-numeric parent is refused on idGrupy, and a
    // blank or 51-character name on nazwa.
    for (const Case& c : {Case{u""_s, u"Chleby"_s, u"idGrupy"_s}, Case{u"1"_s, u"  "_s, u"nazwa"_s},
                          Case{u"pierwsza"_s, u"Chleby"_s, u"idGrupy"_s}, Case{u"1"_s, QString(51, u'x'), u"nazwa"_s}}) {
        try {
            groupFromFields(c.parent, c.name, {});
            ADD_FAILURE() << "accepted " << c.parent.toStdString() << "/" << c.name.toStdString();
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.field, c.field) << r.message().toStdString();
        }
    }
    // Without the counter row no group is added and nothing is written.
    test_support::OdbcEmulation odbc;
    QSqlDatabase db = odbc.open(u"NOVIX"_s);
    // With no counter row, addGroup refuses, and no group row is written.
    odbc.exec(u"NOVIX"_s, u"DELETE FROM numery"_s);
    EXPECT_THROW(addGroup(db, groupFromFields(u"0"_s, u"Chleby"_s, {})), store::Refusal);
    EXPECT_TRUE(listGroups(db).empty());
    // Without the main connection the groups say so.
    try {
        // No main connection has been opened in this test, so mainDb throws a DbError whose
        // message also says why.
        mainDb();
        ADD_FAILURE();
    } catch (const store::DbError& e) {
        // It says why: the program was started without "novix", so nothing is configured.
        EXPECT_TRUE(e.message().startsWith(u"Brak połączenia z bazą danych !!!\n"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"bez parametru \"novix\""_s)) << e.message().toStdString();
    }
}

TEST(PosVatLetter, FollowsTheRatesBucket) {
    // Rates 23 and 22 give 0, 8 and 7 give 1, 5 gives 2, 3 gives 3, and 0 gives 4; "ZW" and an
    // empty code also give 0.
    const std::vector<std::pair<QString, int>> cases{{u"23"_s, 0}, {u"22"_s, 0}, {u"8"_s, 1}, {u"7"_s, 1}, {u"5"_s, 2},
                                                     {u"3"_s, 3},  {u"0"_s, 4},  {u"ZW"_s, 0}, {u""_s, 0}};
    for (const auto& [code, letter] : cases) EXPECT_EQ(vatLetterOfCode(code), letter) << code.toStdString();
    EXPECT_EQ(vatLetter(4), u"E"_s);
    // Index 4 is "E", and the out-of-range 9 gives "A".
    EXPECT_EQ(vatLetter(9), u"A"_s);
}

class SendingTest : public PosProductsTest {
protected:
    void SetUp() override {
        // The product is stored with a lowercase tkod and a trailing space in its name, so the
        // checks below show how sending normalises them.
        test_support::insertRow(u"towary"_s, {{u"indeks"_s, u"00012"_s}, {u"rodzaj"_s, u"G"_s}, {u"tkod"_s, u"b01"_s},
                                              {u"nazwa"_s, u"Chleb żytni "_s}, {u"jm"_s, u"szt"_s}, {u"gr_pod"_s, u"5"_s},
                                              {u"cena_bs"_s, 4.35}, {u"ean"_s, u"590123"_s}, {u"zdjecie"_s, u"c.jpg"_s}});
        int n = 11;
        // Contractors 11 to 13 get data sources SKLEP1 to SKLEP3; contractor 20 gets none of these
        // point fields.
        for (const QString& dsn : {u"SKLEP1"_s, u"SKLEP2"_s, u"SKLEP3"_s})
            test_support::addContractor(n++, dsn, u"Sklep "_s + dsn.right(1),
                                        {{u"wlasny"_s, 0}, {u"nazwaODBC"_s, dsn}, {u"iODBC"_s, 0}, {u"iUwierzyt"_s, 0},
                                         {u"iSQLuser"_s, u"ignored"_s}, {u"iSQLpass"_s, u"x;y"_s}});
        test_support::addContractor(20, u"OBCY"_s, u"Sklep obcy"_s);
    }
};

TEST_F(SendingTest, ToTheReachableShopsUpdatingWhatIsThere) {
    // SKLEP2 has a data source entry but no file, so connecting to it fails.
    test_support::OdbcEmulation odbc({u"SKLEP1"_s, u"SKLEP3"_s}, {u"SKLEP2"_s});
    // SKLEP1 has the product with an old price, on a "ZS" document and on another one.
    odbc.exec(u"SKLEP1"_s, u"INSERT INTO towary (indeks, tkod, nazwa, cena_bs) VALUES ('00012', 'B01', 'STARY', 3)"_s);
    odbc.exec(u"SKLEP1"_s, u"INSERT INTO Dokumenty (id, typDok) VALUES (1, 'ZS')"_s);
    odbc.exec(u"SKLEP1"_s, u"INSERT INTO Dokumenty (id, typDok) VALUES (2, 'PA')"_s);
    odbc.exec(u"SKLEP1"_s, u"INSERT INTO pozycje (id, idDok, indeks, ilosc, cena_bs, wartosc) VALUES (1, 1, '00012', 3, 3, 9)"_s);
    odbc.exec(u"SKLEP1"_s, u"INSERT INTO pozycje (id, idDok, indeks, ilosc, cena_bs, wartosc) VALUES (2, 2, '00012', 3, 3, 9)"_s);

    // Only the three contractors configured as points are returned; OBCY is not among them.
    const std::vector<PosPoint> points = ownPoints();
    ASSERT_EQ(points.size(), 3u);
    QStringList log;
    // Points are visited in reverse order here (Sklep 3, then 2, then 1), and each block of log
    // lines ends with dashes and an empty line.
    sendProduct(productRecord(u"00012"_s), points, [&](const QString& line) { log << line; });

    const QString dashes(48, u'-');
    const QStringList expected{
        u"Punkt: Sklep 3...próba połączenia..."_s, u"Punkt: Sklep 3 - Połączenie nawiązane !"_s,
        u"Punkt: Sklep 3 - Wysyłanie pozycji..."_s, u"Punkt: Sklep 3 - Pozycja wysłana !"_s, dashes, u""_s,
        u"Punkt: Sklep 2...próba połączenia..."_s};
    ASSERT_GE(log.size(), expected.size() + 8) << log.join(u"\n"_s).toStdString();
    EXPECT_EQ(log.mid(0, expected.size()), expected);
    // The failure line carries the driver's own error text, so only its prefix is checked.
    EXPECT_TRUE(log.at(7).startsWith(u"Punkt: Sklep 2 Brak połączenia: "_s)) << log.at(7).toStdString();
    EXPECT_EQ(log.mid(8), (QStringList{dashes, u""_s, u"Punkt: Sklep 1...próba połączenia..."_s,
                                       u"Punkt: Sklep 1 - Połączenie nawiązane !"_s, u"Punkt: Sklep 1 - Wysyłanie pozycji..."_s,
                                       u"Pozycja [CHLEB ŻYTNI] - istnieje ! - Dokonuję zmiany danych !"_s,
                                       u"Punkt: Sklep 1 - Pozycja zaktualizowana !"_s, dashes, u""_s}));

    for (const QString& dsn : {u"SKLEP1"_s, u"SKLEP3"_s}) {
        // Both shops end with one row: tkod uppercased to B01, the name uppercased and trimmed,
        // price 4.35, vat 5. In SKLEP1 the existing row is updated rather than duplicated.
        const auto rows = odbc.rows(dsn, u"SELECT indeks, tkod, nazwa, ean, cena_bs, idGrupy, vat, vatSL, vatDR FROM towary"_s);
        ASSERT_EQ(rows.size(), 1) << dsn.toStdString();
        const QVariantMap& r = rows.front();
        EXPECT_EQ(r.value(u"tkod"_s).toString(), u"B01"_s);
        EXPECT_EQ(r.value(u"nazwa"_s).toString(), u"CHLEB ŻYTNI"_s);
        EXPECT_DOUBLE_EQ(r.value(u"cena_bs"_s).toDouble(), 4.35);
        EXPECT_EQ(r.value(u"vat"_s).toInt(), 5);
        EXPECT_EQ(r.value(u"vatSL"_s).toString(), u"5"_s);
        EXPECT_EQ(r.value(u"vatDR"_s).toString(), u"A"_s);
    }
    const auto positions = odbc.rows(u"SKLEP1"_s, u"SELECT id, nazwa, wartosc FROM pozycje ORDER BY id"_s);
    // Only the item on the "ZS" document is repriced and renamed; the "PA" item keeps its value of
    // 9.
    EXPECT_DOUBLE_EQ(positions.at(0).value(u"wartosc"_s).toDouble(), 13.05);  // 3 × 4.35
    EXPECT_EQ(positions.at(0).value(u"nazwa"_s).toString(), u"CHLEB ŻYTNI"_s);
    EXPECT_DOUBLE_EQ(positions.at(1).value(u"wartosc"_s).toDouble(), 9);       // not a "ZS" document
}

TEST_F(SendingTest, AShopThatFailsHalfWayKeepsNothingOfIt) {
    test_support::OdbcEmulation odbc({u"SKLEP1"_s, u"SKLEP3"_s}, {u"SKLEP2"_s});
    // Without pozycje, SKLEP3 fails after its product write. Its towary table staying empty shows
    // the shop's writes are undone together.
    odbc.exec(u"SKLEP3"_s, u"DROP TABLE pozycje"_s);
    std::vector<PosPoint> points = ownPoints();
    // An unticked point is skipped entirely: nothing is written and nothing is logged for it.
    points[0].zaznaczony = false;  // SKLEP1 not ticked
    QStringList log;
    sendProduct(productRecord(u"00012"_s), points, [&](const QString& line) { log << line; });
    EXPECT_TRUE(log.filter(u"Błąd zapisu do tabeli [Pozycje]: "_s).size() == 1) << log.join(u"\n"_s).toStdString();
    EXPECT_TRUE(odbc.rows(u"SKLEP3"_s, u"SELECT indeks FROM towary"_s).isEmpty());
    EXPECT_TRUE(odbc.rows(u"SKLEP1"_s, u"SELECT indeks FROM towary"_s).isEmpty());
    EXPECT_TRUE(log.filter(u"Sklep 1"_s).isEmpty());
}

TEST_F(SendingTest, LinkOfAProductAndTheExchangeWorkbook) {
    // The EAN is stored trimmed; a 21-character EAN is refused below.
    saveProductLink({u"00012"_s, 41, u"Chleby"_s, 2, u" 5901234 "_s});
    const ProductLink l = loadProductLink(u"00012"_s);
    EXPECT_EQ(l.grupaT, u"Chleby"_s);
    EXPECT_EQ(l.idGrupy, 41);
    EXPECT_EQ(l.ean, u"5901234"_s);
    EXPECT_EQ(productRecord(u"00012"_s).vatDR, u"C"_s);
    EXPECT_THROW(saveProductLink({u"00012"_s, 41, u"Chleby"_s, 2, QString(21, u'1')}), store::Refusal);

    test_support::insertRow(u"towary"_s, {{u"indeks"_s, u"00007"_s}, {u"tkod"_s, u"A1"_s}, {u"nazwa"_s, u"Bułka"_s},
                                          {u"gr_pod"_s, u"ZW"_s}, {u"cena_bs"_s, 0.8}, {u"jm"_s, u"szt"_s}});
    // One row per product in the given order. Empty fields such as the second product's EAN and
    // photo leave no cell, and "ZW" gives 0.0 in column G.
    exportProductsForPos({u"00012"_s, u"00007"_s}, productExchangePath());
    const QMap<QString, QVariant> expected{
        {u"A1"_s, u"00012"_s}, {u"B1"_s, u"b01"_s}, {u"C1"_s, u"5901234"_s}, {u"D1"_s, u"Chleb żytni"_s},
        {u"E1"_s, -99.0},      {u"F1"_s, 4.35},     {u"G1"_s, 5.0},          {u"H1"_s, u"5"_s},
        {u"I1"_s, u"c.jpg"_s}, {u"J1"_s, u"szt"_s},
        {u"A2"_s, u"00007"_s}, {u"B2"_s, u"A1"_s},  {u"D2"_s, u"Bułka"_s},   {u"E2"_s, -99.0},
        {u"F2"_s, 0.8},        {u"G2"_s, 0.0},      {u"H2"_s, u"ZW"_s},      {u"J2"_s, u"szt"_s}};
    EXPECT_EQ(test_support::readXlsxCells(productExchangePath()), expected);
}

// ---- kneading troughs ------------------------------------------------------------------------------

class TroughTest : public test_support::StoreTest {};

TEST_F(TroughTest, NumbersFollowTheHighestAndAreDrawnAtSave) {
    // The next number is the highest existing one plus one, and 1 for an empty register.
    EXPECT_EQ(nextTroughId(), 1);
    EXPECT_EQ(addTrough({0, u"Dzieża duża"_s, 300}), 1);
    EXPECT_EQ(addTrough({0, u""_s, 0}), 2);  // nothing is validated
    const qint64 shown = nextTroughId();     // a second workstation adds meanwhile
    EXPECT_EQ(addTrough({0, u"Inna"_s, 50}), 3);
    // The number shown earlier (3) has been taken in the meantime, so the save draws 4 instead.
    EXPECT_EQ(addTrough({shown, u"Mała"_s, 120}), 4);
    changeTrough({4, u"Mała stalowa"_s, 125});
    deleteTrough(4);
    // With 4 deleted, 3 is the highest, so 4 is offered again.
    EXPECT_EQ(nextTroughId(), 4);  // the highest number is used again
    EXPECT_EQ(listTroughs(), (std::vector<Trough>{{1, u"Dzieża duża"_s, 300}, {2, u""_s, 0}, {3, u"Inna"_s, 50}}));
    EXPECT_THROW(deleteTrough(4), store::Refusal);
    EXPECT_THROW(changeTrough({4, u"x"_s, 1}), store::Refusal);
    // Names are otherwise unchecked, but a 51-character name is refused, as is changing or
    // deleting a missing number.
    EXPECT_THROW(addTrough({0, QString(51, u'x'), 1}), store::Refusal);
    EXPECT_TRUE(maintenance::checkConsistency().violations.filter(u"szarze"_s).isEmpty());

    // Two troughs under one number are reported.
    store::exec(u"INSERT INTO tarn.szarze (id, nazwa, pojemnosc) VALUES (3, 'Druga', 1)"_s);
    EXPECT_EQ(maintenance::checkConsistency().violations.filter(u"szarze"_s),
              QStringList{u"szarze: numer dzieży 3 ma 2 wiersze"_s});
}

}  // namespace
