// The interface's calls over Qt Network, each waited for in an event loop of its own.
#include "ksef/client.h"

#include "ksef/crypto.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QUrlQuery>
#include <deque>

using namespace Qt::StringLiterals;

namespace ksef {

// Maps one of three environment names to its base address, which ends without a slash so the paths
// below (each starting with "/") can be appended directly. Any other name, including an empty one,
// gives an empty string.
QString environmentUrl(const QString& environment) {
    if (environment == u"test"_s) return u"https://api-test.ksef.mf.gov.pl/v2"_s;
    if (environment == u"demo"_s) return u"https://api-demo.ksef.mf.gov.pl/v2"_s;
    if (environment == u"produkcja"_s) return u"https://api.ksef.mf.gov.pl/v2"_s;
    return {};
}

namespace {

// The published request limits of a group of endpoints: per second, minute and hour (0: none).
struct Limit {
    // These defaults apply only to a Limit built without values. Every Group made in groupOf sets
    // all three fields, and the "upload" group in call sets all to zero, meaning no waiting at
    // all.
    int perSecond = 60;
    int perMinute = 0;
    int perHour = 0;
};

// The name is the key of the Limiter's history, so only requests of groups with the same name
// count against each other.
struct Group {
    const char* name;
    Limit limit;
};

// The group an endpoint's limits are counted in, by method and path below the base address.
Group groupOf(const QString& pathAndQuery) {
    // The query is cut off so that, for example, "/sessions/R/invoices?pageSize=1000" is
    // classified by its path alone. The order of the tests matters: "/sessions/online/R/invoices"
    // ends in "/invoices" and is "invoiceSend", "/sessions/online/R/close" is "onlineSession", and
    // only paths matching neither online nor batch reach the generic "/sessions/" branch.
    const QString path = pathAndQuery.section(u'?', 0, 0);
    if (path.startsWith(u"/sessions/online"_s)) {
        if (path.endsWith(u"/invoices"_s)) return {"invoiceSend", {10, 30, 180}};
        return {"onlineSession", {10, 30, 120}};
    }
    if (path.startsWith(u"/sessions/batch"_s)) return {"batchSession", {10, 20, 60}};
    // An exact match of "/invoices/exports" is kept apart from the prefix "/invoices/exports/"
    // below, so the address with an id after it falls into "invoiceExportStatus".
    if (path == u"/invoices/query/metadata"_s) return {"invoiceMetadata", {8, 16, 20}};
    if (path == u"/invoices/exports"_s) return {"invoiceExport", {8, 16, 20}};
    if (path.startsWith(u"/invoices/exports/"_s)) return {"invoiceExportStatus", {10, 60, 600}};
    if (path.startsWith(u"/invoices/ksef/"_s)) return {"invoiceDownload", {8, 16, 64}};
    if (path.startsWith(u"/sessions/"_s)) {
        // Example: "/sessions/R/invoices" splits into three parts ("sessions", "R", "invoices")
        // and is "sessionInvoiceList". "/sessions/R/invoices/X" has four and is "invoiceStatus".
        // "/sessions/R" or "/sessions/R/invoices/ksef/N/upo" fall to "sessionMisc".
        const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
        if (parts.size() == 3 && parts[2] == u"invoices"_s) return {"sessionInvoiceList", {10, 20, 200}};
        if (parts.size() == 4 && parts[2] == u"invoices"_s) return {"invoiceStatus", {30, 120, 1200}};
        return {"sessionMisc", {10, 120, 1200}};
    }
    // Everything else, such as the /auth and /security calls, is limited only per second.
    return {"other", {60, 0, 0}};
}

// Keeps each group under its limits by waiting before a request would pass one of them.
class Limiter {
public:
    // Blocks the calling thread until a request of group g may go out, then records its time.
    // Times are ms since the limiter's first use, kept per group name in ascending order. Entries
    // older than an hour, the longest window, are dropped first. The loop re-checks after each
    // sleep, because several windows are tested and the longest wait among them is slept. The
    // request is recorded only when the wait ends.
    void wait(const Group& g) {
        std::deque<qint64>& times = sent_[QByteArray(g.name)];
        for (;;) {
            // On the first call the comma expression starts the clock and takes 0 as the time.
            const qint64 now = clock_.isValid() ? clock_.elapsed() : (clock_.start(), 0);
            while (!times.empty() && now - times.front() >= 3600000) times.pop_front();
            qint64 pause = 0;
            pause = std::max(pause, need(times, now, 1000, g.limit.perSecond));
            pause = std::max(pause, need(times, now, 60000, g.limit.perMinute));
            pause = std::max(pause, need(times, now, 3600000, g.limit.perHour));
            if (pause <= 0) {
                times.push_back(now);
                return;
            }
            QThread::msleep(static_cast<unsigned long>(pause));
        }
    }

private:
    // How long to wait until fewer than `max` requests fall in the last `window` ms.
    static qint64 need(const std::deque<qint64>& times, qint64 now, qint64 window, int max) {
        // A limit of 0 or less means this window never forces a wait.
        if (max <= 0) return 0;
        qint64 inWindow = 0;
        // Counts from the newest entry backwards while it is still inside the window; the deque's
        // ascending order lets the loop stop at the first entry outside it.
        for (auto it = times.rbegin(); it != times.rend() && now - *it < window; ++it) ++inWindow;
        if (inWindow < max) return 0;
        // The oldest of the last `max` requests must leave the window.
        const qint64 oldest = times[times.size() - static_cast<size_t>(max)];
        return oldest + window - now + 1;
    }
    // Invalid until the first wait call starts it.
    QElapsedTimer clock_;
    QMap<QByteArray, std::deque<qint64>> sent_;
};

// Which of Impl's tokens bearerFor puts in the Authorization header; None sends no such header.
enum class Auth { None, Operation, Access, Refresh };

// http is 0 when no HTTP answer came; only then are error and permanent filled in by raw.
struct Reply {
    int http = 0;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QString error;                         // what went wrong when no answer came
    bool permanent = false;                // a failure not worth repeating (TLS, a refused address)
};

// A body that is not a JSON object gives an empty object, so every later value() read yields its
// default.
QJsonObject objectOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// Missing fields give code 0, an empty description and no details.
Status statusOf(const QJsonObject& o) {
    Status s;
    s.code = o.value(u"code"_s).toInt();
    s.description = o.value(u"description"_s).toString();
    for (const QJsonValue& v : o.value(u"details"_s).toArray()) s.details << v.toString();
    return s;
}

// The system's code and description of a refused request, from either error format.
std::pair<int, QString> errorOf(const QByteArray& body) {
    // The formats are tried in order. First is the first entry of exception.exceptionDetailList;
    // then a "status" object; then "detail", falling back to "title" when detail is not a string.
    // A body matching none gives code 0 and empty text.
    const QJsonObject o = objectOf(body);
    const QJsonArray list = o.value(u"exception"_s).toObject().value(u"exceptionDetailList"_s).toArray();
    if (!list.isEmpty()) {
        const QJsonObject e = list.first().toObject();
        QString text = e.value(u"exceptionDescription"_s).toString();
        QStringList details;
        for (const QJsonValue& v : e.value(u"details"_s).toArray()) details << v.toString();
        if (!details.isEmpty()) text += u" "_s + details.join(u"; "_s);
        // Trimming removes the leading space left when the description is empty but details exist.
        return {e.value(u"exceptionCode"_s).toInt(), text.trimmed()};
    }
    if (o.contains(u"status"_s) && o.value(u"status"_s).isObject()) {
        const Status s = statusOf(o.value(u"status"_s).toObject());
        return {s.code, (s.description + u" "_s + s.details.join(u"; "_s)).trimmed()};
    }
    if (o.contains(u"detail"_s) || o.contains(u"title"_s))
        return {0, o.value(u"detail"_s).toString(o.value(u"title"_s).toString())};
    return {0, {}};
}

// Joins the reference number and, only when it is a string, the KSeF number with a space, for the
// log entry.
QString referencesIn(const QJsonObject& o) {
    QStringList refs;
    if (o.contains(u"referenceNumber"_s)) refs << o.value(u"referenceNumber"_s).toString();
    if (o.contains(u"ksefNumber"_s) && o.value(u"ksefNumber"_s).isString()) refs << o.value(u"ksefNumber"_s).toString();
    return refs.join(u" "_s);
}

// Missing fields stay 0 or empty. Extension values that are not strings become empty strings
// through toString.
InvoiceState invoiceOf(const QJsonObject& o) {
    InvoiceState s;
    s.ordinal = o.value(u"ordinalNumber"_s).toInt();
    s.reference = o.value(u"referenceNumber"_s).toString();
    s.invoiceNumber = o.value(u"invoiceNumber"_s).toString();
    s.ksefNumber = o.value(u"ksefNumber"_s).toString();
    s.invoiceHash = o.value(u"invoiceHash"_s).toString();
    s.acquisitionDate = o.value(u"acquisitionDate"_s).toString();
    s.invoiceFileName = o.value(u"invoiceFileName"_s).toString();
    s.status = statusOf(o.value(u"status"_s).toObject());
    const QJsonObject ext = o.value(u"status"_s).toObject().value(u"extensions"_s).toObject();
    for (auto it = ext.begin(); it != ext.end(); ++it) s.extensions.insert(it.key(), it.value().toString());
    return s;
}

}  // namespace

// Holds one client's configuration, connection, limiter and tokens. The operation token is set
// only during login. Access and refresh tokens are set when login ends, and the access token is
// replaced by refreshAccess. The two encryption certificates are fetched once and then cached for
// the client's lifetime.
struct Client::Impl {
    Endpoint ep;
    LogSink log;
    QNetworkAccessManager nam;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    Limiter limiter;
    QByteArray operationToken, accessToken, refreshToken;
    QByteArray tokenCert, keyCert;          // the certificates of the two usages (DER)
    QString tokenKeyId, symmetricKeyId;      // their publicKeyId

