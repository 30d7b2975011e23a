#pragma once
// What the consistency check collects: one Polish line per violation, naming table and key.
// Each subsystem that keeps an invariant offers a function `void check…(store::CheckReport&)`
// that adds its violations; the check of a company database calls them all in turn.
#include <QString>
#include <QStringList>

namespace store {

struct CheckReport {
    QStringList violations;
    void add(const QString& line) { violations << line; }
    bool clean() const { return violations.isEmpty(); }
};

}  // namespace store
