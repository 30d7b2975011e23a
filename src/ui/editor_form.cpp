#include "ui/editor_form.h"

#include <QPushButton>

namespace ui {

EditorForm::EditorForm(QWidget* parent, const QString& title) : Form(parent, title) {
    keyBar()->addStretch();
    save_ = addKeyButton(QStringLiteral("F6 - Zapisz"), QKeySequence(Qt::Key_F6), [this] {
        if (save()) accept();
    });
    cancel_ = addKeyButton(QStringLiteral("F7 - Anuluj"), QKeySequence(Qt::Key_F7), [this] { cancel(); });
}

}  // namespace ui
