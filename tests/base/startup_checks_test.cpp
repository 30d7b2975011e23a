// The start-up checks: each on a database that needs it and on one that does not, their
// done-flags, their failure messages, and the transaction that keeps an interrupted upgrade
// from leaving a half-upgraded table.
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/schema.h"
#include "base/startup_checks.h"
#include "catalog/startup_checks.h"
#include "invoices/startup_checks.h"
#include "warehouse/startup_checks.h"
#include "support/fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

using namespace store;
using namespace base;
using catalog::SprawdzAktualizacjeKontrahentow;
using invoices::AktualizujKorektyFA;
using invoices::invoiceUpgradeErrorPrefix;
using invoices::SprawdzNrDlaSEP;
using invoices::SprawdzPustySeparatorFA;
using warehouse::SprawdzTYPDZ;

namespace {

// Records what the checks ask of the start-up window.
struct Window {
    // Each list collects, in call order, what the checks send through the host: questions as
    // "title|text", captions for the status line, and warnings. `answer` is what every question
    // returns, so a test sets it before the check runs.
    QStringList captions, warnings, questions;
    bool answer = false;
    // Builds a CheckHost from three lambdas in this order: question, caption, warning. They
    // capture `this`, so the Window must outlive every host it hands out. Here it is a fixture
    // member, so it lives for the whole test.
    CheckHost host() {
        return {[this](const QString& title, const QString& text) {
                    questions << title + QLatin1Char('|') + text;
                    return answer;
                },
                [this](const QString& c) { captions << c; }, [this](const QString& t) { warnings << t; }};
    }
};

// Renders every row of `tarn.<table>`, ordered by id_w, as one line. Each value is followed by
// '|', and NULL is shown as ∅. The kRowKey column is skipped, so the text does not depend on
// generated keys. For example, a row ('FA', 7, 'SYSTEM') gives "FA|7|SYSTEM|\n". The table name is
// spliced into the SQL text as given.
QString dump(const char* table) {
    QString out;
    QSqlQuery q = exec(u"SELECT * FROM tarn.%1 ORDER BY id_w"_s.arg(QLatin1String(table)));
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            if (q.record().fieldName(i) != QLatin1String(store::kRowKey))  // the documented columns
                out += (q.value(i).isNull() ? u"∅"_s : q.value(i).toString()) + QLatin1Char('|');
        out += QLatin1Char('\n');
    }
    return out;
}

// Reads a column from the first konfig row by id_w. A null result means that upgrade's done-flag
// was never written.
QVariant konfigValue(const char* column) {
    return scalar(u"SELECT %1 FROM tarn.konfig ORDER BY id_w LIMIT 1"_s.arg(QLatin1String(column)));
}

// Inserts one dok_fakt row with jestdok always 0, so a 1 seen later can only come from
// AktualizujKorektyFA. Passing a null QVariant as `numer` makes the row without a number that the
// correction upgrade deletes.
void invoice(const QVariant& numer, const QString& nrStr, const QString& korekta, const QString& oryginal = {},
             const QVariant& separator = {}) {
    exec(u"INSERT INTO tarn.dok_fakt (numer, nr_str, korekta, oryginal, separator, jestdok) "
                        "VALUES (:n, :s, :k, :o, :sep, 0)"_s,
         {{u":n"_s, numer},
          {u":s"_s, nrStr},
          {u":k"_s, korekta},
          {u":o"_s, oryginal},
          {u":sep"_s, separator}});
}

// Lists one column of a table in id_w order, with NULL shown as ∅. Tests join the result with ','
// to compare it as a single string.
QStringList column(const char* table, const char* col) {
    QStringList out;
    QSqlQuery q = exec(u"SELECT %2 FROM tarn.%1 ORDER BY id_w"_s.arg(QLatin1String(table), QLatin1String(col)));
    while (q.next()) out << (q.value(0).isNull() ? u"∅"_s : q.value(0).toString());
    return out;
}

class StartupChecksTest : public test_support::StoreTest {
protected:
    // Resets the shared run state so nothing carries over between tests. The year 2026 is what a
    // freshly created numbering row takes as its rok, as the first test's dump shows.
    void SetUp() override {
        base::run() = base::RunState{};
        base::run().rok = 2026;
    }
    // A company database after the configuration check: the row of defaults, no upgrade done.
    static void configured() { SprawdzKonfiguracje({}); }
    Window w;
};

// ---- rows created when missing --------------------------------------------------------------

