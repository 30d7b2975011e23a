// dBase tables: code pages, the reader on well-formed and damaged files, import into catalogue
// tables (all or nothing per file), export and the round trip, and rogaldb's exit status.
#include "store/catalogue.h"
#include "store/codepages.h"
#include "store/connection.h"
#include "store/dbase.h"
#include "store/dbf_import.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstring>

using namespace Qt::StringLiterals;

using namespace store;

namespace {

// ---- building table files byte by byte ----

struct Fld {
    // One field descriptor: the name written into the header, the dBase type letter, the length in
    // bytes, and the decimals, which are zero unless given.
    const char* name;
    char type;
    int len;
    int dec = 0;
};

// Little-endian, the byte order of dBase headers: le32(0x01020304) gives the bytes 04 03 02 01.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}
// Takes the low two bytes of the 32-bit form; any higher bits are cut off.
QByteArray le16(quint32 v) { return le32(v).left(2); }

// One record: values padded the way dBase pads them (numbers to the right, the rest to the left).
QByteArray rec(const std::vector<Fld>& f, const std::vector<QByteArray>& vals, bool deleted = false) {
    // The first byte flags the record: '*' for deleted, a blank for live.
    QByteArray r(1, deleted ? '*' : ' ');
    for (size_t i = 0; i < f.size(); ++i) {
        const QByteArray v = vals.at(i);
        // A value longer than its field would shift every later field, so the builder checks it
        // here.
        EXPECT_LE(v.size(), f[i].len) << f[i].name;
        // N, F and M fields are right-justified, so a memo block number such as "7" sits at the
        // right end. Text, dates and logicals are padded on the right.
        r += (f[i].type == 'N' || f[i].type == 'F' || f[i].type == 'M') ? v.rightJustified(f[i].len, ' ')
                                                                          : v.leftJustified(f[i].len, ' ');
    }
    return r;
}

struct DbfSpec {
    // 0x03 is a dBase III table without a memo file. Tests set 0x83 or 0x8B when a memo file goes
    // with the table.
    quint8 version = 0x03;
    // The language driver byte at header offset 29. The reader tests expect 0xC8 to be read as
    // Windows-1250.
    quint8 ldid = 0xC8;
    std::vector<Fld> fields;
    std::vector<QByteArray> records;
    int headerPad = 0;        // bytes between the 0x0D and the data (the header length says so)
    bool eof = true;          // the 0x1A after the last record
    qint64 count = -1;        // the header's record count; -1: the number of records
    QByteArray trailing;      // bytes after the end marker
};

// headerLen is 32 header bytes, 32 per field descriptor, the 0x0D terminator and any padding; for
// kFields' six fields with no padding that is 32 + 192 + 1 = 225. recLen is the deletion flag plus
// every field length: 1 + 25 + 10 + 8 + 8 + 1 + 4 = 57.
QByteArray dbfBytes(const DbfSpec& s) {
    int recLen = 1;
    for (const Fld& f : s.fields) recLen += f.len;
    const int headerLen = 32 + 32 * static_cast<int>(s.fields.size()) + 1 + s.headerPad;
    QByteArray h(32, '\0');
    h[0] = static_cast<char>(s.version);
    // Bytes 1 to 3 hold the header's last-update date.
    h[1] = 124;
    h[2] = 5;
    h[3] = 17;
    // Offsets 4, 8 and 10 hold the record count, the header length and the record length. Setting
    // count apart from the real number of records produces a truncated file.
    h.replace(4, 4, le32(static_cast<quint32>(s.count >= 0 ? s.count : static_cast<qint64>(s.records.size()))));
    h.replace(8, 2, le16(static_cast<quint32>(headerLen)));
    h.replace(10, 2, le16(static_cast<quint32>(recLen)));
    h[29] = static_cast<char>(s.ldid);
    for (const Fld& f : s.fields) {
        QByteArray d(32, '\0');
        // The name goes at the start of the descriptor and the rest stays zero. The type goes at
        // offset 11, the length at 16 and the decimals at 17.
        std::memcpy(d.data(), f.name, std::strlen(f.name));
        d[11] = f.type;
        d[16] = static_cast<char>(f.len);
        d[17] = static_cast<char>(f.dec);
        h += d;
    }
    // 0x0D ends the field descriptors. Any headerPad zeros follow it and still lie inside the
    // declared header length.
    h += '\r';
    h += QByteArray(s.headerPad, '\0');
    for (const QByteArray& r : s.records) {
        // A record of the wrong length would misalign every record after it.
        EXPECT_EQ(r.size(), recLen);
        h += r;
    }
    // 0x1A marks the end of the data, and the trailing bytes go after it.
    if (s.eof) h += '\x1A';
    h += s.trailing;
    return h;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate, so that a longer earlier file with the same name leaves nothing behind.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened yields an empty array, which the callers' size checks then
    // catch.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The Polish letters in order, and their bytes in each page.
const QString kPolish = u"ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"_s;
// The bytes of kPolish in Windows-1250, DOS 852 and Mazovia, letter for letter in the same order.
// The space between the halves is the plain ASCII blank in each.
const QByteArray kPolish1250("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
const QByteArray kPolish852("\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE \xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD");
const QByteArray kPolishMazovia("\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7 \x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1");

// ---- the test table ----

Table testTable(const QString& name) {
    // Seven columns, one of each kind. tylko_cel is absent from the test files, so it shows up as
    // missing.
    return Table{Alias::Tarn,
                 name,
                 {C("nazwa", 20), N("ilosc", 10, 3), N("sztuk", 6), D("data"), L("ok"), M("opis"), C("tylko_cel", 5)},
                 {}};
}

// quote() writes text in single quotes and NULL as NULL, so '' and a missing value differ in the
// dump. Rows follow id_w, which is the import order.
QString dump(const Table& t) {
    QStringList cols;
    for (const Column& c : t.columns) cols << u"quote(\"%1\")"_s.arg(c.name);
    QSqlQuery q = exec(u"SELECT %1 FROM %2 ORDER BY id_w"_s.arg(cols.join(u" || '|' || "_s), t.qualified()));
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    return rows.join(QLatin1Char('\n'));
}

// The file side of the import tests. NAZWA and SZTUK are wider than their table columns (25
// against 20, 8 against 6), so only values that also fit the table pass. ZRODLO has no table
// column, and opis and tylko_cel have no field.
const std::vector<Fld> kFields = {{"NAZWA", 'C', 25}, {"ILOSC", 'N', 10, 3}, {"SZTUK", 'N', 8},
                                  {"DATA", 'D', 8},   {"OK", 'L', 1},        {"ZRODLO", 'C', 4}};

class DbaseTest : public test_support::StoreTest {
protected:
    // Each test gets its own dbftest table in tarn and a dbf directory under the fixture root for
    // the files it writes.
    void SetUp() override {
        table_ = testTable(u"dbftest"_s);
        exec(createTableSql(table_, u"tarn"_s));
        dir_ = root_.root() + u"/dbf"_s;
        QDir().mkpath(dir_);
    }
    QString path(const QString& name) const { return dir_ + QLatin1Char('/') + name; }
    // Writes the built bytes under the dbf directory and returns their path.
    QString file(const QString& name, const DbfSpec& s) const {
        const QString p = path(name);
        writeFile(p, dbfBytes(s));
        return p;
    }
    Table table_;
    QString dir_;
};

// ---- code pages ----

TEST(CodePages, PolishLettersInEveryPage) {
    const struct {
        CodePage cp;
        QByteArray bytes;
    } cases[] = {{CodePage::Windows1250, kPolish1250}, {CodePage::Dos852, kPolish852}, {CodePage::Mazovia, kPolishMazovia}};
    // For each page, the letters decode and encode exactly with nothing unmapped, every byte
    // survives a decode then an encode, and appendUtf8 turns the raw bytes straight into the same
    // UTF-8 text.
    for (const auto& c : cases) {
        SCOPED_TRACE(codePageName(c.cp).toStdString());
        EXPECT_EQ(decode(c.bytes, c.cp), kPolish);
        int unmapped = -1;
        EXPECT_EQ(encode(kPolish, c.cp, &unmapped), c.bytes);
        EXPECT_EQ(unmapped, 0);
        // Every byte survives decode and encode.
        QByteArray all;
        // All 256 byte values, so a page that mapped two bytes to one character, or dropped a
        // byte, would fail the round trip.
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        EXPECT_EQ(encode(decode(all, c.cp), c.cp), all);
        std::string utf8;
        appendUtf8(utf8, c.bytes.constData(), static_cast<size_t>(c.bytes.size()), c.cp);
        EXPECT_EQ(QString::fromStdString(utf8), kPolish);
    }
}

// The emoji is a surrogate pair in QString but counts as one character, giving one '?' and one
// unmapped. Together with the euro sign that makes 2.
TEST(CodePages, UnmappableCharactersBecomeQuestionMarks) {
    int unmapped = 0;
    // The euro sign is in 1250 but not in 852; the emoji is one character in no page.
    EXPECT_EQ(encode(u"a€b😀"_s, CodePage::Dos852, &unmapped), QByteArray("a?b?"));
    EXPECT_EQ(unmapped, 2);
    // The count from the call before was 2, and this call expects 0, so encode stores the count
    // for each call instead of adding to it.
    EXPECT_EQ(encode(u"a€b"_s, CodePage::Windows1250, &unmapped), QByteArray("a\x80" "b"));
    EXPECT_EQ(unmapped, 0);
    CodePage cp;
    // Pages are accepted by name or by number; 1252 is not a supported page and is refused.
    EXPECT_TRUE(codePageFromName(u"Mazovia"_s, &cp));
    EXPECT_EQ(cp, CodePage::Mazovia);
    EXPECT_TRUE(codePageFromName(u"852"_s, &cp));
    EXPECT_EQ(cp, CodePage::Dos852);
    EXPECT_FALSE(codePageFromName(u"1252"_s, &cp));
}

// ---- reader ----

TEST_F(DbaseTest, LanguageDriverByteAndForcedCodePage) {
    // Every case must import as kPolish. Its bytes are those of the page the language driver byte
    // selects, or of the forced page when one is given.
    const struct {
        quint8 ldid;
        std::optional<CodePage> forced;
        QByteArray bytes;
    } cases[] = {
        {0xC8, {}, kPolish1250},     {0x9B, {}, kPolish1250},    {0x64, {}, kPolish852},
        {0x23, {}, kPolish852},      {0x1F, {}, kPolish852},     {0x87, {}, kPolish852},
        {0x69, {}, kPolishMazovia},  {0x00, {}, kPolish1250},  // no byte: Windows-1250
        {0x00, CodePage::Dos852, kPolish852},                    // forced for a file without the byte
        {0xC8, CodePage::Mazovia, kPolishMazovia},               // forced over a wrong byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u"ldid 0x%1"_s.arg(c.ldid, 2, 16).toStdString());
        DbfSpec s;
        s.ldid = c.ldid;
        s.fields = {{"NAZWA", 'C', 20}};
        s.records = {rec(s.fields, {c.bytes})};
        // The same file name is rewritten and the table emptied each round, so each case imports
        // its one row into an empty table.
        const QString p = file(u"dbftest.dbf"_s, s);
        exec(u"DELETE FROM tarn.dbftest"_s);
        DbfImportOptions opt;
        opt.codePage = c.forced;
        EXPECT_EQ(importDbf(p, table_, opt).rows, 1);
        EXPECT_EQ(scalar(u"SELECT nazwa FROM tarn.dbftest"_s).toString(), kPolish);
    }
}

// Ten records, one of them deleted, give nine rows. Text keeps its leading blanks and loses
// trailing ones. Blank numbers and dates become NULL, as do the zero date 00000000 and a logical
// of ? or blank. T, t, Y and y read as 1, and F, f, N and n as 0. The non-ASCII byte in the fourth
// record goes through the page ldid 0xC8 picks, as the dump's third row shows.
TEST_F(DbaseTest, ValuesByKindAndColumnsByName) {
    DbfSpec s;
    s.fields = kFields;
    s.records = {
        rec(kFields, {"  Chleb razowy  ", "12.5", "7", "20240229", "T", "x"}),
        rec(kFields, {"", "", "", "", "?", ""}),
        rec(kFields, {"Usunięty", "1", "1", "20240101", "F", ""}, true),
        rec(kFields, {"Bu\xB3ka", "-0.125", "-3", "00000000", "y", ""}),
        rec(kFields, {"a", "1.500", "12", "        ", "N", ""}),
        rec(kFields, {"b", "0", "0", "19991231", "t", ""}),
        rec(kFields, {"c", "3", "1", "20000101", " ", ""}),
        rec(kFields, {"d", "3", "1", "20000101", "f", ""}),
        rec(kFields, {"e", "3", "1", "20000101", "Y", ""}),
        rec(kFields, {"f", "3", "1", "20000101", "n", ""}),
    };
    // The upper-case file name still reaches the table passed to importDbf.
    const QString p = file(u"DBFTEST.DBF"_s, s);
    const DbfImportResult r = importDbf(p, table_);
    EXPECT_EQ(r.rows, 9);
    // dropped lists file fields that have no table column; missing lists table columns that no
    // field filled.
    EXPECT_EQ(r.dropped, QStringList{u"ZRODLO"_s});
    EXPECT_EQ(r.missing, (QStringList{u"opis"_s, u"tylko_cel"_s}));
    EXPECT_EQ(dump(table_),
              u"'  Chleb razowy'|12.5|7|'2024-02-29'|1|NULL|NULL\n"
                             "''|NULL|NULL|NULL|NULL|NULL|NULL\n"
                             "'Bułka'|-0.125|-3|NULL|1|NULL|NULL\n"
                             "'a'|1.5|12|NULL|0|NULL|NULL\n"
                             "'b'|0.0|0|'1999-12-31'|1|NULL|NULL\n"
                             "'c'|3.0|1|'2000-01-01'|NULL|NULL|NULL\n"
                             "'d'|3.0|1|'2000-01-01'|0|NULL|NULL\n"
                             "'e'|3.0|1|'2000-01-01'|1|NULL|NULL\n"
                             "'f'|3.0|1|'2000-01-01'|0|NULL|NULL"_s);
    // An N field without decimals is stored as an integer and one with decimals as a real, so 7
    // and 12.5 keep their types.
    EXPECT_EQ(scalar(u"SELECT typeof(sztuk) || typeof(ilosc) FROM tarn.dbftest LIMIT 1"_s).toString(),
              u"integerreal"_s);
}

// Layout variants that a reader must take: the data found through the header length (a Visual
// FoxPro style gap after the 0x0D), deleted rows skipped, no 0x1A, bytes after the last record.
TEST_F(DbaseTest, LayoutVariants) {
    // Four records with 2 and 4 deleted: only records 1 and 3 come out, still numbered as in the
    // file, whatever layout surrounds them.
    const struct {
        const char* name;
        int headerPad;
        bool eof;
        QByteArray trailing;
    } cases[] = {{"plain", 0, true, {}},
                 {"no end marker", 0, false, {}},
                 {"header beyond terminator", 263, true, {}},
                 {"extra bytes after the data", 0, true, QByteArray(37, 'Z')},
                 {"all at once", 300, false, QByteArray("\x1A\x1A junk")}};
    const std::vector<Fld> f = {{"NAZWA", 'C', 8}, {"SZTUK", 'N', 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbfSpec s;
        s.fields = f;
        s.headerPad = c.headerPad;
        s.eof = c.eof;
        s.trailing = c.trailing;
        s.records = {rec(f, {"jeden", "1"}), rec(f, {"dwa", "2"}, true), rec(f, {"trzy", "3"}), rec(f, {"cztery", "4"}, true)};
        // A Reader over bytes in memory, with no forced page and a name used in messages.
        dbase::Reader reader(dbfBytes(s), std::nullopt, u"t.dbf"_s);
        QStringList seen;
        while (reader.next())
            seen << u"%1:%2:%3"_s
                        .arg(reader.recordNumber())
                        .arg(reader.value(0).text)
                        .arg(reader.value(1).integer);
        // In "all at once" the stray 0x1A bytes and the junk after the last record must not become
        // records.
        EXPECT_EQ(seen, (QStringList{u"1:jeden:1"_s, u"3:trzy:3"_s}));
    }
}

TEST_F(DbaseTest, Dbase4MemoWithItsOwnBlockSize) {
    // Block size 64 in the memo header; the second memo spans three blocks.
    const std::vector<Fld> f = {{"NAZWA", 'C', 10}, {"OPIS", 'M', 10}};
    // "Ciasto " (7 bytes), 19 bytes of letters, a blank and 120 x make 147 bytes. With the 8-byte
    // block header that is 155 bytes, padded to 192, which is three blocks of 64.
    const QByteArray longText = QByteArray("Ciasto ") + kPolish852 + QByteArray(" ") + QByteArray(120, 'x');
    QByteArray memo(64, '\0');
    memo.replace(0, 4, le32(6));
    // The memo header gives a block size of 64 at offset 20, which the reader must use in place of
    // 512.
    memo.replace(20, 2, le16(64));
    auto block = [](const QByteArray& text) {
        // Each memo starts with FF FF 08 00 and a length that counts those 8 header bytes too,
        // then the text, padded with zeros to whole 64-byte blocks.
        QByteArray b = QByteArray("\xFF\xFF\x08\x00", 4) + le32(static_cast<quint32>(text.size() + 8)) + text;
        return b.leftJustified(((b.size() + 63) / 64) * 64, '\0');
    };
    memo += block("Krótki");  // block 1
    memo += block(longText);  // blocks 2-4
    DbfSpec s;
    s.version = 0x8B;
    s.ldid = 0x64;
    s.fields = f;
    // Records a and b point at blocks 1 and 2. c has a blank memo field, which reads back as NULL.
    s.records = {rec(f, {"a", "1"}), rec(f, {"b", "2"}), rec(f, {"c", ""})};
    const QString p = file(u"dbftest.dbf"_s, s);
    writeFile(path(u"DBFTEST.DBT"_s), memo);  // the memo file is found without case
    EXPECT_EQ(importDbf(p, table_).rows, 3);
    QSqlQuery q = exec(u"SELECT opis FROM tarn.dbftest ORDER BY id_w"_s);
    ASSERT_TRUE(q.next());
    // The literal is UTF-8 in the source, so the expected text is those same bytes read through
    // page 852, the page the file's language driver byte 0x64 selects.
    EXPECT_EQ(q.value(0).toString(), decode(QByteArray("Krótki"), CodePage::Dos852));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"Ciasto "_s + kPolish + QLatin1Char(' ') + QString(120, QLatin1Char('x')));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
}

// ---- export and the round trip ----

TEST_F(DbaseTest, ExportThenImportGivesTheSameRows) {
    // A memo of more than 700 characters with line breaks and Polish letters, long enough to span
    // memo blocks.
    const QString memo = u"Przepis: "_s + kPolish + u"\r\nDruga linia\r\n"_s + QString(700, QLatin1Char('m'));
    exec(u"INSERT INTO tarn.dbftest (nazwa, ilosc, sztuk, data, ok, opis, tylko_cel) VALUES (:n, :i, :s, :d, :l, :m, :t)"_s,
         {{u":n"_s, kPolish}, {u":i"_s, -1234.567}, {u":s"_s, 999999},
          {u":d"_s, u"2026-01-31"_s}, {u":l"_s, 1}, {u":m"_s, memo},
          {u":t"_s, u"abc"_s}});
    // Pushes each column to an edge: leading blanks, a value with three decimals, a negative
    // integer and an empty tylko_cel.
    exec(u"INSERT INTO tarn.dbftest (nazwa, ilosc, sztuk, data, ok, opis, tylko_cel) VALUES ('  wcięty', 0.001, -99999, '1999-12-31', 0, 'krótka', '')"_s);
    exec(u"INSERT INTO tarn.dbftest (nazwa, tylko_cel) VALUES ('same puste', '')"_s);  // a blank C field reads as ''
    const QString before = dump(table_);

    const QString out = path(u"dbftest.dbf"_s);
    // unmapped counts characters the page could not hold, and there are none here.
    const DbfExportResult r = exportDbf(table_, out);
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.unmapped, 0);
    const QByteArray bytes = readAll(out);
    ASSERT_GT(bytes.size(), 32);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x83);  // dBase III with memo
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0xC8);
    // The file holds Windows-1250 bytes and the field name in upper case.
    EXPECT_TRUE(bytes.contains(kPolish1250));
    EXPECT_TRUE(bytes.contains("TYLKO_CEL"));
    {
        // The declared columns only, in their order: the row key is not a dBase field.
        dbase::Reader reader(out, CodePage::Windows1250);
        QStringList names;
        for (const auto& f : reader.fields()) names << f.name;
        EXPECT_EQ(names.join(QLatin1Char(',')), u"NAZWA,ILOSC,SZTUK,DATA,OK,OPIS,TYLKO_CEL"_s);
    }
    // The memo file is written beside the table with a lowercase .dbt. No .nowy file may remain
    // after a successful export.
    EXPECT_TRUE(QFileInfo::exists(path(u"dbftest.dbt"_s)));
    EXPECT_FALSE(QFileInfo::exists(out + u".nowy"_s));

