// A struct read from rows by column name: the member a column fills does not depend on where the
// SELECT puts it.
#include "store/connection.h"
#include "store/row_map.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One member per mapped column. The defaults are what a member holds before a row fills it.
struct Payment {
    qint64 numer = 0;
    QString typ;
    QString nazwa;
    QDate data;
    double kwota = 0;
    bool zaplacony = false;
};

const store::RowMap<Payment>& paymentRow() {
    // The map is built once and shared by every call. Each entry pairs a column name with a
    // member, and only typ is Trimmed. The entry order sets the order columns() lists them in.
    static const store::RowMap<Payment> m{{"numer", &Payment::numer},
                                          {"typ", &Payment::typ, store::Trimmed},
                                          {"nazwa", &Payment::nazwa},
                                          {"data", &Payment::data},
                                          {"kwota", &Payment::kwota},
                                          {"zaplacony", &Payment::zaplacony}};
    return m;
}

class RowMapTest : public test_support::StoreTest {};

TEST_F(RowMapTest, EachColumnFillsItsMemberWhereverTheSelectPutsIt) {
    // The second row checks NULL and zero: the NULL data gives an invalid QDate and 0 gives false.
    const QString rows = u"SELECT 7 AS numer, 'KP  ' AS typ, ' Piekarnia ' AS nazwa, '2026-12-11' AS data, "
                         "12.34 AS kwota, 1 AS zaplacony UNION ALL "
                         "SELECT 8, 'BW', 'Młyn', NULL, 0.1, 0"_s;
    // The same rows with the columns in another order, and a column the map does not know.
    const QString shuffled =
        u"SELECT kwota, 'x' AS inna, zaplacony, data, nazwa, typ, numer FROM (%1)"_s.arg(rows);
    // Both queries must give identical structs. In the shuffled one the columns are reordered and
    // the extra column inna is ignored.
    for (const QString& sql : {rows, shuffled}) {
        QSqlQuery q = store::exec(sql);
        const std::vector<Payment> p = paymentRow().all(q);
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].numer, 7);
        EXPECT_EQ(p[0].typ, u"KP"_s);                // cut
        EXPECT_EQ(p[0].nazwa, u" Piekarnia "_s);     // as stored
        EXPECT_EQ(p[0].data, QDate(2026, 12, 11));
        EXPECT_DOUBLE_EQ(p[0].kwota, 12.34);
        EXPECT_TRUE(p[0].zaplacony);
        EXPECT_EQ(p[1].nazwa, u"Młyn"_s);
        EXPECT_FALSE(p[1].data.isValid());
        EXPECT_FALSE(p[1].zaplacony);
    }
    EXPECT_EQ(paymentRow().columns(u"p."_s), u"p.numer, p.typ, p.nazwa, p.data, p.kwota, p.zaplacony"_s);
}

TEST_F(RowMapTest, AColumnMissingFromTheSelectIsADeclarationError) {
    QSqlQuery q = store::exec(u"SELECT 1 AS numer, 'KP' AS typ"_s);
    // The SELECT lacks nazwa, data, kwota and zaplacony. one() throws rather than leaving those
    // members at their defaults.
    EXPECT_THROW(paymentRow().one(q), std::logic_error);
    // columns() with no prefix gives the full list, so every mapped column is present even though
    // WHERE 0 returns no rows. one() then yields an empty optional instead of throwing.
    QSqlQuery none = store::exec(u"SELECT %1 FROM (SELECT 1 AS numer, '' AS typ, '' AS nazwa, NULL AS data, "
                                 "0 AS kwota, 0 AS zaplacony) WHERE 0"_s.arg(paymentRow().columns()));
    EXPECT_FALSE(paymentRow().one(none).has_value());
}

}  // namespace
