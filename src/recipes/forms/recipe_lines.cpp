// TForm9, "Specyfikacja receptury": the lines of one recipe and its piece count.
#include "recipes/forms/recipe_lines.h"

#include "recipes/forms/line_editor.h"
#include "recipes/forms/semi_product_line_editor.h"
#include "recipes/forms/widgets.h"
#include "recipes/recipes.h"
#include "store/connection.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QString p(const char* s) { return QString::fromLatin1(s); }
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Reads the recipe once, only for the heading; if it is missing the heading still shows the
// number, with an empty name. The lower model and the Zmień/Usuń buttons must exist before
// loadSemiProducts at the end, because that call fills the model and enables or disables those
// buttons.
TForm9::TForm9(QWidget* parent, qint64 numer) : ui::ListForm(parent, u"Specyfikacja receptury"_s), numer_(numer) {
    setObjectName(u"TForm9"_s);
    const std::optional<recipes::Recipe> r = recipes::readRecipe(numer_);

    auto* top = new QHBoxLayout;
    heading_ = new QLabel(this);
    heading_->setObjectName(u"naglowek"_s);
    QFont f = heading_->font();
    f.setBold(true);
    // The heading font is 1.25 times the default, so an 8 pt font becomes 10 pt. The piece count
    // label reuses this same font.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    heading_->setFont(f);
    heading_->setText(u"Receptura nr %1:  %2"_s.arg(numer_).arg(r ? r->nazwa : QString()));
    pieces_ = recipes::forms::valueLabel(this, "wskaznik", 70);
    pieces_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pieces_->setFont(f);
    help_ = new QPushButton(u"?"_s, this);
    help_->setObjectName(u"pomoc"_s);
    help_->setAutoDefault(false);
    // The button is as wide as the "?" glyph plus 24 pixels, so it stays small next to the
    // heading.
    help_->setFixedWidth(help_->fontMetrics().horizontalAdvance(u"?"_s) + 24);
    top->addWidget(heading_, 1);
    top->addWidget(new QLabel(u"Ilość kęsów:"_s, this));
    top->addWidget(pieces_);
    top->addWidget(help_);
    // Index 0 puts this row above everything the base ListForm has already placed in the body.
    body()->insertLayout(0, top);
    connect(help_, &QPushButton::clicked, this, [this] { ui::info(this, u(recipes::kMsgKesy)); });

    // The lower grid "Półprodukty:" with its own three buttons.
    auto* lowerTitle = new QLabel(u"Półprodukty:"_s, this);
    QFont bold = lowerTitle->font();
    bold.setBold(true);
    lowerTitle->setFont(bold);
    lowerGrid_ = new QTableView(this);
    lowerGrid_->setObjectName(u"polprodukty"_s);
    lower_ = new ui::RowsModel(this);
    // Each column gives a field name, a header, a width and optionally a decimal count, here 3 for
    // the quantity. A width of 0 is skipped by the loop below, so that column is sized only by the
    // stretched last section.
    lower_->setColumns({{p("nr_sur"), u"Indeks"_s, 60},
                        {p("nazw_sur"), u"Nazwa półproduktu"_s, 330},
                        {p("ilosc"), u"Ilość"_s, 90, 3},
                        {p("jm_z"), u"J.m."_s, 45},
                        {p("sumuj_t"), u"Ciasto"_s, 0}});
    lowerGrid_->setModel(lower_);
    lowerGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lowerGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    lowerGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lowerGrid_->verticalHeader()->hide();
    // Each row is the font height plus 6 pixels.
    lowerGrid_->verticalHeader()->setDefaultSectionSize(lowerGrid_->fontMetrics().height() + 6);
    lowerGrid_->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < static_cast<int>(lower_->columns().size()); ++i)
        if (lower_->columns()[static_cast<size_t>(i)].width > 0) lowerGrid_->setColumnWidth(i, lower_->columns()[static_cast<size_t>(i)].width);
    // The grid is fixed to five rows plus the header plus 4 pixels for the frame. With 20-pixel
    // rows and a 24-pixel header that gives 128 pixels, so extra window height goes to the upper
    // grid.
    lowerGrid_->setFixedHeight(lowerGrid_->verticalHeader()->defaultSectionSize() * 5 +
                               lowerGrid_->horizontalHeader()->sizeHint().height() + 4);
    semiAdd_ = new QPushButton(u"&Dodaj"_s, this);
    semiChange_ = new QPushButton(u"&Zmień"_s, this);
    semiDelete_ = new QPushButton(u"&Usuń"_s, this);
    semiAdd_->setObjectName(u"dodaj_polprodukt"_s);
    semiChange_->setObjectName(u"zmien_polprodukt"_s);
    semiDelete_->setObjectName(u"usun_polprodukt"_s);
    auto* lowerButtons = new QVBoxLayout;
    // autoDefault is off so that Enter in the form does not press Dodaj, Zmień or Usuń.
    for (QPushButton* b : {semiAdd_, semiChange_, semiDelete_}) {
        b->setAutoDefault(false);
        lowerButtons->addWidget(b);
    }
    lowerButtons->addStretch();
    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(lowerGrid_, 1);
    lowerRow->addLayout(lowerButtons);
    body()->addWidget(lowerTitle);
    body()->addLayout(lowerRow);
    body()->setStretchFactor(grid(), 1);  // the upper grid takes what the window gains
    connect(semiAdd_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { addSemiProduct(); }); });
    connect(semiChange_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { changeSemiProduct(); }); });
    connect(semiDelete_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { deleteSemiProduct(); }); });
    // A double click on a semi-product row does the same as the Zmień button.
    connect(lowerGrid_, &QTableView::doubleClicked, this, [this] { ui::guarded(this, [this] { changeSemiProduct(); }); });

    // Opening the recipe lines computes the piece count and posts it.
    showPieces(recipes::refreshPieces(numer_).wskaznik);
    // The upper grid is bound to this recipe through :numer. It shows ilosc_tmp with jm_p, while
    // the lower grid shows ilosc with jm_z.
    setQuery(recipes::recipeLinesSql(), {{p(":numer"), numer_}},
             {{p("nr_sur"), u"Indeks"_s, 60},
              {p("nazw_sur"), u"Nazwa surowca"_s, 300},
              {p("ilosc_tmp"), u"Ilość"_s, 90, 3},
              {p("jm_p"), u"J.m."_s, 45},
              {p("druk"), u"Druk"_s, 45},
              {p("grupa"), u"Grupuj wg"_s, 120},
              {p("sumuj_t"), u"Ciasto"_s, 60},
              {p("manual_t"), u"Zmiana"_s, 0}});
    loadSemiProducts();
    resize(900, 640);
    grid()->setFocus();
}

