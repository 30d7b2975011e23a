// Opening the store on an up-to-date installation: the connection, the three databases
// attached and the schema of the full catalogue checked. Prints the median of 50 opens.
#include "store/aliases.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/install_source.h"
#include "store/paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The first open and attach, both with true, lay down the installation under the temporary
    // root. Shutdown then leaves it on disk, so each timed open finds it already set up.
    store::Paths::setRoot(dir.path());
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, store::Paths::companyYearDir(u"DEMO"_s, 2026));
    store::Db::open(true);
    store::Db::attach(store::Alias::Tarn, true);
    store::Db::shutdown();

    std::vector<double> ms;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        // A timed open must attach all three databases by itself. If any one is missing, the run
        // exits with 1 before printing anything.
        store::Db::open(false);
        if (!store::Db::isAttached(store::Alias::Tarn) || !store::Db::isAttached(store::Alias::Konfig) ||
            !store::Db::isAttached(store::Alias::Tarntmp))
            return 1;
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // The store is closed after every open, so each pass starts from scratch. The shutdown
        // itself falls outside the timer.
        store::Db::shutdown();
    }
    // With 50 sorted times, ms[25] is the upper of the two middle values and ms.back() is the
    // worst.
    std::sort(ms.begin(), ms.end());
    std::printf("store open (%zu tables in the catalogue): median %.2f ms, worst %.2f ms over %zu opens\n",
                store::catalogue().size(), ms[ms.size() / 2], ms.back(), ms.size());
    return 0;
}
