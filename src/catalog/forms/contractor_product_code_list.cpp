// TForm49, "Specyfikacja kodowania wyrobów gotowych": the contractor's own codes of products.
#include "catalog/forms/contractor_product_code_list.h"

#include "catalog/forms/contractor_list.h"
#include "catalog/forms/contractor_product_code_editor.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm49::TForm49(QWidget* parent) : ui::ListForm(parent, u"Specyfikacja kodowania wyrobów gotowych"_s) {
    setObjectName(u"TForm49"_s);
    // The search field from the run state decides both the prompt text and how lookUp matches the
    // typed contractor.
    field_ = catalog::searchFieldOf(base::run().szukaj);

    auto* caption = new QLabel(u"Specyfikacja kodowania wyrobów gotowych"_s, this);
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    caption->setFont(f);

    auto* top = new QHBoxLayout;
    prompt_ = new QLabel(catalog::contractorPrompt(field_), this);
    contractorEdit_ = new QLineEdit(this);
    contractorEdit_->setObjectName(u"kontrahent"_s);
    contractorEdit_->setMinimumWidth(220);
    prompt_->setBuddy(contractorEdit_);
    list_ = new QPushButton(u"&Lista"_s, this);
    list_->setObjectName(u"lista"_s);
    list_->setAutoDefault(false);
    top->addWidget(prompt_);
    top->addWidget(contractorEdit_);
    top->addWidget(list_);
    top->addStretch();
    contractorLabel_ = new QLabel(this);
    contractorLabel_->setObjectName(u"dane_kontrahenta"_s);
    contractorLabel_->setFrameShape(QFrame::StyledPanel);
    contractorLabel_->setMinimumHeight(fontMetrics().height() * 3 + 10);
    contractorLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Indexes 0 to 2 place the caption, the contractor line and the contractor panel above the
    // grid, in that order.
    body()->insertWidget(0, caption);
    body()->insertLayout(1, top);
    body()->insertWidget(2, contractorLabel_);

    connect(contractorEdit_, &QLineEdit::returnPressed, this, [this] { ui::guarded(this, [this] { lookUp(); }); });
    connect(list_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            // The chooser lists all contractors in the product-codes mode. The chosen record is
            // copied field by field into a Contractor, so setContractor can treat it like a
            // looked-up one.
            ui::openChooser(new TForm2(this, catalog::kContractorsAll), catalog::contractor_mode::kProductCodes,
                            [this](const QSqlRecord& r) {
                                catalog::Contractor k;
                                for (int i = 0; i < r.count(); ++i) k.set(r.fieldName(i), r.value(i));
                                setContractor(k);
                                return true;
                            });
        });
    });
    // Before any contractor is chosen the query runs for contractor 0, and adding stays disabled.
    // setContractor later swaps only the parameters.
    const catalog::ListQuery q = catalog::productCodesQuery(0);
    setQuery(q.sql, q.params,
             {{u"indeks"_s, u"Indeks"_s, 60},
              {u"nazwa"_s, u"Nazwa wyrobu"_s, 300},
              {u"n_tkod"_s, u"Nowy kod"_s, 90},
              {u"n_tnazwa"_s, u"Nowa nazwa wyrobu"_s, 0}});
    addButton()->setEnabled(false);
    resize(860, 560);
    contractorEdit_->setFocus();
}

// On a miss the warning is shown and focus goes back to the edit. The previously set contractor
// and its rows stay in place.
void TForm49::lookUp() {
    const std::optional<catalog::Contractor> k = catalog::findContractor(contractorEdit_->text(), field_);
    if (!k) {
        ui::warning(this, QString::fromUtf8(catalog::kMsgBrakKontrahentaWBazie));
        contractorEdit_->setFocus();
        return;
    }
    setContractor(*k);
}

void TForm49::setContractor(const catalog::Contractor& k) {
    contractor_ = k.value(u"numer"_s).toLongLong();
    // For example, numer 42 and kkod "ABC " give the first line "42   ABC". Names that are empty
    // after trimming add no line.
    QStringList lines{u"%1   %2"_s.arg(contractor_).arg(k.text(u"kkod"_s).trimmed())};
    for (const char* c : {"nazwa1", "nazwa2", "nazwa3"}) {
        const QString t = k.text(QString::fromLatin1(c)).trimmed();
        if (!t.isEmpty()) lines << t;
    }
    contractorLabel_->setText(lines.join(QLatin1Char('\n')));
    // Only the parameters change; the SQL stays that of productCodesQuery, now bound to this
    // contractor.
    setParams(catalog::productCodesQuery(contractor_).params);
    addButton()->setEnabled(true);
    grid()->setFocus();
}

void TForm49::onAdd() {
    if (contractor_ != 0) edit(true);
}

// The change action is not disabled the way adding is, so both check that a contractor is set.
void TForm49::onChange() {
    if (contractor_ != 0) edit(false);
}

void TForm49::edit(bool isNew) {
    // An empty index makes TForm50 open the product chooser itself. Otherwise the current row's
    // index is edited.
    auto* ed = new TForm50(this, contractor_, isNew ? QString() : current(u"indeks"_s).toString());
    editor_ = ed;
    // After a save the rows are reloaded and the cursor is put on the saved product.
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(u"indeks"_s, ed->indeks());
        });
    });
    ui::openModal(ed);
}

// Unlike the contractor list, a refusal from deleteProductCode is not caught here.
void TForm49::onDelete(const QSqlRecord& rec) {
    catalog::deleteProductCode(contractor_, rec.value(u"indeks"_s).toString());
}

bool TForm49::confirmDelete() {
    return ui::question(this, u"Czy usunąć tę pozycję z bazy danych ?"_s, u"UWAGA !!! - USUWANIE !!!"_s);
}
