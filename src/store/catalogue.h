#pragma once
// The schema catalogue: every table of every alias, collected from the subsystems that own
// them. Blank databases and the schema upgrade of older databases are made from it.
//
// store/ holds the mechanism and includes no subsystem: the list itself is defined at the top
// of the program (shell/catalogue.cpp), which alone knows every subsystem.
#include "store/schema.h"

namespace store {

// Raised whenever a table, column or index is added to a declaration, so that an older
// database is upgraded at its next open.
inline constexpr int kSchemaVersion = 1;

// Every declared table (defined in shell/catalogue.cpp).
const TableList& catalogue();
std::vector<const Table*> tablesOf(Alias a);
const Table* findTable(Alias a, const QString& name);  // case-insensitive

// DDL of a table and of its indexes, schema-qualified when schema is not empty.
QString createTableSql(const Table& t, const QString& schema = {});
QStringList createIndexSql(const Table& t, const QString& schema = {});
QString createIndexSql(const Table& t, const Index& ix, const QString& schema = {});

// Writes a blank database of the alias (every table and index of the catalogue) to file,
// atomically: a temporary file is filled and renamed into place.
void createBlankDatabase(Alias a, const QString& file);
// Adds missing tables, columns and indexes to the attached database of the alias and keeps
// the schema version; does nothing (and writes nothing) on an up-to-date database.
void upgradeSchema(Alias a);
int schemaVersion(Alias a);

}  // namespace store
