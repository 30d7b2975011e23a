// KwotaSlownie: the documented examples, every Polish plural form of złoty, grosz, thousand and
// million (1; 2-4; 5 and up; 12-14; 22-24), zero złoty, grosze alone, the halves of a grosz going
// to the even number, the carry of 100 grosze, and the largest amount a document can hold.
#include "base/amount_in_words.h"
#include "store/errors.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

using base::KwotaSlownie;

namespace {

// One amount and the spelling expected for it, held as UTF-8 bytes because several spellings carry
// Polish letters; each is turned into a QString only when compared.
struct Case {
    double kwota;
    const char* slownie;
};

// Checks every case with EXPECT_EQ, so one wrong spelling does not hide the others. On a failure
// the amount is streamed in fixed notation, so 0.125 shows as 0.125000 rather than in exponent
// form.
void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(KwotaSlownie(c.kwota), QString::fromUtf8(c.slownie)) << std::fixed << c.kwota;
}

// Grosze are always spelled, even when there are none: 15 and 1000 end in "zero groszy".
TEST(KwotaSlownieTest, DocumentedExamples) {
    expectAll({
        {1234.56, "jeden tysiac dwiescie trzydziesci cztery zlote piecdziesiat szesc groszy"},
        {2.99, "dwa zlote dziewiecdziesiat dziewiec groszy"},
        {0.05, "zero zlotych piec groszy"},
        {15, "piętnascie zlotych zero groszy"},
        {21000.01, "dwadziescia jeden tysiecy zlotych jeden grosz"},
        {112, "sto dwanascie zlotych zero groszy"},
        {1000, "jeden tysiac zlotych zero groszy"},
        {12345.67, "dwanascie tysiecy trzysta czterdziesci piec zlotych szescdziesiat siedem groszy"},
        {0.5, "zero zlotych piecdziesiat groszy"},
    });
}

// A lone 1 takes "zloty", an ending of 2-4 takes "zlote" and all else takes "zlotych". The teens
// 12-14 take "zlotych" although they end in 2-4, 22 and 122 go back to "zlote", and 21 and 101
// take "zlotych", not "zloty".
TEST(KwotaSlownieTest, ZlotyFormsOfOnesTeensTensAndHundreds) {
    expectAll({
        {1, "jeden zloty zero groszy"},
        {2, "dwa zlote zero groszy"},
        {3, "trzy zlote zero groszy"},
        {4, "cztery zlote zero groszy"},
        {5, "piec zlotych zero groszy"},
        {9, "dziewiec zlotych zero groszy"},
        {10, "dziesiec zlotych zero groszy"},
        {11, "jedenascie zlotych zero groszy"},
        {12, "dwanascie zlotych zero groszy"},
        {13, "trzynascie zlotych zero groszy"},
        {14, "czternascie zlotych zero groszy"},
        {19, "dziewietnascie zlotych zero groszy"},
        {20, "dwadziescia zlotych zero groszy"},
        {21, "dwadziescia jeden zlotych zero groszy"},
        {22, "dwadziescia dwa zlote zero groszy"},
        {24, "dwadziescia cztery zlote zero groszy"},
        {25, "dwadziescia piec zlotych zero groszy"},
        {99, "dziewiecdziesiat dziewiec zlotych zero groszy"},
        {100, "sto zlotych zero groszy"},
        {101, "sto jeden zlotych zero groszy"},
        {112, "sto dwanascie zlotych zero groszy"},
        {114, "sto czternascie zlotych zero groszy"},
        {122, "sto dwadziescia dwa zlote zero groszy"},
        {200, "dwiescie zlotych zero groszy"},
        {310, "trzysta dziesiec zlotych zero groszy"},
        {999, "dziewiecset dziewiecdziesiat dziewiec zlotych zero groszy"},
    });
}

