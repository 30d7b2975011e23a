#pragma once
// The text printouts of production: the five printouts of one exploded order (the order, the
// issue of raw materials, the detailed and the by-dough settlement, the order by dough) that
// the print options window TForm61 writes into files of its own, the shortage list braki.txt
// (kind 2), and the settlement summaries of a period (produkcjaW.txt, produkcjaS.txt,
// produkcjaM.txt; kinds 37, 38, 43).
//
// Each printout has two sections by the product's `gatunek` (0 "ROGALNIA", 1 "CUKIERNIA") and
// computes per row only the quotient that row's kind needs, so a zero divisor of the other kind
// never stops it (the requirement rule counts a zero divisor as 1).
#include "print/printing.h"
#include "production/explosion.h"
#include "production/orders.h"
#include "production/stock_update.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace production {

inline constexpr int kShortageKind = 2;        // braki.txt
inline constexpr int kSummaryProductsKind = 37;  // produkcjaW.txt
inline constexpr int kSummaryMaterialsKind = 38;  // produkcjaS.txt
inline constexpr int kSummaryMassKind = 43;      // produkcjaM.txt

// The five printouts of TForm61, in the order they are produced.
enum class OrderPrintout { Zlecenie, Wydanie, Rozliczenie, RozliczenieCiasto, ZlecenieCiasto };
struct OrderPrintoutInfo {
    OrderPrintout which;
    const char* checkBox;  // the check box that names it
    const char* file;      // the file in the text directory
    bool graphic;          // has a report form ("Wersja graficzna")
};
const std::array<OrderPrintoutInfo, 5>& orderPrintouts();

// The order a printout is for: number, date, shift and the parent heading of a semi-product order.
struct PrintedOrder {
    qint64 numer = 0;
    QDate data{};
    int zmiana = 1;
    QString ident{};
};
PrintedOrder printedOrder(const OrderHeader& h);

// "zmiana: [ 1 ] - poranna" ...
QString shiftLine(int zmiana);
// "ROGALNIA" for 0, "CUKIERNIA" for 1.
QString sectionName(int fabryka);

// Writes one of the five printouts of `order` exploded as `e` into `path`.
void writeOrderPrintout(OrderPrintout which, const Explosion& e, const PrintedOrder& order, const QDate& workingDate,
                        const print::Scheme& scheme, const QString& path);

// One row of the issue (printout 2 and TfqrWydanie): an ingredient of one section, its dough
// rows and its other rows summed together (given out once; sumuj is then false).
struct IssueRow {
    int fabryka = 0;
    QString indeks_s, skod, nazwa_s, jm_s;
    int zaokragl = 0;
    bool sumuj = false;
    double ilosc = 0;  // "do wydania:", with zaokragl decimals
};
std::vector<IssueRow> issueRows(const Explosion& e);
// One product of a section (printout 1 and TfqrZlecenie), by name.
std::vector<const ExplodedProduct*> sectionProducts(const Explosion& e, int fabryka);

// The report forms of one order, one section each, as HTML for the report preview: TfqrZlecenie
// (the products to make, with an empty "Wyprodukowano" column to fill in by hand) and
// TfqrWydanie (the issue of raw materials).
QString zlecenieReportHtml(const Explosion& e, const PrintedOrder& o, int fabryka, const QDate& workingDate);
QString wydanieReportHtml(const Explosion& e, const PrintedOrder& o, int fabryka, const QDate& workingDate);

// The shortage list braki.txt.
print::Producer shortageProducer(const std::vector<Shortage>& shortages);

// ---- settlement summaries of a period ---------------------------------------------------------

enum class Summary { Products, Materials, Mass };
int summaryKind(Summary s);
// The printout of the orders whose date lies in [od, do_], dated with the working date.
print::Producer summaryProducer(Summary s, const QDate& od, const QDate& do_, const QDate& workingDate);

// The consumption window TForm31: per ingredient the sum of produkcja / wskaznik × ile_s over
// all products or one product, by name; and per exploded row wynik = produkcja × (waga / 1000) /
// wskaznik × ile_s × 100, 0 when wskaznik is 0.
struct Consumption {
    QString indeks_s, nazwa_s;
    double zuzycie = 0;
};
std::vector<Consumption> consumption(const Explosion& e, const QString& onlyProduct = {});
double wynik(const ExplodedProduct& p, const ExplodedRow& r);

}  // namespace production