    const Table copy = testTable(u"dbfcopy"_s);
    exec(createTableSql(copy, u"tarn"_s));
    // A second table of the same shape imports the file back, and its dump must match the original
    // exactly.
    EXPECT_EQ(importDbf(out, copy).rows, 3);
    EXPECT_EQ(dump(copy), before);
    // Each imported row gets its own key, in file order.
    EXPECT_EQ(scalar(u"SELECT group_concat(id_w) FROM (SELECT id_w FROM tarn.dbfcopy ORDER BY id_w)"_s).toString(),
              u"1,2,3"_s);
}

// The second row's sztuk value 1234567 has seven digits for N(6). The export fails naming row 2
// and the column, and leaves neither the output file nor a .nowy file.
TEST_F(DbaseTest, ExportRefusesAValueThatDoesNotFit) {
    exec(u"INSERT INTO tarn.dbftest (nazwa) VALUES ('dobry')"_s);
    exec(u"INSERT INTO tarn.dbftest (nazwa, sztuk) VALUES ('za duża', 1234567)"_s);
    const QString out = path(u"zle.dbf"_s);
    try {
        exportDbf(table_, out);
        FAIL() << "1234567 does not fit N(6)";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"wiersz 2"_s)) << e.text().toStdString();
        EXPECT_TRUE(e.message().contains(u"sztuk"_s)) << e.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists(out + u".nowy"_s));
}

