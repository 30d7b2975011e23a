#pragma once
// Putting rows in place and reading counts back in the tests: a table of the company database
// by its name ("towary") or any table by its qualified name ("konfig.firmy"), with the columns
// named in a map.
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace test_support {

// Inserts one row: the map's keys are the columns.
void insertRow(const QString& table, const QVariantMap& columns);
// A contractor (kontrah): an active ordinary contractor that is no supplier, with no second or
// third name, unless `more` says otherwise (its columns are added or replace these).
void addContractor(qint64 numer, const QString& kkod, const QString& nazwa1, const QVariantMap& more = {});
// The rows of a company-database table (tarn), those matching `where` when it is given.
int count(const QString& table, const QString& where = {}, const QVariantMap& params = {});
// Sets a column of the configuration row (tarn.konfig).
void setKonfig(const char* column, const QVariant& value);
// A counter of the numbering row (tarn.numery), and setting it.
qint64 counter(const char* column);
void setCounter(const char* column, qint64 value);

}  // namespace test_support
