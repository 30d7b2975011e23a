// The stand-in's receiving endpoints and the suppliers' invoices of the tests.
#include "ksef/standin_receive.h"

#include "invoices/ksef_ids.h"
#include "invoices/ksef_schema.h"
#include "ksef/crypto.h"
#include "ksef/openapi_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace ksef_test {

namespace {

QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }
// Reads the filter dates. A string in no ISO form gives an invalid QDateTime.
QDateTime parse(const QString& s) { return QDateTime::fromString(s, Qt::ISODateWithMs); }

// Packs a compact JSON body with its status. `tmpl` names the operation by its path template, in
// the form the OpenAPI description uses.
ExtraAnswer jsonAnswer(int status, const QJsonObject& o, const QString& tmpl) {
    ExtraAnswer a;
    a.status = status;
    a.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    a.tmpl = tmpl;
    return a;
}

// Every refusal here has status 400 and one entry in exceptionDetailList, carrying the given code
// and text, plus the current UTC time as timestamp.
ExtraAnswer exceptionAnswer(int code, const QString& description, const QString& tmpl) {
    return jsonAnswer(400, QJsonObject{{u"exception"_s, QJsonObject{{u"exceptionDetailList"_s,
                                                                     QJsonArray{QJsonObject{{u"exceptionCode"_s, code},
                                                                                            {u"exceptionDescription"_s, description}}}},
                                                                    {u"serviceCode"_s, u"stand-in"_s},
                                                                    {u"timestamp"_s, iso(QDateTime::currentDateTimeUtc())}}}},
                      tmpl);
}

// What the stand-in reads of a held invoice for its metadata, read here on its own.
struct Read {
    QString sellerNip, sellerName, buyerNip, number, issueDate, currency, kind;
    double net = 0, vat = 0, gross = 0;
};
// Walks the XML keeping a stack of local element names, so namespaces play no part. Each
// non-whitespace text at least two levels deep is matched by its own name and its ancestry. Net
// adds every P_13_* under Fa. For example, P_13_1 = 100.00 and P_13_3 = 50.00 give 150.00. VAT
// adds every P_14_* except names ending in W.
Read readHeld(const QByteArray& xml) {
    Read out;
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        r.readNext();
        // Pushing on each start and popping on each end keeps `path` equal to the nesting of the
        // current text.
        if (r.isStartElement()) path << r.name().toString();
        else if (r.isEndElement()) path.removeLast();
        else if (r.isCharacters() && !r.isWhitespace() && path.size() >= 2) {
            // `parent` is the element one level above the text's own element. It separates the
            // seller's name under DaneIdentyfikacyjne from any other Nazwa under Podmiot1.
            const QString n = path.last(), parent = path.value(path.size() - 2), t = r.text().toString();
            // Any NIP anywhere below Podmiot1 counts. If several appear, the last one read wins.
            if (path.contains(u"Podmiot1"_s) && n == u"NIP"_s) out.sellerNip = t;
            if (path.contains(u"Podmiot1"_s) && n == u"Nazwa"_s && parent == u"DaneIdentyfikacyjne"_s) out.sellerName = t;
            if (path.contains(u"Podmiot2"_s) && n == u"NIP"_s) out.buyerNip = t;
            if (parent == u"Fa"_s) {
                if (n == u"P_2"_s) out.number = t;
                if (n == u"P_1"_s) out.issueDate = t;
                if (n == u"KodWaluty"_s) out.currency = t;
                if (n == u"RodzajFaktury"_s) out.kind = t;
                if (n == u"P_15"_s) out.gross = t.toDouble();
                if (n.startsWith(u"P_13_"_s)) out.net += t.toDouble();
                if (n.startsWith(u"P_14_"_s) && !n.endsWith(u'W')) out.vat += t.toDouble();
            }
        }
    }
    return out;
}

// Builds a ZIP archive wholly in memory and returns its bytes. With ZIP_FL_OVERWRITE, a repeated
// file name replaces the earlier entry.
QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>>& files) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    // Raises the source's reference count so that zip_close, which frees the archive and its
    // source, leaves `src` alive to be read afterwards.
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [name, data] : files) {
        // With freep 0 the entry points at the caller's bytes without copying them. `files` must
        // therefore stay alive until zip_close below.
        zip_source_t* f = zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        zip_file_add(z, name.toUtf8().constData(), f, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    // The archive is written into `src` only here. Reading before this point would find it empty.
    zip_close(z);
    QByteArray out;
    // Reopens the finished buffer, finds its size by seeking to the end, then reads it back whole
    // from the start.
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    out.resize(static_cast<qsizetype>(size));
    zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(src);
    // Drops the reference taken by zip_source_keep, which releases the buffer.
    zip_source_free(src);
    return out;
}

}  // namespace

