/*
 * Reads and writes dBase tables held as files. Reader loads the table, and its memo file when a
 * memo field exists, fully into memory; parseHeader checks the header against the file size and
 * gives each field its byte offset, next() moves over records skipping deleted ones, and value()
 * turns one field's bytes into a typed Value through the parse functions and memo(). Writer takes
 * C, N, D, L and M fields, fills one record buffer through the set functions, writes it with
 * appendRecord and blanks it again. It writes to files with the suffix .nowy, which finish()
 * completes and renames over the targets, while a Writer destroyed unfinished removes them.
 */
#include "store/dbase.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace store::dbase {
namespace {

// Each byte goes through unsigned char, so bytes of 0x80 and above are not sign-extended; le takes
// the least significant byte first, be the most significant.
quint16 le16(const char* p) {
    return static_cast<quint16>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
quint32 le32(const char* p) {
    return static_cast<quint32>(static_cast<unsigned char>(p[0])) |
           (static_cast<quint32>(static_cast<unsigned char>(p[1])) << 8) |
           (static_cast<quint32>(static_cast<unsigned char>(p[2])) << 16) |
           (static_cast<quint32>(static_cast<unsigned char>(p[3])) << 24);
}
quint32 be32(const char* p) {
    return (static_cast<quint32>(static_cast<unsigned char>(p[0])) << 24) |
           (static_cast<quint32>(static_cast<unsigned char>(p[1])) << 16) |
           (static_cast<quint32>(static_cast<unsigned char>(p[2])) << 8) |
           static_cast<quint32>(static_cast<unsigned char>(p[3]));
}
quint16 be16(const char* p) {
    return static_cast<quint16>((static_cast<unsigned char>(p[0]) << 8) | static_cast<unsigned char>(p[1]));
}
// Only the low 16 bits of v are stored.
void putLe16(char* p, quint32 v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}
void putLe32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// NUL counts as padding as well as a space, since fields may be filled with zero bytes.
bool blankChar(char c) { return c == ' ' || c == '\0'; }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The raw field decoded and trimmed, for error messages.
QString shown(std::string_view raw, CodePage cp) {
    return decode(raw.data(), static_cast<qsizetype>(raw.size()), cp).trimmed();
}

// Version bytes of the tables this reader understands: dBase III and IV (with and without
// memo, with SQL tables), FoxBase and FoxPro, Visual FoxPro.
bool knownVersion(quint8 v) {
    switch (v) {
    case 0x02: case 0x03: case 0x30: case 0x31: case 0x32: case 0x43: case 0x63: case 0x83:
    case 0x8B: case 0x8E: case 0xB3: case 0xCB: case 0xE5: case 0xF5: case 0xFB:
        return true;
    default:
        return false;
    }
}

QByteArray readFile(const QString& path, const QString& what) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(u"Nie można otworzyć pliku %1 (%2): %3"_s.arg(native(path), what, f.errorString()));
    QByteArray data = f.readAll();
    // readAll can return a short buffer on a read error, so the error state is checked after it.
    if (f.error() != QFileDevice::NoError)
        throw DbError(u"Błąd odczytu pliku %1: %2"_s.arg(native(path), f.errorString()));
    return data;
}

// The memo file beside a table: same base name, extension .dbt or .fpt, any case.
QString findMemoFile(const QString& dbfPath, bool* fpt) {
    const QFileInfo fi(dbfPath);
    const QDir dir = fi.absoluteDir();
    const QString base = fi.completeBaseName();
    // The .dbt name is tried before .fpt; for each, the exact name first, then a case-insensitive
    // scan of the directory for file systems that tell case apart.
    for (const char* ext : {"dbt", "fpt"}) {
        const QString want = base + QLatin1Char('.') + QLatin1String(ext);
        if (QFileInfo::exists(dir.filePath(want))) {
            *fpt = qstrcmp(ext, "fpt") == 0;
            return dir.filePath(want);
        }
        const QStringList found = dir.entryList({want}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& n : found)
            if (n.compare(want, Qt::CaseInsensitive) == 0) {
                *fpt = qstrcmp(ext, "fpt") == 0;
                return dir.filePath(n);
            }
    }
    return {};
}

}  // namespace

// ---- code pages of the language-driver byte ----

bool codePageOfLanguageDriver(quint8 ldid, CodePage* out) {
    // Only the drivers below are recognised; any other byte returns false and leaves out
    // unchanged, and out may be null to test recognition alone.
    CodePage cp;
    switch (ldid) {
    case 0xC8:  // Eastern European Windows
    case 0x9B:  // Czech Windows (FoxPro)
        cp = CodePage::Windows1250;
        break;
    case 0x64:  // Eastern European MS-DOS
    case 0x1F:  // Czech OEM
    case 0x22:  // Hungarian OEM
    case 0x23:  // Polish OEM (dBase PLK 852)
    case 0x40:  // Romanian OEM
    case 0x87:  // Slovenian OEM
        cp = CodePage::Dos852;
        break;
    case 0x69:  // Mazovia (Polish) MS-DOS, code page 620
        cp = CodePage::Mazovia;
        break;
    default:
        return false;
    }
    if (out) *out = cp;
    return true;
}

