// TForm18, "Cennik specjalny na wyroby:": a contractor's special prices.
#include "catalog/forms/special_price_list.h"

#include "catalog/contractor_codes.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/special_price_editor.h"
#include "catalog/forms/special_price_print.h"
#include "catalog/special_prices.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

QLabel* valueLabel(QWidget* parent, const QString& name, int minWidth) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(minWidth);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

// The contractor search line and its details are inserted above the list that ListForm builds.
TForm18::TForm18(QWidget* parent) : ui::ListForm(parent, u"Cennik specjalny na wyroby:"_s) {
    setObjectName(u"TForm18"_s);

    auto* caption = new QLabel(u"Cennik specjalny na wyroby:"_s, this);
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    caption->setFont(f);

    // The prompt names the configured search field, the same one that lookUp searches by.
    prompt_ = new QLabel(catalog::contractorPrompt(catalog::searchFieldOf(base::run().szukaj)), this);
    prompt_->setObjectName(u"podaj"_s);
    input_ = new QLineEdit(this);
    input_->setObjectName(u"kontrahent"_s);
    input_->setMinimumWidth(260);
    prompt_->setBuddy(input_);
    lista_ = new QPushButton(u"&Lista"_s, this);
    lista_->setObjectName(u"lista"_s);
    lista_->setAutoDefault(false);
    auto* find = new QHBoxLayout;
    find->addWidget(prompt_);
    find->addWidget(input_);
    find->addWidget(lista_);
    find->addStretch();

    // The contractor shown: its number and three name lines.
    auto* info = new QGridLayout;
    numer_ = valueLabel(this, u"numer"_s, 90);
    info->addWidget(new QLabel(u"Numer kontrahenta:"_s, this), 0, 0);
    info->addWidget(numer_, 0, 1, Qt::AlignLeft);
    info->addWidget(new QLabel(u"Nazwa kontrahenta:"_s, this), 1, 0);
    // The labels are named nazwa1 to nazwa3, which are also the columns showContractor reads for
    // them.
    for (int i = 0; i < 3; ++i) {
        nazwa_[i] = valueLabel(this, u"nazwa%1"_s.arg(i + 1), 420);
        info->addWidget(nazwa_[i], 1 + i, 1);
    }
    info->setColumnStretch(2, 1);

    body()->insertWidget(0, caption);
    body()->insertLayout(1, find);
    body()->insertLayout(2, info);

    connect(input_, &QLineEdit::returnPressed, this, [this] { ui::guarded(this, [this] { lookUp(); }); });
    connect(lista_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { pickFromList(); }); });

    // Copy and paste have no shortcut key; printing has F2.
    copy_ = addKeyButton(u"&Kopiuj cennik"_s, QKeySequence(), [this] { copyList(); });
    paste_ = addKeyButton(u"&Wklej cennik"_s, QKeySequence(), [this] { pasteList(); });
    print_ = addKeyButton(u"F2 - Drukuj cennik"_s, QKeySequence(Qt::Key_F2), [this] { openPrintOptions(); });
    // The key bar reads F4, F5, F9, then the list's own buttons, then Esc last.
    keyBar()->removeWidget(backButton());
    keyBar()->addWidget(backButton());
    // Each of these three buttons gets its caption as its object name.
    for (QPushButton* b : {copy_, paste_, print_}) b->setObjectName(b->text());

    // The list starts with :k bound to 0, the value contractorNumber gives while no contractor is
    // shown; showContractor replaces it.
    setQuery(catalog::specialPriceListSql(), {{u":k"_s, 0}},
             {{u"nr_towaru"_s, u"Indeks"_s, 70},
              {u"tkod"_s, u"Kod"_s, 100},
              {u"nazwa"_s, u"Nazwa wyrobu"_s, 380},
              {u"cena"_s, u"Cena spec.:"_s, 100, 4}});
    connect(this, &ui::ListForm::currentChanged, this, [this] { updateContractorButtons(); });
    grid()->installEventFilter(this);
    // No contractor is shown yet, so add, copy and paste start disabled.
    updateContractorButtons();
    resize(820, 600);
    input_->setFocus();
}

// Lines are counted from 1, e.g. nameLabel(2) returns nazwa_[1]; any other number returns nullptr.
QLabel* TForm18::nameLabel(int line) const { return line >= 1 && line <= 3 ? nazwa_[line - 1] : nullptr; }

