/*
 * Converts between three single-byte code pages and Unicode. Each page is described by a 128-entry
 * table for the bytes 0x80-0xFF; the bytes below 0x80 stand for themselves in every page. Decoding
 * reads that table directly. Encoding and the UTF-8 path use lookup tables derived from it on
 * first use, kept in function-local statics: a 64K reverse table per page and a 128-entry UTF-8
 * table per page. A character that a page cannot hold becomes kUnmappable when encoded and can be
 * counted.
 */
#include "store/codepages.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace store {
namespace {

// The upper halves (bytes 0x80-0xFF) as Unicode.
constexpr char16_t kWin1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr char16_t kDos852[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// Mazovia: code page 437 with the eighteen Polish letters in place of the Western ones.
constexpr char16_t kMazovia[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x0105, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x0107, 0x00C4, 0x0104,
    0x0118, 0x0119, 0x0142, 0x00F4, 0x00F6, 0x0106, 0x00FB, 0x00F9,
    0x015A, 0x00D6, 0x00DC, 0x00A2, 0x0141, 0x00A5, 0x015B, 0x0192,
    0x0179, 0x017B, 0x00F3, 0x00D3, 0x0144, 0x0143, 0x017A, 0x017C,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Each table is indexed by the byte minus 0x80. A value outside the enum falls back to the
// Windows-1250 table.
const char16_t* upperHalf(CodePage cp) {
    switch (cp) {
    case CodePage::Windows1250: return kWin1250;
    case CodePage::Dos852: return kDos852;
    case CodePage::Mazovia: return kMazovia;
    }
    return kWin1250;
}

// Reverse tables, built once per page: for every UTF-16 unit the byte, 0 when unmappable.
using Reverse = std::array<unsigned char, 0x10000>;

// The first call builds the tables of all three pages at once. C++ runs this static initialisation
// only once, even across threads, and the tables live until the program exits.
const Reverse& reverse(CodePage cp) {
    static const auto build = [](CodePage page) {
        auto r = std::make_unique<Reverse>();
        r->fill(0);
        // The loop starts at 1, so entry 0 stays 0 for U+0000 as well; fromUnicode and encode tell
        // NUL from an unmappable character by testing the character itself.
        for (unsigned b = 1; b < 0x80; ++b) (*r)[b] = static_cast<unsigned char>(b);
        const char16_t* up = upperHalf(page);
        // Upper-half entry i points back to byte 0x80 + i.
        for (unsigned b = 0; b < 0x80; ++b) (*r)[up[b]] = static_cast<unsigned char>(0x80 + b);
        return r;
    };
    static const std::unique_ptr<Reverse> tables[3] = {build(CodePage::Windows1250), build(CodePage::Dos852),
                                                       build(CodePage::Mazovia)};
    // The index is the enum's value, so the array order must follow the declaration order of
    // CodePage.
    return *tables[static_cast<int>(cp)];
}

// UTF-8 of the upper halves, built once per page: up to 3 bytes and the length.
struct Utf8Byte {
    // Only the first size bytes are meaningful.
    char bytes[3];
    // 2 or 3, by the branch taken below.
    unsigned char size;
};
using Utf8Table = std::array<Utf8Byte, 128>;

const Utf8Table& utf8Table(CodePage cp) {
    static const auto build = [](CodePage page) {
        Utf8Table t{};
        const char16_t* up = upperHalf(page);
        for (int i = 0; i < 128; ++i) {
            const unsigned c = up[i];
            Utf8Byte& u = t[static_cast<size_t>(i)];
            // Example: 0x0105 gives the two bytes 0xC4 0x85, and 0x2013 gives the three bytes 0xE2
            // 0x80 0x93.
            if (c < 0x800) {
                u.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
                u.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
                u.size = 2;
            } else {
                u.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
                u.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                u.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
                u.size = 3;
            }
        }
        return t;
    };
    static const Utf8Table tables[3] = {build(CodePage::Windows1250), build(CodePage::Dos852), build(CodePage::Mazovia)};
    return tables[static_cast<int>(cp)];
}

}  // namespace

// Reads the upper-half table directly, so it never builds the reverse tables.
char16_t toUnicode(unsigned char byte, CodePage cp) {
    return byte < 0x80 ? char16_t(byte) : upperHalf(cp)[byte - 0x80];
}

// The first call builds the reverse tables. A character the page lacks returns 0 with *ok false;
// U+0000 returns 0 with *ok true.
unsigned char fromUnicode(char16_t ch, CodePage cp, bool* ok) {
    const unsigned char b = reverse(cp)[ch];
    if (ok) *ok = b != 0 || ch == 0;
    return b;
}

// One character per byte, so the result has exactly size characters, and no byte fails to decode.
QString decode(const char* data, qsizetype size, CodePage cp) {
    QString out(size, Qt::Uninitialized);
    QChar* o = out.data();
    const char16_t* up = upperHalf(cp);
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        o[i] = QChar(b < 0x80 ? char16_t(b) : up[b - 0x80]);
    }
    return out;
}

QString decode(const QByteArray& bytes, CodePage cp) { return decode(bytes.constData(), bytes.size(), cp); }

QByteArray encode(const QString& text, CodePage cp, int* unmapped) {
    // One UTF-16 unit gives at most one byte, so text.size() bytes are enough. A surrogate pair
    // takes two units but writes one byte, so the array is cut back to the bytes actually written.
    QByteArray out(text.size(), Qt::Uninitialized);
    const Reverse& r = reverse(cp);
    int bad = 0;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        unsigned char b = r[c];
        if (b == 0 && c != 0) {
            b = static_cast<unsigned char>(kUnmappable);
            ++bad;
            // A character outside the basic plane is one character, written once.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        }
        out[n++] = static_cast<char>(b);
    }
    out.truncate(n);
    if (unmapped) *unmapped = bad;
    return out;
}

// Appends to whatever out already holds: bytes below 0x80 are copied as they are, the others come
// from the UTF-8 table, and no QString is built along the way.
void appendUtf8(std::string& out, const char* data, size_t size, CodePage cp) {
    const Utf8Table& t = utf8Table(cp);
    for (size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            const Utf8Byte& u = t[b - 0x80];
            out.append(u.bytes, u.size);
        }
    }
}

// The name is trimmed and lower-cased, so " CP852 " is accepted. *out is written only on success
// and may be null, which lets a caller just test a name.
bool codePageFromName(const QString& name, CodePage* out) {
    const QString n = name.trimmed().toLower();
    CodePage cp;
    if (n == QLatin1String("1250") || n == QLatin1String("cp1250") || n == QLatin1String("windows-1250") ||
        n == QLatin1String("win1250"))
        cp = CodePage::Windows1250;
    else if (n == QLatin1String("852") || n == QLatin1String("cp852") || n == QLatin1String("dos852") ||
             n == QLatin1String("ibm852"))
        cp = CodePage::Dos852;
    else if (n == QLatin1String("mazovia") || n == QLatin1String("620") || n == QLatin1String("cp620"))
        cp = CodePage::Mazovia;
    else
        return false;
    if (out) *out = cp;
    return true;
}

// Empty for a value outside the enum.
QString codePageName(CodePage cp) {
    switch (cp) {
    case CodePage::Windows1250: return u"Windows-1250"_s;
    case CodePage::Dos852: return u"DOS 852"_s;
    case CodePage::Mazovia: return u"Mazovia"_s;
    }
    return {};
}

}  // namespace store
