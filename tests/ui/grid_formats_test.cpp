// What a grid cell shows for a stored value: every list reads its dates as dd-mm-yyyy.
#include "ui/grid_formats.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(GridFormats, DatesReadDayMonthYearInEveryList) {
    const struct {
        QVariant stored;
        QString shown;
    } cases[] = {
        {u"2026-03-16"_s, u"16-03-2026"_s},      // a date column as stored
        {QDate(2026, 12, 1), u"01-12-2026"_s},   // a date the query hands as a date
        {u"2026-02-30"_s, u"2026-02-30"_s},      // not a date: as it is
        {u"2026-03-16 uwagi"_s, u"2026-03-16 uwagi"_s},
        {u"FV 12/03"_s, u"FV 12/03"_s},
        {12, u"12"_s},
        {QVariant(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::shownText(c.stored), c.shown) << c.stored.toString().toStdString();
}

}  // namespace
