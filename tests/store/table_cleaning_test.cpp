// Table cleaning: each box empties exactly its tables, all in one transaction.
#include "store/catalogue.h"
#include "store/connection.h"
#include "shell/forms/table_cleaning_form.h"
#include "shell/table_cleaning.h"
#include "store/table_cleaning.h"
#include "support/fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <map>

using namespace Qt::StringLiterals;

using namespace store;
using namespace shell;

namespace {

// Fixture over the store test base; SetUp gives each table of the tarn and tarntmp aliases at
// least one row, so a table that a cleaning box empties shows up as a drop from non-zero to zero.
class TableCleaningTest : public test_support::StoreTest {
protected:
    // Each call adds one row with only the first column set to NULL, so every table must accept
    // such a row; repeated calls accumulate rows rather than replace them.
    void SetUp() override {
        // One row in every table of the company and scratch databases.
        for (Alias a : {Alias::Tarn, Alias::Tarntmp})
            for (const Table* t : tablesOf(a))
                exec(u"INSERT INTO %1.\"%2\" (\"%3\") VALUES (NULL)"_s
                         .arg(aliasName(a), t->name, t->columns.front().name));
    }
    // Counts each table's rows directly with COUNT(*), keyed by its qualified name; the key set
    // comes from the same tablesOf loop on every call, which emptied's before.at relies on.
    std::map<QString, int> counts() {
        std::map<QString, int> out;
        for (Alias a : {Alias::Tarn, Alias::Tarntmp})
            for (const Table* t : tablesOf(a))
                out[t->qualified()] =
                    scalar(u"SELECT COUNT(*) FROM %1.\"%2\""_s.arg(aliasName(a), t->name)).toInt();
        return out;
    }
    // The tables a box empties, as a set of qualified names.
    static QStringList emptied(const std::map<QString, int>& before, const std::map<QString, int>& after) {
        QStringList out;
        for (const auto& [name, n] : after)
            if (n == 0 && before.at(name) != 0) out << name;
        // Sorted so the result compares with the sorted expected lists.
        out.sort();
        return out;
    }
};

TEST_F(TableCleaningTest, EachBoxEmptiesExactlyItsTables) {
    // Splits a space-separated list and sorts it, so expected tables can be written in any order.
    const auto q = [](const char* list) {
        QStringList l = QString::fromLatin1(list).split(QLatin1Char(' '));
        l.sort();
        return l;
    };
    QStringList scratch;
    // scratchTablesCleaned yields bare names; the tarntmp. prefix makes them match the keys that
    // counts produces.
    for (const QString& t : scratchTablesCleaned()) scratch << u"tarntmp."_s + t;
    scratch.sort();
    const std::pair<CleaningBox, QStringList> cases[] = {
        {CleaningBox::Kontrahenci, q("tarn.kontrah")},
        {CleaningBox::Receptury, q("tarn.poz_rec tarn.receptury")},
        {CleaningBox::ZamowieniaStale, q("tarn.zamow_week tarn.zamowienia tarn.zamowienia1 tarn.zamowienia2 "
                                         "tarn.zamowienia3 tarn.zamowienia4 tarn.zamowienia5 tarn.zamowienia6 "
                                         "tarn.zamowienia7")},
        {CleaningBox::WydanieWewnetrzne, q("tarn.dok_ww tarn.poz_ww")},
        {CleaningBox::TransakcjePlatnicze, q("tarn.dok_trans")},
        {CleaningBox::Konfiguracja, q("tarn.konfig")},
        {CleaningBox::Tymczasowe, scratch},
        {CleaningBox::KontrahenciWyroby, q("tarn.kontrtow")},
        // The open lots kept beside the ledger go with it.
        {CleaningBox::StanyMagazynowe, q("tarn.historia tarn.partie_otw tarn.partie_tow")},
    };
    // Pins the number of scratch tables at 15, so a change to scratchTablesCleaned fails here
    // before the Tymczasowe case compares lists.
    ASSERT_EQ(scratch.size(), 15);
    for (const auto& [box, expected] : cases) {
        // Refilling before each box keeps every table non-empty: after the Kontrahenci round
        // tarn.kontrah has 0 rows, this call gives it 1, and the next round sees it unchanged.
        SetUp();  // refill
        const auto before = counts();
        CzyscZbiory({box});
        // The box's enum value is streamed so a failure names the case.
        EXPECT_EQ(emptied(before, counts()), expected) << static_cast<int>(box);
    }
}

// The owners declare their parts under the boxes' captions: a part under a caption no box has
// would never be carried out, and a box without parts would do nothing.
TEST_F(TableCleaningTest, EveryPartBelongsToABoxAndEveryBoxHasAPart) {
    QStringList captions;
    for (const CleaningBoxInfo& info : cleaningBoxes()) captions << info.caption;
    QStringList withParts;
    for (const CleaningPart& p : cleaningParts()) {
        EXPECT_TRUE(captions.contains(p.box)) << qPrintable(p.box);
        withParts << p.box;
        for (const QString& t : p.tables) EXPECT_NE(findTable(p.alias, t), nullptr) << qPrintable(t);
    }
    for (const QString& c : captions) EXPECT_TRUE(withParts.contains(c)) << qPrintable(c);
}

TEST_F(TableCleaningTest, NumberingResetsOnlyTheListedCounters) {
    // Clearing tarn.numery first leaves the inserted row as the only one, which the final
    // EXPECT_FALSE(r.next()) checks.
    exec(u"DELETE FROM tarn.numery"_s);
    exec(u"INSERT INTO tarn.numery (kontr, wyrob, towar, kierowca, koszt, zakup, kp, rok, fa, inwent) "
                        "VALUES (10500, 20700, 60123, 70005, 80002, 17, 9, '2026', 44, NULL)"_s);
    CzyscZbiory({CleaningBox::Numerologia});
    QSqlQuery r = exec(u"SELECT kontr, wyrob, surowiec, opakowanie, polprodukt, kierowca, receptura, "
                                      "ciasto, dowod, sygnatura, fa, korekta, prd, inwent, ww, protokol, "
                                      "towar, koszt, zakup, kp, rok FROM tarn.numery"_s);
    ASSERT_TRUE(r.next());
    // The first sixteen columns must hold their start values, with inwent going from NULL to 1.
    // The last five keep what was inserted. Comparing as strings lets rok inserted as '2026' match
    // u"2026".
    const QVariantList expected{10001, 20001, 30001, 40001, 50001, 60001, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                60123, 80002, 17, 9, u"2026"_s};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(r.value(i).toString(), expected.at(i).toString()) << i;
    EXPECT_FALSE(r.next());
}

TEST_F(TableCleaningTest, StockClearingZeroesStockAndKeepsProducts) {
    exec(u"DELETE FROM tarn.towary"_s);
    exec(u"INSERT INTO tarn.towary (indeks, nazwa, stan) VALUES ('30001', 'Mąka żytnia', 125.5)"_s);
    // The stock box must zero stan while keeping the product row and its nazwa.
    CzyscZbiory({CleaningBox::StanyMagazynowe});
    EXPECT_EQ(scalar(u"SELECT stan FROM tarn.towary WHERE indeks = '30001'"_s).toDouble(), 0.0);
    EXPECT_EQ(scalar(u"SELECT nazwa FROM tarn.towary"_s).toString(), u"Mąka żytnia"_s);
}

TEST_F(TableCleaningTest, AFailureLeavesEveryTableAsItWas) {
    // The second box will fail on its second table.
    exec(u"CREATE TRIGGER tarn.blokada BEFORE DELETE ON poz_fakt BEGIN SELECT RAISE(ABORT, 'blokada'); END"_s);
    // Taken after the trigger is created. The trigger aborts any DELETE on poz_fakt, so FakturyVat
    // throws after Kontrahenci has already emptied tarn.kontrah.
    const auto before = counts();
    EXPECT_THROW(CzyscZbiory({CleaningBox::Kontrahenci, CleaningBox::FakturyVat}), DbError);
    // Equal maps mean the kontrah delete was undone too, so both boxes ran in one transaction.
    EXPECT_EQ(counts(), before);
}

TEST_F(TableCleaningTest, FormEmptiesTickedTablesAndCloses) {
    TForm48 form;
    form.show();
    const auto before = counts();
    // Only Trasy is ticked, so clicking usun must empty tarn.trasy alone and hide the form.
    form.box(CleaningBox::Trasy)->setChecked(true);
    QTest::mouseClick(form.usun(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(emptied(before, counts()), QStringList{u"tarn.trasy"_s});
}

}  // namespace
