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

namespace {

// The salesmen of `handlowcy` as a plain chooser, while the routes subsystem has installed none.
void openPlainSalesmanList(QWidget* caller, ui::ChooserCallback onChosen) {
    auto* list = new ui::ListForm(caller, QStringLiteral("WYBIERZ POZYCJĘ !!! - Handlowcy"));
    list->setObjectName(QStringLiteral("handlowcy"));
    list->addButton()->hide();
    list->changeButton()->hide();
    list->deleteButton()->hide();
    list->setQuery(catalog::salesmanListSql(), {},
                   {{QStringLiteral("id"), QStringLiteral("Indeks"), 70},
                    {QStringLiteral("imie"), QStringLiteral("Imię"), 150},
                    {QStringLiteral("nazwisko"), QStringLiteral("Nazwisko"), 0}});
    list->resize(520, 420);
    ui::openChooser(list, catalog::contractor_mode::kSalesman, std::move(onChosen));
}

}  // namespace

TForma119::TForma119(QWidget* parent) : ui::ListForm(parent, QStringLiteral("Lista przypisanych kontrahentów do handlowca")) {
    setObjectName(QStringLiteral("TForma119"));
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Handlowiec:"), this);
    salesmanLabel_ = new QLabel(this);
    salesmanLabel_->setObjectName(QStringLiteral("handlowiec"));
    salesmanLabel_->setFrameShape(QFrame::StyledPanel);
    salesmanLabel_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 28);
    choose_ = new QPushButton(QStringLiteral("&Wybierz"), this);
    choose_->setObjectName(QStringLiteral("wybierz_handlowca"));
    choose_->setToolTip(QStringLiteral("Wybierz handlowca ze zbioru"));
    choose_->setAutoDefault(false);
    top->addWidget(label);
    top->addWidget(salesmanLabel_);
    top->addWidget(choose_);
    top->addStretch();
    body()->insertLayout(0, top);
    names_ = new QLabel(this);
    names_->setObjectName(QStringLiteral("nazwy"));
    names_->setFrameShape(QFrame::StyledPanel);
    names_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    names_->setMinimumHeight(fontMetrics().height() * 3 + 10);
    body()->addWidget(names_);

    connect(choose_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { chooseSalesman(); }); });
    connect(this, &ui::ListForm::currentChanged, this, [this] {
        QStringList lines;
        if (hasRows())
            for (const char* c : {"nazwa1", "nazwa2", "nazwa3"}) lines << current(QString::fromLatin1(c)).toString().trimmed();
        names_->setText(lines.join(QLatin1Char('\n')));
    });
    const catalog::ListQuery q = catalog::salesmanContractorsQuery(0);
    setQuery(q.sql, q.params,
             {{QStringLiteral("kindeks"), QStringLiteral("Indeks [K]"), 80},
              {QStringLiteral("kkod"), QStringLiteral("Kod [K]"), 90},
              {QStringLiteral("nazwa1"), QStringLiteral("Nazwa [Kontrahenta]"), 320},
              {QStringLiteral("procent"), QStringLiteral("Udział [%]"), 0, 2}});
    addButton()->setEnabled(false);
    resize(720, 520);
    choose_->setFocus();
}

void TForma119::chooseSalesman() {
    const ui::ChooserCallback take = [this](const QSqlRecord& r) {
        setSalesman({r.value(QStringLiteral("id")).toLongLong(), r.value(QStringLiteral("imie")).toString(),
                     r.value(QStringLiteral("nazwisko")).toString()});
        return true;
    };
    if (ui::isLent(ui::lent::kSalesmen))
        ui::openLentChooser(ui::lent::kSalesmen, this, catalog::contractor_mode::kSalesman, take);
    else
        openPlainSalesmanList(this, take);
}

void TForma119::setSalesman(const catalog::Salesman& s) {
    salesman_ = s;
    salesmanLabel_->setText(QStringLiteral("%1   %2").arg(s.id).arg(s.fullName()));
    setParams(catalog::salesmanContractorsQuery(s.id).params);
    addButton()->setEnabled(s.id != 0);
    grid()->setFocus();
}

void TForma119::onAdd() {
    if (salesman_.id != 0) edit(true);
}

void TForma119::onChange() {
    if (salesman_.id != 0) edit(false);
}

void TForma119::edit(bool isNew) {
    auto* ed = isNew ? new TForma120(this, salesman_)
                     : new TForma120(this, salesman_, current(QStringLiteral("kindeks")).toLongLong(),
                                     current(QStringLiteral("procent")).toDouble());
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(QStringLiteral("kindeks"), ed->contractor());
        });
    });
    ui::openModal(ed);
}

void TForma119::onDelete(const QSqlRecord& rec) {
    catalog::deleteSalesmanContractor(salesman_.id, rec.value(QStringLiteral("kindeks")).toLongLong());
}

bool TForma119::confirmDelete() {
    return ui::question(this, QString::fromUtf8(catalog::kMsgUsunPrzypisanie), QStringLiteral("UWAGA - USUWANIE !!!"));
}
