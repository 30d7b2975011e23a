/*
 * Emits clicked when a left-button release lands inside the label, then passes the event on to
 * QLabel.
 */
#include "ui/clickable_label.h"

#include <QMouseEvent>

namespace ui {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked();
    QLabel::mouseReleaseEvent(e);
}

}  // namespace ui