quint8 languageDriverOf(CodePage cp) {
    switch (cp) {
    case CodePage::Windows1250: return 0xC8;
    case CodePage::Dos852: return 0x64;
    case CodePage::Mazovia: return 0x69;
    }
    // Reached only for a value outside the enumerators.
    return 0xC8;
}

// ---- value parsing ----

QVariant Value::toVariant() const {
    // Dates travel as their yyyy-mm-dd text and logical values as 0 or 1 in integer.
    switch (type) {
    case Type::Null: return {};
    case Type::Text:
    case Type::Date: return text;
    case Type::Integer:
    case Type::Logical: return integer;
    case Type::Real: return real;
    }
    return {};
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && blankChar(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trimRight(s);
    while (!s.empty() && blankChar(s.front())) s.remove_prefix(1);
    return s;
}

Number numberFromDouble(double v) {
    Number n;
    // negative stays false for zero, even for -0.0.
    n.negative = std::signbit(v) && v != 0;
    n.real = v;
    const double a = std::fabs(v);
    const double ip = std::floor(a);
    // exact only for whole values below about 9.2e18, which fit qint64.
    if (ip == a && a < 9.2e18) {
        n.exact = true;
        n.integer = static_cast<qint64>(v);
    }
    char buf[400];
    // The digit counts come from a ten-decimal rendering: 12.5 prints as 12.5000000000, giving
    // intDigits 2 and fracDigits 1, and 0.25 gives intDigits 0 and fracDigits 2; digits past the
    // tenth decimal are not counted.
    const int len = std::snprintf(buf, sizeof buf, "%.10f", a);
    if (len <= 0 || len >= static_cast<int>(sizeof buf)) return n;
    const char* dot = std::strchr(buf, '.');
    const char* p = buf;
    while (*p == '0' && p + 1 < dot) ++p;
    n.intDigits = (dot - p == 1 && *p == '0') ? 0 : static_cast<int>(dot - p);
    int last = 0;
    for (int i = 1; dot[i]; ++i)
        if (dot[i] != '0') last = i;
    n.fracDigits = last;
    return n;
}

Parse parseNumber(std::string_view text, Number* out) {
    std::string_view s = trim(text);
    if (s.empty()) return Parse::Null;
    char buf[64];
    // Text of 64 characters or more is Bad, so the rest always fits buf with its terminator.
    if (s.size() >= sizeof buf) return Parse::Bad;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        ++i;
    }
    const size_t intStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    const size_t intEnd = i;
    size_t fracStart = i, fracEnd = i;
    if (i < s.size() && s[i] == '.') {
        fracStart = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        fracEnd = i;
    }
    // A sign or dot alone, as in "-" or "+.", is Bad; "5." and ".5" are accepted.
    if (intEnd == intStart && fracEnd == fracStart) return Parse::Bad;  // no digit at all
    bool exponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t expStart = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == expStart) return Parse::Bad;
    }
    // Anything left after the number, as in 12a, makes it Bad.
    if (i != s.size()) return Parse::Bad;

    // from_chars takes no leading '+'.
    const std::string_view body = s.substr(s[0] == '+' ? 1 : 0);
    std::memcpy(buf, body.data(), body.size());
    buf[body.size()] = '\0';
    double d = 0;
    const auto r = std::from_chars(buf, buf + body.size(), d);
    // from_chars reads the whole text once more and rejects a value that overflows to infinity.
    if (r.ec != std::errc() || r.ptr != buf + body.size() || !std::isfinite(d)) return Parse::Bad;
    // With an exponent the written digits are not the value's, so the counts come from the value:
    // 1e3 gives integer 1000, exact.
    if (exponent) {
        *out = numberFromDouble(d);
        return Parse::Ok;
    }
    Number n;
    n.negative = neg;
    n.real = d;
    // Example: -007.50 skips the two leading zeros for intDigits 1, fracDigits 1 as the trailing
    // zero is not counted, real -7.5, and it is not exact because a fraction digit is nonzero.
    size_t lead = intStart;
    while (lead < intEnd && s[lead] == '0') ++lead;
    n.intDigits = static_cast<int>(intEnd - lead);
    int last = 0;
    for (size_t k = fracStart; k < fracEnd; ++k)
        if (s[k] != '0') last = static_cast<int>(k - fracStart + 1);
    n.fracDigits = last;
    // Whole numbers of at most 18 digits are built digit by digit, so no precision is lost through
    // the double; 007.00 is whole, integer 7.
    if (last == 0 && n.intDigits <= 18) {
        qint64 v = 0;
        for (size_t k = lead; k < intEnd; ++k) v = v * 10 + (s[k] - '0');
        n.integer = neg ? -v : v;
        n.exact = true;
    }
    if (n.intDigits == 0 && n.fracDigits == 0) n.negative = false;  // "-0"
    *out = n;
    return Parse::Ok;
}

