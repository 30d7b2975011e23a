#pragma once
// Stock-takings (`dok_inw`, `poz_inw`): the counted stock of one warehouse (one product kind) on
// a day, brought into the system stock.
//
// The document being edited is held in memory (Stocktaking). Each position keeps the book
// quantity it replaces as it stood when the position was made (the whole stock, or the lot's
// balance for a raw-material lot): saving posts count − that book quantity, against the stock
// read at save. saveStocktaking draws the document number and writes the header, every
// position, every BO row and the stock changes in one store::Transaction. The BO rows carry the
// working date of the save, the document its own stock-taking date.
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace warehouse {

inline constexpr int kStocktakingKind = 31;  // dok_inw.txt

inline const QString kMsgPartiaINW = QStringLiteral("Musisz określić numer partii !!!");
inline const QString kMsgPozycjaInwIstnieje =
    QStringLiteral("Taka pozycja istnieje już na dokumencie inwentaryzacyjnym !!!");

// The warehouses in their order, with the product kind of each.
struct Warehouse {
    QString name;
    QString rodzaj;
};
const std::vector<Warehouse>& warehouses();
// The kind of a warehouse name ("Surowce" -> "S"); empty for an unknown name.
QString kindOfWarehouse(const QString& magazyn);
inline const QString kSurowce = QStringLiteral("Surowce");

struct StocktakingLine {
    QString indeks{}, tkod{}, nazwa{}, jm{};
    double ilosc_s = 0;     // system stock of the product (all lots) when the position was made
    double ilosc_f = 0;     // counted quantity
    double cena = 0;        // the product's cena_zak
    double wartosc = 0;     // ilosc_f x cena
    QString stany{};        // only "TAK" positions change stock
    double pstanprzed = 0;  // the book quantity the count replaces
    double pstanpo = 0;     // the counted quantity
    QString partia{};
    // The count against the book quantity it replaces (what saving posts).
    double roznica() const;
};

struct Stocktaking {
    qint64 id = -1;  // -1 until saved
    QDate data{};
    QString magazyn{};
    double wartosc = 0;
    QString przez{};
    std::vector<StocktakingLine> lines;

    // The positions ordered by tkod (the list and the printout), as vector positions.
    std::vector<size_t> byCode() const;
    // The sum of the positions' values, each rounded to 4 decimals.
    double total() const;
    // The position with this indeks (and lot, when given), if any.
    std::optional<size_t> find(const QString& indeks, const QString& partia) const;
};

// A new stock-taking: for every warehouse but "Surowce" one position per product of its kind,
// system = counted = the product's stock, ordered by code; "Surowce" starts empty.
Stocktaking startStocktaking(const QString& magazyn, const QDate& data);

// A product as the position window shows it: code, name, unit, stock (total), price, control.
std::optional<StocktakingLine> stocktakingProduct(const QString& indeks);

// Adds a position (the position window's F6): in "Surowce" a lot is required (field "partia"),
// and the same indeks (with the same lot) may not be on the document twice. lotBalance is the
// book quantity of the lot (raw materials); elsewhere the total stock stands for it. Returns the
// new position.
size_t addStocktakingLine(Stocktaking& doc, StocktakingLine product, const QString& partia, double lotBalance,
                          double count);
// Sets the count of a position.
void changeStocktakingCount(Stocktaking& doc, size_t position, double count);

// Saves the stock-taking in one transaction and returns its id (the highest id + 1, drawn
// inside; the first document is 1: a number 0 reads as no document at all). Every position is stored; each "TAK" position in list order
// posts BO (ilosc = pstanpo − pstanprzed, stanprzed = the stock read now) and changes the stock
// by that difference. A document without positions is refused.
qint64 saveStocktaking(Stocktaking& doc);

// Opening the stock when stock control is switched on. Every product under control ("TAK")
// that has no ledger row only stock control writes (its stock never followed a document) is
// counted at its stock as it stands, one stock-taking per warehouse, saved as any stock-taking
// (a BO row of 0 each): the documents before it read as posted without control, those after it
// are checked against the stock. Returns the numbers of the stock-takings (none: nothing to open).
std::vector<qint64> openStock(const QDate& data, const QString& przez);
inline const QString kTitleOtwarcieStanow = QStringLiteral("OTWARCIE STANÓW MAGAZYNOWYCH");
QString openStockQuestion();

std::optional<Stocktaking> loadStocktaking(qint64 id);
// The register TForma138: id, data, magazyn, wartosc, przez by id descending; an empty
// magazyn lists all.
QString stocktakingRegisterSql(const QString& magazyn);

// The printout dok_inw.txt of a stock-taking's positions, ordered by code: the title with the
// number (or that the document is not saved yet), and per position its lot, book quantity, count
// and difference beside the documented price and value.
print::Producer stocktakingProducer(const Stocktaking& doc);

}  // namespace warehouse
