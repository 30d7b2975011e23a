// The sending runs: claim, resume, send, resolve, each state change in a transaction of its own.
#include "ksef/sender.h"

#include "invoices/ksef_schema.h"
#include "invoices/ksef_seller.h"
#include "invoices/register.h"
#include "ksef/settings.h"
#include "ksef/crypto.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QCoreApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <QUuid>
#include <QXmlStreamReader>
#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace ksef {

namespace {

using invoices::ksef::DocumentRef;

// Every time this file stores is UTC in ISO 8601, the form ownerAlive parses back from `zajete`.
QString nowIso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// This process, as it signs the invoices it holds: "pid@host".
QString ownerId() {
    // Computed once per process and then reused, so every claim this process makes carries the
    // same owner, for example "4711@kasa2".
    static const QString id = QString::number(QCoreApplication::applicationPid()) + u"@"_s + QSysInfo::machineHostName();
    return id;
}

// Whether the process that holds an invoice still runs: on this machine asked directly, on
// another trusted for a quarter of an hour from its claim.
bool ownerAlive(const QString& owner, const QString& since) {
    // An empty owner, or this process itself, never counts as another live holder, so rows that
    // were released or are already ours can be claimed again.
    if (owner.isEmpty() || owner == ownerId()) return false;
    if (owner.section(u'@', 1) == QSysInfo::machineHostName()) {
        const qint64 pid = owner.section(u'@', 0, 0).toLongLong();
        if (pid <= 0) return false;
        // Signal 0 sends nothing and only tests that the pid exists. EPERM means the process
        // exists but belongs to another user, so it still counts as alive.
        return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    }
    const QDateTime t = QDateTime::fromString(since, Qt::ISODate);
    // Example: a claim stored at 10:00 UTC and asked about at 10:14 is alive (840 s < 900 s); at
    // 10:15 it is not. An unparsable time counts as not alive.
    return t.isValid() && t.secsTo(QDateTime::currentDateTimeUtc()) < 15 * 60;
}

// One document's row of tarn.ksef_wysylka as a run holds it. `stan` is "kolejka", "wyslana",
// "nadana" or "odrzucona". `skrot` is the Base64 SHA-256 of the XML by which the system's answers
// are matched back to the row. For rows from withoutReceipt, `sesja` and `ref` mean the receipt's
// session and the KSeF number.
struct Row {
    DocumentRef doc;
    QString stan, sesja, ref, skrot;
    QByteArray xml;
    bool offline = false;  // issued offline: sent with offlineMode
    QString skrotKor;      // a technical correction: the hash of the rejected XML it replaces
};

// The (nr_fa, korekta) binding that every per-document statement uses in its WHERE clause.
QVariantMap keyOf(const DocumentRef& d) { return {{u":n"_s, d.numer}, {u":k"_s, d.korekta}}; }

// Each map key becomes a column name in the SQL text, while the values are bound. `zmieniono` is
// always added. Example: {stan: wyslana} gives "SET stan = :stan, zmieniono = :zmieniono WHERE
// nr_fa = :n AND korekta = :k"; QVariantMap's key order puts stan before zmieniono.
void update(const DocumentRef& d, QVariantMap set) {
    set.insert(u"zmieniono"_s, nowIso());
    QStringList parts;
    QVariantMap params = keyOf(d);
    for (auto it = set.begin(); it != set.end(); ++it) {
        parts << it.key() + u" = :"_s + it.key();
        params.insert(u":"_s + it.key(), it.value());
    }
    store::exec(u"UPDATE tarn.ksef_wysylka SET "_s + parts.join(u", "_s) + u" WHERE nr_fa = :n AND korekta = :k"_s, params);
}

}  // namespace

// Each request the client logs becomes a row of ksef_dziennik tagged with the run's id.
// historyQuery later finds a document's rows by searching `numery`, which is cut to 120 characters
// here.
LogSink databaseLog(const QString& run) {
    return [run](const LogEntry& e) {
        store::exec(u"INSERT INTO tarn.ksef_dziennik (czas, przebieg, metoda, adres, http, numery, kod, opis) "
                    "VALUES (:c, :p, :m, :a, :h, :r, :k, :o)"_s,
                    {{u":c"_s, e.when.toString(Qt::ISODateWithMs)}, {u":p"_s, run}, {u":m"_s, e.method},
                     {u":a"_s, e.endpoint.left(200)}, {u":h"_s, e.http}, {u":r"_s, e.references.left(120)},
                     {u":k"_s, e.code}, {u":o"_s, e.description.left(240)}});
    };
}

namespace {

// The ZIP of the exact stored files, in memory.
QByteArray zipOf(const std::vector<Row*>& rows) {
    // The archive is built in a growable memory source. zip_source_keep adds a reference, so
    // zip_close does not free the source and the finished archive can be read back from it.
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!src) throw store::DbError(u"Nie można utworzyć paczki ZIP faktur"_s);
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!z) {
        zip_source_free(src);
        throw store::DbError(u"Nie można utworzyć paczki ZIP faktur"_s);
    }
    for (Row* r : rows) {
        // Created with freep 0, the buffer source points at the row's bytes without taking them.
        // The rows must therefore stay unchanged until zip_close, which reads them.
        zip_source_t* f = zip_source_buffer(z, r->xml.constData(), static_cast<zip_uint64_t>(r->xml.size()), 0);
        const QString name = invoices::ksef::xmlFileName(r->doc.nrStr, r->doc.korekta);
        // With ZIP_FL_OVERWRITE, a second entry of the same name replaces the first instead of
        // failing.
        if (!f || zip_file_add(z, name.toUtf8().constData(), f, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (f) zip_source_free(f);
            zip_discard(z);
            zip_source_free(src);
            throw store::DbError(u"Nie można dodać faktury %1 do paczki ZIP"_s.arg(r->doc.nrStr));
        }
    }
    if (zip_close(z) < 0) {
        zip_discard(z);
        zip_source_free(src);
        throw store::DbError(u"Nie można zamknąć paczki ZIP faktur"_s);
    }
    QByteArray out;
    // The closed archive is read back by seeking to its end for the size and then reading from the
    // start. If opening fails, an empty array is returned.
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        out.resize(static_cast<qsizetype>(size));
        zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
        zip_source_close(src);
    }
    zip_source_free(src);
    return out;
}

