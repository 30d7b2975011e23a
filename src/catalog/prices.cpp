/*
 * Implements the price formulas declared in the header as plain functions over doubles.
 * recalculate chains them in order: net from margin, gross from net, then with withShop the shop
 * gross and the shop net. Each step therefore works on the rounded result of the one before.
 */
#include "catalog/prices.h"

#include "base/helpers.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace catalog {

using base::roundText2;

int vatRate(const QString& grPod) {
    bool ok = false;
    // For example, " 23 " gives 23, while "zw" or an empty text fails the conversion and gives 0.
    const int rate = grPod.trimmed().toInt(&ok);
    return ok ? rate : 0;
}

double netFromMargin(double cenaZak, double marza) { return roundText2(cenaZak + cenaZak * marza / 100.0); }

double grossFromNet(double cenaSp, const QString& grPod) {
    const int rate = vatRate(grPod);
    // Example: cena_sp 10.00 at rate 23 gives vat round2(2.3) = 2.30 and cena_b 12.30.
    const double vat = rate > 0 ? roundText2(rate * cenaSp / 100.0) : 0.0;
    return roundText2(cenaSp + vat);
}

double netFromGross(double cenaB, const QString& grPod) {
    // The factor is rounded too: rate 23 gives 1.23, and 12.30 / 1.23 gives 10.00. Rate 0 gives
    // factor 1.
    const double factor = roundText2(vatRate(grPod) / 100.0 + 1.0);
    return roundText2(cenaB / factor);
}

double shopGross(double cenaB, double marzaS) { return roundText2(cenaB + cenaB * marzaS / 100.0); }

double shopNet(double cenaBs, const QString& grPod) { return cenaBs / (vatRate(grPod) / 100.0 + 1.0); }

ShopMargin shopMargin(double cenaB, double cenaBs) {
    if (cenaB == 0) return {std::nullopt, u"Brak ceny detalicznej BRUTTO !"_s, u"cena_b"_s};
    if (cenaBs == 0) return {std::nullopt, u"Brak ceny detalicznej NETTO !"_s, u"cena_bs"_s};
    const double m = (cenaBs / cenaB - 1.0) * 100.0;
    // Five significant digits, of which at most two after the point: the whole digits decide
    // how many decimals are left.
    const double whole = std::fabs(m) < 1.0 ? 1.0 : std::floor(std::log10(std::fabs(m))) + 1.0;
    const int decimals = static_cast<int>(std::clamp(5.0 - whole, 0.0, 2.0));
    return {base::roundText(m, decimals), {}, {}};
}

void recalculate(Prices& p, const QString& grPod, bool withShop) {
    p.cenaSp = netFromMargin(p.cenaZak, p.marza);
    p.cenaB = grossFromNet(p.cenaSp, grPod);
    if (withShop) {
        p.cenaBs = shopGross(p.cenaB, p.marzaS);
        // Without withShop, cenaBs and cenaNs keep the values they had.
        p.cenaNs = shopNet(p.cenaBs, grPod);
    }
}

}  // namespace catalog
