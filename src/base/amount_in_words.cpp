#include "base/amount_in_words.h"

#include "store/errors.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace base {
namespace {

// Units and teens 0..19 (0 is empty); "piętnascie" is the one word with a Polish letter.
const std::array<const char*, 20> kJednosci{
    "",          "jeden",      "dwa",         "trzy",       "cztery",      "piec",         "szesc",
    "siedem",    "osiem",      "dziewiec",    "dziesiec",   "jedenascie",  "dwanascie",    "trzynascie",
    "czternascie", "piętnascie", "szesnascie", "siedemnascie", "osiemnascie", "dziewietnascie"};
const std::array<const char*, 10> kDziesiatki{"",           "dziesiec",      "dwadziescia",   "trzydziesci",
                                              "czterdziesci", "piecdziesiat", "szescdziesiat", "siedemdziesiat",
                                              "osiemdziesiat", "dziewiecdziesiat"};
const std::array<const char*, 10> kSetki{"",        "sto",      "dwiescie",  "trzysta",   "czterysta",
                                         "piecset", "szescset", "siedemset", "osiemset", "dziewiecset"};

// The three forms of a counted word: for one, for 2-4 (not 12-14), for the rest.
struct Formy {
    const char* jeden;
    const char* kilka;
    const char* wiele;
};
const Formy kTysiac{"tysiac", "tysiace", "tysiecy"};
const Formy kMilion{"milion", "miliony", "milionow"};
const Formy kMiliard{"miliard", "miliardy", "miliardow"};
const Formy kZloty{"zloty", "zlote", "zlotych"};
const Formy kGrosz{"grosz", "grosze", "groszy"};

// The form for a count n > 0: the "one" form only for exactly 1; the "many" form for 10-19 in
// the last two digits; otherwise the last digit decides (2-4 few, everything else many).
const char* forma(qint64 n, const Formy& f) {
    if (n == 1) return f.jeden;
    const qint64 r = n % 100;
    if (r >= 10 && r <= 19) return f.wiele;
    const qint64 u = n % 10;
    return u >= 2 && u <= 4 ? f.kilka : f.wiele;
}

void word(QString& out, const char* w) {
    out += QString::fromUtf8(w);
    out += QLatin1Char(' ');
}

// W3: 0..999, every word followed by one blank; empty for 0.
QString trzyCyfry(int n) {
    QString out;
    const int h = n / 100;
    const int t = n / 10 % 10;
    const int u = n % 10;
    const int r = n % 100;
    if (h > 0) word(out, kSetki[static_cast<size_t>(h)]);
    if (t >= 2) word(out, kDziesiatki[static_cast<size_t>(t)]);
    if (r >= 1 && r <= 19)
        word(out, kJednosci[static_cast<size_t>(r)]);
    else if (r >= 20 && u > 0)
        word(out, kJednosci[static_cast<size_t>(u)]);
    return out;
}

// A whole number below a trillion: each group of three digits with its word (one thousand is
// "jeden tysiac", with the word for one); empty for 0.
QString calosc(qint64 c) {
    QString out;
    const struct {
        qint64 dzielnik;
        const Formy* formy;
    } grupy[] = {{1000000000, &kMiliard}, {1000000, &kMilion}, {1000, &kTysiac}};
    for (const auto& g : grupy) {
        const qint64 k = c / g.dzielnik % 1000;
        if (k == 0) continue;
        out += trzyCyfry(static_cast<int>(k));
        word(out, forma(k, *g.formy));
    }
    out += trzyCyfry(static_cast<int>(c % 1000));
    return out;
}

// Rounds to the nearest whole number, halves to the even one.
double polowyDoParzystej(double v) {
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1;
}

}  // namespace

QString KwotaSlownie(double kwota) {
    if (std::isnan(kwota) || std::fabs(kwota) > kNajwiekszaKwotaSlownie)
        throw store::DbError(u"Kwoty %1 nie można zapisać słownie !!!"_s.arg(kwota, 0, 'f', 2));
    const double x = std::fabs(kwota);
    const double whole = std::floor(x);
    qint64 c = static_cast<qint64>(whole);
    qint64 g = static_cast<qint64>(polowyDoParzystej((x - whole) * 100.0));
    if (g == 100) {
        ++c;
        g = 0;
    }
    QString out;
    if (c > 0) {
        out += calosc(c);
        word(out, forma(c, kZloty));
    } else {
        out += u"zero zlotych "_s;
    }
    if (g > 0) {
        out += trzyCyfry(static_cast<int>(g));
        out += QString::fromUtf8(forma(g, kGrosz));
    } else {
        out += u"zero groszy"_s;
    }
    return out;
}

}  // namespace base
