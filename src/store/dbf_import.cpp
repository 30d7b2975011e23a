/*
 * Copies rows between dBase files and the SQLite databases attached under catalogue aliases. On
 * import, a dbase::Reader reads each record, DbfColumnMapping matches its fields to the catalogue
 * table's columns by name and converts each value to a Cell, and appendRows binds the cells to one
 * prepared INSERT that is stepped once per record inside the caller's transaction. importDbf runs
 * one file in its own Transaction. importDbfIntoFile fills a separate database file on a private
 * connection, emptying each table first and checking its row count. Export walks a table in id_w
 * order and hands each value to a dbase::Writer.
 */
#include "store/dbf_import.h"

#include "store/catalogue.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace store {
namespace {

using dbase::Number;
using dbase::Parse;

// From this many records on, an import is a bulk load (see importDbf).
constexpr quint32 kBulkRecords = 5000;

// Double quotes make SQL read the name as an identifier, so mixed case and reserved words survive
// in table, column and index names.
QString quoted(const QString& id) { return QLatin1Char('"') + id + QLatin1Char('"'); }

// ASCII bytes are the same in UTF-8, so text() can skip re-encoding when this holds. An empty view
// counts as ASCII.
bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Decodes raw bytes with the file's code page and trims them, only for quoting the offending value
// in error messages.
QString shown(std::string_view raw, CodePage cp) {
    return decode(raw.data(), static_cast<qsizetype>(raw.size()), cp).trimmed();
}

// dBase notation for error messages. For example, a numeric column of width 10 with 2 decimals
// gives "N(10,2)". A kind not listed gives an empty string.
QString kindText(const Column& c) {
    switch (c.kind) {
    case Kind::Char: return u"C(%1)"_s.arg(c.width);
    case Kind::Numeric: return u"N(%1,%2)"_s.arg(c.width).arg(c.decimals);
    case Kind::Date: return u"D"_s;
    case Kind::Logical: return u"L"_s;
    case Kind::Memo: return u"M"_s;
    }
    return {};
}

// Whether a number fits a numeric column of the given width and decimals; why says how not.
bool fits(const Number& n, const Column& c, QString* why) {
    // Fractional digits are checked first. For example, 1.234 is refused by a column with 2
    // decimals. The why texts hold %1..%3 for number() to fill with the value, the column name and
    // its type.
    if (n.fracDigits > c.decimals) {
        *why = c.decimals == 0 ? u"liczba %1 nie jest całkowita, a kolumna %2 ma typ %3"_s
                               : u"liczba %1 ma więcej miejsc po przecinku niż kolumna %2 typu %3"_s;
        return false;
    }
    // With no decimals, a zero integer part still takes one character ("0"). With decimals, the
    // caller's digit count is used as it stands.
    const int intPart = c.decimals == 0 ? std::max(n.intDigits, 1) : n.intDigits;
    // Width needed is integer digits, plus a sign, plus the point and the decimals. For example,
    // -12.5 in N(5,2) needs 2+1+3 = 6 > 5 and is refused.
    const int need = intPart + (n.negative ? 1 : 0) + (c.decimals > 0 ? c.decimals + 1 : 0);
    // Width 0 skips the width test. Integer columns also refuse any number the parser did not mark
    // exact.
    if ((c.width > 0 && need > c.width) || (c.decimals == 0 && !n.exact)) {
        *why = u"liczba %1 nie mieści się w kolumnie %2 typu %3"_s;
        return false;
    }
    return true;
}

// A statement of the raw engine, finalized however the scope is left.
class Statement {
public:
    // Prepares the UTF-8 form of the SQL. A failed prepare throws with the engine's message and
    // the SQL text.
    Statement(sqlite3* db, const QString& sql) : db_(db), sql_(sql) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql);
    }
    // Runs on every exit, including exceptions. sqlite3_finalize accepts a null handle.
    ~Statement() { sqlite3_finalize(stmt_); }
    // Copying is deleted so that exactly one owner finalizes the statement.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // Reads the connection's latest error, so it must be called right after the failing call and
    // before anything else runs on db_. A busy or locked code gets a retry hint put in front of
    // the engine's message. It always throws.
    [[noreturn]] void fail() const {
        const int code = sqlite3_errcode(db_);
        QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            msg = u"Baza danych jest zajęta przez inne stanowisko - spróbuj ponownie za chwilę !!!\n"_s + msg;
        throw DbError(msg, sql_);
    }