// Builds the listing entry of a held invoice from its XML. The invoice type maps KOR to Kor and
// ZAL to Zal, and anything else, empty included, to Vat. The three dates come from `stored`:
// invoicing 300 ms before it, acquisition 100 ms before it, and permanent storage equal to it, so
// they always keep that order. The hash is over the exact held bytes, the same value the download
// sends in its header.
QJsonObject ReceiveStandIn::Held::meta() const {
    const Read r = readHeld(xml);
    const QString kind = r.kind == u"KOR"_s ? u"Kor"_s : r.kind == u"ZAL"_s ? u"Zal"_s : u"Vat"_s;
    return {{u"ksefNumber"_s, ksef},
            {u"invoiceNumber"_s, r.number},
            {u"issueDate"_s, r.issueDate},
            {u"invoicingDate"_s, iso(stored.addMSecs(-300))},
            {u"acquisitionDate"_s, iso(stored.addMSecs(-100))},
            {u"permanentStorageDate"_s, iso(stored)},
            {u"seller"_s, QJsonObject{{u"nip"_s, r.sellerNip}, {u"name"_s, r.sellerName}}},
            {u"buyer"_s, QJsonObject{{u"identifier"_s, QJsonObject{{u"type"_s, u"Nip"_s}, {u"value"_s, r.buyerNip}}}}},
            {u"netAmount"_s, r.net},
            {u"grossAmount"_s, r.gross},
            {u"vatAmount"_s, r.vat},
            {u"currency"_s, r.currency},
            {u"invoicingMode"_s, u"Online"_s},
            {u"invoiceType"_s, kind},
            {u"formCode"_s, QJsonObject{{u"systemCode"_s, u"FA (3)"_s}, {u"schemaVersion"_s, u"1-0E"_s}, {u"value"_s, u"FA"_s}}},
            {u"isSelfInvoicing"_s, false},
            {u"hasAttachment"_s, false},
            {u"invoiceHash"_s, ksef::sha256Base64(xml)}};
}

// Hooks `serve` into the StandIn's request handling. The handler keeps a raw `this`, so this
// object must not be destroyed while the StandIn can still call it.
ReceiveStandIn::ReceiveStandIn(StandIn& standIn) : standIn_(standIn) {
    standIn_.addExtension([this](const QString& method, const QString& path, const QMap<QString, QString>& query,
                                 const QByteArray& body, const QString& nip, ExtraAnswer* out) {
        return serve(method, path, query, body, nip, out);
    });
}

// Holds a supplier's invoice as if stored in the system and returns its new KSeF number.
QString ReceiveStandIn::add(const QByteArray& xml, const QDateTime& stored) {
    const std::vector<invoices::ksef::XmlProblem> bad = invoices::ksef::validateXml(xml);
    // A test's own invoice that the system would refuse is a fault of the test.
    if (!bad.empty()) qFatal("the supplier's invoice is not valid FA(3): %s", qPrintable(bad.front().toString()));
    QMutexLocker lock(&mutex_);
    Held h;
    h.xml = xml;
    const Read r = readHeld(xml);
    h.seller = r.sellerNip;
    h.buyer = r.buyerNip;
    // Without an explicit time, storage times strictly increase. A second add within the same
    // millisecond gets last_ plus 1 ms. An explicit time is taken as given, even if it equals or
    // precedes others.
    QDateTime t = stored.isValid() ? stored : QDateTime::currentDateTimeUtc();
    if (!stored.isValid() && last_.isValid() && t <= last_) t = last_.addMSecs(1);
    h.stored = t.toUTC();
    // last_ only moves forward, so an explicit earlier time never lowers the default mark.
    if (!last_.isValid() || h.stored > last_) last_ = h.stored;
    ++counter_;
    // The number is the seller's NIP, the storage date and 12 hex digits from the counter, then
    // two hex digits of crc8 over that head. The counter is shared with exports, so numbers keep
    // changing across both kinds of call.
    const QString head = r.sellerNip + u"-"_s + h.stored.date().toString(u"yyyyMMdd"_s) + u"-"_s +
                         QString::number(0x100000000000ULL + counter_ * 7919ULL, 16).toUpper().right(12);
    h.ksef = head + u"-"_s + QString::number(invoices::ksef::crc8(head.toLatin1()), 16).toUpper().rightJustified(2, u'0');
    held_.push_back(h);
    // held_ stays ordered by storage time, and stable sorting keeps insertion order among equal
    // times. select relies on this to list invoices in ascending order.
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.stored < b.stored; });
    return h.ksef;
}

