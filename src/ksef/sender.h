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
    // The most invoices in one batch session (0: all at once). A run can be stopped only between
    // sessions, so a window that offers to stop sends in small sessions.
    int sessionSize = 0;
};

struct SendResult {
    invoices::ksef::DocumentRef doc;
    QString state;       // "nadana", "odrzucona", "wyslana", "kolejka", "blad"
    QString text;        // what the register's status column and the command's line say
    QString ksefNumber;
    bool numbered() const { return state == QStringLiteral("nadana"); }
};

// The company's settings for sending: its stored connection, the context NIP it names (the
// seller's when it names none) and the token (the stored one when `token` is empty).
SendSettings companySendSettings(const QString& token = {});
// A document's result as one line: "faktura 1/2026: KSeF nr …" ("do wysłania" before any state).
QString resultLine(const SendResult& r);
// "Dokumentów: N, z numerem KSeF: K, bez numeru: M".
QString resultsSummary(const std::vector<SendResult>& results);

// Sends every unnumbered document of the list in batch sessions (after resuming what an earlier
// run left sent; invoices issued offline in sessions of their own, with offlineMode) and waits
// for the numbers and receipts. `progress` hears of each document once, as soon as its outcome is
// stored; `cancelled` is asked before each session: once it says yes no new session is opened, so
// every document stays whole - numbered, refused, sent and asked about by the next run, or still
// to be sent. One result per document, in the list's order. A failure of the whole run (no
// connection, refused login) is ApiError; the states stored so far stay.
std::vector<SendResult> sendDocuments(const SendSettings& settings, const std::vector<invoices::ksef::DocumentRef>& docs,
                                      const std::function<void(const SendResult&)>& progress = {},
                                      const std::function<bool()>& cancelled = {});
// The same for every document of the period.
std::vector<SendResult> sendPeriod(const SendSettings& settings, const QDate& from, const QDate& to,
                                   const std::function<void(const SendResult&)>& progress = {},
                                   const std::function<bool()>& cancelled = {});
// A document by its number and kind; store::Refusal when there is none.
invoices::ksef::DocumentRef documentOf(qint64 numer, const QString& korekta);

// Sends one document through an online session and waits for its number.
SendResult sendOne(const SendSettings& settings, qint64 numer, const QString& korekta);

// The register's sending status of a document: "do wysłania", "wysłana", "KSeF nr …",
// "odrzucona: …", "offline do DD-MM-RRRR"; empty while the company has not chosen where to send.
QString sendingStatus(qint64 numer, const QString& korekta);
// Hands the invoice register the text of its sending column (when the program starts).
void registerSendingColumn();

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
