// Document numbering: counters drawn in the saving transaction (also by two processes at once),
// the old lock flag that blocks nobody, printed invoice numbers and their series, the series
// checks, the next delivery-note line, the numbering form's save, and the gap check with its
// printout.
#include "base/numbering.h"
#include "base/run_state.h"
#include "print/main_printouts.h"
#include "store/connection.h"
#include "store/transaction.h"
#include "support/child.h"
#include "support/fixture.h"
#include "support/printout.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTextStream>
#include <cstdio>

using namespace base;
using store::exec;
using store::scalar;

namespace {

QVariantMap P(std::initializer_list<std::pair<const char*, QVariant>> list) {
    QVariantMap m;
    for (const auto& [k, v] : list) m[QLatin1Char(':') + QString::fromLatin1(k)] = v;
    return m;
}

// The row of numery as the start-up check creates it, and the basic series of FA and KOR.
void seedNumbering() {
    exec(QStringLiteral(
        "INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, kierowca, koszt, receptura, "
        "ciasto, dowod, sygnatura, fa, korekta, prd, ww, protokol, zakup, kp, kw, bp, bw, transakcja, rok) VALUES "
        "(10001, 20001, 30001, 40001, 50001, 60001, 70001, 80001, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, '2026')"));
    exec(QStringLiteral("INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 1, 'SYSTEM'), ('KOR', 1, 'SYSTEM')"));
}

qint64 counter(const char* column) {
    return scalar(QStringLiteral("SELECT %1 FROM tarn.numery").arg(QLatin1String(column))).toLongLong();
}

void setSeries(const QString& typ, const QString& sep, qint64 n) {
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.numery_fa WHERE typ = :typ AND separator = :sep"),
               P({{"typ", typ}, {"sep", sep}}))
            .toInt() == 0)
        exec(QStringLiteral("INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES (:typ, :n, :sep)"),
             P({{"typ", typ}, {"n", n}, {"sep", sep}}));
    else
        exec(QStringLiteral("UPDATE tarn.numery_fa SET numer = :n WHERE typ = :typ AND separator = :sep"),
             P({{"typ", typ}, {"n", n}, {"sep", sep}}));
}

qint64 seriesValue(const QString& typ, const QString& sep) { return seriesCounter(typ, sep); }

void addInvoice(qint64 numer, const QString& korekta, const QString& sep, const QString& nrStr, qint64 nrdlasep,
                const QString& dataW) {
    exec(QStringLiteral("INSERT INTO tarn.dok_fakt (numer, korekta, separator, nr_str, nrdlasep, data_w) "
                        "VALUES (:numer, :kor, :sep, :nr, :nrd, :dw)"),
         P({{"numer", numer}, {"kor", korekta}, {"sep", sep}, {"nr", nrStr}, {"nrd", nrdlasep}, {"dw", dataW}}));
}

class NumberingTest : public test_support::StoreTest {
protected:
    void SetUp() override { seedNumbering(); }
};

// ---- counters ------------------------------------------------------------------------------

TEST_F(NumberingTest, ACounterIsDrawnOnlyInsideTheSavingTransactionAndMovesOnlyWhenItCommits) {
    EXPECT_THROW(drawNumber(QStringLiteral("dowod")), store::DbError);  // no transaction
    EXPECT_EQ(counter("dowod"), 1);

    {
        store::Transaction tx;
        EXPECT_EQ(drawNumber(QStringLiteral("dowod")), 1);
        EXPECT_EQ(drawNumber(QStringLiteral("dowod")), 2);
        // the save fails: no commit
    }
    EXPECT_EQ(counter("dowod"), 1);

    {
        store::Transaction tx;
        EXPECT_EQ(drawNumber(QStringLiteral("prd"), 2), 1);  // a production order with its semi-product order
        EXPECT_EQ(drawNumber(QStringLiteral("kontr")), 10001);
        tx.commit();
    }
    EXPECT_EQ(counter("prd"), 3);
    EXPECT_EQ(counter("kontr"), 10002);

    // An empty counter (inwent is created empty) starts at 1.
    {
        store::Transaction tx;
        EXPECT_EQ(drawNumber(QStringLiteral("inwent")), 1);
        tx.commit();
    }
    EXPECT_EQ(counter("inwent"), 2);

    // Only the counters of numery; never a column name from elsewhere.
    store::Transaction tx;
    EXPECT_THROW(drawNumber(QStringLiteral("rok")), store::DbError);
    EXPECT_THROW(drawNumber(QStringLiteral("dowod = 0; --")), store::DbError);
}

