/*
 * Reports trough ids that are missing, below 1 or repeated, with one report line per offending id
 * value.
 */
#include "pos_link/troughs_check.h"

#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace pos_link {

void checkTroughs(store::CheckReport& r) {
    // All null ids fall into one group. Two rows numbered 5 give one line for 5 with a count of 2.
    QSqlQuery q = store::exec(u"SELECT id, COUNT(*) FROM tarn.szarze GROUP BY id HAVING COUNT(*) > 1 OR id IS NULL OR id < 1"_s);
    while (q.next()) {
        if (q.value(0).isNull() || q.value(0).toLongLong() < 1)
            r.add(u"szarze: dzieża bez numeru lub z numerem %1 (wierszy: %2)"_s.arg(q.value(0).toString()).arg(q.value(1).toInt()));
        else
            r.add(u"szarze: numer dzieży %1 ma %2 wiersze"_s.arg(q.value(0).toLongLong()).arg(q.value(1).toInt()));
    }
}

}  // namespace pos_link
