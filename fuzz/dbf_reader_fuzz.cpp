// Fuzz target of the dBase reader: the input is a table file, optionally followed by a memo
// file; every row and every value is read, and every field is converted through the import's
// column mapping onto columns of each kind.
//
// Input layout: byte 0 holds flags (bit 0: a memo file follows; bits 1-2: forced code page;
// bits 3-7: choice of target kinds). With a memo, bytes 1-4 give (little-endian, modulo the
// rest) the length of the table part; the memo file is what remains.
#include "store/dbase.h"
#include "store/dbf_import.h"

#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace store;
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    ++data;
    --size;
    QByteArray dbf;
    std::optional<QByteArray> memo;
    if ((flags & 1) && size >= 4) {
        uint32_t split = 0;
        std::memcpy(&split, data, 4);
        data += 4;
        size -= 4;
        split = static_cast<uint32_t>(split % (size + 1));
        dbf = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(split));
        memo = QByteArray(reinterpret_cast<const char*>(data + split), static_cast<qsizetype>(size - split));
    } else {
        dbf = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    std::optional<CodePage> forced;
    switch ((flags >> 1) & 3) {
    case 1: forced = CodePage::Windows1250; break;
    case 2: forced = CodePage::Dos852; break;
    case 3: forced = CodePage::Mazovia; break;
    default: break;
    }
    try {
        dbase::Reader reader(dbf, memo, u"fuzz.dbf"_s, forced);
        // A target table with a column for every field, of a kind picked from the flags.
        Table target;
        target.name = u"fuzz"_s;
        const Kind kinds[] = {Kind::Char, Kind::Numeric, Kind::Date, Kind::Logical, Kind::Memo};
        int k = flags >> 3;
        for (const dbase::Field& f : reader.fields()) {
            Column c;
            c.name = f.name;
            c.kind = kinds[k++ % 5];
            c.width = (f.length + k) % 24;
            c.decimals = c.kind == Kind::Numeric ? k % 5 : 0;
            target.columns.push_back(c);
        }
        DbfColumnMapping map(reader, target);
        const int n = static_cast<int>(reader.fields().size());
        while (reader.next()) {
            for (int i = 0; i < n; ++i) {
                try {
                    const dbase::Value v = reader.value(i);
                    (void)v.toVariant();
                } catch (const DbError&) {
                }
            }
            for (size_t i = 0; i < map.size(); ++i) {
                try {
                    const Cell c = map.convert(reader, i);
                    // Touch every byte of the text the import would bind.
                    volatile char sink = 0;
                    for (char ch : c.text) sink = static_cast<char>(sink ^ ch);
                    (void)sink;
                } catch (const DbError&) {
                }
            }
        }
    } catch (const DbError&) {
    }
    return 0;
}
