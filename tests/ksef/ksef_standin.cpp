// The stand-in of the national e-invoice system: cpp-httplib's HTTPS server in a thread of the
// test process, its state behind one mutex.
#include "ksef/ksef_standin.h"

#include "invoices/ksef_schema.h"
#include "ksef/crypto.h"
#include "ksef/openapi_check.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <set>
#include <thread>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace ksef_test {

namespace {

// A key pair and its self-signed certificate.
struct KeyCert {
    // The RSA key itself. rsaDecrypt works on it directly, while the DER and PEM copies below feed
    // the certificate listing and the TLS server files.
    EVP_PKEY* key = nullptr;
    // DER bytes of the certificate. The certificate listing sends them base64-encoded and also
    // derives certificateId and publicKeyId from them.
    QByteArray der;
    QByteArray certPem;
    QByteArray keyPem;
};

// Generates a 2048-bit RSA key and a self-signed certificate valid from an hour ago for 365 days.
// forTls switches between a loopback server certificate that is its own CA and an end-entity
// certificate for key encryption.
KeyCert makeKeyCert(const char* commonName, bool forTls) {
    KeyCert kc;
    kc.key = EVP_RSA_gen(2048);
    X509* x = X509_new();
    // The version field is zero-based, so 2 means X.509 v3. Version 3 is required for the
    // extensions added below.
    X509_set_version(x, 2);
    // The serial comes from the current milliseconds masked to 31 bits, so it stays a non-negative
    // value that fits a long.
    ASN1_INTEGER_set(X509_get_serialNumber(x), static_cast<long>(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff));
    // Backdating by an hour keeps the certificate valid for a client whose clock runs slightly
    // behind.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24 * 365);
    X509_set_pubkey(x, kc.key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("PL"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Issuer equals subject and the certificate is signed with its own key, which makes it
    // self-signed.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Both issuer and subject are x. The extension builder needs this context, for example to
    // resolve references to the issuer.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // X509_add_ext stores its own copy of the extension, so the one built here is freed right
    // after adding it.
    auto add = [&](int nid, const char* value) {
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, e, -1);
        X509_EXTENSION_free(e);
    };
    // The TLS certificate is marked CA:TRUE with keyCertSign. That lets the same PEM file serve as
    // the trust anchor that caFile() hands to clients. The encryption certificates are plain end
    // entities.
    add(NID_basic_constraints, forTls ? "critical,CA:TRUE" : "critical,CA:FALSE");
    if (forTls) add(NID_subject_alt_name, "IP:127.0.0.1");
    add(NID_key_usage, forTls ? "critical,digitalSignature,keyEncipherment,keyCertSign" : "critical,keyEncipherment,dataEncipherment");
    X509_sign(x, kc.key, EVP_sha256());
    unsigned char* buf = nullptr;
    // Given a null buffer pointer, i2d_X509 allocates the output itself. The bytes are copied into
    // der and the buffer is then released with OPENSSL_free.
    const int n = i2d_X509(x, &buf);
    kc.der = QByteArray(reinterpret_cast<const char*>(buf), n);
    OPENSSL_free(buf);
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, x);
    char* p = nullptr;
    // BIO_get_mem_data returns a pointer into the BIO's own memory. The bytes must be copied
    // before BIO_free.
    long len = BIO_get_mem_data(b, &p);
    kc.certPem = QByteArray(p, static_cast<qsizetype>(len));
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    // The private key is written without a cipher or passphrase, so the TLS server can load it
    // directly from its file.
    PEM_write_bio_PrivateKey(b, kc.key, nullptr, nullptr, 0, nullptr, nullptr);
    len = BIO_get_mem_data(b, &p);
    kc.keyPem = QByteArray(p, static_cast<qsizetype>(len));
    BIO_free(b);
    X509_free(x);
    return kc;
}

// The stand-in's keys, made once per test process (RSA key generation is slow).
struct Keys {
    // All three key pairs are built together on the first call to keys(). Every later request
    // reuses them.
    KeyCert tls = makeKeyCert("127.0.0.1", true);
    KeyCert token = makeKeyCert("Ministerstwo Finansów (stand-in) KsefTokenEncryption", false);
    KeyCert symmetric = makeKeyCert("Ministerstwo Finansów (stand-in) SymmetricKeyEncryption", false);
};
// The function-local static is initialised once, and C++ makes that first initialisation
// thread-safe. Several httplib worker threads can therefore call this concurrently.
const Keys& keys() {
    static const Keys k;
    return k;
}

// RSA-OAEP decryption using SHA-256 for both the digest and MGF1. The first EVP_PKEY_decrypt call,
// with a null output, only reports an upper bound on the length. The second call writes the
// plaintext and sets the true length. The result is false if any step fails, including a null
// context.
bool rsaDecrypt(EVP_PKEY* key, const QByteArray& in, QByteArray* out) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    size_t len = 0;
    const auto* i = reinterpret_cast<const unsigned char*>(in.constData());
    bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
              EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) == 1 &&
              EVP_PKEY_decrypt(ctx, nullptr, &len, i, static_cast<size_t>(in.size())) == 1;
    if (ok) {
        out->resize(static_cast<qsizetype>(len));
        ok = EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out->data()), &len, i, static_cast<size_t>(in.size())) == 1;
        // The bound from the first call is the modulus size (256 bytes for these 2048-bit keys).
        // The real plaintext is usually shorter, so the array is trimmed to the length the second
        // call reports.
        out->resize(static_cast<qsizetype>(len));
    }
    EVP_PKEY_CTX_free(ctx);
    return ok;
}

// The checksum of a KSeF number, written here once more so that the stand-in does not lean on
// the code it tests.
quint8 crc8(const QByteArray& bytes) {
    // MSB-first CRC-8 with initial value 0 and no final XOR over the given bytes. ksefNumber
    // prints the result as two uppercase hex digits, for example 0x0A becomes "0A".
    quint8 crc = 0;
    for (const char ch : bytes) {
        crc ^= static_cast<quint8>(ch);
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80) ? static_cast<quint8>((crc << 1) ^ 0x07) : static_cast<quint8>(crc << 1);
    }
    return crc;
}

// The current UTC time in ISO 8601 with milliseconds. It stamps creation, update, receipt and
// acquisition times throughout.
QString nowIso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

struct Invoice {
    int ordinal = 0;
    // received is set for every document. acquired and ksef are set only when the invoice is
    // accepted with code 200.
    QString reference, hash, number, nip, kind, issueDate, fileName, ksef, received, acquired;
    bool offline = false;
    // The codes used are 200 accepted, 435 undecryptable, 440 duplicate and 450 semantic error.
    // finish and the status counts treat only 200 as good.
    int code = 100;
    QString description;
    QStringList details;
    // Set only for duplicates. The map is emitted as the status object's "extensions" member, in
    // QMap's sorted key order.
    QMap<QString, QString> extensions;
};

// One online or batch session, keyed in Impl::sessions by ref. code 100 means open and usable.
// finish later replaces it with 200, 440 or 445, unless an earlier error of 400 or more already
// set it.
struct Session {
    QString ref, nip, created, updated;
    // keyBad marks a session whose symmetric key could not be decrypted or was not 32 bytes long.
    // Such a session starts with code 415 and refuses invoices.
    bool batch = false, closed = false, offline = false, keyBad = false;
    int code = 100;
    QString description;
    QByteArray key, iv;
    // The declared size and SHA-256 of the whole batch archive. processBatch compares them with
    // the reassembled plaintext.
    qint64 zipSize = 0;
    QString zipHash;
    // Filled from batchFile.fileParts when the batch is opened. At close, each declared part is
    // checked against what was uploaded.
    std::map<int, std::pair<qint64, QString>> declared;  // part: size, hash
    // Filled by PUT /storage/{ref}/part/{n}. A second PUT of the same part replaces the first.
    // std::map keeps ordinals ascending, so processBatch joins the parts in part-number order.
    std::map<int, QByteArray> uploaded;
    std::vector<Invoice> invoices;
    // How many status polls after closing still answer 150. While it is above zero, the UPO
    // download is refused and a batch session's invoice list stays empty.
    int pollsLeft = 0;
    QString upoRef;
    QByteArray upo;
};

