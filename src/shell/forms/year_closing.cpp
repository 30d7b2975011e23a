// TForma96, "Zamknięcie roku": closes the accounting year and opens the next one.
#include "shell/forms/year_closing.h"

#include "base/run_state.h"
#include "shell/years.h"
#include "ui/messages.h"

#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// One caption is shared by the constructor and by the restore step of onZamknij.
const QString kCaption = u"Zamknięcie roku"_s;

QLabel* bold(const QString& text, QWidget* parent, qreal scale = 1.0) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    return l;
}
}  // namespace

// Shows the company and year from the run state, and the new year as rok + 1. For example, rok N
// shows N+1.
TForma96::TForma96(QWidget* parent) : ui::Form(parent, kCaption) {
    setObjectName(u"TForma96"_s);
    const base::RunState& s = base::run();
    auto* uwaga = bold(u"U W A G A  !!!"_s, this, 1.5);
    uwaga->setAlignment(Qt::AlignCenter);
    uwaga->setStyleSheet(u"color: #b00000;"_s);
    body()->addWidget(uwaga);
    body()->addWidget(new QLabel(u"kończysz rok obrachunkowy w:"_s, this));
    auto* fields = new QFormLayout;
    auto* firma = bold(s.firma, this);
    firma->setObjectName(u"firma"_s);
    auto* rok = bold(QString::number(s.rok), this);
    rok->setObjectName(u"rok"_s);
    auto* nowy = bold(QString::number(s.rok + 1), this);
    nowy->setObjectName(u"nowyRok"_s);
    fields->addRow(u"firmie:"_s, firma);
    fields->addRow(u"roku:"_s, rok);
    fields->addRow(u"Nowy rok obrachunkowy:"_s, nowy);
    body()->addLayout(fields);
    body()->addSpacing(8);
    body()->addWidget(new QLabel(u"Postęp wykonywania czynności:"_s, this));
    postep_ = new QProgressBar(this);
    postep_->setObjectName(u"postep"_s);
    // A range of 0 to 1 at value 0 shows an empty bar until the first progress call.
    postep_->setRange(0, 1);
    postep_->setValue(0);
    body()->addWidget(postep_);

    keyBar()->addStretch();
    zamknij_ = addKeyButton(u"&Zamknij rok"_s, {}, [this] { onZamknij(); });
    powrot_ = addKeyButton(u"&Powrót"_s, {}, [this] { reject(); });
    resize(420, sizeHint().height());
    zamknij_->setFocus();
}

// Changes the caption and disables both buttons while ZamknijRok runs. The window state is
// restored on success and on any exception, and the exception is then rethrown. JuzZamkniety shows
// a warning and leaves the form open. Any other result shows the new-year message and accepts.
void TForma96::onZamknij() {
    setWindowTitle(u"Proszę czekać !!!"_s);
    zamknij_->setEnabled(false);
    powrot_->setEnabled(false);
    const auto restore = [this] {
        setWindowTitle(kCaption);
        zamknij_->setEnabled(true);
        powrot_->setEnabled(true);
    };
    shell::ZamkniecieRoku wynik;
    try {
        wynik = shell::ZamknijRok([this](int value, int maximum) {
            // qMax keeps the range from becoming 0 to 0 when maximum is 0. QProgressBar would show
            // that as a busy indicator.
            postep_->setRange(0, qMax(maximum, 1));
            postep_->setValue(value);
            // repaint paints the bar at once, because the event loop does not run during the call.
            postep_->repaint();
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
    if (wynik == shell::ZamkniecieRoku::JuzZamkniety) {
        ui::warning(this, shell::kRokZamknietyMessage);
        return;
    }
    ui::info(this, shell::kNowyRokMessage);
    accept();
}
