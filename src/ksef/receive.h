#pragma once
// Suppliers' invoices received from the national e-invoice system: the inbox (`tarn.ksef_odebrane`,
// each invoice's XML byte for byte with its KSeF number, its figures for the list and its state:
// "nowa", "zakup" (taken into purchase `pozycja_r`), "odlozona" with a reason), the high-water mark
// of the synchronisation (`tarn.ksef_znacznik`) and the incremental synchronisation itself.
//
// The synchronisation asks for the invoices where the company is the buyer (Subject2) by their
// permanent-storage date, from the stored mark up to the system's high-water mark (the range up to
// the mark is complete and never changes). A few new invoices are downloaded one by one; a larger
// backlog comes as an export package. The mark moves in the same transaction as the last invoices
// it covers, so a killed run resumes from it: what is before the mark is stored, what came after
// is asked for again and what is already stored (by its KSeF number) is not stored twice.
#include "ksef/sender.h"
#include "store/check_report.h"
#include "store/schema.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace ksef {

store::TableList receiveTables();

// One line of a received invoice (FaWiersz).
struct ReceivedLine {
    int nr = 0;
    QString name, index, gtin, unit;
    double quantity = 0;
    double price = 0;     // P_9A, the net unit price
    double discount = 0;  // P_10
    double net = 0;       // P_11, the net value after the discount
    QString rate;         // P_12 as written: "23", "8", "5", "0 KR", "zw", ...
    bool before = false;  // a correction's line as it was
    QString lot;          // the supplier's lot number, when the invoice names one for the line
};

// What Rogal reads of a received FA(3) invoice.
struct ReceivedInvoice {
    QString ksefNumber;
    QString sellerNip, sellerName, sellerAddress1, sellerAddress2, sellerCountry;
    QString buyerNip;
    QString number;      // P_2
    QDate issueDate;     // P_1
    QString currency;    // KodWaluty
    QString kind;        // RodzajFaktury: VAT, KOR, ZAL, ...
    double net = 0, vat = 0, gross = 0;  // P_13_*, P_14_* (in the invoice's currency), P_15
    QString correctedKsef, correctedNumber;  // of a correction
    QDate paymentDue;
    int paymentForm = 0;  // FormaPlatnosci: 1 cash, 6 transfer, ...
    std::vector<ReceivedLine> lines;
    bool isCorrection() const { return kind.startsWith(QStringLiteral("KOR")); }
};

// Reads the invoice; store::Refusal with a Polish message when it is not a readable FA(3) invoice.
ReceivedInvoice readReceived(const QByteArray& xml);

// Progress of a synchronisation: how many new invoices are stored of how many found, and a line
// to show ("faktura FV 1/2026 od 7770001122: KSeF nr …", or what the run is doing).
using SyncProgress = std::function<void(int stored, int found, const QString& line)>;

struct SyncResult {
    int found = 0;    // new invoices the system listed
    int stored = 0;   // of them stored by this run
    int already = 0;  // listed again but already in the inbox
    QString mark;     // the mark after the run
    bool viaExport = false;
};

// How many new invoices are downloaded one by one; a larger number goes through an export.
inline constexpr int kSingleDownloadLimit = 10;

// The settings of a synchronisation: the stored connection, its context NIP (the seller's NIP when
// it names none) and the token (the stored one when `token` is empty).
SendSettings receiveSettings(const QString& token = {});

// The mark of the company's synchronisation (ISO date-time, UTC); empty before the first run.
QString receiveMark();
// When a synchronisation last stored the mark; invalid before the first.
QDateTime lastSynchronised();
// The shortest interval of a scheduled synchronisation with the production system, for each kind
// of subject; a person may start one at any time.
inline constexpr int kScheduledIntervalMinutes = 15;
// Synchronises the year's database (from the year's start when there is no mark yet, never past
// the year's end). ApiError or store::DbError when the run fails; what was stored stays.
SyncResult synchronise(const SendSettings& settings, int year, const SyncProgress& progress = {});

// ---- the inbox -------------------------------------------------------------------------------

inline const QString kStanNowa = QStringLiteral("nowa");
inline const QString kStanZakup = QStringLiteral("zakup");
inline const QString kStanOdlozona = QStringLiteral("odlozona");

// The state as the list shows it: "nowa", "przyjęta do zakupu 17/2026", "odłożona: powód".
QString stateText(const QString& stan, const QString& purchaseNr, const QString& reason);

// The inbox list: nr_ksef, dostawca, nip_spr, numer, data_wyst, data_przyj, netto, vat, brutto,
// waluta, stan (as stateText), and the row's stan code as `kod_stanu`. `stan` empty: every state;
// a period bounds the issue date.
struct InboxQuery {
    QString sql;
    QVariantMap params;
};
InboxQuery inboxQuery(const QString& stan, const QDate& from, const QDate& to);

// The stored XML of a received invoice, byte for byte; empty when there is none.
QByteArray receivedXml(const QString& ksefNumber);
// The invoice laid out as a reader expects it (seller, buyer, dates, lines, totals) as HTML.
QString readableInvoice(const ReceivedInvoice& inv);

// Sets a new invoice aside with a reason, or brings it back to "nowa" (empty reason). Refused for
// an invoice taken into a purchase.
void setAside(const QString& ksefNumber, const QString& reason);

// The KSeF number a purchase (or purchase correction) was made from; empty when typed by hand.
QString purchaseKsefNumber(qint64 pozycjaR);

// Consistency: an invoice taken into a purchase names a stored purchase, its XML has the hash it
// was stored with, and the mark is not in the future.
void checkReceiveConsistency(store::CheckReport& report);

}  // namespace ksef