TEST_F(StartupChecksTest, NumberingRowIsCreatedOnlyWhenMissing) {
    // On an empty table the check inserts the default row. Its rok comes from run().rok (2026) and
    // the columns shown as ∅ are left NULL.
    SprawdzNumerologie(w.host());
    EXPECT_EQ(dump("numery"),
              u"10001|20001|30001|40001|50001|60001|70001|80001|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|∅|2026|∅|\n"_s);
    // Changes the stored row and moves the run year to 2027. If the second call inserted or
    // overwrote anything, the count would rise above 1 or the row would stop reading 10077/2025.
    exec(u"UPDATE tarn.numery SET kontr = 10077, rok = '2025'"_s);
    base::run().rok = 2027;
    SprawdzNumerologie(w.host());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT kontr || '/' || rok FROM tarn.numery"_s).toString(), u"10077/2025"_s);
}

TEST_F(StartupChecksTest, PrinterSchemesAreCreatedOnlyWhenMissing) {
    SprawdzKonfigPrn(w.host());
    // nazwa | lpt | wypelnij | n1..n6 | p1..p6 | w1..w6 | g1..g6
    EXPECT_EQ(dump("konfigprn"),
              u"IGŁOWA - OKI|LPT1|0|18|∅|∅|∅|∅|∅|14|∅|∅|∅|∅|∅|15|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|\n"
                             "LASEROWA - HP|LPT2|23|27|40|115|49|48|72|27|40|115|54|72|∅|27|40|115|50|48|72|∅|∅|∅|∅|∅|∅|\n"
                             "EKRAN|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|\n"_s);
    // Keeps only EKRAN. The table is then not empty, so neither check reinserts the two printer
    // schemes and the count stays at 1.
    exec(u"DELETE FROM tarn.konfigprn WHERE nazwa <> 'EKRAN'"_s);
    SprawdzKonfigPrn(w.host());
    SprawdzKonfiguracje(w.host());  // the configuration check inserts them the same way, only when empty
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.konfigprn"_s).toInt(), 1);
}

// Each case gives the numery_fa rows present beforehand and the dump expected afterwards. The "KOR
// 5 MC" case ends without a KOR/SYSTEM row, and the "FA 12 SKL" case without an FA/SYSTEM row. So
// a series type counts as present whatever its separator, and only absent types are added,
// numbered from numery.fa (7) or numery.korekta (3).
TEST_F(StartupChecksTest, BasicInvoiceSeriesAreAddedWhereMissing) {
    struct Case {
        const char* existing;  // rows already in numery_fa
        const char* expected;
    };
    const Case cases[] = {
        {"", "FA|7|SYSTEM|\nKOR|3|SYSTEM|\n"},
        {"('FA', 12, 'SYSTEM')", "FA|12|SYSTEM|\nKOR|3|SYSTEM|\n"},
        {"('KOR', 5, 'MC')", "KOR|5|MC|\nFA|7|SYSTEM|\n"},
        {"('FA', 12, 'SKL'), ('KOR', 4, 'SYSTEM')", "FA|12|SKL|\nKOR|4|SYSTEM|\n"},
    };
    // The numbering row must exist before its fa and korekta values can be set to 7 and 3.
    SprawdzNumerologie(w.host());
    exec(u"UPDATE tarn.numery SET fa = 7, korekta = 3"_s);
    for (const Case& c : cases) {
        exec(u"DELETE FROM tarn.numery_fa"_s);
        // An empty string means the case starts with no rows; the test looks only at its first
        // character.
        if (*c.existing)
            exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES "_s +
                 QString::fromLatin1(c.existing));
        SprawdzSeparatorFA(w.host());
        EXPECT_EQ(dump("numery_fa"), QString::fromLatin1(c.expected)) << c.existing;
    }
    exec(u"DROP TABLE tarn.numery_fa"_s);
    // Without the numery_fa table the check must return quietly, not fail on the missing table.
    EXPECT_NO_THROW(SprawdzSeparatorFA(w.host()));  // runs only where the table exists
}

