// The stored e-invoices: their XML, status, KSeF numbers, the freeze of issued documents and the
// export of a period.
#include "invoices/ksef_store.h"

#include "documents/row_keys.h"
#include "invoices/ksef_ids.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_xml.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

namespace {

// The bindings shared by the lookups of one document. korekta is trimmed here, so callers may pass
// it padded.
QVariantMap key(qint64 numer, const QString& korekta) { return {{u":n"_s, numer}, {u":k"_s, korekta.trimmed()}}; }

QString describe(const QString& korekta, const QString& nrStr) {
    // For example, ("KOR", "17/B/2026") gives "Korekta 17/B/2026"; every other kind reads as
    // "Faktura".
    return (korekta.trimmed() == u"KOR"_s ? u"Korekta "_s : u"Faktura "_s) + nrStr.trimmed();
}

QString nrStrOf(qint64 numer, const QString& korekta) {
    return store::scalar(u"SELECT nr_str FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k"_s, key(numer, korekta))
        .toString()
        .trimmed();
}

}  // namespace

QString statusText(Status s) {
    switch (s) {
        case Status::NoXml: return u"brak XML"_s;
        case Status::XmlMade: return u"XML"_s;
        case Status::Issued: return u"wystawiona"_s;
        case Status::Numbered: return u"KSeF"_s;
    }
    return {};
}

// The status is derived, never stored. A KSeF number means Numbered even if wystawiona were 0;
// otherwise a non-zero wystawiona means Issued, else XmlMade. NoXml is never produced here; it
// comes only from statusOf when there is no row.
std::optional<EInvoice> storedEInvoice(qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT xml, skrot, data_xml, wystawiona, nr_ksef, data_ksef FROM tarn.dok_fakt_ksef "
                              "WHERE nr_fa = :n AND korekta = :k"_s,
                              key(numer, korekta));
    if (!q.next()) return std::nullopt;
    EInvoice e;
    e.numer = numer;
    e.korekta = korekta.trimmed();
    // The stored text is turned back into UTF-8 bytes. These are the bytes the stored skrot was
    // computed over, and consistencyProblems checks that they still match.
    e.xml = q.value(0).toString().toUtf8();
    e.hash = q.value(1).toString().trimmed();
    e.made = q.value(2).toString().trimmed();
    e.ksefNumber = q.value(4).toString().trimmed();
    // Only the first ten characters are parsed, so a stored timestamp still yields its date.
    e.ksefDate = QDate::fromString(q.value(5).toString().left(10), Qt::ISODate);
    e.status = !e.ksefNumber.isEmpty() ? Status::Numbered : q.value(3).toInt() != 0 ? Status::Issued : Status::XmlMade;
    return e;
}

Status statusOf(qint64 numer, const QString& korekta) {
    const std::optional<EInvoice> e = storedEInvoice(numer, korekta);
    return e ? e->status : Status::NoXml;
}

EInvoice makeEInvoice(qint64 numer, const QString& korekta, const QDateTime& now) {
    // A stored XML is returned as it is, without being validated again, so the bytes, and with
    // them the hash, never change after the first make.
    if (std::optional<EInvoice> stored = storedEInvoice(numer, korekta)) return *stored;
    // Building and validating run before the transaction opens, so a refused or invalid document
    // writes nothing.
    const XmlBuilt built = buildXml(numer, korekta, now);
    const std::vector<XmlProblem> problems = validateXml(built.xml);
    if (!problems.empty()) {
        QStringList lines;
        for (const XmlProblem& p : problems) lines << p.toString();
        throw store::Refusal(u"E-faktura %1 nie jest zgodna ze schematem FA(3):\n"_s.arg(built.nrStr) + lines.join(u"\n"_s));
    }
    EInvoice e;
    e.numer = numer;
    e.korekta = korekta.trimmed();
    e.status = Status::XmlMade;
    e.xml = built.xml;
    // The hash is taken over exactly the bytes that are stored and later written to files.
    e.hash = sha256Base64Url(built.xml);
    e.made = now.toUTC().toString(Qt::ISODate);
    store::Transaction t;
    // The document may have gained its XML on another workstation meanwhile: that one stands.
    if (std::optional<EInvoice> stored = storedEInvoice(numer, korekta)) return *stored;
    // A new row always starts unissued and without a KSeF number; markIssued and setKsefNumber
    // change those columns later.
    store::exec(u"INSERT INTO tarn.dok_fakt_ksef (id_w, nr_fa, korekta, xml, skrot, data_xml, wystawiona, nr_ksef) "
                "VALUES (:id, :n, :k, :x, :h, :d, 0, '')"_s,
                {{u":id"_s, documents::RowKeys(u"tarn.dok_fakt_ksef"_s).next()}, {u":n"_s, numer}, {u":k"_s, e.korekta}, {u":x"_s, QString::fromUtf8(e.xml)}, {u":h"_s, e.hash},
                 {u":d"_s, e.made}});
    t.commit();
    return e;
}

