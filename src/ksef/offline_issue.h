#pragma once
// Invoices issued offline and sent later, and what is sent right after an invoice is saved.
//
// An invoice is issued offline when the system cannot be reached (no answer, 5xx) or when the
// office chooses it (offline24): its e-invoice is frozen as it is at that moment (both printed
// codes are made from that XML), it is queued with `offline` 1 and the day it must reach the
// system by - the next working day after its issue date - and the next sending run sends it with
// offlineMode. An offline invoice the system rejects can be sent again as a technical correction:
// its XML made anew and sent in an online session with offlineMode and the hash of the rejected
// XML (hashOfCorrectedInvoice).
#include "ksef/sender.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ksef {

// Whether a day is a working day: not a Saturday, a Sunday or a public holiday in Poland.
bool isWorkingDay(const QDate& d);
// The day an invoice issued offline must reach the system by: the next working day after `issued`.
QDate offlineDeadline(const QDate& issued);

// Issues the document offline. store::Refusal when it has a KSeF number or was sent already.
void issueOffline(qint64 numer, const QString& korekta);
// Whether the document was issued offline.
bool issuedOffline(qint64 numer, const QString& korekta);
// The offline documents not yet numbered whose deadline passed before `today`, one line each
// ("faktura 3/2026: termin 09-07-2026").
QStringList overdueOffline(const QDate& today);
// The start-up warning about them; empty when there are none.
QString overdueWarning(const QDate& today);

// KOD II of an offline document (the link signed with the company's offline certificate); nullopt
// for a document not issued offline. store::Refusal when the certificate cannot be read.
std::optional<QString> offlineCertificateLink(qint64 numer, const QString& korekta, const QByteArray& xml);
// Hands the invoice printout the second code (when the program starts).
void registerOfflineCode();

// Sends a rejected offline document again as a technical correction and waits for its number.
// store::Refusal when the document was not issued offline or was not rejected.
SendResult sendTechnicalCorrection(const SendSettings& settings, qint64 numer, const QString& korekta);

// Sends a document just saved when the company wants each invoice sent at once. A failure never
// touches the saved document: it stays to be sent with the reason kept, or - when the system
// cannot be reached and an offline certificate is set - it is issued offline. Never throws; what
// to tell the user (empty when the setting is off).
QString sendAfterSave(qint64 numer, const QString& korekta);

}  // namespace ksef
