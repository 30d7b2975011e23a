// The search of the catalogue lists as a table: the configured field (K code, N name, I index,
// empty counting as K), the text at the start of the field or anywhere in it (czyfraza), upper
// case on both sides including the Polish letters, and the category.
#include "catalog/list_search.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace catalog;

namespace {

struct Row {
    const char* indeks;
    const char* tkod;
    const char* nazwa;
    const char* lokacja;
};

const Row kRows[] = {
    {"30001", "MAK1", "Mąka pszenna typ 650", "Mąki"},
    {"30002", "mak2", "Mąka żytnia", "Mąki"},
    {"30003", "DROZ", "Drożdże piekarskie", "Dodatki"},
    {"31000", "SOL", "Sól warzona", ""},
};

std::vector<int> search(QChar szukaj, const char* text, bool phrase, const char* category = "") {
    const SearchField f = searchFieldOf(szukaj);
    std::vector<QString> fields, cats;
    for (const Row& r : kRows) {
        const QString col = productSearchColumn(f);
        fields.push_back(QString::fromUtf8(col == QLatin1String("tkod")    ? r.tkod
                                           : col == QLatin1String("nazwa") ? r.nazwa
                                                                           : r.indeks));
        cats.push_back(QString::fromUtf8(r.lokacja));
    }
    ListSearch s;
    s.setRows(fields, cats);
    s.setFilter(QString::fromUtf8(text), phrase, QString::fromUtf8(category));
    return s.matching();
}

TEST(ListSearchTest, ModesAsATable) {
    struct Case {
        char szukaj;
        const char* text;
        bool phrase;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {'K', "", false, {0, 1, 2, 3}},     // an empty text passes every row
        {'K', "mak", false, {0, 1}},        // both sides upper-cased
        {'K', "AK", false, {}},             // must begin the code...
        {'K', "AK", true, {0, 1}},          // ...or may stand anywhere with czyfraza
        {' ', "dr", false, {2}},            // empty configuration: the code
        {'N', "mąka", false, {0, 1}},
        {'N', "ŻYT", true, {1}},            // Polish letters upper-cased
        {'N', "żyt", false, {}},
        {'N', "drożdże pie", false, {2}},   // spaces are part of the text
        {'I', "300", false, {0, 1, 2}},
        {'I', "00", true, {0, 1, 2, 3}},
        {'I', "1000", false, {}},
        {'I', "1000", true, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szukaj << " '" << c.text << "' " << c.phrase);
        EXPECT_EQ(search(QLatin1Char(c.szukaj), c.text, c.phrase), c.rows);
    }
}

TEST(ListSearchTest, LabelsAndFields) {
    EXPECT_EQ(searchLabel(searchFieldOf(QLatin1Char('N'))), u"Szukaj wg nazwy:"_s);
    EXPECT_EQ(searchLabel(searchFieldOf(QLatin1Char('K'))), u"Szukaj wg kodu:"_s);
    EXPECT_EQ(searchLabel(searchFieldOf(QLatin1Char('I'))), u"Szukaj wg indeksu:"_s);
    EXPECT_EQ(productSearchColumn(searchFieldOf(QChar())), u"tkod"_s);
}

TEST(ListSearchTest, CategoryNarrowsTheSearch) {
    EXPECT_EQ(search(QLatin1Char('N'), "", false, "Mąki"), (std::vector<int>{0, 1}));
    EXPECT_EQ(search(QLatin1Char('N'), "m", false, "Dodatki"), (std::vector<int>{}));
    EXPECT_EQ(search(QLatin1Char('N'), "", false, kAllCategories), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
