// TForm40, "Historia programu": the program history from wersja.txt.
#include "maintenance/forms/program_history_form.h"

#include "base/run_state.h"
#include "maintenance/rebuild.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The caption ends with the version from the run state.
TForm40::TForm40(QWidget* parent) : ui::Form(parent, u"Historia programu: Rogal v."_s + base::run().wersja) {
    setObjectName(u"TForm40"_s);
    historia_ = new QPlainTextEdit(this);
    historia_->setObjectName(u"historia"_s);
    historia_->setReadOnly(true);
    historia_->setPlainText(maintenance::historiaProgramu());
    // Puts the cursor at the start, so the view opens at the top of the history.
    historia_->moveCursor(QTextCursor::Start);
    body()->addWidget(historia_);
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(640, 480);
    // With the focus on the text, the arrow and page keys scroll it at once.
    historia_->setFocus();
}
