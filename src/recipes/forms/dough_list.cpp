// TForma86, "Receptury ciast": the dough list and the dough chooser.
#include "recipes/forms/dough_list.h"

#include "recipes/doughs.h"
#include "recipes/forms/dough_editor.h"
#include "recipes/forms/dough_ingredients.h"
#include "recipes/forms/recipe_list.h"
#include "recipes/forms/widgets.h"
#include "recipes/printouts.h"
#include "recipes/recipes.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// p converts Latin-1 column names. u converts UTF-8 captions and messages that contain Polish
// letters.
QString p(const char* s) { return QString::fromLatin1(s); }
QString u(const char* s) { return QString::fromUtf8(s); }

// Pairs a column with its caption. The column also becomes the value label's objectName, which
// parameter() and showParameters() look up.
struct Parameter {
    const char* column;
    const char* caption;
};
// Holds the four mixing parameters, laid out two per row in the group box.
constexpr Parameter kMixing[] = {
    {"tem_woda", "Temperatura wody:"},
    {"tem_ciasto", "Temperatura ciasta:"},
    {"czas_mies1", "Czas miesiania (wolno):"},
    {"czas_mies2", "Czas miesiania (szybko):"},
};

}  // namespace

TForma86::TForma86(QWidget* parent) : ui::ListForm(parent, u"Receptury ciast"_s) {
    setObjectName(u"TForma86"_s);

    // Each change of the search text refilters the loaded rows through the filter set below.
    addSearchHeader(u"Szukaj wg nazwy:"_s, [this] { applyFilter(); }, 260)->addStretch();

    // The mixing parameters of the current dough.
    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    int i = 0;
    for (const Parameter& prm : kMixing) {
        QLabel* value = recipes::forms::valueLabel(box, prm.column, 70);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The grid is two per row: i 0 goes to cells (0,0)/(0,1), i 1 to (0,2)/(0,3), i 2 to
        // (1,0)/(1,1), and i 3 to (1,2)/(1,3).
        g->addWidget(new QLabel(u(prm.caption), box), i / 2, (i % 2) * 2);
        g->addWidget(value, i / 2, (i % 2) * 2 + 1);
        parameters_ << value;
        ++i;
    }
    // Stretching the empty fifth column keeps the four used columns packed to the left.
    g->setColumnStretch(4, 1);
    body()->addWidget(box);

    recipeLines_ = addBarButton(u"Specyfikacja"_s, u"specyfikacja"_s, [this] { openRecipeLines(); });
    update_ = addBarButton(u"Aktualizacja receptur"_s, u"aktualizacja"_s, [this] { updateRecipes(); });
    recipes_ = addBarButton(u"Receptury wyrobów"_s, u"receptury"_s, [this] { openRecipes(); });

    // A double click chooses in the chooser and opens the ingredients otherwise.
    disconnect(grid(), &QTableView::doubleClicked, this, nullptr);
    // The earlier disconnect drops this form's existing doubleClicked connections, so only this
    // handler runs.
    connect(grid(), &QTableView::doubleClicked, this, [this] {
        ui::guarded(this, [this] {
            if (isChooser())
                choose();
            else
                openRecipeLines();
        });
    });
    // A row is kept when its loaded "nazwa" matches the search text under doughNameMatches. No
    // query is rerun.
    setRowFilter([this](int row) {
        const ui::RowsModel& m = rows();
        return recipes::doughNameMatches(m.loadedValue(row, m.fieldIndex(p("nazwa"))).toString(), searchEdit()->text());
    });
    // The mixing parameters follow the current row.
    connect(this, &ui::ListForm::currentChanged, this, [this] { showParameters(); });

    // The dough list has no bound parameters. The weight shows 3 decimals, and the update-date
    // column has width 0.
    setQuery(recipes::doughListSql(), {},
             {{p("id"), u"Indeks"_s, 60},
              {p("nazwa"), u"Nazwa ciasta"_s, 330},
              {p("waga"), u"Waga"_s, 90, 3},
              {p("data_t"), u"Aktualizacja"_s, 0}});
    // Called once so the title and buttons match the mode the form starts in.
    chooserChanged();
    resize(760, 540);
    grid()->setFocus();
}

