/*
 * Builds two period-settlement windows: TfSumaryczneRozliczenieProdukcji checks the period and
 * hands the chosen summary kind, with its row producer, to the print dialog TForma91, while
 * TForm31 computes and shows raw-material consumption itself. Both get their period from
 * periodRow, which creates the two date editors and writes them into the form's members through
 * its reference parameters. In TForm31, pokaz works on explosion_, which only oblicz fills, and
 * the print button prints whatever result_ holds at that moment.
 */
#include "production/forms/summary_forms.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "ui/messages.h"

#include "base/helpers.h"
#include "ui/list_form.h"
#include "ui/report_preview.h"

#include <QDateEdit>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace production {

namespace {

// A period from the first of the working date's month to the working date, in one row.
QHBoxLayout* periodRow(QWidget* parent, const QString& caption, const QString& from, const QString& to, QDateEdit*& od,
                       QDateEdit*& doDnia) {
    // Both editors start from the working date, not the clock: a working date on the 17th gives a
    // period from the 1st to the 17th of that month.
    const QDate day = base::workingDate();
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, parent));
    row->addWidget(new QLabel(from, parent));
    od = new QDateEdit(QDate(day.year(), day.month(), 1), parent);
    doDnia = new QDateEdit(day, parent);
    for (QDateEdit* e : {od, doDnia}) {
        e->setDisplayFormat(u"dd-MM-yyyy"_s);
        e->setCalendarPopup(true);
    }
    row->addWidget(od);
    row->addWidget(new QLabel(to, parent));
    row->addWidget(doDnia);
    row->addStretch();
    return row;
}

}  // namespace

