/*
 * Encodes EAN-13 bar codes. eanCheckDigit computes the weighted check digit, and validEan13 checks
 * length, digits and check digit on the trimmed text. ean13Modules uses validEan13 as a gate, then
 * joins the guard patterns with the seven-module codes of the digits, taking each left digit from
 * the L or G table by the parity pattern of the first digit.
 */
#include "labels/ean.h"

namespace labels {

namespace {

const char* const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                            "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kR[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                            "1001110", "1010000", "1000100", "1001000", "1110100"};
// The first digit is carried by the pattern of odd (L) and even (G) codes of the left half.
const char* const kParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// True only for exactly n characters, each an ASCII digit 0 to 9.
bool digits(const QString& t, qsizetype n) {
    if (t.size() != n) return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

int eanCheckDigit(const QString& twelveDigits) {
    int sum = 0;
    // Weights alternate 1, 3, 1 ... from the first digit, and a shorter text stops the loop early.
    // Example 590123412345: the odd positions give 5+0+2+4+2+4 = 17, the even positions
    // 3×(9+1+3+1+3+5) = 66, so the sum is 83 and the check digit (10−3)%10 = 7. The outer %10
    // turns a result of 10 into 0.
    for (qsizetype i = 0; i < 12 && i < twelveDigits.size(); ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

bool validEan13(const QString& ean) {
    const QString t = ean.trimmed();
    return digits(t, 13) && eanCheckDigit(t.left(12)) == t.at(12).digitValue();
}

QString ean13Modules(const QString& ean) {
    if (!validEan13(ean)) return {};
    const QString t = ean.trimmed();
    // The first digit is drawn by no bars of its own; it only chooses the parity pattern of the
    // six left digits.
    const char* parity = kParity[t.at(0).digitValue()];
    QString m = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i) {
        const int d = t.at(i).digitValue();
        m += QLatin1String(parity[i - 1] == 'L' ? kL[d] : kG[d]);
    }
    // The centre guard sits between the halves: 3 + 6×7 + 5 + 6×7 + 3 gives the 95 modules.
    m += QLatin1String("01010");
    for (int i = 7; i <= 12; ++i) m += QLatin1String(kR[t.at(i).digitValue()]);
    m += QLatin1String("101");
    return m;
}

}  // namespace labels