// What a route produces, before the handler copies it into the httplib response. An empty type
// means no body is set at all, which the 204 answers rely on.
struct Answer {
    int status = 200;
    QByteArray body;
    QByteArray type = "application/json";
    std::map<std::string, std::string> headers;
};

// Serialises compactly. Arrays stay arrays, and every other value goes through toObject, which is
// why callers pass objects or arrays.
Answer json(int status, const QJsonValue& v) {
    Answer a;
    a.status = status;
    a.body = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact) : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    return a;
}

// The error envelope with an exceptionDetailList. The details array appears only when detail is
// non-empty.
Answer exception(int status, int code, const QString& description, const QString& detail = {}) {
    QJsonObject e{{u"exceptionCode"_s, code}, {u"exceptionDescription"_s, description}};
    if (!detail.isEmpty()) e.insert(u"details"_s, QJsonArray{detail});
    return json(status, QJsonObject{{u"exception"_s, QJsonObject{{u"exceptionDetailList"_s, QJsonArray{e}},
                                                                  {u"serviceCode"_s, u"stand-in"_s},
                                                                  {u"timestamp"_s, nowIso()}}}});
}

// A problem answer labelled application/problem+json. Because handle schema-checks only
// application/json bodies, these 401, 403, 404 and 500 answers are not checked.
Answer problem(int status, const QString& title, const QString& detail) {
    Answer a = json(status, QJsonObject{{u"title"_s, title}, {u"status"_s, status}, {u"detail"_s, detail},
                                         {u"timestamp"_s, nowIso()}});
    a.type = "application/problem+json";
    return a;
}

// A {code, description} status object. The details key is left out entirely when there are no
// details, rather than sent as an empty array.
QJsonObject statusJson(int code, const QString& description, const QStringList& details = {}) {
    QJsonObject o{{u"code"_s, code}, {u"description"_s, description}};
    if (!details.isEmpty()) o.insert(u"details"_s, QJsonArray::fromStringList(details));
    return o;
}

// What the stand-in reads from an invoice: the seller's NIP, the kind, the number, the issue date.
void readInvoice(const QByteArray& xml, Invoice* inv) {
    // Keeps a stack of local element names so each text node can be judged by its parent and
    // ancestors. The order of siblings is not considered.
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // name() is the local name, so namespace prefixes and URIs do not affect matching.
            path << r.name().toString();
        } else if (r.isEndElement()) {
            path.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // value() returns an empty string for an index out of range, so text outside any
            // element matches none of the checks below.
            const QString name = path.value(path.size() - 1);
            // Only the first NIP found anywhere under Podmiot1 is kept. A later NIP deeper in that
            // subtree cannot overwrite it.
            if (name == u"NIP"_s && path.contains(u"Podmiot1"_s) && inv->nip.isEmpty()) inv->nip = r.text().toString();
            if (name == u"RodzajFaktury"_s) inv->kind = r.text().toString();
            // P_2 and P_1 count only as direct children of Fa. The same names nested deeper, for
            // example in corrections, are ignored.
            if (name == u"P_2"_s && path.value(path.size() - 2) == u"Fa"_s) inv->number = r.text().toString();
            if (name == u"P_1"_s && path.value(path.size() - 2) == u"Fa"_s) inv->issueDate = r.text().toString();
        }
    }
}

// Escapes &, <, > and " so the text can be placed inside the UPO markup.
QString xmlText(const QString& s) { return s.toHtmlEscaped(); }

}  // namespace

struct StandIn::Impl {
    QTemporaryDir dir;
    // Created in the StandIn constructor and deleted in the destructor, but only after the
    // listening thread has joined.
    httplib::SSLServer* server = nullptr;
    std::thread thread;
    int port = 0;

    // mutable so that the const accessors of StandIn can lock it as well.
    mutable QMutex mutex;
    Faults faults;
    // Bumped on every hex() call, so two identifiers made within the same millisecond still
    // differ.
    quint64 counter = 0;
    // Filled only by addToken. The ksef-token route requires the decrypted token to map to the
    // requested context NIP.
    std::map<QString, QString> ksefTokens;   // token -> NIP
    // Each challenge is single-use. It is erased as soon as a ksef-token request names it, whether
    // or not that request then succeeds.
    std::map<QString, qint64> challenges;    // challenge -> its timestamp (ms)
    // One authentication operation created by POST /auth/ksef-token. Its code and details tell
    // later status polls whether the token check passed.
    struct Op {
        QString nip;
        int code = 100;
        QString description;
        QStringList details;
        // The bearer value that identifies this operation in GET /auth/{ref} and in the redeem
        // call.
        QString operationToken;
        // Set by the first redeem, so each operation yields one access/refresh pair at most.
        bool redeemed = false;
    };
    std::map<QString, Op> ops;                // reference -> operation
    // Both maps hold token text to NIP. Refreshing only adds to access. Only the expiredAccess
    // fault removes an access token.
    std::map<QString, QString> access, refresh;  // token -> NIP
    std::map<QString, Session> sessions;
    // Keyed by NIP|kind|number. An entry marks that invoice as already numbered, so a later send
    // with the same key gets 440. preexisting seeds entries without a session.
    std::map<QString, std::pair<QString, QString>> accepted;  // NIP|kind|number -> KSeF number, session
    // Invoice hash to the number of times accept ran for it, rejected and duplicate sends
    // included.
    std::map<QString, int> sends;
    // Hash of the plaintext XML to the KSeF number it received. Only accepted invoices appear
    // here.
    std::map<QString, QString> numbers;
    std::set<QString> sentOffline;               // hashes of invoices sent with offlineMode
    std::set<QString> rejectedOffline;           // ... of those refused (open to a technical correction)
    std::map<QString, QString> corrections;      // rejected hash -> the hash of its accepted correction
    // Mismatches against the OpenAPI description, from checkRequest and checkResponse and from
    // extensions. Each is prefixed "request: " or "answer: ".
    QStringList problems;
    QStringList requestLog;
    // Nanoseconds spent routing and checking under the lock. Injected timeout sleeps and faulted
    // answers are not counted.
    qint64 busyNs = 0;
    // Consulted by route before the access-token check, in the order they were added.
    std::vector<Extension> extensions;

