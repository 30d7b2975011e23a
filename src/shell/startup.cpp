#include "shell/startup.h"

#include "shell/plugins.h"
#include "shell/run_state.h"
#include "shell/system_of_work.h"
#include "store/config.h"
#include "store/connection.h"
#include "store/files.h"
#include "store/paths.h"
#include "store/startup_checks.h"
#include "store/transaction.h"

#include <QSettings>

namespace shell {

StartupExtensions& startupExtensions() {
    static StartupExtensions e;
    return e;
}

QDate readLastStart() {
    QSettings ini(store::Paths::iniFile(QStringLiteral("rogal.ini")), QSettings::IniFormat);
    const QDate d = QDate::fromString(ini.value(QStringLiteral("CONFIG/oUruch")).toString(), QStringLiteral("dd-MM-yyyy"));
    return d.isValid() ? d : QDate::currentDate();
}

void writeLastStart(const QDate& date) {
    QSettings ini(store::Paths::iniFile(QStringLiteral("rogal.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("CONFIG/oUruch"), date.toString(QStringLiteral("dd-MM-yyyy")));
    ini.sync();
}

void UruchomSekwencjeStartowa(StartupHost& host) {
    RunState& s = run();
    const auto progress = [&](int v) {
        if (host.progress) host.progress(v);
    };
    const auto extension = [&](const std::function<void(StartupHost&)>& step) {
        if (step) step(host);
    };
    store::CheckHost checks{host.ask, host.setCaption, host.warn};

    // 1. The day's defaults.
    s.dataPracy = QDate::currentDate();
    s.panelSklepu = true;
    s.system = SystemPracy::Tydzien;
    progress(0);
    // 2. The configuration (with the operator name of this start) into the run state.
    store::setWorkSystemApplier([] {
        DzienTygodnia(run());
        ZmienSystemPracy(run());
    });
    store::WczytajKonfiguracje(s.uzytkownikOpis);
    progress(15);
    // 3. Weekday and order table.
    DzienTygodnia(s);
    progress(20);
    ZmienSystemPracy(s);
    progress(25);
    // 4. The recipe scratch tables start empty.
    {
        store::Transaction tx;
        store::exec(QStringLiteral("DELETE FROM tarntmp.receptury_tmp"));
        store::exec(QStringLiteral("DELETE FROM tarntmp.poz_rec_tmp"));
        tx.commit();
    }
    // 5. The start-up checks, each followed by its progress value.
    progress(30);
    extension(startupExtensions().trasy);
    progress(35);
    extension(startupExtensions().drukuj);
    progress(40);
    store::SprawdzSciezke();
    progress(50);
    store::SprawdzNumerologie(checks);
    progress(55);
    store::SprawdzKonfiguracje(checks);
    progress(60);
    store::SprawdzKonfigPrn(checks);
    progress(65);
    extension(startupExtensions().polish);
    progress(70);
    extension(startupExtensions().polishCode);
    progress(75);
    store::SprawdzSeparatorFA(checks);
    progress(80);
    store::SprawdzNrDlaSEP(checks);
    progress(85);
    s.wtyczki = SprawdzWtyczki(pluginFilePath());
    if (host.pluginsRead) host.pluginsRead();
    progress(88);
    store::SprawdzWersjeBazy(checks);
    progress(89);
    store::SprawdzPustySeparatorFA(checks);
    progress(90);
    store::AktualizujKorektyFA(checks);
    progress(91);
    // 6. The point-of-sale link, when started with "novix".
    if (s.novix) extension(startupExtensions().novix);
    progress(92);
    store::SprawdzTYPDZ(checks);
    progress(93);
    s.ostatnieUruchomienie = readLastStart();
    progress(94);
    store::SprawdzLicznikFA(checks);
    progress(95);
    writeLastStart(QDate::currentDate());
    progress(96);
    store::SprawdzAktualizacjeKontrahentow(checks);
    progress(100);
}

}  // namespace shell
