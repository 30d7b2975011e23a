// The numbers the office types by hand: the NIP and the Polish account number are refused with
// letters or a wrong number of digits and asked about with a wrong check digit; separators and
// the PL prefix are allowed.
#include "catalog/identifiers.h"
#include "store/connection.h"
#include "support/fixture.h"
#include "support/rows.h"

#include <gtest/gtest.h>

using namespace catalog;
using namespace Qt::StringLiterals;

namespace {

TEST(Identifiers, NipCheckDigit) {
    const struct {
        const char* typed;
        NumberCheck expected;
    } cases[] = {
        {"", NumberCheck::Empty},
        {"   ", NumberCheck::Empty},
        {"5260250274", NumberCheck::Valid},
        {"526-025-02-74", NumberCheck::Valid},
        {"526 025 02 74", NumberCheck::Valid},
        {"PL5260250274", NumberCheck::Valid},
        {"pl 526-02-50-274", NumberCheck::Valid},
        {"123-456-32-18", NumberCheck::Valid},
        {"526-025-02-75", NumberCheck::WrongCheck},  // one digit mistyped
        {"526-025-20-74", NumberCheck::WrongCheck},  // two digits swapped
        {"1234567890", NumberCheck::WrongCheck},     // the weighted sum leaves 10: no NIP has it
        {"abc-123", NumberCheck::Malformed},
        {"526-025-02-7", NumberCheck::Malformed},    // nine digits
        {"526-025-02-744", NumberCheck::Malformed},  // eleven
        {"526/025/02/74", NumberCheck::Malformed},
        {"DE123456789", NumberCheck::Malformed},
    };
    for (const auto& c : cases) EXPECT_EQ(checkNip(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

TEST(Identifiers, AccountCheckDigits) {
    const struct {
        const char* typed;
        NumberCheck expected;
    } cases[] = {
        {"", NumberCheck::Empty},
        {"61109010140000071219812874", NumberCheck::Valid},
        {"61 1090 1014 0000 0712 1981 2874", NumberCheck::Valid},
        {"PL61 1090 1014 0000 0712 1981 2874", NumberCheck::Valid},
        {"61-1090-1014-0000-0712-1981-2874", NumberCheck::Valid},
        {"61 1090 1014 0000 0712 1981 2875", NumberCheck::WrongCheck},
        {"16 1090 1014 0000 0712 1981 2874", NumberCheck::WrongCheck},  // check digits swapped
        {"abc", NumberCheck::Malformed},
        {"61 1090 1014 0000 0712 1981 287", NumberCheck::Malformed},  // 25 digits
        {"61 1090 1014 0000 0712 1981 2874 0", NumberCheck::Malformed},
        {"DE89 3704 0044 0532 0130 00", NumberCheck::Malformed},
    };
    for (const auto& c : cases) EXPECT_EQ(checkAccount(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

TEST(Identifiers, QuestionsNameTheNumberAndOnlyAWrongCheckDigitAsks) {
    const std::vector<Doubt> nip = nipDoubts(u" 526-025-02-75 "_s, u"nip"_s);
    ASSERT_EQ(nip.size(), 1u);
    EXPECT_EQ(nip[0].text, u"Numer NIP 526-025-02-75 ma błędną cyfrę kontrolną - sprawdź, czy nie ma w nim pomyłki !\n"
                           "Zapisać mimo to?"_s);
    EXPECT_EQ(nip[0].field, u"nip"_s);
    const std::vector<Doubt> konto = accountDoubts(u"61 1090 1014 0000 0712 1981 2875"_s, u"bkonto"_s);
    ASSERT_EQ(konto.size(), 1u);
    EXPECT_TRUE(konto[0].text.startsWith(u"Numer rachunku 61 1090 1014 0000 0712 1981 2875 ma błędne cyfry kontrolne"_s));
    EXPECT_EQ(konto[0].field, u"bkonto"_s);
    // Empty, valid and malformed numbers ask nothing (a malformed one is refused by the checks).
    for (const char* typed : {"", "5260250274", "abc-123"}) EXPECT_TRUE(nipDoubts(QString::fromUtf8(typed), u"nip"_s).empty());
    for (const char* typed : {"", "61109010140000071219812874", "abc"})
        EXPECT_TRUE(accountDoubts(QString::fromUtf8(typed), u"konto"_s).empty());
}

}  // namespace


namespace {

using CodeLookUp = test_support::StoreTest;

// A record not saved yet has no key: its code is compared with every record's (an empty key
// bound as NULL once made "key <> :own" match nothing, so a new product's duplicate code passed).
TEST_F(CodeLookUp, ANewRecordWithoutAKeyFindsTheRecordThatHasItsCode) {
    test_support::insertRow(QStringLiteral("towary"), {{QStringLiteral("indeks"), QStringLiteral("00007")},
                                                      {QStringLiteral("tkod"), QStringLiteral("Chleb")}});
    const catalog::CodeColumn towary{"tarn.towary", "indeks", "tkod"};
    EXPECT_EQ(catalog::recordWithCode(towary, QStringLiteral("CHLEB"), QString()).toString(), QStringLiteral("00007"));
    EXPECT_EQ(catalog::recordWithCode(towary, QStringLiteral("chleb"), QVariant()).toString(), QStringLiteral("00007"));
    EXPECT_FALSE(catalog::recordWithCode(towary, QStringLiteral("chleb"), QStringLiteral("00007")).isValid());  // itself
    EXPECT_EQ(catalog::recordWithCode(towary, QStringLiteral("chleb"), QStringLiteral("00008")).toString(), QStringLiteral("00007"));
}

}  // namespace