Parse parseDate(std::string_view text, char out[10]) {
    const std::string_view s = trim(text);
    if (s.empty()) return Parse::Null;
    if (s.size() != 8) return Parse::Bad;
    bool zeros = true;
    for (char c : s) {
        if (c < '0' || c > '9') return Parse::Bad;
        if (c != '0') zeros = false;
    }
    // An all-zero date reads as null, like a blank one.
    if (zeros) return Parse::Null;
    const int y = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
    const int m = (s[4] - '0') * 10 + (s[5] - '0');
    const int d = (s[6] - '0') * 10 + (s[7] - '0');
    // QDate refuses impossible dates, such as month 13 or day 31 of a 30-day month; year 0 is
    // refused too.
    if (y < 1 || !QDate::isValid(y, m, d)) return Parse::Bad;
    // The digits YYYYMMDD are rewritten as YYYY-MM-DD in out, ten characters with no terminator.
    std::memcpy(out, s.data(), 4);
    out[4] = '-';
    std::memcpy(out + 5, s.data() + 4, 2);
    out[7] = '-';
    std::memcpy(out + 8, s.data() + 6, 2);
    return Parse::Ok;
}

Parse parseLogical(std::string_view text, bool* out) {
    const std::string_view s = trim(text);
    // A blank or ? field is an unknown logical value and reads as null.
    if (s.empty() || s == "?") return Parse::Null;
    if (s.size() != 1) return Parse::Bad;
    switch (s[0]) {
    case 'T': case 't': case 'Y': case 'y': *out = true; return Parse::Ok;
    case 'F': case 'f': case 'N': case 'n': *out = false; return Parse::Ok;
    default: return Parse::Bad;
    }
}

// ---- reader ----

Reader::Reader(const QString& path, std::optional<CodePage> forced) : name_(native(path)) {
    // The whole table is held in data_; every later read is an offset into it.
    data_ = readFile(path, u"tabela dBase"_s);
    parseHeader(forced);
    bool hasMemoField = false;
    for (const Field& f : fields_)
        if (f.type == 'M') hasMemoField = true;
    if (hasMemoField) {
        bool fpt = false;
        const QString memoPath = findMemoFile(path, &fpt);
        const QFileInfo fi(path);
        // memoName_ gets the expected .dbt name first so errors can name a missing memo file;
        // setMemo partly judges the format by this name's extension, so it must be set before
        // setMemo runs.
        memoName_ = native(fi.absoluteDir().filePath(fi.completeBaseName() + u".dbt"_s));
        if (!memoPath.isEmpty()) {
            memoName_ = native(memoPath);
            setMemo(readFile(memoPath, u"plik notatek"_s));
        }
    }
}

Reader::Reader(QByteArray dbf, std::optional<QByteArray> memo, const QString& name, std::optional<CodePage> forced)
    : name_(name), data_(std::move(dbf)) {
    parseHeader(forced);
    // This name never ends in .fpt, so for buffers the memo format follows the version byte alone.
    memoName_ = name + u" (notatki)"_s;
    if (memo) setMemo(std::move(*memo));
}

void Reader::corrupt(const QString& what) const { throw DbError(u"Plik %1: %2"_s.arg(name_, what)); }

void Reader::parseHeader(std::optional<CodePage> forced) {
    const char* d = data_.constData();
    const qsizetype size = data_.size();
    // Fewer than 32 bytes cannot hold the fixed header read below.
    if (size < 32) corrupt(u"to nie jest tabela dBase (plik ma tylko %1 bajtów)"_s.arg(size));
    version_ = static_cast<quint8>(d[0]);
    if (version_ == 0x04 || version_ == 0x8C)
        corrupt(u"tabele dBase 7 nie są obsługiwane (bajt wersji 0x%1)"_s.arg(version_, 2, 16, QLatin1Char('0')));
    if (!knownVersion(version_))
        corrupt(u"to nie jest tabela dBase (nieznany bajt wersji 0x%1)"_s.arg(version_, 2, 16, QLatin1Char('0')));
    // Record count at offset 4, header length at 8, record length at 10, all little-endian; the
    // byte at 29 picks the code page unless forced is given, with kDefaultCodePage when it is not
    // recognised.
    count_ = le32(d + 4);
    headerLength_ = le16(d + 8);
    recordLength_ = le16(d + 10);
    ldid_ = static_cast<quint8>(d[29]);
    if (forced)
        cp_ = *forced;
    else if (!codePageOfLanguageDriver(ldid_, &cp_))
        cp_ = kDefaultCodePage;

    // The header must hold at least its 32 fixed bytes, one 32-byte field descriptor and the
    // terminator: 65 bytes.
    if (headerLength_ < 32 + 32 + 1)
        corrupt(u"to nie jest tabela dBase (długość nagłówka %1)"_s.arg(headerLength_));
    if (headerLength_ > size)
        corrupt(u"plik jest obcięty: nagłówek ma %1 bajtów, plik %2"_s.arg(headerLength_).arg(size));
    if (recordLength_ < 2) corrupt(u"to nie jest tabela dBase (długość rekordu %1)"_s.arg(recordLength_));

    // Field descriptors: 32 bytes each from offset 32 until 0x0D or the header length.
    std::vector<Field> fields;
    std::vector<int> highBytes;  // the decimals byte of C fields, a length high byte in Clipper/FoxPro
    // A descriptor holds the name in up to 11 bytes ending at the first NUL, the type at 11, the
    // length at 16 and the decimals at 17.
    for (qsizetype pos = 32; pos < headerLength_ && d[pos] != '\r'; pos += 32) {
        // A descriptor that would run past the header length is refused, so no read leaves the
        // header.
        if (pos + 32 > headerLength_) corrupt(u"uszkodzony opis pól (niepełny opis pola)"_s);
        const char* fd = d + pos;
        qsizetype nameLen = 0;
        while (nameLen < 11 && fd[nameLen] != '\0') ++nameLen;
        Field f;
        f.name = decode(fd, nameLen, cp_).trimmed();
        f.type = fd[11];
        f.length = static_cast<unsigned char>(fd[16]);
        f.decimals = static_cast<unsigned char>(fd[17]);
        if (f.name.isEmpty()) corrupt(u"uszkodzony opis pól (pole %1 bez nazwy)"_s.arg(fields.size() + 1));
        highBytes.push_back(f.type == 'C' ? f.decimals : 0);
        fields.push_back(std::move(f));
    }
    if (fields.empty()) corrupt(u"to nie jest tabela dBase (brak opisu pól)"_s);

    qint64 sum = 0, sumWide = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        sum += fields[i].length;
        sumWide += fields[i].length + 256 * highBytes[i];
    }
    // Character fields longer than 255 keep the high byte of their length in the decimals
    // byte (Clipper, FoxPro): used when it is what makes the record length add up.
    const bool wide = sum + 1 != recordLength_ && sumWide + 1 == recordLength_;
    // Offsets start at 1 because byte 0 of each record is the deletion flag.
    int offset = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        Field& f = fields[i];
        if (wide && f.type == 'C') {
            f.length += 256 * highBytes[i];
            f.decimals = 0;
        }
        if (f.length == 0) corrupt(u"uszkodzony opis pól (pole %1 ma długość 0)"_s.arg(f.name));
        f.offset = offset;
        offset += f.length;
    }
    // Fields may leave spare bytes at the end of a record but may not need more than it has.
    if (offset > recordLength_)
        corrupt(u"uszkodzony nagłówek: pola zajmują %1 bajtów, a rekord ma %2"_s.arg(offset).arg(recordLength_));
    fields_ = std::move(fields);

    // Example: header 97, record 50, file 597 bytes leave room for 10 records, so a count of 11 is
    // refused.
    const qint64 room = (size - headerLength_) / recordLength_;
    if (static_cast<qint64>(count_) > room)
        corrupt(u"plik jest obcięty: nagłówek zapowiada %1 rekordów, a plik mieści tylko %2"_s
                    .arg(count_)
                    .arg(room));
}