TEST_F(StartupChecksTest, LockColumnIsAddedToAnOlderNumberingTable) {
    SprawdzNumerologie(w.host());
    // Dropping the column imitates an older table. The ASSERT_THROW confirms the column is really
    // gone before the version check runs.
    exec(u"ALTER TABLE tarn.numery DROP COLUMN blokada"_s);
    ASSERT_THROW(scalar(u"SELECT blokada FROM tarn.numery"_s), DbError);
    SprawdzWersjeBazy(w.host());
    // The column comes back as INTEGER, and the existing row holds NULL in it.
    EXPECT_TRUE(scalar(u"SELECT blokada FROM tarn.numery"_s).isNull());
    EXPECT_EQ(scalar(u"SELECT type FROM pragma_table_info('numery', 'tarn') WHERE name = 'blokada'"_s)
                  .toString(),
              u"INTEGER"_s);
    EXPECT_NO_THROW(SprawdzWersjeBazy(w.host()));  // present: nothing to do
}

// ---- one-time upgrades ----------------------------------------------------------------------

TEST_F(StartupChecksTest, SeriesNumberOfEveryInvoiceComesFromItsPrintedNumber) {
    // After the configuration check the konfig row exists with every upgrade flag still NULL, so
    // the upgrade runs.
    configured();
    invoice(5, u"123/2024"_s, u"FA"_s);
    // The correction shares numer 5 with the invoice above yet ends with 9, not 123. So each row's
    // value comes from its own nr_str, not from matching by numer.
    invoice(5, u"9/2024"_s, u"KOR"_s);  // same internal number as the invoice above
    invoice(8, u"17/3/2024"_s, u"FA"_s);
    invoice(11, u"bez kreski"_s, u"FA"_s);
    invoice(12, u"A1/SKL/2024"_s, u"FA"_s);
    SprawdzNrDlaSEP(w.host());
    // The value is the text before the first '/': "123/2024" gives 123 and "17/3/2024" gives 17.
    // "bez kreski" has no '/' and "A1/SKL/2024" has a non-numeric leading part; both fall back to
    // the row's numer, giving 11 and 12.
    EXPECT_EQ(column("dok_fakt", "nrdlasep"),
              QStringList({u"123"_s, u"9"_s, u"17"_s, u"11"_s,
                           u"12"_s}));
    EXPECT_EQ(konfigValue("sprnrsep").toInt(), 1);
    // One caption is shown per invoice as "i/n" over the five rows. The last caption restores the
    // plain status text.
    EXPECT_EQ(w.captions.first(), u"Kontrola systemu....modyfikacja bazy faktur: 1/5"_s);
    EXPECT_EQ(w.captions.at(4), u"Kontrola systemu....modyfikacja bazy faktur: 5/5"_s);
    EXPECT_EQ(w.captions.last(), u"Kontrola systemu..."_s);

    // Done once: a later start leaves the numbers alone.
    exec(u"UPDATE tarn.dok_fakt SET nrdlasep = 99"_s);
    SprawdzNrDlaSEP(w.host());
    EXPECT_EQ(column("dok_fakt", "nrdlasep").join(QLatin1Char(',')), u"99,99,99,99,99"_s);
}

// The flag is written even when there is nothing to convert, and no progress caption is shown.
TEST_F(StartupChecksTest, SeriesNumberFlagIsSetAlsoWithoutInvoices) {
    configured();
    SprawdzNrDlaSEP(w.host());
    EXPECT_EQ(konfigValue("sprnrsep").toInt(), 1);
    EXPECT_TRUE(w.captions.isEmpty());
}

