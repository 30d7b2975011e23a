/*
 * Drives widgets the way a user would, for the form tests. typeKeys, activate and retype send text
 * and focus, and choosePopupEntry answers a popup menu from a timer. recordOf builds a record, and
 * shot saves a screenshot. MessageBoxes installs a ui message handler for as long as it lives,
 * recording each box as "title|text" and giving back its answer.
 */
#include "support/widgets.h"

#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace test_support {

void typeKeys(QWidget* w, const QString& text) {
    // Each character goes as a key event with Key_unknown and the character as its text, so
    // non-ASCII letters arrive as typed.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void activate(QWidget* w) {
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowExposed(w);
}

void retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    // Selecting everything first makes the typed text replace the old contents.
    e->selectAll();
    typeKeys(e, text);
}

void choosePopupEntry(const QString& text) {
    // The menu's own event loop runs the timer; it retries until the popup is up.
    auto answer = std::make_shared<std::function<void(int)>>();
    *answer = [text, answer](int tries) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            // Retries every 10 ms, at most 200 times, and then gives up without a failure.
            if (tries > 0) QTimer::singleShot(10, [answer, tries] { (*answer)(tries - 1); });
            return;
        }
        // As the user does: the arrow down to the entry, then Enter.
        int downs = 0;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
            ++downs;
            if (a->text() != text) continue;
            for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        // Closing the menu makes exec return without an action.
        menu->close();
    };
    // A zero delay runs the first try once control returns to an event loop, which is after the
    // caller has gone on to open the menu.
    QTimer::singleShot(0, [answer] { (*answer)(200); });
}

QSqlRecord recordOf(const QVariantMap& fields) {
    QSqlRecord r;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // The field takes its type from the value's metatype.
        QSqlField f(it.key(), it.value().metaType());
        f.setValue(it.value());
        r.append(f);
    }
    return r;
}

void shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("ROGAL_SHOTS");
    // Without ROGAL_SHOTS nothing is written and nothing is checked.
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // Pending events are processed first so the grab sees the widget as last laid out.
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(dir + u'/' + name + u".png"_s));
}

MessageBoxes::MessageBoxes(bool a) : answer(a) {
    // The kind of message is ignored; the box's title and text are recorded and `answer` is
    // returned.
    ui::setMessageHandler([this](ui::MessageKind, const QString& title, const QString& text) {
        shown << title + u'|' + text;
        return answer;
    });
}

// The handler is cleared so it is never called on a destroyed object.
MessageBoxes::~MessageBoxes() { ui::setMessageHandler({}); }

}  // namespace test_support
