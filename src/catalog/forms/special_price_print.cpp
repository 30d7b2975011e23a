// TForma139, "Opcje wydruku cennika": the options of the price-list printout.
#include "catalog/forms/special_price_print.h"

#include "print/forms/print_dialog.h"
#include "base/run_state.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The kind codes in the order of the kind boxes: kinds_[i] stands for kKinds[i]. The object names,
// kindBox() and options().kinds are all built from this string, so the `names` array in the
// constructor must keep the same order.
constexpr char kKinds[] = "GSPOT";

}  // namespace

TForma139::TForma139(QWidget* parent, qint64 nrKontrah)
    : ui::Form(parent, u"Opcje wydruku cennika"_s), nrKontrah_(nrKontrah) {
    setObjectName(u"TForma139"_s);
    const char* texts[] = {"Chcę wydrukować tylko wyspecyfikowane ceny specjalne !",
                           "Chcę wydrukować wyspecyfikowane ceny wraz z asortymentem pozostałym !",
                           "Chcę wydrukować cennik asortymentowy bez wyspecyfikowanych cen specj. !"};
    auto* what = new QGroupBox(this);
    auto* wl = new QVBoxLayout(what);
    for (int i = 0; i < 3; ++i) {
        choices_[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(texts[i]), what);
        // The buttons are named wybor1 to wybor3, so choiceButton(n) returns the button named
        // wybor<n>.
        choices_[static_cast<size_t>(i)]->setObjectName(u"wybor%1"_s.arg(i + 1));
        wl->addWidget(choices_[static_cast<size_t>(i)]);
    }
    choices_[0]->setChecked(true);

    kontrahent_ = new QCheckBox(u"Zastosuj dane kontrahenta na drukowanym cenniku !"_s, this);
    kontrahent_->setObjectName(u"kontrahent"_s);
    // With no contractor shown (nrKontrah 0) the box is unchecked and cannot be ticked, so
    // options().withContractor stays false.
    kontrahent_->setChecked(nrKontrah_ != 0);
    kontrahent_->setEnabled(nrKontrah_ != 0);

    auto* kinds = new QGroupBox(u"Zastosuj cennik tylko dla grupy asortymentowej:"_s, this);
    auto* kl = new QVBoxLayout(kinds);
    const char* names[] = {"Wyroby gotowe", "Surowce", "Półprodukty", "Opakowania", "Towary"};
    for (int i = 0; i < 5; ++i) {
        kinds_[static_cast<size_t>(i)] = new QCheckBox(QString::fromUtf8(names[i]), kinds);
        kinds_[static_cast<size_t>(i)]->setObjectName(u"grupa_"_s + QLatin1Char(kKinds[i]));
        kl->addWidget(kinds_[static_cast<size_t>(i)]);
    }
    kinds_[0]->setChecked(true);  // a customer's price list is one of finished goods

    body()->addWidget(what);
    body()->addWidget(kontrahent_);
    body()->addWidget(kinds);
    body()->addStretch();
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    choices_[0]->setFocus();
}

QRadioButton* TForma139::choiceButton(int choice) const {
    // Choices are counted from 1. Anything outside 1..3, for example 0 or 4, gives nullptr rather
    // than reading past the array.
    return choice >= 1 && choice <= 3 ? choices_[static_cast<size_t>(choice - 1)] : nullptr;
}

// Searches kKinds letter by letter with an exact QChar comparison, so a lower-case 'g' or an
// unknown letter gives nullptr.
QCheckBox* TForma139::kindBox(QChar rodzaj) const {
    for (int i = 0; i < 5; ++i)
        if (rodzaj == QLatin1Char(kKinds[i])) return kinds_[static_cast<size_t>(i)];
    return nullptr;
}

catalog::PriceListOptions TForma139::options() const {
    catalog::PriceListOptions o;
    // The three radio buttons share one group box and exclude each other. The third is tested
    // first, and SpecialOnly is the answer whenever neither of the last two is checked.
    o.choice = choices_[2]->isChecked()   ? catalog::PriceListChoice::CatalogueOnly
               : choices_[1]->isChecked() ? catalog::PriceListChoice::SpecialAndRest
                                          : catalog::PriceListChoice::SpecialOnly;
    o.nrKontrah = nrKontrah_;
    o.withContractor = kontrahent_->isChecked();
    o.kinds.clear();
    for (int i = 0; i < 5; ++i)
        if (kinds_[static_cast<size_t>(i)]->isChecked()) o.kinds += QLatin1Char(kKinds[i]);
    // The date is read each time options() is called, not when the window opened.
    o.date = base::workingDate();
    return o;
}

void TForma139::drukuj() {
    // The options are read once, so the filled data and the print producer see the same choice and
    // the same date.
    const catalog::PriceListOptions o = options();
    catalog::fillPriceList(o);
    TForma91::open(this, catalog::kPriceListKind, catalog::priceListProducer(o));
}
