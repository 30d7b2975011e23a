// TForm34, "Zamówienia stałe - ...": one contractor's standing order.
#include "orders/forms/contractor_order.h"

#include "orders/forms/contractor_pick.h"
#include "orders/forms/order_line_editor.h"
#include "orders/routes.h"
#include "base/run_state.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QComboBox>
#include <algorithm>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm34::TForm34(QWidget* parent, const orders::OrderSet& set, qint64 contractor)
    : ui::ListForm(parent, u"Zamówienia stałe - "_s + set.label), set_(set), contractor_(contractor) {
    setObjectName(u"TForm34"_s);

    // " Informacje o kontrahencie: "
    auto* info = new QGroupBox(u" Informacje o kontrahencie: "_s, this);
    info_ = info;
    auto* form = new QFormLayout(info);
    // These object names are the keys contractorLabel looks the labels up by, so they must match
    // the names showInfo and editLine use.
    const char* const names[] = {"numer", "kkod", "nazwa1", "nazwa2", "nazwa3"};
    const QString captions[] = {u"Indeks:"_s, u"Kod:"_s, u"Nazwa:"_s, QString(),
                                QString()};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(info);
        l->setObjectName(QString::fromLatin1(names[i]));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(captions[i], l);
    }
    body()->insertWidget(0, info);

    // "Trasa:" with the route of each course and "Typ:", shown when routes are in use.
    auto* panel = new QGroupBox(this);
    routePanel_ = panel;
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(u"Trasa:"_s, panel));
    // Each route field takes up to 5 digits and starts at "0", so an order without saved routes
    // saves zeros.
    for (size_t i = 0; i < 6; ++i) {
        routes_[i] = ui::numberEdit(panel, 5, 0);
        routes_[i]->setObjectName(u"t%1"_s.arg(i + 1));
        routes_[i]->setMaximumWidth(fontMetrics().horizontalAdvance(u"00000"_s) + 20);
        routes_[i]->setText(u"0"_s);
        routes_[i]->setToolTip(u"Kurs %1"_s.arg(i + 1));
        auto* course = new QLabel(u"%1:"_s.arg(i + 1), panel);
        course->setBuddy(routes_[i]);
        row->addSpacing(6);
        row->addWidget(course);
        row->addWidget(routes_[i]);
    }
    row->addSpacing(16);
    row->addWidget(new QLabel(u"Typ:"_s, panel));
    typ_ = new QComboBox(panel);
    typ_->setObjectName(u"typ"_s);
    typ_->addItems({u"Faktura"_s, u"Paragon"_s});
    row->addWidget(typ_);
    row->addStretch();
    body()->insertWidget(1, panel);
    panel->setVisible(orders::routesInUse());

    deleteAll_ = addKeyButton(u"Usuń wszystkie pozycje"_s, {}, [this] { deleteAll(); });
    document_ = addKeyButton(u"Zrób DD"_s, {}, [this] { makeDocument(); });
    // Removing and re-adding the back button moves it after the two buttons just added.
    keyBar()->removeWidget(backButton());
    keyBar()->addWidget(backButton());

    if (contractor_ != 0) {
        const auto c = orders::contractorOrder(set_, contractor_);
        const auto k = orders::contractorInfo(contractor_);
        // When the catalogue has no record of the contractor, only the number is shown. The
        // own-shop flag is taken from the order, or is 0 when there is no order either.
        showInfo(k ? *k : orders::ContractorInfo{contractor_, {}, {}, {}, {}, c ? c->wlasny : 0});
        if (c) {
            for (size_t i = 0; i < 6; ++i) routes_[i]->setText(QString::number(c->trasy[i]));
            // Only the document kind "PA" selects "Paragon"; any other value selects "Faktura".
            typ_->setCurrentIndex(c->dd == QLatin1String("PA") ? 1 : 0);
        }
    } else {
        document_->hide();  // no document while a new order is being entered
    }
    const bool byName = orders::sortByName();
    // The lines query is bound to contractor_, which is 0 for a new order; setContractor rebinds
    // it once a contractor is chosen.
    const orders::ListQuery q = orders::contractorLinesQuery(set_, contractor_, byName);
    // The index and the code each under its own heading, as on the order screen.
    std::vector<ui::ListColumn> columns{{u"nr_towaru"_s, u"Indeks"_s, 70},
                                        {u"tkod"_s, u"Kod"_s, 90},
                                        {u"nazwa"_s, u"Nazwa wyrobu"_s, 300}};
    const char* const quantities[] = {"ilosc", "k2", "k3", "k4", "k5", "k6"};
    for (int i = 0; i < 6; ++i)
        columns.push_back({QString::fromLatin1(quantities[i]), u"Kurs: %1"_s.arg(i + 1), 70});
    setQuery(q.sql, q.params, std::move(columns));
    grid()->horizontalHeader()->setStretchLastSection(false);
    // Only the product name column (index 2) stretches; the quantity columns keep their 70-pixel
    // width.
    grid()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(this, &ui::ListForm::currentChanged, this, [this] {
        deleteAll_->setEnabled(hasRows());
        // The document button needs both rows and a lent form, chosen by the same own-shop test as
        // makeDocument.
        document_->setEnabled(hasRows() && ui::isLent(wlasny_ == 1 ? ui::lent::kDeliveryNoteFromOrder
                                                                   : ui::lent::kReleaseFromOrder));
    });
    // Emitted once here so that both buttons start in the right state before any row is current.
    Q_EMIT currentChanged();
    resize(900, 600);
    grid()->setFocus();
}

// Finds the info label by the object name given in the constructor.
QLabel* TForm34::contractorLabel(const char* which) const { return info_->findChild<QLabel*>(QString::fromLatin1(which)); }

