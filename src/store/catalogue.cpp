/*
 * Turns the catalogue of declared tables into lookups, width checks and SQL DDL, and uses that DDL
 * in two ways. createBlankDatabase writes a fresh database file through the raw SQLite API,
 * outside the shared connection. tableExists, schemaVersion and upgradeSchema work on the alias's
 * database attached to that connection, with the alias name as the schema. upgradeSchema compares
 * what present() reads from the attached schema with the catalogue. Under one Transaction it first
 * rebuilds the tables that lack the row key, then runs the missing DDL and stamps the version.
 */
#include "store/catalogue.h"

#include "store/connection.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace store {
namespace {

// Wraps a name in double quotes so that table, column and index names are read as SQL identifiers.
QString quoted(const QString& id) { return QLatin1Char('"') + id + QLatin1Char('"'); }

// The column definition used by both CREATE TABLE and ADD COLUMN: the quoted name, then the type
// that Column::sqlType() gives.
QString columnSql(const Column& c) { return quoted(c.name) + QLatin1Char(' ') + c.sqlType(); }

// Declared INTEGER PRIMARY KEY, which in SQLite makes the row key the table's rowid.
QString rowKeySql() { return quoted(QString::fromLatin1(kRowKey)) + u" INTEGER PRIMARY KEY"_s; }

// Empty for the main schema; otherwise the schema name and a dot, as in "tarntmp." for that alias.
QString prefix(const QString& schema) { return schema.isEmpty() ? QString() : schema + QLatin1Char('.'); }

// Runs one statement on a raw handle and turns a failure into DbError, carrying SQLite's message
// (or a fixed Polish text when SQLite gave none) and the statement. The buffer SQLite allocated is
// freed before the throw.
void sqliteExec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "błąd SQLite");
        sqlite3_free(err);
        throw DbError(msg, sql);
    }
}

}  // namespace

// Pointers into catalogue(), kept in its order. The statements of createBlankDatabase and
// missingDdl follow this order.
std::vector<const Table*> tablesOf(Alias a) {
    std::vector<const Table*> out;
    for (const Table& t : catalogue())
        if (t.alias == a) out.push_back(&t);
    return out;
}