TEST_F(NumberingTest, AProposedNumberTakenMeanwhileIsReplacedAtSaveAndReportedAsChanged) {
    const qint64 shown = proposeNumber(QStringLiteral("receptura"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(counter("receptura"), 1);  // proposing moves nothing
    {
        store::Transaction other;  // another workstation saves a recipe first
        drawNumber(QStringLiteral("receptura"));
        other.commit();
    }
    store::Transaction tx;
    const DrawnNumber d = redrawNumber(QStringLiteral("receptura"), shown);
    tx.commit();
    EXPECT_EQ(d.number, 2);
    EXPECT_TRUE(d.changed);
    EXPECT_EQ(counter("receptura"), 3);

    store::Transaction tx2;
    const DrawnNumber same = redrawNumber(QStringLiteral("receptura"), 3);
    EXPECT_EQ(same.number, 3);
    EXPECT_FALSE(same.changed);
}

TEST_F(NumberingTest, ALockFlagLeftSetBlocksNobodyAndIsClearedByTheNextDraw) {
    EXPECT_FALSE(CzyBlokada());
    UstawBlokade(true);  // a workstation stopped while it held the old lock
    EXPECT_TRUE(CzyBlokada());
    {
        store::Transaction tx;
        EXPECT_EQ(drawDeliveryNoteNumber(), 1);
        tx.commit();
    }
    EXPECT_FALSE(CzyBlokada());
    EXPECT_EQ(counter("dowod"), 2);
    UstawBlokade(true);
    UstawBlokade(false);
    EXPECT_FALSE(CzyBlokada());

    // Without the company database: false, and setting it is silently ignored.
    store::Db::detach(store::Alias::Tarn);
    EXPECT_FALSE(CzyBlokada());
    EXPECT_NO_THROW(UstawBlokade(true));
}

TEST_F(NumberingTest, NextDeliveryNoteLineIsTheHighestLinePlusOne) {
    for (int lp : {1, 2, 5}) exec(QStringLiteral("INSERT INTO tarn.poz_dowod (nr_dowodu, lp) VALUES (10, :lp)"), P({{"lp", lp}}));
    exec(QStringLiteral("INSERT INTO tarn.poz_dowod (nr_dowodu, lp) VALUES (11, 9)"));
    EXPECT_EQ(NrPozycjiDD(10), 6);
    EXPECT_EQ(NrPozycjiDD(12), 1);
    store::Db::detach(store::Alias::Tarn);
    EXPECT_THROW(NrPozycjiDD(10), store::DbError);  // never a line number 0 to save with
}

// ---- two workstations ------------------------------------------------------------------------

// A workstation saving delivery notes: after "go" on its input it draws `count` numbers, each in
// its own transaction together with the row that records it, as a note's save would.
[[maybe_unused]] test_support::ChildMode drawNotes("draw-notes", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    const int count = args.value(1).toInt();
    const QString who = args.value(2);
    fputs("READY\n", stdout);
    fflush(stdout);
    QTextStream in(stdin);
    if (in.readLine() != QLatin1String("go")) return 2;
    QSqlQuery ins = store::prepare(QStringLiteral("INSERT INTO tarn.t_pobrane (numer, kto) VALUES (:n, :kto)"));
    for (int i = 0; i < count; ++i) {
        store::Transaction tx;
        const qint64 n = drawDeliveryNoteNumber();
        store::run(ins, {{QStringLiteral(":n"), n}, {QStringLiteral(":kto"), who}});
        tx.commit();
        QThread::usleep(1000);  // the rest of the work between two saves, outside the transaction
    }
    return 0;
});

TEST_F(NumberingTest, TwoWorkstationsDrawingAtOnceGetDistinctNumbersWithoutGaps) {
    exec(QStringLiteral("CREATE TABLE tarn.t_pobrane (numer INTEGER, kto TEXT)"));
    UstawBlokade(true);  // left behind by a stopped workstation: must hold up neither
    store::Db::shutdown();

    constexpr int kEach = 1000;
    QProcess a, b;
    test_support::startChild(a, QStringLiteral("draw-notes"), {root_.root(), QString::number(kEach), QStringLiteral("A")});
    test_support::startChild(b, QStringLiteral("draw-notes"), {root_.root(), QString::number(kEach), QStringLiteral("B")});
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForStarted());
        QByteArray out;
        while (!out.contains("READY") && p->waitForReadyRead(30000)) out += p->readAll();
        ASSERT_TRUE(out.contains("READY"));
    }
    a.write("go\n");
    b.write("go\n");
    ASSERT_TRUE(a.waitForBytesWritten(10000));  // QProcess writes only while it is waited on
    ASSERT_TRUE(b.waitForBytesWritten(10000));
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    test_support::openRootInChild(root_.root());
    QSqlQuery q = exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT numer), MIN(numer), MAX(numer) FROM tarn.t_pobrane"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2 * kEach);
    EXPECT_EQ(q.value(1).toInt(), 2 * kEach);  // distinct
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 2 * kEach);  // 2,000 distinct numbers from 1: no gap
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.t_pobrane WHERE kto = 'A'")).toInt(), kEach);
    // The two really drew at the same time: their numbers interleave.
    QSqlQuery order = exec(QStringLiteral("SELECT kto FROM tarn.t_pobrane ORDER BY numer"));
    int switches = 0;
    QString last;
    while (order.next()) {
        if (order.value(0).toString() != last) ++switches;
        last = order.value(0).toString();
    }
    EXPECT_GT(switches, 10);
    EXPECT_EQ(counter("dowod"), 2 * kEach + 1);
    EXPECT_FALSE(CzyBlokada());
}