// What a receipt confirms: KSeF number -> the invoice hash it names.
std::map<QString, QString> receiptEntries(const QByteArray& upo) {
    // Streaming scan: it remembers the name of the last opened element, takes the text found under
    // NumerKSeFDokumentu and SkrotDokumentu, and stores the pair when a Dokument closes. Example:
    // <Dokument><NumerKSeFDokumentu>N</…><SkrotDokumentu>H</…></Dokument> gives out[N] = H. On a
    // parse error atEnd turns true, and what was read so far is returned.
    std::map<QString, QString> out;
    QXmlStreamReader r(upo);
    QString number, hash, current;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) current = r.name().toString();
        else if (r.isCharacters() && !r.isWhitespace()) {
            if (current == u"NumerKSeFDokumentu"_s) number = r.text().toString().trimmed();
            if (current == u"SkrotDokumentu"_s) hash = r.text().toString().trimmed();
        } else if (r.isEndElement()) {
            if (r.name() == u"Dokument"_s) out[number] = hash, number.clear(), hash.clear();
            // Cleared on every closing tag, so text that follows a closing tag is not taken as the
            // closed element's value.
            current.clear();
        }
    }
    return out;
}

class Run {
public:
    // A fresh UUID per Run is the run id in the journal, so all the requests of one run share it.
    Run(const SendSettings& s) : settings_(s), run_(QUuid::createUuid().toString(QUuid::WithoutBraces)), client_(s.endpoint, databaseLog(run_)) {}

    // Claims the documents for this process; those another live process holds are left.
    // A document whose XML cannot be made is left out with its reason in `problems`.
    std::vector<Row> claim(const std::vector<DocumentRef>& docs, std::vector<DocumentRef>* others,
                           std::map<std::pair<qint64, QString>, QString>* problems) {
        // All claims are made in one transaction. Documents that end in a final state or that
        // another process holds are left out of the returned rows.
        std::vector<Row> rows;
        store::Transaction t;
        for (const DocumentRef& d : docs) {
            std::optional<invoices::ksef::EInvoice> e;
            try {
                e = invoices::ksef::makeEInvoice(d.numer, d.korekta);
            } catch (const store::Refusal& x) {
                if (problems) (*problems)[{d.numer, d.korekta}] = x.message();
                continue;
            }
            // A document whose e-invoice already has a KSeF number is neither sent nor reported in
            // `others`.
            if (!e->ksefNumber.isEmpty()) continue;
            QSqlQuery q = store::exec(u"SELECT stan, sesja, nr_ref, skrot, wlasciciel, zajete, offline, skrot_kor FROM tarn.ksef_wysylka "
                                      "WHERE nr_fa = :n AND korekta = :k"_s,
                                      keyOf(d));
            // The row starts queued, with the hash of the XML made just now.
            Row r{d, u"kolejka"_s, {}, {}, sha256Base64(e->xml), e->xml, false, {}};
            // No row exists yet, so one is inserted already owned by this process, with no session
            // and zero attempts.
            if (!q.next()) {
                store::exec(u"INSERT INTO tarn.ksef_wysylka (nr_fa, korekta, stan, sesja, nr_ref, skrot, wlasciciel, zajete, proby, kod, zmieniono) "
                            "VALUES (:n, :k, 'kolejka', '', '', :s, :w, :z, 0, 0, :z)"_s,
                            {{u":n"_s, d.numer}, {u":k"_s, d.korekta}, {u":s"_s, r.skrot}, {u":w"_s, ownerId()}, {u":z"_s, nowIso()}});
                rows.push_back(r);
                continue;
            }
            r.stan = q.value(0).toString().trimmed();
            // Final states are never claimed again.
            if (r.stan == u"nadana"_s || r.stan == u"odrzucona"_s) continue;
            // The holder is still alive, so the document goes to `others`, whose outcome
            // sendDocuments waits for instead of sending it.
            if (ownerAlive(q.value(4).toString().trimmed(), q.value(5).toString().trimmed())) {
                others->push_back(d);
                continue;
            }
            r.sesja = q.value(1).toString().trimmed();
            r.ref = q.value(2).toString().trimmed();
            r.offline = q.value(6).toInt() == 1;
            r.skrotKor = q.value(7).toString().trimmed();
            // The XML of a queued document is frozen only once sent; its hash is taken anew.
            if (r.sesja.isEmpty()) update(d, {{u"skrot"_s, r.skrot}, {u"wlasciciel"_s, ownerId()}, {u"zajete"_s, nowIso()}});
            else r.skrot = q.value(3).toString().trimmed(), update(d, {{u"wlasciciel"_s, ownerId()}, {u"zajete"_s, nowIso()}});
            rows.push_back(r);
        }
        t.commit();
        return rows;
    }

    // Must come before resume or any sending, since they all use the logged-in client.
    void login() { client_.login(settings_.nip, settings_.token); }