    // Mixes the counter, multiplied by a fixed 64-bit odd constant, with the current milliseconds
    // shifted left by 8. It then keeps the last digits of the 16-digit uppercase hex form. For
    // example, v = 0xAB gives "00000000000000AB", and hex(10) returns "00000000AB".
    QString hex(int digits) {
        ++counter;
        const quint64 v = (counter * 0x9E3779B97F4A7C15ULL) ^ (static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) << 8);
        return QString::number(v, 16).toUpper().rightJustified(16, u'0').right(digits);
    }
    // The shape is yyyyMMdd-KIND-10hex-10hex-2hex, 36 characters for a two-letter kind. The AU
    // form is what reAuth accepts in the authentication status path.
    QString reference(const char* kind) {
        return QDate::currentDate().toString(u"yyyyMMdd"_s) + u"-"_s + QString::fromLatin1(kind) + u"-"_s + hex(10) + u"-"_s + hex(10) +
               u"-"_s + hex(2);
    }
    // The shape is NIP-yyyyMMdd-12hex-CC, where CC is crc8 of the Latin-1 text before the last
    // dash. For a 10-digit NIP the number is 35 characters long.
    QString ksefNumber(const QString& nip) {
        const QString first = nip + u"-"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u"-"_s + hex(12);
        return first + u"-"_s + QString::number(crc8(first.toLatin1()), 16).toUpper().rightJustified(2, u'0');
    }

    // Checks and numbers one invoice of a session.
    void accept(Session& s, const QByteArray& xml, const QString& fileName, bool offline, QString* ref = nullptr) {
        // Records every call as a new Invoice. The checks run in a fixed order: schema problems
        // give 450, then the reject450 fault gives 450, then an already-accepted key gives 440.
        // Only an invoice passing all three is numbered and entered into accepted and numbers.
        Invoice inv;
        // Ordinals are 1-based positions within the session. Invoices that failed decryption take
        // part in the same count.
        inv.ordinal = static_cast<int>(s.invoices.size()) + 1;
        inv.reference = reference("EE");
        // The hash is over the decrypted XML. The sends, numbers, sentOffline and rejectedOffline
        // tables and the correction check all key on it.
        inv.hash = ksef::sha256Base64(xml);
        inv.fileName = fileName;
        inv.offline = offline;
        inv.received = nowIso();
        // The counter goes up before any validation, so sendsOf counts rejected and duplicate
        // attempts too.
        ++sends[inv.hash];
        if (offline) sentOffline.insert(inv.hash);
        // readInvoice has to run first because the duplicate key and the UPO fields come from what
        // it extracts.
        readInvoice(xml, &inv);
        const std::vector<invoices::ksef::XmlProblem> bad = invoices::ksef::validateXml(xml);
        const QString key = inv.nip + u"|"_s + inv.kind + u"|"_s + inv.number;
        if (!bad.empty()) {
            inv.code = 450;
            inv.description = u"Błąd weryfikacji semantyki dokumentu faktury"_s;
            // At most three validation problems are reported, in the order validateXml returned
            // them.
            for (size_t i = 0; i < bad.size() && i < 3; ++i) inv.details << bad[i].toString();
        } else if (faults.reject450.contains(inv.number)) {
            inv.code = 450;
            inv.description = u"Błąd weryfikacji semantyki dokumentu faktury"_s;
            inv.details << u"Data wystawienia faktury jest późniejsza niż data jej przyjęcia"_s;
        } else if (accepted.count(key)) {
            // Structured binding over the stored pair gives the original KSeF number and session
            // reference that the duplicate message and extensions report.
            const auto& [number, session] = accepted[key];
            inv.code = 440;
            inv.description = u"Duplikat faktury"_s;
            inv.details << u"Duplikat faktury. Faktura o numerze KSeF: %1 została już prawidłowo przesłana do systemu w sesji: %2"_s.arg(number, session);
            inv.extensions = {{u"originalSessionReferenceNumber"_s, session}, {u"originalKsefNumber"_s, number}};
        } else {
            inv.code = 200;
            inv.description = u"Sukces"_s;
            inv.ksef = ksefNumber(inv.nip);
            inv.acquired = nowIso();
            // Records the session reference as well, so a later duplicate can name the session
            // where the original was accepted.
            accepted[key] = {inv.ksef, s.ref};
            numbers[inv.hash] = inv.ksef;
        }
        // Offline invoices refused for any reason other than being a duplicate become eligible for
        // a technical correction through hashOfCorrectedInvoice.
        if (offline && inv.code != 200 && inv.code != 440) rejectedOffline.insert(inv.hash);
        // ref is optional. Batch processing passes none, while the online route needs the
        // reference for its 202 answer.
        if (ref) *ref = inv.reference;
        s.invoices.push_back(inv);
        s.updated = nowIso();
    }

    // Builds the receipt text by string formatting. session=true adds the page and range block and
    // counts docs. Single-invoice receipts pass one document and leave it out.
    QByteArray upoXml(const Session& s, const std::vector<const Invoice*>& docs, bool session) const {
        QString x = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Potwierdzenie xmlns=\"http://upo.schematy.mf.gov.pl/KSeF/v4-3\">\n"_s;
        x += u"\t<NazwaPodmiotuPrzyjmujacego>%1</NazwaPodmiotuPrzyjmujacego>\n"_s.arg(
            faults.testEnvironmentUpo ? u"Ministerstwo Finansów - środowisko testowe (TE)"_s : u"Ministerstwo Finansów"_s);
        x += u"\t<NumerReferencyjnySesji>%1</NumerReferencyjnySesji>\n"_s.arg(s.ref);
        x += u"\t<Uwierzytelnienie>\n\t\t<IdKontekstu>\n\t\t\t<Nip>%1</Nip>\n\t\t</IdKontekstu>\n"
             "\t\t<SkrotDokumentuUwierzytelniajacego>%2</SkrotDokumentuUwierzytelniajacego>\n\t</Uwierzytelnienie>\n"_s.arg(
                 s.nip, ksef::sha256Base64(s.ref.toLatin1()));
        if (session)
            x += u"\t<OpisPotwierdzenia>\n\t\t<Strona>1</Strona>\n\t\t<LiczbaStron>1</LiczbaStron>\n\t\t<ZakresDokumentowOd>1</ZakresDokumentowOd>\n"
                 "\t\t<ZakresDokumentowDo>%1</ZakresDokumentowDo>\n\t\t<CalkowitaLiczbaDokumentow>%1</CalkowitaLiczbaDokumentow>\n\t</OpisPotwierdzenia>\n"_s
                     .arg(docs.size());
        x += u"\t<NazwaStrukturyLogicznej>Schemat_FA(3)_v1-0E.xsd</NazwaStrukturyLogicznej>\n\t<KodFormularza>FA (3)</KodFormularza>\n"_s;
        // One Dokument block per document, in the order given. The invoice number passes through
        // xmlText, and TrybWysylki follows the invoice's offline flag.
        for (const Invoice* i : docs)
            x += u"\t<Dokument>\n\t\t<NipSprzedawcy>%1</NipSprzedawcy>\n\t\t<NumerKSeFDokumentu>%2</NumerKSeFDokumentu>\n"
                 "\t\t<NumerFaktury>%3</NumerFaktury>\n\t\t<DataWystawieniaFaktury>%4</DataWystawieniaFaktury>\n"
                 "\t\t<DataPrzeslaniaDokumentu>%5</DataPrzeslaniaDokumentu>\n\t\t<DataNadaniaNumeruKSeF>%6</DataNadaniaNumeruKSeF>\n"
                 "\t\t<SkrotDokumentu>%7</SkrotDokumentu>\n\t\t<TrybWysylki>%8</TrybWysylki>\n\t</Dokument>\n"_s.arg(
                     i->nip, i->ksef, xmlText(i->number), i->issueDate, i->received, i->acquired, i->hash,
                     i->offline ? u"Offline"_s : u"Online"_s);
        x += u"</Potwierdzenie>\n"_s;
        return x.toUtf8();
    }

    // Ends a closed session: its status and its receipt.
    void finish(Session& s) {
        // good points into s.invoices. It stays valid because the vector is not changed while
        // upoXml uses it.
        std::vector<const Invoice*> good;
        for (const Invoice& i : s.invoices)
            if (i.code == 200) good.push_back(&i);
        // A session that already carries an error of 400 or more keeps it, for example 415, 435,
        // 405 or 430, and gets no UPO.
        if (s.code >= 400) {
        } else if (s.invoices.empty()) {
            // A session closed without any invoice counts as cancelled.
            s.code = 440, s.description = u"Sesja anulowana"_s;
        } else if (good.empty()) {
            // Invoices were sent, but none got 200.
            s.code = 445, s.description = u"Błąd weryfikacji, brak poprawnych faktur"_s;
        } else {
            s.code = 200;
            s.description = s.batch ? u"Sesja wsadowa przetworzona pomyślnie"_s : u"Sesja interaktywna przetworzona pomyślnie"_s;
            // upoRef is set only on success. The status answer lists a UPO page only when it is
            // present and the reported code is 200.
            s.upoRef = reference("EU");
            s.upo = upoXml(s, good, true);
        }
        // Starts the status-poll countdown. The next faults.processingPolls status polls answer
        // 150 before the final code shows.
        s.pollsLeft = faults.processingPolls;
        s.updated = nowIso();
    }

    // Decrypts each uploaded part on its own with the session key and IV and joins the plaintexts
    // in part order. It then checks the declared archive size and hash, opens the result as an
    // in-memory ZIP, and passes every entry to accept. The first failure sets the session code and
    // stops.
    void processBatch(Session& s) {
        QByteArray zip;
        for (const auto& [ordinal, bytes] : s.uploaded) {
            bool ok = false;
            // Parts are not chained. Each one must decrypt alone with the same IV, so a single bad
            // part fails the whole batch with 435.
            const QByteArray plain = ksef::aesDecrypt(s.key, s.iv, bytes, &ok);
            if (!ok) {
                s.code = 435, s.description = u"Błąd odszyfrowania zaszyfrowanych części archiwum"_s;
                return;
            }
            zip += plain;
        }
        // The size is compared before the hash. Either mismatch gives 405, and nothing in the
        // batch is accepted.
        if (zip.size() != s.zipSize || ksef::sha256Base64(zip) != s.zipHash) {
            s.code = 405, s.description = u"Błąd weryfikacji poprawności dostarczonych elementów paczki"_s;
            return;
        }
        zip_error_t err;
        zip_error_init(&err);
        // A freep of 0 leaves the buffer owned by zip. That array stays alive until zip_close at
        // the end of this function.
        zip_source_t* src = zip_source_buffer_create(zip.constData(), static_cast<zip_uint64_t>(zip.size()), 0, &err);
        zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
        if (!z) {
            // When opening fails, the caller still owns the source and frees it. After a
            // successful open, the zip_t owns it and zip_close releases it.
            if (src) zip_source_free(src);
            s.code = 430, s.description = u"Błąd dekompresji pierwotnego archiwum"_s;
            return;
        }
        // Entries are accepted in archive index order, so invoice ordinals follow that order.
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
            zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
            QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
            // The entry name becomes invoiceFileName. The batch's offlineMode flag applies to
            // every entry.
            accept(s, data, QString::fromUtf8(st.name), s.offline);
        }
        zip_close(z);
    }

    // The per-invoice JSON used by the invoice list and the single-invoice query. Optional members
    // are left out when their source field is empty.
    QJsonObject invoiceJson(const Invoice& i) const {
        QJsonObject st = statusJson(i.code, i.description, i.details);
        // Only duplicates carry extensions. They are copied into status.extensions as string
        // pairs.
        if (!i.extensions.isEmpty()) {
            QJsonObject e;
            for (auto it = i.extensions.begin(); it != i.extensions.end(); ++it) e.insert(it.key(), it.value());
            st.insert(u"extensions"_s, e);
        }
        QJsonObject o{{u"ordinalNumber"_s, i.ordinal}, {u"referenceNumber"_s, i.reference}, {u"invoiceHash"_s, i.hash},
                      {u"invoicingDate"_s, i.received}, {u"status"_s, st},
                      {u"invoicingMode"_s, i.offline ? u"Offline"_s : u"Online"_s}};
        if (!i.number.isEmpty()) o.insert(u"invoiceNumber"_s, i.number);
        if (!i.fileName.isEmpty()) o.insert(u"invoiceFileName"_s, i.fileName);
        // Accepted invoices report the same moment for acquisition and permanent storage.
        if (!i.ksef.isEmpty()) {
            o.insert(u"ksefNumber"_s, i.ksef);
            o.insert(u"acquisitionDate"_s, i.acquired);
            o.insert(u"permanentStorageDate"_s, i.acquired);
        }
        return o;
    }

    // The NIP of the access token the request carries; empty when it has none valid.
    QString bearer(const httplib::Request& req, const std::map<QString, QString>& tokens) const {
        // Looks up the text after "Bearer " in the given map and returns the NIP mapped to it. A
        // missing header, another scheme or an unknown token all yield an empty string.
        const QString h = QString::fromStdString(req.get_header_value("Authorization"));
        if (!h.startsWith(u"Bearer "_s)) return {};
        const auto it = tokens.find(h.mid(7));
        return it == tokens.end() ? QString() : it->second;
    }

    // The outer step. It applies injected faults, then routes under the lock and checks the JSON
    // answer against the OpenAPI description.
    Answer handle(const QString& method, const QString& path, const httplib::Request& req);
    // Sets *tmpl to the OpenAPI path template of the matched operation. Routes that leave it empty
    // skip the answer check in handle.
    Answer route(const QString& method, const QString& path, const httplib::Request& req, QString* tmpl);
};

