#pragma once
// The link of products to the point-of-sale system: the product groups of the main point-of-sale
// database, a product's group, fiscal-printer VAT letter and PLU/EAN code, sending a product into
// the databases of the own shops, and the product list as the system's exchange workbook.
#include "catalog/contractors.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pos_link {

// ---- groups ------------------------------------------------------------------------------------

inline constexpr char kMsgBrakNadrzednej[] = "Numer grupy nadrzędnej musi być podany !";
inline constexpr char kMsgBrakNazwyGrupy[] = "Nazwa grupy musi być podana !";
inline constexpr char kMsgUsunGrupe[] = "Czy na pewno chcesz usunąć ten rekord !?";
inline constexpr char kTitleUsunGrupe[] = "USUWANIE !";

struct PosGroup {
    qint64 id = 0;
    qint64 idGrupy = 0;  // the parent group
    QString nazwa;
    QString nrZdjecia;
    qint64 orderG = 0;
    bool operator==(const PosGroup&) const = default;
};

// The groups by orderG, names and picture numbers trimmed. Throws store::DbError.
std::vector<PosGroup> listGroups(const QSqlDatabase& main);
// The group window's fields as typed: the parent number and the name must be given
// (store::Refusal naming the field), the parent a whole number.
PosGroup groupFromFields(const QString& idGrupy, const QString& nazwa, const QString& nrZdjecia);
// Adds a group in one remote transaction: its id drawn from the counter row "id" of numery (a
// missing row is refused), orderG after the last. Returns the group as saved.
PosGroup addGroup(const QSqlDatabase& main, PosGroup g);
void changeGroup(const QSqlDatabase& main, const PosGroup& g);
void deleteGroup(const QSqlDatabase& main, qint64 id);
// "do tyłu" (-1) and "do przodu" (+1): swaps orderG of groups[index] with its neighbour in one
// remote transaction. Returns the id of the moved group, or 0 at the first or last row (nothing
// written).
qint64 moveGroup(const QSqlDatabase& main, const std::vector<PosGroup>& groups, int index, int direction);

// ---- a product's link ------------------------------------------------------------------------------

// The fiscal printer's VAT letter (0 A ... 6 G) preselected for a VAT code: 22 or 23 A, 7 or 8 B,
// 5 C, 3 D, 0 E, any other A.
int vatLetterOfCode(const QString& gr_pod);
QString vatLetter(int vatDR);  // "A" ... "G"; "A" outside 0-6

struct ProductLink {
    QString indeks;
    qint64 idGrupy = 0;
    QString grupaT;
    int vatDR = 0;
    QString ean;
};
ProductLink loadProductLink(const QString& indeks);
// Stores group, letter and code into the product; a code or group name longer than its column is
// refused (store::Refusal).
void saveProductLink(const ProductLink& link);

// ---- sending to the shops --------------------------------------------------------------------------

// What a shop's databases get for a product.
struct PosProductRecord {
    QString indeks, tkod, nazwa, ean;
    double cena_bs = 0;
    qint64 idGrupy = 0;
    int vat = 0;       // gr_pod as a whole number (0 when it is none)
    QString vatSL;     // gr_pod as text
    QString vatDR;     // the letter
};
PosProductRecord productRecord(const QString& indeks);

struct PosPoint {
    qint64 numer = 0;
    QString nazwa;
    catalog::PosConnection polaczenie;
    bool zaznaczony = true;
};
// The own points of sale (contractors with wlasny 0) by number, or the one with `numer` (> 0).
std::vector<PosPoint> ownPoints(qint64 numer = 0);

// Sends the product to the ticked points, from the last in the list to the first. Each point's
// product row and its "ZS" positions are written in one remote transaction; a point that cannot
// be reached or written is logged and the others go on. `connectionName` is the connection the
// points are reached through (closed at the end).
void sendProduct(const PosProductRecord& product, const std::vector<PosPoint>& points,
                 const std::function<void(const QString&)>& log,
                 const QString& connectionName = QStringLiteral("novix_punkt"));

// ---- the exchange workbook -------------------------------------------------------------------------

inline constexpr char kMsgEksportNovixOk[] = "Eksport wykonany pomyślnie !";
inline constexpr char kMsgEksportNovixBlad[] = "Błąd eksportu do pliku wymiany !!";
// c:\Novix\WymianaDanych\towary.xlsx
QString productExchangePath();
// The products in the given order, one row each from row 1: indeks, tkod, ean, nazwa, -99,
// cena_bs, gr_pod as a number, gr_pod as text, zdjecie, jm. Throws store::DbError.
void exportProductsForPos(const QStringList& indeksy, const QString& path);

}  // namespace pos_link
