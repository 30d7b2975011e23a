#pragma once
// The transfer of a production order to the production line and back: the order's products split
// into batches of at most the recipe's maxszarza, each batch written to the line's zlecenia1 with
// its ingredients in zuzycie1 (one remote transaction per batch), and the line's report read back:
// when every batch is done the quantities actually dosed are posted as the order's consumption
// and the order is closed.
//
// Production orders are numbered anew each year, so a batch is known on the line by its order,
// recipe, batch number and the order's date.
#include "production/explosion.h"
#include "production/orders.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace pos_link {

inline constexpr char kMsgJuzTransferowane[] = "Zlecenie było już transferowane !!!";
inline constexpr char kMsgAnulowacPozycje[] =
    "Uruchomienie automatu spowoduje anulowane dotychczas przesuniętych pozycji - Czy chcesz kontynuować ?!";
inline constexpr char kTitleAnulowac[] = "Uwaga - PYTANIE !";
inline constexpr char kMsgPrzetransferowane[] = "Pozycje zostały przetransferowane już wcześniej !!!";
inline constexpr char kMsgBrakPozycji[] = "Brak pozycji do przetransferowania !!!";
inline constexpr char kMsgBladTransmisji[] = "Błąd transmisji danych...: ";
inline constexpr char kMsgNieWszystkieOk[] =
    "Nie wszystkie pozycje zlecenia są w statusie OK. Odbiór zlecenia nie jest możliwy !!";
inline constexpr char kMsgUsunPozycjeZlecenia[] = "Czy na pewno usunąć tę pozycję zlecenia ?!";
inline constexpr char kTitleUsunPozycjeZlecenia[] = "UWAGA - USUWANIE !!!";
inline constexpr char kMsgBladPobieraniaLinii[] = "Błąd podczas pobierania danych !!!";
inline constexpr char kMsgBladUsuwaniaLinii[] = "Błąd podczas usuwania pozycji zlecenia !!!";

// A product of the order with what is still to be put into batches.
struct TransferItem {
    QString indeks, tkod, nazwa;
    double ilosc = 0;  // ordered
    double reszta = 0;
    qint64 nr_rec = 0;
    production::RecipeParameters parametry{};  // production::kRecipeParameters
    double maxszarza() const { return parametry[0]; }
};

struct Batch {
    int item = 0;  // index into the items
    QString indeks, tkod, nazwa;
    double ilosc = 0;
    int szarza = 0;
    qint64 nr_rec = 0;
};

// One ingredient of the "Surowce" list: the ordered quantity / wskaznik × the line's quantity,
// summed over the order.
struct IngredientUse {
    QString tkod, nazwa, jm;
    double zuzycie = 0;
};

// The order as the Komunikator window holds it.
class Transfer {
public:
    // Loads and explodes the order; an order sent already gets its batches at once, so the window
    // shows what was sent. store::Refusal for an order that is gone or closed.
    static Transfer open(qint64 numer);

    const production::OrderHeader& order() const { return order_; }
    const std::vector<TransferItem>& items() const { return items_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const production::Explosion& explosion() const { return explosion_; }
    std::vector<IngredientUse> ingredients() const;

    // "Prześlij wszystkie pozycje zlecenia": store::Refusal kMsgJuzTransferowane for a sent
    // order; existing batches are dropped first (the window asks before).
    void makeBatches();
    // "Cofnij wszystkie pozycje wysłane": store::Refusal for a sent order.
    void dropBatches();

private:
    void split();
    production::OrderHeader order_;
    production::Explosion explosion_;
    std::vector<TransferItem> items_;
    std::vector<Batch> batches_;
};

// The order's date as the line's tables hold it.
QString lineDate(const QDate& d);

// Sends the batches (F6). The order's wyslano and stany are read again first (store::Refusal
// kMsgPrzetransferowane or production::kMsgZamkniete), as are ingredient indexes that are not
// numbers. Each batch goes in one remote transaction; a batch already on the line is logged as
// such and skipped. On success wyslano becomes 1. A database error stops the sending
// (store::DbError; the batches written so far stay on the line, wyslano stays 0).
void sendBatches(const QSqlDatabase& line, const Transfer& t, const std::function<void(const QString&)>& log,
                 const std::function<void(int percent)>& progress = {});

// ---- the line's report --------------------------------------------------------------------------

struct LineBatch {
    qint64 zlecenieID = 0, receptaID = 0, szarzaID = 0;
    QString nazwa;
    double ilosc = 0;
    bool status = false;
};
struct LineUsage {
    qint64 receptaID = 0, szarzaID = 0, surowiecID = 0;
    QString nazwa;
    double zadana = 0;
    double wykonana = 0;  // a quantity the line left empty counts as 0
    double tolerancja = 0;
    bool status = false;
};
struct LineReport {
    std::vector<LineBatch> batches;  // by receptaID, szarzaID
    std::vector<LineUsage> usage;
};
// The order's rows on the line (those of its date only). Throws store::DbError.
LineReport readLineReport(const QSqlDatabase& line, const production::OrderHeader& order);
// A line that makes every batch of the order as it was asked (the demo bakery's line): each batch
// done, each ingredient dosed to the quantity set.
void makeEveryBatch(const QSqlDatabase& line, const production::OrderHeader& order);
// "Usuń": the batch's zuzycie1 rows and its zlecenia1 row, in one remote transaction.
void deleteLineBatch(const QSqlDatabase& line, const production::OrderHeader& order, qint64 receptaID, qint64 szarzaID);

struct ReceiptResult {
    bool posted = false;  // false: nothing to receive, or shortages (nothing posted)
    std::vector<production::Requirement> consumed;  // the dosed quantities per ingredient
    std::vector<production::Requirement> shortages;
    QStringList withoutLots;
};
// Receives the order (F6 of the receiving window): refused (store::Refusal) when a batch is not
// done or a dosed ingredient is not in the product table; then, in one transaction with the
// order read again, the dosed quantities are posted in place of the computed requirement
// (shortages post nothing), the products are received and the order is closed.
ReceiptResult receiveFromLine(const QSqlDatabase& line, qint64 numer, const QDate& workingDate);

}  // namespace pos_link
