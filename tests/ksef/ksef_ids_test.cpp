// The tax number, the KSeF number and the verification link, as tables of cases.
#include "invoices/ksef_ids.h"
#include "store/errors.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace invoices::ksef;

namespace {

TEST(KsefNip, NormalisedAndChecked) {
    struct Case {
        const char* typed;
        const char* normalised;
        bool valid;
    };
    // Each case gives the text as typed, what normaliseNip makes of it, and whether nipValid
    // accepts it. A leading PL in either case, spaces and dashes are removed; other text such as
    // DE stays and makes the number invalid.
    const Case cases[] = {
        {"5260250995", "5260250995", true},
        {"PL5260250995", "5260250995", true},
        {"pl 526-025-09-95", "5260250995", true},
        {" 111-111-11-11 ", "1111111111", true},
        {"5260250994", "5260250994", false},    // check digit wrong
        {"526025099", "526025099", false},      // nine digits
        {"52602509951", "52602509951", false},  // eleven digits
        {"52602509A5", "52602509A5", false},    // a letter
        {"DE5260250995", "DE5260250995", false},
        {"", "", false},
        {"0000000000", "0000000000", false},    // passes the sum, not accepted in an e-invoice
        {"1150000000", "1150000000", false},    // the sum gives 10: no number of this stem is valid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString n = normaliseNip(QString::fromUtf8(c.typed));
        EXPECT_EQ(n, QString::fromUtf8(c.normalised));
        // nipProblem must be empty exactly for the valid cases; its text is shown when the
        // validity differs.
        EXPECT_EQ(nipValid(n), c.valid) << nipProblem(n).toStdString();
        EXPECT_EQ(nipProblem(n).isEmpty(), c.valid);
    }
}

TEST(KsefNumber, CheckedAgainstSellerDateAndChecksum) {
    // The checksum is crc8 of the part before the last dash, which gives 0xAF here, so the number
    // ends in AF.
    EXPECT_EQ(crc8("5265877635-20250826-0100001AF629"), 0xAF);
    // Surrounding spaces are trimmed and letters upper-cased; the accepted date comes from the
    // eight digits after the NIP.
    const KsefNumber ok = checkKsefNumber(u" 5265877635-20250826-0100001af629-af "_s, u"5265877635"_s);
    EXPECT_EQ(ok.text, u"5265877635-20250826-0100001AF629-AF"_s);
    EXPECT_EQ(ok.accepted, QDate(2025, 8, 26));
    struct Case {
        const char* number;
        const char* why;  // part of the message
    };
    // A full number has 35 characters (10 + 1 + 8 + 1 + 12 + 1 + 2), so a number one character
    // short or long is refused citing 35. The other cases cite a wrong checksum, a NIP other than
    // the seller's, 30 February, underscores as separators, and a non-hex G.
    const Case refused[] = {
        {"5265877635-20250826-0100001AF629-AE", "suma kontrolna"},
        {"5265877635-20250826-0100001AF629-A", "35"},
        {"5265877635-20250826-0100001AF6299-AF", "35"},
        {"1111111111-20250826-0100001AF629-AF", "NIP"},
        {"5265877635-20250230-0100001AF629-AF", "data"},
        {"5265877635_20250826_0100001AF629_AF", "układ"},
        {"5265877635-20250826-0100001AG629-AF", "układ"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.number);
        try {
            checkKsefNumber(QString::fromLatin1(c.number), u"5265877635"_s);
            ADD_FAILURE() << "accepted";
        } catch (const store::Refusal& r) {
            // Each refusal must be a store::Refusal naming field nr_ksef, and its message must
            // contain the given part.
            EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.why))) << r.message().toStdString();
            EXPECT_EQ(r.field, u"nr_ksef"_s);
        }
    }
}

TEST(KsefLink, MadeOfAddressNipDateAndHash) {
    // SHA-256 of "abc" in Base64URL: '+' and '/' become '-' and '_', no '=' at the end.
    const QByteArray bytes("abc");
    // The expected value is built by hand from standard Base64, which checks sha256Base64Url
    // independently.
    QString hand = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64());
    hand.replace(u'+', u'-').replace(u'/', u'_').remove(u'=');
    EXPECT_EQ(sha256Base64Url(bytes), hand);
    EXPECT_EQ(hand, u"ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0"_s);
    // The link is the address, which already ends with a slash, followed by the NIP, the date as
    // dd-MM-yyyy and the hash, joined by slashes, so 1 February 2026 becomes 01-02-2026.
    EXPECT_EQ(verificationLink(u"https://ksef-test.mf.gov.pl/client-app/invoice/"_s, u"1111111111"_s, QDate(2026, 2, 1), bytes),
              u"https://ksef-test.mf.gov.pl/client-app/invoice/1111111111/01-02-2026/"_s + hand);
}

}  // namespace