private:
    // Connection handle, not owned. It is kept only to read error codes.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // Kept so that every error can report the SQL that failed.
    QString sql_;
};

// Runs one statement of the raw engine and returns the first column of its first row as text.
QString simple(sqlite3* db, const QString& sql) {
    // The Statement is finalized on return and on throw alike.
    Statement st(db, sql);
    const int rc = sqlite3_step(st.get());
    // Only the first column of the first row is read. A NULL value gives an empty string.
    if (rc == SQLITE_ROW) return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    if (rc != SQLITE_DONE) st.fail();
    return {};
}

// A bigger page cache for the alias while a large file goes in; the old size comes back after.
class CacheSize {
public:
    CacheSize(sqlite3* db, const QString& schema, int kib) : db_(db), schema_(schema) {
        // The old size is kept as the text the engine reports, sign included, so it can be written
        // back unchanged.
        old_ = simple(db, u"PRAGMA %1.cache_size"_s.arg(schema));
        // A negative cache_size is read as KiB. appendRows passes 65536, which gives a 64 MiB
        // cache.
        simple(db, u"PRAGMA %1.cache_size=-%2"_s.arg(schema).arg(kib));
    }
    // Restoring runs while an import failure may be unwinding. An exception leaving a destructor
    // then would terminate the program, so errors are swallowed.
    ~CacheSize() {
        try {
            simple(db_, u"PRAGMA %1.cache_size=%2"_s.arg(schema_, old_));
        } catch (...) {
        }
    }
    // Copying is deleted so the old size is restored once.
    CacheSize(const CacheSize&) = delete;
    CacheSize& operator=(const CacheSize&) = delete;

private:
    sqlite3* db_;
    QString schema_, old_;
};

// Raw handle of the shared connection. A null handle means no database is open, and that case
// throws.
sqlite3* engine() {
    sqlite3* db = Db::handle();
    if (!db) throw DbError(u"Baza danych nie jest otwarta !!!"_s);
    return db;
}

}  // namespace

// ---- mapping and conversion ----

DbfColumnMapping::DbfColumnMapping(const dbase::Reader& reader, const Table& target) {
    // Fields already claimed by a column are marked, so the leftovers can be reported as dropped.
    const auto& fields = reader.fields();
    std::vector<bool> used(fields.size(), false);
    // The loop goes through columns in table order, so entry i keeps that order and later becomes
    // INSERT parameter ?i+1.
    for (const Column& c : target.columns) {
        const int f = reader.fieldIndex(c.name);
        // A table column with no matching field is only listed. The INSERT leaves that column out,
        // so it takes the table's default.
        if (f < 0) {
            missing_ << c.name;
            continue;
        }
        used[static_cast<size_t>(f)] = true;
        entries_.push_back(Entry{&c, f, {}});
    }
    // File fields that no column took are listed as dropped. Their values are never read.
    for (size_t i = 0; i < fields.size(); ++i)
        if (!used[i]) dropped_ << fields[i].name;
    // A file that matches no column is refused outright, so every mapping has at least one entry.
    if (entries_.empty())
        throw DbError(u"Plik %1: żadne pole pliku nie odpowiada kolumnie tabeli %2"_s
                          .arg(reader.fileName(), target.qualified()));
}

// Width is counted in bytes; the existing comment explains why that equals characters. checkWidth
// is false for memo targets.
Cell DbfColumnMapping::text(const dbase::Reader& r, Entry& e, std::string_view bytes, bool checkWidth) {
    // One byte is one character in the three code pages.
    if (checkWidth && e.column->width > 0 && bytes.size() > static_cast<size_t>(e.column->width))
        r.fail(e.field, u"tekst \"%1\" dłuższy niż %2 znaków kolumny %3"_s
                            .arg(shown(bytes, r.codePage()))
                            .arg(e.column->width)
                            .arg(e.column->name));
    Cell c;
    c.kind = Cell::Kind::Text;
    // ASCII bytes are used as they come. Other bytes are converted to UTF-8 in the entry's
    // reusable buffer, which is cleared first so each value starts empty.
    if (isAscii(bytes)) {
        c.text = bytes;
    } else {
        e.buffer.clear();
        appendUtf8(e.buffer, bytes.data(), bytes.size(), r.codePage());
        c.text = e.buffer;
    }
    return c;
}