// ---- bad input: the whole file refused, the table exactly as before ----

TEST_F(DbaseTest, BadInputImportsNothingAndNamesFileRowAndColumn) {
    // Two rows are in place before every case, and each failing import must leave the dump
    // identical.
    exec(u"INSERT INTO tarn.dbftest (nazwa, sztuk) VALUES ('istniejący', 1), ('drugi', 2)"_s);
    const QString before = dump(table_);
    // A record that fits every column. withRow3 puts two of these before the case's record, so the
    // error has to name record 3.
    auto good = [](const QByteArray& nazwa = "dobry") { return rec(kFields, {nazwa, "1.5", "2", "20240101", "T", ""}); };
    auto withRow3 = [&](const std::vector<QByteArray>& vals) {
        DbfSpec s;
        s.fields = kFields;
        s.records = {good(), good(), rec(kFields, vals)};
        return dbfBytes(s);
    };
    DbfSpec truncated;
    truncated.fields = kFields;
    truncated.records = {good(), good(), good()};
    // The header claims 5 records while only 3 follow, and the message must name the 5.
    truncated.count = 5;
    const QByteArray truncatedBytes = dbfBytes(truncated);
    // Each case has the file bytes and the parts its message must contain. The cut-header case
    // keeps 100 of the 225 header bytes. 21 characters fit C(25) but not nazwa's 20, 1234567 fits
    // N(8) but not N(6), 2.5 has a fraction for a column without decimals, and 1.0005 has one
    // decimal too many for N(10,3).
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList expected;  // parts of the message
    } cases[] = {
        {"truncated file", truncatedBytes, {u"obcięty"_s, u"5"_s}},
        {"cut inside the header", truncatedBytes.left(100), {u"obcięty"_s}},
        {"not a dBase file", QByteArray("To jest zwykły plik tekstowy, a nie tabela dBase.\n").repeated(3),
         {u"nie jest tabela dBase"_s}},
        {"empty file", QByteArray(), {u"nie jest tabela dBase"_s}},
        {"text too long", withRow3({"123456789012345678901", "1", "1", "", "", ""}),
         {u"rekord 3"_s, u"NAZWA"_s, u"20"_s}},
        {"polish text too long", withRow3({kPolish1250 + QByteArray("xx"), "1", "1", "", "", ""}),
         {u"rekord 3"_s, u"NAZWA"_s}},
        {"bad number", withRow3({"x", "12,5", "1", "", "", ""}), {u"rekord 3"_s, u"ILOSC"_s, u"12,5"_s}},
        {"dBase overflow stars", withRow3({"x", "**********", "1", "", "", ""}), {u"rekord 3"_s, u"ILOSC"_s}},
        {"number too wide", withRow3({"x", "1", "1234567", "", "", ""}), {u"rekord 3"_s, u"SZTUK"_s}},
        {"fraction into an integer", withRow3({"x", "1", "2.5", "", "", ""}), {u"rekord 3"_s, u"SZTUK"_s}},
        {"too many decimals", withRow3({"x", "1.0005", "1", "", "", ""}), {u"rekord 3"_s, u"ILOSC"_s}},
        {"bad date", withRow3({"x", "1", "1", "20240230", "", ""}), {u"rekord 3"_s, u"DATA"_s, u"20240230"_s}},
        {"bad logical", withRow3({"x", "1", "1", "", "X", ""}), {u"rekord 3"_s, u"OK"_s}},
    };
    // Every message names the file with native separators, the case's parts, and the sentence
    // saying nothing was added from it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(u"dbftest.dbf"_s);
        writeFile(p, c.bytes);
        try {
            importDbf(p, table_);
            ADD_FAILURE() << "the import must fail";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(p))) << e.text().toStdString();
            for (const QString& part : c.expected) EXPECT_TRUE(e.message().contains(part)) << e.text().toStdString();
            EXPECT_TRUE(e.message().contains(u"nie dodano z niego żadnego wiersza"_s)) << e.text().toStdString();
        }
        // All or nothing: the two good records before the bad one must not have gone in.
        EXPECT_EQ(dump(table_), before);
    }
}

