// TForm85: the editor of a raw material or material (S), a packaging (O) or goods for resale (T).
#include "catalog/forms/material_editor.h"

#include "catalog/prices.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm85::TForm85(QWidget* parent, const catalog::Product& p) : catalog::ProductEditor(parent, p) {
    setObjectName(QStringLiteral("TForm85"));
    const bool raw = kind() == QLatin1Char('S');

    auto* left = new QVBoxLayout;
    left->addWidget(commonFields());
    left->addWidget(unitBox(false));
    left->addStretch();

    auto* prices = new QGroupBox(QStringLiteral(" CENY: "), this);
    auto* pg = new QGridLayout(prices);
    QLineEdit* zak = numberField("cena_zak", 2);
    QLineEdit* marza = numberField("marza", 2, true);
    QLineEdit* sp = numberField("cena_sp", 2);
    row(pg, 0, QStringLiteral("Cena zakupu:"), zak);
    row(pg, 1, QStringLiteral("Marża %:"), marza);
    row(pg, 2, QStringLiteral("Cena sprzedaży:"), sp);
    // The selling price follows the purchase price and the margin as they are typed.
    connect(zak, &QLineEdit::textEdited, this, [this] { recomputeNet(); });
    connect(marza, &QLineEdit::textEdited, this, [this] { recomputeNet(); });

    auto* accounts = new QGroupBox(QStringLiteral(" KONTA KSIĘGOWE: "), this);
    auto* ag = new QGridLayout(accounts);
    row(ag, 0, QStringLiteral("Konto sprzedaży:"), textField("tks"));
    row(ag, 1, QStringLiteral("Konto zakupu:"), textField("tkz"));
    defaults_ = new QPushButton(QStringLiteral("przypisz domyślnie"), accounts);
    defaults_->setObjectName(QStringLiteral("domyslne"));
    defaults_->setAutoDefault(false);
    ag->addWidget(defaults_, 2, 1, Qt::AlignLeft);
    connect(defaults_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { setDefaultAccounts(); }); });

    auto* right = new QVBoxLayout;
    right->addWidget(prices);
    right->addWidget(accounts);
    if (raw) {
        auto* dosing = new QGroupBox(QStringLiteral("Komunikator:"), this);
        auto* dg = new QGridLayout(dosing);
        row(dg, 0, QStringLiteral("Stacja dozująca nr:"), numberField("stacja1"));
        row(dg, 1, QStringLiteral("Podstacja dozująca nr:"), numberField("stacja2"));
        auto* tol = new QWidget(dosing);
        auto* tl = new QHBoxLayout(tol);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->addWidget(numberField("tol_doz"));
        tl->addWidget(new QLabel(QStringLiteral("%"), tol));
        tl->addStretch();
        row(dg, 2, QStringLiteral("Tolerancja dozowania:"), tol);
        if (auto* l = qobject_cast<QLabel*>(dg->itemAtPosition(2, 0)->widget())) l->setBuddy(edit(QStringLiteral("tol_doz")));
        right->addWidget(dosing);
        updateRecipes_ = new QPushButton(QStringLiteral("&Uaktualnij receptury"), this);
        updateRecipes_->setObjectName(QStringLiteral("uaktualnij"));
        updateRecipes_->setAutoDefault(false);
        connect(updateRecipes_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { updateRecipes(); }); });
        right->addWidget(updateRecipes_);
    }
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(right, 2);
    body()->addLayout(columns);
    body()->addStretch();
    edit(QStringLiteral("nazwa"))->setFocus();
}

void TForm85::recomputeNet() { setComputed("cena_sp", catalog::netFromMargin(number("cena_zak"), number("marza"))); }

void TForm85::setDefaultAccounts() {
    const catalog::Accounts a = catalog::defaultAccounts(kind(), base::readKonfig());
    edit(QStringLiteral("tks"))->setText(a.tks);
    edit(QStringLiteral("tkz"))->setText(a.tkz);
}

void TForm85::updateRecipes() {
    try {
        catalog::updateRecipesFromMaterial(current());
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return;
    }
    ui::info(this, QString::fromUtf8(catalog::kMsgRecepturyUaktualnione));
}