// ---- invoice numbers and series ------------------------------------------------------------

TEST(InvoiceNumberFormat, SystemMonthlyAndNamedSeries) {
    struct Case {
        qint64 n;
        const char* series;
        QDate issued;
        const char* expected;
    };
    const Case cases[] = {
        {17, "SYSTEM", QDate(2024, 6, 1), "17/2024"},
        {17, "MC", QDate(2024, 3, 5), "17/3/2024"},
        {17, "MC", QDate(2024, 12, 31), "17/12/2024"},
        {17, "SKL", QDate(2024, 1, 2), "17/SKL/2024"},
        {17, " SKL  ", QDate(2024, 1, 2), "17/SKL/2024"},  // the series name trimmed
        {3, "SYSTEM", QDate(2025, 1, 1), "3/2025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatInvoiceNumber(c.n, QString::fromLatin1(c.series), c.issued), QString::fromLatin1(c.expected))
            << c.series << " " << c.n;
}

TEST_F(NumberingTest, InvoiceNumbersAreDrawnFromTheirSeriesAtSave) {
    // Invoice of 5 March 2024 in the monthly series with counter 7.
    setSeries(QStringLiteral("FA"), QStringLiteral("MC"), 7);
    const InvoiceNumber before = ZrobNumerFa(QStringLiteral("FA"), QStringLiteral("MC"), QDate(2024, 3, 5));
    EXPECT_EQ(before.nrStr, QStringLiteral("7/3/2024"));
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("MC")), 7);  // building the number moves nothing
    {
        store::Transaction tx;
        const InvoiceNumber n = drawInvoiceNumber(QStringLiteral("FA"), QStringLiteral("MC"), QDate(2024, 3, 5));
        EXPECT_EQ(n.nrStr, QStringLiteral("7/3/2024"));
        EXPECT_EQ(n.nrdlasep, 7);
        EXPECT_EQ(n.separator, QStringLiteral("MC"));
        tx.commit();
    }
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("MC")), 8);
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("SYSTEM")), 1);  // other series untouched

    // A correction in SYSTEM with counter 3 issued in 2025.
    setSeries(QStringLiteral("KOR"), QStringLiteral("SYSTEM"), 3);
    {
        store::Transaction tx;
        EXPECT_EQ(drawInvoiceNumber(QStringLiteral("KOR"), QStringLiteral("SYSTEM"), QDate(2025, 2, 10)).nrStr,
                  QStringLiteral("3/2025"));
        tx.commit();
    }
    EXPECT_EQ(seriesValue(QStringLiteral("KOR"), QStringLiteral("SYSTEM")), 4);

    // A named series, and a series that does not exist.
    setSeries(QStringLiteral("FA"), QStringLiteral("SKL"), 17);
    EXPECT_EQ(ZrobNumerFa(QStringLiteral("FA"), QStringLiteral("SKL"), QDate(2024, 7, 1)).nrStr, QStringLiteral("17/SKL/2024"));
    EXPECT_THROW(ZrobNumerFa(QStringLiteral("FA"), QStringLiteral("XYZ"), QDate(2024, 7, 1)), store::DbError);
}

