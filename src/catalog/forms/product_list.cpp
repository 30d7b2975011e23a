// TForm5, "Lista wyrobów": the catalogue of one product kind and the product chooser.
#include "catalog/forms/product_list.h"

#include "catalog/forms/picture_window.h"
#include "catalog/forms/product_editor.h"
#include "catalog/products.h"
#include "base/run_state.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A framed label for one of the contractor's own values; the text can be selected with the mouse
// so it can be copied, but not edited.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

// The kind is upper-cased so that later comparisons such as the 'G' test in applyMode match a
// lower-case argument too. The search field and the phrase flag are read from the run state only
// here, so this window keeps them until it is closed.
TForm5::TForm5(QWidget* parent, QChar kind, qint64 contractor)
    : ui::ListForm(parent, u"Lista wyrobów"_s), kind_(kind.toUpper()), contractor_(contractor) {
    setObjectName(u"TForm5"_s);
    field_ = catalog::searchFieldOf(base::run().szukaj);
    phrase_ = base::run().czyfraza;

    caption_ = new QLabel(catalog::listCaption(kind_), this);
    caption_->setObjectName(u"katalog"_s);
    QFont f = caption_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    caption_->setFont(f);

    body()->insertWidget(0, caption_);
    // Each change of the search text calls filterChanged, which filters the rows already loaded
    // and does not run the query again.
    QHBoxLayout* top = addSearchHeader(catalog::searchLabel(field_), [this] { filterChanged(); }, 220);
    auto* categoryLabel = new QLabel(u"&Kategoria:"_s, this);
    category_ = new QComboBox(this);
    category_->setObjectName(u"kategoria"_s);
    category_->setMinimumWidth(200);
    category_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    categoryLabel->setBuddy(category_);
    picture_ = new QPushButton(u"&Zdjęcie"_s, this);
    picture_->setObjectName(u"zdjecie"_s);
    picture_->setAutoDefault(false);
    top->addSpacing(16);
    top->addWidget(categoryLabel);
    top->addWidget(category_);
    top->addStretch();
    top->addWidget(picture_);
    // "..do Novix": the products the list shows, in its order, into the point-of-sale exchange file.
    if (ui::isLent(ui::lent::kProductPosExport)) {
        auto* novix = new QPushButton(u"..do Novix"_s, this);
        novix->setObjectName(u"do_novix"_s);
        novix->setAutoDefault(false);
        top->addWidget(novix);
        connect(novix, &QPushButton::clicked, this, [this] {
            ui::FormRequest r;
            r.caller = this;
            QStringList indeksy;
            // The indices are collected when the button is clicked, so the export gets the rows as
            // they stand at that moment.
            for (int i = 0; i < rows().rowCount(); ++i) indeksy << rows().value(i, u"indeks"_s).toString();
            r.args.insert(u"indeksy"_s, indeksy);
            ui::guarded(this, [&] { ui::openLent(ui::lent::kProductPosExport, r); });
        });
    }

    contractorPanel_ = new QWidget(this);
    auto* cp = new QHBoxLayout(contractorPanel_);
    cp->setContentsMargins(0, 0, 0, 0);
    contractorCode_ = valueLabel(contractorPanel_, "n_tkod");
    contractorName_ = valueLabel(contractorPanel_, "n_tnazwa");
    cp->addWidget(new QLabel(u"Indeks u kontrahenta:"_s, contractorPanel_));
    cp->addWidget(contractorCode_);
    cp->addSpacing(16);
    cp->addWidget(new QLabel(u"Nazwa u kontrahenta:"_s, contractorPanel_));
    cp->addWidget(contractorName_, 1);

    body()->addWidget(contractorPanel_);

    // With the custom policy the grid sends the click position in viewport coordinates, which the
    // handler below maps to the screen before showing the menu.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    popup_ = new QMenu(this);
    // This action is enabled only in chooser mode (see applyMode); "Szczegóły stanów" stays usable
    // in both modes.
    chooseAction_ = popup_->addAction(u"Wybierz"_s, this, [this] { ui::guarded(this, [this] { choose(); }); });
    popup_->addAction(u"Szczegóły stanów"_s, this, [this] { ui::guarded(this, [this] { showLots(); }); });
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(grid()->viewport()->mapToGlobal(pos)); });

    // After the filter is applied the focus goes back to the grid, so the arrow keys move through
    // the rows right after a category is picked.
    connect(category_, &QComboBox::currentIndexChanged, this, [this] {
        filterChanged();
        grid()->setFocus();
    });
    connect(picture_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { showPicture(); }); });
    // The search index holds the texts of the loaded rows, so it has to be rebuilt after every
    // load of the query, whether from applyMode or from a refresh.
    connect(this, &ui::ListForm::loaded, this, [this] { rebuildSearch(); });
    connect(this, &ui::ListForm::currentChanged, this, [this] {
        ui::guarded(this, [this] { showContractorCode(); });
        // pictureWindow_ is a QPointer, so once the window has been closed and deleted this is
        // null and nothing follows the cursor.
        if (pictureWindow_) pictureWindow_->showFile(current(u"zdjecie"_s).toString());
    });

    // The row number passed in indexes the loaded rows, in the same order in which rebuildSearch
    // stored them.
    setRowFilter([this](int row) { return searchIndex_.passes(row); });
    // rebuildSearch reads the category box, so the box is filled before applyMode sets the query.
    reloadCategories();
    applyMode();
    resize(1000, 640);
    grid()->setFocus();
}

