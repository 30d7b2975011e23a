/*
 * Shows a refused document operation as a warning, then moves the cursor to the named field, but
 * only when that field is visible and enabled.
 */
#include "ui/refusal.h"

#include "ui/messages.h"

#include <QWidget>

namespace ui {

void showRefusal(QWidget* form, const documents::Refused& r) {
    warning(form, r.message());
    if (!form || r.field.isEmpty()) return;
    QWidget* window = form->window();
    if (auto* field = window->findChild<QWidget*>(r.field); field && field->isVisible() && field->isEnabled())
        field->setFocus();
}

}  // namespace ui