// Checks the number against the column, then picks its form by decimals: an Integer cell from
// n.integer when there are none, a Real cell from n.real otherwise.
Cell DbfColumnMapping::number(const dbase::Reader& r, const Entry& e, const Number& n, std::string_view shownText) {
    QString why;
    if (!fits(n, *e.column, &why))
        r.fail(e.field, why.arg(shown(shownText, r.codePage()), e.column->name, kindText(*e.column)));
    Cell c;
    if (e.column->decimals == 0) {
        c.kind = Cell::Kind::Integer;
        c.integer = n.integer;
    } else {
        c.kind = Cell::Kind::Real;
        c.real = n.real;
    }
    return c;
}

// Converts entry i's field of the reader's current record. It chooses by target column kind first,
// then by source field type. Empty or null sources return a default-constructed Cell.
Cell DbfColumnMapping::convert(const dbase::Reader& r, size_t i) {
    Entry& e = entries_[i];
    const dbase::Field& f = r.fields()[static_cast<size_t>(e.field)];
    const Column& col = *e.column;
    const std::string_view raw = r.raw(e.field);
    const CodePage cp = r.codePage();
    // Reports the source field's type letter together with the target column and its dBase type.
    auto mismatch = [&]() {
        r.fail(e.field, u"pole typu '%1' nie może być przeniesione do kolumny %2 typu %3"_s
                            .arg(QChar::fromLatin1(f.type))
                            .arg(col.name, kindText(col)));
    };
    // The text form of the source field: character fields right-trimmed, memos as stored.
    auto sourceText = [&]() -> std::string_view {
        // Memo text is fetched only when asked, and it is not trimmed.
        return f.type == 'M' ? r.memo(e.field) : dbase::trimRight(raw);
    };
    // C and M count as text sources, N and F as number sources. D and L are handled by name, and
    // any other type is read through r.value.
    const bool textSource = f.type == 'C' || f.type == 'M';
    const bool numberSource = f.type == 'N' || f.type == 'F';

    switch (col.kind) {
    case Kind::Char:
    case Kind::Memo: {
        // Only Char targets are width-checked. Memo targets take text of any length.
        const bool width = col.kind == Kind::Char;
        if (textSource) {
            const std::string_view t = sourceText();
            // An empty memo becomes null. An all-blank C field becomes an empty string instead,
            // because trimRight leaves "" rather than nothing.
            if (f.type == 'M' && t.empty()) return {};
            return text(r, e, width ? dbase::trimRight(t) : t, width);
        }
        if (numberSource) {
            // Numbers going into text columns are validated but stored as their trimmed text. For
            // example, "   12.50" is stored as "12.50", and an all-blank field is null.
            const std::string_view t = dbase::trim(raw);
            if (t.empty()) return {};
            Number n;
            if (dbase::parseNumber(t, &n) == Parse::Bad)
                r.fail(e.field, u"niepoprawna liczba \"%1\""_s.arg(shown(raw, cp)));
            return text(r, e, t, width);
        }
        if (f.type == 'D') {
            // parseDate writes exactly 10 characters without a terminator, hence assign(iso, 10).
            char iso[10];
            const Parse p = dbase::parseDate(raw, iso);
            if (p == Parse::Null) return {};
            if (p == Parse::Bad) r.fail(e.field, u"niepoprawna data \"%1\""_s.arg(shown(raw, cp)));
            e.buffer.assign(iso, 10);
            return text(r, e, e.buffer, width);
        }
        if (f.type == 'L') {
            bool b = false;
            const Parse p = dbase::parseLogical(raw, &b);
            if (p == Parse::Null) return {};
            if (p == Parse::Bad) r.fail(e.field, u"niepoprawna wartość logiczna \"%1\""_s.arg(shown(raw, cp)));
            // Logical values go into text columns as "T" or "F".
            e.buffer.assign(b ? "T" : "F");
            return text(r, e, e.buffer, width);
        }
        // Integers are printed in decimal. Reals get 17 significant digits, enough to read back
        // the same double.
        const dbase::Value v = r.value(e.field);  // I, B, Y, +
        if (v.isNull()) return {};
        e.buffer = (v.type == dbase::Value::Type::Integer ? QByteArray::number(v.integer)
                                                          : QByteArray::number(v.real, 'g', 17))
                       .toStdString();
        return text(r, e, e.buffer, width);
    }
    case Kind::Numeric: {
        if (numberSource || textSource) {
            // Text sources go through sourceText, so C fields are right-trimmed and memos are used
            // whole. Number sources are parsed from their raw bytes.
            const std::string_view t = textSource ? sourceText() : raw;
            Number n;
            switch (dbase::parseNumber(t, &n)) {
            case Parse::Null: return {};
            case Parse::Bad: r.fail(e.field, u"niepoprawna liczba \"%1\""_s.arg(shown(t, cp)));
            case Parse::Ok: break;
            }
            return number(r, e, n, t);
        }
        // True and false become 1 and 0. Both the integer and the real member are set, so the cell
        // holds right whichever kind the decimals pick.
        if (f.type == 'L') {
            bool b = false;
            const Parse p = dbase::parseLogical(raw, &b);
            if (p == Parse::Null) return {};
            if (p == Parse::Bad) r.fail(e.field, u"niepoprawna wartość logiczna \"%1\""_s.arg(shown(raw, cp)));
            Cell c;
            c.kind = col.decimals == 0 ? Cell::Kind::Integer : Cell::Kind::Real;
            c.integer = b ? 1 : 0;
            c.real = b ? 1.0 : 0.0;
            return c;
        }
        // Dates are refused by numeric columns.
        if (f.type == 'D') mismatch();
        const dbase::Value v = r.value(e.field);
        if (v.isNull()) return {};
        // numberFromDouble supplies the digit counts, then the exact 64-bit value replaces the
        // integer. Doubles lose precision above 2^53, so 9007199254740993 would otherwise become
        // 9007199254740992.
        const Number n = v.type == dbase::Value::Type::Integer ? [&] {
            Number x = dbase::numberFromDouble(static_cast<double>(v.integer));
            x.exact = true;
            x.integer = v.integer;
            return x;
        }()
                                                               : dbase::numberFromDouble(v.real);
        // This text is only used when quoting the value in a width or decimals error.
        const QByteArray t = v.type == dbase::Value::Type::Integer ? QByteArray::number(v.integer)
                                                                   : QByteArray::number(v.real, 'g', 17);
        return number(r, e, n, std::string_view(t.constData(), static_cast<size_t>(t.size())));
    }
    case Kind::Date: {
        std::string_view t;
        // D fields are parsed as stored. Text is trimmed first.
        if (f.type == 'D') {
            t = raw;
        } else if (textSource) {
            t = dbase::trim(sourceText());
            // Text dates may also be written YYYY-MM-DD.
            if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
                e.buffer.assign(t.substr(0, 4));
                e.buffer.append(t.substr(5, 2));
                e.buffer.append(t.substr(8, 2));
                t = e.buffer;
            }
        } else {
            // Numbers, logicals and the other types are refused by date columns.
            mismatch();
        }
        char iso[10];
        switch (dbase::parseDate(t, iso)) {
        case Parse::Null: return {};
        case Parse::Bad: r.fail(e.field, u"niepoprawna data \"%1\""_s.arg(shown(t, cp)));
        case Parse::Ok: break;
        }
        // The date is stored as the 10-character ISO text written by parseDate.
        e.buffer.assign(iso, 10);
        Cell c;
        c.kind = Cell::Kind::Text;
        c.text = e.buffer;
        return c;
    }
    case Kind::Logical: {
        // L fields are parsed raw, and text sources through sourceText. The result is stored as
        // integer 1 or 0.
        if (f.type == 'L' || textSource) {
            const std::string_view t = f.type == 'L' ? raw : sourceText();
            bool b = false;
            switch (dbase::parseLogical(t, &b)) {
            case Parse::Null: return {};
            case Parse::Bad: r.fail(e.field, u"niepoprawna wartość logiczna \"%1\""_s.arg(shown(t, cp)));
            case Parse::Ok: break;
            }
            Cell c;
            c.kind = Cell::Kind::Integer;
            c.integer = b ? 1 : 0;
            return c;
        }
        // Number values must be exactly 0 or 1. For example, 1.0 is accepted and 2 is refused.
        if (f.type == 'D') mismatch();
        const dbase::Value v = r.value(e.field);
        if (v.isNull()) return {};
        const double x = v.type == dbase::Value::Type::Integer ? static_cast<double>(v.integer) : v.real;
        if (x != 0 && x != 1) r.fail(e.field, u"wartość %1 nie jest logiczna (0 lub 1)"_s.arg(x));
        Cell c;
        c.kind = Cell::Kind::Integer;
        c.integer = x != 0 ? 1 : 0;
        return c;
    }
    }
    // Reached only for a column kind outside the switch.
    return {};
}

