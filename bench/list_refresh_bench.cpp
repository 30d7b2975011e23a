// What a list costs when its window is activated again: the mark of the company database's
// content (asked on every activation) and, when another workstation has changed something, the
// rows read again - the approved delivery notes and the invoice register, every row and column
// read as the grid's model does - on the medium demo bakery after three working days. Each must
// stay under 50 ms for the list to refresh on activation unnoticed. Prints the figures; exits 1
// when a limit is missed. With a root as its argument it reads that installation's DEMO company
// instead of laying one down.
#include "base/run_state.h"
#include "delivery/note.h"
#include "delivery/notes.h"
#include "demo/days.h"
#include "demo_root.h"
#include "invoices/register.h"
#include "store/connection.h"
#include "store/content_stamp.h"
#include "grid_rows.h"
#include "timing.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The best of five reads of a list's rows, every column of every row; rows counted.
double timeRows(const QString& sql, const QVariantMap& params, int* rows) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q = store::exec(sql, params);
        *rows = bench::readEveryCell(q);
        best = std::min(best, bench::ms(t));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDate first(2026, 12, 15);
    QDate today = first.addDays(2);
    if (argc > 1) {
        // An installation laid down already (rogaldb demo DEMO --size medium --days 3).
        store::Paths::setRoot(QString::fromLocal8Bit(argv[1]));
        store::ModyfikujSciezkeAliasu(store::Alias::Tarn, store::Paths::companyYearDir(u"DEMO"_s, 2026));
        store::Db::open(true);
        store::Db::attach(store::Alias::Tarn, false);
        std::printf("demo bakery of %s\n", argv[1]);
    } else {
        bench::openMediumDemo(dir.path(), first);
        QElapsedTimer days;
        days.start();
        const demo::DayRunReport r = demo::runDays({first, 3, 1, {}});
        std::printf("demo bakery (medium), %d working days run in %.0f s\n", static_cast<int>(r.days.size()),
                    bench::ms(days) / 1000);
        today = base::run().dataPracy;
    }
    bool ok = true;

    // The mark asked on every activation.
    constexpr int kMarks = 1000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kMarks; ++i) (void)store::contentStamp(store::Alias::Tarn);
    const double mark = bench::ms(t) / kMarks;
    std::printf("%-52s %10.3f ms\n", "content mark (one activation without a change)", mark);
    ok &= mark < 1;

    int rows = 0;
    for (const delivery::ListMode mode : {delivery::ListMode::ToApprove, delivery::ListMode::Approved}) {
        delivery::NoteListFilter f;
        f.mode = mode;
        const orders::ListQuery q = delivery::noteListQuery(f, today, delivery::NoteSettings::read().offset);
        const double took = timeRows(q.sql, q.params, &rows);
        std::printf("%-52s %10.1f ms  %6d rows\n",
                    mode == delivery::ListMode::Approved ? "delivery notes, approved: rows read again"
                                                         : "delivery notes, to approve: rows read again",
                    took, rows);
        ok &= took < 50;
    }
    const invoices::GridQuery g = invoices::registerGridQuery({});
    const double reg = timeRows(g.sql, g.params, &rows);
    std::printf("%-52s %10.1f ms  %6d rows\n", "invoice register: rows read again", reg, rows);
    ok &= reg < 50;
    std::printf(ok ? "all under the limits\n" : "A LIMIT WAS MISSED\n");
    return ok ? 0 : 1;
}
