// TForma95, "Drukowanie receptury:": the recipe printout for a quantity of a product.
#include "recipes/forms/recipe_printout.h"

#include "base/run_state.h"
#include "recipes/forms/widgets.h"
#include "recipes/printouts.h"
#include "recipes/recipes.h"
#include "store/connection.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include "ui/report_preview.h"
#include "ui/rows_model.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QString p(const char* s) { return QString::fromLatin1(s); }
}  // namespace

// The recipe is read once for the heading and the description. The products grid lists what
// recipeProductsSql returns for this recipe, and its first row is selected when there is one.
TForma95::TForma95(QWidget* parent, qint64 numer) : ui::Form(parent, u"Drukowanie receptury:"_s), numer_(numer) {
    setObjectName(u"TForma95"_s);
    const std::optional<recipes::Recipe> r = recipes::readRecipe(numer_);

    auto* heading = new QLabel(u"Receptura nr %1:  %2"_s.arg(numer_).arg(r ? r->nazwa : QString()), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading->setFont(f);
    body()->addWidget(heading);

    body()->addWidget(new QLabel(u"Dotyczy produktu:"_s, this));
    products_ = new QTableView(this);
    products_->setObjectName(u"produkty"_s);
    model_ = new ui::RowsModel(this);
    model_->setColumns({{p("indeks"), u"Indeks"_s, 60},
                        {p("tkod"), u"Kod"_s, 90},
                        {p("nazwa"), u"Nazwa"_s, 330},
                        {p("jm"), u"J.m."_s, 0}});
    products_->setModel(model_);
    products_->setSelectionBehavior(QAbstractItemView::SelectRows);
    products_->setSelectionMode(QAbstractItemView::SingleSelection);
    products_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    products_->verticalHeader()->hide();
    products_->verticalHeader()->setDefaultSectionSize(products_->fontMetrics().height() + 6);
    products_->horizontalHeader()->setStretchLastSection(true);
    // Only the first three columns get fixed widths. The last one, "jm" with width 0, fills the
    // rest through the stretched section.
    for (int i = 0; i < 3; ++i) products_->setColumnWidth(i, model_->columns()[static_cast<size_t>(i)].width);
    // The products grid grows to at most four rows plus its header and 4 pixels. The description
    // below, with stretch 1, takes the remaining height.
    products_->setMaximumHeight(products_->verticalHeader()->defaultSectionSize() * 4 +
                                products_->horizontalHeader()->sizeHint().height() + 4);
    QSqlQuery q = store::exec(recipes::recipeProductsSql(), {{p(":numer"), numer_}});
    model_->load(q);
    if (model_->rowCount() > 0) products_->selectRow(0);
    body()->addWidget(products_);

    opis_ = recipes::forms::valueLabel(this, "opis", 400);
    opis_->setWordWrap(true);
    opis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    opis_->setMinimumHeight(opis_->fontMetrics().height() * 3 + 6);
    opis_->setText(r ? r->opis : QString());
    body()->addWidget(new QLabel(u" Opis: "_s, this));
    body()->addWidget(opis_, 1);

    auto* row = new QHBoxLayout;
    // The quantity edit is sized and formatted from the declared "stan" column of "towary".
    quantity_ = recipes::forms::columnNumberEdit(this, "towary", "stan");
    quantity_->setObjectName(u"ilosc"_s);
    auto* qLabel = new QLabel(u"Drukuj recepturę przeliczając składniki na:"_s, this);
    qLabel->setBuddy(quantity_);
    row->addWidget(qLabel);
    row->addWidget(quantity_);
    row->addStretch();
    body()->addLayout(row);

    auto* pr = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    pr->addWidget(new QLabel(u"Postęp:"_s, this));
    pr->addWidget(progress_, 1);
    body()->addLayout(pr);

    keyBar()->addStretch();
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(640, 460);
    quantity_->setFocus();
}

// With no current row, row 0 is used. With no products at all, indeks is an empty string. While
// the HTML is built, the callback moves the progress bar and processes events with user input
// excluded, so the bar repaints but no clicks or keys are handled. A refusal is shown, focus
// returns to the quantity, and nullptr is returned. Otherwise the report title is kTitleReceptura,
// a space and the recipe name.
ui::ReportPreview* TForma95::print() {
    const double quantity = ui::numberValue(quantity_);
    const int row = products_->currentIndex().isValid() ? products_->currentIndex().row() : 0;
    const QString indeks = model_->rowCount() > 0 ? model_->value(row, p("indeks")).toString() : QString();
    QString html;
    try {
        html = recipes::recipePrintoutHtml(numer_, indeks, quantity, base::workingDate(), [this](int percent) {
            progress_->setValue(percent);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        quantity_->setFocus();
        return nullptr;
    }
    const std::optional<recipes::Recipe> r = recipes::readRecipe(numer_);
    return ui::showReport(this, QString::fromUtf8(recipes::kTitleReceptura) + QLatin1Char(' ') + (r ? r->nazwa : QString()),
                          html);
}
