// TForm7, "Katalog receptur": the recipe list in its four modes.
#include "recipes/forms/recipe_list.h"

#include "recipes/forms/dough_list.h"
#include "recipes/forms/recipe_editor.h"
#include "recipes/forms/recipe_lines.h"
#include "recipes/forms/recipe_printout.h"
#include "recipes/forms/widgets.h"
#include "recipes/printouts.h"
#include "recipes/recipes.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Every row in bold; finished-good recipes on yellow, the others on white.
class RecipeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The background depends on the row's "gatunek" value, not on the painted cell. If the model
    // is not a ui::RowsModel, the row stays white.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        const auto* model = qobject_cast<const ui::RowsModel*>(index.model());
        const bool finished =
            model && model->value(index.row(), u"gatunek"_s).toString() == QString::fromUtf8(recipes::kWyrobGotowy);
        option->backgroundBrush = finished ? QColor(255, 255, 160) : QColor(Qt::white);
    }
};

QString p(const char* s) { return QString::fromLatin1(s); }

}  // namespace

TForm7::TForm7(QWidget* parent) : ui::ListForm(parent, u"Katalog receptur"_s) {
    setObjectName(u"TForm7"_s);

    // Editing the search text calls applyFilter, which applies the row filter installed further
    // down.
    addSearchHeader(u"Szukaj wg nazwy:"_s, [this] { applyFilter(); }, 260)->addStretch();

    // The current row's description, dough, kind, baking and steam (modes 0 and 2).
    details_ = new QGroupBox(this);
    auto* g = new QGridLayout(details_);
    opis_ = recipes::forms::valueLabel(details_, "opis", 300);
    opis_->setWordWrap(true);
    opis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The description label is tall enough for three lines of text plus 6 pixels.
    opis_->setMinimumHeight(opis_->fontMetrics().height() * 3 + 6);
    ciasto_ = recipes::forms::valueLabel(details_, "ciasto", 220);
    gatunek_ = recipes::forms::valueLabel(details_, "gatunek", 120);
    czasWyp1_ = recipes::forms::valueLabel(details_, "czas_wyp1", 60);
    temWyp1_ = recipes::forms::valueLabel(details_, "tem_wyp1", 60);
    czasWyp2_ = recipes::forms::valueLabel(details_, "czas_wyp2", 60);
    temWyp2_ = recipes::forms::valueLabel(details_, "tem_wyp2", 60);
    para_ = recipes::forms::valueLabel(details_, "ilosc_para", 60);
    g->addWidget(new QLabel(u" Opis: "_s, details_), 0, 0, Qt::AlignTop);
    // The description spans rows 0 to 2 of column 1, and column 1 takes the spare width.
    g->addWidget(opis_, 0, 1, 3, 1);
    g->addWidget(new QLabel(u"Wytwarzane z ciasta:"_s, details_), 0, 2);
    g->addWidget(ciasto_, 0, 3, 1, 3);
    g->addWidget(new QLabel(u"Gatunek:"_s, details_), 1, 2);
    g->addWidget(gatunek_, 1, 3, 1, 3);
    g->addWidget(new QLabel(u"Czas wypieku (faza 1):"_s, details_), 2, 2);
    g->addWidget(czasWyp1_, 2, 3);
    g->addWidget(new QLabel(u"Temperatura wypieku (faza 1):"_s, details_), 2, 4);
    g->addWidget(temWyp1_, 2, 5);
    g->addWidget(new QLabel(u"Czas wypieku (faza 2):"_s, details_), 3, 2);
    g->addWidget(czasWyp2_, 3, 3);
    g->addWidget(new QLabel(u"Temperatura wypieku (faza 2):"_s, details_), 3, 4);
    g->addWidget(temWyp2_, 3, 5);
    g->addWidget(new QLabel(u"Ilość pary (litr):"_s, details_), 4, 2);
    g->addWidget(para_, 4, 3);
    g->setColumnStretch(1, 1);
    body()->addWidget(details_);

    // The list's own buttons sit in the key bar before "Esc - Powrót".
    copy_ = addBarButton(u"Kopiuj recepturę"_s, u"kopiuj"_s, [this] { copyRecipe(); });
    doughs_ = addBarButton(u"Receptury ciast"_s, u"ciasta"_s, [this] { openDoughs(); });
    recipeLines_ = addBarButton(u"Specyfikacja"_s, u"specyfikacja"_s, [this] { openRecipeLines(); });

    grid()->setItemDelegate(new RecipeRowDelegate(grid()));
    // A double click opens the recipe lines in the catalogue and chooses in the other modes.
    disconnect(grid(), &QTableView::doubleClicked, this, nullptr);
    connect(grid(), &QTableView::doubleClicked, this, [this] { ui::guarded(this, [this] { activated(); }); });
    // A row stays visible when recipeNameMatches accepts its loaded "nazwa" value against the
    // current search text.
    setRowFilter([this](int row) {
        const ui::RowsModel& m = rows();
        return recipes::recipeNameMatches(m.loadedValue(row, m.fieldIndex(p("nazwa"))).toString(), searchEdit()->text());
    });
    // The detail panel follows the current row.
    connect(this, &ui::ListForm::currentChanged, this, [this] { showDetails(); });

    // The query takes no parameters. "waga_c" is shown with 3 decimals.
    setQuery(recipes::recipeListSql(), {},
             {{p("numer"), u"Nr rec."_s, 60},
              {p("nazwa"), u"Nazwa receptury"_s, 320},
              {p("nawazka"), u"Naważka"_s, 80},
              {p("waga"), u"Waga got."_s, 80},
              {p("wskaznik"), u"Ilość kęsów"_s, 85},
              {p("waga_c"), u"Waga ciasta"_s, 90, 3},
              {p("maxszarza"), u"Szarża [szt]"_s, 0}});
    // Runs once for the catalogue, setting the title, the choose button and the detail panel.
    // Chooser modes call it again through the override.
    chooserChanged();
    resize(1000, 640);
    grid()->setFocus();
}

