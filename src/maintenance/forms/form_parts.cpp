/*
 * Builds the small widgets the maintenance windows share and the guard that marks a window busy.
 * BusyCaption swaps the window's caption and disables the window for as long as it lives, and its
 * destructor restores both. Callers therefore put it in an inner scope around the work and show
 * their end messages after that scope closes, when the window is usable again.
 */
#include "maintenance/forms/form_parts.h"

#include "base/run_state.h"

#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace maintenance {

QLabel* boldLabel(const QString& text, QWidget* parent, qreal scale) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    // Scale multiplies the font's own point size: 1.5 makes the label half again as large, and the
    // default 1.0 only makes it bold.
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    return l;
}

void addCompanyYear(QVBoxLayout* layout, QWidget* parent, const QString& intro) {
    layout->addWidget(new QLabel(intro, parent));
    auto* rows = new QFormLayout;
    auto* firma = boldLabel(base::run().firma, parent);
    firma->setObjectName(u"firma"_s);
    auto* rok = boldLabel(QString::number(base::run().rok), parent);
    rok->setObjectName(u"rok"_s);
    rows->addRow(u"firmie:"_s, firma);
    rows->addRow(u"roku:"_s, rok);
    layout->addLayout(rows);
}

BusyCaption::BusyCaption(QWidget* window, const QString& caption) : window_(window), old_(window->windowTitle()) {
    window_->setWindowTitle(caption);
    window_->setEnabled(false);
    // Lets the new caption and the disabled state be painted before the caller starts blocking
    // work on this thread.
    QCoreApplication::processEvents();
}

BusyCaption::~BusyCaption() {
    // Runs when the guard leaves scope, also when an exception passes through, so a failed
    // operation never leaves the window disabled.
    window_->setEnabled(true);
    window_->setWindowTitle(old_);
}

}  // namespace maintenance