// The make and the update share one transaction. A Numbered status is left as it is; only XmlMade
// is promoted to Issued in the returned copy.
EInvoice markIssued(qint64 numer, const QString& korekta, const QDateTime& now) {
    store::Transaction t;
    EInvoice e = makeEInvoice(numer, korekta, now);
    store::exec(u"UPDATE tarn.dok_fakt_ksef SET wystawiona = 1 WHERE nr_fa = :n AND korekta = :k"_s, key(numer, korekta));
    t.commit();
    if (e.status == Status::XmlMade) e.status = Status::Issued;
    return e;
}

// The order matters. wystawiona is reset first because forgetXml deletes only unissued rows
// without a number. Without the reset the old XML would survive, and markIssued would return it
// instead of making a new one with this `now`.
EInvoice remakeIssuedXml(qint64 numer, const QString& korekta, const QDateTime& now) {
    store::Transaction t;
    if (const std::optional<EInvoice> stored = storedEInvoice(numer, korekta); stored && !stored->ksefNumber.isEmpty())
        throw store::Refusal(u"Dokument ma już numer KSeF %1 – jego XML nie może być utworzony ponownie."_s.arg(stored->ksefNumber));
    store::exec(u"UPDATE tarn.dok_fakt_ksef SET wystawiona = 0 WHERE nr_fa = :n AND korekta = :k"_s, key(numer, korekta));
    forgetXml(numer, korekta);
    EInvoice e = markIssued(numer, korekta, now);
    t.commit();
    return e;
}

EInvoice setKsefNumber(qint64 numer, const QString& korekta, const QString& typed, const QDateTime& now) {
    const Seller seller = readSeller();
    const KsefNumber n = checkKsefNumber(typed, seller.nip);
    // A date up to one day ahead of `now` is accepted. For example, with now on 2026-03-10, an
    // accepted date of 2026-03-11 passes and 2026-03-12 is refused.
    if (n.accepted > now.date().addDays(1))
        throw store::Refusal(u"Nieprawidłowy numer KSeF: data %1 jest z przyszłości."_s.arg(n.accepted.toString(u"dd-MM-yyyy"_s)),
                             u"nr_ksef"_s);
    store::Transaction t;
    // Looks for the same number on any other document, excluding this one. Setting the number this
    // document already has is therefore not a conflict.
    QSqlQuery other = store::exec(u"SELECT f.nr_str, k.korekta FROM tarn.dok_fakt_ksef k JOIN tarn.dok_fakt f "
                                  "ON f.numer = k.nr_fa AND f.korekta = k.korekta "
                                  "WHERE k.nr_ksef = :x AND NOT (k.nr_fa = :n AND k.korekta = :k)"_s,
                                  {{u":x"_s, n.text}, {u":n"_s, numer}, {u":k"_s, korekta.trimmed()}});
    if (other.next())
        throw store::Refusal(u"Ten numer KSeF ma już dokument: %1."_s.arg(describe(other.value(1).toString(), other.value(0).toString())),
                             u"nr_ksef"_s);
    const std::optional<EInvoice> stored = storedEInvoice(numer, korekta);
    // A different number cannot replace an existing one. Typing the same number again goes on and
    // re-stores it.
    if (stored && stored->status == Status::Numbered && stored->ksefNumber != n.text)
        throw store::Refusal(u"Dokument ma już numer KSeF %1 – nie można go zmienić."_s.arg(stored->ksefNumber), u"nr_ksef"_s);
    // Makes the XML first when the document has none, inside this transaction, so the number and
    // the XML are committed together.
    EInvoice e = makeEInvoice(numer, korekta, now);
    store::exec(u"UPDATE tarn.dok_fakt_ksef SET wystawiona = 1, nr_ksef = :x, data_ksef = :d "
                "WHERE nr_fa = :n AND korekta = :k"_s,
                {{u":x"_s, n.text}, {u":d"_s, n.accepted.toString(Qt::ISODate)}, {u":n"_s, numer}, {u":k"_s, korekta.trimmed()}});
    t.commit();
    e.status = Status::Numbered;
    e.ksefNumber = n.text;
    e.ksefDate = n.accepted;
    return e;
}

