#pragma once
// VAT codes and the VAT buckets of sales documents (delivery notes, VAT invoices): the rate of a
// code, the bucket it counts in, and the header totals built from the lines' net values — the net
// of each bucket, the VAT of each taxed bucket computed again from the bucket's net, the gross
// value. Two rules round the VAT of a bucket: the two-decimal text rounding of net × rate / 100,
// and Zaokraglij of net × rate factor; documents say which one they use.
#include <QString>
#include <QVariantMap>
#include <array>

namespace base {

// The rate of a VAT code: the whole number of its leading digits ("22" -> 22, "7 " -> 7,
// " 5" -> 5); a code that does not begin with a digit ("ZW", "N ", empty) has rate 0.
int vatRate(const QString& code);

// The buckets of a sales header, in the order of its columns.
enum class VatBucket { B22, B07, B05, B03, B00, ZW, N, None };

// 22 or 23 -> B22, 7 or 8 -> B07, 5 -> B05, 3 -> B03, "0" or "00" -> B00, "ZW" -> ZW, "N" -> N
// (case and surrounding blanks ignored); any other code counts in the net total only (None).
VatBucket bucketOf(const QString& code);

// The rates of the two main buckets chosen by the configuration `vvat`: 0 -> 7 % and 22 %,
// 1 -> 8 % and 23 %. The 5 % and 3 % buckets are fixed.
struct VatRates {
    int r07 = 7;
    int r22 = 22;
    static VatRates of(int vvat) { return vvat == 1 ? VatRates{8, 23} : VatRates{7, 22}; }
};

// The totals a sales header stores. There is no column for the net total or the VAT total:
// they are derived.
struct VatTotals {
    double nt22 = 0, nt07 = 0, nt05 = 0, nt03 = 0, nt00 = 0, ntzw = 0, ntn = 0;
    double vat22 = 0, vat7 = 0, vat5 = 0, vat3 = 0;
    double netto = 0;    // every line's net, lines of no bucket included
    double wartosc = 0;  // netto + vatTotal()

    double vatTotal() const { return vat3 + vat5 + vat7 + vat22; }
    bool operator==(const VatTotals&) const = default;
};

// How the VAT of a taxed bucket is computed from the bucket's net.
enum class BucketVatRule {
    TextRounding,  // two-decimal text rounding of net × rate / 100
    Zaokraglij,    // Zaokraglij(net × rate / 100 written as a factor (0.22), 2)
};

// Adds the lines' nets in the order given (the sums are plain floating-point sums, as the rules
// are defined on them) and computes the bucket VATs once at the end.
class VatTotalsBuilder {
public:
    void addNet(const QString& code, double net);
    VatTotals finish(BucketVatRule rule, int vvat) const;

private:
    std::array<double, 7> nets_{};  // by VatBucket up to N
    double netto_ = 0;
};

// The eleven stored columns as named parameters (":nt22" ... ":vat3") plus ":wartosc", for the
// INSERT or UPDATE of a header.
QVariantMap totalsParams(const VatTotals& t);
// "nt22 = :nt22, ..., vat3 = :vat3, wartosc = :wartosc" for an UPDATE of a header.
QString totalsAssignments();
// "nt22, ..., vat3, wartosc" and ":nt22, ..., :vat3, :wartosc" for an INSERT.
QString totalsColumnList();
QString totalsValueList();

}  // namespace base
