#pragma once
// Identifiers of the national e-invoice system (KSeF): the tax number (NIP) with its check digit,
// the KSeF number an accepted invoice receives, and the verification link (KOD I) printed as a QR
// code under the invoice: address / seller's NIP / issue date DD-MM-RRRR / SHA-256 of the exact
// XML file in Base64URL without padding.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace invoices::ksef {

// The NIP as typed, with a leading "PL", dashes and blanks removed ("PL 526-025-09-95" ->
// "5260250995"). Nothing else is changed, so a wrong character stays to be refused.
QString normaliseNip(const QString& typed);
// Whether the normalised NIP is ten digits whose tenth is the check digit (weights 6 5 7 2 3 4 5
// 6 7, sum modulo 11; a result of 10 makes it invalid) and that the e-invoice accepts (it does
// not start with 0, and its second and third digits are not both 0).
bool nipValid(const QString& nip);
// Why a NIP is refused, in Polish, for the message naming whose NIP it is; empty when valid.
QString nipProblem(const QString& nip);

// The CRC-8 (polynomial 0x07, initial value 0) of a text's Latin-1 bytes.
quint8 crc8(const QByteArray& bytes);

// What a KSeF number says when it is well formed.
struct KsefNumber {
    QString nip;      // the seller's NIP
    QDate accepted;   // the day the system accepted the invoice
    QString text;     // the number as stored (upper case, trimmed)
};
// Checks a KSeF number "NNNNNNNNNN-RRRRMMDD-XXXXXXXXXXXX-CC": 35 characters, the expected seller's
// NIP, a real date, 12 upper-case hexadecimal characters and the CRC-8 of the first 32 characters.
// Throws store::Refusal with a Polish message on the first fault.
KsefNumber checkKsefNumber(const QString& typed, const QString& sellerNip);

// SHA-256 of the bytes in Base64URL without padding.
QString sha256Base64Url(const QByteArray& bytes);
// The verification link: address (trailing "/" dropped) / NIP / DD-MM-RRRR / hash.
QString verificationLink(const QString& address, const QString& sellerNip, const QDate& issueDate,
                         const QByteArray& xml);

}  // namespace invoices::ksef
