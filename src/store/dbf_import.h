#pragma once
// Moving rows between dBase tables and the catalogue tables of the store.
//
// Import appends the rows of a .dbf to a catalogue table the way the installer's row transfer
// does: columns are matched by name without case (dBase writes capitals), same-named columns
// are copied, target columns missing in the file stay empty (NULL), file columns missing in the
// target are dropped. Values become the store's kinds: dates 'YYYY-MM-DD' (empty date NULL),
// logicals 1/0 (T/Y and F/N; '?' or blank NULL), numerics INTEGER or REAL by the column (blank
// NULL), character values right-trimmed (blank gives ''). A value that does not fit its column
// (text longer than the column's width, a number that does not read or does not fit its
// width and decimals, a bad date) or a damaged file stops the import of that file with a
// message naming file, record and column; one transaction per file, so nothing of it stays.
//
// Export writes a catalogue table as a dBase III file in Windows-1250 with the language-driver
// byte 0xC8, the fields from the catalogue (C width, N width and decimals, D, L, M), memo
// columns into a dBase III .dbt beside it.
#include "store/codepages.h"
#include "store/dbase.h"
#include "store/schema.h"

#include <QVariantMap>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

struct DbfImportOptions {
    std::optional<CodePage> codePage;  // overrides the file's language-driver byte
};

struct DbfImportResult {
    QString file;
    QString table;           // alias.table
    qint64 rows = 0;
    QStringList dropped;     // fields of the file without a column in the table
    QStringList missing;     // columns of the table without a field in the file (left empty)
};

// The catalogue table of a file: its base name without case (towary.DBF -> towary), or nullptr.
const Table* dbfTargetTable(Alias alias, const QString& file);

// Appends the live rows of file to target, whose database must be attached. Throws DbError
// (file, record and column named) and leaves the table exactly as before on any failure.
DbfImportResult importDbf(const QString& file, const Table& target, const DbfImportOptions& options = {});
// The same into the catalogue table named by the file (dbfTargetTable).
DbfImportResult importDbf(const QString& file, Alias alias, const DbfImportOptions& options = {});

// The rows of an old installation's dBase tables moved into the database file `target` (a new
// blank database of the alias, attached on a connection of its own under the alias's name), in
// one transaction: each file goes into the catalogue table of its name (a file without a table
// in the catalogue and in the target is left out), whose rows it replaces, columns matched as
// in importDbf (the catalogue's columns the target lacks are left out too); every table's row
// count is checked against the file's live records. `statements` run in the same transaction
// after the rows; progress(done, tables) after each table. Throws DbError naming the file, and
// the target is then as it was.
std::vector<DbfImportResult> importDbfIntoFile(Alias alias, const QString& target, const QStringList& files,
                                               const std::vector<std::pair<QString, QVariantMap>>& statements = {},
                                               const std::function<void(int done, int tables)>& progress = {});

struct DbfExportResult {
    QString file;
    qint64 rows = 0;
    int unmapped = 0;  // characters that Windows-1250 cannot hold, written as '?'
};

// Writes every row of table (in row key order) to file. Throws DbError naming row and column
// for a value that the field cannot hold; the file is then not created.
DbfExportResult exportDbf(const Table& table, const QString& file);
DbfExportResult exportDbf(Alias alias, const QString& tableName, const QString& file);

// One converted value: text is UTF-8 and stays valid until the same column is converted again.
struct Cell {
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view text;
};

// How the fields of one dBase table map onto the columns of a catalogue table, and the
// conversion of a field of the current row to its column's kind (the import's inner loop).
class DbfColumnMapping {
public:
    // Throws DbError when no field of the file matches a column of the table.
    DbfColumnMapping(const dbase::Reader& reader, const Table& target);
    size_t size() const { return entries_.size(); }
    const Column& column(size_t i) const { return *entries_[i].column; }
    int field(size_t i) const { return entries_[i].field; }
    QStringList dropped() const { return dropped_; }
    QStringList missing() const { return missing_; }
    // Converts mapped column i of the reader's current row; throws DbError naming file,
    // record and column when the value does not read or does not fit.
    Cell convert(const dbase::Reader& reader, size_t i);

private:
    struct Entry {
        const Column* column;
        int field;
        std::string buffer;
    };
    Cell text(const dbase::Reader& r, Entry& e, std::string_view bytes, bool checkWidth);
    Cell number(const dbase::Reader& r, const Entry& e, const dbase::Number& n, std::string_view shown);
    std::vector<Entry> entries_;
    QStringList dropped_, missing_;
};

}  // namespace store