TEST_F(NumberingTest, ANumberThatExistsStopsTheSaveAndLeavesTheSeriesCounter) {
    setSeries(QStringLiteral("FA"), QStringLiteral("MC"), 7);
    addInvoice(40, QStringLiteral("FA"), QStringLiteral("MC"), QStringLiteral("7/3/2024"), 7, QStringLiteral("2024-03-01"));
    addInvoice(41, QStringLiteral("KOR"), QStringLiteral("MC"), QStringLiteral("8/3/2024"), 8, QStringLiteral("2024-03-01"));

    EXPECT_EQ(findDuplicateInvoiceNumber(QStringLiteral("FA"), QStringLiteral("MC"), QDate(2024, 3, 5)),
              std::optional<QString>(QStringLiteral("7/3/2024")));
    EXPECT_EQ(findDuplicateInvoiceNumber(QStringLiteral("FA"), QStringLiteral("MC"), QDate(2024, 4, 5)), std::nullopt);
    try {
        store::Transaction tx;
        drawInvoiceNumber(QStringLiteral("FA"), QStringLiteral("MC"), QDate(2024, 3, 5));
        tx.commit();
        FAIL() << "a duplicate number must stop the save";
    } catch (const DuplicateInvoiceNumber& e) {
        EXPECT_EQ(e.typ, QStringLiteral("FA"));
        EXPECT_EQ(e.separator, QStringLiteral("MC"));
        EXPECT_EQ(e.nrStr, QStringLiteral("7/3/2024"));
        EXPECT_EQ(e.issued, QDate(2024, 3, 5));
    }
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("MC")), 7);

    // A correction's number does not count against an invoice (the kind must match).
    setSeries(QStringLiteral("FA"), QStringLiteral("MC"), 8);
    store::Transaction tx;
    EXPECT_EQ(drawInvoiceNumber(QStringLiteral("FA"), QStringLiteral("MC"), QDate(2024, 3, 5)).nrStr, QStringLiteral("8/3/2024"));
}

TEST_F(NumberingTest, SeriesEditorChecks) {
    auto refusal = [](const std::function<void()>& f) -> std::pair<QString, QString> {
        try {
            f();
        } catch (const store::Refusal& e) {
            return {e.message(), e.field};
        }
        return {QString(), QString()};
    };
    addSeries(QStringLiteral("FA"), 1, QStringLiteral("SKL"));
    EXPECT_EQ(refusal([] { addSeries(QStringLiteral("FA"), 5, QStringLiteral("SKL")); }),
              std::make_pair(QStringLiteral("Taki separator dokumentu już istnieje !!!"), QStringLiteral("separator")));
    EXPECT_EQ(refusal([] { addSeries(QStringLiteral("FA"), 5, QStringLiteral(" SKL ")); }).second, QStringLiteral("separator"));
    EXPECT_EQ(refusal([] { addSeries(QString(), 5, QStringLiteral("B")); }),
              std::make_pair(QStringLiteral("Określ typ dokumentu !!!"), QStringLiteral("typ")));
    EXPECT_EQ(refusal([] { addSeries(QStringLiteral("FA"), 0, QStringLiteral("B")); }),
              std::make_pair(QStringLiteral("Numer dokumentu nie może być równy ZERO !!!"), QStringLiteral("numer")));
    // An empty separator is refused while the type has any series.
    EXPECT_EQ(refusal([] { addSeries(QStringLiteral("FA"), 5, QStringLiteral("  ")); }).second, QStringLiteral("separator"));
    // The same name under the other type is another series.
    addSeries(QStringLiteral("KOR"), 4, QStringLiteral("SKL"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.numery_fa WHERE separator = 'SKL'")).toInt(), 2);

    // A change sets the number of that one series.
    changeSeries(QStringLiteral("FA"), QStringLiteral("SKL"), 25);
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("SKL")), 25);
    EXPECT_EQ(seriesValue(QStringLiteral("KOR"), QStringLiteral("SKL")), 4);
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("SYSTEM")), 1);
    EXPECT_EQ(refusal([] { changeSeries(QStringLiteral("FA"), QStringLiteral("SKL"), 0); }).second, QStringLiteral("numer"));
    // A legacy row with an empty separator: only that row changes, never every series of the type.
    exec(QStringLiteral("INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 3, '')"));
    changeSeries(QStringLiteral("FA"), QString(), 9);
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QString()), 9);
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("SKL")), 25);
    EXPECT_EQ(seriesValue(QStringLiteral("FA"), QStringLiteral("SYSTEM")), 1);
}