TfSumaryczneRozliczenieProdukcji::TfSumaryczneRozliczenieProdukcji(QWidget* parent, bool mass)
    : ui::Form(parent, mass ? u"Rozliczenie produkcji wg masy wyrobu"_s : u"Sumaryczne rozliczenie produkcji"_s),
      mass_(mass) {
    setObjectName(mass ? u"TfSumRozliczenieProdukcjiMasa"_s : u"TfSumaryczneRozliczenieProdukcji"_s);
    body()->addLayout(periodRow(this, u"Podaj okres produkcji:"_s, u"od:"_s, u"do:"_s, od_, do_));
    // The radio buttons exist only outside the mass mode; chosen() reads materials_ only when
    // mass_ is false, because the pointer stays null otherwise.
    if (!mass) {
        products_ = new QRadioButton(u"Drukuj wg wyprodukowanych wyrobów"_s, this);
        materials_ = new QRadioButton(u"Drukuj wg zużytego surowca"_s, this);
        products_->setChecked(true);
        body()->addWidget(products_);
        body()->addWidget(materials_);
    }
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

Summary TfSumaryczneRozliczenieProdukcji::chosen() const {
    if (mass_) return Summary::Mass;
    return materials_->isChecked() ? Summary::Materials : Summary::Products;
}

void TfSumaryczneRozliczenieProdukcji::drukuj() {
    // Equal dates pass as a one-day period; only a start after the end is refused, and then
    // nothing is printed.
    if (od_->date() > do_->date()) {
        ui::warning(this, u"Data początkowa okresu nie może być późniejsza niż data końcowa !!!"_s);
        return;
    }
    const Summary s = chosen();
    TForma91::open(this, summaryKind(s), summaryProducer(s, od_->date(), do_->date(), base::workingDate()));
}

// ---- TForm31 ----------------------------------------------------------------------------------

namespace {

// The column count comes from the header list, so a row written by put must not have more cells
// than there are headers.
QTableWidget* table(QWidget* parent, const QStringList& heads) {
    auto* g = new QTableWidget(0, int(heads.size()), parent);
    g->setHorizontalHeaderLabels(heads);
    ui::setUpRecordGrid(g);
    return g;
}

// The row must already exist, since callers set the row count first; the grid takes ownership of
// each new item and replaces whatever was in that cell.
void put(QTableWidget* g, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

TForm31::TForm31(QWidget* parent) : ui::Form(parent, u"Rozliczenie produkcji"_s) {
    setObjectName(u"TForm31"_s);
    QHBoxLayout* row = periodRow(this, u" OKRES ROZLICZENIOWY: "_s, u"OD:"_s, u"DO:"_s, od_, do_);
    // Inserted before the stretch that periodRow adds last, so the caption sits beside the dates
    // instead of at the right edge.
    row->insertWidget(row->count() - 1, new QLabel(u" ...NA PODSTAWIE DOKUMENTÓW: zlecenie na produkcję"_s, this));
    body()->addLayout(row);
    products_ = table(this, {u"Indeks"_s, u"Nazwa"_s, u"Waga"_s, u"Wskaźnik receptury"_s, u"Produkcja"_s, u"Nr receptury"_s});
    body()->addWidget(products_);
    auto* scope = new QHBoxLayout;
    scope->addWidget(new QLabel(u" ZAKRES: "_s, this));
    zakres_ = new QLabel(this);
    scope->addWidget(zakres_);
    scope->addStretch();
    body()->addLayout(scope);
    result_ = table(this, {u"Indeks surowca"_s, u"Nazwa surowca"_s, u"Zużycie"_s});
    body()->addWidget(result_);
    addBarButton(u"&Oblicz"_s, u"oblicz"_s, [this] { oblicz(); });
    addBarButton(u"Pokaż wynik dla &Wszystkich wyrobów"_s, u"wszystkie"_s, [this] { pokaz(false); });
    addBarButton(u"Pokaż wynik dla &Zaznaczonego wyrobu"_s, u"zaznaczony"_s, [this] { pokaz(true); });
    addBarButton(u"&Drukuj zestawienie"_s, u"drukuj"_s, [this] {
        QString html = u"<h2>Rozliczenie produkcji</h2><p>Okres od: %1 do: %2<br>Zakres: %3</p><table border=\"1\" "
                       "cellspacing=\"0\" cellpadding=\"3\"><tr><th>Indeks surowca</th><th>Nazwa surowca</th>"
                       "<th>Zużycie</th></tr>"_s.arg(od_->date().toString(u"dd-MM-yyyy"_s),
                                                      do_->date().toString(u"dd-MM-yyyy"_s), zakres_->text());
        // Names are HTML-escaped because they are product text; the consumption cell is a number
        // already formatted by pokaz and goes in unchanged.
        for (int r = 0; r < result_->rowCount(); ++r)
            html += u"<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td></tr>"_s.arg(
                result_->item(r, 0)->text().toHtmlEscaped(), result_->item(r, 1)->text().toHtmlEscaped(),
                result_->item(r, 2)->text());
        ui::showReport(this, u"Rozliczenie produkcji"_s, html + u"</table>"_s);
    });
    addKeyButton(u"&Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(900, 640);
}

void TForm31::oblicz() {
    // Recomputes for the current period; resizing the grid to the new count drops rows left from
    // an earlier calculation.
    explosion_ = explodePeriod(od_->date(), do_->date());
    products_->setRowCount(int(explosion_.products.size()));
    for (int i = 0; i < int(explosion_.products.size()); ++i) {
        const ExplodedProduct& p = explosion_.products[std::size_t(i)];
        put(products_, i, {p.indeks, p.nazwa, base::formatFixed(p.waga, 2), base::formatFixed(p.wskaznik, 0),
                           base::formatFixed(p.produkcja, 2), QString::number(p.nr_rec)});
    }
    // Selecting the first row gives the selected-product button something to work on at once,
    // while the totals shown next still cover all products.
    if (products_->rowCount() > 0) products_->selectRow(0);
    pokaz(false);
}

void TForm31::pokaz(bool selectedOnly) {
    const int row = products_->currentRow();
    // When all products are asked for, or the current row is out of range (no selection gives -1),
    // the filter stays empty and the scope label reads WSZYSTKIE.
    const QString only = selectedOnly && row >= 0 && row < int(explosion_.products.size())
                             ? explosion_.products[std::size_t(row)].indeks
                             : QString();
    zakres_->setText(only.isEmpty() ? u"WSZYSTKIE !!!"_s : u"ZAZNACZONY !!!"_s);
    const std::vector<Consumption> c = consumption(explosion_, only);
    result_->setRowCount(int(c.size()));
    for (int i = 0; i < int(c.size()); ++i)
        put(result_, i, {c[std::size_t(i)].indeks_s, c[std::size_t(i)].nazwa_s, base::formatFixed(c[std::size_t(i)].zuzycie, 4)});
}

}  // namespace production