// Record a has a blank memo and record b points at block 7. With no memo file, the error names
// record 2, OPIS and the missing file. With a 512-byte header plus one 512-byte block, block 7 at
// offset 3584 lies beyond the file's 1024 bytes.
TEST_F(DbaseTest, MemoProblemsStopTheImport) {
    const std::vector<Fld> f = {{"NAZWA", 'C', 10}, {"OPIS", 'M', 10}};
    DbfSpec s;
    s.version = 0x83;
    s.fields = f;
    s.records = {rec(f, {"a", ""}), rec(f, {"b", "7"})};
    const QString p = file(u"dbftest.dbf"_s, s);
    auto message = [&]() -> QString {
        try {
            importDbf(p, table_);
        } catch (const DbError& e) {
            return e.message();
        }
        return {};
    };
    // No memo file at all, then a memo file too short for block 7.
    QString m = message();
    EXPECT_TRUE(m.contains(u"rekord 2"_s) && m.contains(u"OPIS"_s) && m.contains(u"brak pliku notatek"_s))
        << m.toStdString();
    QByteArray memo(512, '\0');
    memo += QByteArray("tekst\x1A\x1A").leftJustified(512, '\0');
    writeFile(path(u"dbftest.dbt"_s), memo);
    m = message();
    EXPECT_TRUE(m.contains(u"rekord 2"_s) && m.contains(u"poza plikiem"_s)) << m.toStdString();
    // Neither attempt left a row, not even record a.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.dbftest"_s).toInt(), 0);
}

