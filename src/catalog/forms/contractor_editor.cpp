// TForm3, "Dodaj / Zmień dane kontrahenta": the contractor editor.
#include "catalog/forms/contractor_editor.h"

#include "catalog/banks.h"
#include "catalog/forms/bank_list.h"
#include "catalog/forms/contractor_payer_chooser.h"
#include "catalog/forms/doubts.h"
#include "base/config.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


TForm3::TForm3(QWidget* parent, const catalog::Contractor& k)
    : ui::EditorForm(parent, QStringLiteral("Dodaj / Zmień dane kontrahenta")), k_(k) {
    setObjectName(QStringLiteral("TForm3"));
    setColumnTable(store::Alias::Tarn, QStringLiteral("kontrah"));
    const bool own = k_.value(QStringLiteral("wlasny")).toInt() == catalog::kContractorsOwn;
    platnik_ = k_.value(QStringLiteral("platnik")).toLongLong();
    sprzedawca_ = k_.value(QStringLiteral("sprzedawca")).toLongLong();
    bid_ = k_.value(QStringLiteral("bid")).toLongLong();
    bkod_ = k_.text(QStringLiteral("bkod"));

    auto* heading = new QLabel(own ? QStringLiteral("WŁASNY PUNKT SPRZEDAŻY") : QStringLiteral("KONTRAHENT"), this);
    heading->setObjectName(QStringLiteral("naglowek"));
    heading->setAlignment(Qt::AlignCenter);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    heading->setFont(hf);
    heading->setStyleSheet(QStringLiteral("QLabel { background: #1f4e79; color: white; padding: 5px; }"));
    body()->addWidget(heading);

    auto* columns = new QHBoxLayout;
    body()->addLayout(columns);

    // ---- the contractor's data (created in the order Tab visits them) ----
    auto* dataBox = new QGroupBox(QStringLiteral(" Dane kontrahenta: "), this);
    auto* g = new QGridLayout(dataBox);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    QLineEdit* numer = textField("numer");
    numer->setText(QString::number(k_.value(QStringLiteral("numer")).toLongLong()));
    numer->setReadOnly(true);
    numer->setFocusPolicy(Qt::NoFocus);
    numer->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    QLineEdit* kkod = textField("kkod", 10);
    int r = 0;
    const auto label = [&](const QString& text, QWidget* buddy, int row, int col) {
        auto* l = new QLabel(text, dataBox);
        l->setBuddy(buddy);
        g->addWidget(l, row, col);
    };
    label(QStringLiteral("Indeks komputerowy:"), numer, r, 0);
    g->addWidget(numer, r, 1);
    label(QStringLiteral("Skrót kontrahenta:"), kkod, r, 2);
    g->addWidget(kkod, r, 3);
    ++r;
    for (const auto& [col, text] : {std::pair{"nazwa1", "Pierwsza linia:"}, std::pair{"nazwa2", "Druga linia:"},
                                   std::pair{"nazwa3", "Trzecia linia:"}, std::pair{"ulica", "Ulica:"}}) {
        QLineEdit* e = textField(col, 42);
        label(QString::fromUtf8(text), e, r, 0);
        g->addWidget(e, r, 1, 1, 3);
        ++r;
    }
    QLineEdit* kod = textField("kod", 8);
    QLineEdit* miasto = textField("miasto");
    label(QStringLiteral("Kod pocztowy:"), kod, r, 0);
    g->addWidget(kod, r, 1);
    label(QStringLiteral("Miejscowość:"), miasto, r, 2);
    g->addWidget(miasto, r, 3);
    ++r;
    QLineEdit* tel1 = textField("TELEF1");
    QLineEdit* tel2 = textField("TELEF2");
    label(QStringLiteral("Telefon:"), tel1, r, 0);
    g->addWidget(tel1, r, 1);
    label(QStringLiteral("Tel. kom.:"), tel2, r, 2);
    g->addWidget(tel2, r, 3);
    ++r;
    QLineEdit* fax = textField("TELEF3");
    label(QStringLiteral("Fax:"), fax, r, 0);
    g->addWidget(fax, r, 1);
    ++r;
    QLineEdit* nip = textField("nip", 14);
    QLineEdit* regon = textField("regon", 14);
    label(QStringLiteral("NIP:"), nip, r, 0);
    g->addWidget(nip, r, 1);
    label(QStringLiteral("REGON:"), regon, r, 2);
    g->addWidget(regon, r, 3);
    ++r;
    for (const auto& [col, text] : {std::pair{"bank", "Bank:"}, std::pair{"konto", "Konto:"}, std::pair{"UWAGA1", "Uwagi:"},
                                   std::pair{"UWAGA2", ""}, std::pair{"osoba", "Osoba odbierająca:"}}) {
        QLineEdit* e = textField(col, 42);
        if (*text) label(QString::fromUtf8(text), e, r, 0);
        g->addWidget(e, r, 1, 1, 3);
        ++r;
    }
    g->setRowStretch(r, 1);
    columns->addWidget(dataBox, 3);

    // ---- terms of trade ----
    auto* terms = new QGroupBox(QStringLiteral(" Warunki handlowe: "), this);
    auto* t = new QGridLayout(terms);
    t->setColumnStretch(1, 1);
    r = 0;
    const auto tlabel = [&](const QString& text, QWidget* buddy, int row) {
        auto* l = new QLabel(text, terms);
        l->setBuddy(buddy);
        t->addWidget(l, row, 0);
    };
    sposob_ = new QComboBox(this);
    sposob_->setObjectName(QStringLiteral("sposob"));
    sposob_->addItems(catalog::paymentMethods());
    sposob_->setCurrentIndex(qBound(0, k_.number(QStringLiteral("sposob")), sposob_->count() - 1));
    tlabel(QStringLiteral("Sposób płatności:"), sposob_, r);
    t->addWidget(sposob_, r++, 1, 1, 2);
    QLineEdit* dni = numberField("ile_dni");
    tlabel(QStringLiteral("Ile dni:"), dni, r);
    t->addWidget(dni, r++, 1);
    transport_ = new QComboBox(this);
    transport_->setObjectName(QStringLiteral("transport"));
    transport_->addItems(catalog::transportMeans());
    transport_->setCurrentIndex(qBound(0, k_.number(QStringLiteral("transport")), transport_->count() - 1));
    tlabel(QStringLiteral("Transport:"), transport_, r);
    t->addWidget(transport_, r++, 1, 1, 2);
    QLineEdit* rabat = numberField("rabat");
    tlabel(QStringLiteral("Rabat:"), rabat, r);
    auto* rabatRow = new QHBoxLayout;
    rabatRow->addWidget(rabat);
    rabatRow->addWidget(new QLabel(QStringLiteral("%"), terms));
    rabatRow->addStretch();
    t->addLayout(rabatRow, r++, 1, 1, 2);

    payerButton_ = smallButton(QStringLiteral("Płatnik główny:"), "platnik");
    payerLabel_ = valueLabel("platnik_nazwa");
    QPushButton* clearPayer = smallButton(QStringLiteral("×"), "platnik_wyczysc");
    t->addWidget(payerButton_, r, 0);
    t->addWidget(payerLabel_, r, 1);
    t->addWidget(clearPayer, r++, 2);
    sellerButton_ = smallButton(QStringLiteral("Sprzedawca:"), "sprzedawca");
    sellerLabel_ = valueLabel("sprzedawca_nazwa");
    QPushButton* clearSeller = smallButton(QStringLiteral("×"), "sprzedawca_wyczysc");
    t->addWidget(sellerButton_, r, 0);
    t->addWidget(sellerLabel_, r, 1);
    t->addWidget(clearSeller, r++, 2);

    bankLabel_ = valueLabel("bkod");
    bankButton_ = smallButton(QStringLiteral("Lista"), "banki");
    // A refusal of these columns puts the cursor on the control that sets them.
    bindField(QStringLiteral("sposob"), sposob_);
    bindField(QStringLiteral("transport"), transport_);
    bindField(QStringLiteral("platnik"), payerButton_);
    bindField(QStringLiteral("sprzedawca"), sellerButton_);
    bindField(QStringLiteral("bid"), bankButton_);
    bindField(QStringLiteral("bkod"), bankButton_);
    QPushButton* clearBank = smallButton(QStringLiteral("×"), "bank_wyczysc");
    tlabel(QStringLiteral("Rachunek bankowy:"), bankButton_, r);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(bankLabel_, 1);
    bankRow->addWidget(bankButton_);
    t->addLayout(bankRow, r, 1);
    t->addWidget(clearBank, r++, 2);

    QLineEdit* kkn = textField("kkn");
    QLineEdit* kkz = textField("kkz");
    defaults_ = smallButton(QStringLiteral("<< domyślnie"), "domyslnie");
    tlabel(QStringLiteral("Konto należności:"), kkn, r);
    t->addWidget(kkn, r, 1);
    t->addWidget(defaults_, r++, 2, 2, 1, Qt::AlignVCenter);
    tlabel(QStringLiteral("Konto zobowiązań:"), kkz, r);
    t->addWidget(kkz, r++, 1);

    auto* flags = new QGroupBox(QStringLiteral(" Ustawienia: "), terms);
    auto* fl = new QGridLayout(flags);
    fl->addWidget(checkField("czy_ceny", QStringLiteral("Ceny na dowodach")), 0, 0);
    fl->addWidget(checkField("czy_opak", QStringLiteral("Rozliczanie opakowań")), 0, 1);
    fl->addWidget(checkField("pl_dd", QStringLiteral("Płatności z dowodów")), 1, 0);
    fl->addWidget(checkField("dostawca", QStringLiteral("Dostawca")), 1, 1);
    fl->addWidget(checkField("aktywny", QStringLiteral("Aktywny")), 2, 0);
    t->addWidget(flags, r++, 0, 1, 3);

    pos_ = smallButton(QStringLiteral("Powiązanie z systemem kasowym Novix"), "novix");
    pos_->setEnabled(own && ui::isLent(ui::lent::kPosSettings));
    t->addWidget(pos_, r++, 0, 1, 3);
    t->setRowStretch(r, 1);
    columns->addWidget(terms, 2);

    // ---- values and actions ----
    showPartner(payerLabel_, platnik_);
    showPartner(sellerLabel_, sprzedawca_);
    setBank(bid_, bkod_);

    connect(payerButton_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { choosePartner(true); }); });
    connect(sellerButton_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { choosePartner(false); }); });
    connect(clearPayer, &QPushButton::clicked, this, [this] { setPayer(0); });
    connect(clearSeller, &QPushButton::clicked, this, [this] { setSeller(0); });
    connect(bankButton_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseBank(); }); });
    connect(clearBank, &QPushButton::clicked, this, [this] { setBank(0, {}); });
    connect(defaults_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            const catalog::ContractorAccounts a = catalog::defaultContractorAccounts(base::readKonfig());
            edit(QStringLiteral("kkn"))->setText(a.kkn);
            edit(QStringLiteral("kkz"))->setText(a.kkz);
        });
    });
    connect(pos_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { editPosSettings(); }); });
    kkod->setFocus();
}

