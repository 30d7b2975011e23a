// TForma133 and TForma134, the packaging balance of a contractor.
#include "delivery/forms/packaging_register.h"

#include "delivery/forms/widgets.h"
#include "delivery/packaging.h"
#include "orders/standing_orders.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;
using delivery::forms::valueField;

// The contractor box is filled once here. The number is always shown; kkod and the three names
// stay empty when contractorInfo finds nothing.
TForma133::TForma133(QWidget* parent, qint64 kontrahent)
    : ui::ListForm(parent, QString::fromUtf8(delivery::kCaptionOpakowania)), kontrahent_(kontrahent) {
    setObjectName(u"TForma133"_s);
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    auto* first = new QHBoxLayout;
    first->addWidget(valueField(box, "numer", 8));
    first->addWidget(valueField(box, "kkod", 12));
    first->addStretch();
    form->addRow(u"Kontrahent:"_s, first);
    form->addRow(QString(), valueField(box, "nazwa1", 50));
    form->addRow(QString(), valueField(box, "nazwa2", 50));
    form->addRow(QString(), valueField(box, "nazwa3", 50));
    body()->insertWidget(0, box);
    const auto k = orders::contractorInfo(kontrahent_);
    contractorField("numer")->setText(QString::number(kontrahent_));
    if (k) {
        contractorField("kkod")->setText(k->kkod);
        contractorField("nazwa1")->setText(k->nazwa1);
        contractorField("nazwa2")->setText(k->nazwa2);
        contractorField("nazwa3")->setText(k->nazwa3);
    }
    const orders::ListQuery q = delivery::packagingListQuery(kontrahent_);
    setQuery(q.sql, q.params,
             {{u"idopak"_s, u"Indeks"_s, 70},
              {u"tkod"_s, u"Kod"_s, 90},
              {u"nazwa"_s, u"Nazwa opakowania"_s, 300},
              {u"bz"_s, u"Stan"_s, 90, 0},
              {u"jm"_s, u"J.m."_s, 50}});
    // The name column (index 2) takes the spare width instead of the last column, so J.m. keeps
    // its 50 px.
    grid()->horizontalHeader()->setStretchLastSection(false);
    grid()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    resize(720, 520);
    grid()->setFocus();
}

// Returns the form so the opener can track it, as TForm42 does through its child_ pointer.
TForma133* TForma133::open(QWidget* opener, qint64 kontrahent) {
    auto* f = new TForma133(opener, kontrahent);
    ui::openModal(f);
    return f;
}

// Finds the field by object name; a name not used in the box gives nullptr.
QLineEdit* TForma133::contractorField(const char* which) const { return findChild<QLineEdit*>(QString::fromLatin1(which)); }

// The chooser runs in packaging mode 'O' for this contractor, and each pick is handed to
// pickPackaging.
void TForma133::onAdd() {
    child_ = delivery::forms::chooseProduct(
        this, QLatin1Char('O'), delivery::kPackagingPickMode, kontrahent_, [this](const QSqlRecord& r) {
            return pickPackaging(r.value(u"indeks"_s).toString(), r.value(u"tkod"_s).toString(),
                                 r.value(u"nazwa"_s).toString());
        });
}

// A kind the contractor already holds is refused and the chooser stays in use. The lambda captures
// the three strings by value because the caller's references need not outlive this call. A new
// entry starts from a balance of 0.
bool TForma133::pickPackaging(const QString& indeks, const QString& tkod, const QString& nazwa) {
    if (delivery::hasPackaging(kontrahent_, indeks)) {
        ui::warning(this, QString::fromUtf8(delivery::kMsgOpakowanieJuzJest));
        return false;
    }
    // The entry form opens once the chooser has closed.
    QTimer::singleShot(0, this, [this, indeks, tkod, nazwa] {
        ui::guarded(this, [&] { edit(indeks, tkod, nazwa, 0, true); });
    });
    return true;
}

// The current stored balance bz becomes the entry form's opening balance.
void TForma133::onChange() {
    edit(current(u"idopak"_s).toString(), current(u"tkod"_s).toString(), current(u"nazwa"_s).toString(),
         current(u"bz"_s).toDouble(), false);
}

