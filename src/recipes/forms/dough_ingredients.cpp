// TForma88, "Składniki ciasta:": the ingredients of one dough.
#include "recipes/forms/dough_ingredients.h"

#include "recipes/doughs.h"
#include "recipes/forms/dough_ingredient_editor.h"
#include "recipes/forms/widgets.h"
#include "recipes/printouts.h"
#include "recipes/recipes.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Converts Latin-1 column and parameter names.
QString p(const char* s) { return QString::fromLatin1(s); }
}  // namespace

// id_ is the dough key that every query, weight and new line of this form uses.
TForma88::TForma88(QWidget* parent, qint64 doughId) : ui::ListForm(parent, u"Składniki ciasta:"_s), id_(doughId) {
    setObjectName(u"TForma88"_s);
    auto* top = new QHBoxLayout;
    nazwa_ = recipes::forms::valueLabel(this, "nazwa", 280);
    waga_ = recipes::forms::valueLabel(this, "waga", 90);
    waga_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(new QLabel(u"Ciasto:"_s, this));
    top->addWidget(nazwa_, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(u"Waga ciasta:"_s, this));
    top->addWidget(waga_);
    body()->insertLayout(0, top);
    // The name label stays empty when the dough can no longer be read.
    if (const std::optional<recipes::Dough> d = recipes::readDough(id_)) nazwa_->setText(d->nazwa);

    // The add menu has two actions, one for raw materials and one for semi-products. Both open
    // addIngredient with the matching flag.
    addMenu_ = new QMenu(this);
    addMenu_->addAction(u"...z listy &Surowców"_s, this, [this] { ui::guarded(this, [this] { addIngredient(false); }); });
    addMenu_->addAction(u"...z listy &Półproduktów"_s, this,
                        [this] { ui::guarded(this, [this] { addIngredient(true); }); });

    // Esc stores the shown weight into the dough before closing.
    disconnect(backButton(), &QPushButton::clicked, nullptr, nullptr);
    // back stores the weight and then rejects. TForma86 rereads on finished, so the stored weight
    // reaches the dough list.
    connect(backButton(), &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { back(); }); });

    // The weight is recomputed after every load, so each refresh after adding, changing or
    // deleting a line updates it.
    connect(this, &ui::ListForm::loaded, this, [this] { showWeight(); });
    // ":id" is bound to id_, so only this dough's lines are listed. The quantity shows 3 decimals,
    // and the semi-product column has width 0.
    setQuery(recipes::ingredientListSql(), {{p(":id"), id_}},
             {{p("nr_sur"), u"Indeks"_s, 60},
              {p("nazw_sur"), u"Nazwa składnika / półproduktu"_s, 330},
              {p("ilosc_tmp"), u"Ilość"_s, 90, 3},
              {p("jm_z"), u"Jm"_s, 45},
              {p("polprodukt_t"), u"Półprodukt"_s, 0}});
    resize(720, 480);
    grid()->setFocus();
}

// The weight comes from recipes::doughWeight for id_, not from a sum over the grid.
void TForma88::showWeight() { waga_->setText(recipes::quantityText(recipes::doughWeight(id_))); }

void TForma88::back() {
    recipes::storeDoughWeight(id_);
    reject();
}

void TForma88::onAdd() {
    const QPushButton* b = addButton();
    // The menu opens at the button's lower-left corner, offset down by the button's height.
    addMenu_->popup(b->mapToGlobal(QPoint(0, b->height())));
}

void TForma88::addIngredient(bool semiProduct) {
    // The chooser is opened after ui::openModal, on a new line, so the guard in chooseIngredient
    // lets it through.
    auto* ed = new TForma89(this, recipes::newDoughLine(id_, semiProduct));
    connect(ed, &QDialog::accepted, this, [this, ed] {
        // The row key is read when the editor is accepted, after its save, so locate can put the
        // cursor on the stored line.
        const qint64 rowKey = ed->line().rowKey;
        ui::guarded(this, [this, rowKey] {
            refresh();
            locate(p("id"), rowKey);
        });
    });
    ui::openModal(ed);
    ed->chooseIngredient();
}

void TForma88::onChange() {
    // The line is reread by the current row's id. If it is gone, only the list is refreshed.
    const std::optional<recipes::DoughLine> l = recipes::readDoughLine(current(p("id")).toLongLong());
    if (!l) {
        refresh();
        return;
    }
    auto* ed = new TForma89(this, *l);
    connect(ed, &QDialog::accepted, this, [this] { ui::guarded(this, [this] { refresh(); }); });
    ui::openModal(ed);
}

// Deletes by the "id" of the record that ui::ListForm passes in.
void TForma88::onDelete(const QSqlRecord& rec) { recipes::deleteDoughLine(rec.value(p("id")).toLongLong()); }

bool TForma88::confirmDelete() {
    return ui::question(this, QString::fromUtf8(recipes::kMsgUsunCiasto), QString::fromUtf8(recipes::kTitleUsun));
}