    // Sends one request and waits for it in a local event loop, so the call is synchronous for the
    // caller. Replies are not auto-deleted (see the constructor), so deleteLater here is what
    // frees each one. The isFinished test avoids waiting forever for a finished signal that was
    // already emitted.
    Reply raw(const QByteArray& verb, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
              const QByteArray& bearer, const QMap<QString, QString>& extra) {
        QNetworkRequest req(url);
        req.setSslConfiguration(ssl);
        // Disallows HTTP/2, so requests go over HTTP/1.1.
        req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        req.setTransferTimeout(ep.timeoutMs);
        if (!contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        req.setRawHeader("Accept", "application/json, application/xml");
        if (!bearer.isEmpty()) req.setRawHeader("Authorization", "Bearer " + bearer);
        for (auto it = extra.begin(); it != extra.end(); ++it) req.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        QNetworkReply* r = nam.sendCustomRequest(req, verb, body);
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!r->isFinished()) loop.exec();
        Reply out;
        // A reply without a status attribute gives 0, which the rest of this code treats as "no
        // answer".
        out.http = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = r->readAll();
        for (const auto& h : r->rawHeaderPairs()) out.headers.insert(h.first.toLower(), h.second);
        if (out.http == 0) {
            const QNetworkReply::NetworkError e = r->error();
            out.error = r->errorString();
            // TLS handshake failure, an unknown host or an unknown protocol are marked permanent,
            // so call throws at once instead of retrying.
            out.permanent = e == QNetworkReply::SslHandshakeFailedError || e == QNetworkReply::HostNotFoundError ||
                            e == QNetworkReply::ProtocolUnknownError;
            // Both cancellation (how the transfer timeout ends a reply) and a timeout replace Qt's
            // text with the wait in seconds; timeoutMs 30000 prints "30".
            if (e == QNetworkReply::OperationCanceledError || e == QNetworkReply::TimeoutError)
                out.error = u"brak odpowiedzi w ciągu %1 s"_s.arg(ep.timeoutMs / 1000.0);
        }
        r->deleteLater();
        return out;
    }

