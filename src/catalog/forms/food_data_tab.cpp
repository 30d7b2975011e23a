// The food-data tab of the raw-material editor TForm85.
#include "catalog/forms/food_data_tab.h"

#include "base/helpers.h"
#include "ui/fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalog {

namespace {

// A blank field reads as "no value" (nullopt), not as 0.
std::optional<double> read(const QLineEdit* e) {
    if (e->text().trimmed().isEmpty()) return std::nullopt;
    return ui::numberValue(e);
}

// A missing value leaves the field blank.
void showValue(QLineEdit* e, const std::optional<double>& v, int decimals) {
    if (v) ui::setNumber(e, *v, decimals, 0);
}

}  // namespace

// Loads the stored food data, or a default FoodData when there is none. The index is set
// afterwards, so a new record also carries the product's index.
FoodDataTab::FoodDataTab(QWidget* parent, const QString& indeks) : QWidget(parent) {
    setObjectName(u"etykieta"_s);
    data_ = readFoodData(indeks).value_or(FoodData{});
    data_.indeks = indeks;

    auto* top = new QGridLayout;
    nazwa_ = new QLineEdit(data_.nazwa_et, this);
    nazwa_->setObjectName(u"nazwa_et"_s);
    nazwa_->setMaxLength(60);
    nazwa_->setPlaceholderText(u"np. mąka pszenna"_s);
    auto* nl = new QLabel(u"Nazwa na etykiecie:"_s, this);
    nl->setBuddy(nazwa_);
    top->addWidget(nl, 0, 0);
    top->addWidget(nazwa_, 0, 1);
    wagaJm_ = ui::numberEdit(this, 10, 3);
    wagaJm_->setObjectName(u"waga_jm"_s);
    showValue(wagaJm_, data_.waga_jm, 3);
    wagaJm_->setToolTip(u"Dla jednostek innych niż kg, g, dag, l, ml (np. szt)"_s);
    auto* wl = new QLabel(u"Waga jednostki [g]:"_s, this);
    wl->setBuddy(wagaJm_);
    top->addWidget(wl, 1, 0);
    top->addWidget(wagaJm_, 1, 1, Qt::AlignLeft);

    // Allergens and traces side by side, one row per group.
    auto* groups = new QGroupBox(u" Alergeny: "_s, this);
    auto* gg = new QGridLayout(groups);
    gg->addWidget(new QLabel(u"zawiera"_s, groups), 0, 1);
    gg->addWidget(new QLabel(u"może zawierać"_s, groups), 0, 2);
    // The stored lists are split into codes. Each allergen gets a "contains" and a "may contain"
    // checkbox, kept by code in allergens_ and traces_, which current() and fieldOf() read back.
    const QStringList has = allergenCodes(data_.alergeny), may = allergenCodes(data_.sladowe);
    int r = 1;
    for (const Allergen& a : allergens()) {
        const QString kod = QString::fromLatin1(a.kod);
        gg->addWidget(new QLabel(a.name(), groups), r, 0);
        auto* c = new QCheckBox(groups);
        c->setObjectName(u"alergen_"_s + kod);
        c->setChecked(has.contains(kod));
        auto* t = new QCheckBox(groups);
        t->setObjectName(u"sladowe_"_s + kod);
        t->setChecked(may.contains(kod));
        gg->addWidget(c, r, 1, Qt::AlignHCenter);
        gg->addWidget(t, r, 2, Qt::AlignHCenter);
        allergens_.insert(kod, c);
        traces_.insert(kod, t);
        ++r;
    }
    zboze_ = new QLineEdit(data_.zboze, groups);
    zboze_->setObjectName(u"zboze"_s);
    zboze_->setMaxLength(40);
    zboze_->setPlaceholderText(u"np. pszenica, żyto"_s);
    auto* zl = new QLabel(u"Zboże (gluten):"_s, groups);
    zl->setBuddy(zboze_);
    gg->addWidget(zl, r, 0);
    gg->addWidget(zboze_, r, 1, 1, 2);

    auto* nutrition = new QGroupBox(u" Wartość odżywcza w 100 g: "_s, this);
    auto* ng = new QGridLayout(nutrition);
    energia_ = ui::numberEdit(nutrition, 8, 1);
    energia_->setObjectName(u"energia"_s);
    showValue(energia_, data_.energia, 1);
    energia_->setPlaceholderText(u"liczona"_s);
    auto* el = new QLabel(u"Wartość energetyczna [kJ]:"_s, nutrition);
    el->setBuddy(energia_);
    ng->addWidget(el, 0, 0);
    ng->addWidget(energia_, 0, 1);
    energyShown_ = new QLabel(nutrition);
    energyShown_->setObjectName(u"energia_liczona"_s);
    ng->addWidget(energyShown_, 0, 2);
    // The captions follow the Nutrient order, one for each of the kNutrients values.
    const char* captions[kNutrients] = {"Tłuszcz [g]:", "w tym kwasy nasycone [g]:", "Węglowodany [g]:",
                                        "w tym cukry [g]:", "Białko [g]:", "Sól [g]:"};
    for (int i = 0; i < kNutrients; ++i) {
        const auto n = static_cast<Nutrient>(i);
        // Salt is shown with 3 decimals, every other nutrient with 2.
        QLineEdit* e = ui::numberEdit(nutrition, 7, n == Nutrient::Sol ? 3 : 2);
        e->setObjectName(QString::fromLatin1(nutrientColumn(n)));
        showValue(e, data_.value(n), n == Nutrient::Sol ? 3 : 2);
        auto* l = new QLabel(QString::fromUtf8(captions[i]), nutrition);
        l->setBuddy(e);
        ng->addWidget(l, i + 1, 0);
        ng->addWidget(e, i + 1, 1);
        values_[i] = e;
        // Any change to a nutrient, or to energia below, refreshes the energy shown.
        connect(e, &QLineEdit::textChanged, this, &FoodDataTab::showEnergy);
    }
    connect(energia_, &QLineEdit::textChanged, this, &FoodDataTab::showEnergy);
    ng->setRowStretch(kNutrients + 1, 1);

    auto* compound = new QGroupBox(u" Składnik złożony - jego składniki (alergeny WIELKIMI literami): "_s, this);
    auto* cl = new QVBoxLayout(compound);
    sklad_ = new QPlainTextEdit(data_.sklad, compound);
    sklad_->setObjectName(u"sklad"_s);
    sklad_->setTabChangesFocus(true);
    sklad_->setPlaceholderText(u"np. płatki róży 60%, cukier, regulator kwasowości: kwas cytrynowy"_s);
    sklad_->setMaximumHeight(sklad_->fontMetrics().lineSpacing() * 4);
    cl->addWidget(sklad_);

    auto* right = new QVBoxLayout;
    right->addWidget(nutrition);
    right->addWidget(compound);
    auto* columns = new QHBoxLayout;
    columns->addWidget(groups);
    columns->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(columns);
    v->addStretch();
    // Called only after values_ and energia_ all exist, since showEnergy reads every one of them.
    showEnergy();
}

