/*
 * Finds each contractor marked own, ordered by number, and builds that point's internal release
 * for the date from its standing orders in the given table. Each release is saved, then approved
 * as the current user. Counts and refusal notes are gathered for the day's report.
 */
#include "demo/release_day.h"

#include "base/run_state.h"
#include "catalog/contractors.h"
#include "store/connection.h"
#include "store/errors.h"
#include "warehouse/release.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace demo {

QStringList releaseToOwnShops(const QDate& date, const QString& orderTable) {
    int saved = 0, approved = 0;
    QStringList refused;
    QSqlQuery q = store::exec(u"SELECT numer, nazwa1 FROM tarn.kontrah WHERE wlasny = :own ORDER BY numer"_s,
                              {{u":own"_s, catalog::kContractorsOwn}});
    while (q.next()) {
        warehouse::ReleaseEntry e(date);
        e.kodK = q.value(0).toLongLong();
        e.nazwaK = q.value(1).toString();
        try {
            // A point with no standing-order lines, or whose fetch is refused, is skipped before
            // saving, so it adds nothing to either count.
            if (e.fetchStandingOrders(orderTable) == 0) continue;
        } catch (const store::Refusal&) {
            continue;  // no standing order for this point
        }
        const qint64 numer = warehouse::saveRelease(e);
        ++saved;
        // Approval needs the number that saving returns.
        const warehouse::ReleaseApproval r = warehouse::approveRelease(numer, base::run().uzytkownikOpis, date);
        if (r.outcome == warehouse::ReleaseApprovalOutcome::Approved)
            ++approved;
        else
            refused << u"WW %1: %2"_s.arg(numer).arg(r.message.section(u'\n', 0, 0).trimmed());
    }
    QStringList notes{u"wydań wewnętrznych %1, zatwierdzonych %2"_s.arg(saved).arg(approved)};
    // Each refusal keeps only the first line of its message, so one note can list them all.
    if (!refused.isEmpty()) notes << u"wydania niezatwierdzone: %1"_s.arg(refused.join(u"; "_s));
    return notes;
}

}  // namespace demo