    // Logs one entry per attempt, since call invokes it after every raw, including 429 answers and
    // retried failures. Without a log sink nothing is built.
    void write(const QByteArray& verb, const QString& endpoint, const Reply& r) {
        if (!log) return;
        LogEntry e;
        e.when = QDateTime::currentDateTimeUtc();
        e.method = QString::fromLatin1(verb);
        e.endpoint = endpoint;
        e.http = r.http;
        if (r.http == 0) {
            e.description = r.error;
        } else if (r.http >= 400) {
            std::tie(e.code, e.description) = errorOf(r.body);
        } else if (r.headers.value("content-type").contains("json")) {
            const QJsonObject o = objectOf(r.body);
            e.references = referencesIn(o);
            if (o.value(u"status"_s).isObject()) {
                const Status s = statusOf(o.value(u"status"_s).toObject());
                e.code = s.code;
                e.description = s.description;
            }
        }
        log(e);
    }

    // Read afresh on every attempt, so a retry after refreshAccess sends the new access token.
    QByteArray bearerFor(Auth a) const {
        switch (a) {
            case Auth::None: return {};
            case Auth::Operation: return operationToken;
            case Auth::Access: return accessToken;
            case Auth::Refresh: return refreshToken;
        }
        return {};
    }

    // A call with the limits, the retries and the refresh of an expired access token.
    Reply call(const QByteArray& verb, const QString& path, const QByteArray& body = {}, Auth auth = Auth::Access,
               const QUrl& absolute = {}, const QByteArray& contentType = "application/json",
               const QMap<QString, QString>& extra = {}) {
        // An absolute URL (batch part uploads, downloads) bypasses the base address. It counts in
        // an "upload" group with no limits and is logged under its path with a prefix.
        const QUrl url = absolute.isEmpty() ? QUrl(ep.baseUrl + path) : absolute;
        const Group group = absolute.isEmpty() ? groupOf(path) : Group{"upload", {0, 0, 0}};
        const QString shown = absolute.isEmpty() ? path : u"(część paczki) "_s + absolute.path();
        // The pause doubles after each transient failure: retryPauseMs 1000 gives sleeps of 1000,
        // 2000, 4000 ms.
        int pause = ep.retryPauseMs;
        bool refreshed = false;
        int busy = 0;
        // Waits for HTTP 429 and the token refresh undo their increment, so they do not use up the
        // ep.attempts budget.
        for (int attempt = 1;; ++attempt) {
            limiter.wait(group);
            // The content type is dropped for an empty body except on PUT, where it is always
            // sent.
            const Reply r = raw(verb, url, body, body.isEmpty() && verb != "PUT" ? QByteArray() : contentType, bearerFor(auth), extra);
            write(verb, shown, r);
            // Up to ten 429 answers per call are waited out, each for Retry-After seconds, or 1 s
            // when that header is missing or not a whole number. The eleventh 429 is not transient
            // and reaches the throw below.
            if (r.http == 429 && ++busy <= 10) {
                bool ok = false;
                const int seconds = r.headers.value("retry-after").trimmed().toInt(&ok);
                QThread::msleep(static_cast<unsigned long>((ok && seconds >= 0 ? seconds : 1) * 1000));
                --attempt;
                continue;
            }
            // At most one refresh per call, and only for access-token calls when a refresh token
            // exists. refreshAccess itself calls with Auth::Refresh, so a 401 there cannot recurse
            // into another refresh; its failure is thrown out of this call.
            if (r.http == 401 && auth == Auth::Access && !refreshed && !refreshToken.isEmpty()) {
                refreshed = true;
                refreshAccess();
                --attempt;
                continue;
            }
            // No answer that is not permanent, or any 5xx, is retried until attempt reaches
            // ep.attempts. With 3 attempts, the third failure throws and reports 3 tries.
            const bool transient = (r.http == 0 && !r.permanent) || r.http >= 500;
            if (transient && attempt < ep.attempts) {
                QThread::msleep(static_cast<unsigned long>(pause));
                pause *= 2;
                continue;
            }
            if (r.http == 0) {
                if (r.permanent)
                    throw ApiError(u"Nie można nawiązać bezpiecznego połączenia z KSeF (%1): %2"_s.arg(url.host(), r.error), 0, 0);
                throw ApiError(u"KSeF nie odpowiada (%1, %2 prób): %3"_s.arg(url.host()).arg(attempt).arg(r.error), 0, 0);
            }
            if (r.http == 429)
                throw ApiError(u"KSeF wciąż odrzuca żądania z powodu limitu liczby żądań (HTTP 429); spróbuj później"_s, 429, 0);
            if (r.http >= 500)
                throw ApiError(u"KSeF zgłosił błąd serwera (HTTP %1) po %2 próbach; spróbuj później"_s.arg(r.http).arg(attempt),
                               r.http, 0);
            if (r.http >= 400) {
                const auto [code, text] = errorOf(r.body);
                QString what;
                if (r.http == 401) what = u"KSeF odmówił dostępu: sesja logowania wygasła lub jest nieważna"_s;
                else if (r.http == 403) what = u"KSeF odmówił dostępu: brak uprawnień do tej operacji"_s;
                else what = u"KSeF odrzucił żądanie (HTTP %1%2)"_s.arg(r.http).arg(code ? u", kod %1"_s.arg(code) : QString());
                throw ApiError(text.isEmpty() ? what : what + u": "_s + text, r.http, code);
            }
            // Returned for any HTTP status from 1 to 399; callers get the body unparsed.
            return r;
        }
    }

