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

using namespace Qt::StringLiterals;


TForm3::TForm3(QWidget* parent, const catalog::Contractor& k)
    : ui::EditorForm(parent, u"Dodaj / Zmień dane kontrahenta"_s), k_(k) {
    setObjectName(u"TForm3"_s);
    setColumnTable(store::Alias::Tarn, u"kontrah"_s);
    // The form is for an own point of sale when the stored wlasny equals kContractorsOwn; this
    // sets the heading and whether the Novix button can be enabled.
    const bool own = k_.value(u"wlasny"_s).toInt() == catalog::kContractorsOwn;
    // Payer, salesman and bank are set through choosers and clear buttons rather than typed, so
    // they live in members. current() writes them back into the contractor.
    platnik_ = k_.value(u"platnik"_s).toLongLong();
    sprzedawca_ = k_.value(u"sprzedawca"_s).toLongLong();
    bid_ = k_.value(u"bid"_s).toLongLong();
    bkod_ = k_.text(u"bkod"_s);

    auto* heading = new QLabel(own ? u"WŁASNY PUNKT SPRZEDAŻY"_s : u"KONTRAHENT"_s, this);
    heading->setObjectName(u"naglowek"_s);
    heading->setAlignment(Qt::AlignCenter);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    heading->setFont(hf);
    heading->setStyleSheet(u"QLabel { background: #1f4e79; color: white; padding: 5px; }"_s);
    body()->addWidget(heading);

    auto* columns = new QHBoxLayout;
    body()->addLayout(columns);

    // ---- the contractor's data (created in the order Tab visits them) ----
    auto* dataBox = new QGroupBox(u" Dane kontrahenta: "_s, this);
    auto* g = new QGridLayout(dataBox);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The computer index is shown read-only and outside the Tab order; current() skips numer, so
    // this field never writes it back.
    QLineEdit* numer = textField("numer");
    numer->setText(QString::number(k_.value(u"numer"_s).toLongLong()));
    numer->setReadOnly(true);
    numer->setFocusPolicy(Qt::NoFocus);
    // Wide enough for ten digits plus a margin of 16 pixels.
    numer->setMaximumWidth(fontMetrics().horizontalAdvance(u"0000000000"_s) + 16);
    QLineEdit* kkod = textField("kkod", 10);
    // r counts grid rows as they are filled. The label helper captures g and dataBox by reference
    // and puts each caption in the given cell with its field as buddy.
    int r = 0;
    const auto label = [&](const QString& text, QWidget* buddy, int row, int col) {
        auto* l = new QLabel(text, dataBox);
        l->setBuddy(buddy);
        g->addWidget(l, row, col);
    };
    label(u"Indeks komputerowy:"_s, numer, r, 0);
    g->addWidget(numer, r, 1);
    label(u"Skrót kontrahenta:"_s, kkod, r, 2);
    g->addWidget(kkod, r, 3);
    ++r;
    // Each of the four name and address lines spans grid columns 1 to 3.
    for (const auto& [col, text] : {std::pair{"nazwa1", "Pierwsza linia:"}, std::pair{"nazwa2", "Druga linia:"},
                                   std::pair{"nazwa3", "Trzecia linia:"}, std::pair{"ulica", "Ulica:"}}) {
        QLineEdit* e = textField(col, 42);
        label(QString::fromUtf8(text), e, r, 0);
        g->addWidget(e, r, 1, 1, 3);
        ++r;
    }
    QLineEdit* kod = textField("kod", 8);
    QLineEdit* miasto = textField("miasto");
    label(u"Kod pocztowy:"_s, kod, r, 0);
    g->addWidget(kod, r, 1);
    label(u"Miejscowość:"_s, miasto, r, 2);
    g->addWidget(miasto, r, 3);
    ++r;
    QLineEdit* tel1 = textField("TELEF1");
    QLineEdit* tel2 = textField("TELEF2");
    label(u"Telefon:"_s, tel1, r, 0);
    g->addWidget(tel1, r, 1);
    label(u"Tel. kom.:"_s, tel2, r, 2);
    g->addWidget(tel2, r, 3);
    ++r;
    QLineEdit* fax = textField("TELEF3");
    label(u"Fax:"_s, fax, r, 0);
    g->addWidget(fax, r, 1);
    ++r;
    QLineEdit* nip = textField("nip", 14);
    QLineEdit* regon = textField("regon", 14);
    label(u"NIP:"_s, nip, r, 0);
    g->addWidget(nip, r, 1);
    label(u"REGON:"_s, regon, r, 2);
    g->addWidget(regon, r, 3);
    ++r;
    for (const auto& [col, text] : {std::pair{"bank", "Bank:"}, std::pair{"konto", "Konto:"}, std::pair{"UWAGA1", "Uwagi:"},
                                   std::pair{"UWAGA2", ""}, std::pair{"osoba", "Osoba odbierająca:"}}) {
        QLineEdit* e = textField(col, 42);
        // UWAGA2 has an empty caption, so it gets no label and reads as a second line of Uwagi.
        if (*text) label(QString::fromUtf8(text), e, r, 0);
        g->addWidget(e, r, 1, 1, 3);
        ++r;
    }
    // The stretch row below the last field keeps the fields packed at the top. The data box takes
    // three parts of the width to the terms box's two.
    g->setRowStretch(r, 1);
    columns->addWidget(dataBox, 3);

    // ---- terms of trade ----
    auto* terms = new QGroupBox(u" Warunki handlowe: "_s, this);
    auto* t = new QGridLayout(terms);
    t->setColumnStretch(1, 1);
    r = 0;
    const auto tlabel = [&](const QString& text, QWidget* buddy, int row) {
        auto* l = new QLabel(text, terms);
        l->setBuddy(buddy);
        t->addWidget(l, row, 0);
    };
    sposob_ = new QComboBox(this);
    sposob_->setObjectName(u"sposob"_s);
    sposob_->addItems(catalog::paymentMethods());
    // The stored index is clamped into the list, so a stored 7 with three payment methods selects
    // the last one and a negative value selects the first.
    sposob_->setCurrentIndex(qBound(0, k_.number(u"sposob"_s), sposob_->count() - 1));
    tlabel(u"Sposób płatności:"_s, sposob_, r);
    // r++ inside the call places the widget on row r and then moves on to the next row.
    t->addWidget(sposob_, r++, 1, 1, 2);
    QLineEdit* dni = numberField("ile_dni");
    tlabel(u"Ile dni:"_s, dni, r);
    t->addWidget(dni, r++, 1);
    transport_ = new QComboBox(this);
    transport_->setObjectName(u"transport"_s);
    transport_->addItems(catalog::transportMeans());
    transport_->setCurrentIndex(qBound(0, k_.number(u"transport"_s), transport_->count() - 1));
    tlabel(u"Transport:"_s, transport_, r);
    t->addWidget(transport_, r++, 1, 1, 2);
    QLineEdit* rabat = numberField("rabat");
    tlabel(u"Rabat:"_s, rabat, r);
    auto* rabatRow = new QHBoxLayout;
    rabatRow->addWidget(rabat);
    rabatRow->addWidget(new QLabel(u"%"_s, terms));
    rabatRow->addStretch();
    t->addLayout(rabatRow, r++, 1, 1, 2);

    // Each partner row has a button that opens the chooser, a label showing the chosen number and
    // name, and an × button that resets the number to 0.
    payerButton_ = smallButton(u"Płatnik główny:"_s, "platnik");
    payerLabel_ = valueLabel("platnik_nazwa");
    QPushButton* clearPayer = smallButton(u"×"_s, "platnik_wyczysc");
    t->addWidget(payerButton_, r, 0);
    t->addWidget(payerLabel_, r, 1);
    t->addWidget(clearPayer, r++, 2);
    sellerButton_ = smallButton(u"Sprzedawca:"_s, "sprzedawca");
    sellerLabel_ = valueLabel("sprzedawca_nazwa");
    QPushButton* clearSeller = smallButton(u"×"_s, "sprzedawca_wyczysc");
    t->addWidget(sellerButton_, r, 0);
    t->addWidget(sellerLabel_, r, 1);
    t->addWidget(clearSeller, r++, 2);

    bankLabel_ = valueLabel("bkod");
    bankButton_ = smallButton(u"Lista"_s, "banki");
    // A refusal of these columns puts the cursor on the control that sets them.
    bindField(u"sposob"_s, sposob_);
    bindField(u"transport"_s, transport_);
    bindField(u"platnik"_s, payerButton_);
    bindField(u"sprzedawca"_s, sellerButton_);
    bindField(u"bid"_s, bankButton_);
    // bid and bkod are set together by the bank chooser, so a refusal of either puts the cursor on
    // the same Lista button.
    bindField(u"bkod"_s, bankButton_);
    QPushButton* clearBank = smallButton(u"×"_s, "bank_wyczysc");
    tlabel(u"Rachunek bankowy:"_s, bankButton_, r);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(bankLabel_, 1);
    bankRow->addWidget(bankButton_);
    t->addLayout(bankRow, r, 1);
    t->addWidget(clearBank, r++, 2);

    QLineEdit* kkn = textField("kkn");
    QLineEdit* kkz = textField("kkz");
    defaults_ = smallButton(u"<< domyślnie"_s, "domyslnie");
    tlabel(u"Konto należności:"_s, kkn, r);
    t->addWidget(kkn, r, 1);
    // The defaults button spans the kkn and kkz rows and is centred between them.
    t->addWidget(defaults_, r++, 2, 2, 1, Qt::AlignVCenter);
    tlabel(u"Konto zobowiązań:"_s, kkz, r);
    t->addWidget(kkz, r++, 1);

    auto* flags = new QGroupBox(u" Ustawienia: "_s, terms);
    auto* fl = new QGridLayout(flags);
    fl->addWidget(checkField("czy_ceny", u"Ceny na dowodach"_s), 0, 0);
    fl->addWidget(checkField("czy_opak", u"Rozliczanie opakowań"_s), 0, 1);
    fl->addWidget(checkField("pl_dd", u"Płatności z dowodów"_s), 1, 0);
    fl->addWidget(checkField("dostawca", u"Dostawca"_s), 1, 1);
    fl->addWidget(checkField("aktywny", u"Aktywny"_s), 2, 0);
    t->addWidget(flags, r++, 0, 1, 3);

    pos_ = smallButton(u"Powiązanie z systemem kasowym Novix"_s, "novix");
    // The Novix link is enabled only for an own point of sale, and only while the kPosSettings
    // form is registered as lent.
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
            // Replaces whatever is typed in kkn and kkz with the default accounts worked out from
            // the configuration read at the click.
            const catalog::ContractorAccounts a = catalog::defaultContractorAccounts(base::readKonfig());
            edit(u"kkn"_s)->setText(a.kkn);
            edit(u"kkz"_s)->setText(a.kkz);
        });
    });
    connect(pos_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { editPosSettings(); }); });
    kkod->setFocus();
}