void Reader::setMemo(QByteArray memo) {
    memo_ = std::move(memo);
    const char* m = memo_.constData();
    const qsizetype size = memo_.size();
    const bool fpt = memoName_.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive) ||
                     version_ == 0x30 || version_ == 0x31 || version_ == 0x32 || version_ == 0xF5;
    if (fpt) {
        if (size < 8) corrupt(u"plik notatek %1 jest obcięty (%2 bajtów)"_s.arg(memoName_).arg(size));
        memoFormat_ = MemoFormat::Fpt;
        // The block size is big-endian at offset 6 of the memo header.
        memoBlock_ = be16(m + 6);
        if (memoBlock_ == 0) corrupt(u"uszkodzony nagłówek pliku notatek %1"_s.arg(memoName_));
        return;
    }
    // dBase IV (version bytes with bit 3, e.g. 0x8B) keeps its block size in the memo header.
    if ((version_ & 0x08) != 0 || version_ == 0xCB || version_ == 0xE5) {
        if (size < 22) corrupt(u"plik notatek %1 jest obcięty (%2 bajtów)"_s.arg(memoName_).arg(size));
        memoFormat_ = MemoFormat::Dbase4;
        memoBlock_ = le16(m + 20);
        // A zero block size in the memo header is taken as 512.
        if (memoBlock_ == 0) memoBlock_ = 512;
    } else {
        memoFormat_ = MemoFormat::Dbase3;
        // These memo files always use 512-byte blocks.
        memoBlock_ = 512;
    }
}

int Reader::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

bool Reader::next() {
    // Each call moves cur_ on to the next record whose flag byte is not *, the deleted mark; at
    // the end cur_ equals count_ and row_ is null, so raw and value return empty.
    while (cur_ + 1 < static_cast<qint64>(count_)) {
        ++cur_;
        // Record i starts at headerLength_ + i * recordLength_; parseHeader has checked that
        // count_ records fit in the file.
        row_ = data_.constData() + headerLength_ + cur_ * recordLength_;
        if (row_[0] != '*') return true;
    }
    cur_ = count_;
    row_ = nullptr;
    return false;
}

std::string_view Reader::raw(int field) const {
    // With no current record or a bad index the view is empty.
    if (!row_ || field < 0 || field >= static_cast<int>(fields_.size())) return {};
    const Field& f = fields_[static_cast<size_t>(field)];
    return {row_ + f.offset, static_cast<size_t>(f.length)};
}

QString Reader::errorAt(int field, const QString& what) const {
    const QString col = field >= 0 && field < static_cast<int>(fields_.size()) ? fields_[static_cast<size_t>(field)].name
                                                                              : u"?"_s;
    return u"Plik %1, rekord %2, kolumna %3: %4"_s.arg(name_).arg(recordNumber()).arg(col, what);
}

void Reader::fail(int field, const QString& what) const { throw DbError(errorAt(field, what)); }