QLineEdit* TForm3::textField(const char* column, int minChars) {
    const QString name = QString::fromLatin1(column);
    QLineEdit* e = ui::EditorForm::textField(name, k_.text(name));
    if (minChars > 0) e->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * minChars);
    return e;
}

QLineEdit* TForm3::numberField(const char* column) {
    // Shown with all the column's decimals; an empty value as 0.
    const QString name = QString::fromLatin1(column);
    return ui::EditorForm::numberField(name, k_.value(name).toDouble(), 99);
}

QCheckBox* TForm3::checkField(const char* column, const QString& caption) {
    auto* c = new QCheckBox(caption, this);
    const QString name = QString::fromLatin1(column);
    c->setObjectName(name);
    c->setChecked(k_.flag(name));
    checks_.insert(name, c);
    bindField(name, c);
    return c;
}

QPushButton* TForm3::smallButton(const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (caption == QStringLiteral("×")) {
        b->setToolTip(QStringLiteral("Wyczyść"));
        b->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 10);
    } else if (caption == QStringLiteral("Lista") || caption.startsWith(QStringLiteral("<<"))) {
        b->setFixedWidth(fontMetrics().horizontalAdvance(caption) + 28);
    }
    return b;
}

QLabel* TForm3::valueLabel(const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 28);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

