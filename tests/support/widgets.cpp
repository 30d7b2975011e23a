#include "support/widgets.h"

#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace test_support {

void typeKeys(QWidget* w, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void activate(QWidget* w) {
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowExposed(w);
}

void retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    typeKeys(e, text);
}

void shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("ROGAL_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(dir + u'/' + name + u".png"_s));
}

MessageBoxes::MessageBoxes(bool a) : answer(a) {
    ui::setMessageHandler([this](ui::MessageKind, const QString& title, const QString& text) {
        shown << title + u'|' + text;
        return answer;
    });
}

MessageBoxes::~MessageBoxes() { ui::setMessageHandler({}); }

}  // namespace test_support
