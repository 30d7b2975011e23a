// Test runner: a QApplication for the widget tests, and the child modes that the
// multi-process tests start by running this same executable again.
#include "support/child.h"
#include "ui/lent_forms.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Forms lent by one test (its subsystems' registerCommands) are not there for the next.
class WithdrawLentForms : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ui::withdrawAllForms(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--child") {
        QCoreApplication app(argc, argv);
        return test_support::runChild(QCoreApplication::arguments().mid(2));
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WithdrawLentForms);
    return RUN_ALL_TESTS();
}
