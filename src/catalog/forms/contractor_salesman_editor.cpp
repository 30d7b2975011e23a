// TForma120, "Dodaj / Zmień pozycję w katalogu: Handlowiec->Kontrahent": one contractor of a salesman.
#include "catalog/forms/contractor_salesman_editor.h"

#include "catalog/forms/contractor_list.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Constructor. A kindeks of 0 marks a new assignment: the chooser button is enabled and takes the
// focus. Any other kindeks is an existing assignment: the button stays disabled, the label is
// filled from the stored contractor row and the share field takes the focus. The procent argument
// is put into the share field with 2 decimals.
TForma120::TForma120(QWidget* parent, const catalog::Salesman& salesman, qint64 kindeks, double procent)
    : ui::EditorForm(parent, u"Dodaj / Zmień pozycję w katalogu: Handlowiec->Kontrahent"_s),
      salesman_(salesman), kindeks_(kindeks), isNew_(kindeks == 0) {
    setObjectName(u"TForma120"_s);
    auto* who = new QLabel(u"Handlowiec: %1   %2"_s.arg(salesman.id).arg(salesman.fullName()), this);
    body()->addWidget(who);

    auto* box = new QGroupBox(u" Kontrahent: "_s, this);
    auto* bl = new QVBoxLayout(box);
    choose_ = new QPushButton(u"Wybierz kontrahenta z katalogu"_s, box);
    choose_->setObjectName(u"wybierz_kontrahenta"_s);
    choose_->setAutoDefault(false);
    // The contractor of an existing assignment cannot be swapped. Only a new assignment may pick
    // one.
    choose_->setEnabled(isNew_);
    contractorLabel_ = new QLabel(box);
    contractorLabel_->setObjectName(u"kontrahent"_s);
    contractorLabel_->setFrameShape(QFrame::StyledPanel);
    contractorLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contractorLabel_->setMinimumHeight(fontMetrics().height() * 2 + 10);
    contractorLabel_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 40);
    auto* chooseRow = new QHBoxLayout;
    chooseRow->addWidget(choose_);
    chooseRow->addStretch();
    bl->addLayout(chooseRow);
    bl->addWidget(contractorLabel_);
    body()->addWidget(box);

    auto* form = new QFormLayout;
    procent_ = ui::numberEdit(this, 8, 2);
    bindField(u"procent"_s, procent_);
    procent_->setObjectName(u"procent"_s);
    procent_->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 16);
    ui::setNumber(procent_, procent, 2);
    form->addRow(u"Procentowe wynagrodzenie od sprzedaży:"_s, procent_);
    body()->addLayout(form);

    // Same label layout that takeContractor writes: the index and code on the first line, nazwa1
    // on the second, both trimmed of surrounding spaces.
    if (!isNew_) {
        const QSqlRecord k = catalog::contractorRow(kindeks_);
        contractorLabel_->setText(u"%1   %2\n%3"_s
                                      .arg(kindeks_)
                                      .arg(k.value(u"kkod"_s).toString().trimmed(),
                                           k.value(u"nazwa1"_s).toString().trimmed()));
    }
    // The chooser runs in salesman mode, and takeContractor's result goes back to it. That result
    // is false when the salesman already has the picked contractor.
    connect(choose_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            ui::openChooser(new TForm2(this, catalog::kContractorsAll), catalog::contractor_mode::kSalesman,
                            [this](const QSqlRecord& k) { return takeContractor(k); });
        });
    });
    if (isNew_)
        choose_->setFocus();
    else
        procent_->setFocus();
}

// The duplicate check runs before kindeks_ or the label is touched, so a refused pick keeps the
// earlier choice. For example, if salesman 7 already has contractor 120, picking 120 gives a
// warning and false, and kindeks_ is unchanged.
bool TForma120::takeContractor(const QSqlRecord& k) {
    const qint64 numer = k.value(u"numer"_s).toLongLong();
    if (catalog::salesmanHasContractor(salesman_.id, numer)) {
        ui::warning(this, QString::fromUtf8(catalog::kMsgKontrahentNaLiscie));
        return false;
    }
    kindeks_ = numer;
    contractorLabel_->setText(u"%1   %2\n%3"_s
                                  .arg(numer)
                                  .arg(k.value(u"kkod"_s).toString().trimmed(),
                                       k.value(u"nazwa1"_s).toString().trimmed()));
    // The contractor is now set, so the share is the next thing to fill in.
    procent_->setFocus();
    return true;
}

// The store gets the salesman, the chosen contractor (still 0 if a new assignment never picked
// one), the share and the new/changed flag. A store::Refusal is shown on its field with its title,
// and the save reports false.
bool TForma120::save() {
    try {
        catalog::saveSalesmanContractor(salesman_.id, kindeks_, ui::numberValue(procent_), isNew_);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return false;
    }
    return true;
}
