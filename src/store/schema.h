#pragma once
// Declarations of tables: each subsystem declares the tables it owns with these types
// (one declaration per table), and store/ builds databases, upgrades and dBase files from them.
#include "store/aliases.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace store {

// dBase kinds of the documentation. In SQLite: Char, Date, Memo -> TEXT (dates as YYYY-MM-DD);
// Numeric without decimals and Logical -> INTEGER; Numeric with decimals -> REAL.
enum class Kind { Char, Numeric, Date, Logical, Memo };

struct Column {
    QString name;
    Kind kind = Kind::Char;
    int width = 0;     // characters for Char, digits for Numeric (the dBase field length)
    int decimals = 0;  // Numeric only
    QString sqlType() const;
    // dBase field type letter: C, N, D, L, M.
    char dbaseType() const;
};

// The surrogate row key every table of the catalogue has besides its documented columns: an
// INTEGER PRIMARY KEY (SQLite's rowid under a name, kept by VACUUM and VACUUM INTO, which renumber
// plain rowids). The catalogue mechanism declares it for every table, so it is never in a
// declaration's `columns`, and dBase import and export leave it out. Code addresses a row by it;
// ascending key is the order the rows were written in (the old table order).
inline constexpr char kRowKey[] = "id_w";

struct Index {
    QStringList columns;
    bool unique = false;
};

struct Table {
    Alias alias = Alias::Tarn;
    QString name;  // the documented table name without ".dbf"
    std::vector<Column> columns;
    std::vector<Index> indexes;
    // Indexes earlier versions made (by name) that one of `indexes` now replaces: an upgrade
    // drops them, so a database does not keep writing an index nothing reads.
    QStringList retiredIndexes = {};

    const Column* column(const QString& name) const;  // case-insensitive; nullptr when absent
    QString qualified() const { return aliasName(alias) + QLatin1Char('.') + name; }
    QString indexName(const Index& ix) const;
};

// Short forms for declarations: C("nazwa", 50), N("cena", 12, 2), N("numer", 10), D("data"), L("ceny"), M("opis").
inline Column C(const char* name, int width) { return {QString::fromLatin1(name), Kind::Char, width, 0}; }
inline Column N(const char* name, int width, int decimals = 0) {
    return {QString::fromLatin1(name), Kind::Numeric, width, decimals};
}
inline Column D(const char* name) { return {QString::fromLatin1(name), Kind::Date, 8, 0}; }
inline Column L(const char* name) { return {QString::fromLatin1(name), Kind::Logical, 1, 0}; }
inline Column M(const char* name) { return {QString::fromLatin1(name), Kind::Memo, 10, 0}; }
inline Index I(std::initializer_list<const char*> cols, bool unique = false) {
    Index ix;
    for (const char* c : cols) ix.columns << QString::fromLatin1(c);
    ix.unique = unique;
    return ix;
}

using TableList = std::vector<Table>;
using Columns = std::vector<Column>;

// The usual numeric shapes: keys and counters, money rounded to the grosz, stock quantities
// carried with four decimals.
inline Column Key(const char* name) { return N(name, 10); }
inline Column Money(const char* name) { return N(name, 12, 2); }
inline Column Qty(const char* name) { return N(name, 14, 4); }

// Joins column lists (a table made of a shared header and its own columns).
inline Columns operator+(Columns a, const Columns& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace store
