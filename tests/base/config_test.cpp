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

using namespace Qt::StringLiterals;

using namespace store;
using namespace base;

namespace {

// Each test starts from a default-constructed global run state. Helpers seed products and read
// back the products' stany and single konfig columns, so assertions can look straight into the
// tables that SprawdzKonfiguracje and ZapiszKonfiguracje write.
class ConfigTest : public test_support::StoreTest {
protected:
    // SprawdzKonfiguracje, applyToRunState and WczytajKonfiguracje all write into the global run
    // state. Resetting it before and after each test keeps one test's szukaj or system from
    // deciding another's result.
    void SetUp() override { base::run() = base::RunState{}; }
    void TearDown() override { base::run() = base::RunState{}; }

    // Three products, all starting with stany 'NIE'. A save that updates every product turns all
    // three to 'TAK', and a save that leaves them shows three 'NIE'.
    static void addProducts() {
        for (const char* i : {"20001", "30001", "40001"})
            exec(u"INSERT INTO tarn.towary (indeks, stany) VALUES (:i, 'NIE')"_s,
                 {{u":i"_s, QString::fromLatin1(i)}});
    }
    // Ordered by indeks so the result compares against a fixed three-element list.
    static QStringList productStany() {
        QStringList out;
        QSqlQuery q = exec(u"SELECT stany FROM tarn.towary ORDER BY indeks"_s);
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    // The column name is pasted into the SQL text, so callers pass fixed literal names. ORDER BY
    // id_w LIMIT 1 reads the first row even if a test left more than one.
    static QVariant konfigValue(const char* column) {
        return scalar(u"SELECT %1 FROM tarn.konfig ORDER BY id_w LIMIT 1"_s.arg(QLatin1String(column)));
    }
};

// An empty configuration table gets one row of defaults. The preset N and Tydzien are overwritten
// with K and the daily system D, so the check imposes its own choice rather than keeping the run
// state's values.
TEST_F(ConfigTest, EmptyConfigurationGetsTheDocumentedDefaults) {
    base::run().szukaj = QLatin1Char('N');
    base::run().system = base::SystemPracy::Tydzien;
    base::run().dataPracy = QDate(2026, 3, 4);  // a Wednesday
    SprawdzKonfiguracje({});

    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toInt(), 1);
    // A null QVariant means the column must be SQL NULL. Other values are compared as text, so a
    // number stored as integer or as text passes either way.
    const std::pair<const char*, QVariant> expected[] = {
        {"v_bazy", u"3.0.6"_s},
        {"reklama", u"Dziękujemy i zapraszamy ponownie"_s},
        {"ceny", 0}, {"ddpl", 0}, {"sort_fa", 1}, {"pozminfa", 0}, {"autokor", 1}, {"zwrotyfa", 1},
        {"sortekran", 1}, {"cenydd", 1}, {"szukaj", u"K"_s}, {"system", u"D"_s},
        {"opak", 0}, {"cenyp", 0}, {"ddokres", 1}, {"trasy", 0}, {"kodowanie", 1}, {"czyskrot", 1},
        {"przerwa", 0}, {"tylkoplik", 0}, {"wydruk_txt", 1}, {"podglad", 1}, {"wysuwdd", 1}, {"okopia", 0},
        {"pkwiudd", 1}, {"zeradd", 1}, {"skrotdd", 1}, {"rozldd", 1}, {"dowody", 1}, {"wysuwfa", 1},
        {"logo", 0}, {"czydekret", 0}, {"indeks_tow", 3}, {"kz1", 3}, {"kz2", 1}, {"kz3", 1}, {"kz4", 1},
        {"kz5", 1}, {"kz6", 1}, {"offset", 30}, {"stdokres", 7}, {"stany", u"NIE"_s},
        {"konwersja", 3}, {"vvat", 0},
        // left empty by the check
        {"firma1", QVariant()}, {"osoba", QVariant()}, {"rlicznikaf", QVariant()}, {"sprnrsep", QVariant()},
        {"up285", QVariant()}, {"sepstand", QVariant()}, {"kkz", QVariant()},
    };
    for (const auto& [col, want] : expected) {
        const QVariant got = konfigValue(col);
        // The null check comes first because a NULL reads back as an empty string through
        // toString(). Without it, NULL and '' would be indistinguishable.
        EXPECT_EQ(got.isNull(), want.isNull()) << col;
        if (!want.isNull()) {
            EXPECT_EQ(got.toString(), want.toString()) << col;
        }
    }
    EXPECT_EQ(base::run().szukaj, QLatin1Char('K'));
    EXPECT_EQ(base::run().system, base::SystemPracy::Dzien);
    EXPECT_EQ(base::run().tabelaZamowien, u"zamowienia3"_s);  // the daily system applied at once
    // 4 March 2026 is a Wednesday. The expected 4 matches counting the week from Sunday as 1, not
    // Qt's dayOfWeek, which gives 3.
    EXPECT_EQ(base::run().dzienTygodnia, 4);
    const InstallationSettings s = loadInstallationSettings();
    EXPECT_EQ(s.archiwum, Paths::archiwum());
    EXPECT_TRUE(s.edytor.isEmpty());
    // A fresh configuration also resets the installation settings to the default archive path with
    // no editor, and seeds three printer schemes.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfigprn"_s).toInt(), 3);
}

// When a row already exists, the check changes nothing. The row, the single custom printer scheme
// and the saved editor stay, and only vvat is copied into the run state; szukaj and the order
// table keep their run-state values.
TEST_F(ConfigTest, ExistingConfigurationIsKeptAndOnlyVatVersionIsRead) {
    exec(u"INSERT INTO tarn.konfig (szukaj, system, vvat, reklama) VALUES ('N', 'T', 1, 'x')"_s);
    exec(u"INSERT INTO tarn.konfigprn (nazwa) VALUES ('WŁASNA')"_s);
    saveInstallationSettings({u"/arch"_s, u"/usr/bin/kate"_s, true});
    base::run().szukaj = QLatin1Char('I');
    base::run().dataPracy = QDate(2026, 3, 4);
    SprawdzKonfiguracje({});
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toInt(), 1);
    EXPECT_EQ(konfigValue("reklama").toString(), u"x"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfigprn"_s).toInt(), 1);
    EXPECT_EQ(loadInstallationSettings().edytor, u"/usr/bin/kate"_s);
    EXPECT_EQ(base::run().szukaj, QLatin1Char('I'));  // untouched
    EXPECT_EQ(base::run().vvat, 1);
    EXPECT_EQ(base::run().tabelaZamowien, u"zamowienia"_s);  // the system of work untouched
}

// Even with an empty configuration, f8nazwa survives the reset while archiwum and edytor go back
// to their defaults.
TEST_F(ConfigTest, EmptyConfigurationResetsSettingsButKeepsTheF8Setting) {
    saveInstallationSettings({u"/inne"_s, u"/usr/bin/kate"_s, true});
    SprawdzKonfiguracje({});
    const InstallationSettings s = loadInstallationSettings();
    EXPECT_EQ(s.archiwum, Paths::archiwum());
    EXPECT_TRUE(s.edytor.isEmpty());
    EXPECT_TRUE(s.f8nazwa);
}

// The run state is set to I / Weekend before each case, so an unrecognised value shows up as that
// value kept. Traced cases: a null or empty szukaj becomes K, but "X" leaves I. A null system, "X"
// or a lowercase "d" all leave Weekend, so the system letters are matched case-sensitively. osoba,
// czyfraza and vvat are copied in every case.
TEST_F(ConfigTest, RunStateFollowsTheConfigurationRules) {
    struct Case {
        QVariant szukaj, system;
        QChar wantSzukaj;
        base::SystemPracy wantSystem;
    };
    using S = base::SystemPracy;
    // The run state starts at I / weekend: values outside the documented ones leave it.
    const Case cases[] = {
        {u"N"_s, u"T"_s, QLatin1Char('N'), S::Tydzien},
        {u"I"_s, u"W"_s, QLatin1Char('I'), S::Weekend},
        {u"K"_s, u"D"_s, QLatin1Char('K'), S::Dzien},
        {QVariant(), QVariant(), QLatin1Char('K'), S::Weekend},
        {QString(), u"X"_s, QLatin1Char('K'), S::Weekend},
        {u"X"_s, u"d"_s, QLatin1Char('I'), S::Weekend},
    };
    for (const Case& c : cases) {
        base::run().szukaj = QLatin1Char('I');
        base::run().system = S::Weekend;
        Konfig k;
        k.set(u"szukaj"_s, c.szukaj);
        k.set(u"system"_s, c.system);
        k.set(u"osoba"_s, u"Jan Kowalski"_s);
        k.set(u"czyfraza"_s, 1);
        k.set(u"vvat"_s, 1);
        applyToRunState(k);
        EXPECT_EQ(base::run().szukaj, c.wantSzukaj) << c.szukaj.toString().toStdString();
        EXPECT_EQ(base::run().system, c.wantSystem) << c.system.toString().toStdString();
        EXPECT_EQ(base::run().operatorName, u"Jan Kowalski"_s);
        EXPECT_TRUE(base::run().czyfraza);
        EXPECT_EQ(base::run().vvat, 1);
    }
}

// With no row, WczytajKonfiguracje reports false. Once a row exists, it writes the given operator
// name both into konfig.osoba and into the run state, and loads the row's other fields, here
// szukaj N and czyfraza.
TEST_F(ConfigTest, StartOverwritesTheOperatorName) {
    EXPECT_FALSE(WczytajKonfiguracje(u"Anna Nowak"_s));  // no row: nothing to read
    SprawdzKonfiguracje({});
    exec(u"UPDATE tarn.konfig SET osoba = 'Stary', szukaj = 'N', czyfraza = 1"_s);
    EXPECT_TRUE(WczytajKonfiguracje(u"Anna Nowak"_s));
    EXPECT_EQ(konfigValue("osoba").toString(), u"Anna Nowak"_s);
    EXPECT_EQ(base::run().operatorName, u"Anna Nowak"_s);
    EXPECT_EQ(base::run().szukaj, QLatin1Char('N'));
    EXPECT_TRUE(base::run().czyfraza);
}

// With no row, loadInstallationSettings returns the defaults. Two saves still leave exactly one
// row in konfig.ustawienia, holding the later values, so a save replaces rather than appends.
TEST_F(ConfigTest, InstallationSettingsAndKonfigIni) {
    const InstallationSettings d = loadInstallationSettings();  // no row: the defaults
    EXPECT_EQ(d.archiwum, Paths::archiwum());
    EXPECT_TRUE(d.edytor.isEmpty());
    EXPECT_FALSE(d.f8nazwa);
    saveInstallationSettings({u"/kopie"_s, u"/usr/bin/mousepad"_s, true});
    saveInstallationSettings({u"/kopie2"_s, u"/usr/bin/mousepad"_s, true});
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM konfig.ustawienia"_s).toInt(), 1);
    const InstallationSettings s = loadInstallationSettings();
    EXPECT_EQ(s.archiwum, u"/kopie2"_s);
    EXPECT_EQ(s.edytor, u"/usr/bin/mousepad"_s);
    EXPECT_TRUE(s.f8nazwa);

    // readDdDrukZam defaults to true when konfig.ini does not exist. The file is then read raw to
    // pin its format: a [KONFIG] section with DD_DRUK_ZAM=0.
    EXPECT_TRUE(readDdDrukZam());  // no file: "1"
    writeDdDrukZam(false);
    EXPECT_FALSE(readDdDrukZam());
    QFile f(konfigIniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString ini = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(ini.contains(u"[KONFIG]"_s));
    EXPECT_TRUE(ini.contains(u"DD_DRUK_ZAM=0"_s));
}

TEST_F(ConfigTest, StockControlChangeAsksAndOnlyOkUpdatesProducts) {
    SprawdzKonfiguracje({});
    addProducts();
    // Builds a question callback that records "title|text" and returns a fixed answer. It captures
    // the list by reference, so the list must outlive each callback; here both live in the test's
    // scope.
    const auto answering = [](QStringList& asked, bool answer) {
        return [&asked, answer](const QString& title, const QString& text) {
            asked << title + QLatin1Char('|') + text;
            return answer;
        };
    };
    const QStringList allNie{u"NIE"_s, u"NIE"_s, u"NIE"_s};
    const QStringList allTak{u"TAK"_s, u"TAK"_s, u"TAK"_s};

    // NIE -> TAK, question cancelled: the configuration says TAK, the products stay.
    ConfigEdit e = loadConfigEdit();
    // loadConfigEdit remembers the stany value as loaded. The save asks its question only when the
    // edited value differs from a stored one.
    ASSERT_EQ(e.rememberedStany, u"NIE"_s);
    e.konfig.set(u"stany"_s, u"TAK"_s);
    QStringList asked;
    // Answering "no" still saves TAK in the configuration. Only the update of the products is
    // skipped.
    ZapiszKonfiguracje(e, answering(asked, false));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), u"AKTUALIZACJA !!!|Czy zaktualizować informację dotyczącej kontroli "
                                            "stanów \n\rw bazie wyrobów/surowców/półproduktów dla wszystkich pozycji ?"_s);
    EXPECT_EQ(konfigValue("stany").toString(), u"TAK"_s);
    EXPECT_EQ(productStany(), allNie);