// ---- import ----

const Table* dbfTargetTable(Alias alias, const QString& file) {
    // The table is named by the file name minus its last suffix. For example, "a.b.dbf" looks up
    // "a.b".
    return findTable(alias, QFileInfo(file).completeBaseName());
}

// Resolves the table by file name and refuses a file with no table in the alias's catalogue before
// anything is read.
DbfImportResult importDbf(const QString& file, Alias alias, const DbfImportOptions& options) {
    const Table* t = dbfTargetTable(alias, file);
    if (!t)
        throw DbError(u"Plik %1: tabela %2 nie należy do bazy %3 - plik nie został zaimportowany !!!"_s
                          .arg(QDir::toNativeSeparators(file), QFileInfo(file).completeBaseName().toLower(), aliasName(alias)));
    return importDbf(file, *t, options);
}

namespace {

// The rows of file appended to target in the schema of the connection db; no transaction of its
// own (the caller's holds every statement), result filled as the rows go in.
void appendRows(sqlite3* db, const QString& schema, const QString& file, const Table& target,
                const DbfImportOptions& options, DbfImportResult& result) {
    // The reader and mapping are built before any statement runs, so a file with no usable field
    // fails before anything changes.
    dbase::Reader reader(file, options.codePage);
    DbfColumnMapping map(reader, target);
    result.dropped = map.dropped();
    result.missing = map.missing();

    // Column names and numbered parameters are built in mapping order. For example, three entries
    // give "?1,?2,?3".
    QStringList cols, params;
    for (size_t i = 0; i < map.size(); ++i) {
        cols << quoted(map.column(i).name);
        params << u"?%1"_s.arg(i + 1);
    }
    const QString sql = u"INSERT INTO %1.%2 (%3) VALUES (%4)"_s
                            .arg(schema, quoted(target.name), cols.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    // A large file: more cache, and the plain (not unique) indexes of the table dropped and
    // built again after the rows are in, inside the same transaction - a sorted build is
    // many times faster than inserting into them row by row. Unique indexes stay, so that a
    // duplicate is refused at its own record.
    const bool bulk = reader.recordCount() >= kBulkRecords;
    std::optional<CacheSize> cache;
    if (bulk) cache.emplace(db, schema, 65536);
    QStringList rebuild;
    if (bulk) {
        // Only non-unique indexes with stored SQL are taken. Indexes the engine creates for
        // constraints have NULL sql. The table name is compared without case.
        Statement ix(db, u"SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND "
                         "tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL AND sql NOT LIKE 'CREATE UNIQUE%'"_s
                             .arg(schema));
        const QByteArray name = target.name.toUtf8();
        sqlite3_bind_text(ix.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        QStringList drop;
        while (sqlite3_step(ix.get()) == SQLITE_ROW) {
            drop << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ix.get(), 0)));
            QString ddl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ix.get(), 1)));
            // The stored text names the index without its schema: put the schema back.
            static const QRegularExpression head(u"^CREATE\\s+INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"_s,
                                                 QRegularExpression::CaseInsensitiveOption);
            // The regex swaps the head, including any IF NOT EXISTS, for a schema-qualified one.
            // For example, "CREATE INDEX ix ON t(a)" becomes "CREATE INDEX <schema>.ix ON t(a)".
            ddl.replace(head, u"CREATE INDEX %1."_s.arg(schema));
            rebuild << ddl;
        }
        // Drops run only after the whole list is read, so every index's DDL is saved before it
        // goes.
        for (const QString& n : drop) simple(db, u"DROP INDEX %1.%2"_s.arg(schema, quoted(n)));
    }
    {
        // This scope finalizes the INSERT before the indexes are rebuilt.
        Statement st(db, sql);
        sqlite3_stmt* s = st.get();
        const int n = static_cast<int>(map.size());
        while (reader.next()) {
            for (int i = 0; i < n; ++i) {
                // convert works on the reader's current record. Its result is bound to parameter
                // i+1, the position of its column in the INSERT.
                const Cell c = map.convert(reader, static_cast<size_t>(i));
                int rc = SQLITE_OK;
                switch (c.kind) {
                case Cell::Kind::Null: rc = sqlite3_bind_null(s, i + 1); break;
                case Cell::Kind::Integer: rc = sqlite3_bind_int64(s, i + 1, c.integer); break;
                case Cell::Kind::Real: rc = sqlite3_bind_double(s, i + 1, c.real); break;
                case Cell::Kind::Text:
                    // SQLITE_STATIC makes the engine use the bytes in place without copying them.
                    rc = sqlite3_bind_text(s, i + 1, c.text.data(), static_cast<int>(c.text.size()), SQLITE_STATIC);
                    break;
                }
                if (rc != SQLITE_OK) st.fail();
            }
            // A failed step, such as a duplicate refused by a unique index, is reported with the
            // file name and the record number.
            if (sqlite3_step(s) != SQLITE_DONE) {
                try {
                    st.fail();
                } catch (const DbError& e) {
                    throw DbError(u"Plik %1, rekord %2: %3"_s.arg(reader.fileName()).arg(reader.recordNumber()).arg(e.message()),
                                  e.sql());
                }
            }
            // Reset lets the prepared statement run again. Every parameter is bound anew for the
            // next record.
            sqlite3_reset(s);
            // Counts only rows actually inserted. The callers rely on this count.
            ++result.rows;
        }
    }
    // Each saved index is built once over all rows, inside the same transaction as the inserts.
    for (const QString& ddl : rebuild) simple(db, ddl);
}

}  // namespace

