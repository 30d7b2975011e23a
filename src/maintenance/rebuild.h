#pragma once
// Index rebuilding of the tables of an alias, and the program history of the company database.
#include "store/aliases.h"

#include <QString>
#include <functional>

namespace maintenance {

// Rebuilds the indexes of every table of the alias that its database holds, table by table in
// name order. Before each table `next(table, percent)` is called, percent = tables done × 100 /
// tables, truncated; when it returns false the rebuilding stops there (the table in progress is
// always finished). Returns the number of tables rebuilt. Throws DbError.
int OdbudujIndeksy(store::Alias a, const std::function<bool(const QString& table, int percent)>& next = {});

// The program history: every line of wersja.txt of the company database directory after the
// first (the version); empty when the file is missing.
QString historiaProgramu();
// The version line of that file (empty when missing).
QString wersjaProgramu();

}  // namespace maintenance