TEST_F(StartupChecksTest, OneTimeUpgradesOfInvoicesPurchasesAndContractors) {
    configured();
    // The invoices have a NULL separator, an MC separator, a correction whose oryginal names
    // 1/2024, and a row with no numer.
    invoice(1, u"1/2024"_s, u"FA"_s, {}, {});
    invoice(2, u"2/2024"_s, u"FA"_s, {}, u"MC"_s);
    invoice(1, u"1/2024"_s, u"KOR"_s, u"1/2024"_s);
    invoice({}, u"bez numeru"_s, u"FA"_s);
    exec(u"INSERT INTO tarn.dok_zak (numer, typdz) VALUES ('Z1', 0), ('Z2', NULL)"_s);
    exec(u"INSERT INTO tarn.kontrah (numer, aktywny) VALUES (10001, 0), (10002, NULL)"_s);

    SprawdzPustySeparatorFA(w.host());
    // Even the row that had MC ends as SYSTEM, and the flag sepfa is set to 1.
    EXPECT_EQ(column("dok_fakt", "separator").join(QLatin1Char(',')), u"SYSTEM,SYSTEM,SYSTEM,SYSTEM"_s);
    EXPECT_EQ(konfigValue("sepfa").toInt(), 1);

    AktualizujKorektyFA(w.host());
    // The corrected invoice is marked (the correction itself is not), the row without a number is gone.
    EXPECT_EQ(column("dok_fakt", "jestdok").join(QLatin1Char(',')), u"1,0,0"_s);
    EXPECT_EQ(column("dok_fakt", "nr_str").join(QLatin1Char(',')), u"1/2024,2/2024,1/2024"_s);
    EXPECT_EQ(konfigValue("up285").toInt(), 1);
    // One caption is shown per correction, naming the invoice it corrects, followed by the reset
    // to the plain status text.
    EXPECT_EQ(w.captions, QStringList({u"Aktualizacja bazy faktur: 1/2024"_s, u"Kontrola systemu..."_s}));
    EXPECT_TRUE(w.warnings.isEmpty());

    SprawdzTYPDZ(w.host());
    // Both 0 and NULL become 1, as with aktywny in kontrah below.
    EXPECT_EQ(column("dok_zak", "typdz").join(QLatin1Char(',')), u"1,1"_s);
    EXPECT_EQ(konfigValue("aktdz").toInt(), 1);

    SprawdzAktualizacjeKontrahentow(w.host());
    EXPECT_EQ(column("kontrah", "aktywny").join(QLatin1Char(',')), u"1,1"_s);
    EXPECT_EQ(konfigValue("aktkontrah").toInt(), 1);

    // Every flag set: a second start changes nothing.
    exec(u"UPDATE tarn.dok_fakt SET separator = 'MC', jestdok = 0"_s);
    invoice({}, u"znowu bez numeru"_s, u"FA"_s);
    exec(u"UPDATE tarn.dok_zak SET typdz = 2"_s);
    exec(u"UPDATE tarn.kontrah SET aktywny = 0"_s);
    const QString before = dump("dok_fakt") + dump("dok_zak") + dump("kontrah");
    w.captions.clear();
    SprawdzPustySeparatorFA(w.host());
    AktualizujKorektyFA(w.host());
    SprawdzTYPDZ(w.host());
    SprawdzAktualizacjeKontrahentow(w.host());
    EXPECT_EQ(dump("dok_fakt") + dump("dok_zak") + dump("kontrah"), before);
    EXPECT_TRUE(w.captions.isEmpty());
}

// An upgrade that fails at its very last step (its done-flag) leaves its table as it was and
// the flag unset, so it runs whole at the next start; the failure is reported as documented.
TEST_F(StartupChecksTest, InterruptedUpgradeLeavesNoHalfUpgradedTable) {
    // Each value is how a check surfaces a failure. Engine: the DbError propagates unwrapped.
    // Fatal: a FatalCheckError carries the fixed text plus "Kod błędu: " and the engine message.
    // Warning: the text goes to the host's warning and the check returns normally.
    enum class Report { Engine, Fatal, Warning };
    struct Case {
        const char* name;
        void (*check)(const CheckHost&);
        const char* flag;
        const char* table;
        Report report;
    };
    const Case cases[] = {
        {"SprawdzNrDlaSEP", SprawdzNrDlaSEP, "sprnrsep", "dok_fakt", Report::Engine},
        {"SprawdzPustySeparatorFA", SprawdzPustySeparatorFA, "sepfa", "dok_fakt", Report::Fatal},
        {"AktualizujKorektyFA", AktualizujKorektyFA, "up285", "dok_fakt", Report::Warning},
        {"SprawdzTYPDZ", SprawdzTYPDZ, "aktdz", "dok_zak", Report::Fatal},
        {"SprawdzAktualizacjeKontrahentow", SprawdzAktualizacjeKontrahentow, "aktkontrah", "kontrah", Report::Fatal},
    };
    configured();
    // The data gives every upgrade something to change, so a change left behind by a failed run
    // would show in the table dump.
    invoice(1, u"1/2024"_s, u"FA"_s, {}, u"MC"_s);
    invoice(2, u"2/2024"_s, u"FA"_s);
    invoice(1, u"1/2024"_s, u"KOR"_s, u"1/2024"_s);
    invoice({}, u"bez numeru"_s, u"FA"_s);
    exec(u"INSERT INTO tarn.dok_zak (numer, typdz) VALUES ('Z1', 0), ('Z2', NULL)"_s);
    exec(u"INSERT INTO tarn.kontrah (numer, aktywny) VALUES (10001, 0), (10002, NULL)"_s);
    // The trigger aborts every UPDATE of konfig, so writing the done-flag fails after the table
    // work. Each check must roll that work back.
    exec(u"CREATE TRIGGER tarn.przerwa BEFORE UPDATE ON konfig BEGIN SELECT RAISE(ABORT, 'przerwa'); END"_s);

    // The trigger stays in place for all cases. Because each failed upgrade rolls back, every case
    // starts from the same data with its flag still NULL.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = dump(c.table);
        w.warnings.clear();
        switch (c.report) {
        case Report::Engine:
            try {
                c.check(w.host());
                ADD_FAILURE() << "no error";
            } catch (const FatalCheckError&) {
                ADD_FAILURE() << "only reading the flag ends the program";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), u"przerwa"_s);
            }
            break;
        case Report::Fatal:
            try {
                c.check(w.host());
                ADD_FAILURE() << "no error";
            } catch (const FatalCheckError& e) {
                EXPECT_EQ(e.message(),
                          u"Program Rogal nie wykonał poprawnie kontroli zasobów i nie może dalej "
                                         "funkcjonować\r\npoprawnie. Spróbuj wykonać aktualizację wersji. Jeśli problem "
                                         "nie ustąpi - proszę o kontakt z producentem !\r\r\nKod błędu: przerwa"_s);
            }
            break;
        case Report::Warning:
            EXPECT_NO_THROW(c.check(w.host()));
            EXPECT_EQ(w.warnings, QStringList{u"Błąd aktualizacji bazy faktur: przerwa"_s});
            EXPECT_EQ(w.captions.last(), u"Kontrola systemu..."_s);
            break;
        }
        // An unchanged dump together with a still-NULL flag shows the table work and the flag were
        // undone as one.
        EXPECT_EQ(dump(c.table), before);
        EXPECT_TRUE(konfigValue(c.flag).isNull());
    }
}