// idopak is captured by value, so after acceptance the refreshed list can return to the entry that
// was saved.
void TForma133::edit(const QString& idopak, const QString& tkod, const QString& nazwa, double bo, bool adding) {
    auto* f = new TForma134(this, kontrahent_, idopak, tkod, nazwa, bo, adding);
    child_ = f;
    connect(f, &QDialog::accepted, this, [this, idopak] {
        ui::guarded(this, [&] {
            refresh();
            locate(u"idopak"_s, idopak);
        });
    });
    ui::openModal(f);
}

bool TForma133::confirmDelete() {
    return ui::question(this, QString::fromUtf8(delivery::kMsgUsunOpakowanie),
                        QString::fromUtf8(delivery::kTitleUsunOpakowanie));
}

// The entry is deleted by contractor and packaging index idopak.
void TForma133::onDelete(const QSqlRecord& rec) { delivery::deletePackaging(kontrahent_, rec.value(u"idopak"_s).toString()); }

// ---- TForma134 -------------------------------------------------------------------------------

TForma134::TForma134(QWidget* parent, qint64 kontrahent, const QString& idopak, const QString& tkod,
                     const QString& nazwa, double bo, bool adding)
    : ui::EditorForm(parent, QString::fromUtf8(delivery::kCaptionOpakowanieWpis)),
      kontrahent_(kontrahent), idopak_(idopak), boValue_(adding ? 0 : bo), adding_(adding) {
    // The opening balance is forced to 0 when adding, whatever bo was passed.
    setObjectName(u"TForma134"_s);
    auto* form = new QFormLayout;
    auto* opak = new QHBoxLayout;
    QLineEdit* indeks = valueField(this, "idopak", 6);
    indeks->setText(idopak);
    QLineEdit* kod = valueField(this, "tkod", 9);
    kod->setText(tkod);
    QLineEdit* nazwaField = valueField(this, "nazwa", 32);
    nazwaField->setText(nazwa);
    opak->addWidget(indeks);
    opak->addWidget(kod);
    opak->addWidget(nazwaField, 1);
    form->addRow(u"Opakowanie:"_s, opak);
    body()->addLayout(form);

    auto* box = new QGroupBox(u" Obrót: "_s, this);
    auto* obrot = new QFormLayout(box);
    bo_ = valueField(box, "bo", 12);
    bo_->setAlignment(Qt::AlignRight);
    wydano_ = ui::numberEdit(box, 14, 4);
    wydano_->setObjectName(u"wydano"_s);
    zwrocono_ = ui::numberEdit(box, 14, 4);
    zwrocono_->setObjectName(u"zwrocono"_s);
    bz_ = valueField(box, "bz", 12);
    bz_->setAlignment(Qt::AlignRight);
    // One width, taken from a ten-digit, four-decimal sample plus 16 px, is shared by all four
    // number fields.
    const int w = wydano_->fontMetrics().horizontalAdvance(u"0000000000.0000"_s) + 16;
    for (QLineEdit* e : {bo_, wydano_, zwrocono_, bz_}) e->setMaximumWidth(w);
    obrot->addRow(u"Stan przed (B.O.):"_s, bo_);
    obrot->addRow(u"Wydano:"_s, wydano_);
    obrot->addRow(u"Zwrócono:"_s, zwrocono_);
    obrot->addRow(u"Stan po (B.Z.):"_s, bz_);
    body()->addWidget(box);

    // Issued and returned start at 0, so the first closing balance shown equals the opening
    // balance.
    bo_->setText(delivery::forms::quantityText(boValue_));
    wydano_->setText(u"0"_s);
    zwrocono_->setText(u"0"_s);
    // Every keystroke recomputes the closing balance; numberSoFar lets partial input count. The
    // direct call below shows bz before any edit.
    connect(wydano_, &QLineEdit::textChanged, this, &TForma134::recompute);
    connect(zwrocono_, &QLineEdit::textChanged, this, &TForma134::recompute);
    recompute();
    wydano_->setFocus();
}

void TForma134::recompute() {
    bz_->setText(delivery::forms::quantityText(
        delivery::closingBalance(boValue_, ui::numberSoFar(wydano_), ui::numberSoFar(zwrocono_))));
}

// Only the issued and returned amounts are passed on. The bz field is for display only and is not
// read here.
bool TForma134::save() {
    const double w = ui::numberValue(wydano_);
    const double z = ui::numberValue(zwrocono_);
    if (adding_)
        delivery::addPackaging(kontrahent_, idopak_, w, z);
    else
        delivery::changePackaging(kontrahent_, idopak_, w, z);
    return true;
}
