// The tax number, the KSeF number and the verification link of an e-invoice.
#include "invoices/ksef_ids.h"

#include "store/errors.h"

#include <QCryptographicHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

// Only a "PL" at the very start is dropped, after trimming and upper-casing, so "pl 526 025 09 95"
// also becomes "5260250995".
QString normaliseNip(const QString& typed) {
    QString s = typed.trimmed().toUpper();
    if (s.startsWith(u"PL"_s)) s = s.mid(2);
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    return s;
}

QString nipProblem(const QString& nip) {
    static const QRegularExpression tenDigits(u"^\\d{10}$"_s);
    if (nip.isEmpty()) return u"brak numeru NIP"_s;
    if (!tenDigits.match(nip).hasMatch()) return u"NIP musi mieć 10 cyfr (jest: \"%1\")"_s.arg(nip);
    static const int weights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int sum = 0;
    // Worked example for 5260250995: 5·6 + 2·5 + 6·7 + 0·2 + 2·3 + 5·4 + 0·5 + 9·6 + 9·7 = 225,
    // and 225 % 11 = 5. That matches the tenth digit 5.
    for (int i = 0; i < 9; ++i) sum += weights[i] * nip.at(i).digitValue();
    const int check = sum % 11;
    // A remainder of 10 can never equal a single digit, so every such number is refused here.
    if (check == 10 || check != nip.at(9).digitValue()) return u"błędna cyfra kontrolna NIP %1"_s.arg(nip);
    // This check runs after the shape and check-digit tests, so a mistyped number gets the more
    // specific message.
    if (nip.at(0) == QLatin1Char('0') || (nip.at(1) == QLatin1Char('0') && nip.at(2) == QLatin1Char('0')))
        return u"NIP %1 nie jest przyjmowany w e-fakturze"_s.arg(nip);
    return {};
}

bool nipValid(const QString& nip) { return nipProblem(nip).isEmpty(); }

// Processes each byte most significant bit first. The byte is XORed into the register, then after
// each left shift 0x07 is XORed in when the top bit was set. There is no reflection and no final
// XOR.
quint8 crc8(const QByteArray& bytes) {
    quint8 crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80) ? static_cast<quint8>((crc << 1) ^ 0x07) : static_cast<quint8>(crc << 1);
    }
    return crc;
}

KsefNumber checkKsefNumber(const QString& typed, const QString& sellerNip) {
    const QString n = typed.trimmed().toUpper();
    auto refuse = [](const QString& why) {
        throw store::Refusal(u"Nieprawidłowy numer KSeF: "_s + why, u"nr_ksef"_s);
    };
    // Length is checked before the pattern, so the message can name the actual length.
    if (n.size() != 35) refuse(u"numer ma %1 znaków, a powinien mieć 35."_s.arg(n.size()));
    static const QRegularExpression shape(u"^(\\d{10})-(\\d{8})-([0-9A-F]{12})-([0-9A-F]{2})$"_s);
    const QRegularExpressionMatch m = shape.match(n);
    if (!m.hasMatch()) refuse(u"oczekiwany układ NNNNNNNNNN-RRRRMMDD-XXXXXXXXXXXX-KK."_s);
    // This is a plain text comparison, so sellerNip must already be in the normalised ten-digit
    // form for a match.
    if (m.captured(1) != sellerNip) refuse(u"NIP w numerze (%1) nie jest NIP-em sprzedawcy (%2)."_s.arg(m.captured(1), sellerNip));
    // The middle part must be a real calendar day; for example, 20240230 gives an invalid QDate
    // and is refused.
    const QDate d = QDate::fromString(m.captured(2), u"yyyyMMdd"_s);
    if (!d.isValid()) refuse(u"błędna data %1."_s.arg(m.captured(2)));
    // The first 32 characters are everything before the final "-KK": 10 + 1 + 8 + 1 + 12 = 32.
    const quint8 crc = crc8(n.left(32).toLatin1());
    // The CRC is written as upper-case hex, zero-padded to two characters (0x0A gives "0A"), to
    // match the upper-cased input.
    if (QString::number(crc, 16).toUpper().rightJustified(2, QLatin1Char('0')) != m.captured(4))
        refuse(u"błędna suma kontrolna."_s);
    return {m.captured(1), d, n};
}

QString sha256Base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString verificationLink(const QString& address, const QString& sellerNip, const QDate& issueDate,
                         const QByteArray& xml) {
    QString a = address.trimmed();
    while (a.endsWith(QLatin1Char('/'))) a.chop(1);
    // The hash is taken over the exact bytes passed in, so the same XML that is stored or sent
    // must be given here.
    return u"%1/%2/%3/%4"_s.arg(a, sellerNip, issueDate.toString(u"dd-MM-yyyy"_s), sha256Base64Url(xml));
}

}  // namespace invoices::ksef
