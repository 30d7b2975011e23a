// The configuration row, the installation-wide settings, konfig.ini and the save of the
// configuration form (without the window).
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/paths.h"
#include "base/startup_checks.h"
#include "support/fixture.h"

#include <QFile>
#include <QSqlQuery>

using namespace store;
using namespace base;

namespace {

class ConfigTest : public test_support::StoreTest {
protected:
    void SetUp() override { base::run() = base::RunState{}; }
    void TearDown() override { base::run() = base::RunState{}; }

    static void addProducts() {
        for (const char* i : {"20001", "30001", "40001"})
            exec(QStringLiteral("INSERT INTO tarn.towary (indeks, stany) VALUES (:i, 'NIE')"),
                 {{QStringLiteral(":i"), QString::fromLatin1(i)}});
    }
    static QStringList productStany() {
        QStringList out;
        QSqlQuery q = exec(QStringLiteral("SELECT stany FROM tarn.towary ORDER BY indeks"));
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    static QVariant konfigValue(const char* column) {
        return scalar(QStringLiteral("SELECT %1 FROM tarn.konfig ORDER BY id_w LIMIT 1").arg(QLatin1String(column)));
    }
};

TEST_F(ConfigTest, EmptyConfigurationGetsTheDocumentedDefaults) {
    base::run().szukaj = QLatin1Char('N');
    base::run().system = base::SystemPracy::Tydzien;
    base::run().dataPracy = QDate(2026, 3, 4);  // a Wednesday
    SprawdzKonfiguracje({});

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfig")).toInt(), 1);
    const std::pair<const char*, QVariant> expected[] = {
        {"v_bazy", QStringLiteral("3.0.6")},
        {"reklama", QStringLiteral("Dziękujemy i zapraszamy ponownie")},
        {"ceny", 0}, {"ddpl", 0}, {"sort_fa", 1}, {"pozminfa", 0}, {"autokor", 1}, {"zwrotyfa", 1},
        {"sortekran", 1}, {"cenydd", 1}, {"szukaj", QStringLiteral("K")}, {"system", QStringLiteral("D")},
        {"opak", 0}, {"cenyp", 0}, {"ddokres", 1}, {"trasy", 0}, {"kodowanie", 1}, {"czyskrot", 1},
        {"przerwa", 0}, {"tylkoplik", 0}, {"wydruk_txt", 1}, {"podglad", 1}, {"wysuwdd", 1}, {"okopia", 0},
        {"pkwiudd", 1}, {"zeradd", 1}, {"skrotdd", 1}, {"rozldd", 1}, {"dowody", 1}, {"wysuwfa", 1},
        {"logo", 0}, {"czydekret", 0}, {"indeks_tow", 3}, {"kz1", 3}, {"kz2", 1}, {"kz3", 1}, {"kz4", 1},
        {"kz5", 1}, {"kz6", 1}, {"offset", 30}, {"stdokres", 7}, {"stany", QStringLiteral("NIE")},
        {"konwersja", 3}, {"vvat", 0},
        // left empty by the check
        {"firma1", QVariant()}, {"osoba", QVariant()}, {"rlicznikaf", QVariant()}, {"sprnrsep", QVariant()},
        {"up285", QVariant()}, {"sepstand", QVariant()}, {"kkz", QVariant()},
    };
    for (const auto& [col, want] : expected) {
        const QVariant got = konfigValue(col);
        EXPECT_EQ(got.isNull(), want.isNull()) << col;
        if (!want.isNull()) {
            EXPECT_EQ(got.toString(), want.toString()) << col;
        }
    }
    EXPECT_EQ(base::run().szukaj, QLatin1Char('K'));
    EXPECT_EQ(base::run().system, base::SystemPracy::Dzien);
    EXPECT_EQ(base::run().tabelaZamowien, QStringLiteral("zamowienia3"));  // the daily system applied at once
    EXPECT_EQ(base::run().dzienTygodnia, 4);
    const InstallationSettings s = loadInstallationSettings();
    EXPECT_EQ(s.archiwum, Paths::archiwum());
    EXPECT_TRUE(s.edytor.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfigprn")).toInt(), 3);
}

TEST_F(ConfigTest, ExistingConfigurationIsKeptAndOnlyVatVersionIsRead) {
    exec(QStringLiteral("INSERT INTO tarn.konfig (szukaj, system, vvat, reklama) VALUES ('N', 'T', 1, 'x')"));
    exec(QStringLiteral("INSERT INTO tarn.konfigprn (nazwa) VALUES ('WŁASNA')"));
    saveInstallationSettings({QStringLiteral("/arch"), QStringLiteral("/usr/bin/kate"), true});
    base::run().szukaj = QLatin1Char('I');
    base::run().dataPracy = QDate(2026, 3, 4);
    SprawdzKonfiguracje({});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfig")).toInt(), 1);
    EXPECT_EQ(konfigValue("reklama").toString(), QStringLiteral("x"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfigprn")).toInt(), 1);
    EXPECT_EQ(loadInstallationSettings().edytor, QStringLiteral("/usr/bin/kate"));
    EXPECT_EQ(base::run().szukaj, QLatin1Char('I'));  // untouched
    EXPECT_EQ(base::run().vvat, 1);
    EXPECT_EQ(base::run().tabelaZamowien, QStringLiteral("zamowienia"));  // the system of work untouched
}

TEST_F(ConfigTest, EmptyConfigurationResetsSettingsButKeepsTheF8Setting) {
    saveInstallationSettings({QStringLiteral("/inne"), QStringLiteral("/usr/bin/kate"), true});
    SprawdzKonfiguracje({});
    const InstallationSettings s = loadInstallationSettings();
    EXPECT_EQ(s.archiwum, Paths::archiwum());
    EXPECT_TRUE(s.edytor.isEmpty());
    EXPECT_TRUE(s.f8nazwa);
}

TEST_F(ConfigTest, RunStateFollowsTheConfigurationRules) {
    struct Case {
        QVariant szukaj, system;
        QChar wantSzukaj;
        base::SystemPracy wantSystem;
    };
    using S = base::SystemPracy;
    // The run state starts at I / weekend: values outside the documented ones leave it.
    const Case cases[] = {
        {QStringLiteral("N"), QStringLiteral("T"), QLatin1Char('N'), S::Tydzien},
        {QStringLiteral("I"), QStringLiteral("W"), QLatin1Char('I'), S::Weekend},
        {QStringLiteral("K"), QStringLiteral("D"), QLatin1Char('K'), S::Dzien},
        {QVariant(), QVariant(), QLatin1Char('K'), S::Weekend},
        {QString(), QStringLiteral("X"), QLatin1Char('K'), S::Weekend},
        {QStringLiteral("X"), QStringLiteral("d"), QLatin1Char('I'), S::Weekend},
    };
    for (const Case& c : cases) {
        base::run().szukaj = QLatin1Char('I');
        base::run().system = S::Weekend;
        Konfig k;
        k.set(QStringLiteral("szukaj"), c.szukaj);
        k.set(QStringLiteral("system"), c.system);
        k.set(QStringLiteral("osoba"), QStringLiteral("Jan Kowalski"));
        k.set(QStringLiteral("czyfraza"), 1);
        k.set(QStringLiteral("vvat"), 1);
        applyToRunState(k);
        EXPECT_EQ(base::run().szukaj, c.wantSzukaj) << c.szukaj.toString().toStdString();
        EXPECT_EQ(base::run().system, c.wantSystem) << c.system.toString().toStdString();
        EXPECT_EQ(base::run().operatorName, QStringLiteral("Jan Kowalski"));
        EXPECT_TRUE(base::run().czyfraza);
        EXPECT_EQ(base::run().vvat, 1);
    }
}

TEST_F(ConfigTest, StartOverwritesTheOperatorName) {
    EXPECT_FALSE(WczytajKonfiguracje(QStringLiteral("Anna Nowak")));  // no row: nothing to read
    SprawdzKonfiguracje({});
    exec(QStringLiteral("UPDATE tarn.konfig SET osoba = 'Stary', szukaj = 'N', czyfraza = 1"));
    EXPECT_TRUE(WczytajKonfiguracje(QStringLiteral("Anna Nowak")));
    EXPECT_EQ(konfigValue("osoba").toString(), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(base::run().operatorName, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(base::run().szukaj, QLatin1Char('N'));
    EXPECT_TRUE(base::run().czyfraza);
}

TEST_F(ConfigTest, InstallationSettingsAndKonfigIni) {
    const InstallationSettings d = loadInstallationSettings();  // no row: the defaults
    EXPECT_EQ(d.archiwum, Paths::archiwum());
    EXPECT_TRUE(d.edytor.isEmpty());
    EXPECT_FALSE(d.f8nazwa);
    saveInstallationSettings({QStringLiteral("/kopie"), QStringLiteral("/usr/bin/mousepad"), true});
    saveInstallationSettings({QStringLiteral("/kopie2"), QStringLiteral("/usr/bin/mousepad"), true});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM konfig.ustawienia")).toInt(), 1);
    const InstallationSettings s = loadInstallationSettings();
    EXPECT_EQ(s.archiwum, QStringLiteral("/kopie2"));
    EXPECT_EQ(s.edytor, QStringLiteral("/usr/bin/mousepad"));
    EXPECT_TRUE(s.f8nazwa);

    EXPECT_TRUE(readDdDrukZam());  // no file: "1"
    writeDdDrukZam(false);
    EXPECT_FALSE(readDdDrukZam());
    QFile f(konfigIniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(ini.contains(QStringLiteral("[KONFIG]")));
    EXPECT_TRUE(ini.contains(QStringLiteral("DD_DRUK_ZAM=0")));
}

TEST_F(ConfigTest, StockControlChangeAsksAndOnlyOkUpdatesProducts) {
    SprawdzKonfiguracje({});
    addProducts();
    const auto answering = [](QStringList& asked, bool answer) {
        return [&asked, answer](const QString& title, const QString& text) {
            asked << title + QLatin1Char('|') + text;
            return answer;
        };
    };
    const QStringList allNie{QStringLiteral("NIE"), QStringLiteral("NIE"), QStringLiteral("NIE")};
    const QStringList allTak{QStringLiteral("TAK"), QStringLiteral("TAK"), QStringLiteral("TAK")};

    // NIE -> TAK, question cancelled: the configuration says TAK, the products stay.
    ConfigEdit e = loadConfigEdit();
    ASSERT_EQ(e.rememberedStany, QStringLiteral("NIE"));
    e.konfig.set(QStringLiteral("stany"), QStringLiteral("TAK"));
    QStringList asked;
    ZapiszKonfiguracje(e, answering(asked, false));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), QStringLiteral("AKTUALIZACJA !!!|Czy zaktualizować informację dotyczącej kontroli "
                                            "stanów \n\rw bazie wyrobów/surowców/półproduktów dla wszystkich pozycji ?"));
    EXPECT_EQ(konfigValue("stany").toString(), QStringLiteral("TAK"));
    EXPECT_EQ(productStany(), allNie);

    // Saving again without a change asks nothing.
    asked.clear();
    ZapiszKonfiguracje(e, answering(asked, true));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(productStany(), allNie);

    // TAK -> NIE -> TAK with OK: every product follows.
    e = loadConfigEdit();
    e.konfig.set(QStringLiteral("stany"), QStringLiteral("NIE"));
    ZapiszKonfiguracje(e, answering(asked, false));
    e = loadConfigEdit();
    e.konfig.set(QStringLiteral("stany"), QStringLiteral("TAK"));
    asked.clear();
    ZapiszKonfiguracje(e, answering(asked, true));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(productStany(), allTak);
}

TEST_F(ConfigTest, SaveKeepsUntouchedPeriodRoundsTypedDaysAndKeepsUpgradeFlags) {
    SprawdzKonfiguracje({});
    exec(QStringLiteral("UPDATE tarn.konfig SET stdokres = 14, sprnrsep = 1, up285 = 1"));
    ConfigEdit e = loadConfigEdit();
    e.konfig.set(QStringLiteral("stdokres"), QStringLiteral("14"));  // as the form hands it back
    e.konfig.set(QStringLiteral("offset"), QStringLiteral("29,5"));
    e.konfig.set(QStringLiteral("sprnrsep"), 0);  // the form never changes an upgrade's flag
    ZapiszKonfiguracje(e, {});
    EXPECT_EQ(konfigValue("stdokres").toInt(), 14);
    EXPECT_EQ(konfigValue("offset").toInt(), 30);
    EXPECT_EQ(konfigValue("sprnrsep").toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfig")).toInt(), 1);

    e = loadConfigEdit();
    e.konfig.set(QStringLiteral("stdokres"), QStringLiteral("7.4"));
    ZapiszKonfiguracje(e, {});
    EXPECT_EQ(konfigValue("stdokres").toInt(), 7);
}

TEST_F(ConfigTest, FailedSaveLeavesConfigurationPrintersAndSettingsAsBefore) {
    SprawdzKonfiguracje({});
    saveInstallationSettings({QStringLiteral("/kopie"), QString(), false});
    exec(QStringLiteral("CREATE TRIGGER tarn.odmowa BEFORE INSERT ON polishcode BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
    ConfigEdit e = loadConfigEdit();
    e.konfig.set(QStringLiteral("reklama"), QStringLiteral("nowa"));
    e.printers.front().set(QStringLiteral("lpt"), QStringLiteral("LPT9"));
    e.settings.archiwum = QStringLiteral("/gdzie");
    e.ddDrukZam = false;
    Record code;
    code.set(QStringLiteral("id"), 1);
    code.set(QStringLiteral("zz"), QStringLiteral("Ą"));
    e.polishCodes.push_back(code);
    EXPECT_THROW(ZapiszKonfiguracje(e, {}), DbError);
    EXPECT_EQ(konfigValue("reklama").toString(), QStringLiteral("Dziękujemy i zapraszamy ponownie"));
    EXPECT_EQ(readPrinterSchemes().front().text(QStringLiteral("lpt")), QStringLiteral("LPT1"));
    EXPECT_EQ(loadInstallationSettings().archiwum, QStringLiteral("/kopie"));
    EXPECT_TRUE(readDdDrukZam());
}

TEST_F(ConfigTest, FormDataOnAnEmptyTableAndTheSeparatorList) {
    exec(QStringLiteral("INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES "
                        "('FA', 1, 'SYSTEM'), ('KOR', 1, 'SYSTEM'), ('FA', 4, 'MC'), ('FA', 2, 'SKL')"));
    ConfigEdit e = loadConfigEdit();
    EXPECT_TRUE(e.konfig.isNew());
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(e.konfig.number(QStringLiteral("kz%1").arg(i)), 1);
    EXPECT_EQ(e.konfig.number(QStringLiteral("offset")), 90);
    EXPECT_EQ(e.konfig.number(QStringLiteral("konwersja")), 0);
    EXPECT_EQ(e.konfig.number(QStringLiteral("vvat")), 0);
    EXPECT_EQ(e.separators, QStringList({QStringLiteral("MC"), QStringLiteral("SKL"), QStringLiteral("SYSTEM")}));
    ZapiszKonfiguracje(e, {});  // appends the row
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.konfig")).toInt(), 1);
    EXPECT_EQ(konfigValue("offset").toInt(), 90);
}

TEST(ShiftCaption, NamesTheThreeShifts) {
    EXPECT_EQ(shiftCaption(1), QStringLiteral("Poranna"));
    EXPECT_EQ(shiftCaption(2), QStringLiteral("Popołudniowa"));
    EXPECT_EQ(shiftCaption(3), QStringLiteral("Nocna"));
    EXPECT_TRUE(shiftCaption(0).isEmpty());
}

}  // namespace