TEST_F(NumberingTest, TheBasicSeriesCannotBeDeletedAndADeletionTakesOnlyItsOwnRow) {
    try {
        deleteSeries(QStringLiteral("FA"), QStringLiteral("SYSTEM"));
        FAIL() << "SYSTEM must not be deleted";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("To jest ustawienie systemowe ! - Nie można usunąć tej pozycji !!!"));
    }
    addSeries(QStringLiteral("FA"), 1, QStringLiteral("SKL"));
    addSeries(QStringLiteral("KOR"), 1, QStringLiteral("SKL"));
    deleteSeries(QStringLiteral("FA"), QStringLiteral("SKL"));
    EXPECT_EQ(seriesOf(QStringLiteral("FA")), QStringList{QStringLiteral("SYSTEM")});
    EXPECT_EQ(seriesOf(QStringLiteral("KOR")), (QStringList{QStringLiteral("SYSTEM"), QStringLiteral("SKL")}));
}

// ---- numbering form --------------------------------------------------------------------------

TEST_F(NumberingTest, TheNumberingFormWritesOnlyWhatWasChangedAndSetsTheYear) {
    run().rok = 2026;
    const std::optional<NumeryValues> opened = loadNumery();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->value(QStringLiteral("rok")).toString(), QStringLiteral("2026"));
    // While the form is open another workstation saves two delivery notes.
    {
        store::Transaction tx;
        drawNumber(QStringLiteral("dowod"), 2);
        tx.commit();
    }
    NumeryValues edited = *opened;
    edited[QStringLiteral("kontr")] = QStringLiteral("10500");
    edited[QStringLiteral("rok")] = QStringLiteral("2027");
    saveNumery(edited, *opened);
    EXPECT_EQ(counter("kontr"), 10500);
    EXPECT_EQ(counter("dowod"), 3);  // not set back to what the form showed
    EXPECT_EQ(scalar(QStringLiteral("SELECT rok FROM tarn.numery")).toString(), QStringLiteral("2027"));
    EXPECT_EQ(run().rok, 2027);

    NumeryValues badYear = *loadNumery();
    const NumeryValues now = badYear;
    badYear[QStringLiteral("rok")] = QStringLiteral("27");
    EXPECT_THROW(saveNumery(badYear, now), store::Refusal);
    EXPECT_EQ(run().rok, 2027);

    EXPECT_TRUE(canChangeYear(QStringLiteral("ADMINISTRATOR")));
    EXPECT_FALSE(canChangeYear(QStringLiteral("ANNA")));

    // An empty table: the row is appended.
    exec(QStringLiteral("DELETE FROM tarn.numery"));
    EXPECT_FALSE(loadNumery());
    NumeryValues fresh;
    fresh[QStringLiteral("dowod")] = QStringLiteral("5");
    fresh[QStringLiteral("rok")] = QStringLiteral("2026");
    saveNumery(fresh, {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.numery")).toInt(), 1);
    EXPECT_EQ(counter("dowod"), 5);
    EXPECT_EQ(run().rok, 2026);
}

// ---- gap check -----------------------------------------------------------------------------

class GapCheckTest : public NumberingTest {
protected:
    void SetUp() override {
        NumberingTest::SetUp();
        addInvoice(1, QStringLiteral("FA"), QStringLiteral("SYSTEM"), QStringLiteral("7/2024"), 7, QStringLiteral("2024-02-01"));
        addInvoice(2, QStringLiteral("FA"), QStringLiteral("SYSTEM"), QStringLiteral("3/2024"), 3, QStringLiteral("2024-01-10"));
        addInvoice(3, QStringLiteral("FA"), QStringLiteral("SYSTEM"), QStringLiteral("4/2024"), 4, QStringLiteral("2024-01-12"));
        // Another series and the corrections have their own numbering.
        addInvoice(4, QStringLiteral("FA"), QStringLiteral("SKL"), QStringLiteral("5/SKL/2024"), 5, QStringLiteral("2024-01-11"));
        addInvoice(5, QStringLiteral("KOR"), QStringLiteral("SYSTEM"), QStringLiteral("6/2024"), 6, QStringLiteral("2024-01-11"));
    }
};

TEST_F(GapCheckTest, DocumentsThreeFourSevenGiveTheGapsWithTheirDates) {
    std::vector<std::pair<int, int>> seen;
    EXPECT_EQ(SzukajBrakow(QStringLiteral("FA"), QStringLiteral("SYSTEM"), true,
                           [&](int done, int total) { seen.push_back({done, total}); }),
              4);
    const std::vector<Gap> gaps = readGaps();
    ASSERT_EQ(gaps.size(), 4u);
    const QDate jan1(2024, 1, 1), d3(2024, 1, 10), d4(2024, 1, 12), d7(2024, 2, 1);
    const std::vector<std::tuple<qint64, QDate, QDate>> expected{{1, jan1, d3}, {2, jan1, d3}, {5, d4, d7}, {6, d4, d7}};
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_EQ(std::make_tuple(gaps[i].nr, gaps[i].dt1, gaps[i].dt2), expected[i]) << "gap " << i;
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // Without "from number 1", and the table emptied before each run.
    EXPECT_EQ(SzukajBrakow(QStringLiteral("FA"), QStringLiteral("SYSTEM"), false), 2);
    ASSERT_EQ(readGaps().size(), 2u);
    EXPECT_EQ(readGaps().front().nr, 5);
    // A series without gaps.
    EXPECT_EQ(SzukajBrakow(QStringLiteral("KOR"), QStringLiteral("SYSTEM"), false), 0);
    EXPECT_TRUE(readGaps().empty());
}

TEST_F(GapCheckTest, ThePrintoutMatchesTheExpectedFileLineByLine) {
    const QDate workingDate(2024, 4, 15);
    SzukajBrakow(QStringLiteral("FA"), QStringLiteral("SYSTEM"), true);
    QTemporaryDir dir;
    print::PrintJob job;
    job.scheme.nazwa = QStringLiteral("IGŁOWA - OKI");
    job.scheme.n = {18, 0, 0, 0, 0, 0};
    job.kind = print::kBrakiNrKind;
    job.path = dir.filePath(QStringLiteral("brakinr.txt"));
    print::brakiNrProducer(QStringLiteral("FA"), workingDate)(job);

    QFile out(job.path);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().contains("BRAKUJ\xA5" "CYCH NUMER\xD3W"));  // written in Windows-1250
    out.close();
    QStringList want = test_support::expectedLines(QStringLiteral("numbering/brakinr.txt"));
    ASSERT_FALSE(want.isEmpty());
    want[0] = test_support::shownControls(job.scheme.normal()) + want[0];  // the printer's initialisation codes
    test_support::compareLines(test_support::printedLines(job.path), want);

    // The corrections' title.
    out.close();
    print::brakiNrProducer(QStringLiteral("KOR"), workingDate)(job);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readLine().contains("(baza FaVAT-KOR) na dzien: 15-04-2024"));
}

}  // namespace