// Runs in httplib worker threads. The lock is taken twice, so an injected timeout sleeps without
// blocking other requests.
Answer StandIn::Impl::handle(const QString& method, const QString& path, const httplib::Request& req) {
    int sleepMs = 0;
    {
        QMutexLocker lock(&mutex);
        // Every request is logged, including those answered by an injected fault.
        requestLog << method + u" "_s + path;
        // An empty pathPart makes every fault apply to all paths. Otherwise only paths containing
        // it are affected.
        const bool applies = faults.pathPart.isEmpty() || path.contains(faults.pathPart);
        // Each fault counter is used up one request at a time. 429 is tried first, then 500, then
        // the timeout delay. A request is charged to at most one of the first two, and the timeout
        // is only reached when neither of them fires.
        if (applies && faults.tooManyRequests > 0) {
            --faults.tooManyRequests;
            Answer a = json(429, QJsonObject{{u"status"_s, QJsonObject{{u"code"_s, 429}, {u"description"_s, u"Przekroczono limit żądań"_s},
                                                                         {u"details"_s, QJsonArray{u"Spróbuj ponownie później"_s}}}}});
            // Retry-After carries the configured whole seconds, for example "2".
            a.headers["Retry-After"] = std::to_string(faults.retryAfterSeconds);
            return a;
        }
        if (applies && faults.serverErrors > 0) {
            --faults.serverErrors;
            return problem(500, u"Internal Server Error"_s, u"Błąd wewnętrzny"_s);
        }
        if (applies && faults.timeouts > 0) {
            --faults.timeouts;
            sleepMs = faults.timeoutMs;
        }
    }
    if (sleepMs > 0) QThread::msleep(static_cast<unsigned long>(sleepMs));
    // The route runs with the lock held for its whole length, so all state changes in one request
    // are atomic with respect to other requests and to the test's accessors.
    QMutexLocker lock(&mutex);
    QElapsedTimer busy;
    busy.start();
    QString tmpl;
    Answer a = route(method, path, req, &tmpl);
    // Only answers with a template and the application/json type are checked. XML UPOs, empty 204
    // answers, storage uploads and problem answers are not.
    if (!tmpl.isEmpty() && a.type == "application/json") {
        for (const QString& p : checkResponse(method, tmpl, a.status, QJsonDocument::fromJson(a.body).isArray()
                                                                          ? QJsonValue(QJsonDocument::fromJson(a.body).array())
                                                                          : QJsonValue(QJsonDocument::fromJson(a.body).object())))
            problems << u"answer: "_s + p;
    }
    // Only the routing and checking time is added, not the sleep before it.
    busyNs += busy.nsecsElapsed();
    return a;
}