    // An empty object is sent as no body, except on POST, where "{}" is sent. The reply body is
    // parsed into an object, empty if not JSON.
    QJsonObject json(const QByteArray& verb, const QString& path, const QJsonObject& body, Auth auth = Auth::Access) {
        const QByteArray b = body.isEmpty() && verb != "POST" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        return objectOf(call(verb, path, b, auth).body);
    }

    // Only the access token is replaced. If the answer lacks accessToken.token, the access token
    // becomes empty and loggedIn reports false.
    void refreshAccess() {
        const Reply r = call("POST", u"/auth/token/refresh"_s, {}, Auth::Refresh);
        accessToken = objectOf(r.body).value(u"accessToken"_s).toObject().value(u"token"_s).toString().toUtf8();
    }

    // Returns at once once both certificates are cached. Otherwise it keeps the first certificate
    // currently valid for each usage; an unparsable validFrom or validTo counts as no bound. One
    // certificate may serve both usages. It throws if either usage is left without one.
    void fetchKeys() {
        if (!tokenCert.isEmpty() && !keyCert.isEmpty()) return;
        const Reply r = call("GET", u"/security/public-key-certificates"_s, {}, Auth::None);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QJsonValue& v : QJsonDocument::fromJson(r.body).array()) {
            const QJsonObject c = v.toObject();
            const QDateTime from = QDateTime::fromString(c.value(u"validFrom"_s).toString(), Qt::ISODateWithMs);
            const QDateTime to = QDateTime::fromString(c.value(u"validTo"_s).toString(), Qt::ISODateWithMs);
            if ((from.isValid() && now < from) || (to.isValid() && now > to)) continue;
            const QByteArray der = QByteArray::fromBase64(c.value(u"certificate"_s).toString().toLatin1());
            const QString id = c.value(u"publicKeyId"_s).toString();
            for (const QJsonValue& u : c.value(u"usage"_s).toArray()) {
                // The comma operator assigns the certificate and its key id together.
                if (u.toString() == u"KsefTokenEncryption"_s && tokenCert.isEmpty()) tokenCert = der, tokenKeyId = id;
                if (u.toString() == u"SymmetricKeyEncryption"_s && keyCert.isEmpty()) keyCert = der, symmetricKeyId = id;
            }
        }
        if (tokenCert.isEmpty() || keyCert.isEmpty())
            throw ApiError(u"KSeF nie podał ważnych certyfikatów kluczy publicznych do szyfrowania"_s, r.http, 0);
    }
};

