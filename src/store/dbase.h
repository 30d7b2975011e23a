#pragma once
// dBase tables (.dbf) with their memo files: the reader used to migrate old installations and
// the writer used to hand a table to other programs.
//
// The reader takes dBase III and IV tables (and the FoxPro variants of the same layout): field
// types C, N, F, D, L, M, and the binary I (4-byte integer), B (8-byte double), Y (currency)
// and + (autoincrement). Memo files: dBase III .dbt (512-byte blocks, text up to 0x1A),
// dBase IV .dbt (block size from the memo header, blocks with a length prefix) and FoxPro .fpt.
// The data begins at the header length of the table header, not at the 0x0D that ends the
// field list; the header's record count is checked against the file size (a shorter file is an
// error, bytes beyond the last record are ignored, so a missing 0x1A does not matter). Every
// read is bounds-checked: a damaged file gives a DbError naming the file, never a crash.
//
// The writer makes dBase III tables (version 0x03, 0x83 with memos; memos in a dBase III .dbt)
// in the chosen code page with the language-driver byte that names it.
#include "store/codepages.h"
#include "store/errors.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>
#include <optional>
#include <string_view>
#include <vector>

namespace store::dbase {

// The language-driver byte (offset 29 of the header) of a code page, and back. Bytes that
// name Windows-1250: 0xC8, 0x9B; DOS 852: 0x64, 0x1F, 0x22, 0x23, 0x40, 0x87; Mazovia: 0x69.
// Any other byte (0 included) names none of the three: false.
bool codePageOfLanguageDriver(quint8 ldid, CodePage* out);
quint8 languageDriverOf(CodePage cp);  // 0xC8, 0x64, 0x69
// The page used when the header's byte names none of the three and the caller forces none:
// Windows-1250, the code page of the old program's Windows tables.
inline constexpr CodePage kDefaultCodePage = CodePage::Windows1250;

struct Field {
    QString name;      // as stored (dBase writes capitals)
    char type = 'C';   // C N F D L M I B Y +; other letters are kept and refused on read
    int length = 0;
    int decimals = 0;
    int offset = 0;    // from the start of the record; byte 0 is the deletion flag
};

// One value as read, converted to the store's kinds.
struct Value {
    enum class Type { Null, Text, Integer, Real, Date, Logical };
    Type type = Type::Null;
    QString text;        // Text (character values right-trimmed), Date as YYYY-MM-DD
    qint64 integer = 0;  // Integer; Logical as 0/1
    double real = 0;     // Real
    bool isNull() const { return type == Type::Null; }
    QVariant toVariant() const;
};

// A number read from a numeric field, with what is needed to check it against a column.
struct Number {
    bool negative = false;
    bool exact = false;     // integer is the exact value (no fraction, fits 64 bits)
    qint64 integer = 0;
    double real = 0;
    int intDigits = 0;      // significant digits before the decimal point (0 for |x| < 1)
    int fracDigits = 0;     // decimals up to the last non-zero one
};
enum class Parse { Null, Ok, Bad };
// Text of an N or F field: blanks (spaces, NULs) are Null; "*****" (dBase's overflow) is Bad.
Parse parseNumber(std::string_view text, Number* out);
Number numberFromDouble(double v);  // v must be finite
// D field "YYYYMMDD": blank or "00000000" is Null; out receives "YYYY-MM-DD".
Parse parseDate(std::string_view text, char out[10]);
// L field: T/t/Y/y -> 1, F/f/N/n -> 0, '?', blank or NUL -> Null.
Parse parseLogical(std::string_view text, bool* out);
// Right-trims spaces and NULs.
std::string_view trimRight(std::string_view s);
std::string_view trim(std::string_view s);

class Reader {
public:
    // Reads the table and, when it has memo fields, the .dbt (or .fpt) beside it (the name is
    // matched without case). forced, when given, overrides the language-driver byte.
    explicit Reader(const QString& path, std::optional<CodePage> forced = std::nullopt);
    // The same from memory (tests, fuzzing); name appears in messages. memo may be absent.
    Reader(QByteArray dbf, std::optional<QByteArray> memo, const QString& name,
           std::optional<CodePage> forced = std::nullopt);

