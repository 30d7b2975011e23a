/*
 * Bad entries for a number field and the check that a document window refuses them. notNumbers and
 * badPositiveNumbers pair each typed text with the warning text the ui code builds for it.
 * expectRefused types one entry over a named QLineEdit, presses the key and reads what the
 * caller's MessageBoxes recorded, checking the message, the window and the focus.
 */
#include "support/bad_input.h"

#include "support/widgets.h"
#include "ui/fields.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace test_support {

std::vector<BadEntry> notNumbers() {
    return {{u"abc"_s, ui::notANumberMessage(u"abc"_s)},
            {u"12a"_s, ui::notANumberMessage(u"12a"_s)},
            {u"1-2"_s, ui::notANumberMessage(u"1-2"_s)},
            {u"-"_s, ui::notANumberMessage(u"-"_s)},
            {u"1,2,3"_s, ui::notANumberMessage(u"1,2,3"_s)}};
}

std::vector<BadEntry> badPositiveNumbers() {
    // The negative number is added after all the not-a-number entries and carries its own fixed
    // message, not notANumberMessage.
    std::vector<BadEntry> out = notNumbers();
    out.push_back({u"-3"_s, QString::fromUtf8(ui::kMsgWartoscUjemna)});
    return out;
}

bool expectRefused(QWidget* form, const QString& field, const BadEntry& entry, MessageBoxes& boxes, int key) {
    // A label put in front of every failure message: the form's name, the field and the entry in
    // quotes.
    const std::string what = (form->objectName() + u" "_s + field + u" \""_s + entry.typed + u'"').toStdString();
    auto* edit = form->findChild<QLineEdit*>(field);
    EXPECT_TRUE(edit) << what;
    // The missing field has already been recorded as a failure by EXPECT_TRUE; there is nothing to
    // type into.
    if (!edit) return false;
    activate(form);
    retype(edit, entry.typed);
    EXPECT_EQ(edit->text(), entry.typed) << what << ": the field holds what was typed";
    // Cleared right before the key press, so only the messages raised by that key are counted.
    boxes.shown.clear();
    QTest::keyClick(form, static_cast<Qt::Key>(key));
    // There must be exactly one box, and its "title|text" must end in '|' plus the expected text,
    // so the title itself is not checked.
    const bool shown = boxes.shown.size() == 1 && boxes.shown.first().endsWith(u'|' + entry.message);
    EXPECT_TRUE(shown) << what << ": " << boxes.shown.join(u" / "_s).toStdString();
    EXPECT_TRUE(form->isVisible()) << what;
    // The cursor goes back to the field as soon as the window is active again.
    const bool focused = QTest::qWaitFor([&] { return edit->hasFocus() || form->focusWidget() == edit; }, 1000);
    EXPECT_TRUE(focused) << what << ": the cursor is in "
                         << (form->focusWidget() ? form->focusWidget()->objectName().toStdString() : "nothing");
    return shown && form->isVisible() && focused;
}

}  // namespace test_support
