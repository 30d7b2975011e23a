#pragma once
// The client of the national e-invoice system's interface (KSeF API 2.0) over HTTPS: login with a
// KSeF token, the refresh of the access token, online and batch sessions, statuses and receipts.
//
// Every call is synchronous and runs an event loop of its own until the answer comes, so the
// caller needs a Q(Core)Application but no loop of its own. Answers 429 wait the `Retry-After`
// seconds; time-outs, broken connections and 5xx answers are retried with a growing pause; an
// access token refused as expired is refreshed once with the refresh token. What still fails
// ends as ApiError with a Polish message. The per-second, per-minute and per-hour limits of each
// group of endpoints are kept by the client before it asks.
#include "store/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace ksef {

// The addresses of the system's environments.
QString environmentUrl(const QString& environment);  // "test", "demo", "produkcja"

// Where the client connects, and how patient it is.
struct Endpoint {
    QString baseUrl;          // e.g. https://api-test.ksef.mf.gov.pl/v2
    QString caFile;           // PEM certificates trusted for this address only (empty: the system's)
    int timeoutMs = 30000;    // one request
    int attempts = 5;         // of one request, counting the first
    int retryPauseMs = 1000;  // the first pause after a time-out or 5xx; doubled each time
    int pollPauseMs = 500;    // between two status readings
    int pollLimitMs = 600000; // how long a status is polled before giving up
};

// A failed call: the HTTP status (0 when no answer came), the system's code (exception code or
// status code) and a Polish message.
class ApiError : public store::DbError {
public:
    ApiError(const QString& message, int httpStatus, int code) : store::DbError(message), http(httpStatus), kod(code) {}
    int http = 0;
    int kod = 0;
};

// One line of the log of a sending run: never a token, a key or an invoice's content.
struct LogEntry {
    QDateTime when;
    QString method;
    QString endpoint;     // the path below the base address (reference numbers included)
    int http = 0;         // 0: no answer (time-out, connection)
    QString references;   // reference numbers the answer gave
    int code = 0;         // the system's code, when it gave one
    QString description;  // its description, or what went wrong on the way
};
using LogSink = std::function<void(const LogEntry&)>;

// A status as the system reports it.
struct Status {
    int code = 0;
    QString description;
    QStringList details;
};

struct SessionState {
    Status status;
    QStringList upoReferences;  // the session's receipts, once it is processed
    int invoiceCount = 0;
    int successfulCount = 0;
    int failedCount = 0;
};

struct InvoiceState {
    int ordinal = 0;
    QString reference;
    QString invoiceNumber;
    QString ksefNumber;
    QString invoiceHash;        // SHA-256 of the XML as received, Base64
    QString acquisitionDate;    // when the number was given
    QString invoiceFileName;
    Status status;
    QMap<QString, QString> extensions;  // e.g. originalKsefNumber of a duplicate
};

// A fresh symmetric key and IV, and the key encrypted for the system.
struct Encryption {
    QByteArray key;
    QByteArray iv;
    QJsonObject json;  // encryptedSymmetricKey, initializationVector, publicKeyId
};

struct PartUpload {
    int ordinal = 0;
    QString method;
    QUrl url;
    QMap<QString, QString> headers;
};

struct BatchPart {
    int ordinal = 0;
    QByteArray encrypted;
};

class Client {
public:
    explicit Client(Endpoint endpoint, LogSink log = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const Endpoint& endpoint() const;

    // Challenge, token login, the status polled until decided, the tokens redeemed. ApiError with
    // the system's reason when the login is refused.
    void login(const QString& contextNip, const QString& ksefToken);
    // A new access token from the refresh token.
    void refresh();
    bool loggedIn() const;

    // A fresh AES key and IV, the key encrypted with the symmetric-key certificate.
    Encryption newEncryption();

    QString openOnline(const Encryption& enc);
    // Sends one invoice; returns the invoice's reference number.
    QString sendInvoice(const QString& session, const Encryption& enc, const QByteArray& xml, bool offline = false,
                        const QString& hashOfCorrected = {});
    void closeOnline(const QString& session);

    // Opens a batch session for the ZIP (its size and hash before encryption) and the encrypted
    // parts; returns the session's reference and where each part goes.
    std::pair<QString, std::vector<PartUpload>> openBatch(const QByteArray& zip, const std::vector<BatchPart>& parts,
                                                          const Encryption& enc, bool offline = false);
    void uploadPart(const PartUpload& where, const QByteArray& encrypted);
    void closeBatch(const QString& session);

    SessionState sessionStatus(const QString& session);
    InvoiceState invoiceStatus(const QString& session, const QString& invoiceReference);
    std::vector<InvoiceState> sessionInvoices(const QString& session);
    QByteArray sessionUpo(const QString& session, const QString& upoReference);
    QByteArray invoiceUpo(const QString& session, const QString& invoiceReference);
    QByteArray invoiceUpoByKsefNumber(const QString& session, const QString& ksefNumber);

    // The session's status polled until it leaves the open and processing states (100, 150, 170
    // once closed); ApiError when it does not within the endpoint's poll limit.
    SessionState waitForSession(const QString& session);

    // A call the client has no method of its own for (the receiving of invoices), with the same
    // limits, retries and refresh: the body (JSON when not empty) to the path below the base
    // address; the answer's body and headers (names in lower case). ApiError as every call.
    struct Answer {
        int http = 0;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers;
    };
    Answer request(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& jsonBody = {});
    // A GET of an address that carries its own authorisation (a part of an export package).
    QByteArray download(const QUrl& url);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace ksef