// Every text field starts from k_'s value for its column. A positive minChars sets its minimum
// width in widths of the letter N.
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

// The check starts from k_'s flag. It is kept in checks_ so current() can write it back as 1 or 0,
// and it is bound so a refusal of its column focuses it.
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
    // autoDefault is turned off so Enter in a field never presses one of these side buttons.
    b->setAutoDefault(false);
    // The × buttons get a fixed width of WW plus 10; Lista and "<<" buttons fit their caption plus
    // 28. All other captions keep their natural width.
    if (caption == u"×"_s) {
        b->setToolTip(u"Wyczyść"_s);
        b->setFixedWidth(fontMetrics().horizontalAdvance(u"WW"_s) + 10);
    } else if (caption == u"Lista"_s || caption.startsWith(u"<<"_s)) {
        b->setFixedWidth(fontMetrics().horizontalAdvance(caption) + 28);
    }
    return b;
}

// Shows a chosen value in a framed label that can be selected with the mouse but not edited, at
// least 28 N-widths wide.
QLabel* TForm3::valueLabel(const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 28);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Number 0 clears the label. Otherwise it shows the number and the name from payerName, as "15 - "
// followed by that name, for both the payer and the salesman.
void TForm3::showPartner(QLabel* label, qint64 numer) {
    if (numer == 0) {
        label->clear();
        return;
    }
    ui::guarded(this, [&] { label->setText(u"%1 - %2"_s.arg(numer).arg(catalog::payerName(numer))); });
}

