#include "base/helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace base {
namespace {

// Correctly rounded fixed notation of the C locale (ties to even on exact halves), whatever
// the process locale is.
std::string toFixed(double value, int decimals) {
    std::string buf(std::size_t(320 + decimals), '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    buf.resize(std::size_t(r.ptr - buf.data()));
    return buf;
}

// The value in scientific notation with `decimals` digits after the point, correctly rounded.
std::string toScientific(double value, int decimals) {
    std::string buf(64, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, decimals);
    buf.resize(std::size_t(r.ptr - buf.data()));
    return buf;
}

// Adds one unit in the last place to the magnitude of a fixed-notation number ("-2.49" gives
// "-2.50", "9.99" gives "10.00").
void incrementMagnitude(std::string& s) {
    const std::size_t first = (!s.empty() && s.front() == '-') ? 1 : 0;
    for (std::size_t i = s.size(); i-- > first;) {
        if (s[i] == '.') continue;
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    s.insert(first, 1, '1');
}

}  // namespace

double Zaokraglij(double value, int decimals) {
    const int n = std::clamp(decimals, 0, 255);
    const double f = std::pow(10.0, n);
    const double scaled = value * f;
    // Past 2^52 a double has no fraction left to round (and infinities and NaN stay as they are).
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
    double result;
    if (value > 0) {
        const double y = scaled + 0.000000001;
        const double t = std::trunc(y);
        result = (y - t >= 0.5) ? (t + 1) / f : t / f;
    } else {
        const double y = scaled - 0.000000001;
        const double t = std::trunc(y);
        result = (y - t > -0.5) ? t / f : (t - 1) / f;
    }
    return result + 0.0;  // -0.0 + 0.0 is +0.0
}

QString formatFixed(double value, int decimals) {
    const int d = std::clamp(decimals, 0, 300);
    if (!std::isfinite(value)) return QString::fromLatin1(std::isnan(value) ? "nan" : "inf");
    std::string s;
    // A value lies exactly halfway between two results only when it is an odd multiple of
    // 2^-(d+1); multiplying by a power of two is exact, so the test is exact too.
    const double scaled = std::ldexp(value, d + 1);
    const bool half = std::isfinite(scaled) && std::trunc(scaled) == scaled && std::fmod(scaled, 2.0) != 0.0;
    if (half) {
        s = toFixed(value, d + 1);  // exact: the value has d + 1 decimals, the last one 5
        s.pop_back();
        if (d == 0) s.pop_back();  // the decimal point
        incrementMagnitude(s);
    } else {
        s = toFixed(value, d);
    }
    if (!s.empty() && s.front() == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString formatNumber(double value, int width, int decimals) {
    return Wypelnij(u"L"_s, formatFixed(value, decimals), width);
}

QString formatGeneral(double value) {
    if (std::isnan(value)) return u"NAN"_s;
    if (std::isinf(value)) return value < 0 ? u"-INF"_s : u"INF"_s;
    if (value == 0) return u"0"_s;
    // The digits of the value rounded to 15 significant ones, and its decimal exponent.
    std::string sci = toScientific(value, 14);  // "-d.ddddddddddddddde+XX"
    const std::size_t e = sci.find('e');
    const int exponent = std::stoi(sci.substr(e + 1));
    const bool negative = sci.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += ',' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0," + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + ',' + digits.substr(whole);
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString formatGrouped(double value, int width, int decimals) {
    QString s = formatFixed(value, decimals);
    if (!std::isfinite(value)) return Wypelnij(u"L"_s, s, width);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    if (point >= 0) s[point] = QLatin1Char(',');
    const qsizetype first = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = (point >= 0 ? point : s.size()) - 3; i > first; i -= 3) s.insert(i, QChar(0x00A0));
    return Wypelnij(u"L"_s, s, width);
}

double roundText(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return formatFixed(value, decimals).toDouble();
}

QString Wypelnij(const QString& side, const QString& text, int width, QChar fill) {
    if (text.size() >= width) return text;
    const QString pad(width - text.size(), fill);
    return side == QLatin1String("L") ? pad + text : text + pad;
}

QString Centruj(const QString& text, int width) {
    const qsizetype blanks = (width - text.trimmed().size()) / 2;
    return blanks > 0 ? QString(blanks, QLatin1Char(' ')) + text : text;
}

}  // namespace base