    // Saving again without a change asks nothing.
    asked.clear();
    // The same edit is saved again without reloading, and no question is asked. An already-saved
    // value does not prompt twice.
    ZapiszKonfiguracje(e, answering(asked, true));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(productStany(), allNie);

    // TAK -> NIE -> TAK with OK: every product follows.
    e = loadConfigEdit();
    e.konfig.set(u"stany"_s, u"NIE"_s);
    ZapiszKonfiguracje(e, answering(asked, false));
    e = loadConfigEdit();
    e.konfig.set(u"stany"_s, u"TAK"_s);
    asked.clear();
    ZapiszKonfiguracje(e, answering(asked, true));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(productStany(), allTak);
}

// The string "14" from the form keeps stdokres at 14. "29,5" is read with a decimal comma and
// rounded to 30, and "7.4" becomes 7. The form's 0 for sprnrsep is ignored, so the flag stays 1.
TEST_F(ConfigTest, SaveKeepsUntouchedPeriodRoundsTypedDaysAndKeepsUpgradeFlags) {
    SprawdzKonfiguracje({});
    exec(u"UPDATE tarn.konfig SET stdokres = 14, sprnrsep = 1, up285 = 1"_s);
    ConfigEdit e = loadConfigEdit();
    e.konfig.set(u"stdokres"_s, u"14"_s);  // as the form hands it back
    e.konfig.set(u"offset"_s, u"29,5"_s);
    e.konfig.set(u"sprnrsep"_s, 0);  // the form never changes an upgrade's flag
    // An empty callback is passed: stany does not change, so no question is needed.
    ZapiszKonfiguracje(e, {});
    EXPECT_EQ(konfigValue("stdokres").toInt(), 14);
    EXPECT_EQ(konfigValue("offset").toInt(), 30);
    EXPECT_EQ(konfigValue("sprnrsep").toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toInt(), 1);

    e = loadConfigEdit();
    e.konfig.set(u"stdokres"_s, u"7.4"_s);
    ZapiszKonfiguracje(e, {});
    EXPECT_EQ(konfigValue("stdokres").toInt(), 7);
}