// Add, copy and paste need a contractor; the print button stays enabled and then prints for
// contractor number 0.
void TForm18::updateContractorButtons() {
    const bool shown = contractor_.has_value();
    addButton()->setEnabled(shown);
    copy_->setEnabled(shown);
    paste_->setEnabled(shown);
}

qint64 TForm18::contractorNumber() const {
    return contractor_ ? contractor_->value(u"numer"_s).toLongLong() : 0;
}

// The list is rebound to the new contractor's number, and the focus moves to the grid so the
// prices can be browsed at once.
void TForm18::showContractor(const catalog::Contractor& k) {
    contractor_ = k;
    numer_->setText(k.text(u"numer"_s));
    for (int i = 0; i < 3; ++i) nazwa_[i]->setText(k.text(u"nazwa%1"_s.arg(i + 1)));
    setParams({{u":k"_s, contractorNumber()}});
    updateContractorButtons();
    grid()->setFocus();
}

// Searches by the configured field. If nothing is found, the typed text is selected for retyping
// and the contractor shown before stays.
void TForm18::lookUp() {
    const std::optional<catalog::Contractor> k =
        catalog::findContractor(input_->text(), catalog::searchFieldOf(base::run().szukaj));
    if (!k) {
        ui::warning(this, u"Brak takiego kontrahenta w bazie danych..."_s);
        input_->setFocus();
        input_->selectAll();
        return;
    }
    showContractor(*k);
}

// The contractor is read again by its number. If it can no longer be read, the choice changes
// nothing.
void TForm18::pickFromList() {
    ui::openChooser(new TForm2(this, catalog::kContractorsAll), catalog::contractor_mode::kSpecialPrices,
                    [this](const QSqlRecord& rec) {
                        const std::optional<catalog::Contractor> k =
                            catalog::readContractor(rec.value(u"numer"_s).toLongLong());
                        if (k) showContractor(*k);
                        return true;
                    });
}

// openNew also opens the product chooser. When the new price is accepted, the list is refreshed
// and the cursor goes to its product.
void TForm18::onAdd() {
    if (!contractor_) return;
    auto* ed = TForm19::openNew(this, *contractor_);
    dialog_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] { edited(ed->indeks()); });
}

void TForm18::onChange() {
    if (!contractor_) return;
    // The editor is given the index of the current row, so only that price can be changed in it.
    auto* ed = new TForm19(this, *contractor_, current(u"nr_towaru"_s).toString());
    dialog_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] { edited(ed->indeks()); });
    ui::openModal(ed);
}

void TForm18::edited(const QString& indeks) {
    ui::guarded(this, [this, indeks] {
        refresh();
        locate(u"nr_towaru"_s, indeks);
    });
}

// Without a contractor nothing is deleted.
void TForm18::onDelete(const QSqlRecord& rec) {
    if (contractor_) catalog::deleteSpecialPrice(contractorNumber(), rec.value(u"nr_towaru"_s).toString());
}

bool TForm18::confirmDelete() {
    return ui::question(this, u"Czy usunąć tę pozycję z bazy danych ?"_s, u"UWAGA - USUWANIE !!!!"_s);
}

// A refusal is shown instead of the confirmation message.
void TForm18::copyList() {
    if (!contractor_) return;
    try {
        catalog::copySpecialPrices(contractorNumber());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        return;
    }
    ui::info(this, QString::fromUtf8(catalog::kMsgWczytany));
}

void TForm18::pasteList() {
    if (!contractor_) return;
    try {
        catalog::pasteSpecialPrices(contractorNumber());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        return;
    }
    // Pasting changes this contractor's prices, so the list is reloaded before the message.
    refresh();
    ui::info(this, QString::fromUtf8(catalog::kMsgSkopiowany));
}

void TForm18::openPrintOptions() {
    // The print options get contractorNumber(), which is 0 when no contractor is shown.
    auto* options = new TForma139(this, contractorNumber());
    dialog_ = options;
    ui::openModal(options);
}

bool TForm18::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the grid changes the current price, as F5 and a double click do. (Only a key
    // pressed in the grid: the Enter of the contractor field, which moves the focus to the grid,
    // must not open a price.)
    if (watched == grid() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (changeButton()->isVisible() && changeButton()->isEnabled()) changeButton()->click();
            // Enter is consumed even when the change button is hidden or disabled, so the grid's
            // own Enter handling never runs.
            return true;
        }
    }
    return ui::ListForm::eventFilter(watched, e);
}
