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

namespace {
const QString kCaption = QStringLiteral("Zamknięcie roku");

QLabel* bold(const QString& text, QWidget* parent, qreal scale = 1.0) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    return l;
}
}  // namespace

TForma96::TForma96(QWidget* parent) : ui::Form(parent, kCaption) {
    setObjectName(QStringLiteral("TForma96"));
    const base::RunState& s = base::run();
    auto* uwaga = bold(QStringLiteral("U W A G A  !!!"), this, 1.5);
    uwaga->setAlignment(Qt::AlignCenter);
    uwaga->setStyleSheet(QStringLiteral("color: #b00000;"));
    body()->addWidget(uwaga);
    body()->addWidget(new QLabel(QStringLiteral("kończysz rok obrachunkowy w:"), this));
    auto* fields = new QFormLayout;
    auto* firma = bold(s.firma, this);
    firma->setObjectName(QStringLiteral("firma"));
    auto* rok = bold(QString::number(s.rok), this);
    rok->setObjectName(QStringLiteral("rok"));
    auto* nowy = bold(QString::number(s.rok + 1), this);
    nowy->setObjectName(QStringLiteral("nowyRok"));
    fields->addRow(QStringLiteral("firmie:"), firma);
    fields->addRow(QStringLiteral("roku:"), rok);
    fields->addRow(QStringLiteral("Nowy rok obrachunkowy:"), nowy);
    body()->addLayout(fields);
    body()->addSpacing(8);
    body()->addWidget(new QLabel(QStringLiteral("Postęp wykonywania czynności:"), this));
    postep_ = new QProgressBar(this);
    postep_->setObjectName(QStringLiteral("postep"));
    postep_->setRange(0, 1);
    postep_->setValue(0);
    body()->addWidget(postep_);

    keyBar()->addStretch();
    zamknij_ = addKeyButton(QStringLiteral("&Zamknij rok"), {}, [this] { onZamknij(); });
    powrot_ = addKeyButton(QStringLiteral("&Powrót"), {}, [this] { reject(); });
    resize(420, sizeHint().height());
    zamknij_->setFocus();
}

void TForma96::onZamknij() {
    setWindowTitle(QStringLiteral("Proszę czekać !!!"));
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
            postep_->setRange(0, qMax(maximum, 1));
            postep_->setValue(value);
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
