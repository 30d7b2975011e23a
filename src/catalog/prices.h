#pragma once
// The price arithmetic of a product: net price from the margin, gross price from the VAT rate,
// net from gross, the own shops' gross and net prices and the shop margin. Every step rounds with
// the two-decimal text rounding (base::roundText2) except the shop net price, which is kept
// unrounded.
#include <QString>
#include <optional>

namespace catalog {

// The VAT rate of a `gr_pod` text read as a whole number; a text that is not a whole number
// ("zw", "np", empty) counts as 0 %.
int vatRate(const QString& grPod);

// cena_sp = round2(cena_zak + cena_zak * marza / 100).
double netFromMargin(double cenaZak, double marza);
// vat = round2(rate * cena_sp / 100) when the rate is above 0, else 0; cena_b = round2(cena_sp + vat).
double grossFromNet(double cenaSp, const QString& grPod);
// factor = round2(rate / 100 + 1); cena_sp = round2(cena_b / factor).
double netFromGross(double cenaB, const QString& grPod);
// cena_bs = round2(cena_b + cena_b * MARZA_S / 100).
double shopGross(double cenaB, double marzaS);
// cena_ns = cena_bs / (rate / 100 + 1), not rounded.
double shopNet(double cenaBs, const QString& grPod);

// The shop margin (cena_bs / cena_b - 1) * 100 written with at most 5 significant digits and
// at most 2 decimals and read back. Refusal when a price is missing: `error` holds the message
// and `field` the column to focus ("cena_b" or "cena_bs").
struct ShopMargin {
    std::optional<double> value;
    QString error;
    QString field;
};
ShopMargin shopMargin(double cenaB, double cenaBs);

// The prices of one product as the editors hold them.
struct Prices {
    double cenaZak = 0;  // purchase price, or the material price of a finished good or semi-product
    double marza = 0;
    double cenaSp = 0;   // net selling price
    double cenaB = 0;    // gross selling price
    double marzaS = 0;   // shop margin
    double cenaBs = 0;   // shop gross price
    double cenaNs = 0;   // shop net price, always derived from cenaBs
};

// "Przelicz ceny" (F2): net from margin, then gross, then (withShop: finished goods) the shop
// gross price from the wholesale gross price and with it the shop net price.
void recalculate(Prices& p, const QString& grPod, bool withShop);

}  // namespace catalog