// An invalid time stays invalid after toUTC, which returns currentHwm to its fallbacks.
void ReceiveStandIn::setHwm(const QDateTime& hwm) {
    QMutexLocker lock(&mutex_);
    hwm_ = hwm.toUTC();
}

// Returns the set mark first, then the latest storage time, then the start of 2026 in UTC. It
// takes no lock itself; its callers here already hold mutex_.
QDateTime ReceiveStandIn::currentHwm() const {
    if (hwm_.isValid()) return hwm_;
    return last_.isValid() ? last_ : QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QString ReceiveStandIn::hwm() const {
    QMutexLocker lock(&mutex_);
    return iso(currentHwm());
}

// Caps how many invoices one export package keeps. The surplus is dropped and the package is
// marked truncated.
void ReceiveStandIn::setPackageLimit(int n) {
    QMutexLocker lock(&mutex_);
    packageLimit_ = n;
}
// Sets the number of plaintext ZIP bytes in each export part. Only the last part may be shorter.
void ReceiveStandIn::setPartSize(int bytes) {
    QMutexLocker lock(&mutex_);
    partSize_ = bytes;
}
// Each export copies this value when it is created, so a change affects later exports only.
void ReceiveStandIn::setExportPolls(int n) {
    QMutexLocker lock(&mutex_);
    exportPolls_ = n;
}
// Counts successful downloads of one number. A number never fetched, or unknown, gives zero.
int ReceiveStandIn::downloadsOf(const QString& k) const {
    QMutexLocker lock(&mutex_);
    const auto it = downloads_.find(k);
    return it == downloads_.end() ? 0 : it->second;
}
// Totals the downloads of all numbers.
int ReceiveStandIn::downloads() const {
    QMutexLocker lock(&mutex_);
    int n = 0;
    for (const auto& [k, c] : downloads_) n += c;
    return n;
}
int ReceiveStandIn::exports() const {
    QMutexLocker lock(&mutex_);
    return exportCount_;
}
int ReceiveStandIn::queries() const {
    QMutexLocker lock(&mutex_);
    return queryCount_;
}
// A linear search. An unknown number gives an empty array.
QByteArray ReceiveStandIn::xmlOf(const QString& k) const {
    QMutexLocker lock(&mutex_);
    for (const Held& h : held_)
        if (h.ksef == k) return h.xml;
    return {};
}

// The invoices of the filters in ascending permanent-storage date; `upper` the end the range
// reached (the mark when restricted to it).
std::vector<const ReceiveStandIn::Held*> ReceiveStandIn::select(const QString& nip, const QJsonObject& filters,
                                                                 QDateTime* upper, QString* refusal) const {
    // Subject2 selects invoices where the caller is the buyer. Any other value, absent included,
    // selects those where the caller is the seller.
    const QString subject = filters.value(u"subjectType"_s).toString();
    const QJsonObject range = filters.value(u"dateRange"_s).toObject();
    if (range.value(u"dateType"_s).toString() != u"PermanentStorage"_s) {
        *refusal = u"stand-in: only PermanentStorage dates are served"_s;
        return {};
    }
    const QDateTime from = parse(range.value(u"from"_s).toString());
    // Without "to" the range is open at the top, and `to` stays invalid.
    QDateTime to = range.contains(u"to"_s) ? parse(range.value(u"to"_s).toString()) : QDateTime();
    const QDateTime hwm = currentHwm();
    // When restricted, a start after the mark is refused and the end is clamped to the mark. For
    // example, with the mark at 10:00, a "to" of 12:00 or no "to" at all both become 10:00.
    if (range.value(u"restrictToPermanentStorageHwmDate"_s).toBool()) {
        if (from > hwm) {
            *refusal = u"Parametr dateRange.from jest późniejszy niż PermanentStorageHwmDate przy włączonym restrictToPermanentStorageHwmDate."_s;
            return {};
        }
        if (!to.isValid() || to > hwm) to = hwm;
    }
    *upper = to;
    std::vector<const Held*> out;
    for (const Held& h : held_) {
        // Both ends are inclusive. Because held_ is sorted, `out` comes back in ascending storage
        // time.
        if (h.stored < from || (to.isValid() && h.stored > to)) continue;
        if (subject == u"Subject2"_s ? h.buyer != nip : h.seller != nip) continue;
        out.push_back(&h);
    }
    return out;
}

// Answers the receiving routes while holding mutex_ for the whole call. It returns false, leaving
// `out` untouched, when no route matches. A body that is not JSON yields an empty object.
bool ReceiveStandIn::serve(const QString& method, const QString& path, const QMap<QString, QString>& query,
                           const QByteArray& body, const QString& nip, ExtraAnswer* out) {
    static const QRegularExpression reDownload(u"^/v2/invoices/ksef/([^/]+)$"_s);
    static const QRegularExpression reStatus(u"^/v2/invoices/exports/([^/]+)$"_s);
    static const QRegularExpression rePart(u"^/storage/export/([^/]+)/part/(\\d+)$"_s);
    QRegularExpressionMatch m;
    QMutexLocker lock(&mutex_);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // 401 answer in the problem+json form, used by every route below except part downloads.
    auto unauthorised = [&] {
        out->status = 401;
        out->type = "application/problem+json";
        out->body = QJsonDocument(QJsonObject{{u"title"_s, u"Unauthorized"_s}, {u"status"_s, 401},
                                              {u"detail"_s, u"Brak lub nieważny token dostępowy."_s}})
                        .toJson(QJsonDocument::Compact);
        return true;
    };
    // Parts are numbered from 1 and looked up only by reference and number. An unknown reference,
    // 0, or a number past the last part gives 404 with an empty body.
    if (method == u"GET"_s && (m = rePart.match(path)).hasMatch()) {
        const auto e = exports_.find(m.captured(1));
        const size_t n = static_cast<size_t>(m.captured(2).toInt());
        if (e == exports_.end() || n < 1 || n > e->second.parts.size()) {
            out->status = 404;
            out->type = "text/plain";
            return true;
        }
        out->type = "application/octet-stream";
        out->body = e->second.parts[n - 1];
        return true;
    }
    if (method == u"POST"_s && path == u"/v2/invoices/query/metadata"_s) {
        const QString t = u"/invoices/query/metadata"_s;
        // The schema check runs before the authorisation test, so problems are recorded even when
        // the answer is 401.
        out->problems = checkRequest(method, t, doc.object());
        if (nip.isEmpty()) return unauthorised();
        ++queryCount_;
        // The defaults are offset 0 and size 10. A size outside 10–250 or a negative offset is
        // only recorded as a problem; the query is still answered.
        const int offset = query.value(u"pageOffset"_s, u"0"_s).toInt();
        const int size = query.value(u"pageSize"_s, u"10"_s).toInt();
        if (size < 10 || size > 250 || offset < 0) out->problems << u"pageSize/pageOffset out of range"_s;
        QDateTime upper;
        QString refusal;
        const std::vector<const Held*> all = select(nip, doc.object(), &upper, &refusal);
        if (!refusal.isEmpty()) {
            *out = exceptionAnswer(21183, refusal, t);
            return true;
        }
        // At most the first 10000 matches are paged through, and isTruncated says whether more
        // existed.
        const size_t limit = 10000;
        const bool truncated = all.size() > limit;
        const size_t total = std::min(all.size(), limit);
        // The offset counts pages, not items. For 25 matches with size 10, offset 1 lists items
        // 10–19 with hasMore true (20 < 25), and offset 2 lists 20–24 with hasMore false.
        QJsonArray list;
        for (size_t i = static_cast<size_t>(offset) * static_cast<size_t>(size);
             i < total && i < static_cast<size_t>(offset + 1) * static_cast<size_t>(size); ++i)
            list.append(all[i]->meta());
        const bool more = static_cast<size_t>(offset + 1) * static_cast<size_t>(size) < total;
        *out = jsonAnswer(200, QJsonObject{{u"hasMore"_s, more}, {u"isTruncated"_s, truncated},
                                           {u"permanentStorageHwmDate"_s, iso(currentHwm())}, {u"invoices"_s, list}},
                          t);
        return true;
    }
    if (method == u"GET"_s && (m = reDownload.match(path)).hasMatch()) {
        const QString t = u"/invoices/ksef/{ksefNumber}"_s;
        if (nip.isEmpty()) return unauthorised();
        // Only the invoice's buyer or seller gets it. For anyone else the answer is the same 400
        // as for an unknown number.
        for (const Held& h : held_)
            if (h.ksef == m.captured(1) && (h.buyer == nip || h.seller == nip)) {
                ++downloads_[h.ksef];
                out->type = "application/xml";
                out->body = h.xml;
                out->headers["x-ms-meta-hash"] = ksef::sha256Base64(h.xml).toStdString();
                out->tmpl = t;
                return true;
            }
        *out = exceptionAnswer(21164, u"Faktura o podanym identyfikatorze nie istnieje."_s, t);
        return true;
    }
    if (method == u"POST"_s && path == u"/v2/invoices/exports"_s) {
        const QString t = u"/invoices/exports"_s;
        out->problems = checkRequest(method, t, doc.object());
        if (nip.isEmpty()) return unauthorised();
        ++exportCount_;
        const QJsonObject enc = doc.object().value(u"encryption"_s).toObject();
        const QByteArray key = standIn_.decryptKey(QByteArray::fromBase64(enc.value(u"encryptedSymmetricKey"_s).toString().toLatin1()));
        const QByteArray iv = QByteArray::fromBase64(enc.value(u"initializationVector"_s).toString().toLatin1());
        // A 32-byte key and a 16-byte IV are required. Anything else, a failed decryption
        // included, is refused before any selection.
        if (key.size() != 32 || iv.size() != 16) {
            *out = exceptionAnswer(21405, u"Błąd walidacji danych wejściowych."_s, t);
            return true;
        }
        QDateTime upper;
        QString refusal;
        std::vector<const Held*> all = select(nip, doc.object().value(u"filters"_s).toObject(), &upper, &refusal);
        if (!refusal.isEmpty()) {
            *out = exceptionAnswer(21183, refusal, t);
            return true;
        }
        const bool truncated = static_cast<int>(all.size()) > packageLimit_;
        // Truncation keeps the earliest invoices by storage date, since `all` is ascending.
        if (truncated) all.resize(static_cast<size_t>(packageLimit_));
        std::vector<std::pair<QString, QByteArray>> files;
        QJsonArray metas;
        for (const Held* h : all) {
            files.emplace_back(h->ksef + u".xml"_s, h->xml);
            metas.append(h->meta());
        }
        // The metadata file is always added last. The archive is therefore never empty, and the
        // loop below makes at least one part.
        files.emplace_back(u"_metadata.json"_s, QJsonDocument(QJsonObject{{u"invoices"_s, metas}}).toJson(QJsonDocument::Compact));
        const QByteArray zip = zipOf(files);
        Export e;
        e.nip = nip;
        e.pollsLeft = exportPolls_;
        // Shares the counter with add, so references differ even within one day.
        const quint64 c = ++counter_;
        // The reference is today's UTC date, "-EH-", two 10-hex-digit fields from the counter, and
        // the counter mod 256 as two hex digits.
        const QString ref = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd"_s) + u"-EH-"_s +
                            QString::number(0x1000000000ULL + c * 104729ULL, 16).toUpper().right(10) + u"-"_s +
                            QString::number(0x2000000000ULL + c * 7ULL, 16).toUpper().right(10) + u"-"_s +
                            QString::number(c % 256, 16).toUpper().rightJustified(2, u'0');
        QJsonArray parts;
        const QString expires = iso(QDateTime::currentDateTimeUtc().addSecs(3600));
        int n = 0;
        // Splits the plaintext ZIP into partSize_-byte pieces; partSize_ must be positive for the
        // loop to advance. Each piece is encrypted on its own with the same key and IV. For a
        // 2500-byte ZIP and partSize_ 1000, parts 001–003 hold 1000, 1000 and 500 plain bytes.
        for (qsizetype at = 0; at < zip.size(); at += partSize_) {
            ++n;
            const QByteArray plain = zip.mid(at, partSize_);
            const QByteArray cipher = ksef::aesEncrypt(key, iv, plain);
            e.parts.push_back(cipher);
            parts.append(QJsonObject{{u"ordinalNumber"_s, n},
                                     {u"partName"_s, u"%1-%2.zip.aes"_s.arg(ref).arg(n, 3, 10, QChar(u'0'))},
                                     {u"method"_s, u"GET"_s},
                                     {u"url"_s, u"%1/storage/export/%2/part/%3"_s.arg(standIn_.storageUrl(), ref).arg(n)},
                                     {u"partSize"_s, static_cast<qint64>(plain.size())},
                                     {u"partHash"_s, ksef::sha256Base64(plain)},
                                     {u"encryptedPartSize"_s, static_cast<qint64>(cipher.size())},
                                     {u"encryptedPartHash"_s, ksef::sha256Base64(cipher)},
                                     {u"expirationDate"_s, expires}});
        }
        // invoiceCount counts only kept invoices. size is the whole ZIP before encryption.
        QJsonObject package;
        package.insert(u"invoiceCount"_s, static_cast<qint64>(all.size()));
        package.insert(u"size"_s, static_cast<qint64>(zip.size()));
        package.insert(u"parts"_s, parts);
        package.insert(u"isTruncated"_s, truncated);
        package.insert(u"permanentStorageHwmDate"_s, iso(currentHwm()));
        // Present only when something was kept. It gives the storage time of the last kept
        // invoice.
        if (!all.empty()) package.insert(u"lastPermanentStorageDate"_s, iso(all.back()->stored));
        e.package = package;
        exports_[ref] = e;
        *out = jsonAnswer(201, QJsonObject{{u"referenceNumber"_s, ref}}, t);
        return true;
    }
    // A reference is answered only to the NIP that created the export. Others get the same 21175
    // answer as an unknown reference.
    if (method == u"GET"_s && (m = reStatus.match(path)).hasMatch()) {
        const QString t = u"/invoices/exports/{referenceNumber}"_s;
        if (nip.isEmpty()) return unauthorised();
        const auto e = exports_.find(m.captured(1));
        if (e == exports_.end() || e->second.nip != nip) {
            *out = exceptionAnswer(21175, u"Wynik zapytania o podanym identyfikatorze nie istnieje."_s, t);
            return true;
        }
        // Each poll spends one of pollsLeft. With exportPolls_ 2, the first two polls report code
        // 100 and the third reports 200 with the package. Later polls repeat the completed answer.
        if (e->second.pollsLeft > 0) {
            --e->second.pollsLeft;
            *out = jsonAnswer(200, QJsonObject{{u"status"_s, QJsonObject{{u"code"_s, 100}, {u"description"_s, u"Eksport faktur w toku"_s}}}}, t);
            return true;
        }
        *out = jsonAnswer(200, QJsonObject{{u"status"_s, QJsonObject{{u"code"_s, 200}, {u"description"_s, u"Eksport faktur zakończony sukcesem"_s}}},
                                           {u"completedDate"_s, iso(QDateTime::currentDateTimeUtc())},
                                           {u"package"_s, e->second.package}},
                          t);
        return true;
    }
    return false;
}

// ---- suppliers' invoices -------------------------------------------------------------------------

namespace {

// Rounds to cents, halves away from zero. The 1e-9 nudge covers products stored just below a half:
// 1.005 * 100 is 100.49999999999999, which the nudge lifts to 101, giving 1.01.
double r2(double v) { return std::round(v * 100.0 + (v >= 0 ? 1e-9 : -1e-9)) / 100.0; }

QString money(double v) { return QString::number(r2(v), 'f', 2); }
// Prints six decimals, then strips trailing zeros and a bare point: 2.15 gives "2.15" and 5 gives
// "5".
QString decimal(double v) {
    QString s = QString::number(v, 'f', 6);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) s.chop(1);
    return s;
}

// Rates 23/22, 8/7 and 5 map to buckets 1, 2 and 3. Any rate text starting with "0" maps to 6, and
// every other text maps to 7.
int bucketOf(const QString& rate) {
    if (rate == u"23"_s || rate == u"22"_s) return 1;
    if (rate == u"8"_s || rate == u"7"_s) return 2;
    if (rate == u"5"_s) return 3;
    if (rate.startsWith(u"0"_s)) return 6;
    return 7;
}

// For example, 20 kg of sugar at 3.10 less 10.00 discount gives 52.00.
double lineNet(const SupplierLine& l) { return r2(l.quantity * l.price - l.discount); }

// Net and VAT of each bucket (after less before on a correction).
std::map<int, std::pair<double, double>> buckets(const SupplierInvoice& inv) {
    // Lines marked `before` are subtracted from their bucket. A bucket's rate is the last line's
    // rate, so a bucket mixing 22 and 23 uses whichever came last. VAT comes from each bucket's
    // rounded net, not from each line, and only buckets 1–3 carry any: 215.00 at 5 gives 10.75.
    std::map<int, double> nets;
    std::map<int, int> rates;
    for (const SupplierLine& l : inv.lines) {
        nets[bucketOf(l.rate)] += (l.before ? -1 : 1) * lineNet(l);
        rates[bucketOf(l.rate)] = l.rate.toInt();
    }
    std::map<int, std::pair<double, double>> out;
    for (const auto& [b, n] : nets) out[b] = {r2(n), b <= 3 ? r2(n * rates[b] / 100.0) : 0.0};
    return out;
}

}  // namespace

