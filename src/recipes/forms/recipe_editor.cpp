// TForm8, "Dodaj / Zmień dane receptury": the recipe editor.
#include "recipes/forms/recipe_editor.h"

#include "recipes/forms/dough_list.h"
#include "recipes/forms/widgets.h"
#include "recipes/printouts.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Pairs a numeric Recipe column with its caption. member() finds the field that the column edits.
struct NumberField {
    const char* column;
    const char* caption;
};

// The " Komunikator: " box: batch size, both baking phases and steam.
constexpr NumberField kKomunikator[] = {
    {"maxszarza", "Maksymalna ilość w szarży:"},
    {"czas_wyp1", "Czas wypieku (faza 1):"},
    {"tem_wyp1", "Temperatura wypieku (faza 1):"},
    {"czas_wyp2", "Czas wypieku (faza 2):"},
    {"tem_wyp2", "Temperatura wypieku (faza 2):"},
    {"ilosc_para", "Ilość pary (litr):"},
};

// Maps a column name to the matching double in the recipe. Any other column, for example "nazwa",
// "gatunek" or "opis", gives nullptr.
double* member(recipes::Recipe& r, const QString& c) {
    if (c == QLatin1String("waga")) return &r.waga;
    if (c == QLatin1String("nawazka")) return &r.nawazka;
    if (c == QLatin1String("maxszarza")) return &r.maxszarza;
    if (c == QLatin1String("czas_wyp1")) return &r.czas_wyp1;
    if (c == QLatin1String("tem_wyp1")) return &r.tem_wyp1;
    if (c == QLatin1String("czas_wyp2")) return &r.czas_wyp2;
    if (c == QLatin1String("tem_wyp2")) return &r.tem_wyp2;
    if (c == QLatin1String("ilosc_para")) return &r.ilosc_para;
    return nullptr;
}

}  // namespace