void TForm3::showPartner(QLabel* label, qint64 numer) {
    if (numer == 0) {
        label->clear();
        return;
    }
    ui::guarded(this, [&] { label->setText(QStringLiteral("%1 - %2").arg(numer).arg(catalog::payerName(numer))); });
}

void TForm3::setPayer(qint64 numer) {
    platnik_ = numer;
    showPartner(payerLabel_, numer);
}

void TForm3::setSeller(qint64 numer) {
    sprzedawca_ = numer;
    showPartner(sellerLabel_, numer);
}

void TForm3::setBank(qint64 id, const QString& bkod) {
    bid_ = id;
    bkod_ = bkod;
    QString text = bkod.trimmed();
    if (id != 0) {
        try {
            if (const std::optional<catalog::Bank> b = catalog::readBank(id); b && !b->bnazwa.trimmed().isEmpty())
                text += QStringLiteral(" - ") + b->bnazwa.trimmed();
        } catch (const store::DbError&) {
            // the code alone is shown; the bank list reports a failed read when it is opened
        }
    }
    bankLabel_->setText(text);
}

void TForm3::choosePartner(bool payer) {
    TForm56::open(this, [this, payer](qint64 numer) {
        if (payer)
            setPayer(numer);
        else
            setSeller(numer);
    });
}