    // Puts invoices back in the queue when their session came to nothing.
    void requeue(const std::vector<Row*>& rows, int code, const QString& why) {
        // Clears the session and the reference, so the next round or the next run sends the
        // document anew. The code and the reason stay in kod/opis, and the register shows them as
        // "do wysłania (opis)".
        store::Transaction t;
        for (Row* r : rows) {
            update(r->doc, {{u"stan"_s, u"kolejka"_s}, {u"sesja"_s, QString()}, {u"nr_ref"_s, QString()}, {u"kod"_s, code},
                            {u"opis"_s, why.left(240)}});
            r->stan = u"kolejka"_s, r->sesja.clear(), r->ref.clear();
        }
        t.commit();
    }

    // Stores a receipt as received (once).
    void keepReceipt(const QString& session, const QString& ref, const QByteArray& xml) {
        // (sesja, upo_ref) identifies a receipt. One already stored is kept as it is.
        const QVariantMap key{{u":s"_s, session}, {u":r"_s, ref}};
        store::Transaction t;
        if (store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_upo WHERE sesja = :s AND upo_ref = :r"_s, key).toInt() > 0) return;
        store::exec(u"INSERT INTO tarn.ksef_upo (sesja, upo_ref, xml, pobrano) VALUES (:s, :r, :x, :t)"_s,
                    {{u":s"_s, session}, {u":r"_s, ref}, {u":x"_s, QString::fromUtf8(xml)}, {u":t"_s, nowIso()}});
        t.commit();
    }

    // What a receipt says, read once for all the invoices it names.
    struct Receipt {
        QString schemaProblem;                  // empty when it passes the receipt schema
        std::map<QString, QString> entries;     // KSeF number -> invoice hash
    };
    // Only the first schema problem is kept. The entries are read even when the schema check
    // fails, so the number and hash checks still run.
    static Receipt readReceipt(const QByteArray& xml) {
        Receipt r;
        const std::vector<invoices::ksef::XmlProblem> bad = invoices::ksef::validateUpo(xml);
        if (!bad.empty()) r.schemaProblem = bad.front().toString();
        r.entries = receiptEntries(xml);
        return r;
    }

    // Checks the receipt for the numbered invoice and records what did not pass.
    void checkReceipt(const Row& r, const QString& number, const QString& session, const QString& ref, const Receipt& receipt) {
        // An empty `notes` means the receipt confirms the invoice. Storing upo_ref marks the
        // receipt as kept, so withoutReceipt no longer selects the row.
        QStringList notes;
        if (!receipt.schemaProblem.isEmpty()) notes << u"UPO niezgodne ze schematem: "_s + receipt.schemaProblem;
        const auto it = receipt.entries.find(number);
        if (it == receipt.entries.end()) notes << u"UPO nie wymienia numeru KSeF faktury"_s;
        else if (it->second != r.skrot) notes << u"skrót faktury w UPO różni się od skrótu zapisanego XML"_s;
        update(r.doc, {{u"upo_sesja"_s, session}, {u"upo_ref"_s, ref}, {u"upo_uwagi"_s, notes.join(u"; "_s).left(240)}});
    }

    // If setKsefNumber refuses the number, only kod/opis change; the row keeps its state and
    // `r.stan` is untouched. On success the owner is cleared and upo_ref is emptied, so
    // withoutReceipt picks the row up to fetch its receipt from `receiptSession`.
    void number(Row& r, const QString& ksef, const QString& accepted, int code, const QString& note, const QString& receiptSession) {
        store::Transaction t;
        try {
            invoices::ksef::setKsefNumber(r.doc.numer, r.doc.korekta, ksef);
        } catch (const store::Refusal& e) {
            update(r.doc, {{u"kod"_s, code}, {u"opis"_s, (u"numer KSeF z systemu nie przeszedł kontroli: "_s + e.message()).left(240)}});
            t.commit();
            return;
        }
        update(r.doc, {{u"stan"_s, u"nadana"_s}, {u"nr_ksef"_s, ksef}, {u"data_przyj"_s, accepted}, {u"kod"_s, code},
                       {u"opis"_s, note}, {u"wlasciciel"_s, QString()}, {u"upo_sesja"_s, receiptSession}, {u"upo_ref"_s, QString()}});
        t.commit();
        r.stan = u"nadana"_s;
    }

    // The rejection is final: claim skips "odrzucona". The status's details are joined after its
    // description, and the whole text is cut to 240 characters.
    void reject(Row& r, const InvoiceState& s) {
        QString text = s.status.description;
        if (!s.status.details.isEmpty()) text += u": "_s + s.status.details.join(u"; "_s);
        update(r.doc, {{u"stan"_s, u"odrzucona"_s}, {u"nr_ref"_s, s.reference}, {u"kod"_s, s.status.code}, {u"opis"_s, text.left(240)},
                       {u"wlasciciel"_s, QString()}});
        r.stan = u"odrzucona"_s;
    }

    // Reads what became of the invoices sent in a session.
    void resolve(const QString& session, const std::vector<Row*>& rows) {
        // A batch session is recognised by "-SB-" in its reference number.
        const bool batch = session.contains(u"-SB-"_s);
        SessionState st;
        std::vector<InvoiceState> list;
        if (batch) {
            // Rows still "kolejka" with a session mean the earlier run stopped between closeBatch
            // and markSent. Codes 21157 and 21173 put the rows back in the queue. Any other
            // ApiError from the close is ignored, and the session's state decides.
            if (std::any_of(rows.begin(), rows.end(), [](const Row* r) { return r->stan == u"kolejka"_s; })) {
                // The close was not confirmed: close it now, unless the parts never arrived.
                try {
                    client_.closeBatch(session);
                } catch (const ApiError& e) {
                    if (e.kod == 21157 || e.kod == 21173) {
                        requeue(rows, e.kod, e.message());
                        return;
                    }
                }
                markSent(rows);
            }
            st = client_.waitForSession(session);
            // Only session codes 200 and 445 go on to read the invoices; any other code puts all
            // the session's rows back in the queue.
            if (st.status.code != 200 && st.status.code != 445) {
                requeue(rows, st.status.code, st.status.description);
                return;
            }
            list = client_.sessionInvoices(session);
        } else {
            list = client_.sessionInvoices(session);
            QElapsedTimer t;
            t.start();
            for (InvoiceState& i : list)
                while ((i.status.code == 100 || i.status.code == 150) && t.elapsed() < client_.endpoint().pollLimitMs) {
                    QThread::msleep(static_cast<unsigned long>(client_.endpoint().pollPauseMs));
                    i = client_.invoiceStatus(session, i.reference);
                }
        }
        // By the XML's hash; of two copies of one invoice the numbered one counts.
        std::map<QString, const InvoiceState*> byHash;
        for (const InvoiceState& i : list) {
            // 200 beats everything, 440 beats anything but 200, and otherwise the first one seen
            // stays. Example: the same hash with 440 and then 200 picks the 200.
            const InvoiceState*& best = byHash[i.invoiceHash];
            if (!best || i.status.code == 200 || (i.status.code == 440 && best->status.code != 200)) best = &i;
        }
        std::vector<Row*> missing;
        // The outcome of the whole session is stored at once.
        store::Transaction t;
        for (Row* r : rows) {
            // Rows are matched by `skrot`. A row whose hash the session does not list is put back
            // in the queue after the loop.
            const auto it = byHash.find(r->skrot);
            if (it == byHash.end()) {
                missing.push_back(r);
                continue;
            }
            const InvoiceState& s = *it->second;
            if (s.status.code == 200) {
                number(*r, s.ksefNumber, s.acquisitionDate, 200, {}, session);
            } else if (s.status.code == 440 && !s.extensions.value(u"originalKsefNumber"_s).isEmpty()) {
                // Sent before, by a run that did not live to store it: the number it got counts.
                const QString original = s.extensions.value(u"originalKsefNumber"_s);
                number(*r, original, {}, 440, u"numer odczytany z odpowiedzi o duplikacie"_s,
                       s.extensions.value(u"originalSessionReferenceNumber"_s));
            } else if (s.status.code == 100 || s.status.code == 150) {
                // Still processing: the row stays "wyslana" with its session and reference, and a
                // later resume resolves it.
                update(r->doc, {{u"stan"_s, u"wyslana"_s}, {u"sesja"_s, session}, {u"nr_ref"_s, s.reference}});
            } else {
                reject(*r, s);
            }
        }
        // Documents the session does not list are queued again with code 0 and will be sent anew.
        if (!missing.empty()) requeue(missing, 0, u"faktury nie ma w sesji %1"_s.arg(session));
        t.commit();
    }

    // Fetches and checks the receipts of numbered invoices that have none yet (a run killed after
    // the number was stored comes back for them). A batch session's receipt covers all its
    // invoices; an online one's, and a duplicate's, is read by the KSeF number.
    void fetchReceipts(const std::vector<Row>& rows) {
        // Rows come from withoutReceipt, so `sesja` is the session holding the receipt and `ref`
        // is the KSeF number. Grouping by session means a batch session is waited for only once.
        std::map<QString, std::vector<const Row*>> bySession;
        for (const Row& r : rows) bySession[r.sesja].push_back(&r);
        for (const auto& [session, list] : bySession) {
            if (session.isEmpty()) continue;
            try {
                if (session.contains(u"-SB-"_s)) {
                    const SessionState st = client_.waitForSession(session);
                    std::set<const Row*> found;
                    for (const QString& upoRef : st.upoReferences) {
                        // Each receipt reference of the session is read from the store or fetched.
                        // The rows it names are checked in one transaction, and `found` records
                        // which rows some receipt named.
                        const Receipt rc = readReceipt(receipt(session, upoRef, [&] { return client_.sessionUpo(session, upoRef); }));
                        store::Transaction t;
                        for (const Row* r : list)
                            if (rc.entries.count(r->ref)) checkReceipt(*r, r->ref, session, upoRef, rc), found.insert(r);
                        t.commit();
                    }
                    store::Transaction t;
                    for (const Row* r : list)
                        if (!found.count(r)) update(r->doc, {{u"upo_uwagi"_s, u"UPO sesji nie wymienia faktury"_s}});
                    t.commit();
                } else {
                    for (const Row* r : list) {
                        const QByteArray xml = receipt(session, r->ref, [&] { return client_.invoiceUpoByKsefNumber(session, r->ref); });
                        checkReceipt(*r, r->ref, session, r->ref, readReceipt(xml));
                    }
                }
            } catch (const ApiError& e) {
                // The note starts with "UPO nie pobrane", which withoutReceipt's LIKE selects, so
                // a later run tries again.
                store::Transaction t;
                for (const Row* r : list) update(r->doc, {{u"upo_uwagi"_s, (u"UPO nie pobrane: "_s + e.message()).left(240)}});
                t.commit();
            }
        }
    }

    // A receipt as stored, or fetched now and stored.
    QByteArray receipt(const QString& session, const QString& ref, const std::function<QByteArray()>& fetch) {
        // A receipt already stored is returned without a request; one fetched now is stored before
        // it is returned.
        const QVariantMap key{{u":s"_s, session}, {u":r"_s, ref}};
        QSqlQuery q = store::exec(u"SELECT xml FROM tarn.ksef_upo WHERE sesja = :s AND upo_ref = :r"_s, key);
        if (q.next()) return q.value(0).toString().toUtf8();
        const QByteArray xml = fetch();
        keepReceipt(session, ref, xml);
        return xml;
    }

    // Marks the rows as sent without their own reference; resolve later matches them by hash.
    void markSent(const std::vector<Row*>& rows) {
        store::Transaction t;
        for (Row* r : rows) {
            update(r->doc, {{u"stan"_s, u"wyslana"_s}});
            r->stan = u"wyslana"_s;
        }
        t.commit();
    }

    // Sends the queued invoices in one batch session and reads what became of them.
    void sendBatch(const std::vector<Row*>& rows, bool offline) {
        // One AES key and IV encrypt every part, and the parts are numbered from 1.
        const QByteArray zip = zipOf(rows);
        const Encryption enc = client_.newEncryption();
        std::vector<BatchPart> parts;
        // count = ceil(size / partSize), at least 1; each = ceil(size / count). Example: 25,000
        // bytes with partSize 10,000 gives count 3 and each 8,334, so the parts are 8,334, 8,334
        // and 8,332 bytes.
        const qint64 count = std::max<qint64>(1, (zip.size() + settings_.partSize - 1) / settings_.partSize);
        const qint64 each = (zip.size() + count - 1) / count;
        for (qint64 i = 0; i < count; ++i)
            parts.push_back({static_cast<int>(i + 1), aesEncrypt(enc.key, enc.iv, zip.mid(i * each, each))});
        const auto [session, uploads] = client_.openBatch(zip, parts, enc, offline);
        {
            // The session's reference is stored before anything is uploaded.
            store::Transaction t;
            for (Row* r : rows) {
                // proby counts attempts. nr_ref is emptied because a batch gives no per-invoice
                // reference before resolve.
                store::exec(u"UPDATE tarn.ksef_wysylka SET sesja = :s, nr_ref = '', proby = proby + 1, zmieniono = :z "
                            "WHERE nr_fa = :n AND korekta = :k"_s,
                            {{u":s"_s, session}, {u":z"_s, nowIso()}, {u":n"_s, r->doc.numer}, {u":k"_s, r->doc.korekta}});
                r->sesja = session;
            }
            t.commit();
        }
        for (const PartUpload& u : uploads) {
            // Every upload ordinal the system gives is checked against the parts before it is used
            // as an index.
            if (u.ordinal < 1 || u.ordinal > static_cast<int>(parts.size()))
                throw ApiError(u"KSeF podał adres wysyłki nieistniejącej części paczki (%1)"_s.arg(u.ordinal), 0, 0);
            client_.uploadPart(u, parts[static_cast<size_t>(u.ordinal - 1)].encrypted);
        }
        // If the run dies after closeBatch but before markSent, the rows stay "kolejka" with a
        // session. resolve on resume recognises this and closes the batch again.
        client_.closeBatch(session);
        markSent(rows);
        resolve(session, rows);
    }

    // Sends one queued invoice in an online session.
    void sendOnline(Row& r) {
        // The session is stored before the invoice is sent, so a resume finds it. The reference is
        // stored only after the send returns it.
        const Encryption enc = client_.newEncryption();
        const QString session = client_.openOnline(enc);
        {
            store::Transaction t;
            store::exec(u"UPDATE tarn.ksef_wysylka SET sesja = :s, nr_ref = '', proby = proby + 1, zmieniono = :z "
                        "WHERE nr_fa = :n AND korekta = :k"_s,
                        {{u":s"_s, session}, {u":z"_s, nowIso()}, {u":n"_s, r.doc.numer}, {u":k"_s, r.doc.korekta}});
            t.commit();
            r.sesja = session;
        }
        // In an online session, offline mode and the replaced XML's hash go with the invoice
        // itself.
        const QString ref = client_.sendInvoice(session, enc, r.xml, r.offline, r.skrotKor);
        {
            store::Transaction t;
            update(r.doc, {{u"stan"_s, u"wyslana"_s}, {u"nr_ref"_s, ref}});
            t.commit();
            r.stan = u"wyslana"_s, r.ref = ref;
        }
        // The invoice's outcome is read and stored before the session is closed.
        resolve(session, {&r});
        try {
            client_.closeOnline(session);
        } catch (const ApiError&) {
            // The session closes itself when it expires; the invoice's fate is already known.
        }
    }

    // Resumes every session an earlier run left open or unresolved.
    void resume(std::vector<Row>& rows) {
        // Only rows with a session are resolved here; rows with none are left to the send rounds.
        std::map<QString, std::vector<Row*>> bySession;
        for (Row& r : rows)
            if (!r.sesja.isEmpty()) bySession[r.sesja].push_back(&r);
        for (auto& [session, list] : bySession) resolve(session, list);
    }

    // The WHERE on `wlasciciel` clears only rows this process still owns, so a row another process
    // claimed meanwhile keeps its owner.
    void release(const std::vector<Row>& rows) {
        store::Transaction t;
        for (const Row& r : rows)
            store::exec(u"UPDATE tarn.ksef_wysylka SET wlasciciel = '' WHERE nr_fa = :n AND korekta = :k AND wlasciciel = :w"_s,
                        {{u":n"_s, r.doc.numer}, {u":k"_s, r.doc.korekta}, {u":w"_s, ownerId()}});
        t.commit();
    }

    const SendSettings& settings() const { return settings_; }

private:
    SendSettings settings_;
    QString run_;
    Client client_;
};

// The numbered documents whose receipt is not kept yet: `sesja` is the session holding the
// receipt, `ref` the KSeF number.
std::vector<Row> withoutReceipt(const std::vector<DocumentRef>& docs) {
    // One reading for the whole list: few numbered documents ever lack their receipt.
    std::map<std::pair<qint64, QString>, const DocumentRef*> wanted;
    // The korekta is trimmed in the key. One query reads every numbered row lacking a receipt, and
    // rows not in `docs` are skipped.
    for (const DocumentRef& d : docs) wanted[{d.numer, d.korekta.trimmed()}] = &d;
    std::vector<Row> out;
    QSqlQuery q = store::exec(u"SELECT nr_fa, korekta, upo_sesja, nr_ksef, skrot FROM tarn.ksef_wysylka "
                              "WHERE stan = 'nadana' AND (upo_ref IS NULL OR upo_ref = '') "
                              "AND (upo_uwagi IS NULL OR upo_uwagi = '' OR upo_uwagi LIKE 'UPO nie pobrane%') ORDER BY nr_fa, korekta"_s);
    while (q.next()) {
        const auto it = wanted.find({q.value(0).toLongLong(), q.value(1).toString().trimmed()});
        if (it == wanted.end()) continue;
        // The row's `sesja` is upo_sesja and its `ref` is nr_ksef, as fetchReceipts expects.
        out.push_back(Row{*it->second, u"nadana"_s, q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                          q.value(4).toString().trimmed(), {}, false, {}});
    }
    return out;
}

// A document's sending state as the register shows it, as SQL over the document `f`, its
// e-invoice `k` and its sending state `ws`. A document never queued reads "do wysłania" once the
// company has chosen where to send (before that the column stays empty).
const QString kSendingJoin = u"LEFT JOIN tarn.ksef_wysylka ws ON ws.nr_fa = f.numer AND ws.korekta = f.korekta"_s;
// The first matching branch wins: KSeF number; rejected with its description and code; sent;
// offline with the deadline `termin` turned from RRRR-MM-DD into DD-MM-RRRR; any other row as "do
// wysłania" with opis; a document without a row as "do wysłania" once any connection names an
// environment.
const QString kSendingText =
    u"CASE WHEN COALESCE(k.nr_ksef, '') <> '' THEN 'KSeF nr ' || TRIM(k.nr_ksef) "
    "WHEN ws.stan = 'odrzucona' THEN 'odrzucona: ' || TRIM(COALESCE(ws.opis, '')) || ' (kod ' || CAST(COALESCE(ws.kod, 0) AS INTEGER) || ')' "
    "WHEN ws.stan = 'wyslana' THEN 'wysłana' "
    "WHEN ws.offline = 1 THEN 'offline do ' || SUBSTR(ws.termin, 9, 2) || '-' || SUBSTR(ws.termin, 6, 2) || '-' || SUBSTR(ws.termin, 1, 4) "
    "WHEN ws.stan IS NOT NULL THEN 'do wysłania' || CASE WHEN COALESCE(TRIM(ws.opis), '') <> '' "
    "THEN ' (' || TRIM(ws.opis) || ')' ELSE '' END "
    "WHEN EXISTS (SELECT 1 FROM tarn.ksef_polaczenie p WHERE COALESCE(p.srodowisko, '') <> '') THEN 'do wysłania' ELSE '' END"_s;

// What became of a document, in one reading: its state, its KSeF number and the register's text.
SendResult resultOf(const DocumentRef& d) {
    // With no such document, only `doc` is filled. A number in the e-invoice makes the state
    // "nadana" whatever the sending row says.
    SendResult r;
    r.doc = d;
    QSqlQuery q = store::exec(u"SELECT COALESCE(k.nr_ksef, ''), COALESCE(ws.stan, ''), "_s + kSendingText +
                                  u" FROM tarn.dok_fakt f LEFT JOIN tarn.dok_fakt_ksef k ON k.nr_fa = f.numer AND k.korekta = f.korekta "_s +
                                  kSendingJoin + u" WHERE f.numer = :n AND f.korekta = :k"_s,
                              {{u":n"_s, d.numer}, {u":k"_s, d.korekta.trimmed()}});
    if (!q.next()) return r;
    r.ksefNumber = q.value(0).toString().trimmed();
    r.state = r.ksefNumber.isEmpty() ? q.value(1).toString().trimmed() : u"nadana"_s;
    r.text = q.value(2).toString();
    return r;
}

}  // namespace

