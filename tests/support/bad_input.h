#pragma once
// The bad entries of a number field of a document window and what each must give: typed over the
// field, the window's save key (F6) refuses it with a Polish message, the window stays open and
// the cursor is back in the field.
#include <QString>
#include <vector>

class QWidget;

namespace test_support {

class MessageBoxes;

struct BadEntry {
    QString typed;
    QString message;  // the warning's text
};

// Text that is not a number: letters, a lone sign or separator, a sign inside the number.
std::vector<BadEntry> notNumbers();
// notNumbers() and a negative whole number, for a field that takes no negative value.
std::vector<BadEntry> badPositiveNumbers();

// Types the entry over the field of `form` named `field` (a QLineEdit) and presses `key` on the
// form; expects the warning, the form still shown and the cursor in the field. Returns false
// (after recording the failures) when any of it is not so.
bool expectRefused(QWidget* form, const QString& field, const BadEntry& entry, MessageBoxes& boxes, int key);

}  // namespace test_support