std::string_view Reader::memo(int field) const {
    const std::string_view r = raw(field);
    qint64 block = 0;
    // A four-byte field holds a binary block number; any other length holds it as digits padded
    // with blanks.
    if (r.size() == 4) {
        block = le32(r.data());  // Visual FoxPro: binary block number
    } else {
        const std::string_view t = trim(r);
        for (char c : t) {
            if (c < '0' || c > '9') fail(field, u"niepoprawny numer bloku notatki \"%1\""_s.arg(shown(r, cp_)));
            block = block * 10 + (c - '0');
            // The number is refused past 0x7FFFFFFF, so block * memoBlock_ stays within qint64.
            if (block > 0x7FFFFFFF) fail(field, u"niepoprawny numer bloku notatki \"%1\""_s.arg(shown(r, cp_)));
        }
    }
    // Block 0 means the record has no memo, and value() then gives null.
    if (block == 0) return {};
    if (memoFormat_ == MemoFormat::None) fail(field, u"brak pliku notatek %1"_s.arg(memoName_));
    const char* m = memo_.constData();
    const qint64 size = memo_.size();
    // Example: block 3 with 512-byte blocks starts at byte 1536.
    const qint64 start = block * memoBlock_;
    if (start >= size)
        fail(field, u"notatka (blok %1) leży poza plikiem notatek %2"_s.arg(block).arg(memoName_));
    const qint64 avail = size - start;
    const char* p = m + start;

    auto lengthPrefixed = [&](qint64 header, qint64 len) -> std::string_view {
        // The length must fit in what is left of the file after the header bytes.
        if (len < 0 || len > avail - header)
            fail(field, u"uszkodzona notatka (blok %1) w pliku %2"_s.arg(block).arg(memoName_));
        return {p + header, static_cast<size_t>(len)};
    };
    if (memoFormat_ == MemoFormat::Fpt) {
        if (avail < 8) fail(field, u"uszkodzona notatka (blok %1) w pliku %2"_s.arg(block).arg(memoName_));
        // FoxPro blocks have an 8-byte header with the length, big-endian, at offset 4.
        return lengthPrefixed(8, be32(p + 4));
    }
    // A dBase IV block starts with FF FF 08 00 and its length (the 8 header bytes included).
    if (avail >= 8 && static_cast<unsigned char>(p[0]) == 0xFF && static_cast<unsigned char>(p[1]) == 0xFF &&
        p[2] == 0x08 && p[3] == 0x00) {
        const qint64 len = le32(p + 4);
        if (len < 8) fail(field, u"uszkodzona notatka (blok %1) w pliku %2"_s.arg(block).arg(memoName_));
        // The stored length includes the header: 20 means 12 bytes of text.
        return lengthPrefixed(8, len - 8);
    }
    // In dBase IV format a block without the marker is damaged; only dBase III goes on to the
    // terminator search.
    if (memoFormat_ == MemoFormat::Dbase4)
        fail(field, u"uszkodzona notatka (blok %1) w pliku %2"_s.arg(block).arg(memoName_));
    // dBase III: text up to the first 0x1A (or the end of the file).
    const void* end = std::memchr(p, 0x1A, static_cast<size_t>(avail));
    // With no 0x1A the memo runs to the end of the file.
    const qint64 len = end ? static_cast<const char*>(end) - p : avail;
    return {p, static_cast<size_t>(len)};
}

Value Reader::value(int field) const {
    Value v;
    if (!row_ || field < 0 || field >= static_cast<int>(fields_.size())) return v;
    const Field& f = fields_[static_cast<size_t>(field)];
    const std::string_view r = raw(field);
    switch (f.type) {
    case 'C': {
        // Only trailing padding is removed; leading spaces belong to the text.
        const std::string_view t = trimRight(r);
        v.type = Value::Type::Text;
        v.text = decode(t.data(), static_cast<qsizetype>(t.size()), cp_);
        return v;
    }
    case 'N':
    case 'F': {
        Number n;
        switch (parseNumber(r, &n)) {
        case Parse::Null: return v;
        // fail throws, so Bad never goes on to the Ok case.
        case Parse::Bad: fail(field, u"niepoprawna liczba \"%1\""_s.arg(shown(r, cp_)));
        case Parse::Ok: break;
        }
        // Integer only when the value is whole and the field has no decimals: 12 in N(5,0) is
        // Integer 12, 12 in N(6,2) is Real 12.0.
        if (n.exact && f.decimals == 0) {
            v.type = Value::Type::Integer;
            v.integer = n.integer;
        } else {
            v.type = Value::Type::Real;
            v.real = n.real;
        }
        return v;
    }
    case 'D': {
        char iso[10];
        switch (parseDate(r, iso)) {
        case Parse::Null: return v;
        case Parse::Bad: fail(field, u"niepoprawna data \"%1\""_s.arg(shown(r, cp_)));
        case Parse::Ok: break;
        }
        v.type = Value::Type::Date;
        v.text = QString::fromLatin1(iso, 10);
        return v;
    }
    case 'L': {
        bool b = false;
        switch (parseLogical(r, &b)) {
        case Parse::Null: return v;
        case Parse::Bad: fail(field, u"niepoprawna wartość logiczna \"%1\""_s.arg(shown(r, cp_)));
        case Parse::Ok: break;
        }
        v.type = Value::Type::Logical;
        v.integer = b ? 1 : 0;
        return v;
    }
    case 'M': {
        const std::string_view m = memo(field);
        if (m.empty()) return v;
        v.type = Value::Type::Text;
        v.text = decode(m.data(), static_cast<qsizetype>(m.size()), cp_);
        return v;
    }
    case 'I':
    case '+':
        // Four little-endian bytes read as a signed integer; other lengths are refused below.
        if (f.length == 4) {
            v.type = Value::Type::Integer;
            v.integer = static_cast<qint32>(le32(r.data()));
            return v;
        }
        break;
    case 'B':
    case 'Y':
        if (f.length == 8) {
            // Eight little-endian bytes built from two 32-bit halves.
            const quint64 bits = static_cast<quint64>(le32(r.data())) | (static_cast<quint64>(le32(r.data() + 4)) << 32);
            if (f.type == 'B') {
                double d;
                std::memcpy(&d, &bits, sizeof d);
                if (!std::isfinite(d)) fail(field, u"niepoprawna liczba"_s);
                v.type = Value::Type::Real;
                v.real = d;
            } else {
                v.type = Value::Type::Real;
                // The 64-bit integer counts ten-thousandths: 125000 gives 12.5.
                v.real = static_cast<double>(static_cast<qint64>(bits)) / 10000.0;
            }
            return v;
        }
        break;
    default:
        break;
    }
    // Reached for unknown types and for I, +, B or Y fields of another length.
    fail(field, u"nieobsługiwany typ pola '%1' (długość %2)"_s.arg(QChar::fromLatin1(f.type)).arg(f.length));
}

