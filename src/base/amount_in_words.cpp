#include "base/amount_in_words.h"

#include "store/errors.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace base {
namespace {

// The words of one spelling: the printouts' own (no Polish letters but "piętnascie") or the
// Polish spelling of report forms.
struct Formy {
    const char* jeden;
    const char* kilka;
    const char* wiele;
};
struct Slowa {
    std::array<const char*, 20> jednosci;  // 0..19 (0 is empty)
    std::array<const char*, 10> dziesiatki;
    std::array<const char*, 10> setki;
    Formy tysiac, milion, miliard, zloty, grosz;
    const char* zeroZlotych;
    const char* zeroGroszy;
};

// "piętnascie" is the one word of the printouts' spelling with a Polish letter.
const Slowa kBezPolskich{
    {"",          "jeden",      "dwa",         "trzy",       "cztery",      "piec",         "szesc",
     "siedem",    "osiem",      "dziewiec",    "dziesiec",   "jedenascie",  "dwanascie",    "trzynascie",
     "czternascie", "piętnascie", "szesnascie", "siedemnascie", "osiemnascie", "dziewietnascie"},
    {"", "dziesiec", "dwadziescia", "trzydziesci", "czterdziesci", "piecdziesiat", "szescdziesiat", "siedemdziesiat",
     "osiemdziesiat", "dziewiecdziesiat"},
    {"", "sto", "dwiescie", "trzysta", "czterysta", "piecset", "szescset", "siedemset", "osiemset", "dziewiecset"},
    {"tysiac", "tysiace", "tysiecy"},
    {"milion", "miliony", "milionow"},
    {"miliard", "miliardy", "miliardow"},
    {"zloty", "zlote", "zlotych"},
    {"grosz", "grosze", "groszy"},
    "zero zlotych ",
    "zero groszy"};

const Slowa kPolskie{
    {"",           "jeden",       "dwa",          "trzy",        "cztery",      "pięć",         "sześć",
     "siedem",     "osiem",       "dziewięć",     "dziesięć",    "jedenaście",  "dwanaście",    "trzynaście",
     "czternaście", "piętnaście", "szesnaście",   "siedemnaście", "osiemnaście", "dziewiętnaście"},
    {"", "dziesięć", "dwadzieścia", "trzydzieści", "czterdzieści", "pięćdziesiąt", "sześćdziesiąt", "siedemdziesiąt",
     "osiemdziesiąt", "dziewięćdziesiąt"},
    {"", "sto", "dwieście", "trzysta", "czterysta", "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"},
    {"tysiąc", "tysiące", "tysięcy"},
    {"milion", "miliony", "milionów"},
    {"miliard", "miliardy", "miliardów"},
    {"złoty", "złote", "złotych"},
    {"grosz", "grosze", "groszy"},
    "zero złotych ",
    "zero groszy"};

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
QString trzyCyfry(const Slowa& w, int n) {
    QString out;
    const int h = n / 100;
    const int t = n / 10 % 10;
    const int u = n % 10;
    const int r = n % 100;
    if (h > 0) word(out, w.setki[static_cast<size_t>(h)]);
    if (t >= 2) word(out, w.dziesiatki[static_cast<size_t>(t)]);
    if (r >= 1 && r <= 19)
        word(out, w.jednosci[static_cast<size_t>(r)]);
    else if (r >= 20 && u > 0)
        word(out, w.jednosci[static_cast<size_t>(u)]);
    return out;
}

// A whole number below a trillion: each group of three digits with its word (one thousand is
// "jeden tysiac", with the word for one); empty for 0.
QString calosc(const Slowa& w, qint64 c) {
    QString out;
    const struct {
        qint64 dzielnik;
        const Formy* formy;
    } grupy[] = {{1000000000, &w.miliard}, {1000000, &w.milion}, {1000, &w.tysiac}};
    for (const auto& g : grupy) {
        const qint64 k = c / g.dzielnik % 1000;
        if (k == 0) continue;
        out += trzyCyfry(w, static_cast<int>(k));
        word(out, forma(k, *g.formy));
    }
    out += trzyCyfry(w, static_cast<int>(c % 1000));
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

QString slownie(const Slowa& w, double kwota) {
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
        out += calosc(w, c);
        word(out, forma(c, w.zloty));
    } else {
        out += QString::fromUtf8(w.zeroZlotych);
    }
    if (g > 0) {
        out += trzyCyfry(w, static_cast<int>(g));
        out += QString::fromUtf8(forma(g, w.grosz));
    } else {
        out += QString::fromUtf8(w.zeroGroszy);
    }
    return out;
}

}  // namespace

QString KwotaSlownie(double kwota) { return slownie(kBezPolskich, kwota); }

QString KwotaSlowniePoPolsku(double kwota) { return slownie(kPolskie, kwota); }

}  // namespace base