// The list opens as a chooser in mode 2. The printout is parented to the main window, not to the
// list. The QPointer becomes null if the main window is destroyed, and then the printout gets no
// parent.
TForm7* TForm7::openForPrintout(QWidget* mainWindow) {
    auto* list = new TForm7(mainWindow);
    QPointer<QWidget> main(mainWindow);
    ui::openChooser(list, 2, [main](const QSqlRecord& r) {
        auto* printout = new TForma95(main, r.value(u"numer"_s).toLongLong());
        ui::openModal(printout);
        return true;
    });
    return list;
}

void TForm7::chooserChanged() {
    // Outside a chooser the mode counts as 0.
    const int mode = isChooser() ? chooserMode() : 0;
    setWindowTitle(mode == 0 ? u"Katalog receptur"_s : u"WYBIERZ RECEPTURĘ !!! - Katalog receptur"_s);
    chooseButton()->setVisible(true);  // shown in the catalogue too, but disabled there
    // The detail panel is visible only in modes 0 and 2.
    details_->setVisible(mode == 0 || mode == 2);
    updateButtons();
}

void TForm7::activated() {
    if (isChooser())
        choose();
    else
        openRecipeLines();
}

// Null numeric values show as blank text instead of being formatted. For example, a recipe with no
// czas_wyp2 shows an empty field rather than 0.
void TForm7::showDetails() {
    opis_->setText(current(p("opis")).toString());
    ciasto_->setText(current(p("ciasto")).toString());
    gatunek_->setText(current(p("gatunek")).toString());
    const auto number = [this](const char* f) {
        const QVariant v = current(p(f));
        return v.isNull() ? QString() : recipes::quantityText(v.toDouble());
    };
    czasWyp1_->setText(number("czas_wyp1"));
    temWyp1_->setText(number("tem_wyp1"));
    czasWyp2_->setText(number("czas_wyp2"));
    temWyp2_->setText(number("tem_wyp2"));
    para_->setText(number("ilosc_para"));
}

void TForm7::onAdd() { edit(true); }
void TForm7::onChange() { edit(false); }

// A new recipe starts from newRecipe. An existing one is read again by its number, and if it is
// gone the list is only refreshed. After the editor is accepted, the list refreshes and moves to
// the recipe number the editor holds.
void TForm7::edit(bool isNew) {
    std::optional<recipes::Recipe> r;
    if (isNew) {
        r = recipes::newRecipe();
    } else {
        r = recipes::readRecipe(current(p("numer")).toLongLong());
        if (!r) {
            refresh();  // deleted meanwhile
            return;
        }
    }
    auto* ed = new TForm8(this, *r);
    connect(ed, &QDialog::accepted, this, [this, ed] {
        const qint64 numer = ed->recipe().numer;
        ui::guarded(this, [this, numer] {
            refresh();
            locate(p("numer"), numer);
        });
    });
    ui::openModal(ed);
}

// A refused deletion is shown as a warning with the refusal's message.
void TForm7::onDelete(const QSqlRecord& rec) {
    try {
        recipes::deleteRecipe(rec.value(p("numer")).toLongLong());
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
    }
}

// The question text comes from deletionQuestion with the recipe's label. If the recipe cannot be
// read, the label is an empty string.
bool TForm7::confirmDelete() {
    const std::optional<recipes::Recipe> r = recipes::readRecipe(current(p("numer")).toLongLong());
    return ui::question(this,
                        store::deletionQuestion(QString::fromUtf8(recipes::kMsgUsunRekord), r ? recipes::recipeLabel(*r) : QString()),
                        QString::fromUtf8(recipes::kTitleUsunDane));
}

// The copy gets its own number, and the list is moved to it after the refresh. A refusal is shown,
// and the list is left as it was.
void TForm7::copyRecipe() {
    if (!hasRows()) return;
    try {
        const qint64 copy = recipes::copyRecipe(current(p("numer")).toLongLong());
        refresh();
        locate(p("numer"), copy);
        ui::info(this, QString::fromUtf8(recipes::kMsgSkopiowana));
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    }
}

// The parent is taken before reject, and the dough list opens over that parent instead of over
// this list.
void TForm7::openDoughs() {
    QWidget* opener = parentWidget();
    reject();
    ui::openModal(new TForma86(opener));
}

void TForm7::openRecipeLines() {
    if (!hasRows()) return;
    auto* sheet = new TForm9(this, current(p("numer")).toLongLong());
    // The list refreshes on any close of the lines form, because that form recomputes the piece
    // count shown in the "wskaznik" column.
    connect(sheet, &QDialog::finished, this, [this] { ui::guarded(this, [this] { refresh(); }); });
    ui::openModal(sheet);
}