    const QString& fileName() const { return name_; }
    quint8 version() const { return version_; }
    quint8 languageDriver() const { return ldid_; }
    CodePage codePage() const { return cp_; }
    quint32 recordCount() const { return count_; }  // from the header, deleted rows included
    const std::vector<Field>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;  // without case; -1 when absent
    bool hasMemoFile() const { return memoFormat_ != MemoFormat::None; }

    // Walks the rows that are not deleted, from the first: false when none is left.
    bool next();
    void rewind() { cur_ = -1; }
    quint32 recordNumber() const { return static_cast<quint32>(cur_ + 1); }  // 1-based, deleted rows counted

    // The raw bytes of a field of the current row.
    std::string_view raw(int field) const;
    // A memo of the current row as bytes in the table's code page; empty when the row has
    // none. Throws DbError (row and field named) for a block outside the memo file, a missing
    // memo file or a damaged block.
    std::string_view memo(int field) const;
    // A field of the current row converted; throws DbError naming file, row and field for a
    // value that does not read (bad number, date, logical, memo, unsupported type).
    Value value(int field) const;

    // "Plik X, rekord N, kolumna F: what" for the current row.
    QString errorAt(int field, const QString& what) const;
    [[noreturn]] void fail(int field, const QString& what) const;

private:
    enum class MemoFormat { None, Dbase3, Dbase4, Fpt };
    void parseHeader(std::optional<CodePage> forced);
    void setMemo(QByteArray memo);
    [[noreturn]] void corrupt(const QString& what) const;

    QString name_;
    QByteArray data_;
    QByteArray memo_;
    MemoFormat memoFormat_ = MemoFormat::None;
    qsizetype memoBlock_ = 512;
    QString memoName_;  // the memo file expected, for messages
    quint8 version_ = 0;
    quint8 ldid_ = 0;
    CodePage cp_ = kDefaultCodePage;
    quint32 count_ = 0;
    qsizetype headerLength_ = 0;
    qsizetype recordLength_ = 0;
    std::vector<Field> fields_;
    qint64 cur_ = -1;
    const char* row_ = nullptr;
};

// A field of a table being written.
struct FieldDef {
    QString name;  // at most 10 ASCII characters; written in capitals
    char type = 'C';  // C, N, D, L, M
    int length = 0;   // C: 1-254; N: 1-20; D, L, M: fixed (8, 1, 10) whatever is given
    int decimals = 0;
};

class Writer {
public:
    // Creates path (and the .dbt beside it when a field is a memo) under temporary names;
    // finish() writes the header and moves them into place. Throws DbError.
    Writer(const QString& path, std::vector<FieldDef> fields, CodePage cp = CodePage::Windows1250);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Values of the record being built; every field starts empty. Each throws DbError with a
    // short description (the caller adds row and column) when the value does not fit.
    void setNull(int field);
    void setText(int field, const QString& text);   // C and M
    void setInteger(int field, qint64 v);            // N
    void setNumber(int field, double v);             // N, rounded to the field's decimals
    void setDate(int field, const QDate& d);         // D
    void setLogical(int field, bool v);              // L
    void appendRecord();
    void finish();

    const std::vector<FieldDef>& fields() const { return fields_; }
    qint64 records() const { return records_; }
    // Characters that the code page cannot hold, written as kUnmappable.
    int unmappedCharacters() const { return unmapped_; }

private:
    void putNumber(int field, const QByteArray& text);
    void check(int field, char type) const;
    void writeHeader();
    void openMemo();
    QString path_, memoPath_;
    std::vector<FieldDef> fields_;
    std::vector<int> offsets_;
    CodePage cp_;
    QByteArray record_;
    QFile dbf_, dbt_;
    quint32 nextBlock_ = 1;
    qint64 records_ = 0;
    int unmapped_ = 0;
    bool finished_ = false;
    bool hasMemo_ = false;
};

}  // namespace store::dbase
