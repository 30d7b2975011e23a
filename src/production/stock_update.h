#pragma once
// The stock update of a production order ("Aktualizacja stanów"): in one transaction the order
// is read again (an order already updated is refused, so two workstations never post it twice),
// exploded, its requirement summed per ingredient, and either refused for shortages with nothing
// posted, or posted whole: semi-products consumed as ZP rows, raw materials consumed first in,
// first out over their lots, the products received, and the order closed.
#include "production/explosion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace production {

inline constexpr char kMsgCzyAktualizowac[] = "Czy jesteś pewien aktualizacji stanów magazynowych ???";
inline constexpr char kTitleAktualizacja[] = "UWAGA - AKTUALIZACJA STANÓW !!!!";
inline constexpr char kMsgSurowiecOk[] = "Aktualizacja stanów magazynu surowca - przeprowadzona poprawnie !!!";
inline constexpr char kMsgWyrobyOk[] =
    "Aktualizacja stanów magazynu wyrobów gotowych / półproduktów - przeprowadzona poprawnie !!!";
inline constexpr char kMsgBezPartii[] =
    "Stanów poniższych surowców nie zaktualizowano, ponieważ nie mają otwartej partii w magazynie:";

// The shortage message, in its four paragraphs.
QString shortageMessage();

struct Shortage {
    QString indeks_s{};
    QString skod{};
    QString nazwa_s{};
    QString jm_s{};
    double produkcja = 0;  // the need
    double sstan = 0;      // the stock
    double brak() const { return sstan - produkcja; }  // negative
};

struct StockUpdateResult {
    bool posted = false;               // false: shortages, nothing posted
    std::vector<Shortage> shortages{};  // the controlled ingredients whose stock does not cover the need
    QStringList withoutLots{};         // raw materials with no open lot: "indeks nazwa", not posted
    int rows = 0;                      // ledger rows written
    // The messages to show after a successful update, the raw materials without lots named.
    QStringList closingMessages() const;
};

// Runs the stock update of order `numer` on `workingDate` (the ledger rows' date). store::Refusal
// when the order is gone or was already updated (two paragraphs); then nothing is written.
StockUpdateResult updateStock(qint64 numer, const QDate& workingDate);

}  // namespace production