// ---- writer ----

Writer::Writer(const QString& path, std::vector<FieldDef> fields, CodePage cp)
    : path_(path), fields_(std::move(fields)), cp_(cp) {
    if (fields_.empty()) throw DbError(u"Tabela bez kolumn nie może być zapisana w pliku dBase"_s);
    if (fields_.size() > 255) throw DbError(u"Za dużo kolumn dla pliku dBase (%1)"_s.arg(fields_.size()));
    int offset = 1;
    for (FieldDef& f : fields_) {
        // Names are stored upper-case; the Latin-1 round trip catches characters with no Latin-1
        // form and the byte test keeps printable ASCII without spaces, so ab_1 passes as AB_1
        // while an 11-character name throws.
        const QByteArray name = f.name.toUpper().toLatin1();
        bool ascii = !name.isEmpty() && name.size() <= 10;
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) ascii = false;
        if (!ascii || f.name.toUpper() != QString::fromLatin1(name))
            throw DbError(u"Kolumna %1: nazwa pola dBase musi mieć od 1 do 10 znaków ASCII"_s.arg(f.name));
        switch (f.type) {
        case 'C':
            if (f.length < 1 || f.length > 254)
                throw DbError(u"Kolumna %1: szerokość %2 poza zakresem pola znakowego dBase (1-254)"_s
                                  .arg(f.name)
                                  .arg(f.length));
            f.decimals = 0;
            break;
        case 'N':
            // Decimals need room for the dot and one digit before it: N(5,2) passes, N(3,2) does
            // not.
            if (f.length < 1 || f.length > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2) ||
                f.decimals > 15)
                throw DbError(u"Kolumna %1: rozmiar N(%2,%3) poza zakresem pola liczbowego dBase"_s
                                  .arg(f.name)
                                  .arg(f.length)
                                  .arg(f.decimals));
            break;
        case 'D': f.length = 8; f.decimals = 0; break;
        case 'L': f.length = 1; f.decimals = 0; break;
        // A memo field holds its block number as 10 characters, and the table then gets a .dbt
        // file.
        case 'M': f.length = 10; f.decimals = 0; hasMemo_ = true; break;
        default:
            throw DbError(u"Kolumna %1: typ pola '%2' nie jest zapisywany"_s.arg(f.name, QChar::fromLatin1(f.type)));
        }
        // Each field starts where the previous one ends, after the flag byte at 0.
        offsets_.push_back(offset);
        offset += f.length;
    }
    // The record length must fit the 16-bit header field.
    if (offset > 0xFFFF) throw DbError(u"Rekord dłuższy niż 65535 bajtów nie mieści się w pliku dBase"_s);
    // Spaces leave every field blank for the first record.
    record_ = QByteArray(offset, ' ');

    // Rows go to a .nowy file; the target is only replaced by finish().
    dbf_.setFileName(path_ + u".nowy"_s);
    if (!dbf_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(u"Nie można utworzyć pliku %1: %2"_s.arg(native(dbf_.fileName()), dbf_.errorString()));
    try {
        writeHeader();  // the count and date are written again by finish()
        if (hasMemo_) openMemo();
    } catch (...) {
        // A failed start removes the half-written file.
        dbf_.close();
        dbf_.remove();
        throw;
    }
}