TEST_F(ConfigTest, FailedSaveLeavesConfigurationPrintersAndSettingsAsBefore) {
    SprawdzKonfiguracje({});
    saveInstallationSettings({u"/kopie"_s, QString(), false});
    // The trigger makes any insert into polishcode abort, so the save fails once it writes the
    // added Polish code. Afterwards none of the four changes remains: reklama, the printer's LPT1,
    // archiwum and DD_DRUK_ZAM.
    exec(u"CREATE TRIGGER tarn.odmowa BEFORE INSERT ON polishcode BEGIN SELECT RAISE(ABORT, 'odmowa'); END"_s);
    ConfigEdit e = loadConfigEdit();
    e.konfig.set(u"reklama"_s, u"nowa"_s);
    e.printers.front().set(u"lpt"_s, u"LPT9"_s);
    e.settings.archiwum = u"/gdzie"_s;
    e.ddDrukZam = false;
    Record code;
    code.set(u"id"_s, 1);
    code.set(u"zz"_s, u"Ą"_s);
    e.polishCodes.push_back(code);
    EXPECT_THROW(ZapiszKonfiguracje(e, {}), DbError);
    EXPECT_EQ(konfigValue("reklama").toString(), u"Dziękujemy i zapraszamy ponownie"_s);
    EXPECT_EQ(readPrinterSchemes().front().text(u"lpt"_s), u"LPT1"_s);
    EXPECT_EQ(loadInstallationSettings().archiwum, u"/kopie"_s);
    EXPECT_TRUE(readDdDrukZam());
}