// Dispatches on method and path, in a fixed order. Some routes need no token: certificates,
// challenge, ksef-token, operation-token routes, refresh and storage. Extensions come next, and
// everything after them requires an access token. Requests that match nothing get a 404 problem.
Answer StandIn::Impl::route(const QString& method, const QString& pathIn, const httplib::Request& req, QString* tmpl) {
    // The query string is dropped before matching. Extensions read parameters from req.params
    // instead.
    const QString path = pathIn.section(u'?', 0, 0);
    // A body that is not a JSON object yields an empty object here, so missing fields read as
    // empty strings or zero.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body));
    const QJsonObject body = doc.object();
    // Records the template for the answer check and validates the request body. A null value is
    // passed only when the body is empty, so an unparseable non-empty body is checked as {}.
    auto requestChecked = [&](const QString& t) -> bool {
        *tmpl = t;
        const QStringList bad = checkRequest(method, t, doc.isNull() && req.body.empty() ? QJsonValue() : QJsonValue(body));
        for (const QString& p : bad) problems << u"request: "_s + p;
        return bad.isEmpty();
    };
    // Function-local statics, compiled once and shared by all threads. Matching on a const
    // QRegularExpression is allowed concurrently.
    static const QRegularExpression reAuth(u"^/v2/auth/(\\d{8}-AU-[0-9A-F-]+)$"_s);
    static const QRegularExpression reOnline(u"^/v2/sessions/online/([^/]+)/(invoices|close)$"_s);
    static const QRegularExpression reBatchClose(u"^/v2/sessions/batch/([^/]+)/close$"_s);
    static const QRegularExpression reStorage(u"^/storage/([^/]+)/part/(\\d+)$"_s);
    static const QRegularExpression reUpoByNumber(u"^/v2/sessions/([^/]+)/invoices/ksef/([^/]+)/upo$"_s);
    // Capture 1 is the session reference. Capture 4 is an invoice reference, capture 5 a trailing
    // /upo, and capture 6 a UPO reference. For example, /v2/sessions/S/invoices/E/upo gives 1=S,
    // 4=E and 5=/upo, while /v2/sessions/S alone leaves captures 2 to 6 empty.
    static const QRegularExpression reSession(u"^/v2/sessions/([^/]+)(/invoices(/([^/]+)(/upo)?)?|/upo/([^/]+))?$"_s);
    QRegularExpressionMatch m;

    if (method == u"GET"_s && path == u"/v2/security/public-key-certificates"_s) {
        *tmpl = u"/security/public-key-certificates"_s;
        const QString from = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
        const QString to = QDateTime::currentDateTimeUtc().addYears(1).toString(Qt::ISODate);
        auto entry = [&](const KeyCert& kc, const char* usage) {
            return QJsonObject{{u"certificate"_s, QString::fromLatin1(kc.der.toBase64())}, {u"certificateId"_s, ksef::certificateId(kc.der)},
                               {u"publicKeyId"_s, ksef::publicKeyId(kc.der)}, {u"validFrom"_s, from}, {u"validTo"_s, to},
                               {u"usage"_s, QJsonArray{QString::fromLatin1(usage)}}};
        };
        // Two entries, one per public-key usage. The client picks the token key or the symmetric
        // key by usage, and ksef-token checks that publicKeyId matches the token certificate.
        return json(200, QJsonArray{entry(keys().token, "KsefTokenEncryption"), entry(keys().symmetric, "SymmetricKeyEncryption")});
    }
    if (method == u"POST"_s && path == u"/v2/auth/challenge"_s) {
        *tmpl = u"/auth/challenge"_s;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QString ch = reference("CR");
        // The challenge's millisecond timestamp is stored, because the encrypted token must end
        // with exactly this number.
        challenges[ch] = now.toMSecsSinceEpoch();
        return json(200, QJsonObject{{u"challenge"_s, ch}, {u"timestamp"_s, now.toString(Qt::ISODateWithMs)},
                                     {u"timestampMs"_s, now.toMSecsSinceEpoch()}, {u"clientIp"_s, u"127.0.0.1"_s}});
    }
    // Validates the body, uses up the challenge, and checks the key ID. It then decrypts
    // "token|timestamp" and creates an operation whose status records whether the token matched.
    // The answer is 202 with an operation token even when the check failed.
    if (method == u"POST"_s && path == u"/v2/auth/ksef-token"_s) {
        if (!requestChecked(u"/auth/ksef-token"_s)) return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s);
        const QString ch = body.value(u"challenge"_s).toString();
        const auto c = challenges.find(ch);
        if (c == challenges.end()) return exception(400, 21111, u"Nieprawidłowe wyzwanie autoryzacyjne."_s);
        const qint64 ms = c->second;
        // Erased before the remaining checks, so a challenge can be tried once only.
        challenges.erase(c);
        if (body.value(u"publicKeyId"_s).toString() != ksef::publicKeyId(keys().token.der))
            return exception(400, 21470, u"Przesłany identyfikator klucza jest nieznany lub wskazuje na wycofany klucz."_s);
        Op op;
        op.nip = body.value(u"contextIdentifier"_s).toObject().value(u"value"_s).toString();
        QByteArray plain;
        const bool decrypted = rsaDecrypt(keys().token.key, QByteArray::fromBase64(body.value(u"encryptedToken"_s).toString().toLatin1()), &plain);
        // A KSeF token holds "|" itself: the time stamp is what follows the last one.
        const QString token = QString::fromUtf8(plain).section(u'|', 0, -2);
        // For example, plaintext "ab|cd|1700" gives token "ab|cd" and stamp 1700. If decryption
        // failed, the plaintext is empty and the stamp is 0.
        const qint64 stamp = QString::fromUtf8(plain).section(u'|', -1).toLongLong();
        // Defaults to failure. Only a matching timestamp and a token registered for the requested
        // NIP turn it into 200.
        op.code = 450;
        op.description = u"Uwierzytelnianie zakończone niepowodzeniem z powodu błędnego tokenu"_s;
        if (!decrypted || stamp != ms) op.details << u"Nieprawidłowy czas tokena"_s;
        else if (!ksefTokens.count(token) || ksefTokens[token] != op.nip) op.details << u"Nieprawidłowy token"_s;
        else op.code = 200, op.description = u"Uwierzytelnianie zakończone sukcesem"_s;
        // The form is "op." followed by 32 hex digits, made from two hex(16) calls.
        op.operationToken = u"op."_s + hex(16) + hex(16);
        const QString ref = reference("AU");
        ops[ref] = op;
        return json(202, QJsonObject{{u"referenceNumber"_s, ref},
                                     {u"authenticationToken"_s, QJsonObject{{u"token"_s, op.operationToken},
                                                                            {u"validUntil"_s, QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODate)}}}});
    }
    // Finds the operation whose token equals the Authorization header minus its first seven
    // characters. The search runs linearly over all operations.
    auto opOf = [&](QString* ref) -> Op* {
        const QString h = QString::fromStdString(req.get_header_value("Authorization")).mid(7);
        for (auto& [r, op] : ops)
            if (op.operationToken == h) {
                if (ref) *ref = r;
                return &op;
            }
        return nullptr;
    };
    if (method == u"GET"_s && (m = reAuth.match(path)).hasMatch()) {
        *tmpl = u"/auth/{referenceNumber}"_s;
        QString ref;
        Op* op = opOf(&ref);
        // The token must belong to the operation named in the path. A valid token for a different
        // reference is refused as 401.
        if (!op || ref != m.captured(1)) return problem(401, u"Unauthorized"_s, u"Brak uwierzytelnienia."_s);
        return json(200, QJsonObject{{u"startDate"_s, nowIso()}, {u"authenticationMethod"_s, u"Token"_s},
                                     {u"authenticationMethodInfo"_s, QJsonObject{{u"category"_s, u"Token"_s}, {u"code"_s, u"token"_s},
                                                                                 {u"displayName"_s, u"Token KSeF"_s}}},
                                     {u"status"_s, statusJson(op->code, op->description, op->details)}});
    }
    if (method == u"POST"_s && path == u"/v2/auth/token/redeem"_s) {
        *tmpl = u"/auth/token/redeem"_s;
        Op* op = opOf(nullptr);
        if (!op) return problem(401, u"Unauthorized"_s, u"Brak uwierzytelnienia."_s);
        // Redemption works once, and only for an operation whose token check succeeded.
        if (op->redeemed || op->code != 200) return exception(400, 21301, u"Brak autoryzacji."_s);
        op->redeemed = true;
        const QString a = u"access."_s + hex(16) + hex(16), r = u"refresh."_s + hex(16) + hex(16);
        access[a] = op->nip;
        refresh[r] = op->nip;
        // Both tokens advertise 900 seconds. In this code an access token stops working only
        // through the expiredAccess fault.
        const QString until = QDateTime::currentDateTimeUtc().addSecs(900).toString(Qt::ISODate);
        return json(200, QJsonObject{{u"accessToken"_s, QJsonObject{{u"token"_s, a}, {u"validUntil"_s, until}}},
                                     {u"refreshToken"_s, QJsonObject{{u"token"_s, r}, {u"validUntil"_s, until}}}});
    }
    if (method == u"POST"_s && path == u"/v2/auth/token/refresh"_s) {
        *tmpl = u"/auth/token/refresh"_s;
        // The refresh token stays valid, so each call adds another access token for the same NIP.
        const QString nip = bearer(req, refresh);
        if (nip.isEmpty()) return problem(401, u"Unauthorized"_s, u"Nieprawidłowy token odświeżania."_s);
        const QString a = u"access."_s + hex(16) + hex(16);
        access[a] = nip;
        return json(200, QJsonObject{{u"accessToken"_s, QJsonObject{{u"token"_s, a},
                                                                    {u"validUntil"_s, QDateTime::currentDateTimeUtc().addSecs(900).toString(Qt::ISODate)}}}});
    }
    // Batch part upload. It needs no access token and sets no template, so neither the request nor
    // the answer is schema-checked. Parts are refused once the session is closed.
    if (method == u"PUT"_s && (m = reStorage.match(path)).hasMatch()) {
        const auto s = sessions.find(m.captured(1));
        if (s == sessions.end() || s->second.closed) return problem(404, u"Not Found"_s, u"Brak sesji"_s);
        s->second.uploaded[m.captured(2).toInt()] = QByteArray::fromStdString(req.body);
        Answer a;
        // 201 with an empty text/plain body.
        a.status = 201;
        a.type = "text/plain";
        return a;
    }

    // The first extension that returns true answers the request. Its answer fields are copied as
    // given, and its template decides whether handle checks the JSON.
    for (const Extension& e : extensions) {
        QMap<QString, QString> query;
        for (const auto& [k, v] : req.params) query.insert(QString::fromStdString(k), QString::fromStdString(v));
        ExtraAnswer x;
        // The NIP passed is empty when the request carries no valid access token, so each
        // extension decides for itself whether to require one.
        if (!e(method, path, query, QByteArray::fromStdString(req.body), bearer(req, access), &x)) continue;
        *tmpl = x.tmpl;
        for (const QString& p : x.problems) problems << u"request: "_s + p;
        Answer a;
        a.status = x.status;
        a.body = x.body;
        a.type = x.type;
        a.headers = x.headers;
        return a;
    }

    // Everything below needs a valid access token.
    const QString nip = bearer(req, access);
    if (nip.isEmpty()) return problem(401, u"Unauthorized"_s, u"Brak lub nieważny token dostępowy."_s);
    // One use of this fault revokes the very access token that was presented and answers 401. The
    // client then has to refresh.
    if (faults.expiredAccess > 0) {
        --faults.expiredAccess;
        access.erase(QString::fromStdString(req.get_header_value("Authorization")).mid(7));
        return problem(401, u"Unauthorized"_s, u"Token dostępowy wygasł."_s);
    }
    // Creates and stores a session from the request's encryption block. The key must decrypt with
    // the symmetric-encryption key to exactly 32 bytes, otherwise the session opens with code 415.
    // The returned reference points into sessions, and references into a std::map stay valid as it
    // grows.
    auto openSession = [&](bool batch) -> Session& {
        Session s;
        s.ref = reference(batch ? "SB" : "SO");
        s.nip = nip;
        s.batch = batch;
        s.created = s.updated = nowIso();
        const QJsonObject enc = body.value(u"encryption"_s).toObject();
        QByteArray key;
        s.keyBad = faults.undecryptableKey ||
                   !rsaDecrypt(keys().symmetric.key, QByteArray::fromBase64(enc.value(u"encryptedSymmetricKey"_s).toString().toLatin1()), &key) ||
                   key.size() != 32;
        // The undecryptableKey fault is one-shot. It is cleared by whichever session opens next.
        faults.undecryptableKey = false;
        s.key = key;
        s.iv = QByteArray::fromBase64(enc.value(u"initializationVector"_s).toString().toLatin1());
        if (s.keyBad) s.code = 415, s.description = u"Błąd odszyfrowania dostarczonego klucza"_s;
        else s.description = batch ? u"Sesja wsadowa rozpoczęta"_s : u"Sesja interaktywna otwarta"_s;
        return sessions[s.ref] = s;
    };
    // The advertised lifetime is 43200 seconds, which is 12 hours.
    if (method == u"POST"_s && path == u"/v2/sessions/online"_s) {
        if (!requestChecked(u"/sessions/online"_s)) return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s);
        Session& s = openSession(false);
        return json(201, QJsonObject{{u"referenceNumber"_s, s.ref},
                                     {u"validUntil"_s, QDateTime::currentDateTimeUtc().addSecs(43200).toString(Qt::ISODate)}});
    }
    if (method == u"POST"_s && (m = reOnline.match(path)).hasMatch()) {
        const auto it = sessions.find(m.captured(1));
        // Batch sessions and unknown references both get 21173 on the online routes.
        if (it == sessions.end() || it->second.batch)
            return exception(400, 21173, u"Brak sesji o wskazanym numerze referencyjnym."_s);
        Session& s = it->second;
        if (m.captured(2) == u"close"_s) {
            *tmpl = u"/sessions/online/{referenceNumber}/close"_s;
            // Closing twice is refused. The first close runs finish, which fixes the final code
            // and counts down the status polls.
            if (s.closed) return exception(400, 21180, u"Status sesji nie pozwala na wykonanie operacji."_s);
            s.closed = true;
            finish(s);
            Answer a;
            a.status = 204;
            // An empty type makes the handler skip set_content, so the 204 carries no body.
            a.type = "";
            return a;
        }
        if (!requestChecked(u"/sessions/online/{referenceNumber}/invoices"_s)) return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s);
        // Sending is refused once the session is closed or its key was bad (code 415, not 100).
        if (s.closed || s.code != 100) return exception(400, 21180, u"Status sesji nie pozwala na wykonanie operacji."_s);
        const QByteArray cipher = QByteArray::fromBase64(body.value(u"encryptedInvoiceContent"_s).toString().toLatin1());
        // The ciphertext must match both its declared SHA-256 and its size before any decryption
        // is attempted.
        if (ksef::sha256Base64(cipher) != body.value(u"encryptedInvoiceHash"_s).toString() ||
            cipher.size() != body.value(u"encryptedInvoiceSize"_s).toInteger())
            return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s, u"Skrót lub rozmiar zaszyfrowanej faktury nie zgadza się"_s);
        bool ok = false;
        const QByteArray xml = ksef::aesDecrypt(s.key, s.iv, cipher, &ok);
        QString ref;
        // A ciphertext that does not decrypt still becomes a recorded invoice with code 435 and a
        // 202 answer. It is not counted in sends, because accept does not run.
        if (!ok) {
            Invoice inv;
            inv.ordinal = static_cast<int>(s.invoices.size()) + 1;
            inv.reference = ref = reference("EE");
            inv.hash = body.value(u"invoiceHash"_s).toString();
            inv.received = nowIso();
            inv.code = 435, inv.description = u"Błąd odszyfrowania pliku"_s;
            s.invoices.push_back(inv);
        } else if (ksef::sha256Base64(xml) != body.value(u"invoiceHash"_s).toString() || xml.size() != body.value(u"invoiceSize"_s).toInteger()) {
            return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s, u"Skrót lub rozmiar faktury nie zgadza się"_s);
        } else {
            // A technical correction names a rejected offline invoice and is itself sent offline,
            // once: a second correction of one invoice is refused.
            const QString corrected = body.value(u"hashOfCorrectedInvoice"_s).toString();
            // Read for every invoice. A plain offline send sets only this flag.
            const bool offline = body.value(u"offlineMode"_s).toBool();
            if (!corrected.isEmpty()) {
                if (!offline)
                    return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s,
                                     u"Korekta techniczna wymaga offlineMode = true"_s);
                // The corrected hash must be an offline invoice that was refused for a reason
                // other than being a duplicate.
                if (!rejectedOffline.count(corrected))
                    return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s,
                                     u"hashOfCorrectedInvoice nie wskazuje odrzuconej faktury offline"_s);
                // Only an accepted correction blocks further ones. After a correction that was
                // itself rejected, another attempt is still allowed.
                if (corrections.count(corrected))
                    return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s,
                                     u"Faktura offline ma już przyjętą korektę techniczną"_s);
            }
            accept(s, xml, {}, offline, &ref);
            // The correction is linked only when it was accepted with code 200. correctionOf then
            // returns its hash.
            if (!corrected.isEmpty() && s.invoices.back().code == 200) corrections[corrected] = s.invoices.back().hash;
        }
        return json(202, QJsonObject{{u"referenceNumber"_s, ref}});
    }
    // Opens a batch session and records the declared archive and parts. It answers with one PUT
    // URL per declared part, pointing at this server's storage route.
    if (method == u"POST"_s && path == u"/v2/sessions/batch"_s) {
        if (!requestChecked(u"/sessions/batch"_s)) return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s);
        Session& s = openSession(true);
        const QJsonObject file = body.value(u"batchFile"_s).toObject();
        s.zipSize = file.value(u"fileSize"_s).toInteger();
        s.zipHash = file.value(u"fileHash"_s).toString();
        s.offline = body.value(u"offlineMode"_s).toBool();
        QJsonArray uploads;
        for (const QJsonValue& v : file.value(u"fileParts"_s).toArray()) {
            const QJsonObject p = v.toObject();
            const int n = p.value(u"ordinalNumber"_s).toInt();
            s.declared[n] = {p.value(u"fileSize"_s).toInteger(), p.value(u"fileHash"_s).toString()};
            uploads.append(QJsonObject{{u"ordinalNumber"_s, n}, {u"method"_s, u"PUT"_s},
                                       {u"url"_s, u"https://127.0.0.1:%1/storage/%2/part/%3"_s.arg(port).arg(s.ref).arg(n)},
                                       {u"headers"_s, QJsonObject{{u"x-ms-blob-type"_s, u"BlockBlob"_s}}}});
        }
        return json(201, QJsonObject{{u"referenceNumber"_s, s.ref}, {u"partUploadRequests"_s, uploads}});
    }
    // Every declared part must have been uploaded with the declared size and hash, otherwise 21157
    // names the first part that is missing or differs. Only then is the session closed, processed
    // and finished.
    if (method == u"POST"_s && (m = reBatchClose.match(path)).hasMatch()) {
        *tmpl = u"/sessions/batch/{referenceNumber}/close"_s;
        const auto it = sessions.find(m.captured(1));
        if (it == sessions.end() || !it->second.batch) return exception(400, 21173, u"Brak sesji o wskazanym numerze referencyjnym."_s);
        Session& s = it->second;
        if (s.closed) return exception(400, 21180, u"Status sesji nie pozwala na wykonanie operacji."_s);
        for (const auto& [n, declared] : s.declared) {
            const auto up = s.uploaded.find(n);
            if (up == s.uploaded.end() || up->second.size() != declared.first || ksef::sha256Base64(up->second) != declared.second)
                return exception(400, 21157, u"Nieprawidłowy rozmiar części pakietu."_s,
                                 u"Zadeklarowany rozmiar części '%1' nie zgadza się z rzeczywistym."_s.arg(n));
        }
        s.closed = true;
        // The archive is processed only when the key was usable (code still 100). A 415 session
        // goes straight to finish and keeps its error.
        if (s.code == 100) processBatch(s);
        finish(s);
        Answer a;
        a.status = 204;
        a.type = "";
        return a;
    }
    // Looks the invoice up by KSeF number within a session of the caller's own NIP. An unknown
    // session, another NIP's session or an unknown number all give 21178.
    if (method == u"GET"_s && (m = reUpoByNumber.match(path)).hasMatch()) {
        *tmpl = u"/sessions/{referenceNumber}/invoices/ksef/{ksefNumber}/upo"_s;
        const auto it = sessions.find(m.captured(1));
        if (it != sessions.end() && it->second.nip == nip)
            for (const Invoice& i : it->second.invoices)
                if (i.ksef == m.captured(2)) {
                    Answer a;
                    a.body = upoXml(it->second, {&i}, false);
                    a.type = "application/xml";
                    return a;
                }
        return exception(400, 21178, u"Nie znaleziono UPO dla podanych kryteriów."_s);
    }
    if (method == u"GET"_s && (m = reSession.match(path)).hasMatch()) {
        const auto it = sessions.find(m.captured(1));
        if (it == sessions.end()) return exception(400, 21173, u"Brak sesji o wskazanym numerze referencyjnym."_s);
        Session& s = it->second;
        // Sessions of another NIP are refused with 403, after the unknown-session check.
        if (s.nip != nip) return problem(403, u"Forbidden"_s, u"Brak uprawnień"_s);
        if (m.captured(2).isEmpty()) {
            *tmpl = u"/sessions/{referenceNumber}"_s;
            // The reported status can differ from the stored one. While polls remain after
            // closing, the answer is 150, and pollsLeft drops by one per poll.
            int code = s.code;
            QString description = s.description;
            if (s.closed && s.pollsLeft > 0) {
                --s.pollsLeft;
                code = 150, description = u"Trwa przetwarzanie"_s;
            } else if (s.closed && code == 100) {
                code = 170, description = u"Sesja interaktywna zamknięta"_s;
            }
            int ok = 0, failed = 0;
            // Every invoice counts as either successful (200) or failed, whatever its other code.
            for (const Invoice& i : s.invoices) (i.code == 200 ? ok : failed) += 1;
            QJsonObject o{{u"status"_s, statusJson(code, description)}, {u"dateCreated"_s, s.created}, {u"dateUpdated"_s, s.updated},
                          {u"invoiceCount"_s, static_cast<int>(s.invoices.size())}, {u"successfulInvoiceCount"_s, ok},
                          {u"failedInvoiceCount"_s, failed}};
            // The UPO page link is only given once the reported code is 200, so not during the 150
            // polls. downloadUrl is a path relative to the server.
            if (code == 200 && !s.upoRef.isEmpty())
                o.insert(u"upo"_s, QJsonObject{{u"pages"_s, QJsonArray{QJsonObject{
                                                              {u"referenceNumber"_s, s.upoRef},
                                                              {u"downloadUrl"_s, u"/v2/sessions/%1/upo/%2"_s.arg(s.ref, s.upoRef)},
                                                              {u"downloadUrlExpirationDate"_s, QDateTime::currentDateTimeUtc().addDays(3).toString(Qt::ISODate)}}}}});
            return json(200, o);
        }
        if (!m.captured(6).isEmpty()) {
            *tmpl = u"/sessions/{referenceNumber}/upo/{upoReferenceNumber}"_s;
            // The reference must match the session's UPO and no processing polls may remain.
            // Otherwise the answer is the same not-found error.
            if (m.captured(6) != s.upoRef || s.pollsLeft > 0) return exception(400, 21178, u"Nie znaleziono UPO dla podanych kryteriów."_s);
            Answer a;
            a.body = s.upo;
            a.type = "application/xml";
            return a;
        }
        if (m.captured(4).isEmpty()) {
            *tmpl = u"/sessions/{referenceNumber}/invoices"_s;
            QJsonArray list;
            // A batch session lists nothing until its polls run out. Online sessions always list
            // what they have so far.
            if (s.pollsLeft == 0 || !s.batch)
                for (const Invoice& i : s.invoices) list.append(invoiceJson(i));
            return json(200, QJsonObject{{u"invoices"_s, list}});
        }
        const Invoice* inv = nullptr;
        // Scans all invoices of the session. References are unique, so at most one matches.
        for (const Invoice& i : s.invoices)
            if (i.reference == m.captured(4)) inv = &i;
        if (!inv) return exception(400, 21405, u"Błąd walidacji danych wejściowych."_s, u"Brak faktury o wskazanym numerze referencyjnym"_s);
        if (m.captured(5).isEmpty()) {
            *tmpl = u"/sessions/{referenceNumber}/invoices/{invoiceReferenceNumber}"_s;
            return json(200, invoiceJson(*inv));
        }
        *tmpl = u"/sessions/{referenceNumber}/invoices/{invoiceReferenceNumber}/upo"_s;
        // Only accepted invoices have a UPO.
        if (inv->code != 200) return exception(400, 21178, u"Nie znaleziono UPO dla podanych kryteriów."_s);
        Answer a;
        a.body = upoXml(s, {inv}, false);
        a.type = "application/xml";
        return a;
    }
    // The 404 echoes the method and the query-stripped path.
    return problem(404, u"Not Found"_s, u"Nieznany adres: "_s + method + u" "_s + path);
}