// The thousands keep the same three forms ("tysiac", "tysiace", "tysiecy"). The złoty word follows
// only the last group: 1002 reads "tysiac dwa zlote", and a round thousand reads "zlotych" because
// its last group is 0.
TEST(KwotaSlownieTest, ThousandForms) {
    expectAll({
        {1000, "jeden tysiac zlotych zero groszy"},
        {1001, "jeden tysiac jeden zlotych zero groszy"},
        {1002, "jeden tysiac dwa zlote zero groszy"},
        {2000, "dwa tysiace zlotych zero groszy"},
        {4000, "cztery tysiace zlotych zero groszy"},
        {5000, "piec tysiecy zlotych zero groszy"},
        {10000, "dziesiec tysiecy zlotych zero groszy"},
        {12000, "dwanascie tysiecy zlotych zero groszy"},
        {14000, "czternascie tysiecy zlotych zero groszy"},
        {21000, "dwadziescia jeden tysiecy zlotych zero groszy"},
        {22000, "dwadziescia dwa tysiace zlotych zero groszy"},
        {24000, "dwadziescia cztery tysiace zlotych zero groszy"},
        {101000, "sto jeden tysiecy zlotych zero groszy"},
        {112000, "sto dwanascie tysiecy zlotych zero groszy"},
        {122000, "sto dwadziescia dwa tysiace zlotych zero groszy"},
        {999999, "dziewiecset dziewiecdziesiat dziewiec tysiecy dziewiecset dziewiecdziesiat dziewiec zlotych zero "
                 "groszy"},
    });
}

// Millions follow the same forms. 1000001.01 ends in "jeden zlotych", because the 1 is not alone.
// 2000000000 reaches the next group, "miliardy".
TEST(KwotaSlownieTest, MillionForms) {
    expectAll({
        {1000000, "jeden milion zlotych zero groszy"},
        {1000001.01, "jeden milion jeden zlotych jeden grosz"},
        {2000000, "dwa miliony zlotych zero groszy"},
        {4002000, "cztery miliony dwa tysiace zlotych zero groszy"},
        {5000000, "piec milionow zlotych zero groszy"},
        {12000000, "dwanascie milionow zlotych zero groszy"},
        {14000014, "czternascie milionow czternascie zlotych zero groszy"},
        {21000000, "dwadziescia jeden milionow zlotych zero groszy"},
        {22000000, "dwadziescia dwa miliony zlotych zero groszy"},
        {23456789.12, "dwadziescia trzy miliony czterysta piecdziesiat szesc tysiecy siedemset osiemdziesiat "
                      "dziewiec zlotych dwanascie groszy"},
        {112000000, "sto dwanascie milionow zlotych zero groszy"},
        {2000000000, "dwa miliardy zlotych zero groszy"},
    });
}

// The grosze take the same forms as the złoty: "grosz", "grosze" or "groszy". 0 spells both parts
// as zero.
TEST(KwotaSlownieTest, GroszForms) {
    expectAll({
        {0, "zero zlotych zero groszy"},
        {0.01, "zero zlotych jeden grosz"},
        {0.02, "zero zlotych dwa grosze"},
        {0.04, "zero zlotych cztery grosze"},
        {0.05, "zero zlotych piec groszy"},
        {0.10, "zero zlotych dziesiec groszy"},
        {0.12, "zero zlotych dwanascie groszy"},
        {0.14, "zero zlotych czternascie groszy"},
        {0.15, "zero zlotych piętnascie groszy"},
        {0.21, "zero zlotych dwadziescia jeden groszy"},
        {0.22, "zero zlotych dwadziescia dwa grosze"},
        {0.24, "zero zlotych dwadziescia cztery grosze"},
        {0.25, "zero zlotych dwadziescia piec groszy"},
        {0.99, "zero zlotych dziewiecdziesiat dziewiec groszy"},
        {3.03, "trzy zlote trzy grosze"},
        {1.01, "jeden zloty jeden grosz"},
    });
}

TEST(KwotaSlownieTest, GroszeRoundHalvesToEvenAndCarry) {
    expectAll({
        {0.125, "zero zlotych dwanascie groszy"},  // 12.5 goes down to the even 12
        {0.375, "zero zlotych trzydziesci osiem groszy"},  // 37.5 goes up to the even 38
        {1.999, "dwa zlote zero groszy"},  // 99.9 grosze make 100: the złoty is raised
        {999.999, "jeden tysiac zlotych zero groszy"},
        {0.004, "zero zlotych zero groszy"},
    });
}

