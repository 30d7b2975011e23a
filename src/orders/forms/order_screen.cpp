// TForm80, "Zestawienie wprowadzonych zamówień:": the order screen of one order set.
#include "orders/forms/order_screen.h"

#include "orders/forms/contractor_order.h"
#include "orders/forms/order_copy.h"
#include "orders/forms/order_printouts.h"
#include "orders/forms/route_list.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/rows_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The route column of course i: six route columns all headed "Trasa" would not say which course.
QString trasaCaption(int course) { return u"Trasa\nkurs %1"_s.arg(course); }

}  // namespace

TForm80::TForm80(QWidget* parent, const orders::OrderSet& set)
    : ui::ListForm(parent, u"Zestawienie wprowadzonych zamówień:"_s), set_(set) {
    setObjectName(u"TForm80"_s);
    // The product order is fixed for the life of the screen: byName_ is read once here and passed
    // to every product query in loadProducts.
    byName_ = orders::sortByName();
    offerActions(true, true, false);

    // The order set and the filters above the contractors.
    label_ = new QLabel(set_.label, this);
    label_->setObjectName(u"etykieta"_s);
    QFont big = label_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    label_->setFont(big);
    trasa_ = ui::numberEdit(this, 5, 0);
    trasa_->setObjectName(u"trasa"_s);
    ui::digitsOnly(trasa_);
    trasa_->setMaximumWidth(fontMetrics().horizontalAdvance(u"00000"_s) + 20);
    routeButton_ = new QPushButton(u"Wybierz trasę z listy"_s, this);
    // With auto-default off, the button does not become the one that Enter presses while a filter
    // field has focus.
    routeButton_->setAutoDefault(false);
    kontrahent_ = new QLineEdit(this);
    kontrahent_->setObjectName(u"kontrahent"_s);
    kontrahent_->setMaxLength(30);
    wyrob_ = new QLineEdit(this);
    wyrob_->setObjectName(u"wyrob"_s);
    wyrob_->setMaxLength(30);
    auto* filters = new QHBoxLayout;
    filters->addWidget(label_);
    filters->addSpacing(24);
    filters->addWidget(new QLabel(u"Trasa:"_s, this));
    filters->addWidget(trasa_);
    filters->addWidget(routeButton_);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"Kontrahent:"_s, this));
    filters->addWidget(kontrahent_, 1);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"Wyrób:"_s, this));
    filters->addWidget(wyrob_, 1);
    body()->insertLayout(0, filters);

    // The current contractor's products below the contractors.
    productGrid_ = new QTableView(this);
    productGrid_->setObjectName(u"wyroby"_s);
    products_ = new ui::RowsModel(this);
    productGrid_->setModel(products_);
    productGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    productGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    productGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    productGrid_->setWordWrap(false);
    productGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    productGrid_->verticalHeader()->setDefaultSectionSize(productGrid_->fontMetrics().height() + 6);
    productGrid_->verticalHeader()->hide();
    // The product name takes the width that is left.
    productGrid_->horizontalHeader()->setStretchLastSection(false);
    std::vector<ui::ListColumn> productColumns{{u"nr_towaru"_s, u"Indeks"_s, 70},
                                               {u"tkod"_s, u"Kod"_s, 90},
                                               {u"nazwa"_s, u"Nazwa wyrobu"_s, 300}};
    // The first course quantity column is ilosc and the other five are k2 to k6, while the headers
    // run Kurs1 to Kurs6.
    const char* const quantities[] = {"ilosc", "k2", "k3", "k4", "k5", "k6"};
    for (int i = 0; i < 6; ++i)
        productColumns.push_back({QString::fromLatin1(quantities[i]), u"Kurs%1"_s.arg(i + 1), 70});
    products_->setColumns(std::move(productColumns));
    // Each declared width above zero is copied to the view; a width of zero or less leaves the
    // view's default width for that column.
    for (int i = 0; i < products_->columnCount(); ++i)
        if (const int w = products_->columns()[static_cast<size_t>(i)].width; w > 0) productGrid_->setColumnWidth(i, w);
    // Section 2 is nazwa, so the product name takes the leftover width, since the last section
    // (Kurs6) no longer stretches.
    productGrid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    body()->addWidget(productGrid_, 1);
    // When the Tarn connection closes, the product rows are cleared so none from that connection
    // stay on screen; the hook id is kept so the destructor can remove it.
    closeHook_ = store::Db::addCloseHook(store::Alias::Tarn, [this] { products_->clear(); });

    // Export, import and copying of the order set.
    export_ = new QPushButton(u"Eksport do Excel'a"_s, this);
    import_ = new QPushButton(u"Import z systemu Novix"_s, this);
    copy_ = new QPushButton(u"Kopiowanie zamówień"_s, this);
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {export_, import_, copy_}) {
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    tools->addStretch();
    body()->addLayout(tools);
    // Export and import are enabled only when ui::isLent reports their forms; copying is always
    // enabled.
    export_->setEnabled(ui::isLent(ui::lent::kOrderExport));
    import_->setEnabled(ui::isLent(ui::lent::kOrderImport));

    // Keys: F2 printouts, F4 add, F5 change, F6 acceptance, F7 clear all acceptances, Esc.
    QPushButton* f2 = addKeyButton(u"F2 - Wydruki"_s, QKeySequence(Qt::Key_F2), [this] { printouts(); });
    QPushButton* f6 = addKeyButton(u"F6 - Zaznacz"_s, QKeySequence(Qt::Key_F6), [this] { toggle(); });
    QPushButton* f7 =
        addKeyButton(u"F7 - Odznacz wszystkie"_s, QKeySequence(Qt::Key_F7), [this] { clearAll(); });
    // Each key button is taken out and added again in this list's order, so the bar reads F2, add,
    // change, F6, F7, delete, choose, back whatever order they were created in.
    for (QPushButton* b : {f2, addButton(), changeButton(), f6, f7, deleteButton(), chooseButton(), backButton()}) {
        keyBar()->removeWidget(b);
        keyBar()->addWidget(b);
    }
    // On every current-row change, F6 and F7 follow whether there are rows and the products are
    // reloaded; loadProducts(false) skips the query when the contractor is the one already shown.
    connect(this, &ui::ListForm::currentChanged, this, [f6, f7, this] {
        f6->setEnabled(hasRows());
        f7->setEnabled(hasRows());
        ui::guarded(this, [this] { loadProducts(false); });
    });

    std::vector<ui::ListColumn> columns{{u"akc"_s, u"AKCEPT"_s, 60},
                                        {u"nr_kontrah"_s, u"Indeks"_s, 70},
                                        {u"kkod"_s, u"Kod"_s, 90},
                                        {u"nazwa1"_s, u"Nazwa kontrahenta cz.1"_s, 230},
                                        {u"nazwa2"_s, u"Nazwa kontrahenta cz.2"_s, 190}};
    // One route column per course, t1 to t6, each headed with its course number by trasaCaption.
    for (int i = 1; i <= 6; ++i) columns.push_back({u"t%1"_s.arg(i), trasaCaption(i), 52});
    columns.push_back({u"dd"_s, u"DD"_s, 0});
    // The query is built while the three filter edits are still empty; later filter changes only
    // rebind its parameters through filtersChanged.
    const orders::ListQuery q = orders::contractorQuery(set_, filter());
    setQuery(q.sql, q.params, std::move(columns));
    // The contractors and the products share the height; the first contractor name stretches.
    body()->setStretchFactor(grid(), 1);
    grid()->horizontalHeader()->setStretchLastSection(false);
    // Section 3 is nazwa1, the first part of the contractor name.
    grid()->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    // Typing in either grid edits the contractor-code filter; every filter change rebuilds.
    ui::installTypeAhead(grid(), kontrahent_);
    ui::installTypeAhead(productGrid_, kontrahent_);
    for (QLineEdit* e : {trasa_, kontrahent_, wyrob_})
        connect(e, &QLineEdit::textChanged, this, [this] { ui::guarded(this, [this] { filtersChanged(); }); });
    connect(routeButton_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            ui::openChooser(new TForm53(this), 1, [this](const QSqlRecord& r) {
                // The chosen route's numer goes into the route filter, whose textChanged then
                // refilters the contractors.
                trasa_->setText(r.value(u"numer"_s).toString());
                return true;
            });
        });
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            ui::FormRequest r;
            r.caller = this;
            r.args.insert(u"table"_s, set_.table);
            ui::openLent(ui::lent::kOrderExport, r);
        });
    });
    connect(import_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            ui::FormRequest r;
            r.caller = this;
            r.args.insert(u"table"_s, set_.table);
            // After an import both lists are read again and the contractor that was current stays
            // current when it is still listed.
            r.onDone = [this](const QVariant&) { ui::guarded(this, [this] { rebuild(currentContractor()); }); };
            ui::openLent(ui::lent::kOrderImport, r);
        });
    });
    connect(copy_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { copyOrders(); }); });

    resize(1100, 720);
    grid()->setFocus();
}

