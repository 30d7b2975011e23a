#pragma once
// The e-invoice of each stored document (`tarn.dok_fakt_ksef`): the XML exactly as it was made,
// its SHA-256, whether it was issued in the national system and the KSeF number it received.
//
// The XML of a document is made once and then kept byte for byte, so that the file saved, the
// file sent and the hash in the printed verification code are the same. While the document is
// not issued, changing it (saving it again, changing its header) drops its XML, and the next
// request makes it anew. Once issued, or once it has a KSeF number, the document is frozen: it
// can be neither changed nor deleted, only corrected by a correction.
#include "invoices/ksef_schema.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace invoices::ksef {

enum class Status { NoXml, XmlMade, Issued, Numbered };
// The register's column: "brak XML", "XML", "wystawiona", "KSeF".
QString statusText(Status s);

struct EInvoice {
    qint64 numer = 0;
    QString korekta;
    Status status = Status::NoXml;
    QByteArray xml;        // the exact bytes
    QString hash;          // SHA-256 in Base64URL, no padding
    QString made;          // when the XML was made (UTC, ISO)
    QString ksefNumber;
    QDate ksefDate;
};

// The stored e-invoice of a document; nullopt when it has no XML yet.
std::optional<EInvoice> storedEInvoice(qint64 numer, const QString& korekta);
Status statusOf(qint64 numer, const QString& korekta);

// The e-invoice of a document: the stored one when there is one, otherwise made now (`now`,
// UTC), validated and stored in one transaction. store::Refusal when it cannot be made (the
// builder's refusals) or when it does not pass the schema (each problem on a line of its own).
EInvoice makeEInvoice(qint64 numer, const QString& korekta, const QDateTime& now = QDateTime::currentDateTimeUtc());

// Marks the document as issued in the national system (its XML made first when needed): from now
// on it is frozen.
EInvoice markIssued(qint64 numer, const QString& korekta, const QDateTime& now = QDateTime::currentDateTimeUtc());
// Makes the XML of an issued document that has no KSeF number anew (`now`, UTC) and keeps it
// issued: the technical correction of an invoice issued offline that the system rejected.
// store::Refusal when the document has a KSeF number.
EInvoice remakeIssuedXml(qint64 numer, const QString& korekta, const QDateTime& now);
// Stores the KSeF number the system gave the document, after checking it (checkKsefNumber with
// the seller's NIP of the XML; not used by another document; not dated in the future). The
// document counts as issued from then on.
EInvoice setKsefNumber(qint64 numer, const QString& korekta, const QString& typed,
                       const QDateTime& now = QDateTime::currentDateTimeUtc());

// Empty, or the Polish refusal when the document is frozen (issued or with a KSeF number).
QString frozenRefusal(qint64 numer, const QString& korekta);
// store::Refusal with that text when the document is frozen.
void refuseIfFrozen(qint64 numer, const QString& korekta);
// Drops the XML of a document that is not frozen (it was changed); inside the caller's transaction.
void forgetXml(qint64 numer, const QString& korekta);

// The file name of a document's XML: its number with "/" as "_" ("17_B_2026.xml"), corrections
// prefixed "KOR_".
QString xmlFileName(const QString& nrStr, const QString& korekta);
// Writes the stored (or newly made) XML of a document into the folder; returns the file's path.
// store::DbError when the file cannot be written.
QString saveXmlFile(qint64 numer, const QString& korekta, const QString& folder);

// The documents (invoices and corrections) issued in a period, by issue date and number.
struct DocumentRef {
    qint64 numer = 0;
    QString korekta;
    QString nrStr;
    QDate dataW;
};
std::vector<DocumentRef> documentsOfPeriod(const QDate& from, const QDate& to);

// The result for one document of a period's export.
struct ExportResult {
    DocumentRef doc;
    QString file;          // the file written (empty when none)
    QString problem;       // empty when the XML was made and is valid
};
// Makes (or takes) and validates the XML of each document and writes it into the folder, one file
// per document; a refused document is reported and the others go on.
std::vector<ExportResult> exportPeriod(const QDate& from, const QDate& to, const QString& folder);
// The same into one ZIP archive (the files named as xmlFileName); documents that cannot be made
// are reported and left out. store::DbError when the archive cannot be written.
std::vector<ExportResult> exportPeriodZip(const QDate& from, const QDate& to, const QString& zipPath);

// Consistency: every stored XML still has the hash stored with it, and belongs to a document.
QStringList consistencyProblems();

}  // namespace invoices::ksef
