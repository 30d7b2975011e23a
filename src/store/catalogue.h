#pragma once
// The schema catalogue: every table of every alias, collected from the subsystems that own
// them. Blank databases and the schema upgrade of older databases are made from it.
//
// store/ holds the mechanism and includes no subsystem: the list itself is defined at the top
// of the program (shell/catalogue.cpp), which alone knows every subsystem.
#include "store/errors.h"
#include "store/schema.h"

#include <QVariant>
#include <optional>

namespace store {

// Raised whenever a table, column or index is added to a declaration, so that an older
// database is upgraded at its next open. 2: the row key of every table.
inline constexpr int kSchemaVersion = 2;

// Every declared table (defined in shell/catalogue.cpp).
const TableList& catalogue();
std::vector<const Table*> tablesOf(Alias a);
const Table* findTable(Alias a, const QString& name);  // case-insensitive

// ---- what the catalogue declares: the one place every width check asks --------------------

// The declared table, or the declared column of a table (case-insensitive); a name the catalogue
// does not declare throws DbError naming it (a slip of the program, never a silent default).
const Table& declaredTable(Alias a, const QString& name);
const Column& declaredColumn(Alias a, const QString& table, const QString& column);
// The declared width: characters of a text column, figures of a number (sign and point included).
int columnWidth(Alias a, const QString& table, const QString& column);

// A value that does not fit its column, as the refusal a form shows: a text longer than the width
// ("Pole: <caption> - może mieć najwyżej N znaków !!!"), a number that is no number ("Pole:
// <caption> - niepoprawna liczba !!!") or whose figures with the declared decimals exceed the width
// ("Pole: <caption> - wartość V jest za duża !!!"). The field is the column; the caption defaults
// to the column's name. Nothing for a value that fits, an empty value and a date or logical column.
std::optional<Refusal> widthRefusal(const Column& c, const QVariant& value, const QString& caption = {});
// The same for one column of a declared table, thrown.
void checkWidth(Alias a, const QString& table, const QString& column, const QVariant& value, const QString& caption = {});

// Whether the attached database of the alias holds the table (case-insensitive).
bool tableExists(Alias a, const QString& table);

// DDL of a table (the row key first, then the declared columns) and of its indexes,
// schema-qualified when schema is not empty.
QString createTableSql(const Table& t, const QString& schema = {});
QStringList createIndexSql(const Table& t, const QString& schema = {});
QString createIndexSql(const Table& t, const Index& ix, const QString& schema = {});

// Writes a blank database of the alias (every table and index of the catalogue) to file,
// atomically: a temporary file is filled and renamed into place.
void createBlankDatabase(Alias a, const QString& file);
// The schema version of a database file that is not attached (0 when it cannot be read).
int schemaVersionOfFile(const QString& file);
// Whether a blank database file is of this program's schema: a copy left by an earlier
// installation is older, and a new company made from it would start without what came since.
bool isCurrentSchema(const QString& file);
// Adds missing tables, columns and indexes to the attached database of the alias and keeps
// the schema version; does nothing (and writes nothing) on an up-to-date database. A table of an
// older database without the row key is rebuilt around it in the same transaction: every row is
// kept, with its old rowid as its key (so the order of the rows stays), and any column the
// catalogue does not declare is kept too.
void upgradeSchema(Alias a);
int schemaVersion(Alias a);

}  // namespace store
