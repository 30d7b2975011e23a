// TForma129, the invoice from delivery notes.
#include "invoices/forms/invoice_from_notes.h"

#include "invoices/forms/invoice_form.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForma129::TForma129(QWidget* parent, qint64 currentNote, std::optional<QDate> from, std::optional<QDate> to,
                     std::function<void()> onSaved)
    : ui::Form(parent, u"Wystawienie Fa-VAT (Sprzedaż)"_s), note_(currentNote), from_(from), to_(to),
      onSaved_(std::move(onSaved)) {
    setObjectName(u"TForma129"_s);
    single_ = new QRadioButton(u"chcę wystawić fakturę tylko dla tego zaznaczonego dowodu !"_s, this);
    collective_ = new QRadioButton(u"chcę wystawić fakturę zbiorczą na podstawie ustawionych filtrów !"_s, this);
    single_->setChecked(true);
    body()->addWidget(single_);
    body()->addWidget(collective_);
    run_ = addKeyButton(u"F6 - Wystaw"_s, QKeySequence(Qt::Key_F6), [this] { run(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    run_->setDefault(true);
    single_->setFocus();
}

void TForma129::run() {
    // A refusal (the note invoiced already, no date range) keeps this form open.
    QWidget* opener = parentWidget();
    TForm15* f = TForm15::openFromNotes(opener, note_, collective_->isChecked(), from_, to_);
    f->setOnSaved(onSaved_);
    form_ = f;
    accept();
}
