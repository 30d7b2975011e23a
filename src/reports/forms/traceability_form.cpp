/*
 * A lot-tracing dialog that works in one of two directions, chosen by a pair of radio buttons. It
 * either follows a raw material's lot forward to customers, or follows a customer's day back to
 * lots. The F4 and F5 choosers fill the form's state through setRawMaterial and setCustomer, and
 * each one switches the direction to match. F3 preview and F2 print both call ready() first, then
 * run the trace inside ui::guarded. Preview shows the result as a landscape HTML report; print
 * passes it as a producer to TForma91::open. registerTraceabilityCommands lends the dialog under
 * "sledzenie_partii".
 */
#include "reports/forms/traceability_form.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "reports/traceability.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace reports {
namespace {

// The product chooser's mode and kind for raw materials, the contractor chooser's for customers.
constexpr int kProductMode = 1;
constexpr int kContractorMode = 1;

}  // namespace

TfSledzeniePartii::TfSledzeniePartii(QWidget* parent) : ui::Form(parent, u"Śledzenie partii surowca"_s) {
    setObjectName(u"TfSledzeniePartii"_s);
    auto* grid = new QGridLayout;
    // The two radio buttons receive the same parent once the grid is installed in body(), so Qt's
    // auto-exclusivity makes them a single choice. By lot is the default.
    byLot_ = new QRadioButton(u"Od partii surowca do odbiorców"_s);
    byCustomer_ = new QRadioButton(u"Od odbiorcy i dnia do partii surowców"_s);
    byLot_->setChecked(true);
    grid->addWidget(byLot_, 0, 0, 1, 3);
    material_ = new QLabel;
    material_->setObjectName(u"surowiec"_s);
    material_->setMinimumWidth(320);
    auto* chooseMaterial = new QPushButton(u"F4 - Surowiec"_s);
    connect(chooseMaterial, &QPushButton::clicked, this, [this] {
        // The mode switches to by lot before the chooser opens, so it stays switched even if
        // nothing is chosen.
        byLot_->setChecked(true);
        // The product chooser opens with its "kind" parameter set to "S"; the callback stores the
        // trimmed index and name.
        ui::openLentChooser(ui::lent::kProducts, this, kProductMode, [this](const QSqlRecord& r) {
            setRawMaterial(r.value(u"indeks"_s).toString().trimmed(), r.value(u"nazwa"_s).toString().trimmed());
            return true;
        }, {{u"kind"_s, u"S"_s}});
    });
    ui::bindKey(this, chooseMaterial, Qt::Key_F4);
    grid->addWidget(new QLabel(u"Surowiec:"_s), 1, 0);
    grid->addWidget(material_, 1, 1);
    grid->addWidget(chooseMaterial, 1, 2);
    lots_ = new QComboBox;
    lots_->setObjectName(u"partia"_s);
    grid->addWidget(new QLabel(u"Partia:"_s), 2, 0);
    grid->addWidget(lots_, 2, 1);

    grid->addWidget(byCustomer_, 3, 0, 1, 3);
    customer_ = new QLabel;
    customer_->setObjectName(u"odbiorca"_s);
    auto* chooseCustomer = new QPushButton(u"F5 - Odbiorca"_s);
    connect(chooseCustomer, &QPushButton::clicked, this, [this] {
        byCustomer_->setChecked(true);
        ui::openLentChooser(ui::lent::kContractors, this, kContractorMode, [this](const QSqlRecord& r) {
            setCustomer(r.value(u"numer"_s).toLongLong(), r.value(u"nazwa1"_s).toString().trimmed());
            return true;
        });
    });
    ui::bindKey(this, chooseCustomer, Qt::Key_F5);
    grid->addWidget(new QLabel(u"Odbiorca:"_s), 4, 0);
    grid->addWidget(customer_, 4, 1);
    grid->addWidget(chooseCustomer, 4, 2);
    // The day is used only in the by-customer direction and starts at the working date.
    day_ = new QDateEdit(base::workingDate());
    day_->setObjectName(u"dzien"_s);
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(u"dd-MM-yyyy"_s);
    grid->addWidget(new QLabel(u"Dzień:"_s), 5, 0);
    grid->addWidget(day_, 5, 1);
    auto* rule = new QLabel(traceRule());
    rule->setWordWrap(true);
    grid->addWidget(rule, 6, 0, 1, 3);
    body()->addLayout(grid);
    addKeyButton(u"F3 - Podgląd"_s, Qt::Key_F3, [this] { preview(); });
    addKeyButton(u"F2 - Drukuj"_s, Qt::Key_F2, [this] { print(); });
    addKeyButton(u"Esc - Powrót"_s, Qt::Key_Escape, [this] { reject(); });
    resize(640, 360);
}

// The lot list is cleared before it is reloaded, so a lot of the previous material never stays
// selectable. If lotsOf adds nothing, the combo stays empty and ready() refuses the by-lot
// direction.
void TfSledzeniePartii::setRawMaterial(const QString& indeks, const QString& nazwa) {
    indeks_ = indeks;
    material_->setText(indeks + u" "_s + nazwa);
    lots_->clear();
    ui::guarded(this, [&] { lots_->addItems(lotsOf(indeks)); });
}

// kontrahent_ stays 0 until a customer is chosen, and ready() treats 0 as "no customer".
void TfSledzeniePartii::setCustomer(qint64 numer, const QString& nazwa) {
    kontrahent_ = numer;
    customer_->setText(QString::number(numer) + u" "_s + nazwa);
}

// Checks only the inputs of the selected direction; the day is never checked. For example, a
// material whose lotsOf returned no lots leaves currentText empty, so the by-lot direction shows
// the message and stops.
bool TfSledzeniePartii::ready() {
    if (byLot_->isChecked() && (indeks_.isEmpty() || lots_->currentText().isEmpty())) {
        ui::info(this, u"Wybierz surowiec i jego partię !!!"_s);
        return false;
    }
    if (byCustomer_->isChecked() && kontrahent_ == 0) {
        ui::info(this, u"Wybierz odbiorcę !!!"_s);
        return false;
    }
    return true;
}

// The trace runs again on each preview, so it always reflects the current selection and data.
void TfSledzeniePartii::preview() {
    if (!ready()) return;
    ui::guarded(this, [&] {
        if (byLot_->isChecked())
            ui::showReport(this, windowTitle(), lotTraceHtml(traceLot(indeks_, lots_->currentText())), QPageLayout::Landscape);
        else
            ui::showReport(this, windowTitle(), customerTraceHtml(traceCustomer(kontrahent_, day_->date())),
                           QPageLayout::Landscape);
    });
}

// The trace is computed here, when F2 is pressed. The producer receives its result rather than
// running the query itself.
void TfSledzeniePartii::print() {
    if (!ready()) return;
    ui::guarded(this, [&] {
        if (byLot_->isChecked())
            TForma91::open(this, kTraceKind, lotTraceProducer(traceLot(indeks_, lots_->currentText())));
        else
            TForma91::open(this, kTraceKind, customerTraceProducer(traceCustomer(kontrahent_, day_->date())));
    });
}

void registerTraceabilityCommands() {
    // Each call creates a new modal dialog parented to the given widget.
    ui::lendForm(u"sledzenie_partii"_s, [](QWidget* w) { ui::openModal(new TfSledzeniePartii(w)); });
}

}  // namespace reports
