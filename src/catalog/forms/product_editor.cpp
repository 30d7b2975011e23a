// The common part of the product editors TForm6, TForma92 and TForm85.
#include "catalog/forms/product_editor.h"

#include "catalog/forms/doubts.h"

#include "catalog/forms/category_list.h"
#include "catalog/forms/finished_good_editor.h"
#include "catalog/forms/material_editor.h"
#include "catalog/forms/pkwiu_list.h"
#include "store/transaction.h"
#include "ui/messages.h"
#include "catalog/forms/semi_product_editor.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "store/catalogue.h"
#include "ui/fields.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace catalog {

// The kind is the first character of rodzaj, or a null QChar when rodzaj is empty. When kindInfo
// knows no such kind, the heading is empty. buildCommon runs last so that its fields take their
// start values from p_.
ProductEditor::ProductEditor(QWidget* parent, const Product& p) : ui::EditorForm(parent), p_(p) {
    setColumnTable(store::Alias::Tarn, u"towary"_s);
    const QString r = p_.text(u"rodzaj"_s);
    kind_ = r.isEmpty() ? QChar() : r.at(0);
    const KindInfo* k = kindInfo(kind_);
    setWindowTitle(u"Dodaj / Zmień pozycję asortymentu"_s);
    heading_ = new QLabel(k ? k->headingText() : QString(), this);
    heading_->setObjectName(u"naglowek"_s);
    heading_->setAlignment(Qt::AlignCenter);
    QFont f = heading_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    heading_->setFont(f);
    heading_->setStyleSheet(u"QLabel { background: #1f4e79; color: white; padding: 6px; }"_s);
    body()->addWidget(heading_);
    buildCommon();
}

void ProductEditor::buildCommon() {
    common_ = new QWidget(this);
    auto* g = new QGridLayout(common_);
    g->setContentsMargins(0, 0, 0, 0);
    // Created in the order Tab visits them.
    QLineEdit* indeks = textField("indeks", true);
    indeks->setMaximumWidth(fontMetrics().horizontalAdvance(u"000000"_s) + 16);
    QLineEdit* nazwa = textField("nazwa");
    nazwa->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 28);
    QLineEdit* tkod = textField("tkod");
    QLineEdit* sww = textField("sww");
    QPushButton* pkwiu = sideButton(u"..."_s, "wybierz_pkwiu");
    QLineEdit* lokacja = textField("lokacja");
    QPushButton* kat = sideButton(u"..."_s, "wybierz_kategorie");
    QLineEdit* jm = textField("jm");
    jm->setMaximumWidth(fontMetrics().horizontalAdvance(u"WWWWW"_s) + 16);

    vat_ = new QComboBox(this);
    vat_->setObjectName(u"gr_pod"_s);
    vat_->setEditable(true);
    // Which list of rates is offered depends on whether run().vvat equals 1. The box is editable,
    // so a rate outside the list can still be typed.
    vat_->addItems(base::run().vvat == 1 ? QStringList{u"23"_s, u"8"_s, u"5"_s,
                                                         u"0"_s, u"zw"_s}
                                          : QStringList{u"22"_s, u"7"_s, u"3"_s,
                                                        u"0"_s, u"zw"_s});
    // The typed rate cannot be longer than the gr_pod column allows.
    vat_->lineEdit()->setMaxLength(fieldWidth(u"gr_pod"_s));
    // setEditText shows the stored rate even when it is not one of the items.
    vat_->setEditText(p_.text(u"gr_pod"_s));
    bindField(u"gr_pod"_s, vat_);

    stany_ = new QComboBox(this);
    stany_->setObjectName(u"stany"_s);
    stany_->addItems({u"TAK"_s, u"NIE"_s});
    stany_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Only a stored value that reads TAK after trimming and uppercasing selects TAK. Anything
    // else, empty included, selects NIE.
    stany_->setCurrentIndex(p_.text(u"stany"_s).trimmed().toUpper() == QLatin1String("TAK") ? 0 : 1);
    // Edited only while the configuration keeps stock control.
    ui::needsSetting(stany_, base::readKonfig().stany().trimmed().toUpper() == QLatin1String("TAK"), ui::kStockControlSetting);
    bindField(u"stany"_s, stany_);

    pkwiu->setToolTip(u"Lista PKWiU"_s);
    connect(pkwiu, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { choosePkwiu(); }); });
    kat->setToolTip(u"Wprowadzone kategorie"_s);
    connect(kat, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseCategory(); }); });

    row(g, 0, u"Kolejny numer w bazie danych:"_s, indeks);
    row(g, 1, u"Nazwa:"_s, nazwa);
    row(g, 2, u"Skrót towaru:"_s, tkod);
    row(g, 3, u"PKWiU:"_s, sww, pkwiu);
    row(g, 4, u"Kategoria:"_s, lokacja, kat);
    auto* unitRow = new QWidget(common_);
    auto* ur = new QHBoxLayout(unitRow);
    ur->setContentsMargins(0, 0, 0, 0);
    ur->addWidget(jm);
    ur->addSpacing(16);
    auto* vatLabel = new QLabel(u"Stawka VAT:"_s, unitRow);
    vatLabel->setBuddy(vat_);
    ur->addWidget(vatLabel);
    ur->addWidget(vat_);
    ur->addStretch();
    row(g, 5, u"J.M.:"_s, unitRow);
    // The label's buddy is the unit field.
    if (auto* l = qobject_cast<QLabel*>(g->itemAtPosition(5, 0)->widget())) l->setBuddy(jm);
    row(g, 6, u"Kontrola stanów magazynowych:"_s, stany_);
    g->setColumnStretch(1, 1);
}

