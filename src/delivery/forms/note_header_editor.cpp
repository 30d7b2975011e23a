// TForm68, the header change of a saved delivery note.
#include "delivery/forms/note_header_editor.h"

#include "delivery/forms/widgets.h"
#include "delivery/notes.h"
#include "ui/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
// The route chooser's mode for the header change.
constexpr int kRouteModeHeader = 5;
}  // namespace

// The note's present header is read once through headerChangeOf and spread over the fields; save
// builds a fresh HeaderChange from the same five fields, so each value shown here is written back
// on F6, changed or not.
TForm68::TForm68(QWidget* parent, qint64 numer) : ui::EditorForm(parent, u"Zmiana DD"_s), numer_(numer) {
    setObjectName(u"TForm68"_s);
    const delivery::HeaderChange h = delivery::headerChangeOf(numer_);
    auto* form = new QFormLayout;
    auto* nr = new QLabel(QString::number(numer_), this);
    nr->setObjectName(u"numer"_s);
    QFont f = nr->font();
    f.setBold(true);
    nr->setFont(f);
    form->addRow(u"Dowód Dostawy nr:"_s, nr);
    data_ = delivery::forms::dateField(this, "data", h.data);
    form->addRow(u"Data wystawienia:"_s, data_);
    const delivery::forms::RouteField route = delivery::forms::routeField(this, kRouteModeHeader);
    trasa_ = route.edit;
    trasa_->setText(QString::number(h.trasa));
    form->addRow(u"Numer trasy:"_s, route.layout);
    wplacono_ = ui::numberEdit(this, 12, 2, true);
    wplacono_->setObjectName(u"wplacono"_s);
    // The paid field is sized to a thirteen-character sample of digits plus a small margin rather
    // than stretched by the form layout.
    wplacono_->setMaximumWidth(wplacono_->fontMetrics().horizontalAdvance(u"0000000000.00"_s) + 16);
    ui::setNumber(wplacono_, h.wplacono, 2);
    form->addRow(u"Wpłacono:"_s, wplacono_);
    if (!h.zatwierdz) {
        // Before approval the paid amount is the approval's to set: the field is closed and says
        // why and where a collected payment goes.
        wplacono_->setReadOnly(true);
        wplacono_->setFocusPolicy(Qt::NoFocus);
        auto* why = new QLabel(QString::fromUtf8(delivery::kMsgWplataPrzedZatwierdzeniem), this);
        why->setObjectName(u"wplaconoInfo"_s);
        why->setWordWrap(true);
        why->setMaximumWidth(420);
        form->addRow(QString(), why);
    }
    zatwierdz_ = new QCheckBox(u"Dokument zatwierdzony"_s, this);
    zatwierdz_->setObjectName(u"zatwierdz"_s);
    zatwierdz_->setChecked(h.zatwierdz);
    form->addRow(QString(), zatwierdz_);
    typ_ = new QComboBox(this);
    typ_->setObjectName(u"typ"_s);
    typ_->addItems({u"Faktura"_s, u"Paragon"_s});
    // Index 1 is shown only when the stored status equals kStatusParagon; any other stored status
    // shows "Faktura", and save then writes kStatusFaktura for it.
    typ_->setCurrentIndex(h.status == QLatin1String(delivery::kStatusParagon) ? 1 : 0);
    form->addRow(u"Typ:"_s, typ_);
    body()->addLayout(form);
    // The issue date takes the first focus.
    data_->setFocus();
}

// All five fields are read back into one HeaderChange and passed to changeHeader in a single call;
// the form reports success whenever that call returns.
bool TForm68::save() {
    delivery::HeaderChange c;
    c.data = data_->date();
    // The route is cast to int, so a fractional value is truncated toward zero, for example 12.7
    // becomes 12.
    c.trasa = static_cast<int>(ui::numberValue(trasa_));
    c.wplacono = ui::numberValue(wplacono_);
    c.zatwierdz = zatwierdz_->isChecked();
    // Mirrors the constructor: combo index 1 maps to kStatusParagon and index 0 to kStatusFaktura.
    c.status = typ_->currentIndex() == 1 ? QString::fromLatin1(delivery::kStatusParagon)
                                         : QString::fromLatin1(delivery::kStatusFaktura);
    delivery::changeHeader(numer_, c);
    return true;
}