// Lets the register show this file's sending text as one of its columns.
void registerSendingColumn() { invoices::setSendingColumn({kSendingJoin, kSendingText}); }

// The register's text for one document, with the number and date left empty since the query uses
// only numer and korekta.
QString sendingStatus(qint64 numer, const QString& korekta) { return resultOf({numer, korekta.trimmed(), {}, {}}).text; }

// Claims what it can, resumes earlier sessions, sends the rest in batch sessions, fetches
// receipts, waits for what other processes hold, and returns one result per document in the order
// of `docs`.
std::vector<SendResult> sendDocuments(const SendSettings& settings, const std::vector<DocumentRef>& docs,
                                      const std::function<void(const SendResult&)>& progress,
                                      const std::function<bool()>& cancelled) {
    // Keyed by korekta exactly as `docs` gives it, the same key that claim and resultFor use.
    std::map<std::pair<qint64, QString>, QString> problems;
    Run run(settings);
    std::vector<DocumentRef> others;
    std::vector<Row> rows = run.claim(docs, &others, &problems);
    const auto isOther = [&others](const DocumentRef& d) {
        return std::find_if(others.begin(), others.end(), [&](const DocumentRef& o) { return o.numer == d.numer && o.korekta == d.korekta; }) !=
               others.end();
    };
    const auto resultFor = [&](const DocumentRef& d) {
        SendResult r = resultOf(d);
        const auto p = problems.find({d.numer, d.korekta});
        // An XML error overrides both state and text; a document still held elsewhere gets only
        // its text replaced.
        if (p != problems.end()) r.state = u"blad"_s, r.text = u"błąd XML: "_s + p->second;
        if (isOther(d)) r.text = u"wysyłana przez inne stanowisko"_s;
        return r;
    };
    // Each document is told once, as soon as its outcome is stored.
    std::set<std::pair<qint64, QString>> told;
    const auto tell = [&](const DocumentRef& d) {
        // The insert fails for a document already told, so each progress call happens at most once
        // per document.
        if (!told.insert({d.numer, d.korekta}).second || !progress) return;
        progress(resultFor(d));
    };
    const auto stop = [&cancelled] { return cancelled && cancelled(); };
    // Login happens only when there is something to send or resolve, or a receipt to fetch.
    if (!rows.empty() || !withoutReceipt(docs).empty()) {
        try {
            run.login();
            // Unresolved sessions are resumed before anything new is sent, so a document already
            // in the system is not sent again.
            run.resume(rows);
            for (Row& r : rows)
                if (r.sesja.isEmpty() && r.stan != u"kolejka"_s) tell(r.doc);
            // Invoices issued offline go in sessions of their own (offlineMode is the session's).
            for (int round = 0; round < 2 && !stop(); ++round) {
                for (const bool offline : {true, false}) {
                    std::vector<Row*> fresh;
                    for (Row& r : rows)
                        if (r.stan == u"kolejka"_s && r.sesja.isEmpty() && r.offline == offline) fresh.push_back(&r);
                    // A sessionSize of 0 or less puts all of them in one session. Example: 7 fresh
                    // with sessionSize 3 gives sessions of 3, 3 and 1.
                    const size_t each = settings.sessionSize > 0 ? static_cast<size_t>(settings.sessionSize) : fresh.size();
                    for (size_t i = 0; i < fresh.size() && !stop(); i += each) {
                        const std::vector<Row*> part(fresh.begin() + static_cast<std::ptrdiff_t>(i),
                                                     fresh.begin() + static_cast<std::ptrdiff_t>(std::min(fresh.size(), i + each)));
                        run.sendBatch(part, offline);
                        std::vector<DocumentRef> sent;
                        for (const Row* r : part) sent.push_back(r->doc);
                        // The new numbers' receipts are fetched at once, so what progress reports
                        // already includes them.
                        run.fetchReceipts(withoutReceipt(sent));
                        for (const Row* r : part)
                            if (r->stan != u"kolejka"_s) tell(r->doc);
                    }
                }
            }
            // A final pass covers every document of the list, including those numbered in earlier
            // runs.
            if (!stop()) run.fetchReceipts(withoutReceipt(docs));
        } catch (...) {
            // Claims are released on any failure before it propagates, so the rows do not look
            // held until the quarter of an hour runs out.
            run.release(rows);
            throw;
        }
        run.release(rows);
    }
    // What another process is sending is waited for, up to the poll limit.
    QElapsedTimer t;
    t.start();
    std::vector<DocumentRef> waiting = others;
    // Documents held elsewhere are re-read every pollPauseMs until each reaches "nadana" or
    // "odrzucona", until cancellation, or until pollLimitMs.
    while (!waiting.empty() && !stop() && t.elapsed() < settings.endpoint.pollLimitMs) {
        std::vector<DocumentRef> still;
        for (const DocumentRef& d : waiting) {
            const SendResult r = resultOf(d);
            if (r.state != u"nadana"_s && r.state != u"odrzucona"_s) still.push_back(d);
        }
        waiting.swap(still);
        if (!waiting.empty()) QThread::msleep(static_cast<unsigned long>(settings.endpoint.pollPauseMs));
    }
    // `others` now keeps only those still unresolved, so only they read "wysyłana przez inne
    // stanowisko".
    others.swap(waiting);
    std::vector<SendResult> out;
    // Documents not yet told, such as skipped, failed or held elsewhere, are reported here in the
    // order of `docs`.
    for (const DocumentRef& d : docs) {
        const SendResult r = resultFor(d);
        if (progress && told.insert({d.numer, d.korekta}).second) progress(r);
        out.push_back(r);
    }
    return out;
}