// Removes the hook added in the constructor, so a later close of the connection does not call into
// the destroyed form.
TForm80::~TForm80() { store::Db::removeCloseHook(closeHook_); }

orders::OrderFilter TForm80::filter() const {
    // The null checks let filter() run before the edits exist, giving empty strings for the
    // missing ones.
    return {trasa_ ? trasa_->text() : QString(), kontrahent_ ? kontrahent_->text() : QString(),
            wyrob_ ? wyrob_->text() : QString()};
}

qint64 TForm80::currentContractor() const { return current(u"nr_kontrah"_s).toLongLong(); }

void TForm80::filtersChanged() { setParams(orders::contractorParams(filter())); }

void TForm80::loadProducts(bool force) {
    // With no rows the key is 0 and the product query runs for contractor 0; shownProducts_ starts
    // at -1, so the first call always queries, even for key 0.
    const qint64 k = hasRows() ? currentContractor() : 0;
    // For example, moving between cells of the same contractor row keeps k equal to
    // shownProducts_, and the database is not read again.
    if (!force && k == shownProducts_) return;
    shownProducts_ = k;
    const orders::ListQuery q = orders::productQuery(set_, k, byName_);
    QSqlQuery query(store::Db::database());
    query.setForwardOnly(true);
    // A failed prepare or exec goes to store::raise together with the SQL text.
    if (!query.prepare(q.sql)) store::raise(query, q.sql);
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) query.bindValue(it.key(), it.value());
    if (!query.exec()) store::raise(query, q.sql);
    products_->load(query);
    // The first product becomes current when there is one.
    if (products_->rowCount() > 0) productGrid_->setCurrentIndex(products_->index(0, 0));
}