// Trailing slashes are chopped so base address plus "/path" never holds "//". A CA file replaces
// the default CA list with the file's PEM certificates, and throws when none can be read.
Client::Client(Endpoint endpoint, LogSink log) : d(std::make_unique<Impl>()) {
    d->ep = std::move(endpoint);
    while (d->ep.baseUrl.endsWith(u'/')) d->ep.baseUrl.chop(1);
    d->log = std::move(log);
    if (!d->ep.caFile.isEmpty()) {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(d->ep.caFile, QSsl::Pem);
        if (ca.isEmpty()) throw ApiError(u"Nie można odczytać certyfikatu CA dla KSeF z pliku %1"_s.arg(d->ep.caFile), 0, 0);
        d->ssl.setCaCertificates(ca);
    }
    d->nam.setAutoDeleteReplies(false);
}

Client::~Client() = default;

const Endpoint& Client::endpoint() const { return d->ep; }

// True while any access token is held; its expiry is not checked.
bool Client::loggedIn() const { return !d->accessToken.isEmpty(); }

// The login sequence is: certificates, challenge, the token encrypted with the token-encryption
// certificate, then polling /auth/<reference> with the operation token until status 200. Code 100
// means still in progress and any other code throws. The redeemed access and refresh tokens are
// kept, and the operation token is cleared because it is no longer needed.
void Client::login(const QString& contextNip, const QString& ksefToken) {
    d->fetchKeys();
    const QJsonObject ch = d->json("POST", u"/auth/challenge"_s, {}, Auth::None);
    const QString challenge = ch.value(u"challenge"_s).toString();
    // JSON numbers arrive as doubles, hence the read as double and cast to a whole number of ms.
    const qint64 ms = static_cast<qint64>(ch.value(u"timestampMs"_s).toDouble());
    // The secret is the trimmed token, a bar and the challenge's timestamp: token "T" with 1234 ms
    // gives "T|1234".
    const QByteArray secret = ksefToken.trimmed().toUtf8() + '|' + QByteArray::number(ms);
    QJsonObject body{{u"challenge"_s, challenge},
                     {u"contextIdentifier"_s, QJsonObject{{u"type"_s, u"Nip"_s}, {u"value"_s, contextNip}}},
                     {u"encryptedToken"_s, QString::fromLatin1(rsaOaepEncrypt(d->tokenCert, secret).toBase64())},
                     {u"publicKeyId"_s, d->tokenKeyId}};
    const QJsonObject init = d->json("POST", u"/auth/ksef-token"_s, body, Auth::None);
    const QString ref = init.value(u"referenceNumber"_s).toString();
    d->operationToken = init.value(u"authenticationToken"_s).toObject().value(u"token"_s).toString().toUtf8();
    QElapsedTimer t;
    t.start();
    for (;;) {
        const Status s = statusOf(d->json("GET", u"/auth/"_s + ref, {}, Auth::Operation).value(u"status"_s).toObject());
        if (s.code == 200) break;
        if (s.code != 100) {
            QString text = s.description;
            if (!s.details.isEmpty()) text += u": "_s + s.details.join(u"; "_s);
            throw ApiError(u"Logowanie do KSeF nie powiodło się: %1 (kod %2)"_s.arg(text).arg(s.code), 200, s.code);
        }
        // The time limit is tested only after a status read, so at least one status is always
        // checked; the clock starts after the token was submitted.
        if (t.elapsed() > d->ep.pollLimitMs) throw ApiError(u"Logowanie do KSeF trwa zbyt długo; spróbuj później"_s, 200, 100);
        QThread::msleep(static_cast<unsigned long>(d->ep.pollPauseMs));
    }
    const QJsonObject tokens = d->json("POST", u"/auth/token/redeem"_s, {}, Auth::Operation);
    d->accessToken = tokens.value(u"accessToken"_s).toObject().value(u"token"_s).toString().toUtf8();
    d->refreshToken = tokens.value(u"refreshToken"_s).toObject().value(u"token"_s).toString().toUtf8();
    d->operationToken.clear();
}