// The label is made a buddy of the field, so its shortcut moves focus there. With an extra widget,
// the field and that widget share the cell, and the field takes all the spare width.
void ProductEditor::row(QGridLayout* g, int r, const QString& label, QWidget* field, QWidget* extra) {
    auto* l = new QLabel(label, field->parentWidget());
    l->setBuddy(field);
    g->addWidget(l, r, 0);
    if (extra) {
        auto* box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(field, 1);
        box->addWidget(extra);
        g->addLayout(box, r, 1);
    } else {
        g->addWidget(field, r, 1);
    }
}

// autoDefault is off so that Enter in the form does not press the button. The width is limited to
// the caption plus a margin.
QPushButton* ProductEditor::sideButton(const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMaximumWidth(fontMetrics().horizontalAdvance(caption) + 24);
    return b;
}

// The start text is the product's value for this column. The same column name is used to bind the
// field.
QLineEdit* ProductEditor::textField(const char* column, bool readOnly) {
    const QString c = QString::fromLatin1(column);
    return ui::EditorForm::textField(c, p_.text(c), readOnly);
}

QLineEdit* ProductEditor::numberField(const char* column, int minDecimals, bool negative, bool readOnly) {
    const QString c = QString::fromLatin1(column);
    return ui::EditorForm::numberField(c, p_.value(c), minDecimals, negative, readOnly);
}

// Reads the jm field, so buildCommon must have run before; the constructor ensures this. The label
// next to the "1" repeats the unit typed in jm and follows each change to it.
QGroupBox* ProductEditor::unitBox(bool example) {
    auto* box = new QGroupBox(u" Przeliczanie jednostek: "_s, this);
    auto* v = new QVBoxLayout(box);
    auto* line = new QHBoxLayout;
    auto* jmLabel = new QLabel(box);
    jmLabel->setObjectName(u"jm_opis"_s);
    QLineEdit* ileJm = numberField("ile_jm", 0);
    QLineEdit* jmZ = textField("jm_z");
    jmZ->setMaximumWidth(fontMetrics().horizontalAdvance(u"WWWWW"_s) + 16);
    auto* eq = new QLabel(u"="_s, box);
    eq->setBuddy(ileJm);
    line->addWidget(new QLabel(u"1"_s, box));
    line->addWidget(jmLabel);
    line->addWidget(eq);
    line->addWidget(ileJm);
    line->addWidget(jmZ);
    line->addSpacing(16);
    auto* zl = new QLabel(u"Zaokrąglenie:"_s, box);
    QLineEdit* zao = numberField("zaokragl", 0);
    zl->setBuddy(zao);
    line->addWidget(zl);
    line->addWidget(zao);
    line->addStretch();
    v->addLayout(line);
    const auto showJm = [this, jmLabel] { jmLabel->setText(text("jm")); };
    connect(edit(u"jm"_s), &QLineEdit::textChanged, this, showJm);
    showJm();

    if (example) {
        // x jm_z = x / ile_jm jm, x from 1.0 by 0.1, written with zaokragl decimals.
        auto* ex = new QHBoxLayout;
        auto* x = new QDoubleSpinBox(box);
        x->setObjectName(u"przyklad"_s);
        x->setDecimals(1);
        x->setSingleStep(0.1);
        x->setRange(0.0, 99999.0);
        x->setValue(1.0);
        auto* result = new QLabel(box);
        result->setObjectName(u"przyklad_wynik"_s);
        ex->addWidget(new QLabel(u"Przykład:"_s, box));
        ex->addWidget(x);
        ex->addWidget(result, 1);
        v->addLayout(ex);
        const auto update = [this, x, result] {
            // An ile_jm of zero, or one not yet typed, counts as 1 so the division never divides
            // by zero. For example, with ile_jm 4, zaokragl 2 and the spin box at 1.0, the label
            // reads the jm_z text, then "= 0.25", then the jm text.
            const double ile = ui::numberSoFar(edit(u"ile_jm"_s)) == 0 ? 1.0 : ui::numberSoFar(edit(u"ile_jm"_s));
            // Keeps the number of decimals passed to formatFixed between 0 and 10, whatever was
            // typed.
            const int zaokragl = std::clamp(static_cast<int>(ui::numberSoFar(edit(u"zaokragl"_s))), 0, 10);
            result->setText(text("jm_z") + u" = "_s + base::formatFixed(x->value() / ile, zaokragl) +
                            QLatin1Char(' ') + text("jm"));
        };
        connect(x, &QDoubleSpinBox::valueChanged, this, update);
        // textChanged also fires on setText, so values put in by code refresh the example too.
        for (const char* c : {"ile_jm", "zaokragl", "jm_z", "jm"})
            connect(edit(QString::fromLatin1(c)), &QLineEdit::textChanged, this, update);
        update();
    }
    return box;
}