QWidget* TForm5::openEditor() const { return editor_; }

void TForm5::chooserChanged() { applyMode(); }

// What the chooser mode decides: the kinds shown, the caption, the add/change/delete panel,
// the choose button and the contractor panel.
void TForm5::applyMode() {
    // Outside chooser mode the mode is 0. For example, the special price editor opens the chooser
    // in mode 4: panel is false, so add, change and delete are not offered.
    const int mode = isChooser() ? chooserMode() : 0;
    setWindowTitle(mode == 0 ? u"Lista wyrobów"_s : u"WYBIERZ POZYCJĘ !!! - Lista wyrobów"_s);
    const bool panel = mode == 0 || mode == 1 || mode == 5 || mode == 17;
    // For a kind that kindInfo does not describe (such as the all-kinds list), the first two flags
    // are cleared, matching onAdd and onChange, which return early for it. The third flag follows
    // panel alone.
    const bool all = !catalog::kindInfo(kind_);
    offerActions(panel && !all, panel && !all, panel);
    chooseButton()->setVisible(true);  // in the catalogue shown but disabled
    chooseAction_->setEnabled(isChooser());
    // The contractor's own code and name are shown only when choosing for a document that has a
    // contractor.
    contractorPanel_->setVisible(mode != 0 && contractor_ != 0);
    picture_->setVisible(kind_ == QLatin1Char('G') || all);
    const catalog::ListQuery q = catalog::productListQuery(kind_, mode, catalog::productListOrder());
    setQuery(q.sql, q.params,
             {{u"tkod"_s, u"KOD"_s, 90},
              {u"indeks"_s, u"INDEKS"_s, 60},
              {u"nazwa"_s, u"NAZWA"_s, 330},
              {u"stan"_s, u"STAN"_s, 90, 4},
              {u"jm"_s, u"J.M."_s, 45},
              {u"cena_sp"_s, u"CENA SP."_s, 80, 2},
              {u"cena_zak"_s, u"CENA ZAK."_s, 85, 4},
              {u"gr_pod"_s, u"VAT"_s, 40},
              {u"waga"_s, u"WAGA"_s, 0}});
    updateButtons();
}

// Keeps the selected category across the reload. The blocker stops the clear and the adds from
// emitting currentIndexChanged, which would run filterChanged on a half-filled box. If the kept
// text is no longer among the categories, findText gives -1 and the box falls back to index 0, the
// all-categories entry.
void TForm5::reloadCategories() {
    const QString keep = category_->currentText();
    const QSignalBlocker block(category_);
    category_->clear();
    category_->addItem(QString::fromLatin1(catalog::kAllCategories));
    category_->addItems(catalog::categories());
    const int i = category_->findText(keep);
    category_->setCurrentIndex(i >= 0 ? i : 0);
}

