// Polish alphabetical order: the comparison itself (the pairs the office saw in the wrong order,
// each Polish letter after its base letter, case ignored as in a dictionary) and the collation
// that the connection gets whenever it opens, used through ORDER BY.
#include "store/collation.h"
#include "store/connection.h"
#include "support/fixture.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

class CollationTest : public test_support::StoreTest {};

TEST(PolishOrder, EachPairComesInDictionaryOrder) {
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {
        // What byte order put the wrong way round: ą, ś after every ASCII letter.
        {"Mąka", "Mleko"},
        {"Śmietanka", "Woda"},
        {"PĄCZKOWE", "PSZENNE"},
        // Every Polish letter right after its base letter and before the next one.
        {"Kasza", "Kąpiel"},
        {"Kąpiel", "Kbit"},
        {"Cukier", "Ćwikła"},
        {"Ćwikła", "Drożdże"},
        {"Melasa", "Męka"},
        {"Męka", "Miód"},
        {"Lwów", "Łódź"},
        {"Łódź", "Masło"},
        {"Nuta", "Ńa"},
        {"Owies", "Ósemka"},
        {"Ósemka", "Pieczywo"},
        {"Sól", "Śliwka"},
        {"Śliwka", "Twaróg"},
        {"Zupa", "Źródło"},
        {"Źródło", "Żyto"},
        // Case does not decide the place of a word.
        {"apteka", "Bułka"},
        {"BUŁKA", "chleb"},
        {"żurek", "ŻYTO"},
        // A space before a letter, digits before letters, a shorter word first.
        {"Chleb razowy", "Chlebek"},
        {"Bułka 100g", "Bułka duża"},
        {"Rogal", "Rogale"},
        // Blanks typed in front of a name do not move it.
        {"  Mleko", "Woda"},
        {"Mąka", " Mleko"},
        // The same word in other case: lower case first, so that the order is total.
        {"mąka", "Mąka"},
    };
    for (const auto& p : pairs) {
        const QString a = QString::fromUtf8(p.first), b = QString::fromUtf8(p.second);
        SCOPED_TRACE(a.toStdString() + " < " + b.toStdString());
        EXPECT_LT(store::comparePolish(a, b), 0);
        EXPECT_GT(store::comparePolish(b, a), 0);
    }
    EXPECT_EQ(store::comparePolish(u"Mąka"_s, u"Mąka"_s), 0);
    EXPECT_EQ(store::comparePolish(QString(), QString()), 0);
    EXPECT_LT(store::comparePolish(QString(), u"a"_s), 0);
}

TEST_F(CollationTest, OrderByNameSortsThroughTheConnectionAndSurvivesReopening) {
    const auto sorted = [] {
        QStringList out;
        QSqlQuery q = store::exec(u"SELECT nazwa FROM tarn.t_nazwy ORDER BY %1"_s.arg(store::orderByName(u"nazwa"_s)));
        while (q.next()) out << q.value(0).toString();
        return out;
    };
    store::exec(u"CREATE TABLE tarn.t_nazwy (nazwa TEXT)"_s);
    for (const char* n : {"Woda", "PSZENNE", "Mleko", "Śmietanka", "PĄCZKOWE", "Mąka", "mąka", "Żyto", "Źródło", "Łódź", "Lwów"})
        store::exec(u"INSERT INTO tarn.t_nazwy VALUES (:n)"_s, {{u":n"_s, QString::fromUtf8(n)}});
    const QStringList expected{u"Lwów"_s,  u"Łódź"_s, u"mąka"_s,  u"Mąka"_s,  u"Mleko"_s,  u"PĄCZKOWE"_s,
                               u"PSZENNE"_s, u"Śmietanka"_s, u"Woda"_s, u"Źródło"_s, u"Żyto"_s};
    EXPECT_EQ(sorted(), expected);
    // A new connection (another company, the program started again) has the collation as well.
    store::Db::shutdown();
    store::Db::open();
    EXPECT_EQ(sorted(), expected);
}

}  // namespace