void TForm3::chooseBank() {
    TfBankiLista::openChooser(this, [this](const catalog::Bank& b) { setBank(b.id, b.bkod); });
}

void TForm3::editPosSettings() {
    ui::FormRequest r;
    r.caller = this;
    r.args.insert(QStringLiteral("settings"), QVariant::fromValue(catalog::posConnectionOf(k_)));
    r.onDone = [this](const QVariant& saved) {
        if (saved.canConvert<catalog::PosConnection>()) catalog::setPosConnection(k_, saved.value<catalog::PosConnection>());
    };
    ui::openLent(ui::lent::kPosSettings, r);
}

catalog::Contractor TForm3::current() const {
    catalog::Contractor k = k_;
    for (const QString& c : boundColumns()) {
        if (c == QLatin1String("numer")) continue;
        if (c == QLatin1String("ile_dni"))
            k.set(c, static_cast<qint64>(number(c)));
        else if (isNumberField(c))
            k.set(c, number(c));
        else
            k.set(c, text(c));
    }
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it) k.set(it.key(), it.value()->isChecked() ? 1 : 0);
    k.set(QStringLiteral("sposob"), sposob_->currentIndex());
    k.set(QStringLiteral("transport"), transport_->currentIndex());
    k.set(QStringLiteral("platnik"), platnik_);
    k.set(QStringLiteral("sprzedawca"), sprzedawca_);
    k.set(QStringLiteral("bid"), bid_);
    k.set(QStringLiteral("bkod"), bkod_);
    return k;
}

bool TForm3::save() {
    catalog::Contractor k = current();
    if (std::optional<store::Refusal> r = catalog::checkContractor(k)) {
        refuse(r->message(), r->field, r->title);
        return false;
    }
    if (!catalog::confirmDoubts(this, catalog::contractorDoubts(k), [this](const QString& c) { focusField(c); }))
        return false;
    try {
        saved_ = catalog::saveContractor(k);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return false;
    }
    k_ = k;
    return true;
}
