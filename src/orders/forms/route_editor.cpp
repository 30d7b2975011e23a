// TForm54, "Dodaj / Zmień właściwości trasy": one route of the working date.
#include "orders/forms/route_editor.h"

#include "orders/forms/person_list.h"
#include "orders/routes.h"
#include "store/catalogue.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// Field lengths come from the Tarn trasy table's columns.
int widthOf(const char* column) {
    return store::columnWidth(store::Alias::Tarn, u"trasy"_s, QString::fromLatin1(column));
}

}  // namespace

TForm54::TForm54(QWidget* parent, const QDate& day, int numer)
    : ui::EditorForm(parent, u"Dodaj / Zmień właściwości trasy"_s), data_(day), adding_(numer == 0) {
    setObjectName(u"TForm54"_s);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    numer_ = ui::numberEdit(this, widthOf("numer"), 0);
    numer_->setObjectName(u"numer"_s);
    numer_->setMaximumWidth(digit * 8 + 16);
    godzina_ = ui::numberEdit(this, widthOf("godzina"), 2);
    godzina_->setObjectName(u"godzina"_s);
    godzina_->setMaximumWidth(digit * 8 + 16);
    nazwa_ = new QLineEdit(this);
    nazwa_->setObjectName(u"nazwa"_s);
    nazwa_->setMaxLength(widthOf("nazwa"));
    nazwa_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 22);
    ui::upperCase(nazwa_);
    kierowca_ = new QLineEdit(this);
    kierowca_->setObjectName(u"kierowca"_s);
    // The driver id cannot be typed: it is read-only and takes no focus, and only setDriver fills
    // it, from the chooser or from the loaded route.
    kierowca_->setReadOnly(true);
    kierowca_->setFocusPolicy(Qt::NoFocus);
    kierowca_->setMaximumWidth(digit * 10 + 16);
    driverName_ = new QLabel(this);
    driverName_->setObjectName(u"kierowcaNazwa"_s);
    driverButton_ = new QPushButton(u"Wybierz kierowcę z katalogu"_s, this);
    driverButton_->setAutoDefault(false);
    zmiana_ = ui::numberEdit(this, widthOf("zmiana"), 0);
    zmiana_->setObjectName(u"zmiana"_s);
    zmiana_->setMaximumWidth(digit * 8 + 16);

    auto* form = new QFormLayout;
    form->addRow(u"Numer trasy:"_s, numer_);
    form->addRow(u"Data wyjazdu:"_s, new QLabel(data_.toString(u"dd-MM-yyyy"_s), this));
    form->addRow(u"Godzina wyjazdu:"_s, godzina_);
    form->addRow(u"Nazwa trasy:"_s, nazwa_);
    auto* driver = new QHBoxLayout;
    driver->addWidget(kierowca_);
    driver->addWidget(driverName_, 1);
    driver->addWidget(driverButton_);
    form->addRow(u"Kierowca:"_s, driver);
    form->addRow(u"Zmiana produkcyjna:"_s, zmiana_);
    body()->addLayout(form);

    // Every change of the driver id redraws the driver's name next to it.
    connect(kierowca_, &QLineEdit::textChanged, this, [this] { ui::guarded(this, [this] { showDriver(); }); });
    connect(driverButton_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            // The catalogue opens in mode 1, the drivers chooser for the route form.
            ui::openChooser(new TForma102(this, 1), 1, [this](const QSqlRecord& r) {
                setDriver(r.value(u"id"_s).toLongLong());
                return true;
            });
        });
    });

    if (adding_) {
        numer_->setFocus();
    } else {
        const auto r = orders::loadRoute(data_, numer);
        if (!r) throw store::DbError(QString::fromUtf8(orders::kMsgBrakNumeru));
        numer_->setText(QString::number(r->numer));
        // When changing a route, the number is its key on the date and stays read-only.
        numer_->setReadOnly(true);
        numer_->setFocusPolicy(Qt::NoFocus);
        ui::setNumber(godzina_, r->godzina, 0);
        nazwa_->setText(r->nazwa);
        // Filling the id here fires textChanged, so showDriver puts the loaded driver's name in
        // the label.
        setDriver(r->kierowca);
        zmiana_->setText(QString::number(r->zmiana));
        // saved_ holds the loaded number, so savedNumber() is set even before a save.
        saved_ = r->numer;
        godzina_->setFocus();
    }
}

// Id 0 empties the field instead of showing 0.
void TForm54::setDriver(qint64 id) { kierowca_->setText(id == 0 ? QString() : QString::number(id)); }

void TForm54::showDriver() {
    const qint64 id = kierowca_->text().toLongLong();
    // Empty or non-numeric text converts to 0 and skips the lookup; trimming drops the lone space,
    // so a driver with only a surname shows no leading space and no driver shows an empty label.
    const auto [imie, nazwisko] = id == 0 ? std::pair<QString, QString>{} : orders::driverName(id);
    driverName_->setText((imie + QLatin1Char(' ') + nazwisko).trimmed());
}

bool TForm54::save() {
    // The fields go on as raw text; addRoute and changeRoute check them and report a failed check
    // as a store::Refusal.
    const orders::RouteFields f{numer_->text(), godzina_->text(), nazwa_->text(), kierowca_->text(), zmiana_->text()};
    try {
        if (adding_)
            orders::addRoute(data_, f);
        else
            orders::changeRoute(data_, f);
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
        // The refusal's field chooses where focus goes: kierowca goes to the chooser button
        // because its field takes no focus, and any other or empty field name goes to the number.
        QWidget* focus = r.field == QLatin1String("godzina")    ? static_cast<QWidget*>(godzina_)
                         : r.field == QLatin1String("nazwa")    ? static_cast<QWidget*>(nazwa_)
                         : r.field == QLatin1String("kierowca") ? static_cast<QWidget*>(driverButton_)
                                                                : static_cast<QWidget*>(numer_);
        if (!focus->hasFocus()) focus->setFocus();
        return false;
    }
    // saved_ is taken from the trimmed number text only after a successful save; a refusal returns
    // false and leaves it unchanged.
    saved_ = numer_->text().trimmed().toInt();
    return true;
}