// base::kNajwiekszaKwota is expected to spell as 999 999 999 złotych and 99 groszy, nine nines in
// all.
TEST(KwotaSlownieTest, LargestAmountOfADocument) {
    EXPECT_EQ(KwotaSlownie(base::kNajwiekszaKwota),
              u"dziewiecset dziewiecdziesiat dziewiec milionow dziewiecset dziewiecdziesiat dziewiec "
                             "tysiecy dziewiecset dziewiecdziesiat dziewiec zlotych dziewiecdziesiat dziewiec groszy"_s);
}

// Every spelling must have no blank at either end and no double blank. Once the word "piętnascie"
// is removed, every character must be below 128. The value 15.15 makes that word appear in both
// the złoty and the grosz part.
TEST(KwotaSlownieTest, WordsAreSingleBlankSeparatedWithoutPolishLettersButOne) {
    for (double v : {0.0, 1.0, 15.15, 1234.56, 21000.01, 999999999.99, 1000000.0, 2.0}) {
        const QString s = KwotaSlownie(v);
        EXPECT_FALSE(s.startsWith(QLatin1Char(' '))) << s.toStdString();
        EXPECT_FALSE(s.endsWith(QLatin1Char(' '))) << s.toStdString();
        EXPECT_FALSE(s.contains(u"  "_s)) << s.toStdString();
        QString rest = s;
        rest.remove(u"piętnascie"_s);
        for (const QChar c : rest) EXPECT_LT(c.unicode(), 128) << s.toStdString();
    }
}

// The sign is dropped, so -2.99 reads like 2.99. NaN, infinity and 1e13 are all refused with
// store::DbError.
TEST(KwotaSlownieTest, NegativeIsSpelledByItsAbsoluteValueAndNonsenseIsRefused) {
    EXPECT_EQ(KwotaSlownie(-2.99), KwotaSlownie(2.99));
    EXPECT_THROW(KwotaSlownie(std::numeric_limits<double>::quiet_NaN()), store::DbError);
    EXPECT_THROW(KwotaSlownie(std::numeric_limits<double>::infinity()), store::DbError);
    EXPECT_THROW(KwotaSlownie(1e13), store::DbError);
}

// The Polish spelling of report forms and PDF files: the same words and forms with their Polish
// letters, and the same grosze (halves to the even number).
TEST(KwotaSlownieTest, ReportFormsSpellWithPolishLetters) {
    // The KwotaSlowniePoPolsku cases use the same plural forms and rounding, with Polish letters.
    // 999.995 is expected to give 100 grosze and carry to one thousand złotych.
    const Case cases[] = {
        {116.26, "sto szesnaście złotych dwadzieścia sześć groszy"},
        {1234.56, "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy"},
        {15, "piętnaście złotych zero groszy"},
        {0.05, "zero złotych pięć groszy"},
        {1, "jeden złoty zero groszy"},
        {21000.01, "dwadzieścia jeden tysięcy złotych jeden grosz"},
        {5000000.99, "pięć milionów złotych dziewięćdziesiąt dziewięć groszy"},
        {0.125, "zero złotych dwanaście groszy"},
        {999.995, "jeden tysiąc złotych zero groszy"},  // 99.5 grosza go to the even 100: one złoty more
    };
    // Each case's amount is streamed in fixed notation on a failure, as in expectAll.
    for (const Case& c : cases)
        EXPECT_EQ(base::KwotaSlowniePoPolsku(c.kwota), QString::fromUtf8(c.slownie)) << std::fixed << c.kwota;
    // The same words as the printouts' spelling, letter for letter once the Polish letters are
    // taken off.
    for (double v : {0.0, 2.0, 12.34, 4567.89, 1000000.0, 22222.22}) {
        // Each Polish letter is mapped onto its plain letter, character by character, in the same
        // position of `to`. After that the result must equal KwotaSlownie letter for letter.
        QString plain = base::KwotaSlowniePoPolsku(v);
        const QString from = u"ąćęłńóśźż"_s, to = u"acelnoszz"_s;
        for (int i = 0; i < from.size(); ++i) plain.replace(from.at(i), to.at(i));
        QString printed = KwotaSlownie(v);
        // KwotaSlownie keeps its one Polish letter in "piętnascie". It is stripped here as well,
        // so that both sides are fully plain before they are compared.
        printed.replace(u"piętnascie"_s, u"pietnascie"_s);
        EXPECT_EQ(plain, printed) << v;
    }
}

}  // namespace
