#pragma once
// Documents that release stock on approval (delivery notes "DD", internal releases "WW"): the
// checks before the release (a raw material names its lot; the stock of each product covers the
// sum of its lines), the release itself (one ledger row per stock-controlled line through
// warehouse::postMovement, the product's stock and returns counter kept in step) and its exact
// reversal under the last-movement rule. Each function runs inside the caller's transaction
// (a savepoint of it), so a document's release and its own columns commit together.
#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace documents {

// A document line as the release sees it.
struct ReleaseLine {
    qint64 rowKey = 0;     // the line's row key
    QString indeks{};   // product
    double ilosc = 0;   // quantity released (taken off the stock)
    double zwrot = 0;   // quantity returned (only counted in the product's `zwrot`)
    QString partia{};   // lot; required for a stock-controlled raw material
};

// What the release rules read of a product.
struct ReleaseProduct {
    QString indeks{}, tkod{}, nazwa{}, rodzaj{};
    bool controlled = false;  // `stany` "TAK"
    double stan = 0;
};

// The products of the lines, read in one query, by index. A line whose product is gone from the
// catalogue has no entry and is neither checked nor released.
std::map<QString, ReleaseProduct> releaseProducts(const std::vector<ReleaseLine>& lines);

// The position of the first stock-controlled raw-material line (`rodzaj` "S") without a lot.
std::optional<size_t> firstLineWithoutLot(const std::vector<ReleaseLine>& lines,
                                          const std::map<QString, ReleaseProduct>& products);

// The stock-controlled products whose stock is below the sum of their lines' quantities (one
// product on two lines counts once, with both quantities), in the order of their first line.
std::vector<QString> productsShort(const std::vector<ReleaseLine>& lines,
                                   const std::map<QString, ReleaseProduct>& products);

// The same products with what is missing: the quantity the lines need, the stock, and the
// difference.
struct Shortage {
    QString indeks{}, tkod{}, nazwa{};
    double need = 0, stan = 0;
    double missing() const { return need - stan; }
};
std::vector<Shortage> shortages(const std::vector<ReleaseLine>& lines, const std::map<QString, ReleaseProduct>& products);

// Releases the lines: for each stock-controlled line, in order, one ledger row (typ, nrdok, dated
// `data`, the line's lot, -ilosc) with the product's stock lowered by ilosc and its returns counter
// raised by zwrot. Returns the number of rows written.
int postRelease(const QString& typ, const QString& nrdok, const QDate& data, const std::vector<ReleaseLine>& lines);

// The number of ledger rows of the document.
int releaseRowCount(const QString& typ, const QString& nrdok);

// Takes the release back: every ledger row of (typ, nrdok) is deleted, the stock it took is put
// back and the returns counter lowered by the zwrot of the lines whose product had rows. Allowed
// only while every product's newest ledger row is the document's own (the last-movement rule);
// returns false and changes nothing otherwise. A document without rows passes.
bool reverseRelease(const QString& typ, const QString& nrdok, const std::vector<ReleaseLine>& lines);

}  // namespace documents
