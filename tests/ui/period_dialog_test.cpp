// The period dialog hands back both dates with 1 for F6 and 0 for F7.
#include "ui/period_dialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The zero-delay timer fires once the dialog's own event loop is running inside wybierz; it finds
// the dialog as the active modal widget, types a start date and presses the key, and wybierz's
// result is returned.
int pressInDialog(Qt::Key key, QDate& od, QDate& doDnia, const QDate& typedOd) {
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TfOkres*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The dialog is made the active window so the key click reaches it.
        QApplication::setActiveWindow(dlg);
        dlg->odEdit()->setDate(typedOd);
        QTest::keyClick(dlg, key);
    });
    return TfOkres::wybierz(nullptr, od, doDnia);
}

TEST(PeriodDialog, BothKeysHandBackTheDatesAsTheyStand) {
    QDate od(2026, 1, 1), doDnia(2026, 1, 31);
    // F6 returns 1 and od takes the typed 5 January while doDnia stays 31 January.
    EXPECT_EQ(pressInDialog(Qt::Key_F6, od, doDnia, QDate(2026, 1, 5)), 1);
    EXPECT_EQ(od, QDate(2026, 1, 5));
    EXPECT_EQ(doDnia, QDate(2026, 1, 31));
    // F7 returns 0 yet still hands od back as typed, 7 January.
    EXPECT_EQ(pressInDialog(Qt::Key_F7, od, doDnia, QDate(2026, 1, 7)), 0);
    EXPECT_EQ(od, QDate(2026, 1, 7));
}

}  // namespace
