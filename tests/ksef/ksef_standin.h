#pragma once
// A stand-in of the national e-invoice system for the tests, served over HTTPS on 127.0.0.1 at a
// random port from a thread of the test process. It holds its own key pairs behind the public-key
// certificates it publishes, logs in with KSeF tokens, runs online and batch sessions (the parts
// uploaded to addresses it serves itself), decrypts and validates each invoice against the FA(3)
// schema, refuses duplicates (seller's NIP, invoice kind, number), gives KSeF numbers with their
// checksum and receipts valid against the UPO schema. Every request body and every answer is held
// to the OpenAPI description; what does not fit is collected in schemaProblems(). It can be told
// to fail in the ways the system fails.
#include "ksef/client.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace ksef_test {

// The seller's KSeF token the tests log in with (the stand-in is told to accept it).
inline constexpr char kToken[] = "20260101-EC-0123456789-ABCDEF0123-77|nip-5260250995|0f0e0d0c0b0a09080706050403020100";

// Failures to show; each count is used up by the next requests it applies to.
struct Faults {
    QString pathPart;         // 429, 500 and time-outs apply only to paths containing this (empty: any)
    int tooManyRequests = 0;  // answer 429 with Retry-After
    int retryAfterSeconds = 1;
    int serverErrors = 0;     // answer 500
    int timeouts = 0;         // answer only after `timeoutMs`
    int timeoutMs = 1500;
    int expiredAccess = 0;    // refuse the access token as expired (401); it must be refreshed
    bool undecryptableKey = false;  // the next session's symmetric key cannot be decrypted (415)
    QSet<QString> reject450;  // invoice numbers refused as semantically wrong (450)
    int processingPolls = 0;  // a closed session reads as processing (150) this many times
    bool testEnvironmentUpo = false;  // receipts name the test environment's receiving body
};

// An answer of an endpoint served by an extension of the stand-in, with the OpenAPI path template
// its answer is checked against and the problems the extension found in the request.
struct ExtraAnswer {
    int status = 200;
    QByteArray body;
    QByteArray type = "application/json";
    std::map<std::string, std::string> headers;
    QString tmpl;
    QStringList problems;
};
// Called for a request the stand-in does not serve itself, before the access token is checked:
// the method, the path (with /v2), the query parameters, the body and the access token's NIP
// (empty when it carries none valid). True when it answered.
using Extension = std::function<bool(const QString& method, const QString& path, const QMap<QString, QString>& query,
                                     const QByteArray& body, const QString& nip, ExtraAnswer* out)>;

class StandIn {
public:
    StandIn();
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    QString baseUrl() const;  // https://127.0.0.1:PORT/v2
    QString caFile() const;   // the PEM the client must be told to trust
    // The client's address of the stand-in: its CA trusted, short pauses between tries and polls.
    ksef::Endpoint endpoint(int timeoutMs = 700) const;

    // A KSeF token valid for logging in to the NIP's context.
    void addToken(const QString& nip, const QString& token);
    void setFaults(const Faults& f);

    // How many times an invoice with this SHA-256 (Base64) reached the system, in any session.
    int sendsOf(const QString& invoiceHash) const;
    int totalSends() const;
    // Whether the invoice with this hash was sent with offlineMode.
    bool sentOffline(const QString& invoiceHash) const;
    // The hash of the accepted technical correction of a rejected offline invoice (empty: none).
    QString correctionOf(const QString& rejectedHash) const;
    // The KSeF number given to the invoice with this hash (empty when none).
    QString numberOf(const QString& invoiceHash) const;
    int numbered() const;
    // Registers an invoice as already numbered (seller's NIP, kind, number), as sent by someone else.
    QString preexisting(const QString& nip, const QString& kind, const QString& number);
    // Requests and answers that did not fit the OpenAPI description.
    QStringList schemaProblems() const;
    // The time the stand-in spent answering, in ms (its own processing, waits of failures left out).
    double busyMs() const;
    // Every request's method and path, in order (the path without the base).
    QStringList requests() const;

    // More endpoints served by the same server (the receiving of invoices).
    void addExtension(Extension e);
    // The symmetric key a client encrypted with the stand-in's public key; empty when it cannot.
    QByteArray decryptKey(const QByteArray& encrypted) const;
    // https://127.0.0.1:PORT, where the stand-in serves the files it hands out.
    QString storageUrl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace ksef_test
