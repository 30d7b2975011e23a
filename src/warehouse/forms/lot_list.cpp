// TForm77 "Stan magazynowy według numerów partii" and TForm73 "Stan surowca według numerów partii".
#include "warehouse/forms/lot_list.h"

#include "base/helpers.h"
#include "catalog/products.h"
#include "warehouse/ledger.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warehouse {
namespace {

// Quantities are rounded with roundQuantity and then shown with four decimals.
QString quantityText(double v) { return base::formatFixed(roundQuantity(v), 4); }

// The lot list hands back the lot and its balance; every lot on the list may be taken.
ui::ChooserCallback wrap(LotChosen onChosen) {
    // The callback reads partia and stanpartii from the chosen record and always returns true.
    return [onChosen = std::move(onChosen)](const QSqlRecord& r) {
        onChosen(r.value(u"partia"_s).toString(), r.value(u"stanpartii"_s).toDouble());
        return true;
    };
}

// Bold, and selectable with the mouse so values can be copied.
QLabel* value(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// Code and name come from the catalog and stay blank when readProduct finds no product. The stock
// line is blank when stan is absent.
TForm77::TForm77(QWidget* parent, const QString& indeks, std::optional<double> stan, const QString& title)
    : ui::ListForm(parent, title), indeks_(indeks) {
    setObjectName(u"TForm77"_s);
    offerActions(false, false, false);

    QString tkod;
    QString nazwa;
    {
        if (const std::optional<catalog::Product> p = catalog::readProduct(indeks)) {
            tkod = p->text(u"tkod"_s);
            nazwa = p->text(u"nazwa"_s);
        }
    }
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(u"Indeks:"_s, this), 0, 0);
    header->addWidget(value(this, "indeks", indeks), 0, 1);
    header->addWidget(new QLabel(u"Kod:"_s, this), 0, 2);
    header->addWidget(value(this, "kod", tkod), 0, 3);
    header->addWidget(new QLabel(u"Nazwa:"_s, this), 1, 0);
    header->addWidget(value(this, "nazwa", nazwa), 1, 1, 1, 3);
    header->addWidget(new QLabel(u"Stan magazynowy:"_s, this), 2, 0);
    header->addWidget(value(this, "stan", stan ? quantityText(*stan) : QString()), 2, 1);
    header->setColumnStretch(3, 1);
    body()->insertLayout(0, header);

    // Quantities with their four decimals.
    setQuery(openLotsQuery(), {{u"indeks"_s, indeks}},
             {{u"partia"_s, u"Partia"_s, 170},
              {u"stanpartii"_s, u"Stan [partii]"_s, 120, 4},
              {u"stanprzed"_s, u"Stan przed [magazyn]"_s, 165, 4},
              {u"ilosc"_s, u"Ilość [obrót]"_s, 120, 4},
              {u"stanpo"_s, u"Stan po [magazyn]"_s, 150, 4}});
    // Stretching is off so the columns keep their set widths. The minimum width is the sum of the
    // visible columns plus the scroll bar, both frames and 4 pixels; with the five columns above
    // that is 725 pixels plus those extras.
    grid()->horizontalHeader()->setStretchLastSection(false);
    int width = 0;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        if (!grid()->isColumnHidden(c)) width += grid()->columnWidth(c);
    grid()->setMinimumWidth(width + grid()->verticalScrollBar()->sizeHint().width() + 2 * grid()->frameWidth() + 4);
    // The grid is tall enough for ten rows at the default row height.
    grid()->setMinimumHeight(grid()->verticalHeader()->defaultSectionSize() * 10);
    grid()->setFocus();
}

void TForm77::setLotChooser(LotChosen onChosen) {
    setChooser(0, wrap(std::move(onChosen)));
}

// The product's stock comes from productStock, and the window gets its own title.
TForm73::TForm73(QWidget* parent, const QString& indeks)
    : TForm77(parent, indeks,
              catalog::productStock(indeks),
              u"Stan surowca według numerów partii"_s) {
    setObjectName(u"TForm73"_s);
}

// Opens the lot list as a chooser on column 0; the callback receives the lot and its balance.
TForm77* wybierzPartie(QWidget* parent, const QString& indeks, std::optional<double> stan, LotChosen onChosen) {
    auto* list = new TForm77(parent, indeks, stan);
    ui::openChooser(list, 0, wrap(std::move(onChosen)));
    return list;
}

void pokazPartieSurowca(QWidget* parent, const QString& indeks) {
    // Errors while building the window, such as reading the product or the lots, are handled by
    // guarded.
    ui::guarded(parent, [&] { ui::openModal(new TForm73(parent, indeks)); });
}

}  // namespace warehouse