void TForm3::setPayer(qint64 numer) {
    platnik_ = numer;
    showPartner(payerLabel_, numer);
}

void TForm3::setSeller(qint64 numer) {
    sprzedawca_ = numer;
    showPartner(sellerLabel_, numer);
}

// The members are set before the name is looked up, so a failed read changes only the label and
// never the values saved.
void TForm3::setBank(qint64 id, const QString& bkod) {
    bid_ = id;
    bkod_ = bkod;
    QString text = bkod.trimmed();
    // With id 0 only the trimmed code is shown. Otherwise " - " and the bank's trimmed name are
    // added when the bank exists and its name is not blank.
    if (id != 0) {
        try {
            if (const std::optional<catalog::Bank> b = catalog::readBank(id); b && !b->bnazwa.trimmed().isEmpty())
                text += u" - "_s + b->bnazwa.trimmed();
        } catch (const store::DbError&) {
            // the code alone is shown; the bank list reports a failed read when it is opened
        }
    }
    bankLabel_->setText(text);
}

// Payer and salesman use the same TForm56 chooser; the payer flag decides which member the chosen
// number goes to.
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
    r.args.insert(u"settings"_s, QVariant::fromValue(catalog::posConnectionOf(k_)));
    // Settings handed back in a convertible form are written straight into k_, and current()
    // copies them from there on the next save. Anything else leaves k_ unchanged.
    r.onDone = [this](const QVariant& saved) {
        if (saved.canConvert<catalog::PosConnection>()) catalog::setPosConnection(k_, saved.value<catalog::PosConnection>());
    };
    ui::openLent(ui::lent::kPosSettings, r);
}