std::vector<SendResult> sendPeriod(const SendSettings& settings, const QDate& from, const QDate& to,
                                   const std::function<void(const SendResult&)>& progress,
                                   const std::function<bool()>& cancelled) {
    // documentsOfPeriod chooses the documents; everything else goes through sendDocuments.
    return sendDocuments(settings, invoices::ksef::documentsOfPeriod(from, to), progress, cancelled);
}

// Refused when no such document exists. The date is read from the first ten characters of data_w.
DocumentRef documentOf(qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT nr_str, data_w FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta.trimmed()}});
    if (!q.next()) throw store::Refusal(u"Nie ma takiego dokumentu"_s);
    return {numer, korekta.trimmed(), q.value(0).toString().trimmed(), QDate::fromString(q.value(1).toString().left(10), Qt::ISODate)};
}

// Unlike sendDocuments, an XML problem or another holder refuses at once, and the invoice goes in
// an online session.
SendResult sendOne(const SendSettings& settings, qint64 numer, const QString& korekta) {
    const DocumentRef d = documentOf(numer, korekta);
    Run run(settings);
    std::vector<DocumentRef> others;
    std::map<std::pair<qint64, QString>, QString> problems;
    std::vector<Row> rows = run.claim({d}, &others, &problems);
    if (!problems.empty()) throw store::Refusal(problems.begin()->second);
    if (!others.empty()) throw store::Refusal(u"Faktura %1 jest właśnie wysyłana przez inne stanowisko"_s.arg(d.nrStr));
    if (!rows.empty()) {
        try {
            run.login();
            run.resume(rows);
            // The invoice is sent only if resume left it queued without a session.
            if (rows.front().stan == u"kolejka"_s && rows.front().sesja.isEmpty()) run.sendOnline(rows.front());
            run.fetchReceipts(withoutReceipt({d}));
        } catch (...) {
            run.release(rows);
            throw;
        }
        run.release(rows);
    }
    return resultOf(d);
}