// A document with no e-invoice row, or with an unissued row without a number, is not frozen and
// gets an empty text.
QString frozenRefusal(qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT wystawiona, nr_ksef FROM tarn.dok_fakt_ksef WHERE nr_fa = :n AND korekta = :k"_s,
                              key(numer, korekta));
    if (!q.next()) return {};
    const QString number = q.value(1).toString().trimmed();
    if (q.value(0).toInt() == 0 && number.isEmpty()) return {};
    // The KSeF number is added in parentheses only when there is one, for example "Faktura
    // 17/B/2026 została wystawiona w KSeF (nr …)".
    return u"%1 została wystawiona w KSeF%2 – nie można jej zmienić ani usunąć.\n"
           "Zmiany wprowadza się wyłącznie fakturą korygującą."_s.arg(
               describe(korekta, nrStrOf(numer, korekta)), number.isEmpty() ? QString() : u" (nr %1)"_s.arg(number));
}

void refuseIfFrozen(qint64 numer, const QString& korekta) {
    const QString why = frozenRefusal(numer, korekta);
    if (!why.isEmpty()) throw store::Refusal(why);
}

void forgetXml(qint64 numer, const QString& korekta) {
    // NULL counts the same as 0 or an empty number, so rows with unset columns can still be
    // dropped. Frozen rows are never touched.
    store::exec(u"DELETE FROM tarn.dok_fakt_ksef WHERE nr_fa = :n AND korekta = :k AND "
                "(wystawiona IS NULL OR wystawiona = 0) AND (nr_ksef IS NULL OR nr_ksef = '')"_s,
                key(numer, korekta));
}

// Any character that is not a letter, digit or '-' becomes '_'. For example, "17/B/2026" gives
// "17_B_2026.xml", and as a correction "KOR_17_B_2026.xml".
QString xmlFileName(const QString& nrStr, const QString& korekta) {
    QString name = nrStr.trimmed();
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-')) c = QLatin1Char('_');
    return (korekta.trimmed() == u"KOR"_s ? u"KOR_"_s : QString()) + name + u".xml"_s;
}

QString saveXmlFile(qint64 numer, const QString& korekta, const QString& folder) {
    // Makes the XML when it does not exist yet, so saving a file also stores the XML and fixes its
    // bytes.
    const EInvoice e = makeEInvoice(numer, korekta);
    if (!QDir().mkpath(folder)) throw store::DbError(u"Nie można utworzyć folderu %1"_s.arg(folder));
    const QString path = QDir(folder).filePath(xmlFileName(nrStrOf(numer, korekta), korekta));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(e.xml) != e.xml.size() || !f.commit())
        throw store::DbError(u"Nie można zapisać pliku %1: %2"_s.arg(path, f.errorString()));
    return path;
}

std::vector<DocumentRef> documentsOfPeriod(const QDate& from, const QDate& to) {
    // Both ends of the period are included. The ordering (date, then kind, then number) is the
    // order of the export results.
    QSqlQuery q = store::exec(u"SELECT numer, korekta, nr_str, data_w FROM tarn.dok_fakt "
                              "WHERE data_w >= :od AND data_w <= :do ORDER BY data_w, korekta, numer"_s,
                              {{u":od"_s, from.toString(Qt::ISODate)}, {u":do"_s, to.toString(Qt::ISODate)}});
    std::vector<DocumentRef> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       QDate::fromString(q.value(3).toString().left(10), Qt::ISODate)});
    return out;
}

namespace {

// The document's XML for an export, or the problem that stopped it.
std::optional<EInvoice> forExport(const DocumentRef& d, ExportResult& r) {
    // Only store::DbError is caught and reported in r.problem, so one bad document does not stop
    // the export; any other exception ends it.
    try {
        // A stored XML is checked again, as the file leaves the program; a new one was checked
        // when it was made.
        if (!storedEInvoice(d.numer, d.korekta))
            return makeEInvoice(d.numer, d.korekta);
        EInvoice e = makeEInvoice(d.numer, d.korekta);
        const std::vector<XmlProblem> problems = validateXml(e.xml);
        if (!problems.empty()) {
            QStringList lines;
            for (const XmlProblem& p : problems) lines << p.toString();
            r.problem = lines.join(u"\n"_s);
            return std::nullopt;
        }
        return e;
    } catch (const store::DbError& ex) {
        r.problem = ex.message();
        return std::nullopt;
    }
}

// The XML made for a period is stored in transactions of a few dozen documents: one write to the
// disk per batch, not per document, and no other workstation waits long.
class Batches {
public:
    // The first call only opens a transaction, because count_ is not incremented while there is
    // none. After that, every 50th increment commits and opens a new one. Calls 1–50 form the
    // first batch, and the 51st call commits it before the 51st document is handled.
    void next() {
        if (tx_ && ++count_ % 50 == 0) {
            tx_->commit();
            tx_.reset();
        }
        if (!tx_) tx_.emplace();
    }
    // Commits the last, partial batch. Must be called after the loop or the last documents' new
    // XML stays uncommitted.
    void finish() {
        if (tx_) tx_->commit();
        tx_.reset();
    }

private:
    std::optional<store::Transaction> tx_;
    int count_ = 0;
};

}  // namespace