// Writes the TLS certificate and key into a temporary directory, because the SSL server loads them
// from files. It then registers one handler for all GET, POST and PUT paths and binds to a free
// loopback port. Finally it starts listening on its own thread and waits until the server reports
// running.
StandIn::StandIn() : d(std::make_unique<Impl>()) {
    const Keys& k = keys();
    const QString cert = d->dir.filePath(u"standin-cert.pem"_s), key = d->dir.filePath(u"standin-key.pem"_s);
    for (const auto& [file, bytes] : {std::pair{cert, k.tls.certPem}, std::pair{key, k.tls.keyPem}}) {
        QFile f(file);
        // Any failure to write either file stops the test process through qFatal.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(file));
    }
    d->server = new httplib::SSLServer(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    if (!d->server->is_valid()) qFatal("the stand-in's TLS server cannot start");
    // Called concurrently by the server's worker threads. All shared state is reached through
    // d->handle, which takes the Impl mutex.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        const QString path = QString::fromStdString(req.path);
        const Answer a = d->handle(QString::fromStdString(req.method), path, req);
        res.status = a.status;
        // Extra headers such as Retry-After are set before the content.
        for (const auto& [name, value] : a.headers) res.set_header(name, value);
        // With a charset named, httplib leaves the answer uncompressed (its brotli at full quality
        // would cost more than all the rest of the stand-in's work).
        if (!a.type.isEmpty()) res.set_content(a.body.toStdString(), a.type.toStdString() + "; charset=utf-8");
    };
    d->server->Get(".*", handler);
    d->server->Post(".*", handler);
    d->server->Put(".*", handler);
    // Port 0 semantics: the operating system picks a free port, and baseUrl, storageUrl and the
    // part-upload URLs all use it.
    d->port = d->server->bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks this thread until stop() is called.
    d->thread = std::thread([this] { d->server->listen_after_bind(); });
    while (!d->server->is_running()) QThread::msleep(1);
}

