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

TForma120::TForma120(QWidget* parent, const catalog::Salesman& salesman, qint64 kindeks, double procent)
    : ui::EditorForm(parent, QStringLiteral("Dodaj / Zmień pozycję w katalogu: Handlowiec->Kontrahent")),
      salesman_(salesman), kindeks_(kindeks), isNew_(kindeks == 0) {
    setObjectName(QStringLiteral("TForma120"));
    auto* who = new QLabel(QStringLiteral("Handlowiec: %1   %2").arg(salesman.id).arg(salesman.fullName()), this);
    body()->addWidget(who);

    auto* box = new QGroupBox(QStringLiteral(" Kontrahent: "), this);
    auto* bl = new QVBoxLayout(box);
    choose_ = new QPushButton(QStringLiteral("Wybierz kontrahenta z katalogu"), box);
    choose_->setObjectName(QStringLiteral("wybierz_kontrahenta"));
    choose_->setAutoDefault(false);
    choose_->setEnabled(isNew_);
    contractorLabel_ = new QLabel(box);
    contractorLabel_->setObjectName(QStringLiteral("kontrahent"));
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
    bindField(QStringLiteral("procent"), procent_);
    procent_->setObjectName(QStringLiteral("procent"));
    procent_->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 16);
    ui::setNumber(procent_, procent, 2);
    form->addRow(QStringLiteral("Procentowe wynagrodzenie od sprzedaży:"), procent_);
    body()->addLayout(form);

    if (!isNew_) {
        const QSqlRecord k = catalog::contractorRow(kindeks_);
        contractorLabel_->setText(QStringLiteral("%1   %2\n%3")
                                      .arg(kindeks_)
                                      .arg(k.value(QStringLiteral("kkod")).toString().trimmed(),
                                           k.value(QStringLiteral("nazwa1")).toString().trimmed()));
    }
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

bool TForma120::takeContractor(const QSqlRecord& k) {
    const qint64 numer = k.value(QStringLiteral("numer")).toLongLong();
    if (catalog::salesmanHasContractor(salesman_.id, numer)) {
        ui::warning(this, QString::fromUtf8(catalog::kMsgKontrahentNaLiscie));
        return false;
    }
    kindeks_ = numer;
    contractorLabel_->setText(QStringLiteral("%1   %2\n%3")
                                  .arg(numer)
                                  .arg(k.value(QStringLiteral("kkod")).toString().trimmed(),
                                       k.value(QStringLiteral("nazwa1")).toString().trimmed()));
    procent_->setFocus();
    return true;
}

bool TForma120::save() {
    try {
        catalog::saveSalesmanContractor(salesman_.id, kindeks_, ui::numberValue(procent_), isNew_);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return false;
    }
    return true;
}