void Client::refresh() { d->refreshAccess(); }

// Each call makes a fresh 32-byte key and 16-byte IV. enc.json carries the key encrypted with the
// symmetric-key certificate. openOnline sends enc.json and sendInvoice encrypts with enc.key, so
// one session's calls take the same Encryption.
Encryption Client::newEncryption() {
    d->fetchKeys();
    Encryption e;
    e.key = randomBytes(32);
    e.iv = randomBytes(16);
    e.json = {{u"encryptedSymmetricKey"_s, QString::fromLatin1(rsaOaepEncrypt(d->keyCert, e.key).toBase64())},
              {u"initializationVector"_s, QString::fromLatin1(e.iv.toBase64())},
              {u"publicKeyId"_s, d->symmetricKeyId}};
    return e;
}

namespace {
const QJsonObject kFormCode{{u"systemCode"_s, u"FA (3)"_s}, {u"schemaVersion"_s, u"1-0E"_s}, {u"value"_s, u"FA"_s}};
}

// Returns the new session's reference number, empty if the answer lacks one.
QString Client::openOnline(const Encryption& enc) {
    return d->json("POST", u"/sessions/online"_s, {{u"formCode"_s, kFormCode}, {u"encryption"_s, enc.json}})
        .value(u"referenceNumber"_s)
        .toString();
}

