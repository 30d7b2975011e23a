#pragma once
// The sending of a company's e-invoices to the national system, with the state of each kept in
// the database (`tarn.ksef_wysylka`) so that nothing is lost and nothing is numbered twice:
//
//   kolejka  -> queued; once a session is opened for it its reference is stored first
//   wyslana  -> the system has it (the session closed, or the invoice's reference stored)
//   nadana   -> numbered: the KSeF number checked and stored with the document, the receipt kept
//   odrzucona-> refused by the system: its code and description kept
//
// Each step is a transaction. A run that was killed is resumed from what is stored: what was sent
// is asked about instead of being sent again, and an invoice that was sent but whose reference
// was not stored comes back as a duplicate (440) that names its existing number. Two processes
// sending one period at once each claim their invoices in a transaction, so each is sent once.
#include "invoices/ksef_store.h"
#include "ksef/client.h"
#include "store/check_report.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace ksef {

struct SendSettings {
    Endpoint endpoint;
    QString nip;    // the context: the seller's NIP
    QString token;  // the KSeF token
    qint64 partSize = 100'000'000;  // the largest part of a batch before encryption
};

struct SendResult {
    invoices::ksef::DocumentRef doc;
    QString state;       // "nadana", "odrzucona", "wyslana", "kolejka", "blad"
    QString text;        // what the register's status column and the command's line say
    QString ksefNumber;
    bool numbered() const { return state == QStringLiteral("nadana"); }
};

// The company's settings for sending: its stored connection, the seller's NIP as the context and
// the token (the stored one when `token` is empty).
SendSettings companySendSettings(const QString& token = {});
// A document's result as one line: "faktura 1/2026: KSeF nr …" ("do wysłania" before any state).
QString resultLine(const SendResult& r);
// "Dokumentów: N, z numerem KSeF: K, bez numeru: M".
QString resultsSummary(const std::vector<SendResult>& results);

// Sends every unnumbered document of the period in one batch session (after resuming what an
// earlier run left sent) and waits for the numbers and receipts. One result per document, in the
// period's order. A failure of the whole run (no connection, refused login) is ApiError; the
// states stored so far stay.
std::vector<SendResult> sendPeriod(const SendSettings& settings, const QDate& from, const QDate& to,
                                   const std::function<void(const SendResult&)>& progress = {});

// Sends one document through an online session and waits for its number.
SendResult sendOne(const SendSettings& settings, qint64 numer, const QString& korekta);

// The register's sending status of a document: "do wysłania", "wysłana", "KSeF nr …",
// "odrzucona: …"; empty when it was never queued.
QString sendingStatus(qint64 numer, const QString& korekta);

// The receipt (UPO) that confirms a document, as received: one invoice's own, or the batch
// session's that covers it; nullopt before it was fetched.
std::optional<QByteArray> storedReceipt(qint64 numer, const QString& korekta);

// The log of the sending runs, newest first (the requests of one document's runs when numer is
// above 0): czas, przebieg, metoda, adres, http, numery, kod, opis.
struct HistoryQuery {
    QString sql;
    QVariantMap params;
};
HistoryQuery historyQuery(qint64 numer = 0, const QString& korekta = {});

// The log of a run in `tarn.ksef_dziennik`, each line under the run's name.
LogSink databaseLog(const QString& run);

// Consistency: a numbered sending state names the number stored with its document, a sent one
// names its session, and every state belongs to a document.
void checkConsistency(store::CheckReport& report);

}  // namespace ksef
