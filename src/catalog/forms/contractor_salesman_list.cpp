// TForma119, "Lista przypisanych kontrahentów do handlowca": a salesman's contractors.
#include "catalog/forms/contractor_salesman_list.h"

#include "catalog/forms/contractor_salesman_editor.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The salesmen of `handlowcy` as a plain chooser, while the routes subsystem has installed none.
void openPlainSalesmanList(QWidget* caller, ui::ChooserCallback onChosen) {
    // Read-only chooser over salesmanListSql: the add, change and delete buttons are hidden. The
    // picked row goes to onChosen in salesman mode.
    auto* list = new ui::ListForm(caller, u"WYBIERZ POZYCJĘ !!! - Handlowcy"_s);
    list->setObjectName(u"handlowcy"_s);
    list->addButton()->hide();
    list->changeButton()->hide();
    list->deleteButton()->hide();
    list->setQuery(catalog::salesmanListSql(), {},
                   {{u"id"_s, u"Indeks"_s, 70},
                    {u"imie"_s, u"Imię"_s, 150},
                    {u"nazwisko"_s, u"Nazwisko"_s, 0}});
    list->resize(520, 420);
    ui::openChooser(list, catalog::contractor_mode::kSalesman, std::move(onChosen));
}

}  // namespace

// The salesman row is inserted at index 0, above what the list body already holds. The nazwy label
// below the grid shows the current contractor's three name lines.
TForma119::TForma119(QWidget* parent) : ui::ListForm(parent, u"Lista przypisanych kontrahentów do handlowca"_s) {
    setObjectName(u"TForma119"_s);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(u"Handlowiec:"_s, this);
    salesmanLabel_ = new QLabel(this);
    salesmanLabel_->setObjectName(u"handlowiec"_s);
    salesmanLabel_->setFrameShape(QFrame::StyledPanel);
    salesmanLabel_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 28);
    choose_ = new QPushButton(u"&Wybierz"_s, this);
    choose_->setObjectName(u"wybierz_handlowca"_s);
    choose_->setToolTip(u"Wybierz handlowca ze zbioru"_s);
    choose_->setAutoDefault(false);
    top->addWidget(label);
    top->addWidget(salesmanLabel_);
    top->addWidget(choose_);
    top->addStretch();
    body()->insertLayout(0, top);
    names_ = new QLabel(this);
    names_->setObjectName(u"nazwy"_s);
    names_->setFrameShape(QFrame::StyledPanel);
    names_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    names_->setMinimumHeight(fontMetrics().height() * 3 + 10);
    body()->addWidget(names_);

    connect(choose_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseSalesman(); }); });
    // Runs on every move of the current row. It lists nazwa1 to nazwa3 one per line. With no rows
    // the text is empty, which also clears the names left from a previous salesman.
    connect(this, &ui::ListForm::currentChanged, this, [this] {
        QStringList lines;
        if (hasRows())
            for (const char* c : {"nazwa1", "nazwa2", "nazwa3"}) lines << current(QString::fromLatin1(c)).toString().trimmed();
        names_->setText(lines.join(QLatin1Char('\n')));
    });
    // The list starts on salesman 0. setSalesman later replaces only the parameters and keeps this
    // SQL and these columns.
    const catalog::ListQuery q = catalog::salesmanContractorsQuery(0);
    setQuery(q.sql, q.params,
             {{u"kindeks"_s, u"Indeks [K]"_s, 80},
              {u"kkod"_s, u"Kod [K]"_s, 90},
              {u"nazwa1"_s, u"Nazwa [Kontrahenta]"_s, 320},
              {u"procent"_s, u"Udział [%]"_s, 0, 2}});
    // Adding needs a salesman, and setSalesman enables it again for a non-zero id.
    addButton()->setEnabled(false);
    resize(720, 520);
    choose_->setFocus();
}

// Builds the salesman from the picked row's id, imie and nazwisko, and always accepts the pick.
// The lent chooser is used when one is installed, otherwise the plain handlowcy list. Both get the
// same callback.
void TForma119::chooseSalesman() {
    const ui::ChooserCallback take = [this](const QSqlRecord& r) {
        setSalesman({r.value(u"id"_s).toLongLong(), r.value(u"imie"_s).toString(),
                     r.value(u"nazwisko"_s).toString()});
        return true;
    };
    if (ui::isLent(ui::lent::kSalesmen))
        ui::openLentChooser(ui::lent::kSalesmen, this, catalog::contractor_mode::kSalesman, take);
    else
        openPlainSalesmanList(this, take);
}

// Shows the salesman and reloads the grid with its id. An id of 0 keeps adding disabled.
void TForma119::setSalesman(const catalog::Salesman& s) {
    salesman_ = s;
    salesmanLabel_->setText(u"%1   %2"_s.arg(s.id).arg(s.fullName()));
    setParams(catalog::salesmanContractorsQuery(s.id).params);
    addButton()->setEnabled(s.id != 0);
    grid()->setFocus();
}

// With no salesman chosen (id 0), adding does nothing.
void TForma119::onAdd() {
    if (salesman_.id != 0) edit(true);
}

// With no salesman chosen, changing does nothing.
void TForma119::onChange() {
    if (salesman_.id != 0) edit(false);
}

// A new assignment passes only the salesman. A change preloads the current row's kindeks and
// procent. editor_ is a QPointer, so it reads nullptr again once the editor is destroyed. After
// acceptance the grid is refreshed and the cursor goes to ed->contractor(), which for a new
// assignment is the contractor just chosen.
void TForma119::edit(bool isNew) {
    auto* ed = isNew ? new TForma120(this, salesman_)
                     : new TForma120(this, salesman_, current(u"kindeks"_s).toLongLong(),
                                     current(u"procent"_s).toDouble());
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(u"kindeks"_s, ed->contractor());
        });
    });
    ui::openModal(ed);
}

// The assignment is identified by the salesman's id and the row's kindeks.
void TForma119::onDelete(const QSqlRecord& rec) {
    catalog::deleteSalesmanContractor(salesman_.id, rec.value(u"kindeks"_s).toLongLong());
}

// Deletion goes ahead only on a "yes" to this question.
bool TForma119::confirmDelete() {
    return ui::question(this, QString::fromUtf8(catalog::kMsgUsunPrzypisanie), u"UWAGA - USUWANIE !!!"_s);
}