void Writer::openMemo() {
    const QFileInfo fi(path_);
    // The memo extension follows the case of the table's: BAZA.DBF gets BAZA.DBT, while baza.dbf
    // or a name without extension gets .dbt.
    memoPath_ = fi.absoluteDir().filePath(fi.completeBaseName() + (fi.suffix() == fi.suffix().toUpper() && !fi.suffix().isEmpty()
                                                                       ? u".DBT"_s
                                                                       : u".dbt"_s));
    dbt_.setFileName(memoPath_ + u".nowy"_s);
    if (!dbt_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(u"Nie można utworzyć pliku %1: %2"_s.arg(native(dbt_.fileName()), dbt_.errorString()));
    QByteArray head(512, '\0');
    // The first 512 bytes are the memo header, so block 0 never holds a memo.
    dbt_.write(head);  // block 0: the next free block, written again by finish()
}

Writer::~Writer() {
    // An unfinished Writer removes its .nowy files, and the targets stay as they were.
    if (!finished_) {
        dbf_.close();
        dbf_.remove();
        if (hasMemo_) {
            dbt_.close();
            dbt_.remove();
        }
    }
}

void Writer::writeHeader() {
    QByteArray h(32, '\0');
    // The version byte depends on whether the table has a memo field.
    h[0] = static_cast<char>(hasMemo_ ? 0x83 : 0x03);
    const QDate today = QDate::currentDate();
    // The date is stored as year minus 1900, month and day.
    h[1] = static_cast<char>(today.year() - 1900);
    h[2] = static_cast<char>(today.month());
    h[3] = static_cast<char>(today.day());
    putLe32(h.data() + 4, static_cast<quint32>(records_));
    // Header length is 32, plus 32 per field, plus the terminator: three fields give 129.
    putLe16(h.data() + 8, static_cast<quint32>(32 + 32 * fields_.size() + 1));
    putLe16(h.data() + 10, static_cast<quint32>(record_.size()));
    h[29] = static_cast<char>(languageDriverOf(cp_));
    for (size_t i = 0; i < fields_.size(); ++i) {
        QByteArray fd(32, '\0');
        const QByteArray name = fields_[i].name.toUpper().toLatin1();
        // Names were checked to be at most 10 bytes, so the 11th byte stays NUL.
        std::memcpy(fd.data(), name.constData(), static_cast<size_t>(name.size()));
        fd[11] = fields_[i].type;
        fd[16] = static_cast<char>(fields_[i].length);
        fd[17] = static_cast<char>(fields_[i].decimals);
        h += fd;
    }
    h += '\r';
    if (dbf_.write(h) != h.size())
        throw DbError(u"Błąd zapisu pliku %1: %2"_s.arg(native(dbf_.fileName()), dbf_.errorString()));
}

void Writer::check(int field, char type) const {
    if (field < 0 || field >= static_cast<int>(fields_.size()))
        throw DbError(u"Pole %1 poza zakresem"_s.arg(field));
    const char t = fields_[static_cast<size_t>(field)].type;
    // Text may go into a memo field as well as into a character field.
    if (t != type && !(type == 'C' && t == 'M'))
        throw DbError(u"wartość typu '%1' w polu typu '%2'"_s.arg(QChar::fromLatin1(type), QChar::fromLatin1(t)));
}

void Writer::setNull(int field) {
    if (field < 0 || field >= static_cast<int>(fields_.size()))
        throw DbError(u"Pole %1 poza zakresem"_s.arg(field));
    const FieldDef& f = fields_[static_cast<size_t>(field)];
    // A null logical is ?, other nulls are blanks; parseLogical and the other readers take both as
    // null.
    std::memset(record_.data() + offsets_[static_cast<size_t>(field)], f.type == 'L' ? '?' : ' ',
                static_cast<size_t>(f.length));
}

void Writer::setText(int field, const QString& text) {
    check(field, 'C');
    const FieldDef& f = fields_[static_cast<size_t>(field)];
    int bad = 0;
    // bad counts characters encode could not map; they join unmapped_ only when the value is
    // stored.
    QByteArray bytes = encode(text, cp_, &bad);
    char* dst = record_.data() + offsets_[static_cast<size_t>(field)];
    if (f.type == 'M') {
        if (bytes.isEmpty()) {
            setNull(field);
            unmapped_ += bad;
            return;
        }
        // 0x1A ends a dBase III memo: it cannot stand inside one.
        for (char& c : bytes)
            if (c == 0x1A) {
                c = kUnmappable;
                ++bad;
            }
        // Two 0x1A bytes end the memo, then zeros pad it to whole 512-byte blocks: 700 bytes of
        // text become 702 and take 2 blocks, 1024 bytes, and nextBlock_ moves on by 2.
        bytes += "\x1A\x1A";
        const qint64 blocks = (bytes.size() + 511) / 512;
        // The limit is checked before writing, so a refused memo leaves the .dbt file unchanged.
        if (nextBlock_ + blocks > 999999999)
            throw DbError(u"plik notatek przekroczyłby największy rozmiar formatu dBase III"_s);
        bytes.append(QByteArray(blocks * 512 - bytes.size(), '\0'));
        if (dbt_.write(bytes) != bytes.size())
            throw DbError(u"Błąd zapisu pliku %1: %2"_s.arg(native(dbt_.fileName()), dbt_.errorString()));
        // The memo's first block number goes into the field right-justified in 10 characters.
        const QByteArray num = QByteArray::number(nextBlock_).rightJustified(10, ' ');
        std::memcpy(dst, num.constData(), 10);
        nextBlock_ += static_cast<quint32>(blocks);
        unmapped_ += bad;
        return;
    }
    // The limit counts encoded bytes, not characters.
    if (bytes.size() > f.length)
        throw DbError(u"tekst dłuższy niż %1 znaków"_s.arg(f.length));
    unmapped_ += bad;
    // The field is blanked first so a shorter text leaves no bytes of the previous value.
    std::memset(dst, ' ', static_cast<size_t>(f.length));
    std::memcpy(dst, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void Writer::putNumber(int field, const QByteArray& text) {
    const FieldDef& f = fields_[static_cast<size_t>(field)];
    if (text.size() > f.length)
        throw DbError(u"liczba %1 nie mieści się w polu N(%2,%3)"_s
                          .arg(QString::fromLatin1(text))
                          .arg(f.length)
                          .arg(f.decimals));
    char* dst = record_.data() + offsets_[static_cast<size_t>(field)];
    // Numbers are right-justified with spaces: 12.50 in N(7,2) is stored as two spaces then 12.50.
    const qsizetype pad = f.length - text.size();
    std::memset(dst, ' ', static_cast<size_t>(pad));
    std::memcpy(dst + pad, text.constData(), static_cast<size_t>(text.size()));
}

void Writer::setInteger(int field, qint64 v) {
    check(field, 'N');
    const FieldDef& f = fields_[static_cast<size_t>(field)];
    // With decimals the integer gets a zero fraction: 42 in N(8,2) becomes 42.00.
    if (f.decimals > 0)
        putNumber(field, QByteArray::number(v) + '.' + QByteArray(f.decimals, '0'));
    else
        putNumber(field, QByteArray::number(v));
}

void Writer::setNumber(int field, double v) {
    check(field, 'N');
    if (!std::isfinite(v)) throw DbError(u"wartość nie jest liczbą skończoną"_s);
    const FieldDef& f = fields_[static_cast<size_t>(field)];
    QByteArray t = QByteArray::number(v, 'f', f.decimals);
    // A negative value that rounds to zero prints as -0.00; when every character but the sign and
    // dot is 0 the sign is dropped.
    if (t.startsWith('-') && t.count('0') == t.size() - 1 - (f.decimals > 0 ? 1 : 0)) t.remove(0, 1);  // "-0.00"
    putNumber(field, t);
}

void Writer::setDate(int field, const QDate& d) {
    check(field, 'D');
    if (!d.isValid()) {
        setNull(field);
        return;
    }
    // Only four-digit years fit the eight characters.
    if (d.year() < 1 || d.year() > 9999) throw DbError(u"data %1 poza zakresem"_s.arg(d.toString(Qt::ISODate)));
    const QByteArray t = d.toString(u"yyyyMMdd"_s).toLatin1();
    std::memcpy(record_.data() + offsets_[static_cast<size_t>(field)], t.constData(), 8);
}

void Writer::setLogical(int field, bool v) {
    check(field, 'L');
    record_[offsets_[static_cast<size_t>(field)]] = v ? 'T' : 'F';
}

void Writer::appendRecord() {
    // The record count is a 32-bit field in the header.
    if (records_ >= 0xFFFFFFFFLL) throw DbError(u"za dużo rekordów dla pliku dBase"_s);
    // A space in the flag byte marks the record as not deleted.
    record_[0] = ' ';
    if (dbf_.write(record_) != record_.size())
        throw DbError(u"Błąd zapisu pliku %1: %2"_s.arg(native(dbf_.fileName()), dbf_.errorString()));
    ++records_;
    // Every field is reset to null, so a field left unset in the next record is stored as null.
    for (size_t i = 0; i < fields_.size(); ++i) setNull(static_cast<int>(i));
}

void Writer::finish() {
    // A second call does nothing.
    if (finished_) return;
    auto failed = [](const QFile& f) {
        return DbError(u"Błąd zapisu pliku %1: %2"_s.arg(native(f.fileName()), f.errorString()));
    };
    // The 0x1A end-of-file byte follows the last record.
    if (dbf_.write("\x1A", 1) != 1) throw failed(dbf_);
    if (!dbf_.seek(0)) throw failed(dbf_);
    // The header is rewritten in place with the final record count and today's date; its length
    // does not change, so the records stay where they are.
    writeHeader();
    if (!dbf_.flush()) throw failed(dbf_);
    dbf_.close();
    if (hasMemo_) {
        char next[4];
        putLe32(next, nextBlock_);
        // Offset 0 of the memo header gets the next free block.
        if (!dbt_.seek(0) || dbt_.write(next, 4) != 4 || !dbt_.seek(16) || dbt_.write("\x03", 1) != 1 || !dbt_.flush())
            throw failed(dbt_);
        dbt_.close();
    }
    auto place = [](QFile& tmp, const QString& target) {
        // QFile::rename does not overwrite, so the old target is removed first.
        QFile::remove(target);
        if (!tmp.rename(target))
            throw DbError(u"Nie można zapisać pliku %1: %2"_s.arg(native(target), tmp.errorString()));
    };
    place(dbf_, path_);
    if (hasMemo_) place(dbt_, memoPath_);
    finished_ = true;
}

}  // namespace store::dbase