// Copies the search column and the category column of every loaded row, not only of the rows
// shown, so that a row's position matches the row number the row filter receives. The current
// search text and category are then applied again.
void TForm5::rebuildSearch() {
    const ui::RowsModel& m = rows();
    const int fieldCol = m.fieldIndex(catalog::productSearchColumn(field_));
    const int categoryCol = m.fieldIndex(u"lokacja"_s);
    std::vector<QString> fields, cats;
    fields.reserve(static_cast<size_t>(m.loadedCount()));
    cats.reserve(static_cast<size_t>(m.loadedCount()));
    for (int i = 0; i < m.loadedCount(); ++i) {
        fields.push_back(m.loadedValue(i, fieldCol).toString());
        cats.push_back(m.loadedValue(i, categoryCol).toString());
    }
    searchIndex_.setRows(fields, std::move(cats));
    // Index 0 is the all-categories entry, so it passes an empty string, meaning no category
    // limit.
    searchIndex_.setFilter(searchEdit()->text(), phrase_, category_->currentIndex() > 0 ? category_->currentText() : QString());
}

void TForm5::filterChanged() {
    searchIndex_.setFilter(searchEdit()->text(), phrase_, category_->currentIndex() > 0 ? category_->currentText() : QString());
    applyFilter();
}

// Returns early while the panel is hidden, so no lookup runs on each cursor move in the plain
// catalogue. With no rows, an empty ContractorCode clears both labels.
void TForm5::showContractorCode() {
    if (!contractorPanel_->isVisibleTo(this)) return;
    const catalog::ContractorCode c =
        hasRows() ? catalog::contractorCode(contractor_, current(u"indeks"_s).toString()) : catalog::ContractorCode{};
    contractorCode_->setText(c.kod);
    contractorName_->setText(c.nazwa);
}

void TForm5::showLots() {
    // Lots are shown only for rows whose rodzaj is "S"; for any other row the menu item does
    // nothing.
    if (!hasRows() || current(u"rodzaj"_s).toString() != QLatin1String("S")) return;
    ui::FormRequest r;
    r.caller = this;
    r.args.insert(u"indeks"_s, current(u"indeks"_s).toString());
    ui::openLent(ui::lent::kRawMaterialLots, r);
}

void TForm5::showPicture() {
    if (!hasRows()) return;
    const QString path = current(u"zdjecie"_s).toString();
    // A blank path, or a file that no longer exists, opens nothing.
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path)) return;
    // The window is created once and then reused. Because it is deleted on close and held by a
    // QPointer, the next click after closing creates a new one.
    if (!pictureWindow_) {
        pictureWindow_ = new TForma101(this);
        pictureWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    pictureWindow_->showFile(path);
    pictureWindow_->show();
    pictureWindow_->raise();
}

void TForm5::onAdd() {
    // For a kind without kindInfo, such as the all-kinds list, F4 does nothing.
    if (!catalog::kindInfo(kind_)) return;
    edit(true);
}

void TForm5::onChange() {
    if (!catalog::kindInfo(kind_)) return;
    edit(false);
}

// A new product comes from newProduct, which may refuse; the refusal is shown and no editor opens.
// A changed product is read again by its index; if the row has disappeared, the list is only
// refreshed.
void TForm5::edit(bool isNew) {
    std::optional<catalog::Product> p;
    if (isNew) {
        try {
            p = catalog::newProduct(kind_);
        } catch (const store::Refusal& r) {
            ui::showRefusal(this, r);
            return;
        }
    } else {
        p = catalog::readProduct(current(u"indeks"_s).toString());
        if (!p) {
            refresh();  // deleted meanwhile
            return;
        }
    }
    catalog::ProductEditor* ed = catalog::createProductEditor(this, *p);
    // editor_ is a QPointer, so openEditor returns null once the editor has been destroyed.
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            // The categories are reloaded because the save may have added a category. The cursor
            // then goes to the index the editor saved.
            reloadCategories();
            refresh();
            locate(u"indeks"_s, ed->savedIndeks());
        });
    });
    ui::openModal(ed);
}

// If the delete is refused, the refusal is shown and the categories are left as they are. After a
// delete they are reloaded, since that may have been the last product of a category.
void TForm5::onDelete(const QSqlRecord& rec) {
    try {
        catalog::deleteProduct(rec.value(u"indeks"_s).toString());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        return;
    }
    reloadCategories();
}

bool TForm5::confirmDelete() {
    const QString label = catalog::productLabel(current(u"indeks"_s).toString());
    return ui::question(this, store::deletionQuestion(QString::fromUtf8(catalog::kMsgUsunProdukt), label),
                        QString::fromUtf8(catalog::kTitleUsunProdukt));
}

// The chosen row is read again by its index rather than taken from the loaded grid data.
QSqlRecord TForm5::chosenRecord() const { return catalog::productRow(current(u"indeks"_s).toString()); }
