/*
 * Puts extra buttons of a form into rows of its body instead of its key bar, and switches off a
 * window's shortcuts for a key.
 */
#include "ui/button_rows.h"

#include "ui/form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace ui {

QHBoxLayout* addButtonRow(Form* form) {
    auto* row = new QHBoxLayout;
    form->body()->addLayout(row);
    return row;
}

QPushButton* addRowButton(Form* form, QHBoxLayout* row, const QString& caption, std::function<void()> action,
                          const QKeySequence& key) {
    QPushButton* b = form->addKeyButton(caption, key, std::move(action));
    // addKeyButton placed the button in the key bar, so it is taken out there before the row takes
    // it.
    form->keyBar()->removeWidget(b);
    row->addWidget(b);
    return b;
}

void releaseKey(QWidget* window, const QKeySequence& key) {
    // Only the window's direct children are searched; shortcuts owned by nested widgets keep
    // working.
    for (QShortcut* s : window->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        if (s->key() == key) s->setEnabled(false);
}

}  // namespace ui
