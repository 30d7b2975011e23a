// The printout windows of the internal releases.
#include "warehouse/forms/release_printouts.h"

#include "base/config.h"
#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warehouse {

TForm47::TForm47(QWidget* parent, qint64 numer) : ui::Form(parent, u"Finalizacja dokumentu:"_s), numer_(numer) {
    setObjectName(u"TForm47"_s);
    auto* form = new QFormLayout;
    auto* nr = new QLabel(QString::number(numer), this);
    nr->setObjectName(u"numer"_s);
    QFont big = nr->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    nr->setFont(big);
    form->addRow(u"WYDANIE WEWNĘTRZNE Nr:"_s, nr);
    // Starts with the current user's description. The field is widened to hold thirty "W"
    // characters.
    osoba_ = new QLineEdit(base::run().uzytkownikOpis, this);
    osoba_->setObjectName(u"osoba"_s);
    osoba_->setMinimumWidth(osoba_->fontMetrics().horizontalAdvance(u'W') * 30);
    form->addRow(u"Osoba wystawiająca dokument:"_s, osoba_);
    byName_ = new QCheckBox(u"Sortowanie wg nazw"_s, this);
    byName_->setObjectName(u"sortNazwy"_s);
    // The "sort by names" box starts from the sort_fa flag of the configuration.
    byName_->setChecked(base::readKonfig().flag(u"sort_fa"_s));
    form->addRow(QString(), byName_);
    body()->addLayout(form);
    QPushButton* drukuj = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    // Focus starts on the F2 print button.
    drukuj->setFocus();
}

// The issuing person is trimmed before it goes into the printout options.
ReleasePrintOptions TForm47::options() const { return {osoba_->text().trimmed(), byName_->isChecked()}; }

// Hands TForma91 a producer built from this release number and the chosen options.
void TForm47::print() { TForma91::open(this, kReleaseKind, releaseProducer(numer_, options())); }

TForm39::TForm39(QWidget* parent) : ui::Form(parent, u"Zestawienie dokumentu WW - Sprzedaż:"_s) {
    setObjectName(u"TForm39"_s);
    const QDate today = base::workingDate();
    auto* period = new QGroupBox(u"Za okres:"_s, this);
    auto* pl = new QHBoxLayout(period);
    // The period defaults to the first day of the working date's month up to the working date
    // itself.
    od_ = ui::dateEdit(period, QDate(today.year(), today.month(), 1));
    do_ = ui::dateEdit(period, today);
    od_->setObjectName(u"od"_s);
    do_->setObjectName(u"do"_s);
    pl->addWidget(new QLabel(u"Od:"_s, period));
    pl->addWidget(od_);
    pl->addWidget(new QLabel(u"Do:"_s, period));
    pl->addWidget(do_);
    pl->addStretch();
    body()->addWidget(period);

    // Builds one group box: an edit for indexes ending in semicolons, and two radio buttons made
    // exclusive by a QButtonGroup. Neither button starts checked, so until one is picked request()
    // gives ListMode::None. The widgets are handed back through the reference parameters into the
    // members.
    const auto listBox = [this](const QString& caption, const QString& only, const QString& except, const QString& hint,
                                QLineEdit*& edit, QRadioButton*& o, QRadioButton*& e, const QString& name) {
        auto* box = new QGroupBox(caption, this);
        auto* l = new QVBoxLayout(box);
        edit = new QLineEdit(box);
        edit->setObjectName(name);
        l->addWidget(edit);
        o = new QRadioButton(only, box);
        e = new QRadioButton(except, box);
        auto* group = new QButtonGroup(box);
        group->addButton(o);
        group->addButton(e);
        l->addWidget(o);
        l->addWidget(e);
        l->addWidget(new QLabel(hint, box));
        body()->addWidget(box);
    };
    listBox(u"Punkty sprzedaży: (proszę podać indeksy, zakańczając każdy średnikiem)"_s,
            u"Uwzględnij TYLKO poniższe punkty sprzedaży w zestawieniu"_s,
            u"Nie uwzględniaj poniższych punktów sprzedaży w zestawieniu"_s,
            u"..puste pole = uwzględnienie wszystkich punktów sprzedaży !!!!"_s, points_, pointsOnly_, pointsExcept_,
            u"punkty"_s);
    listBox(u"Produkty: (proszę podać indeksy, zakańczając każdy średnikiem)"_s,
            u"Uwzględnij TYLKO poniższe produkty w zestawieniu"_s, u"Nie uwzględniaj poniższych produktów w zestawieniu"_s,
            u"..puste pole = uwzględnienie wszystkich produktów !!!!"_s, products_, productsOnly_, productsExcept_,
            u"produkty"_s);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

// The mode is Only when the "only" button is checked, Except when the "except" one is, and
// otherwise None.
RegisterRequest TForm39::request() const {
    RegisterRequest r;
    r.od = od_->date();
    r.do_ = do_->date();
    r.points = {points_->text(), pointsOnly_->isChecked()     ? ListMode::Only
                                 : pointsExcept_->isChecked() ? ListMode::Except
                                                              : ListMode::None};
    r.products = {products_->text(), productsOnly_->isChecked()     ? ListMode::Only
                                     : productsExcept_->isChecked() ? ListMode::Except
                                                                    : ListMode::None};
    return r;
}

void TForm39::print() {
    const RegisterRequest r = request();
    // An empty text from checkRegisterRequest means the request passes. Any other text is shown as
    // a warning and nothing is printed.
    if (const QString refusal = checkRegisterRequest(r); !refusal.isEmpty()) {
        ui::warning(this, refusal);
        return;
    }
    TForma91::open(this, kReleaseRegisterKind, registerProducer(r));
}

}  // namespace warehouse