// The piece count is shown as a plain integer.
void TForm9::showPieces(qint64 wskaznik) { pieces_->setText(QString::number(wskaznik)); }

// The remembered row is -1 when nothing is current. qBound turns that into 0, and it also clamps a
// row past the end. For example, if row 4 was current and only 3 rows come back, row 2 gets
// selected. Zmień and Usuń are enabled only while the lower grid has rows.
void TForm9::loadSemiProducts() {
    const int keep = lowerGrid_->currentIndex().row();
    QSqlQuery q = store::exec(recipes::semiProductLinesSql(), {{p(":numer"), numer_}});
    lower_->load(q);
    if (lower_->rowCount() > 0) lowerGrid_->selectRow(qBound(0, keep, lower_->rowCount() - 1));
    semiChange_->setEnabled(lower_->rowCount() > 0);
    semiDelete_->setEnabled(lower_->rowCount() > 0);
}

// The piece count is recomputed first, then the upper grid is refreshed, then the lower grid is
// read again.
void TForm9::reload() {
    showPieces(recipes::refreshPieces(numer_).wskaznik);
    refresh();
    loadSemiProducts();
}

// The rowKey is read from the editor when accepted fires, not when the editor is built. After the
// reload, the upper grid is moved to the saved line by its id. Once the modal editor is opened, it
// is asked straight away to choose an ingredient.
void TForm9::onAdd() {
    auto* ed = new TForm10(this, recipes::newLine(numer_));
    connect(ed, &QDialog::accepted, this, [this, ed] {
        const qint64 rowKey = ed->line().rowKey;
        ui::guarded(this, [this, rowKey] {
            reload();
            locate(p("id"), rowKey);
        });
    });
    ui::openModal(ed);
    ed->chooseIngredient();
}

void TForm9::onChange() {
    // If the current line no longer exists, both grids are reloaded instead of opening an editor.
    const std::optional<recipes::RecipeLine> l = recipes::readLine(current(p("id")).toLongLong());
    if (!l) {
        reload();
        return;
    }
    auto* ed = new TForm10(this, *l);
    connect(ed, &QDialog::accepted, this, [this] { ui::guarded(this, [this] { reload(); }); });
    ui::openModal(ed);
}

// After the line is deleted, the piece count is recomputed. The lower grid is not read again here.
void TForm9::onDelete(const QSqlRecord& rec) {
    recipes::deleteLine(rec.value(p("id")).toLongLong());
    showPieces(recipes::refreshPieces(numer_).wskaznik);
}

bool TForm9::confirmDelete() { return ui::question(this, u(recipes::kMsgUsunRekord), u(recipes::kTitleUsunDane)); }

// Without a current index the first row is used. With no rows the result is 0, which both callers
// treat as "nothing to act on".
qint64 TForm9::currentSemiProduct() const {
    const int row = lowerGrid_->currentIndex().isValid() ? lowerGrid_->currentIndex().row() : 0;
    return lower_->rowCount() > 0 ? lower_->value(row, p("id")).toLongLong() : 0;
}

void TForm9::addSemiProduct() {
    // A new semi-product line of this recipe opens its editor, and the semi-product chooser is
    // shown on it right away.
    auto* ed = new TForma94(this, recipes::newSemiProductLine(numer_));
    connect(ed, &QDialog::accepted, this, [this] { ui::guarded(this, [this] { reload(); }); });
    ui::openModal(ed);
    ed->chooseSemiProduct();
}

void TForm9::changeSemiProduct() {
    const qint64 rowKey = currentSemiProduct();
    if (rowKey == 0) return;
    const std::optional<recipes::RecipeLine> l = recipes::readLine(rowKey);
    if (!l) {
        reload();
        return;
    }
    try {
        // The check throws store::Refusal when the line may not be changed. The refusal is shown
        // and no editor opens.
        recipes::checkSemiProductLineEditable(*l, false);
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        return;
    }
    auto* ed = new TForma94(this, *l);
    connect(ed, &QDialog::accepted, this, [this] { ui::guarded(this, [this] { reload(); }); });
    ui::openModal(ed);
}

// Passing true asks the same check about deletion. If the user declines the question, the function
// returns before any reload. After a deletion or a refusal, both grids are reloaded.
void TForm9::deleteSemiProduct() {
    const qint64 rowKey = currentSemiProduct();
    if (rowKey == 0) return;
    const std::optional<recipes::RecipeLine> l = recipes::readLine(rowKey);
    if (!l) {
        reload();
        return;
    }
    try {
        recipes::checkSemiProductLineEditable(*l, true);
        if (!ui::question(this, u(recipes::kMsgUsunPozycje), u(recipes::kTitleUsun))) return;
        recipes::deleteLine(rowKey);
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    }
    reload();
}
