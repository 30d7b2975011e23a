// TfEtykiety: printing the food labels of the finished goods.
#include "labels/forms/label_print_form.h"

#include "base/run_state.h"
#include "labels/forms/label_printout.h"
#include "labels/label_check.h"
#include "store/errors.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace labels {

TfEtykiety::TfEtykiety(QWidget* parent) : ui::Form(parent, u"Etykiety wyrobów gotowych"_s) {
    setObjectName(u"TfEtykiety"_s);
    auto* top = new QHBoxLayout;
    size_ = new QComboBox(this);
    size_->setObjectName(u"rozmiar"_s);
    for (const LayoutInfo& i : layouts()) size_->addItem(QString::fromUtf8(i.nazwa), static_cast<int>(i.layout));
    // Restores the saved layout. A value not among layouts() makes findData return −1, and the box
    // then has no current item.
    size_->setCurrentIndex(size_->findData(static_cast<int>(readLabelLayout())));
    // Connected after the saved layout is selected, so restoring it does not write the setting
    // back or touch copies_, which is created further down.
    connect(size_, &QComboBox::currentIndexChanged, this, [this] {
        ui::guarded(this, [this] { writeLabelLayout(layout()); });
        // Switching to the 24-per-sheet layout sets the copies to a full sheet; switching to
        // another layout leaves the count as it is.
        if (layout() == LabelLayout::A4x24) copies_->setValue(24);
        showChosen();
    });
    // An invalid working date falls back to today.
    day_ = new QDateEdit(base::workingDate().isValid() ? base::workingDate() : QDate::currentDate(), this);
    day_->setObjectName(u"dzien"_s);
    day_->setDisplayFormat(u"dd-MM-yyyy"_s);
    day_->setCalendarPopup(true);
    connect(day_, &QDateEdit::dateChanged, this, [this] { showChosen(); });
    copies_ = new QSpinBox(this);
    copies_->setObjectName(u"kopie"_s);
    copies_->setRange(1, 999);
    // Starts at one full sheet of 24 for the sheet layout and at 1 otherwise.
    copies_->setValue(layout() == LabelLayout::A4x24 ? 24 : 1);
    const auto labelled = [this, top](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        top->addWidget(l);
        top->addWidget(w);
        top->addSpacing(12);
    };
    labelled(u"&Rozmiar etykiety:"_s, size_);
    labelled(u"&Data produkcji:"_s, day_);
    labelled(u"&Ilość etykiet:"_s, copies_);
    top->addStretch();
    body()->addLayout(top);

    auto* middle = new QHBoxLayout;
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName(u"wyroby"_s);
    grid_->setHorizontalHeaderLabels({u"Indeks"_s, u"Nazwa wyrobu"_s, u"Etykieta"_s});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Every change of the current row refreshes the preview.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { showChosen(); });
    preview_ = new QTextBrowser(this);
    preview_->setObjectName(u"podglad"_s);
    middle->addWidget(grid_, 3);
    middle->addWidget(preview_, 2);
    body()->addLayout(middle, 1);

    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    addKeyButton(u"F3 - Zapisz PDF"_s, QKeySequence(Qt::Key_F3), [this] { savePdfWithDialog(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(1100, 600);
    // reload fills the grid and selects the first row, so the preview is filled when the form
    // opens.
    reload();
}

LabelLayout TfEtykiety::layout() const { return static_cast<LabelLayout>(size_->currentData().toInt()); }

void TfEtykiety::reload() {
    // data_ is the snapshot that every later computeLabel of this form uses until the next reload.
    data_ = LabelData::load();
    QSet<QString> changed;
    // Gathers the indexes whose labels differ from what was last printed.
    for (const LabelChange& c : changedLabels(data_)) changed.insert(c.indeks);
    const auto goods = finishedGoods(data_);
    grid_->setRowCount(static_cast<int>(goods.size()));
    int row = 0;
    for (const auto& [indeks, nazwa] : goods) {
        const bool ready = computeLabel(data_, indeks).label.has_value();
        // A missing label outranks a changed one, so a product with both shows "brak danych".
        const QString state = !ready ? u"brak danych"_s : changed.contains(indeks) ? u"zmieniona"_s : u"gotowa"_s;
        grid_->setItem(row, 0, new QTableWidgetItem(indeks));
        grid_->setItem(row, 1, new QTableWidgetItem(nazwa));
        auto* s = new QTableWidgetItem(state);
        // Every state but ready is shown in red.
        if (state != u"gotowa"_s) s->setForeground(Qt::red);
        grid_->setItem(row, 2, s);
        ++row;
    }
    // A current row kept from before the reload is left in place; only an empty selection is moved
    // to the first row.
    if (grid_->rowCount() > 0 && grid_->currentRow() < 0) grid_->setCurrentCell(0, 1);
    showChosen();
}

void TfEtykiety::showChosen() {
    const int row = grid_->currentRow();
    if (row < 0) {
        preview_->clear();
        return;
    }
    // The label is computed again from data_ rather than kept from reload.
    const LabelResult r = computeLabel(data_, grid_->item(row, 0)->text());
    if (r.label) {
        preview_->setHtml(labelHtml(*r.label, day_->date(), layoutInfo(layout()).table));
    } else {
        QString h = u"<p><b>Etykiety nie można utworzyć - brakuje:</b></p><ul>"_s;
        for (const QString& m : r.brakuje) h += u"<li>"_s + m.toHtmlEscaped() + u"</li>"_s;
        preview_->setHtml(h + u"</ul>"_s);
    }
}

std::vector<Label> TfEtykiety::chosenLabels() const {
    const int row = grid_->currentRow();
    // The refusal propagates to print, savePdf and savePdfWithDialog, which stop before any dialog
    // or file.
    if (row < 0) throw store::Refusal(u"Wybierz wyrób !!!"_s);
    const LabelResult r = computeLabel(data_, grid_->item(row, 0)->text());
    if (!r.label)
        throw store::Refusal(u"Etykiety nie można utworzyć - brakuje:\n"_s + r.brakuje.join(u"\n"_s));
    // Returns copies_ identical labels. The spin box range of 1 to 999 keeps the vector non-empty,
    // which the callers' front() relies on.
    return std::vector<Label>(static_cast<size_t>(copies_->value()), *r.label);
}

void TfEtykiety::print() {
    // The labels are made before the printer dialog, so a refusal stops the print before the
    // dialog opens.
    const std::vector<Label> labels = chosenLabels();
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(&printer, layout());
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog prints nothing and remembers nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    paintLabels(&printer, labels, day_->date(), layout());
    // Only one label is remembered, whatever the number of copies. The reload that follows
    // refreshes the state column.
    rememberPrinted({labels.front()}, day_->date());
    reload();
}

void TfEtykiety::savePdf(const QString& path) {
    const std::vector<Label> labels = chosenLabels();
    // An exception from writeLabelsPdf skips rememberPrinted, so a failed save is not remembered.
    writeLabelsPdf(labels, day_->date(), path, layout());
    rememberPrinted({labels.front()}, day_->date());
    reload();
}

void TfEtykiety::savePdfWithDialog() {
    const std::vector<Label> labels = chosenLabels();
    // The suggested file name carries the product index.
    const QString path = ui::askSavePath(this, u"Zapisz etykiety w pliku PDF"_s,
                                         u"etykieta_%1.pdf"_s.arg(labels.front().indeks), u"Plik PDF (*.pdf)"_s);
    // An empty path ends the save with nothing written.
    if (path.isEmpty()) return;
    savePdf(path);
    ui::info(this, u"Zapisano plik %1 !"_s.arg(path));
}

}  // namespace labels