// The order matters. stop makes listen_after_bind return, join waits for the thread, and only then
// may the server object be deleted.
StandIn::~StandIn() {
    d->server->stop();
    d->thread.join();
    delete d->server;
}

// Includes /v2, matching the path prefix that route expects. storageUrl omits it.
QString StandIn::baseUrl() const { return u"https://127.0.0.1:%1/v2"_s.arg(d->port); }
// The self-signed TLS certificate, which is its own CA, is what clients trust.
QString StandIn::caFile() const { return d->dir.filePath(u"standin-cert.pem"_s); }

// A client endpoint with short retry and poll pauses and a 5-second poll limit, so that retries
// and polling finish quickly in tests.
ksef::Endpoint StandIn::endpoint(int timeoutMs) const {
    ksef::Endpoint e;
    e.baseUrl = baseUrl();
    e.caFile = caFile();
    e.timeoutMs = timeoutMs;
    e.retryPauseMs = 20;
    e.pollPauseMs = 10;
    e.pollLimitMs = 5000;
    return e;
}

// Registers a token for a NIP. A later authentication succeeds only with the same token and
// context NIP.
void StandIn::addToken(const QString& nip, const QString& token) {
    QMutexLocker lock(&d->mutex);
    d->ksefTokens[token] = nip;
}

