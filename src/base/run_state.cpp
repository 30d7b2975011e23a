/*
 * Holds the single process-wide RunState and the helpers that read its working date or switch its
 * company and year.
 */
#include "base/run_state.h"

#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"

#include <QFileInfo>

namespace base {

RunState& run() {
    static RunState state;
    return state;
}

QDate workingDate() {
    const QDate d = run().dataPracy;
    return d.isValid() ? d : QDate::currentDate();
}

std::optional<int> commandYear(const QString& text) {
    bool ok = false;
    const int rok = text.trimmed().toInt(&ok);
    // Example: " 2024 " trims and parses to 2024. "24" parses, but it is below 1900, so the result
    // is nullopt.
    if (!ok || rok < 1900 || rok > 2999) return std::nullopt;
    return rok;
}

bool openCompanyYear(const QString& skrot, int rok) {
    const QString dir = store::Paths::companyYearDir(skrot, rok);
    // The file is checked before the alias moves, so a missing database leaves the alias, the
    // connection and the run state untouched.
    if (!QFileInfo::exists(store::databaseFileIn(store::Alias::Tarn, dir))) return false;
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, dir);
    store::Db::open(false);
    run().firma = skrot;
    run().rok = rok;
    return true;
}

}  // namespace base