void TForm80::rebuild(qint64 contractor) {
    refresh();
    if (contractor != 0) locate(u"nr_kontrah"_s, contractor);
    // The products are forced to reload because they may have changed even when the same
    // contractor stays current.
    loadProducts(true);
}

void TForm80::onAdd() { openOrder(0); }

void TForm80::onChange() {
    // A contractor accepted with T in akc cannot be changed: the warning is shown and no order
    // form opens; adding has no such check.
    if (current(u"akc"_s).toString() == QLatin1String("T")) {
        ui::warning(this, QString::fromUtf8(orders::kMsgZaakceptowane));
        return;
    }
    openOrder(currentContractor());
}

void TForm80::openOrder(qint64 contractor) {
    auto* form = new TForm34(this, set_, contractor);
    // child_ is a QPointer, so openChild() becomes null once the opened form is destroyed.
    child_ = form;
    connect(form, &TForm34::contractorClosed, this,
            [this](qint64 k) { ui::guarded(this, [this, k] { rebuild(k != 0 ? k : currentContractor()); }); });
    ui::openModal(form);
    form->start();
}

void TForm80::toggle() {
    if (!hasRows()) return;
    const qint64 k = currentContractor();
    // After the acceptance of the current contractor is toggled, both lists are rebuilt on that
    // contractor so the AKCEPT column shows the new state.
    orders::toggleAcceptance(set_, k);
    rebuild(k);
}

void TForm80::clearAll() {
    if (!hasRows()) return;
    // The user is asked first, and declining leaves every acceptance as it was.
    if (!ui::question(this, QString::fromUtf8(orders::kMsgOdznaczWszystkie), QString::fromUtf8(orders::kTitleOdznaczWszystkie)))
        return;
    orders::clearAcceptance(set_);
    // The contractor is read before the refresh, so the same row stays current after the clear.
    rebuild(currentContractor());
}

void TForm80::printouts() {
    orders::OrderPrintRequest r;
    r.set = set_;
    r.filter = filter();
    // The printout menu gets the order set, the filters as they stand and the working date, and
    // adds only onlyAccepted itself.
    r.workingDate = base::run().dataPracy;
    auto* form = new TForm66(this, r);
    child_ = form;
    ui::openModal(form);
}

void TForm80::copyOrders() {
    auto* form = new TForm81(this, set_);
    child_ = form;
    ui::openModal(form);
}
