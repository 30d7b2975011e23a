// TForma128, the correction menu of the invoice register.
#include "invoices/forms/correction_menu.h"

#include "invoices/forms/invoice_form.h"
#include "invoices/invoices.h"
#include "base/run_state.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForma128::TForma128(QWidget* parent, qint64 numer, const QString& korekta)
    : ui::Form(parent, u"FA-Korekta sprzedaży"_s), document_(numer), korekta_(korekta) {
    setObjectName(u"TForma128"_s);
    current_ = new QRadioButton(u"Fa - Korekta sprzedaży"_s, this);
    earlier_ = new QRadioButton(u"Fa - Korekta sprzedaży roku poprzedniego"_s, this);
    current_->setChecked(true);
    body()->addWidget(current_);
    body()->addWidget(earlier_);
    auto* f = new QFormLayout;
    // The work date wins when valid; the year field gets the year before it, so a work year of
    // 2025 prefills 2024.
    const QDate today = base::run().dataPracy.isValid() ? base::run().dataPracy : QDate::currentDate();
    rok_ = ui::numberEdit(this, 4, 0);
    rok_->setObjectName(u"rok"_s);
    rok_->setText(QString::number(today.year() - 1));
    numer_ = new QLineEdit(this);
    numer_->setObjectName(u"numer"_s);
    numer_->setMaxLength(10);
    f->addRow(u"Wprowadź rok obrachunkowy:"_s, rok_);
    f->addRow(u"Wprowadź numer dokumentu:"_s, numer_);
    body()->addLayout(f);
    const auto enable = [this] {
        rok_->setEnabled(earlier_->isChecked());
        numer_->setEnabled(earlier_->isChecked());
    };
    connect(earlier_, &QRadioButton::toggled, this, enable);
    // Called once by hand so the year and number start disabled, because toggled is not emitted
    // for the initial check.
    enable();
    run_ = addBarButton(u"Zrób"_s, u"zrob"_s, [this] { run(); }, QKeySequence(Qt::Key_F6));
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    run_->setDefault(true);
    current_->setFocus();
}

void TForma128::run() {
    const invoices::InvoiceSettings settings = invoices::InvoiceSettings::read();
    const QDate today = base::run().dataPracy;
    // The opener is taken before accept(), so the correction form opens on this form's parent and
    // not on the closing menu.
    QWidget* opener = parentWidget();
    if (earlier_->isChecked()) {
        invoices::CorrectionStart s =
            invoices::startEarlierYearCorrection(static_cast<int>(ui::numberValue(rok_)), numer_->text(), settings, today);
        accept();
        open(opener, std::move(s));
        return;
    }
    invoices::CorrectionStart s = invoices::startCorrection(document_, korekta_, settings, today);
    accept();
    open(opener, std::move(s));
}

void TForma128::open(QWidget* opener, invoices::CorrectionStart start) {
    TForm15* f = TForm15::openCorrection(opener, std::move(start));
    form_ = f;
    // The saved hook is attached only when a form opened and a callback was given; the QPointer
    // keeps a deleted form from being touched, and nothing is reported until saved() holds a
    // document.
    if (!f || !onSaved_) return;
    QPointer<TForm15> form = f;
    f->setOnSaved([form, done = onSaved_] {
        if (form && form->saved()) done(form->saved()->numer);
    });
}