TEST_F(StartupChecksTest, SeriesNumberUpgradeFailingOnTheThirdInvoiceChangesNothing) {
    configured();
    // Invoices numbered 1 to 5 get printed numbers 10/2024 to 50/2024.
    for (int i = 1; i <= 5; ++i) invoice(i, u"%1/2024"_s.arg(i * 10), u"FA"_s);
    exec(u"CREATE TABLE tarn.licznik (n INTEGER)"_s);
    exec(u"INSERT INTO tarn.licznik VALUES (0)"_s);
    // The counter goes up on every dok_fakt update, and the third update aborts. The first two
    // updates succeed, so only a rollback can restore them.
    exec(u"CREATE TRIGGER tarn.trzecia BEFORE UPDATE ON dok_fakt BEGIN "
                        "UPDATE licznik SET n = n + 1; "
                        "SELECT RAISE(ABORT, 'przerwa') WHERE (SELECT n FROM licznik) >= 3; END"_s);
    const QString before = dump("dok_fakt");
    // The error surfaces as a plain DbError, matching the Engine case above.
    EXPECT_THROW(SprawdzNrDlaSEP(w.host()), DbError);
    EXPECT_EQ(dump("dok_fakt"), before);
    EXPECT_TRUE(konfigValue("sprnrsep").isNull());
    // The counter is back to 0, so the trigger's own updates were in the same transaction and were
    // undone with the invoice changes.
    EXPECT_EQ(scalar(u"SELECT n FROM tarn.licznik"_s).toInt(), 0);

    exec(u"DROP TRIGGER tarn.trzecia"_s);  // the next start runs it whole
    SprawdzNrDlaSEP(w.host());
    EXPECT_EQ(column("dok_fakt", "nrdlasep").join(QLatin1Char(',')), u"10,20,30,40,50"_s);
}

TEST_F(StartupChecksTest, CorrectionUpgradeFailingAtTheDeletionUndoesTheMarks) {
    configured();
    invoice(1, u"1/2024"_s, u"FA"_s);
    invoice(1, u"1/2024"_s, u"KOR"_s, u"1/2024"_s);
    invoice({}, u"bez numeru"_s, u"FA"_s);
    // Blocks deleting the unnumbered row. An unchanged dump then also shows that the jestdok mark
    // on the corrected invoice was undone.
    exec(u"CREATE TRIGGER tarn.nieusuwaj BEFORE DELETE ON dok_fakt BEGIN SELECT RAISE(ABORT, 'zablokowane'); END"_s);
    const QString before = dump("dok_fakt");
    AktualizujKorektyFA(w.host());
    // This upgrade reports through the host's warning instead of throwing.
    EXPECT_EQ(w.warnings, QStringList{u"Błąd aktualizacji bazy faktur: zablokowane"_s});
    EXPECT_EQ(dump("dok_fakt"), before);
    EXPECT_TRUE(konfigValue("up285").isNull());
}

