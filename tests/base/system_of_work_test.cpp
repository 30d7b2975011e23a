// The system of work and the weekday choose the order table and the order-list kind.
#include "base/system_of_work.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace base;

namespace {

// Weekday numbers count from Sunday as 1 (Monday 2, Saturday 7), while the daily tables count from
// Monday: Monday goes to zamowienia1 with kind 2 and Sunday to zamowienia7 with kind 8, so in the
// daily system the kind is the table's digit plus one. The weekly and weekend systems have one
// table each, with kinds 0 and 1.
TEST(SystemOfWork, OrderTableAndListKindByWeekday) {
    struct Case {
        SystemPracy system;
        QDate date;
        const char* table;
        int kind;
        int weekday;
    };
    const Case cases[] = {
        {SystemPracy::Dzien, QDate(2026, 12, 13), "zamowienia7", 8, 1},  // Sunday
        {SystemPracy::Dzien, QDate(2026, 12, 14), "zamowienia1", 2, 2},  // Monday
        {SystemPracy::Dzien, QDate(2026, 12, 16), "zamowienia3", 4, 4},  // Wednesday
        {SystemPracy::Dzien, QDate(2026, 12, 19), "zamowienia6", 7, 7},  // Saturday
        {SystemPracy::Tydzien, QDate(2026, 12, 13), "zamowienia", 0, 1},
        {SystemPracy::Weekend, QDate(2026, 12, 14), "zamow_week", 1, 2},
    };
    for (const Case& c : cases) {
        RunState s;
        s.system = c.system;
        s.dataPracy = c.date;
        DzienTygodnia(s);
        ZmienSystemPracy(s);
        EXPECT_EQ(s.tabelaZamowien, QString::fromLatin1(c.table)) << qPrintable(c.date.toString());
        EXPECT_EQ(orderListKind(s), c.kind) << qPrintable(c.date.toString());
        EXPECT_EQ(s.dzienTygodnia, c.weekday);
    }
    EXPECT_EQ(weekdayOf(QDate(2026, 12, 16)).name, u"Środa"_s);
}

// Codes match case aside ("T", "w"). An unknown code returns false and leaves the output
// untouched, so s is still Weekend.
TEST(SystemOfWork, CodesOfTheConfiguration) {
    SystemPracy s = SystemPracy::Dzien;
    EXPECT_TRUE(systemFromCode(u"T"_s, &s));
    EXPECT_EQ(s, SystemPracy::Tydzien);
    EXPECT_TRUE(systemFromCode(u"w"_s, &s));
    EXPECT_EQ(s, SystemPracy::Weekend);
    EXPECT_FALSE(systemFromCode(u"X"_s, &s));
    EXPECT_EQ(s, SystemPracy::Weekend);
}

}  // namespace