// Sends the SHA-256 and size of both the plain XML and the ciphertext, plus the ciphertext in
// Base64. The hash of a corrected invoice is included only when given. Returns the invoice's
// reference within the session.
QString Client::sendInvoice(const QString& session, const Encryption& enc, const QByteArray& xml, bool offline,
                            const QString& hashOfCorrected) {
    const QByteArray cipher = aesEncrypt(enc.key, enc.iv, xml);
    QJsonObject body{{u"invoiceHash"_s, sha256Base64(xml)},
                     {u"invoiceSize"_s, static_cast<qint64>(xml.size())},
                     {u"encryptedInvoiceHash"_s, sha256Base64(cipher)},
                     {u"encryptedInvoiceSize"_s, static_cast<qint64>(cipher.size())},
                     {u"encryptedInvoiceContent"_s, QString::fromLatin1(cipher.toBase64())},
                     {u"offlineMode"_s, offline}};
    if (!hashOfCorrected.isEmpty()) body.insert(u"hashOfCorrectedInvoice"_s, hashOfCorrected);
    return d->json("POST", u"/sessions/online/%1/invoices"_s.arg(session), body).value(u"referenceNumber"_s).toString();
}

// The empty body goes without a content type; the answer is not read.
void Client::closeOnline(const QString& session) { d->call("POST", u"/sessions/online/%1/close"_s.arg(session)); }

// The whole zip is described by size and hash, each part by the size and hash of its encrypted
// bytes. The answer's upload instructions are returned with the session reference, and an
// instruction without a method defaults to PUT.
std::pair<QString, std::vector<PartUpload>> Client::openBatch(const QByteArray& zip, const std::vector<BatchPart>& parts,
                                                              const Encryption& enc, bool offline) {
    QJsonArray list;
    for (const BatchPart& p : parts)
        list.append(QJsonObject{{u"ordinalNumber"_s, p.ordinal},
                                {u"fileSize"_s, static_cast<qint64>(p.encrypted.size())},
                                {u"fileHash"_s, sha256Base64(p.encrypted)}});
    const QJsonObject body{{u"formCode"_s, kFormCode},
                           {u"batchFile"_s, QJsonObject{{u"fileSize"_s, static_cast<qint64>(zip.size())},
                                                        {u"fileHash"_s, sha256Base64(zip)},
                                                        {u"fileParts"_s, list}}},
                           {u"encryption"_s, enc.json},
                           {u"offlineMode"_s, offline}};
    const QJsonObject o = d->json("POST", u"/sessions/batch"_s, body);
    std::vector<PartUpload> uploads;
    for (const QJsonValue& v : o.value(u"partUploadRequests"_s).toArray()) {
        const QJsonObject u = v.toObject();
        PartUpload p;
        p.ordinal = u.value(u"ordinalNumber"_s).toInt();
        p.method = u.value(u"method"_s).toString(u"PUT"_s);
        p.url = QUrl(u.value(u"url"_s).toString());
        const QJsonObject h = u.value(u"headers"_s).toObject();
        for (auto it = h.begin(); it != h.end(); ++it) p.headers.insert(it.key(), it.value().toString());
        uploads.push_back(p);
    }
    return {o.value(u"referenceNumber"_s).toString(), uploads};
}