// The target table is found from the file name, ignoring its case and its directory. The historia
// check runs only when the catalogue declares that table.
TEST_F(DbaseTest, TargetTableByFileNameAndNoMatchingColumn) {
    const Table* historia = findTable(Alias::Tarn, u"historia"_s);
    if (historia) {
        EXPECT_EQ(dbfTargetTable(Alias::Tarn, u"/x/HISTORIA.DBF"_s), historia);
    }
    EXPECT_EQ(dbfTargetTable(Alias::Tarn, u"/x/nie_ma_takiej.dbf"_s), nullptr);
    DbfSpec s;
    s.fields = {{"INNE", 'C', 5}};
    s.records = {rec(s.fields, {"x"})};
    const QString p = file(u"obca.dbf"_s, s);
    // A file that shares no field with the table is refused and adds no row.
    try {
        importDbf(p, table_);
        FAIL() << "a file with no column of the table is refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"żadne pole"_s)) << e.text().toStdString();
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.dbftest"_s).toInt(), 0);
}

// ---- rogaldb ----

struct ToolRun {
    int code;
    QString out, err;
};

// Runs the built tool from the ROGALDB_EXE path and waits up to 60 seconds. A crash yields code
// -1, so it can never match a success or a specific status.
ToolRun rogaldb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ROGALDB_EXE), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Exit codes as this test expects them: 0 on success, 1 when a file or table fails, and 2 for an
// unknown alias or code page.
TEST_F(DbaseTest, RogaldbExitStatus) {
    const Table* historia = findTable(Alias::Tarn, u"historia"_s);
    if (!historia) GTEST_SKIP() << "the catalogue has no historia table";
    const QString root = root_.root();
    exec(u"INSERT INTO tarn.historia (id, typ, indeks, nazwa, ilosc, data) VALUES (1, 'ZA', '00001', :n, 2.5, '2026-03-01')"_s,
         {{u":n"_s, kPolish}});
    exec(u"INSERT INTO tarn.historia (id, typ, indeks, nazwa, ilosc, data) VALUES (2, 'DD', '00001', 'Chleb', -1, NULL)"_s);
    // dBase has no empty character value apart from blanks: compare the columns written here.
    const auto dumpHistoria = [] {
        QSqlQuery q = exec(u"SELECT quote(id), quote(typ), quote(indeks), quote(nazwa), quote(ilosc), quote(data) "
                                          "FROM tarn.historia ORDER BY id_w"_s);
        QStringList rows;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < 6; ++i) v << q.value(i).toString();
            rows << v.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    };
    // The snapshot holds Polish letters, so the round trip also checks the code page.
    const QString before = dumpHistoria();
    EXPECT_TRUE(before.contains(kPolish)) << before.toStdString();

    EXPECT_EQ(rogaldb({u"--help"_s}).code, 0);
    const ToolRun t = rogaldb({u"--root"_s, root, u"tables"_s});
    EXPECT_EQ(t.code, 0) << t.err.toStdString();
    EXPECT_TRUE(t.out.contains(u"historia"_s)) << t.out.toStdString();

    const QString out = path(u"historia.dbf"_s);
    // Export and then delete, so that the imports below must restore exactly these rows.
    ToolRun r = rogaldb({u"--root"_s, root, u"export"_s, u"tarn"_s, u"historia"_s, out});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    exec(u"DELETE FROM tarn.historia"_s);

    // A directory with the good table and a damaged one: the good one goes in, the status is 1.
    writeFile(path(u"ZLY.DBF"_s), QByteArray("nie dbase").repeated(10));
    // dir_ holds the exported historia.dbf and ZLY.DBF. The directory import takes the good file,
    // reports the bad one on stderr and exits with 1.
    r = rogaldb({u"--root"_s, root, u"import"_s, u"tarn"_s, dir_});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"ZLY.DBF"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"historia"_s)) << r.out.toStdString();
    EXPECT_EQ(dumpHistoria(), before);

    exec(u"DELETE FROM tarn.historia"_s);
    // Imports the single file with the page forced to 1250; the tool reports 2 rows.
    r = rogaldb({u"--root"_s, root, u"--codepage"_s, u"1250"_s, u"import"_s,
                 u"tarn"_s, out});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u": 2"_s)) << r.out.toStdString();
    EXPECT_EQ(dumpHistoria(), before);

    // An undeclared table or a missing file fails with 1; an unknown alias or an unsupported code
    // page fails with 2.
    EXPECT_EQ(rogaldb({u"--root"_s, root, u"export"_s, u"tarn"_s, u"brak_tabeli"_s, out}).code, 1);
    EXPECT_EQ(rogaldb({u"--root"_s, root, u"import"_s, u"nieznany"_s, out}).code, 2);
    EXPECT_EQ(rogaldb({u"--root"_s, root, u"import"_s, u"tarn"_s, path(u"brak.dbf"_s)}).code, 1);
    EXPECT_EQ(rogaldb({u"--root"_s, root, u"--codepage"_s, u"437"_s, u"tables"_s}).code, 2);
}

// In an empty temporary root, the import must first create the tarn database. The tables listing
// then shows historia with one row.
TEST_F(DbaseTest, RogaldbCreatesAMissingAliasDatabase) {
    if (!findTable(Alias::Tarn, u"historia"_s)) GTEST_SKIP() << "the catalogue has no historia table";
    DbfSpec s;
    s.fields = {{"ID", 'N', 10}, {"NAZWA", 'C', 50}};
    s.records = {rec(s.fields, {"1", kPolish1250})};
    const QString p = file(u"historia.dbf"_s, s);
    QTemporaryDir fresh;
    const ToolRun r = rogaldb({u"--root"_s, fresh.path(), u"import"_s, u"tarn"_s, p});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u": 1"_s)) << r.out.toStdString();
    const ToolRun t = rogaldb({u"--root"_s, fresh.path(), u"tables"_s});
    EXPECT_EQ(t.code, 0);
    // The table name, blanks, then the row count 1 at the end of its line.
    EXPECT_TRUE(t.out.contains(QRegularExpression(u"historia\\s+1\\n"_s))) << t.out.toStdString();
}

}  // namespace
