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

TForm34::TForm34(QWidget* parent, const orders::OrderSet& set, qint64 contractor)
    : ui::ListForm(parent, QStringLiteral("Zamówienia stałe - ") + set.label), set_(set), contractor_(contractor) {
    setObjectName(QStringLiteral("TForm34"));

    // " Informacje o kontrahencie: "
    auto* info = new QGroupBox(QStringLiteral(" Informacje o kontrahencie: "), this);
    info_ = info;
    auto* form = new QFormLayout(info);
    const char* const names[] = {"numer", "kkod", "nazwa1", "nazwa2", "nazwa3"};
    const QString captions[] = {QStringLiteral("Indeks:"), QStringLiteral("Kod:"), QStringLiteral("Nazwa:"), QString(),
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
    row->addWidget(new QLabel(QStringLiteral("Trasa:"), panel));
    for (size_t i = 0; i < 6; ++i) {
        routes_[i] = ui::numberEdit(panel, 5, 0);
        routes_[i]->setObjectName(QStringLiteral("t%1").arg(i + 1));
        routes_[i]->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 20);
        routes_[i]->setText(QStringLiteral("0"));
        routes_[i]->setToolTip(QStringLiteral("Kurs %1").arg(i + 1));
        auto* course = new QLabel(QStringLiteral("%1:").arg(i + 1), panel);
        course->setBuddy(routes_[i]);
        row->addSpacing(6);
        row->addWidget(course);
        row->addWidget(routes_[i]);
    }
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("Typ:"), panel));
    typ_ = new QComboBox(panel);
    typ_->setObjectName(QStringLiteral("typ"));
    typ_->addItems({QStringLiteral("Faktura"), QStringLiteral("Paragon")});
    row->addWidget(typ_);
    row->addStretch();
    body()->insertWidget(1, panel);
    panel->setVisible(orders::routesInUse());

    deleteAll_ = addKeyButton(QStringLiteral("Usuń wszystkie pozycje"), {}, [this] { deleteAll(); });
    document_ = addKeyButton(QStringLiteral("Zrób DD"), {}, [this] { makeDocument(); });
    keyBar()->removeWidget(backButton());
    keyBar()->addWidget(backButton());

    if (contractor_ != 0) {
        const auto c = orders::contractorOrder(set_, contractor_);
        const auto k = orders::contractorInfo(contractor_);
        showInfo(k ? *k : orders::ContractorInfo{contractor_, {}, {}, {}, {}, c ? c->wlasny : 0});
        if (c) {
            for (size_t i = 0; i < 6; ++i) routes_[i]->setText(QString::number(c->trasy[i]));
            typ_->setCurrentIndex(c->dd == QLatin1String("PA") ? 1 : 0);
        }
    } else {
        document_->hide();  // no document while a new order is being entered
    }
    const bool byName = orders::sortByName();
    const orders::ListQuery q = orders::contractorLinesQuery(set_, contractor_, byName);
    // The index and the code each under its own heading, as on the order screen.
    std::vector<ui::ListColumn> columns{{QStringLiteral("nr_towaru"), QStringLiteral("Indeks"), 70},
                                        {QStringLiteral("tkod"), QStringLiteral("Kod"), 90},
                                        {QStringLiteral("nazwa"), QStringLiteral("Nazwa wyrobu"), 300}};
    const char* const quantities[] = {"ilosc", "k2", "k3", "k4", "k5", "k6"};
    for (int i = 0; i < 6; ++i)
        columns.push_back({QString::fromLatin1(quantities[i]), QStringLiteral("Kurs: %1").arg(i + 1), 70});
    setQuery(q.sql, q.params, std::move(columns));
    grid()->horizontalHeader()->setStretchLastSection(false);
    grid()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(this, &ui::ListForm::currentChanged, this, [this] {
        deleteAll_->setEnabled(hasRows());
        document_->setEnabled(hasRows() && ui::isLent(wlasny_ == 1 ? ui::lent::kDeliveryNoteFromOrder
                                                                   : ui::lent::kReleaseFromOrder));
    });
    Q_EMIT currentChanged();
    resize(900, 600);
    grid()->setFocus();
}

QLabel* TForm34::contractorLabel(const char* which) const { return info_->findChild<QLabel*>(QString::fromLatin1(which)); }

void TForm34::showInfo(const orders::ContractorInfo& c) {
    contractorLabel("numer")->setText(QString::number(c.numer));
    contractorLabel("kkod")->setText(c.kkod);
    contractorLabel("nazwa1")->setText(c.nazwa1);
    contractorLabel("nazwa2")->setText(c.nazwa2);
    contractorLabel("nazwa3")->setText(c.nazwa3);
    wlasny_ = c.wlasny;
    // An outside contractor ("OBCY") gets a delivery note, an own shop ("WŁASNY") an internal release.
    document_->setText(wlasny_ == 1 ? QStringLiteral("Zrób DD") : QStringLiteral("Zrób WW"));
}

void TForm34::start() {
    if (contractor_ != 0) return;
    ui::ChooserCallback onChosen = [this](const QSqlRecord& r) {
        const qint64 k = r.value(QStringLiteral("numer")).toLongLong();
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
            if (contractor_ == 0) close();
        });
}

void TForm34::setContractor(const orders::ContractorInfo& c) {
    contractor_ = c.numer;
    showInfo(c);
    for (QLineEdit* r : routes_) r->setText(QStringLiteral("0"));
    setParams({{QStringLiteral(":k"), contractor_}});
}

void TForm34::onAdd() {
    if (contractor_ != 0) editLine(QString());
}

void TForm34::onChange() { editLine(current(QStringLiteral("nr_towaru")).toString()); }

void TForm34::editLine(const QString& nrTowaru) {
    orders::ContractorInfo c;
    c.numer = contractor_;
    c.kkod = contractorLabel("kkod")->text();
    c.nazwa1 = contractorLabel("nazwa1")->text();
    auto* ed = new TForm35(this, set_, c, nrTowaru);
    child_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(QStringLiteral("nr_towaru"), ed->productIndex());
        });
    });
    ui::openModal(ed);
    ed->start();
}

void TForm34::onDelete(const QSqlRecord& rec) {
    orders::deleteLine(set_, contractor_, rec.value(QStringLiteral("nr_towaru")).toString());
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
    r.caller = parentWidget();
    r.args.insert(QStringLiteral("contractor"), contractor_);
    const char* key = ui::lent::kReleaseFromOrder;
    if (wlasny_ == 1) {
        key = ui::lent::kDeliveryNoteFromOrder;
        // The route of the current course ("Kurs:" of the main window) goes with the note.
        const int kurs = std::clamp(base::run().kurs, 1, 6);
        r.args.insert(QStringLiteral("route"), orders::routesInUse() ? routeField(kurs)->text().toInt() : 0);
    }
    if (!ui::isLent(key)) return;
    close();
    ui::openLent(key, r);
}

void TForm34::done(int r) {
    if (!closing_) {
        closing_ = true;
        // The contractor-level values are saved whatever closed the form; there is no cancel.
        if (contractor_ != 0) {
            std::array<int, 6> trasy{};
            for (size_t i = 0; i < 6; ++i) trasy[i] = routes_[i]->text().toInt();
            ui::guarded(this, [&] {
                orders::saveContractorValues(set_, contractor_, trasy, orders::documentKindOf(typ_->currentText()));
            });
        }
        Q_EMIT contractorClosed(contractor_);
    }
    ui::ListForm::done(r);
}