// The whole file goes in under one Transaction. Commit is reached only after every row is in, and
// any DbError is rethrown with a note that the import stopped.
DbfImportResult importDbf(const QString& file, const Table& target, const DbfImportOptions& options) {
    DbfImportResult result;
    result.file = QDir::toNativeSeparators(file);
    result.table = target.qualified();
    try {
        // Checks that the alias is attached before the raw handle is fetched, since the schema
        // name used in SQL is the alias name.
        if (!Db::isAttached(target.alias))
            throw DbError(u"Baza %1 nie jest otwarta"_s.arg(aliasName(target.alias)));
        sqlite3* db = engine();
        Transaction tx;
        appendRows(db, aliasName(target.alias), file, target, options, result);
        tx.commit();
    } catch (const DbError& e) {
        throw DbError(e.message() + u"\nImport pliku %1 przerwany - nie dodano z niego żadnego wiersza !!!"_s
                                        .arg(result.file),
                      e.sql());
    }
    return result;
}

std::vector<DbfImportResult> importDbfIntoFile(Alias alias, const QString& target, const QStringList& files,
                                               const std::vector<std::pair<QString, QVariantMap>>& statements,
                                               const std::function<void(int, int)>& progress) {
    // A fresh UUID makes the connection name unique in Qt's registry for each call.
    const QString name = u"rogal_import_dbf_"_s + QUuid::createUuid().toString(QUuid::Id128);
    const QString schema = aliasName(alias);
    std::vector<DbfImportResult> out;
    {
        // The main database is in memory. The target file is attached under the alias name, so the
        // same schema-qualified SQL works here as on the shared connection.
        QSqlDatabase conn = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        conn.setDatabaseName(u":memory:"_s);
        // Waits up to 15000 ms on a locked file before reporting busy.
        conn.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=15000"_s);
        // Qt's removeDatabase needs every QSqlDatabase copy gone, so the local handle is reset
        // first.
        const auto closeConnection = [&] {
            conn.close();
            conn = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        };
        try {
            if (!conn.open()) throw DbError(conn.lastError().text());
            // The native handle is used only after its type name confirms it is a sqlite3 pointer.
            const QVariant h = conn.driver()->handle();
            if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) throw DbError(u"Brak połączenia z bazą danych"_s);
            sqlite3* db = *static_cast<sqlite3* const*>(h.data());
            // Collations belong to a connection, so this private connection must register its own
            // before touching tables that use it.
            registerPolishCollation(db);
            QSqlQuery q(conn);
            // Prepares the SQL, binds named values and throws with the driver's text on failure. q
            // then holds any rows for the caller to read.
            const auto run = [&](const QString& sql, const QVariantMap& params = {}) {
                q.prepare(sql);
                for (auto it = params.cbegin(); it != params.cend(); ++it) q.bindValue(it.key(), it.value());
                if (!q.exec()) throw DbError(q.lastError().text(), sql);
            };
            // The file path is passed as a bound value. The schema name is built into the text.
            run(u"ATTACH DATABASE :plik AS "_s + schema, {{u":plik"_s, target}});
            run(u"PRAGMA %1.journal_mode=DELETE"_s.arg(schema));
            run(u"PRAGMA %1.synchronous=FULL"_s.arg(schema));

            // Each file's catalogue table, cut to the columns the target database has.
            struct Job {
                QString file;
                Table table;
            };
            std::vector<Job> jobs;
            // Files with no catalogue table, or whose table the target lacks, are skipped.
            // Catalogue columns absent from the target are cut, so the INSERT names only real
            // columns.
            for (const QString& f : files) {
                const Table* t = dbfTargetTable(alias, f);
                if (!t) continue;
                QStringList present;
                run(u"SELECT name FROM pragma_table_info(:t, :s)"_s, {{u":t"_s, t->name}, {u":s"_s, schema}});
                while (q.next()) present << q.value(0).toString();
                if (present.isEmpty()) continue;  // a table the new database no longer has
                Table cut = *t;
                std::erase_if(cut.columns, [&](const Column& c) { return !present.contains(c.name, Qt::CaseInsensitive); });
                jobs.push_back({f, std::move(cut)});
            }

            // IMMEDIATE takes the write lock before any table is emptied, so a competing writer is
            // met here, within the busy timeout, and not halfway through.
            run(u"BEGIN IMMEDIATE"_s);
            try {
                for (size_t i = 0; i < jobs.size(); ++i) {
                    const Job& j = jobs[i];
                    DbfImportResult r;
                    r.file = QDir::toNativeSeparators(j.file);
                    r.table = j.table.qualified();
                    try {
                        // Emptying first leaves the table holding exactly the file's rows.
                        run(u"DELETE FROM %1.%2"_s.arg(schema, quoted(j.table.name)));
                        // Empty options are passed, so each file is read with the options' default
                        // code page.
                        appendRows(db, schema, j.file, j.table, {}, r);
                        // The table's row count must equal the rows inserted from the file, or the
                        // whole transfer fails.
                        run(u"SELECT COUNT(*) FROM %1.%2"_s.arg(schema, quoted(j.table.name)));
                        if (!q.next() || q.value(0).toLongLong() != r.rows)
                            throw DbError(u"Tabela %1 nie została przeniesiona w całości"_s.arg(j.table.name));
                    } catch (const DbError& e) {
                        throw DbError(e.message() + u"\nPlik %1 nie został przeniesiony"_s.arg(r.file), e.sql());
                    }
                    out.push_back(std::move(r));
                    // Called after each transferred file. For example, three jobs report (1,3),
                    // (2,3), (3,3). Skipped files are not counted.
                    if (progress) progress(static_cast<int>(i) + 1, static_cast<int>(jobs.size()));
                }
                // Extra statements run inside the same transaction, so they commit or roll back
                // together with the copied rows.
                for (const auto& [sql, params] : statements) run(sql, params);
                run(u"COMMIT"_s);
            } catch (...) {
                // Rollback runs on a fresh query and its result is ignored. The original exception
                // is rethrown.
                QSqlQuery(conn).exec(u"ROLLBACK"_s);
                throw;
            }
        } catch (...) {
            // The connection is closed and removed on the failure path as well as after success.
            closeConnection();
            throw;
        }
        closeConnection();
    }
    return out;
}