// Replaces every fault counter and flag at once, so any counts left over from earlier settings are
// discarded.
void StandIn::setFaults(const Faults& f) {
    QMutexLocker lock(&d->mutex);
    d->faults = f;
}

// True once any invoice with this hash was sent with offlineMode, whatever its outcome.
bool StandIn::sentOffline(const QString& invoiceHash) const {
    QMutexLocker lock(&d->mutex);
    return d->sentOffline.count(invoiceHash) > 0;
}

// An empty string means no accepted correction is recorded for that hash.
QString StandIn::correctionOf(const QString& rejectedHash) const {
    QMutexLocker lock(&d->mutex);
    const auto it = d->corrections.find(rejectedHash);
    return it == d->corrections.end() ? QString() : it->second;
}

// Counts every accept run for this hash, including duplicates and rejections, but not decryption
// failures.
int StandIn::sendsOf(const QString& invoiceHash) const {
    QMutexLocker lock(&d->mutex);
    const auto it = d->sends.find(invoiceHash);
    return it == d->sends.end() ? 0 : it->second;
}

// The sum over all hashes. For example, one hash sent twice and another once gives 3.
int StandIn::totalSends() const {
    QMutexLocker lock(&d->mutex);
    int n = 0;
    for (const auto& [h, c] : d->sends) n += c;
    return n;
}

// An empty string means the invoice was never numbered.
QString StandIn::numberOf(const QString& invoiceHash) const {
    QMutexLocker lock(&d->mutex);
    const auto it = d->numbers.find(invoiceHash);
    return it == d->numbers.end() ? QString() : it->second;
}

// The number of distinct invoice hashes that received a KSeF number.
int StandIn::numbered() const {
    QMutexLocker lock(&d->mutex);
    return static_cast<int>(d->numbers.size());
}

QString StandIn::preexisting(const QString& nip, const QString& kind, const QString& number) {
    QMutexLocker lock(&d->mutex);
    const QString k = d->ksefNumber(nip);
    d->accepted[nip + u"|"_s + kind + u"|"_s + number] = {k, d->reference("SO")};
    return k;
}

// A copy, taken under the lock, of every schema mismatch recorded so far.
QStringList StandIn::schemaProblems() const {
    QMutexLocker lock(&d->mutex);
    return d->problems;
}

// Converts nanoseconds to milliseconds, for example 2,500,000 ns gives 2.5.
double StandIn::busyMs() const {
    QMutexLocker lock(&d->mutex);
    return static_cast<double>(d->busyNs) / 1e6;
}

// A copy of the request log, one "METHOD path" entry per request, query included.
QStringList StandIn::requests() const {
    QMutexLocker lock(&d->mutex);
    return d->requestLog;
}

// Later extensions are consulted after earlier ones, and only for requests the built-in routes
// above them did not take.
void StandIn::addExtension(Extension e) {
    QMutexLocker lock(&d->mutex);
    d->extensions.push_back(std::move(e));
}

// Uses only the key pair, which never changes after creation, so no lock is needed. An empty array
// means decryption failed.
QByteArray StandIn::decryptKey(const QByteArray& encrypted) const {
    QByteArray key;
    if (!rsaDecrypt(keys().symmetric.key, encrypted, &key)) return {};
    return key;
}

// Scheme, host and port only, without the /v2 prefix, which the storage route does not use.
QString StandIn::storageUrl() const { return u"https://127.0.0.1:%1"_s.arg(d->port); }

}  // namespace ksef_test