// Gross is the sum of the rounded net and VAT, so it matches P_15 and the sums readHeld takes.
SupplierTotals supplierTotals(const SupplierInvoice& inv) {
    SupplierTotals t;
    for (const auto& [b, nv] : buckets(inv)) {
        t.net += nv.first;
        t.vat += nv.second;
    }
    t.net = r2(t.net);
    t.vat = r2(t.vat);
    t.gross = r2(t.net + t.vat);
    return t;
}

// add validates this output, so a change that breaks the element order or drops a required element
// stops the run there. Buckets come out in ascending order because std::map is ordered.
QByteArray supplierXml(const SupplierInvoice& inv) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeDefaultNamespace(u"http://crd.gov.pl/wzor/2025/06/25/13775/"_s);
    x.writeStartElement(u"Faktura"_s);
    x.writeStartElement(u"Naglowek"_s);
    x.writeStartElement(u"KodFormularza"_s);
    x.writeAttribute(u"kodSystemowy"_s, u"FA (3)"_s);
    x.writeAttribute(u"wersjaSchemy"_s, u"1-0E"_s);
    x.writeCharacters(u"FA"_s);
    x.writeEndElement();
    x.writeTextElement(u"WariantFormularza"_s, u"3"_s);
    // A fixed hour keeps the document the same for the same invoice.
    x.writeTextElement(u"DataWytworzeniaFa"_s, inv.issueDate.toString(Qt::ISODate) + u"T08:00:00Z"_s);
    x.writeTextElement(u"SystemInfo"_s, u"Program dostawcy"_s);
    x.writeEndElement();
    x.writeStartElement(u"Podmiot1"_s);
    x.writeStartElement(u"DaneIdentyfikacyjne"_s);
    x.writeTextElement(u"NIP"_s, inv.sellerNip);
    x.writeTextElement(u"Nazwa"_s, inv.sellerName);
    x.writeEndElement();
    x.writeStartElement(u"Adres"_s);
    x.writeTextElement(u"KodKraju"_s, u"PL"_s);
    x.writeTextElement(u"AdresL1"_s, u"ul. Młyńska 3"_s);
    x.writeTextElement(u"AdresL2"_s, u"05-800 Pruszków"_s);
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(u"Podmiot2"_s);
    x.writeStartElement(u"DaneIdentyfikacyjne"_s);
    x.writeTextElement(u"NIP"_s, inv.buyerNip);
    x.writeTextElement(u"Nazwa"_s, u"Piekarnia Rogal Spółka z o.o."_s);
    x.writeEndElement();
    x.writeTextElement(u"JST"_s, u"2"_s);
    x.writeTextElement(u"GV"_s, u"2"_s);
    x.writeEndElement();
    x.writeStartElement(u"Fa"_s);
    x.writeTextElement(u"KodWaluty"_s, inv.currency);
    x.writeTextElement(u"P_1"_s, inv.issueDate.toString(Qt::ISODate));
    x.writeTextElement(u"P_2"_s, inv.number);
    const auto b = buckets(inv);
    for (const auto& [bucket, nv] : b) {
        if (bucket <= 3) {
            x.writeTextElement(u"P_13_%1"_s.arg(bucket), money(nv.first));
            x.writeTextElement(u"P_14_%1"_s.arg(bucket), money(nv.second));
        } else if (bucket == 6) {
            x.writeTextElement(u"P_13_6_1"_s, money(nv.first));
        } else {
            x.writeTextElement(u"P_13_7"_s, money(nv.first));
        }
    }
    x.writeTextElement(u"P_15"_s, money(supplierTotals(inv).gross));
    x.writeStartElement(u"Adnotacje"_s);
    for (const char* p : {"P_16", "P_17", "P_18", "P_18A"}) x.writeTextElement(QString::fromLatin1(p), u"2"_s);
    x.writeStartElement(u"Zwolnienie"_s);
    x.writeTextElement(u"P_19N"_s, u"1"_s);
    x.writeEndElement();
    x.writeStartElement(u"NoweSrodkiTransportu"_s);
    x.writeTextElement(u"P_22N"_s, u"1"_s);
    x.writeEndElement();
    x.writeTextElement(u"P_23"_s, u"2"_s);
    x.writeStartElement(u"PMarzy"_s);
    x.writeTextElement(u"P_PMarzyN"_s, u"1"_s);
    x.writeEndElement();
    x.writeEndElement();
    // A non-empty correctedNumber makes a KOR invoice that cites the corrected one by date, number
    // and KSeF number.
    const bool kor = !inv.correctedNumber.isEmpty();
    x.writeTextElement(u"RodzajFaktury"_s, kor ? u"KOR"_s : u"VAT"_s);
    if (kor) {
        x.writeTextElement(u"PrzyczynaKorekty"_s, u"Zwrot części towaru"_s);
        x.writeTextElement(u"TypKorekty"_s, u"2"_s);
        x.writeStartElement(u"DaneFaKorygowanej"_s);
        x.writeTextElement(u"DataWystFaKorygowanej"_s, inv.correctedDate.toString(Qt::ISODate));
        x.writeTextElement(u"NrFaKorygowanej"_s, inv.correctedNumber);
        x.writeTextElement(u"NrKSeF"_s, u"1"_s);
        x.writeTextElement(u"NrKSeFFaKorygowanej"_s, inv.correctedKsef);
        x.writeEndElement();
    }
    // `nr` counts every line, including those without a lot, so NrWiersza names the right
    // FaWiersz. Flour (lot), sugar (no lot) and yeast (lot) give descriptions for rows 1 and 3.
    int nr = 0;
    for (const SupplierLine& l : inv.lines) {
        ++nr;
        if (l.lot.isEmpty()) continue;
        x.writeStartElement(u"DodatkowyOpis"_s);
        x.writeTextElement(u"NrWiersza"_s, QString::number(nr));
        x.writeTextElement(u"Klucz"_s, u"Numer partii"_s);
        x.writeTextElement(u"Wartosc"_s, l.lot);
        x.writeEndElement();
    }
    nr = 0;
    for (const SupplierLine& l : inv.lines) {
        x.writeStartElement(u"FaWiersz"_s);
        x.writeTextElement(u"NrWierszaFa"_s, QString::number(++nr));
        x.writeTextElement(u"P_7"_s, l.name);
        if (!l.index.isEmpty()) x.writeTextElement(u"Indeks"_s, l.index);
        if (!l.gtin.isEmpty()) x.writeTextElement(u"GTIN"_s, l.gtin);
        x.writeTextElement(u"P_8A"_s, l.unit);
        x.writeTextElement(u"P_8B"_s, decimal(l.quantity));
        x.writeTextElement(u"P_9A"_s, decimal(l.price));
        if (l.discount != 0) x.writeTextElement(u"P_10"_s, money(l.discount));
        x.writeTextElement(u"P_11"_s, money(lineNet(l)));
        x.writeTextElement(u"P_12"_s, l.rate);
        // Matches the subtraction in buckets: a before line still shows its own positive net in
        // P_11.
        if (l.before) x.writeTextElement(u"StanPrzed"_s, u"1"_s);
        x.writeEndElement();
    }
    x.writeStartElement(u"Platnosc"_s);
    x.writeStartElement(u"TerminPlatnosci"_s);
    // The due date is 14 days after the issue date.
    x.writeTextElement(u"Termin"_s, inv.issueDate.addDays(14).toString(Qt::ISODate));
    x.writeEndElement();
    x.writeTextElement(u"FormaPlatnosci"_s, u"6"_s);
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

}  // namespace ksef_test
