#include "store/transaction.h"

#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace store {
namespace {
int g_depth = 0;
long long g_committed = 0;

void plain(const QString& sql) {
    QSqlQuery q(Db::database());
    if (!q.exec(sql)) raise(q, sql);
}
}  // namespace

Transaction::Transaction() {
    // BEGIN IMMEDIATE takes the write lock now, so two writers never deadlock on the upgrade
    // from a read lock; the busy timeout waits for the other workstation.
    if (g_depth == 0)
        plain(u"BEGIN IMMEDIATE"_s);
    else
        plain(u"SAVEPOINT sp%1"_s.arg(g_depth));
    depth_ = ++g_depth;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (depth_ == 1) {
            plain(u"ROLLBACK"_s);
        } else {
            plain(u"ROLLBACK TO sp%1"_s.arg(depth_ - 1));
            plain(u"RELEASE sp%1"_s.arg(depth_ - 1));
        }
    } catch (...) {
        // The engine rolls back on its own when a statement aborted the transaction.
    }
    g_depth = depth_ - 1;
}

void Transaction::commit() {
    if (done_) return;
    if (depth_ == 1) {
        plain(u"COMMIT"_s);
        ++g_committed;
    }
    else
        plain(u"RELEASE sp%1"_s.arg(depth_ - 1));
    done_ = true;
    g_depth = depth_ - 1;
}

bool Transaction::active() { return g_depth > 0; }

long long Transaction::committed() { return g_committed; }

}  // namespace store
