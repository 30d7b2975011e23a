// The packaging register: one row per contractor and packaging kind, the new balance after
// issued and returned pieces, never below zero.
#include "delivery/packaging.h"
#include "delivery_fixture.h"
#include "store/errors.h"

using namespace delivery;
using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

class PackagingTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        addContractor(10001, u"SKLEP1"_s, u"Sklep 1"_s);
        addContractor(10002, u"SKLEP2"_s, u"Sklep 2"_s);
        addProduct({u"40001"_s, u"SKRZ"_s, u"Skrzynka plastikowa"_s, 0, u"23"_s, u"O"_s});
        addProduct({u"40002"_s, u"KOSZ"_s, u"Kosz wiklinowy"_s, 0, u"23"_s, u"O"_s});
    }
    static void refused(const std::function<void()>& f, const char* text) {
        try {
            f();
            ADD_FAILURE() << "not refused: " << text;
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(text));
        }
    }
};

TEST_F(PackagingTest, BalancesAreKeptPerContractorAndNeverFallBelowZero) {
    addPackaging(10001, u"40001"_s, 5, 0);
    addPackaging(10001, u"40002"_s, 2, 0);
    addPackaging(10002, u"40001"_s, 1, 0);  // the same kind for another contractor
    refused([] { addPackaging(10001, u"40001"_s, 1, 0); }, kMsgOpakowanieJuzJest);
    refused([] { addPackaging(10002, u"40002"_s, 1, 2); }, kMsgBilansPonizejZera);
    EXPECT_TRUE(hasPackaging(10001, u"40001"_s));
    EXPECT_FALSE(hasPackaging(10002, u"40002"_s));

    // A balance of 5 with 3 issued and 10 returned would be -2: refused; 8 returned gives 0.
    EXPECT_DOUBLE_EQ(closingBalance(5, 3, 10), -2);
    refused([] { changePackaging(10001, u"40001"_s, 3, 10); }, kMsgBilansPonizejZera);
    EXPECT_DOUBLE_EQ(packagingOf(10001)[1].bz, 5);
    EXPECT_DOUBLE_EQ(changePackaging(10001, u"40001"_s, 3, 8), 0);

    const std::vector<PackagingRow> rows = packagingOf(10001);  // by code: KOSZ, SKRZ
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].tkod, u"KOSZ"_s);
    EXPECT_DOUBLE_EQ(rows[0].bz, 2);
    EXPECT_EQ(rows[1].nazwa, u"Skrzynka plastikowa"_s);
    EXPECT_DOUBLE_EQ(rows[1].bz, 0);
    EXPECT_GT(rows[1].rowKey, 0);

    deletePackaging(10001, u"40001"_s);
    EXPECT_EQ(packagingOf(10001).size(), 1u);
    EXPECT_EQ(packagingOf(10002).size(), 1u);  // the other contractor keeps its row
}

}  // namespace