QString ProductEditor::vatText() const { return vat_->currentText().trimmed(); }

// Starts from a copy of p_, so columns without a field keep their loaded values. Trailing blanks
// are cut only from text fields. gr_pod and stany are set from the combo boxes after the loop.
// collect lets a subclass add its own values last.
Product ProductEditor::current() const {
    Product p = p_;
    for (const QString& c : boundColumns()) {
        if (isNumberField(c)) {
            p.set(c, number(c));
        } else {
            QString t = text(c);
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);  // trailing blanks are not kept, as in the table
            p.set(c, t);
        }
    }
    p.set(u"gr_pod"_s, vatText());
    p.set(u"stany"_s, stany_->currentText());
    collect(p);
    return p;
}

// The order is: the hard check, then the doubts the user may accept, then one transaction. In that
// transaction saveRow and any saveWith_ run, and saveWith_ gets the index saveRow returned.
// saveWith_ is cleared and saved_ set only after commit, so a refused save keeps them for the next
// try. p_ takes the new values only on success.
bool ProductEditor::save() {
    Product p = current();
    if (std::optional<store::Refusal> r = checkProduct(p)) {
        refuse(r->message(), r->field, r->title);
        return false;
    }
    // Declining a doubt puts the cursor on the field that the doubt names and keeps the editor
    // open.
    if (!confirmDoubts(this, productDoubts(p), [this](const QString& c) { focusField(c); })) return false;
    try {
        store::Transaction tx;
        const QString indeks = saveRow(p);
        if (saveWith_) saveWith_(indeks);
        tx.commit();
        saved_ = indeks;
        saveWith_ = {};
    } catch (const store::Refusal& r) {
        refuse(r.message(), r.field, r.title);
        return false;
    }
    p_ = p;
    return true;
}

void ProductEditor::choosePkwiu() {
    auto* list = new TForm83(this);
    // The chosen symbol goes into sww and its rate into the VAT box's text, replacing what was
    // there.
    ui::openChooser(list, 1, [this](const QSqlRecord& r) {
        edit(u"sww"_s)->setText(r.value(u"pkwiu"_s).toString());
        vat_->setEditText(r.value(u"vat"_s).toString());
        return true;
    });
}

void ProductEditor::chooseCategory() {
    auto* list = new TForm82(this);
    // The chosen category replaces the text of lokacja.
    connect(list, &TForm82::chosen, this, [this](const QString& kategoria) { edit(u"lokacja"_s)->setText(kategoria); });
    ui::openModal(list);
}

// An empty or unknown rodzaj throws DbError. Kinds whose editor is Material leave the switch and
// get TForm85.
ProductEditor* createProductEditor(QWidget* parent, const Product& p) {
    const QString r = p.text(u"rodzaj"_s);
    const KindInfo* k = kindInfo(r.isEmpty() ? QChar() : r.at(0));
    if (!k) throw store::DbError(u"Nieznany rodzaj asortymentu: %1"_s.arg(r));
    switch (k->editor) {
    case EditorKind::FinishedGood: return new TForm6(parent, p);
    case EditorKind::SemiProduct: return new TForma92(parent, p);
    case EditorKind::Material: break;
    }
    return new TForm85(parent, p);
}

}  // namespace catalog
