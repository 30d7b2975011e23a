/*
 * Runs the start-up sequence in a fixed order. It first resets the day's defaults in the run
 * state, then loads the configuration, the weekday and the system of work. It then runs each
 * start-up check and any extension that is set, reporting progress from 0 to 100 through the host.
 * The checks get a CheckHost made from the host's ask, setCaption and warn. The last start date
 * lives in rogal.ini under CONFIG/oUruch as dd-MM-yyyy; it is read before the invoice counter
 * check and overwritten with today after it.
 */
#include "shell/startup.h"

#include "shell/plugins.h"
#include "base/run_state.h"
#include "base/system_of_work.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/files.h"
#include "store/paths.h"
#include "base/startup_checks.h"
#include "catalog/startup_checks.h"
#include "invoices/startup_checks.h"
#include "recipes/recipes.h"
#include "warehouse/startup_checks.h"
#include "store/transaction.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace shell {

// A missing or unparsable value gives today's date.
QDate readLastStart() {
    QSettings ini(store::Paths::iniFile(u"rogal.ini"_s), QSettings::IniFormat);
    const QDate d = QDate::fromString(ini.value(u"CONFIG/oUruch"_s).toString(), u"dd-MM-yyyy"_s);
    return d.isValid() ? d : QDate::currentDate();
}

void writeLastStart(const QDate& date) {
    QSettings ini(store::Paths::iniFile(u"rogal.ini"_s), QSettings::IniFormat);
    ini.setValue(u"CONFIG/oUruch"_s, date.toString(u"dd-MM-yyyy"_s));
    ini.sync();
}

void UruchomSekwencjeStartowa(base::StartupHost& host) {
    base::RunState& s = base::run();
    // Unset callbacks are skipped, so a host may leave progress or any extension empty.
    const auto progress = [&](int v) {
        if (host.progress) host.progress(v);
    };
    const auto extension = [&](const std::function<void(base::StartupHost&)>& step) {
        if (step) step(host);
    };
    base::CheckHost checks{host.ask, host.setCaption, host.warn};

    // 1. The day's defaults.
    s.dataPracy = QDate::currentDate();
    s.panelSklepu = true;
    s.system = base::SystemPracy::Tydzien;
    progress(0);
    // 2. The configuration (with the operator name of this start) into the run state.
    base::WczytajKonfiguracje(s.uzytkownikOpis);
    progress(15);
    // 3. Weekday and order table.
    base::DzienTygodnia(s);
    progress(20);
    base::ZmienSystemPracy(s);
    progress(25);
    // 4. The recipe scratch tables start empty.
    recipes::clearCopyBuffers();
    // 5. The start-up checks, each followed by its progress value.
    progress(30);
    extension(base::startupExtensions().trasy);
    progress(35);
    extension(base::startupExtensions().drukuj);
    progress(40);
    store::SprawdzSciezke();
    progress(50);
    base::SprawdzNumerologie(checks);
    progress(55);
    base::SprawdzKonfiguracje(checks);
    progress(60);
    base::SprawdzKonfigPrn(checks);
    progress(65);
    extension(base::startupExtensions().polish);
    progress(70);
    extension(base::startupExtensions().polishCode);
    progress(75);
    base::SprawdzSeparatorFA(checks);
    progress(80);
    invoices::SprawdzNrDlaSEP(checks);
    progress(85);
    // host.pluginsRead is called right after s.wtyczki is filled.
    s.wtyczki = SprawdzWtyczki(pluginFilePath());
    if (host.pluginsRead) host.pluginsRead();
    progress(88);
    base::SprawdzWersjeBazy(checks);
    progress(89);
    invoices::SprawdzPustySeparatorFA(checks);
    progress(90);
    invoices::AktualizujKorektyFA(checks);
    progress(91);
    // 6. The point-of-sale link, when started with "novix".
    if (s.novix) extension(base::startupExtensions().novix);
    progress(92);
    warehouse::SprawdzTYPDZ(checks);
    progress(93);
    // The last start is read before writeLastStart runs, so SprawdzLicznikFA sees the previous
    // start rather than today.
    s.ostatnieUruchomienie = readLastStart();
    progress(94);
    base::SprawdzLicznikFA(checks, s.dataPracy, s.ostatnieUruchomienie);
    progress(95);
    writeLastStart(QDate::currentDate());
    progress(96);
    catalog::SprawdzAktualizacjeKontrahentow(checks);
    extension(base::startupExtensions().ksef);
    progress(100);
}

}  // namespace shell