TForm8::TForm8(QWidget* parent, const recipes::Recipe& recipe)
    : ui::EditorForm(parent, u"Dodaj / Zmień dane receptury"_s), r_(recipe) {
    setObjectName(u"TForm8"_s);
    setColumnTable(store::Alias::Tarn, u"receptury"_s);

    auto* form = new QFormLayout;
    numer_ = recipes::forms::valueLabel(this, "numer", 80);
    // The number is only shown here. save replaces it with the number the store returns.
    numer_->setText(QString::number(r_.numer));
    nazwa_ = textField(u"nazwa"_s, r_.nazwa);
    // The name field is at least 28 widths of 'W'.
    nazwa_->setMinimumWidth(nazwa_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 28);
    gatunek_ = new QComboBox(this);
    gatunek_->setObjectName(u"gatunek"_s);
    gatunek_->addItems({QString::fromUtf8(recipes::kWyrobGotowy), QString::fromUtf8(recipes::kPolprodukt)});
    gatunek_->setCurrentIndex(gatunek_->findText(r_.gatunek));  // -1 (empty) for a kind the list does not know
    bindField(u"gatunek"_s, gatunek_);
    form->addRow(u"Numer receptury:"_s, numer_);
    form->addRow(u"Nazwa receptury:"_s, nazwa_);
    form->addRow(u"Gatunek receptury:"_s, gatunek_);
    // Both weight rows are followed by "gr". Both columns are mapped by member(), so the
    // dereference has a target.
    for (const NumberField f : {NumberField{"waga", "Waga wyrobu (gotowego):"}, NumberField{"nawazka", "Waga naważki:"}}) {
        const QString c = QString::fromLatin1(f.column);
        // numberField binds the column, so collect finds it again through boundColumns.
        QLineEdit* e = numberField(c, *member(r_, c));
        auto* row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(new QLabel(u"gr"_s, this));
        row->addStretch();
        form->addRow(QString::fromUtf8(f.caption), row);
    }

    auto* opisBox = new QGroupBox(u" Opis: "_s, this);
    auto* ol = new QVBoxLayout(opisBox);
    opis_ = new QPlainTextEdit(opisBox);
    opis_->setObjectName(u"opis"_s);
    // Tab moves focus on instead of typing a tab into the description.
    opis_->setTabChangesFocus(true);
    opis_->setPlainText(r_.opis);
    // The description is fixed at four text lines plus 12 pixels.
    opis_->setFixedHeight(opis_->fontMetrics().height() * 4 + 12);
    bindField(u"opis"_s, opis_);
    ol->addWidget(opis_);

    auto* doughBox = new QGroupBox(u" Ciasto: "_s, this);
    auto* dl = new QGridLayout(doughBox);
    ciasto_ = recipes::forms::valueLabel(doughBox, "ciasto", 260);
    wagaC_ = recipes::forms::valueLabel(doughBox, "waga_c", 90);
    wagaC_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    doughList_ = new QPushButton(u"Lista kategorii ciast"_s, doughBox);
    doughList_->setObjectName(u"lista_ciast"_s);
    clearDough_ = new QPushButton(u"Wyczyść informacje o cieście"_s, doughBox);
    clearDough_->setObjectName(u"wyczysc_ciasto"_s);
    // Without autoDefault these buttons cannot become the default, so Enter does not clear or
    // choose a dough.
    for (QPushButton* b : {doughList_, clearDough_}) b->setAutoDefault(false);
    dl->addWidget(new QLabel(u"Wytwarzane z ciasta:"_s, doughBox), 0, 0);
    dl->addWidget(ciasto_, 0, 1);
    dl->addWidget(new QLabel(u"Waga ciasta"_s, doughBox), 1, 0);
    auto* wl = new QHBoxLayout;
    wl->addWidget(wagaC_);
    wl->addWidget(new QLabel(u"kg"_s, doughBox));
    wl->addStretch();
    dl->addLayout(wl, 1, 1);
    auto* bl = new QHBoxLayout;
    bl->addWidget(doughList_);
    bl->addWidget(clearDough_);
    bl->addStretch();
    dl->addLayout(bl, 2, 0, 1, 2);
    connect(doughList_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseDough(); }); });
    connect(clearDough_, &QPushButton::clicked, this, [this] {
        // Only r_ is cleared here. The store changes when the recipe is saved.
        recipes::clearDough(r_);
        showDough();
    });

    auto* komBox = new QGroupBox(u" Komunikator: "_s, this);
    auto* kl = new QFormLayout(komBox);
    // The six communicator fields are bound by column like the weights, and collect reads them
    // back through member().
    for (const NumberField& f : kKomunikator) {
        const QString c = QString::fromLatin1(f.column);
        kl->addRow(QString::fromUtf8(f.caption), numberField(c, *member(r_, c)));
    }

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(opisBox);
    left->addWidget(doughBox);
    left->addStretch();
    columns->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(komBox);
    right->addStretch();
    columns->addLayout(right);
    body()->addLayout(columns);

    showDough();
    // Tab goes from the name to the kind.
    setTabOrder(nazwa_, gatunek_);
    nazwa_->setFocus();
}

void TForm8::showDough() {
    ciasto_->setText(r_.ciasto);
    // waga_c is shown with the same quantity formatting as the dough list, next to the "kg" unit.
    wagaC_->setText(recipes::quantityText(r_.waga_c));
}

void TForm8::applyDough(const recipes::Dough& d) {
    recipes::applyDough(r_, d);
    showDough();
}

void TForm8::chooseDough() {
    // The chooser is TForma86 in mode 1. A dough that can no longer be read returns false, and
    // nothing is applied.
    ui::openChooser(new TForma86(this), 1, [this](const QSqlRecord& rec) {
        const std::optional<recipes::Dough> d = recipes::readDough(rec.value(u"id"_s).toLongLong());
        if (!d) return false;
        applyDough(*d);
        return true;
    });
}

void TForm8::collect() {
    r_.nazwa = nazwa_->text();
    r_.opis = opis_->toPlainText();
    // An unknown kind, shown as index -1, is stored as an empty string.
    r_.gatunek = gatunek_->currentIndex() >= 0 ? gatunek_->currentText() : QString();
    // Only bound columns that member() maps are read as numbers. Text, kind and description
    // columns give nullptr and are skipped.
    for (const QString& c : boundColumns())
        if (double* m = member(r_, c)) *m = number(c);
}

bool TForm8::save() {
    collect();
    try {
        // saveRecipe returns the stored number and whether the dough data was refreshed. The
        // second case gets an information message.
        const recipes::SavedRecipe saved = recipes::saveRecipe(r_);
        numer_->setText(QString::number(saved.numer));
        if (saved.doughRefreshed) ui::info(this, QString::fromUtf8(recipes::kMsgSpecyfikacja));
    } catch (const store::Refusal& e) {
        refuse(e.message(), e.field);
        return false;
    }
    return true;
}
