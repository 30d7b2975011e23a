#pragma once
// Polish alphabetical order: a < ą < b < c < ć < … < l < ł < m < … < s < ś < t < … < z < ź < ż,
// letters compared without regard to case as in a dictionary, spaces and punctuation before
// digits and digits before letters, blanks in front of a text left aside. The SQLite connection gets it as the collation PL whenever
// it opens; SQL outside store names it only through orderByName(), so that a database server
// can map it to its own Polish collation.
#include <QString>
#include <QStringView>

struct sqlite3;

namespace store {

// The column in Polish alphabetical order, for ORDER BY: "t.nazwa COLLATE PL".
QString orderByName(const QString& column);

// Polish dictionary comparison: negative when a comes first, 0 only for equal texts. Texts that
// differ only in case are ordered lower case first; the order is total.
int comparePolish(QStringView a, QStringView b);

// Registers the collation PL on a SQLite connection; false when the engine refused it.
bool registerPolishCollation(sqlite3* db);

}  // namespace store