// ---- export ----

DbfExportResult exportDbf(Alias alias, const QString& tableName, const QString& file) {
    const Table* t = findTable(alias, tableName);
    if (!t) throw DbError(u"Tabela %1 nie należy do bazy %2 !!!"_s.arg(tableName, aliasName(alias)));
    return exportDbf(*t, file);
}

DbfExportResult exportDbf(const Table& table, const QString& file) {
    DbfExportResult result;
    result.file = QDir::toNativeSeparators(file);
    if (!Db::isAttached(table.alias))
        throw DbError(u"Baza %1 nie jest otwarta"_s.arg(aliasName(table.alias)));
    // Field definitions follow table column order, so column i of the SELECT is field i of the
    // writer. Decimals are passed only for numeric columns.
    std::vector<dbase::FieldDef> defs;
    QStringList cols;
    for (const Column& c : table.columns) {
        defs.push_back({c.name, c.dbaseType(), c.width, c.kind == Kind::Numeric ? c.decimals : 0});
        cols << quoted(c.name);
    }
    dbase::Writer w(file, std::move(defs), CodePage::Windows1250);
    // Rows are written in id_w order.
    const QString sql = u"SELECT %1 FROM %2.%3 ORDER BY id_w"_s
                            .arg(cols.join(QLatin1Char(',')), aliasName(table.alias), quoted(table.name));
    Statement st(engine(), sql);
    sqlite3_stmt* s = st.get();
    // One-based row number, used only in error messages.
    qint64 row = 0;
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) st.fail();
        ++row;
        for (int i = 0; i < static_cast<int>(table.columns.size()); ++i) {
            const Column& c = table.columns[static_cast<size_t>(i)];
            try {
                const int type = sqlite3_column_type(s, i);
                // SQL NULL becomes a null field for every column kind.
                if (type == SQLITE_NULL) {
                    w.setNull(i);
                    continue;
                }
                // Takes the byte length from the engine rather than scanning for a terminator.
                const auto textOf = [&] {
                    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                             sqlite3_column_bytes(s, i));
                };
                switch (c.kind) {
                case Kind::Char:
                case Kind::Memo: w.setText(i, textOf()); break;
                case Kind::Numeric:
                    // The value's storage class decides how it is written. Text is parsed as a
                    // number, and exact results are written as integers.
                    if (type == SQLITE_INTEGER) {
                        w.setInteger(i, sqlite3_column_int64(s, i));
                    } else if (type == SQLITE_FLOAT) {
                        w.setNumber(i, sqlite3_column_double(s, i));
                    } else {
                        const QByteArray t = textOf().toLatin1();
                        dbase::Number n;
                        const Parse p = dbase::parseNumber(std::string_view(t.constData(), static_cast<size_t>(t.size())), &n);
                        if (p == Parse::Bad) throw DbError(u"wartość \"%1\" nie jest liczbą"_s.arg(textOf()));
                        if (p == Parse::Null)
                            w.setNull(i);
                        else if (n.exact)
                            w.setInteger(i, n.integer);
                        else
                            w.setNumber(i, n.real);
                    }
                    break;
                case Kind::Date: {
                    const QString t = textOf().trimmed();
                    if (t.isEmpty()) {
                        w.setNull(i);
                        break;
                    }
                    // ISO is accepted only for 10-character text. Anything else is tried as
                    // YYYYMMDD.
                    QDate d = QDate::fromString(t, Qt::ISODate);
                    if (!d.isValid() || t.size() != 10) d = QDate::fromString(t, u"yyyyMMdd"_s);
                    if (!d.isValid()) throw DbError(u"wartość \"%1\" nie jest datą"_s.arg(t));
                    w.setDate(i, d);
                    break;
                }
                case Kind::Logical: {
                    // Numeric values must be exactly 0 or 1. Text goes through parseLogical, where
                    // an empty value becomes null.
                    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                        const double v = sqlite3_column_double(s, i);
                        if (v != 0 && v != 1) throw DbError(u"wartość %1 nie jest logiczna (0 lub 1)"_s.arg(v));
                        w.setLogical(i, v != 0);
                    } else {
                        const QByteArray t = textOf().toLatin1();
                        bool b = false;
                        const Parse p = dbase::parseLogical(std::string_view(t.constData(), static_cast<size_t>(t.size())), &b);
                        if (p == Parse::Bad) throw DbError(u"wartość \"%1\" nie jest logiczna"_s.arg(textOf()));
                        if (p == Parse::Null)
                            w.setNull(i);
                        else
                            w.setLogical(i, b);
                    }
                    break;
                }
                }
            } catch (const DbError& e) {
                // Any conversion error is reported with the table, the one-based row and the
                // column.
                throw DbError(u"Tabela %1, wiersz %2, kolumna %3: %4 - plik %5 nie został zapisany !!!"_s
                                  .arg(table.qualified())
                                  .arg(row)
                                  .arg(c.name, e.message(), result.file));
            }
        }
        // The record is appended only after every column has been set.
        w.appendRecord();
    }
    // The file is finished after the last row. The writer's record count and its count of
    // characters the code page could not hold form the result.
    w.finish();
    result.rows = w.records();
    result.unmapped = w.unmappedCharacters();
    return result;
}

}  // namespace store