// Returns the mixing label whose objectName equals the column, or nullptr for any other column.
QLabel* TForma86::parameter(const char* column) const {
    for (QLabel* l : parameters_)
        if (l->objectName() == QLatin1String(column)) return l;
    return nullptr;
}

// In chooser mode the title changes, the recipe update button is hidden and the choose button is
// shown. Otherwise the reverse applies.
void TForma86::chooserChanged() {
    setWindowTitle(isChooser() ? u"WYBIERZ CIASTO !!! - Receptury ciast"_s : u"Receptury ciast"_s);
    update_->setVisible(!isChooser());
    chooseButton()->setVisible(isChooser());
    updateButtons();
}

void TForma86::showParameters() {
    for (QLabel* l : parameters_) {
        // A null value, for example with no current row, clears the label instead of showing a
        // formatted zero.
        const QVariant v = current(l->objectName());
        l->setText(v.isNull() ? QString() : recipes::quantityText(v.toDouble()));
    }
}

// Refreshes the list and puts the cursor back on the given dough.
void TForma86::reread(qint64 id) {
    refresh();
    locate(p("id"), id);
}

void TForma86::onAdd() { edit(true); }
void TForma86::onChange() { edit(false); }

void TForma86::edit(bool isNew) {
    std::optional<recipes::Dough> d;
    if (isNew) {
        d = recipes::newDough();
    } else {
        d = recipes::readDough(current(p("id")).toLongLong());
        // The current dough could not be read, so the list is refreshed instead of opening an
        // editor.
        if (!d) {
            refresh();
            return;
        }
    }
    auto* ed = new TForma87(this, *d);
    connect(ed, &QDialog::accepted, this, [this, ed] {
        // The id is read from the editor at acceptance, not before it opens.
        const qint64 id = ed->dough().id;
        ui::guarded(this, [this, id] { reread(id); });
    });
    ui::openModal(ed);
}

void TForma86::onDelete(const QSqlRecord& rec) {
    try {
        recipes::deleteDough(rec.value(p("id")).toLongLong());
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
    }
}

bool TForma86::confirmDelete() {
    const std::optional<recipes::Dough> d = recipes::readDough(current(p("id")).toLongLong());
    // When the dough cannot be read, the question gets an empty label.
    return ui::question(this, store::deletionQuestion(u(recipes::kMsgUsunCiasto), d ? recipes::doughLabel(*d) : QString()),
                        u(recipes::kTitleUsun));
}

void TForma86::openRecipeLines() {
    // With no rows there is no current id to open.
    if (!hasRows()) return;
    const qint64 id = current(p("id")).toLongLong();
    auto* ingredients = new TForma88(this, id);
    // finished fires on any close, so the list is reread even when the ingredients form is
    // rejected through back.
    connect(ingredients, &QDialog::finished, this, [this, id] { ui::guarded(this, [this, id] { reread(id); }); });
    ui::openModal(ingredients);
}

void TForma86::updateRecipes() {
    // Recipes are updated only from the catalogue with a current dough, and only after the user
    // confirms.
    if (!hasRows() || isChooser()) return;
    if (!ui::question(this, u(recipes::kMsgPytanieAktualizacja), u(recipes::kTitleAktualizacja))) return;
    const qint64 id = current(p("id")).toLongLong();
    const QDate date = base::workingDate();
    try {
        // n is the number of recipes updated from this dough on the working date. Zero gets its
        // own message and no reread.
        const int n = recipes::updateRecipesFromDough(id, date);
        if (n == 0) {
            ui::info(this, u(recipes::kMsgBrakRecepturCiasta));
            return;
        }
        ui::info(this, recipes::updatedRecipesMessage(n));
        reread(id);
    } catch (const store::Refusal& r) {
        // After a refusal the list is refreshed rather than relocated.
        ui::showRefusal(this, r);
        refresh();
    }
}

void TForma86::openRecipes() {
    // The opener is taken before reject, so the recipe list opens under this form's parent.
    QWidget* opener = parentWidget();
    reject();
    ui::openModal(new TForm7(opener));
}