// Returns the first table of the alias whose name matches case-insensitively, or nullptr when none
// does; callers that must have the table use declaredTable.
const Table* findTable(Alias a, const QString& name) {
    for (const Table& t : catalogue())
        if (t.alias == a && t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const Table& declaredTable(Alias a, const QString& name) {
    const Table* t = findTable(a, name);
    if (!t) throw DbError(u"Brak tabeli %1.%2 w katalogu"_s.arg(aliasName(a), name));
    return *t;
}

const Column& declaredColumn(Alias a, const QString& table, const QString& column) {
    const Table& t = declaredTable(a, table);
    const Column* c = t.column(column);
    if (!c) throw DbError(u"Brak kolumny %1.%2 w katalogu"_s.arg(t.qualified(), column));
    return *c;
}

int columnWidth(Alias a, const QString& table, const QString& column) { return declaredColumn(a, table, column).width; }

// An empty (null) value always fits. Text is measured in UTF-16 units. A number is first formatted
// with the declared decimals, so the sign and the point count: with width 5 and 2 decimals,
// 123.456 becomes "123.46" (6 characters) and is refused, while -9.99 becomes "-9.99" and fits.
// Kinds other than Char and Numeric pass unchecked.
std::optional<Refusal> widthRefusal(const Column& c, const QVariant& value, const QString& caption) {
    if (value.isNull()) return std::nullopt;
    const QString name = caption.isEmpty() ? c.name : caption;
    if (c.kind == Kind::Char) {
        if (value.toString().size() <= c.width) return std::nullopt;
        return Refusal(u"Pole: %1 - może mieć najwyżej %2 znaków !!!"_s.arg(name).arg(c.width), c.name);
    }
    if (c.kind != Kind::Numeric) return std::nullopt;
    bool ok = false;
    const double v = value.toDouble(&ok);
    // A text that is no number, such as "12a", gets the invalid-number refusal rather than a width
    // one.
    if (!ok) return Refusal(u"Pole: %1 - niepoprawna liczba !!!"_s.arg(name), c.name);
    const QString figures = QString::number(v, 'f', c.decimals);
    if (figures.size() <= c.width) return std::nullopt;
    return Refusal(u"Pole: %1 - wartość %2 jest za duża !!!"_s.arg(name, figures), c.name);
}

// The column is looked up first, so an undeclared table or column throws DbError before the value
// is checked; a refusal is thrown as the Refusal itself.
void checkWidth(Alias a, const QString& table, const QString& column, const QVariant& value, const QString& caption) {
    if (std::optional<Refusal> r = widthRefusal(declaredColumn(a, table, column), value, caption)) throw *r;
}

// Example: table x with columns a and b gives CREATE TABLE IF NOT EXISTS "x" ("<row key>" INTEGER
// PRIMARY KEY, "a" <type>, "b" <type>); schema tarn gives tarn."x". IF NOT EXISTS makes a rerun
// harmless.
QString createTableSql(const Table& t, const QString& schema) {
    QStringList cols{rowKeySql()};
    for (const Column& c : t.columns) cols << columnSql(c);
    return u"CREATE TABLE IF NOT EXISTS %1%2 (%3)"_s.arg(prefix(schema), quoted(t.name), cols.join(u", "_s));
}

// The schema goes on the index name and the table stays unqualified, because SQLite's CREATE INDEX
// takes the schema only there.
QString createIndexSql(const Table& t, const Index& ix, const QString& schema) {
    QStringList cols;
    for (const QString& c : ix.columns) cols << quoted(c);
    return u"CREATE %1INDEX IF NOT EXISTS %2%3 ON %4 (%5)"_s
        .arg(ix.unique ? u"UNIQUE "_s : QString(), prefix(schema), quoted(t.indexName(ix)), quoted(t.name),
             cols.join(u", "_s));
}

QStringList createIndexSql(const Table& t, const QString& schema) {
    QStringList out;
    for (const Index& ix : t.indexes) out << createIndexSql(t, ix, schema);
    return out;
}

// The target directory is made first. The work runs on a ".nowa" file beside the target, and a
// leftover one from an earlier failed run is removed beforehand.
void createBlankDatabase(Alias a, const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString tmp = file + u".nowa"_s;
    QFile::remove(tmp);
    sqlite3* db = nullptr;
    // sqlite3_open can hand back a handle even when it fails, so the handle is closed before
    // throwing.
    if (sqlite3_open(tmp.toUtf8().constData(), &db) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DbError(u"Nie można utworzyć bazy %1: %2"_s.arg(QDir::toNativeSeparators(file), msg));
    }
    try {
        sqliteExec(db, u"PRAGMA journal_mode=DELETE"_s);
        sqliteExec(db, u"BEGIN"_s);
        for (const Table* t : tablesOf(a)) {
            sqliteExec(db, createTableSql(*t));
            for (const QString& s : createIndexSql(*t)) sqliteExec(db, s);
        }
        // Stamping the version together with the tables lets schemaVersionOfFile and upgradeSchema
        // see the file as current.
        sqliteExec(db, u"PRAGMA user_version=%1"_s.arg(kSchemaVersion));
        sqliteExec(db, u"COMMIT"_s);
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(tmp);
        throw;
    }
    sqlite3_close(db);
    // QFile::rename does not overwrite, so an existing target is removed first; if the rename
    // still fails, the temporary file is removed too.
    QFile::remove(file);
    if (!QFile::rename(tmp, file)) {
        QFile::remove(tmp);
        throw DbError(u"Nie można utworzyć bazy %1"_s.arg(QDir::toNativeSeparators(file)));
    }
}

int schemaVersionOfFile(const QString& file) {
    if (!QFileInfo::exists(file)) return 0;
    sqlite3* db = nullptr;
    int version = 0;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return version;
}

// Compares with >=, so a file stamped by a newer program also counts as current.
bool isCurrentSchema(const QString& file) { return schemaVersionOfFile(file) >= kSchemaVersion; }

// The schema name is spliced into the SQL and the table name is bound; NOCASE makes the match
// case-insensitive.
bool tableExists(Alias a, const QString& table) {
    return scalar(u"SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"_s
                      .arg(aliasName(a)),
                  {{u":t"_s, table}})
               .toInt() > 0;
}

// The user_version of the attached schema, which is 0 for a database never stamped.
int schemaVersion(Alias a) {
    return scalar(u"PRAGMA %1.user_version"_s.arg(aliasName(a))).toInt();
}

namespace {

// The tables of the attached database with their columns (names in lower case), and which of
// them have the row key as their primary key.
struct Present {
    // Lower-case table name mapped to the lower-case names of its columns; a table the database
    // lacks has no entry.
    QHash<QString, QSet<QString>> columns;
    // Tables whose row key is their INTEGER primary key, that is, the rowid itself.
    QSet<QString> keyed;
};

Present present(const QString& s) {
    Present p;
    QSqlQuery q = exec(u"SELECT m.name, p.name, p.pk, p.type FROM %1.sqlite_master m, "
                                      "pragma_table_info(m.name, '%1') p WHERE m.type = 'table'"_s
                           .arg(s));
    while (q.next()) {
        const QString table = q.value(0).toString().toLower();
        const QString column = q.value(1).toString().toLower();
        p.columns[table].insert(column);
        // A row-key column of another type, or one outside the key, does not count, so addRowKey
        // later meets it and refuses.
        if (column == QLatin1String(kRowKey) && q.value(2).toInt() == 1 &&
            q.value(3).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            p.keyed.insert(table);
    }
    return p;
}

// The catalogue tables of the attached database that lack the row key.
QStringList unkeyedTables(Alias a, const Present& p) {
    QStringList out;
    for (const Table* t : tablesOf(a))
        if (p.columns.contains(t->name.toLower()) && !p.keyed.contains(t->name.toLower())) out << t->name;
    return out;
}

// SQLite adds no primary key to an existing table: a new table with the row key and every
// column the old one has (declared or not, with its type) is filled from it, each row keeping
// its rowid as its key; the old table (and its indexes, made again afterwards) goes and the new
// one takes its name. The caller holds the transaction.
void addRowKey(const QString& s, const QString& table) {
    // Columns are read in cid order, so the new table keeps their order after the key. Types are
    // copied as declared and trimmed, so a column without a type gets no trailing blank.
    QStringList cols, defs{rowKeySql()};
    QSqlQuery q = exec(u"SELECT name, type FROM pragma_table_info(:t, '%1') ORDER BY cid"_s.arg(s),
                       {{u":t"_s, table}});
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name.compare(QLatin1String(kRowKey), Qt::CaseInsensitive) == 0)
            throw DbError(u"Tabela %1.%2 ma kolumnę %3, która nie jest kluczem wiersza - baza nie została "
                                         "uaktualniona !!!"_s
                              .arg(s, table, QLatin1String(kRowKey)));
        cols << quoted(name);
        defs << (quoted(name) + QLatin1Char(' ') + q.value(1).toString()).trimmed();
    }
    // Example: table x is rebuilt as "x_nowa_" followed by the row key name.
    const QString fresh = table + u"_nowa_"_s + QLatin1String(kRowKey);
    exec(u"CREATE TABLE %1.%2 (%3)"_s.arg(s, quoted(fresh), defs.join(u", "_s)));
    // The key is listed first in INSERT and rowid first in SELECT, and the other columns follow in
    // the same order in both lists.
    exec(u"INSERT INTO %1.%2 (%3, %4) SELECT rowid, %4 FROM %1.%5 ORDER BY rowid"_s
             .arg(s, quoted(fresh), quoted(QString::fromLatin1(kRowKey)), cols.join(u", "_s), quoted(table)));
    // Dropping the old table drops its indexes; upgradeSchema reads the schema again afterwards so
    // that missingDdl recreates them.
    exec(u"DROP TABLE %1.%2"_s.arg(s, quoted(table)));
    exec(u"ALTER TABLE %1.%2 RENAME TO %3"_s.arg(s, quoted(fresh), quoted(table)));
}

// What the attached database lacks besides the row keys: DDL statements, in order.
QStringList missingDdl(Alias a, const Present& p) {
    const QString s = aliasName(a);
    const QHash<QString, QSet<QString>>& have = p.columns;
    QSet<QString> indexes;
    // The names of all indexes already in the schema, lower-cased for a case-insensitive
    // comparison.
    QSqlQuery qi = exec(u"SELECT name FROM %1.sqlite_master WHERE type = 'index'"_s.arg(s));
    while (qi.next()) indexes.insert(qi.value(0).toString().toLower());

    QStringList ddl;
    for (const Table* t : tablesOf(a)) {
        auto it = have.constFind(t->name.toLower());
        if (it == have.cend()) {
            // A missing table is created with every declared column, so only tables already
            // present get ADD COLUMN statements.
            ddl << createTableSql(*t, s);
        } else {
            for (const Column& c : t->columns)
                if (!it->contains(c.name.toLower()))
                    ddl << u"ALTER TABLE %1.%2 ADD COLUMN %3"_s.arg(s, quoted(t->name), columnSql(c));
        }
        for (const Index& ix : t->indexes)
            if (!indexes.contains(t->indexName(ix).toLower())) ddl << createIndexSql(*t, ix, s);
        // A retired index is dropped only while it still exists, so a rerun adds nothing.
        for (const QString& old : t->retiredIndexes)
            if (indexes.contains(old.toLower())) ddl << u"DROP INDEX %1.%2"_s.arg(s, quoted(old));
    }
    return ddl;
}

}  // namespace

void upgradeSchema(Alias a) {
    const QString s = aliasName(a);
    Present p = present(s);
    // This first check takes no transaction, so an up-to-date database costs a few reads and no
    // write lock.
    if (unkeyedTables(a, p).isEmpty() && missingDdl(a, p).isEmpty() && schemaVersion(a) >= kSchemaVersion) return;
    Transaction tx;  // re-read under the write lock: another workstation may have upgraded meanwhile
    p = present(s);
    const QStringList unkeyed = unkeyedTables(a, p);
    for (const QString& table : unkeyed) addRowKey(s, table);
    // The rebuild changed tables and dropped their indexes, so the schema is read again before the
    // missing DDL is worked out.
    if (!unkeyed.isEmpty()) p = present(s);
    for (const QString& sql : missingDdl(a, p)) exec(sql);
    // The version is stamped after all the DDL and committed together with it.
    if (schemaVersion(a) < kSchemaVersion) exec(u"PRAGMA %1.user_version=%2"_s.arg(aliasName(a)).arg(kSchemaVersion));
    tx.commit();
}

}  // namespace store