void Client::uploadPart(const PartUpload& where, const QByteArray& encrypted) {
    // The upload address carries its own authorisation; the access token is not sent there.
    d->call(where.method.toLatin1(), {}, encrypted, Auth::None, where.url, "application/octet-stream", where.headers);
}

void Client::closeBatch(const QString& session) { d->call("POST", u"/sessions/batch/%1/close"_s.arg(session)); }

// Also collects the reference of every UPO page listed in the answer, for sessionUpo.
SessionState Client::sessionStatus(const QString& session) {
    const QJsonObject o = d->json("GET", u"/sessions/"_s + session, {});
    SessionState s;
    s.status = statusOf(o.value(u"status"_s).toObject());
    for (const QJsonValue& v : o.value(u"upo"_s).toObject().value(u"pages"_s).toArray())
        s.upoReferences << v.toObject().value(u"referenceNumber"_s).toString();
    s.invoiceCount = o.value(u"invoiceCount"_s).toInt();
    s.successfulCount = o.value(u"successfulInvoiceCount"_s).toInt();
    s.failedCount = o.value(u"failedInvoiceCount"_s).toInt();
    return s;
}

SessionState Client::waitForSession(const QString& session) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        SessionState s = sessionStatus(session);
        // Codes 100, 150 and 170 mean the session is still being processed. Any other code,
        // including a failure, is returned for the caller to judge.
        if (s.status.code != 100 && s.status.code != 150 && !(s.status.code == 170)) return s;
        if (t.elapsed() > d->ep.pollLimitMs)
            throw ApiError(u"KSeF nie zakończył przetwarzania sesji %1 w oczekiwanym czasie; wyniki zostaną odczytane przy następnym uruchomieniu"_s
                               .arg(session),
                           200, s.status.code);
        QThread::msleep(static_cast<unsigned long>(d->ep.pollPauseMs));
    }
}

InvoiceState Client::invoiceStatus(const QString& session, const QString& invoiceReference) {
    return invoiceOf(d->json("GET", u"/sessions/%1/invoices/%2"_s.arg(session, invoiceReference), {}));
}

// Reads pages of up to 1000 invoices, passing each answer's continuationToken back as a header. It
// stops at the first page without one, and with no token no extra header is sent.
std::vector<InvoiceState> Client::sessionInvoices(const QString& session) {
    std::vector<InvoiceState> out;
    QString continuation;
    for (;;) {
        QMap<QString, QString> extra;
        if (!continuation.isEmpty()) extra.insert(u"x-continuation-token"_s, continuation);
        const Reply r = d->call("GET", u"/sessions/%1/invoices?pageSize=1000"_s.arg(session), {}, Auth::Access, {}, {}, extra);
        const QJsonObject o = objectOf(r.body);
        for (const QJsonValue& v : o.value(u"invoices"_s).toArray()) out.push_back(invoiceOf(v.toObject()));
        continuation = o.value(u"continuationToken"_s).toString();
        if (continuation.isEmpty()) return out;
    }
}

// Returns the answer body as received.
QByteArray Client::sessionUpo(const QString& session, const QString& upoReference) {
    return d->call("GET", u"/sessions/%1/upo/%2"_s.arg(session, upoReference)).body;
}

QByteArray Client::invoiceUpo(const QString& session, const QString& invoiceReference) {
    return d->call("GET", u"/sessions/%1/invoices/%2/upo"_s.arg(session, invoiceReference)).body;
}

QByteArray Client::invoiceUpoByKsefNumber(const QString& session, const QString& ksefNumber) {
    return d->call("GET", u"/sessions/%1/invoices/ksef/%2/upo"_s.arg(session, ksefNumber)).body;
}

// A general call with the access token: limits, retries and the error throws apply as elsewhere,
// and status, body and headers are handed back.
Client::Answer Client::request(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& jsonBody) {
    const Reply r = d->call(verb, pathAndQuery, jsonBody);
    return {r.http, r.body, r.headers};
}

// Fetches an absolute address without any token or content type, in the unlimited "upload" group.
QByteArray Client::download(const QUrl& url) { return d->call("GET", {}, {}, Auth::None, url, {}).body; }

}  // namespace ksef