// Each row is checked for three things: that its document exists, that a numbered row's number
// matches the document's, and that a sent row has a session.
void checkConsistency(store::CheckReport& report) {
    QSqlQuery q = store::exec(u"SELECT w.nr_fa, w.korekta, w.stan, w.sesja, w.nr_ksef, "
                              "(SELECT COUNT(*) FROM tarn.dok_fakt f WHERE f.numer = w.nr_fa AND f.korekta = w.korekta), "
                              "(SELECT MAX(k.nr_ksef) FROM tarn.dok_fakt_ksef k WHERE k.nr_fa = w.nr_fa AND k.korekta = w.korekta) "
                              "FROM tarn.ksef_wysylka w ORDER BY w.id_w"_s);
    while (q.next()) {
        // Names the row as "korekta numer" in the report.
        const QString doc = u"%1 %2"_s.arg(q.value(1).toString().trimmed()).arg(q.value(0).toLongLong());
        const QString stan = q.value(2).toString().trimmed();
        if (q.value(5).toLongLong() == 0) report.add(u"ksef_wysylka %1: brak takiego dokumentu"_s.arg(doc));
        if (stan == u"nadana"_s && q.value(4).toString().trimmed() != q.value(6).toString().trimmed())
            report.add(u"ksef_wysylka %1: numer KSeF wysyłki (%2) różni się od numeru zapisanego w dokumencie (%3)"_s.arg(
                doc, q.value(4).toString().trimmed(), q.value(6).toString().trimmed()));
        if (stan == u"wyslana"_s && q.value(3).toString().trimmed().isEmpty())
            report.add(u"ksef_wysylka %1: faktura wysłana bez numeru sesji"_s.arg(doc));
    }
}