void TForm34::showInfo(const orders::ContractorInfo& c) {
    contractorLabel("numer")->setText(QString::number(c.numer));
    contractorLabel("kkod")->setText(c.kkod);
    contractorLabel("nazwa1")->setText(c.nazwa1);
    contractorLabel("nazwa2")->setText(c.nazwa2);
    contractorLabel("nazwa3")->setText(c.nazwa3);
    // wlasny_ decides the button text, the lent form that makeDocument opens, and whether a route
    // goes with the document.
    wlasny_ = c.wlasny;
    // An outside contractor ("OBCY") gets a delivery note, an own shop ("WŁASNY") an internal release.
    document_->setText(wlasny_ == 1 ? u"Zrób DD"_s : u"Zrób WW"_s);
}

void TForm34::start() {
    // Only a new order needs the chooser.
    if (contractor_ != 0) return;
    ui::ChooserCallback onChosen = [this](const QSqlRecord& r) {
        const qint64 k = r.value(u"numer"_s).toLongLong();
        // A contractor who already has an order in this set is refused, and the chooser is told
        // the choice was not taken.
        if (orders::hasOrder(set_, k)) {
            ui::warning(this, QString::fromUtf8(orders::kMsgJuzWprowadzone));
            return false;
        }
        const auto c = orders::contractorInfo(k);
        if (!c) return false;
        setContractor(*c);
        return true;
    };
    QDialog* chooser = nullptr;
    if (ui::isLent(ui::lent::kContractors))
        chooser = ui::openLentChooser(ui::lent::kContractors, this, 8, std::move(onChosen));  // all contractors
    else
        chooser = ui::openChooser(new OrderContractorPick(this), 8, std::move(onChosen));
    child_ = chooser;
    // A new order without a contractor cannot take lines: the form closes with its chooser.
    if (chooser)
        connect(chooser, &QDialog::finished, this, [this] {
            // Closes the form only when the chooser ended without a choice being taken.
            if (contractor_ == 0) close();
        });
}

void TForm34::setContractor(const orders::ContractorInfo& c) {
    contractor_ = c.numer;
    showInfo(c);
    for (QLineEdit* r : routes_) r->setText(u"0"_s);
    // Rebinds the lines query to the chosen contractor, so the empty grid now shows that
    // contractor's lines.
    setParams({{u":k"_s, contractor_}});
}

void TForm34::onAdd() {
    // A new order takes no lines until a contractor is chosen.
    if (contractor_ != 0) editLine(QString());
}

void TForm34::onChange() { editLine(current(u"nr_towaru"_s).toString()); }

void TForm34::editLine(const QString& nrTowaru) {
    orders::ContractorInfo c;
    c.numer = contractor_;
    c.kkod = contractorLabel("kkod")->text();
    c.nazwa1 = contractorLabel("nazwa1")->text();
    // The line editor only needs the number, code and first name, so those are read back from the
    // labels.
    auto* ed = new TForm35(this, set_, c, nrTowaru);
    child_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            // After a save the grid is reread and the cursor moves to the edited or added product.
            locate(u"nr_towaru"_s, ed->productIndex());
        });
    });
    ui::openModal(ed);
    // start opens the product chooser only when a line is being added.
    ed->start();
}

void TForm34::onDelete(const QSqlRecord& rec) {
    orders::deleteLine(set_, contractor_, rec.value(u"nr_towaru"_s).toString());
}

bool TForm34::confirmDelete() {
    return ui::question(this, QString::fromUtf8(orders::kMsgUsunPozycje), QString::fromUtf8(orders::kTitleUsunPozycje));
}

void TForm34::deleteAll() {
    if (!hasRows()) return;
    if (!ui::question(this, QString::fromUtf8(orders::kMsgUsunWszystkie), QString::fromUtf8(orders::kTitleUsunPozycje)))
        return;
    orders::deleteAllLines(set_, contractor_);
    refresh();
}

void TForm34::makeDocument() {
    if (!hasRows()) return;
    ui::FormRequest r;
    // The form's parent opens the document, because this form closes before the document opens.
    r.caller = parentWidget();
    r.args.insert(u"contractor"_s, contractor_);
    const char* key = ui::lent::kReleaseFromOrder;
    if (wlasny_ == 1) {
        key = ui::lent::kDeliveryNoteFromOrder;
        // The route of the current course ("Kurs:" of the main window) goes with the note.
        const int kurs = std::clamp(base::run().kurs, 1, 6);
        r.args.insert(u"route"_s, orders::routesInUse() ? routeField(kurs)->text().toInt() : 0);
    }
    if (!ui::isLent(key)) return;
    // Closing first runs done, which saves the routes and the document kind before the document
    // form opens.
    close();
    ui::openLent(key, r);
}

void TForm34::done(int r) {
    // The flag limits the save and the signal to the first call of done, however often done is
    // reached.
    if (!closing_) {
        closing_ = true;
        // The contractor-level values are saved whatever closed the form; there is no cancel.
        if (contractor_ != 0) {
            std::array<int, 6> trasy{};
            // Empty or non-numeric route text is saved as 0.
            for (size_t i = 0; i < 6; ++i) trasy[i] = routes_[i]->text().toInt();
            ui::guarded(this, [&] {
                // The combo text ("Faktura" or "Paragon") is turned into the stored document kind.
                orders::saveContractorValues(set_, contractor_, trasy, orders::documentKindOf(typ_->currentText()));
            });
        }
        // Emitted even when no contractor was chosen, with 0.
        Q_EMIT contractorClosed(contractor_);
    }
    ui::ListForm::done(r);
}
