// TForma103, "Dodaj / Zmiana danych kierowcy" / "Dodaj / Zmiana danych handlowca": one driver or
// sales representative with the commission bands.
#include "orders/forms/person_editor.h"

#include "store/catalogue.h"
#include "ui/fields.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Every field length is taken from the Tarn kierowcy table's columns, for drivers and for sales
// representatives alike.
int widthOf(const char* column) {
    return store::columnWidth(store::Alias::Tarn, u"kierowcy"_s, QString::fromLatin1(column));
}

// These names double as object names, and field() finds the edits by them, so they must stay
// unique among the form's line edits.
const char* const kTextColumns[] = {"imie", "nazwisko", "pojazd", "nrrej", "telefon1", "telefon2"};
const char* const kBandColumns[] = {"z1", "p1", "z2", "p2", "z3", "p3"};

}  // namespace

TForma103::TForma103(QWidget* parent, orders::PersonTable table, qint64 id)
    : ui::EditorForm(parent, table == orders::PersonTable::Kierowcy ? u"Dodaj / Zmiana danych kierowcy"_s
                                                                    : u"Dodaj / Zmiana danych handlowca"_s),
      table_(table) {
    setObjectName(u"TForma103"_s);
    adding_ = id == 0;
    if (adding_) {
        // When adding, the id shown is only the proposed one.
        person_.id = orders::proposePersonId();
    } else {
        const auto p = orders::loadPerson(table, id);
        // A person who is no longer found makes the constructor throw a DbError.
        if (!p) throw store::DbError(u"Rekord został usunięty !!!"_s);
        person_ = *p;
    }

    id_ = new QLineEdit(QString::number(person_.id), this);
    id_->setObjectName(u"id"_s);
    id_->setReadOnly(true);
    id_->setFocusPolicy(Qt::NoFocus);
    id_->setMaximumWidth(fontMetrics().horizontalAdvance(u"0000000000"_s) + 16);
    auto* form = new QFormLayout;
    form->addRow(u"Indeks komputerowy:"_s, id_);
    const QString captions[] = {u"Imię:"_s, u"Nazwisko:"_s, u"Pojazd:"_s,
                                u"Nr rejestracyjny:"_s, u"Telefon kontaktowy 1:"_s,
                                u"Telefon kontaktowy 2:"_s};
    // Captions, values and kTextColumns line up by index: imie, nazwisko, pojazd, nrrej, telefon1,
    // telefon2.
    const QString values[] = {person_.imie, person_.nazwisko, person_.pojazd, person_.nrrej, person_.telefon1, person_.telefon2};
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(values[i], this);
        e->setObjectName(QString::fromLatin1(kTextColumns[i]));
        e->setMaxLength(widthOf(kTextColumns[i]));
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 18);
        form->addRow(captions[i], e);
    }
    body()->addLayout(form);

    auto* box = new QGroupBox(u" Prowizja vs zwroty: "_s, this);
    auto* grid = new QGridLayout(box);
    const double bands[] = {person_.z1, person_.p1, person_.z2, person_.p2, person_.z3, person_.p3};
    QLineEdit* band[6];
    for (int i = 0; i < 6; ++i) {
        band[i] = ui::numberEdit(box, widthOf(kBandColumns[i]), 2);
        band[i]->setObjectName(QString::fromLatin1(kBandColumns[i]));
        band[i]->setMaximumWidth(fontMetrics().horizontalAdvance(u"00.00"_s) + 20);
        ui::setNumber(band[i], bands[i], 2, 1);
    }
    // Builds a read-only lower bound that mirrors a band's upper limit: od2 mirrors z1 (band[0])
    // and od3 mirrors z2 (band[2]), so typing 5.00 into z1 shows 5.00 as the start of the second
    // band.
    const auto copyOf = [box, this](QLineEdit* source, const char* name) {
        auto* e = new QLineEdit(source->text(), box);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(source->maximumWidth());
        // The read-only copy follows its source as it is typed.
        connect(source, &QLineEdit::textChanged, e, &QLineEdit::setText);
        return e;
    };
    od2_ = copyOf(band[0], "od2");
    od3_ = copyOf(band[2], "od3");
    const auto label = [box](const char* text) { return new QLabel(QString::fromUtf8(text), box); };
    grid->addWidget(label("...do wysokości:"), 0, 0, 1, 3, Qt::AlignRight);
    grid->addWidget(band[0], 0, 3);
    grid->addWidget(label("% zwrotów, prowizja:"), 0, 4);
    grid->addWidget(band[1], 0, 5);
    grid->addWidget(label("%"), 0, 6);
    QLineEdit* from[] = {od2_, od3_};
    // Rows 1 and 2 pair band[2r] with band[2r+1]: row 1 is od2, z2 and p2, and row 2 is od3, z3
    // and p3.
    for (int r = 1; r <= 2; ++r) {
        grid->addWidget(label("..od:"), r, 0);
        grid->addWidget(from[r - 1], r, 1);
        grid->addWidget(label("% do:"), r, 2);
        grid->addWidget(band[2 * r], r, 3);
        grid->addWidget(label("% zwrotów, prowizja:"), r, 4);
        grid->addWidget(band[2 * r + 1], r, 5);
        grid->addWidget(label("%"), r, 6);
    }
    body()->addWidget(box);
    field("imie")->setFocus();
}

QLineEdit* TForma103::field(const char* column) const { return findChild<QLineEdit*>(QString::fromLatin1(column)); }

bool TForma103::save() {
    // Starting from person_ keeps the id and every value that is not on the form.
    orders::Person p = person_;
    p.imie = field("imie")->text();
    p.nazwisko = field("nazwisko")->text();
    p.pojazd = field("pojazd")->text();
    p.nrrej = field("nrrej")->text();
    p.telefon1 = field("telefon1")->text();
    p.telefon2 = field("telefon2")->text();
    p.z1 = ui::numberValue(field("z1"));
    p.p1 = ui::numberValue(field("p1"));
    p.z2 = ui::numberValue(field("z2"));
    p.p2 = ui::numberValue(field("p2"));
    p.z3 = ui::numberValue(field("z3"));
    p.p3 = ui::numberValue(field("p3"));
    // After the first add, adding_ turns false, so a second save on the same form updates that
    // person instead of adding another, and the id field shows the saved id.
    if (adding_) {
        orders::addPerson(table_, p);
        adding_ = false;
    } else {
        orders::updatePerson(table_, p);
    }
    person_ = p;
    id_->setText(QString::number(p.id));
    return true;
}
