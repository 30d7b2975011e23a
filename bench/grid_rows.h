#pragma once
// What a grid does with a list's query: every column of every row read; the rows counted.
#include <QSqlQuery>
#include <QSqlRecord>

namespace bench {

inline int readEveryCell(QSqlQuery& q) {
    const int columns = q.record().count();
    int n = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) q.value(c);
        ++n;
    }
    return n;
}

}  // namespace bench