// On an empty table the form gets a new record with its own defaults (kz1–kz6 = 1, offset 90), not
// the ones SprawdzKonfiguracje writes (kz1 = 3, offset 30). The separator list is distinct and
// sorted, so SYSTEM appears once although two rows carry it.
TEST_F(ConfigTest, FormDataOnAnEmptyTableAndTheSeparatorList) {
    exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES "
                        "('FA', 1, 'SYSTEM'), ('KOR', 1, 'SYSTEM'), ('FA', 4, 'MC'), ('FA', 2, 'SKL')"_s);
    ConfigEdit e = loadConfigEdit();
    EXPECT_TRUE(e.konfig.isNew());
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(e.konfig.number(u"kz%1"_s.arg(i)), 1);
    EXPECT_EQ(e.konfig.number(u"offset"_s), 90);
    EXPECT_EQ(e.konfig.number(u"konwersja"_s), 0);
    EXPECT_EQ(e.konfig.number(u"vvat"_s), 0);
    EXPECT_EQ(e.separators, QStringList({u"MC"_s, u"SKL"_s, u"SYSTEM"_s}));
    // A new record is inserted on save, giving exactly one row that carries the form's offset of
    // 90.
    ZapiszKonfiguracje(e, {});  // appends the row
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfig"_s).toInt(), 1);
    EXPECT_EQ(konfigValue("offset").toInt(), 90);
}

// Shift numbers 1 to 3 have names; 0 gives an empty caption.
TEST(ShiftCaption, NamesTheThreeShifts) {
    EXPECT_EQ(shiftCaption(1), u"Poranna"_s);
    EXPECT_EQ(shiftCaption(2), u"Popołudniowa"_s);
    EXPECT_EQ(shiftCaption(3), u"Nocna"_s);
    EXPECT_TRUE(shiftCaption(0).isEmpty());
}

}  // namespace