// Found through upo_sesja/upo_ref; returns nullopt when there is no row or no kept receipt.
std::optional<QByteArray> storedReceipt(qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT u.xml FROM tarn.ksef_wysylka w JOIN tarn.ksef_upo u "
                              "ON u.sesja = w.upo_sesja AND u.upo_ref = w.upo_ref "
                              "WHERE w.nr_fa = :n AND w.korekta = :k"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta}});
    if (!q.next() || q.value(0).isNull()) return std::nullopt;
    return q.value(0).toString().toUtf8();
}

HistoryQuery historyQuery(qint64 numer, const QString& korekta) {
    const QString columns =
        u"SELECT d.id_w, d.czas, d.przebieg, d.metoda, d.adres, d.http, d.numery, d.kod, d.opis FROM tarn.ksef_dziennik"_s;
    // A number of 0 or less gives the whole journal, newest first, with no parameters.
    if (numer <= 0) return {columns + u" d ORDER BY d.czas DESC, d.id_w DESC"_s, {}};
    // A document's runs: the requests that name its session or its invoice reference.
    return {columns + u" d WHERE EXISTS (SELECT 1 FROM tarn.ksef_wysylka w WHERE w.nr_fa = :n AND w.korekta = :k AND "
                      "((w.sesja <> '' AND d.numery LIKE '%' || w.sesja || '%') OR "
                      "(w.nr_ref <> '' AND d.numery LIKE '%' || w.nr_ref || '%'))) "
                      "ORDER BY d.czas DESC, d.id_w DESC"_s,
            {{u":n"_s, numer}, {u":k"_s, korekta}}};
}

