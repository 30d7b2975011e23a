// From start to the main window ready: the directory check, the login of a table user (password
// check included), the company database opened and the whole start-up sequence with every check,
// on a company database holding a year of a bakery's data. Without display.
#include "shell/login.h"
#include "base/run_state.h"
#include "shell/startup.h"
#include "shell/users.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/install_source.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "year_of_data.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double startOnce(const QString& firma) {
    QElapsedTimer t;
    t.start();
    store::Db::shutdown();
    base::run() = base::RunState{};
    store::Paths::setRoot(store::Paths::root());
    const shell::LoginStart st = shell::przygotujLogowanie();
    if (st.firmy.isEmpty()) return -1;
    const shell::LoginResult r = shell::zaloguj(firma, u"ANNA"_s, u"TAJNE"_s, 2026, st.drive);
    if (!r.ok) return -1;
    shell::readRights(base::run().uzytkownik);
    base::StartupHost host;
    host.ask = [](const QString&, const QString&) { return false; };
    shell::UruchomSekwencjeStartowa(host);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    store::Paths::setRoot(dir.path());
    store::makeInstallSource(store::Paths::install(), u"3.0.6"_s);
    base::run().rok = 2026;
    shell::przygotujLogowanie();
    shell::pierwszeUruchomienie(u"PIEKARNIA"_s, u"C"_s, 2026);
    shell::zaloguj(u"PIEKARNIA"_s, QString::fromLatin1(base::kAdminName),
                   QString::fromLatin1(shell::kAdminPassword), 2026, u"C"_s);
    QElapsedTimer fill;
    fill.start();
    bench::fillAYear();
    shell::UserData u;
    u.nazwa = u"ANNA"_s;
    u.haslo = u"TAJNE"_s;
    u.imie = u"Anna"_s;
    u.nazwisko = u"Kowalska"_s;
    u.rights.fill(true);
    shell::addUser(u);
    std::printf("filled a year of data in %.1f s (90,000 delivery notes, 900,000 lines, 4,000 invoices, "
                "300,000 ledger rows)\n", static_cast<double>(fill.elapsed()) / 1000.0);

    // The first start on this database runs the one-time upgrades over every invoice.
    const double first = startOnce(u"PIEKARNIA"_s);
    std::vector<double> ms;
    for (int i = 0; i < 10; ++i) ms.push_back(startOnce(u"PIEKARNIA"_s));
    std::sort(ms.begin(), ms.end());
    std::printf("start-up to the main window ready: first start (one-time upgrades) %.1f ms; "
                "every later start median %.1f ms, worst %.1f ms over %zu starts\n",
                first, ms[ms.size() / 2], ms.back(), ms.size());
    store::Db::shutdown();
    return first < 0 || ms.front() < 0 ? 1 : 0;
}
