/*
 * Sorts VAT codes into the header buckets and turns the lines' nets into the stored totals.
 * VatTotalsBuilder takes one addNet call per line; finish then derives each taxed bucket's VAT
 * once from its summed net, using the chosen rounding rule and rates. totalsParams and the three
 * SQL text helpers all walk the same kColumns array, so column names and placeholders keep one
 * order.
 */
#include "base/vat.h"

#include "base/helpers.h"

using namespace Qt::StringLiterals;

namespace base {

int vatRate(const QString& code) {
    const QString c = code.trimmed();
    int rate = 0;
    for (QChar ch : c) {
        if (!ch.isDigit()) break;
        rate = rate * 10 + ch.digitValue();
        // The cap keeps rate from overflowing int on a long run of digits: "12345" gives 1, 12,
        // 123, then stops at 1234.
        if (rate > 1000) break;  // no rate is that high; a long run of digits stays harmless
    }
    return rate;
}

VatBucket bucketOf(const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (c == "ZW"_L1) return VatBucket::ZW;
    if (c == "N"_L1) return VatBucket::N;
    if (c.isEmpty() || !c.at(0).isDigit()) return VatBucket::None;
    switch (vatRate(c)) {
    case 22:
    case 23: return VatBucket::B22;
    case 7:
    case 8: return VatBucket::B07;
    case 5: return VatBucket::B05;
    case 3: return VatBucket::B03;
    // Rate 0 also comes from codes such as "0a" or "000", but only "0" and "00" count in the 0 %
    // bucket.
    case 0: return (c == "0"_L1 || c == "00"_L1) ? VatBucket::B00 : VatBucket::None;
    default: return VatBucket::None;
    }
}

void VatTotalsBuilder::addNet(const QString& code, double net) {
    netto_ += net;
    const VatBucket b = bucketOf(code);
    // Codes of no bucket still count in netto_, so netto can exceed the sum of the bucket nets.
    if (b != VatBucket::None) nets_[static_cast<size_t>(b)] += net;
}

VatTotals VatTotalsBuilder::finish(BucketVatRule rule, int vvat) const {
    VatTotals t;
    t.nt22 = nets_[size_t(VatBucket::B22)];
    t.nt07 = nets_[size_t(VatBucket::B07)];
    t.nt05 = nets_[size_t(VatBucket::B05)];
    t.nt03 = nets_[size_t(VatBucket::B03)];
    t.nt00 = nets_[size_t(VatBucket::B00)];
    t.ntzw = nets_[size_t(VatBucket::ZW)];
    t.ntn = nets_[size_t(VatBucket::N)];
    t.netto = netto_;
    const VatRates r = VatRates::of(vvat);
    // The text rounding multiplies by the rate and divides by 100; Zaokraglij multiplies by the
    // rate as a factor. The two differ on a net whose VAT lies near a half grosz (0.30 at 5 %).
    const auto vat = [rule](double net, int rate, double factor) {
        if (rule == BucketVatRule::TextRounding) return base::roundText2(net * rate / 100);
        return base::Zaokraglij(net * factor, 2);
    };
    t.vat3 = vat(t.nt03, 3, 0.03);
    t.vat5 = vat(t.nt05, 5, 0.05);
    // With vvat 1 the 7 bucket is taxed at 8 and the 22 bucket at 23, and the factor follows
    // whichever rate is chosen.
    t.vat7 = vat(t.nt07, r.r07, r.r07 == 8 ? 0.08 : 0.07);
    t.vat22 = vat(t.nt22, r.r22, r.r22 == 23 ? 0.23 : 0.22);
    t.wartosc = t.netto + t.vatTotal();
    return t;
}

namespace {
// This order must match the values array in totalsParams, which pairs the two by index.
const char* const kColumns[] = {"nt22", "nt07", "nt05", "nt03", "nt00", "ntzw", "ntn",
                                "vat22", "vat7", "vat5", "vat3", "wartosc"};
}

QVariantMap totalsParams(const VatTotals& t) {
    const double values[] = {t.nt22, t.nt07, t.nt05, t.nt03, t.nt00, t.ntzw, t.ntn,
                             t.vat22, t.vat7, t.vat5, t.vat3, t.wartosc};
    QVariantMap m;
    for (size_t i = 0; i < std::size(values); ++i) m.insert(u":"_s + QLatin1String(kColumns[i]), values[i]);
    return m;
}

QString totalsAssignments() {
    QStringList out;
    for (const char* c : kColumns) out << QLatin1String(c) + u" = :"_s + QLatin1String(c);
    return out.join(u", "_s);
}

QString totalsColumnList() {
    QStringList out;
    for (const char* c : kColumns) out << QLatin1String(c);
    return out.join(u", "_s);
}

QString totalsValueList() {
    QStringList out;
    for (const char* c : kColumns) out << u":"_s + QLatin1String(c);
    return out.join(u", "_s);
}

}  // namespace base