// An explicit token wins over the stored one; the endpoint and NIP come from the company's
// connection.
SendSettings companySendSettings(const QString& token) {
    SendSettings s;
    s.endpoint = endpointOf(readConnection());
    s.token = token.isEmpty() ? storedToken() : token;
    // The session's context is the NIP the connection names (a company may log in for another
    // context it acts in), else the seller's.
    const Connection c = readConnection();
    s.nip = c.nip.trimmed().isEmpty() ? invoices::ksef::readSeller().nip : c.nip.trimmed();
    return s;
}

QString resultLine(const SendResult& r) {
    // "KOR" marks a correction. An empty register text, for a document never queued, reads "do
    // wysłania".
    return (r.doc.korekta == u"KOR"_s ? u"korekta "_s : u"faktura "_s) + r.doc.nrStr + u": "_s +
           (r.text.isEmpty() ? u"do wysłania"_s : r.text);
}

QString resultsSummary(const std::vector<SendResult>& results) {
    const auto numbered = std::count_if(results.begin(), results.end(), [](const SendResult& r) { return r.numbered(); });
    // The count without a number is the total minus the numbered ones.
    return u"Dokumentów: %1, z numerem KSeF: %2, bez numeru: %3"_s.arg(results.size())
        .arg(numbered)
        .arg(static_cast<qsizetype>(results.size()) - numbered);
}

}  // namespace ksef