// Builds a FoodData from what is typed so far, with blank nutrients left empty, and shows
// energyOf's kJ and kcal rounded to whole numbers. When energia is blank the figure is the
// computed one, marked "(liczona)".
void FoodDataTab::showEnergy() {
    FoodData f;
    // Energy starts empty, so only a value actually typed into energia counts.
    f.energia = std::nullopt;
    for (int i = 0; i < kNutrients; ++i)
        if (!values_[i]->text().trimmed().isEmpty()) f.wartosci[i] = ui::numberSoFar(values_[i]);
    if (!energia_->text().trimmed().isEmpty()) f.energia = ui::numberSoFar(energia_);
    const Energy e = energyOf(f);
    energyShown_->setText(u"= %1 kJ / %2 kcal%3"_s.arg(base::formatFixed(e.kj, 0), base::formatFixed(e.kcal, 0),
                                                      f.energia ? QString() : u" (liczona)"_s));
}

// Starts from the loaded record, so the index and anything this tab does not show are kept, then
// overwrites it with the widgets' contents. Checked codes are joined with commas and no spaces, in
// the order of allergens(). Blank numeric fields become nullopt.
FoodData FoodDataTab::current() const {
    FoodData f = data_;
    f.nazwa_et = nazwa_->text().trimmed();
    f.zboze = zboze_->text().trimmed();
    QStringList has, may;
    for (const Allergen& a : allergens()) {
        const QString kod = QString::fromLatin1(a.kod);
        if (allergens_.value(kod)->isChecked()) has << kod;
        if (traces_.value(kod)->isChecked()) may << kod;
    }
    f.alergeny = has.join(QLatin1Char(','));
    f.sladowe = may.join(QLatin1Char(','));
    f.energia = read(energia_);
    for (int i = 0; i < kNutrients; ++i) f.wartosci[i] = read(values_[i]);
    f.waga_jm = read(wagaJm_);
    f.sklad = sklad_->toPlainText().trimmed();
    return f;
}

// An existing record always counts as having data, so clearing the tab still saves it. A new one
// counts only when some field is filled in or some box is ticked.
bool FoodDataTab::hasData() const {
    if (!data_.isNew()) return true;
    if (!nazwa_->text().trimmed().isEmpty() || !zboze_->text().trimmed().isEmpty() ||
        !sklad_->toPlainText().trimmed().isEmpty() || !energia_->text().trimmed().isEmpty() ||
        !wagaJm_->text().trimmed().isEmpty())
        return true;
    for (const QLineEdit* e : values_)
        if (!e->text().trimmed().isEmpty()) return true;
    for (const QCheckBox* c : allergens_)
        if (c->isChecked()) return true;
    for (const QCheckBox* c : traces_)
        if (c->isChecked()) return true;
    return false;
}

// Maps a column name, in any letter case, to its widget so the cursor can be sent there. alergeny
// and sladowe point at the gluten box of their column. An unknown name gives nullptr.
QWidget* FoodDataTab::fieldOf(const QString& column) const {
    const QString c = column.toLower();
    if (c == QLatin1String("nazwa_et")) return nazwa_;
    if (c == QLatin1String("zboze")) return zboze_;
    if (c == QLatin1String("energia")) return energia_;
    if (c == QLatin1String("waga_jm")) return wagaJm_;
    if (c == QLatin1String("sklad")) return sklad_;
    if (c == QLatin1String("alergeny")) return allergens_.value(u"gluten"_s);
    if (c == QLatin1String("sladowe")) return traces_.value(u"gluten"_s);
    for (int i = 0; i < kNutrients; ++i)
        if (c == QLatin1String(nutrientColumn(static_cast<Nutrient>(i)))) return values_[i];
    return nullptr;
}

}  // namespace catalog
