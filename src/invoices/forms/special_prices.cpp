// TForm20, the special prices found for an invoice's lines.
#include "invoices/forms/special_prices.h"

#include "delivery/forms/widgets.h"
#include "ui/document_editor.h"
#include "ui/list_form.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The column lambdas hold a pointer to rows_, not a copy, so the model reads the rows this dialog
// owns whenever it asks for a count or a cell.
TForm20::TForm20(QWidget* parent, std::vector<Row> rows)
    : ui::Form(parent, u"Lista pozycji ze spacjalnymi cenami:"_s), rows_(std::move(rows)) {
    setObjectName(u"TForm20"_s);
    grid_ = new QTableView(this);
    auto* model = new ui::LinesModel(this);
    const auto* v = &rows_;
    model->setSource([v] { return v->size(); },
                     {{u"Indeks wyr"_s, 80, -1, [v](size_t i) { return QVariant((*v)[i].indeks); }},
                      {u"Nazwa wyrobu"_s, 300, -1, [v](size_t i) { return QVariant((*v)[i].nazwa); }},
                      {u"Cena norm."_s, 90, -1,
                       [v](size_t i) { return QVariant(delivery::forms::priceText((*v)[i].cenaNorm)); }, Qt::AlignRight},
                      {u"Cena spec."_s, 90, -1,
                       [v](size_t i) { return QVariant(delivery::forms::priceText((*v)[i].cenaSpec)); }, Qt::AlignRight}});
    grid_->setModel(model);
    ui::setUpRecordGrid(grid_);
    // These widths are set after setUpRecordGrid, so they are the last sizes applied to the four
    // columns. They repeat the widths given to the model.
    const int widths[] = {80, 300, 90, 90};
    for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, widths[c]);
    body()->addWidget(grid_);
    // accept() and reject() decide what zapytaj returns: the first takes the special prices, the
    // second keeps the current ones.
    take_ = addBarButton(u"Zmień na ceny specjalne"_s, u"zmien"_s, [this] { accept(); });
    keep_ = addBarButton(u"Pozostaw ceny bieżące"_s, u"pozostaw"_s, [this] { reject(); });
    take_->setDefault(true);
    // Row 0 is selected only when there is a row; an empty list just shows an empty grid.
    if (!rows_.empty()) grid_->selectRow(0);
    grid_->setFocus();
    resize(640, 420);
}

bool TForm20::zapytaj(QWidget* parent, std::vector<Row> rows) {
    TForm20 dlg(parent, std::move(rows));
    // WindowModal blocks only the parent's window while exec() runs, not the whole application.
    dlg.setWindowModality(Qt::WindowModal);
    return dlg.exec() == QDialog::Accepted;
}
