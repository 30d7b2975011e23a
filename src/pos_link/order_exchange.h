#pragma once
// The order screen's exchange with the outside: the standing orders of the order table in use as
// the delivery matrix workbook (products down, contractors by route across), and the orders the
// own shops placed in the point-of-sale system, imported into the order table of their weekday.
#include "orders/standing_orders.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <vector>

namespace pos_link {

// ---- export ----------------------------------------------------------------------------------

enum class ProductKind { Piekarnicze = 0, Cukiernicze = 1, Lacznie = 2 };

struct OrderExport {
    orders::OrderSet set;
    ProductKind rodzaj = ProductKind::Piekarnicze;
    int trasa = 0;              // only rows with this route in any course; 0 for all
    bool tylkoZaakceptowane = false;
    QDate dataPracy;
    QString path;
};

inline constexpr char kMsgWyeksportowane[] = "Zamówienia zostały wyeksportowane !";
inline constexpr char kMsgBladEksportu[] = "Błąd podczas eksportu danych !";

// "rogalnia_", "cukiernia_" or "razem_" + the date (dd-mm-yyyy) + ".xlsx", in the directory
// that holds the installation root (c:\ on the bakery's computers).
QString defaultExportPath(ProductKind kind, const QDate& dataPracy);
// Writes the workbook; throws store::DbError.
void eksportujZamowienia(const OrderExport& request);

// ---- import ----------------------------------------------------------------------------------

struct PosOrder {
    qint64 punkt = 0;   // the shop's contractor number
    QString indeks;     // product index, five digits
    QString tkod;
    QString nazwa;
    double ilosc = 0;
    QString termin;     // as the point-of-sale system wrote it
    int kurs = 0;       // 1..6
};

struct PosOrderList {
    std::vector<PosOrder> listed;  // the orders of the working day, in the documented order
    QStringList skipped;           // orders that cannot be imported, each named with the reason
};

inline constexpr char kMsgBladPobierania[] = "Błąd pobierania listy zamówień: ";
inline constexpr char kMsgBladImportu[] = "Błąd importu zamówień: ";
inline constexpr char kMsgImportOk[] = "Import wykonany pomyślnie !";

// The weekday number of an order table's label: "Niedziela" 1 ... "Sobota" 7, any other 0.
int weekdayNumberOfLabel(const QString& label);
// The point-of-sale orders not yet imported whose delivery date is the working date and falls on
// the weekday of the order table (an empty date counts as `today`). An order of that day with an
// unknown shop or product or a course outside 1-6, and an order whose date cannot be read, is
// not listed but named in `skipped`. Throws store::DbError with the driver's text.
PosOrderList readPosOrders(const QSqlDatabase& main, const orders::OrderSet& set, const QDate& dataPracy,
                           const QDate& today);
// Imports the listed orders into the order table in one transaction: the orders of one shop and
// product replace all courses of its standing order, orders of the same course add up, and a new
// row takes the contractor's routes and acceptance as a line added on the order screen does.
// All or nothing: throws store::DbError and writes nothing when any order fails.
void importujZamowienia(const orders::OrderSet& set, const std::vector<PosOrder>& listed);

}  // namespace pos_link