// The folder is created before any XML is made, so a folder that cannot be made refuses the whole
// export without touching the database.
std::vector<ExportResult> exportPeriod(const QDate& from, const QDate& to, const QString& folder) {
    std::vector<ExportResult> out;
    if (!QDir().mkpath(folder)) throw store::DbError(u"Nie można utworzyć folderu %1"_s.arg(folder));
    Batches batches;
    for (const DocumentRef& d : documentsOfPeriod(from, to)) {
        batches.next();
        ExportResult r{d, {}, {}};
        if (const std::optional<EInvoice> e = forExport(d, r)) {
            const QString path = QDir(folder).filePath(xmlFileName(d.nrStr, d.korekta));
            QSaveFile f(path);
            // A file that cannot be written is reported for that document and the loop goes on.
            // The XML stays stored regardless.
            if (!f.open(QIODevice::WriteOnly) || f.write(e->xml) != e->xml.size() || !f.commit())
                r.problem = u"Nie można zapisać pliku %1: %2"_s.arg(path, f.errorString());
            else
                r.file = path;
        }
        out.push_back(r);
    }
    batches.finish();
    return out;
}

// All XML is made and committed first. The archive is written only afterwards, so a failure to
// create the archive still leaves the new XML in the database.
std::vector<ExportResult> exportPeriodZip(const QDate& from, const QDate& to, const QString& zipPath) {
    std::vector<ExportResult> out;
    std::vector<QByteArray> contents;  // alive until the archive is closed
    std::vector<QString> names;
    Batches batches;
    for (const DocumentRef& d : documentsOfPeriod(from, to)) {
        batches.next();
        ExportResult r{d, {}, {}};
        if (const std::optional<EInvoice> e = forExport(d, r)) {
            // libzip's buffer sources do not copy the data and read it when the archive is closed.
            // The byte arrays must therefore stay in this vector, unmoved, until zip_close.
            contents.push_back(e->xml);
            names.push_back(xmlFileName(d.nrStr, d.korekta));
            // Here file holds the entry name inside the archive, not a path on disk.
            r.file = names.back();
        }
        out.push_back(r);
    }
    batches.finish();
    int err = 0;
    // ZIP_TRUNCATE replaces an existing archive at that path instead of adding to it.
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw store::DbError(u"Nie można utworzyć archiwum %1 (błąd %2)"_s.arg(zipPath).arg(err));
    for (size_t i = 0; i < contents.size(); ++i) {
        zip_source_t* src = zip_source_buffer(z, contents[i].constData(), static_cast<zip_uint64_t>(contents[i].size()), 0);
        // With ZIP_FL_OVERWRITE, a second document whose name maps to the same file name replaces
        // the earlier entry instead of failing.
        if (!src || zip_file_add(z, names[i].toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // On a failed add, libzip leaves the source to the caller, so it is freed here before
            // the archive is discarded without being written.
            if (src) zip_source_free(src);
            const QString why = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            throw store::DbError(u"Nie można dodać pliku %1 do archiwum: %2"_s.arg(names[i], why));
        }
    }
    // The files are read and compressed only now, so most write errors surface here. zip_discard
    // then releases the archive, which is still open after a failed close.
    if (zip_close(z) < 0) {
        const QString why = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        throw store::DbError(u"Nie można zapisać archiwum %1: %2"_s.arg(zipPath, why));
    }
    return out;
}

QStringList consistencyProblems() {
    QStringList out;
    QSqlQuery q = store::exec(u"SELECT k.nr_fa, k.korekta, k.xml, k.skrot, "
                              "(SELECT COUNT(*) FROM tarn.dok_fakt f WHERE f.numer = k.nr_fa AND f.korekta = k.korekta) "
                              "FROM tarn.dok_fakt_ksef k ORDER BY k.id_w"_s);
    while (q.next()) {
        const QString doc = u"%1 %2"_s.arg(q.value(1).toString().trimmed()).arg(q.value(0).toLongLong());
        // Recomputes the hash over the stored text's UTF-8 bytes, the same way makeEInvoice hashed
        // them. Any edit to the stored XML shows up as a mismatch.
        if (sha256Base64Url(q.value(2).toString().toUtf8()) != q.value(3).toString().trimmed())
            out << u"e-faktura dokumentu %1: zapisany XML nie ma zapisanego skrótu SHA-256 (plik zmieniony)"_s.arg(doc);
        // The subquery counts header rows with the same number and kind. Zero means the e-invoice
        // row outlived its document.
        if (q.value(4).toLongLong() == 0) out << u"e-faktura dokumentu %1: brak takiego dokumentu"_s.arg(doc);
    }
    return out;
}

}  // namespace invoices::ksef