TEST_F(StartupChecksTest, UnreadableFlagEndsTheProgram) {
    configured();
    struct Case {
        void (*check)(const CheckHost&);
        const char* flag;
    };
    for (const Case& c : {Case{SprawdzNrDlaSEP, "sprnrsep"}, Case{SprawdzPustySeparatorFA, "sepfa"},
                          Case{SprawdzTYPDZ, "aktdz"}, Case{SprawdzAktualizacjeKontrahentow, "aktkontrah"}}) {
        SCOPED_TRACE(c.flag);
        // Dropping the flag column makes reading it fail with "no such column". The columns stay
        // dropped for later cases, but each case drops a different one.
        exec(u"ALTER TABLE tarn.konfig DROP COLUMN %1"_s.arg(QLatin1String(c.flag)));
        try {
            c.check(w.host());
            ADD_FAILURE() << "no error";
        } catch (const FatalCheckError& e) {
            EXPECT_TRUE(e.message().startsWith(
                u"Program Rogal nie wykonał poprawnie kontroli zasobów i nie może dalej funkcjonować\r\n"_s));
            // The fatal message embeds the engine's text after "Kod błędu: ", so the missing
            // column name appears in it.
            EXPECT_TRUE(e.message().contains(u"Kod błędu: no such column: "_s + QLatin1String(c.flag)))
                << e.message().toStdString();
        }
    }
}

// ---- invoice counter ------------------------------------------------------------------------

TEST_F(StartupChecksTest, MonthlySeriesResetFollowsTheMonthOfTheWorkingDate) {
    configured();
    struct Case {
        bool rlicznikaf;
        QDate last, work;
        bool answer;
        bool asked;
        const char* numbers;  // numer of FA/SYSTEM, FA/MC, KOR/MC, FA/SKL afterwards
    };
    // Case 1: the month changes from March to April, the user answers yes, and only the MC series
    // (FA and KOR) restart at 1. Case 2: the answer is no, so nothing changes. Case 3: both dates
    // are in January of different years, so no question is asked. Case 4: both dates are in April.
    // Case 5: rlicznikaf is off.
    const Case cases[] = {
        {true, QDate(2024, 3, 28), QDate(2024, 4, 2), true, true, "7,1,1,9"},
        {true, QDate(2024, 3, 28), QDate(2024, 4, 2), false, true, "7,5,6,9"},
        {true, QDate(2023, 1, 15), QDate(2024, 1, 10), true, false, "7,5,6,9"},  // months alone compared
        {true, QDate(2024, 4, 1), QDate(2024, 4, 30), true, false, "7,5,6,9"},
        {false, QDate(2024, 3, 28), QDate(2024, 4, 2), true, false, "7,5,6,9"},
    };
    for (const Case& c : cases) {
        // The series are reseeded each time because an accepted reset changes the numbers.
        exec(u"DELETE FROM tarn.numery_fa"_s);
        exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES "
                            "('FA', 7, 'SYSTEM'), ('FA', 5, 'MC'), ('KOR', 6, 'MC'), ('FA', 9, 'SKL')"_s);
        exec(u"UPDATE tarn.konfig SET rlicznikaf = :r"_s, {{u":r"_s, c.rlicznikaf ? 1 : 0}});
        w.questions.clear();
        w.answer = c.answer;
        // The working date comes before the last date in the argument list.
        SprawdzLicznikFA(w.host(), c.work, c.last);
        // The trace is set after the call, so it labels only the expectations that follow it.
        SCOPED_TRACE((c.last.toString(Qt::ISODate) + u" -> "_s + c.work.toString(Qt::ISODate)).toStdString());
        if (c.asked)
            EXPECT_EQ(w.questions,
                      QStringList{u"RESET LICZNKA FAKTUR|UWAGA !!! - Data pracy systemu wskazuje na nowy "
                                                 "miesiąc obrachunkowy !\n\rCzy w związku z tym chcesz zresetować "
                                                 "teraz liczniki faktur VAT ?"_s});
        else
            EXPECT_TRUE(w.questions.isEmpty());
        EXPECT_EQ(column("numery_fa", "numer").join(QLatin1Char(',')), QString::fromLatin1(c.numbers));
    }
}

}  // namespace
