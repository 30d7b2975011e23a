// TfKopiowanieVAT, copying invoices.
#include "invoices/forms/invoice_copy.h"

#include "base/run_state.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

TfKopiowanieVAT::TfKopiowanieVAT(QWidget* parent) : ui::Form(parent, u"Kopiowanie Faktur VAT"_s) {
    setObjectName(u"TfKopiowanieVAT"_s);
    sources_ = invoices::copySources();
    range_ = new QRadioButton(u"kopiuj od numeru do numeru"_s, this);
    range_->setChecked(true);
    body()->addWidget(range_);
    panel_ = new QGroupBox(this);
    auto* f = new QFormLayout(panel_);
    const auto list = [this](const char* name) {
        auto* c = new QComboBox(panel_);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // The box is made wide enough for a sample printed number plus 40 pixels of room, so long
        // numbers such as those with a series part are not cut off.
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(u"000000/WWWWWW/0000"_s) + 40);
        for (const invoices::CopySource& s : sources_) c->addItem(s.nrStr);
        // Both boxes list every copy source in the same order and start on the first one; with no
        // sources they start with no item chosen.
        c->setCurrentIndex(sources_.empty() ? -1 : 0);
        return c;
    };
    from_ = list("odNumeru");
    to_ = list("doNumeru");
    f->addRow(u"..od numeru:"_s, from_);
    f->addRow(u"..do numeru:"_s, to_);
    body()->addWidget(panel_);
    // Unchecking the range option greys out both number boxes, and run() then does nothing.
    connect(range_, &QRadioButton::toggled, panel_, &QWidget::setEnabled);
    run_ = addKeyButton(u"F6 - Wykonaj"_s, QKeySequence(Qt::Key_F6), [this] { run(); });
    QPushButton* cancel = addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { reject(); });
    // The same two commands in the form's menu (they click the buttons, so the keys' rules hold).
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(u"&Opcje"_s);
    menu->addAction(run_->text(), run_, &QPushButton::click);
    menu->addAction(cancel->text(), cancel, &QPushButton::click);
    layout()->setMenuBar(bar);
    // The Esc button is hidden, so Escape still closes the form without a third button on the bar.
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); })->hide();
    from_->setFocus();
}

// Compares the typed text, trimmed, with each source's printed number exactly and returns the
// first match. The pointer points into sources_, which only the constructor fills.
const invoices::CopySource* TfKopiowanieVAT::sourceOf(const QString& nrStr) const {
    for (const invoices::CopySource& s : sources_)
        if (s.nrStr == nrStr.trimmed()) return &s;
    return nullptr;
}

void TfKopiowanieVAT::run() {
    if (!range_->isChecked()) return;
    const invoices::CopySource* a = sourceOf(from_->currentText());
    if (!a) {
        ui::warning(this, QString::fromUtf8(invoices::kMsgBrakNumeruFa));
        from_->setFocus();
        from_->lineEdit()->selectAll();
        return;
    }
    const invoices::CopySource* b = sourceOf(to_->currentText());
    if (!b) {
        ui::warning(this, QString::fromUtf8(invoices::kMsgBrakNumeruFa));
        to_->setFocus();
        to_->lineEdit()->selectAll();
        return;
    }
    // The range is passed by the internal numbers of the two chosen sources, not their printed
    // ones, together with the working date from the run state.
    result_ = invoices::copyInvoices(a->numer, b->numer, base::run().dataPracy);
    // Failures are shown one per line, but the form is accepted anyway, so whatever was copied
    // stays copied and result() reports it.
    if (!result_.failures.isEmpty()) ui::warning(this, result_.failures.join(u"\n"_s));
    accept();
}