catalog::Contractor TForm3::current() const {
    // Starting from k_ keeps columns that have no control here, such as numer and the cash-system
    // link, at their stored values.
    catalog::Contractor k = k_;
    for (const QString& c : boundColumns()) {
        if (c == QLatin1String("numer")) continue;
        // ile_dni is stored as a whole number, so a typed 14.7 is truncated to 14; other number
        // fields keep their decimals.
        if (c == QLatin1String("ile_dni"))
            k.set(c, static_cast<qint64>(number(c)));
        else if (isNumberField(c))
            k.set(c, number(c));
        else
            k.set(c, text(c));
    }
    // The checks, combos, partners and bank are written after the loop, so their values win over
    // anything the loop wrote for the same bound columns.
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it) k.set(it.key(), it.value()->isChecked() ? 1 : 0);
    k.set(u"sposob"_s, sposob_->currentIndex());
    k.set(u"transport"_s, transport_->currentIndex());
    k.set(u"platnik"_s, platnik_);
    k.set(u"sprzedawca"_s, sprzedawca_);
    k.set(u"bid"_s, bid_);
    k.set(u"bkod"_s, bkod_);
    return k;
}

// The refusal check comes first, then the doubts the user may decline. A refusal thrown by
// saveContractor also returns to its field, and k_ takes the new values only after a successful
// save.
bool TForm3::save() {
    catalog::Contractor k = current();
    if (std::optional<store::Refusal> r = catalog::checkContractor(k)) {
        refuse(r->message(), r->field, r->title);
        return false;
    }
    if (!catalog::confirmDoubts(this, catalog::contractorDoubts(k), [this](const QString& c) { focusField(c); }))
        return false;
    try {
        // saved_ keeps what saveContractor returns for the save that succeeded.
        saved_ = catalog::saveContractor(k);
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return false;
    }
    k_ = k;
    return true;
}
