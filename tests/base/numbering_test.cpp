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

using namespace Qt::StringLiterals;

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
    exec(u"INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, kierowca, koszt, receptura, "
        "ciasto, dowod, sygnatura, fa, korekta, prd, ww, protokol, zakup, kp, kw, bp, bw, transakcja, rok) VALUES "
        "(10001, 20001, 30001, 40001, 50001, 60001, 70001, 80001, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, '2026')"_s);
    exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 1, 'SYSTEM'), ('KOR', 1, 'SYSTEM')"_s);
}

qint64 counter(const char* column) {
    return scalar(u"SELECT %1 FROM tarn.numery"_s.arg(QLatin1String(column))).toLongLong();
}

void setSeries(const QString& typ, const QString& sep, qint64 n) {
    if (scalar(u"SELECT COUNT(*) FROM tarn.numery_fa WHERE typ = :typ AND separator = :sep"_s,
               P({{"typ", typ}, {"sep", sep}}))
            .toInt() == 0)
        exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES (:typ, :n, :sep)"_s,
             P({{"typ", typ}, {"n", n}, {"sep", sep}}));
    else
        exec(u"UPDATE tarn.numery_fa SET numer = :n WHERE typ = :typ AND separator = :sep"_s,
             P({{"typ", typ}, {"n", n}, {"sep", sep}}));
}

qint64 seriesValue(const QString& typ, const QString& sep) { return seriesCounter(typ, sep); }

void addInvoice(qint64 numer, const QString& korekta, const QString& sep, const QString& nrStr, qint64 nrdlasep,
                const QString& dataW) {
    exec(u"INSERT INTO tarn.dok_fakt (numer, korekta, separator, nr_str, nrdlasep, data_w) "
                        "VALUES (:numer, :kor, :sep, :nr, :nrd, :dw)"_s,
         P({{"numer", numer}, {"kor", korekta}, {"sep", sep}, {"nr", nrStr}, {"nrd", nrdlasep}, {"dw", dataW}}));
}

class NumberingTest : public test_support::StoreTest {
protected:
    void SetUp() override { seedNumbering(); }
};

// ---- counters ------------------------------------------------------------------------------

TEST_F(NumberingTest, ACounterIsDrawnOnlyInsideTheSavingTransactionAndMovesOnlyWhenItCommits) {
    EXPECT_THROW(drawNumber(u"dowod"_s), store::DbError);  // no transaction
    EXPECT_EQ(counter("dowod"), 1);

    {
        store::Transaction tx;
        EXPECT_EQ(drawNumber(u"dowod"_s), 1);
        EXPECT_EQ(drawNumber(u"dowod"_s), 2);
        // the save fails: no commit
    }
    EXPECT_EQ(counter("dowod"), 1);

    {
        store::Transaction tx;
        EXPECT_EQ(drawNumber(u"prd"_s, 2), 1);  // a production order with its semi-product order
        EXPECT_EQ(drawNumber(u"kontr"_s), 10001);
        tx.commit();
    }
    EXPECT_EQ(counter("prd"), 3);
    EXPECT_EQ(counter("kontr"), 10002);

    // An empty counter (inwent is created empty) starts at 1.
    {
        store::Transaction tx;
        EXPECT_EQ(drawNumber(u"inwent"_s), 1);
        tx.commit();
    }
    EXPECT_EQ(counter("inwent"), 2);

    // Only the counters of numery; never a column name from elsewhere.
    store::Transaction tx;
    EXPECT_THROW(drawNumber(u"rok"_s), store::DbError);
    EXPECT_THROW(drawNumber(u"dowod = 0; --"_s), store::DbError);
}

TEST_F(NumberingTest, AProposedNumberTakenMeanwhileIsReplacedAtSaveAndReportedAsChanged) {
    const qint64 shown = proposeNumber(u"receptura"_s);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(counter("receptura"), 1);  // proposing moves nothing
    {
        store::Transaction other;  // another workstation saves a recipe first
        drawNumber(u"receptura"_s);
        other.commit();
    }
    store::Transaction tx;
    const DrawnNumber d = redrawNumber(u"receptura"_s, shown);
    tx.commit();
    EXPECT_EQ(d.number, 2);
    EXPECT_TRUE(d.changed);
    EXPECT_EQ(counter("receptura"), 3);

    store::Transaction tx2;
    const DrawnNumber same = redrawNumber(u"receptura"_s, 3);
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
    for (int lp : {1, 2, 5}) exec(u"INSERT INTO tarn.poz_dowod (nr_dowodu, lp) VALUES (10, :lp)"_s, P({{"lp", lp}}));
    exec(u"INSERT INTO tarn.poz_dowod (nr_dowodu, lp) VALUES (11, 9)"_s);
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
    QSqlQuery ins = store::prepare(u"INSERT INTO tarn.t_pobrane (numer, kto) VALUES (:n, :kto)"_s);
    for (int i = 0; i < count; ++i) {
        store::Transaction tx;
        const qint64 n = drawDeliveryNoteNumber();
        store::run(ins, {{u":n"_s, n}, {u":kto"_s, who}});
        tx.commit();
        QThread::usleep(1000);  // the rest of the work between two saves, outside the transaction
    }
    return 0;
});

TEST_F(NumberingTest, TwoWorkstationsDrawingAtOnceGetDistinctNumbersWithoutGaps) {
    exec(u"CREATE TABLE tarn.t_pobrane (numer INTEGER, kto TEXT)"_s);
    UstawBlokade(true);  // left behind by a stopped workstation: must hold up neither
    store::Db::shutdown();

    constexpr int kEach = 1000;
    QProcess a, b;
    test_support::startChild(a, u"draw-notes"_s, {root_.root(), QString::number(kEach), u"A"_s});
    test_support::startChild(b, u"draw-notes"_s, {root_.root(), QString::number(kEach), u"B"_s});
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
    QSqlQuery q = exec(u"SELECT COUNT(*), COUNT(DISTINCT numer), MIN(numer), MAX(numer) FROM tarn.t_pobrane"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2 * kEach);
    EXPECT_EQ(q.value(1).toInt(), 2 * kEach);  // distinct
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 2 * kEach);  // 2,000 distinct numbers from 1: no gap
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.t_pobrane WHERE kto = 'A'"_s).toInt(), kEach);
    // The two really drew at the same time: their numbers interleave.
    QSqlQuery order = exec(u"SELECT kto FROM tarn.t_pobrane ORDER BY numer"_s);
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
    setSeries(u"FA"_s, u"MC"_s, 7);
    const InvoiceNumber before = ZrobNumerFa(u"FA"_s, u"MC"_s, QDate(2024, 3, 5));
    EXPECT_EQ(before.nrStr, u"7/3/2024"_s);
    EXPECT_EQ(seriesValue(u"FA"_s, u"MC"_s), 7);  // building the number moves nothing
    {
        store::Transaction tx;
        const InvoiceNumber n = drawInvoiceNumber(u"FA"_s, u"MC"_s, QDate(2024, 3, 5));
        EXPECT_EQ(n.nrStr, u"7/3/2024"_s);
        EXPECT_EQ(n.nrdlasep, 7);
        EXPECT_EQ(n.separator, u"MC"_s);
        tx.commit();
    }
    EXPECT_EQ(seriesValue(u"FA"_s, u"MC"_s), 8);
    EXPECT_EQ(seriesValue(u"FA"_s, u"SYSTEM"_s), 1);  // other series untouched

    // A correction in SYSTEM with counter 3 issued in 2025.
    setSeries(u"KOR"_s, u"SYSTEM"_s, 3);
    {
        store::Transaction tx;
        EXPECT_EQ(drawInvoiceNumber(u"KOR"_s, u"SYSTEM"_s, QDate(2025, 2, 10)).nrStr,
                  u"3/2025"_s);
        tx.commit();
    }
    EXPECT_EQ(seriesValue(u"KOR"_s, u"SYSTEM"_s), 4);

    // A named series, and a series that does not exist.
    setSeries(u"FA"_s, u"SKL"_s, 17);
    EXPECT_EQ(ZrobNumerFa(u"FA"_s, u"SKL"_s, QDate(2024, 7, 1)).nrStr, u"17/SKL/2024"_s);
    EXPECT_THROW(ZrobNumerFa(u"FA"_s, u"XYZ"_s, QDate(2024, 7, 1)), store::DbError);
}

TEST_F(NumberingTest, ANumberThatExistsStopsTheSaveAndLeavesTheSeriesCounter) {
    setSeries(u"FA"_s, u"MC"_s, 7);
    addInvoice(40, u"FA"_s, u"MC"_s, u"7/3/2024"_s, 7, u"2024-03-01"_s);
    addInvoice(41, u"KOR"_s, u"MC"_s, u"8/3/2024"_s, 8, u"2024-03-01"_s);

    EXPECT_EQ(findDuplicateInvoiceNumber(u"FA"_s, u"MC"_s, QDate(2024, 3, 5)),
              std::optional<QString>(u"7/3/2024"_s));
    EXPECT_EQ(findDuplicateInvoiceNumber(u"FA"_s, u"MC"_s, QDate(2024, 4, 5)), std::nullopt);
    try {
        store::Transaction tx;
        drawInvoiceNumber(u"FA"_s, u"MC"_s, QDate(2024, 3, 5));
        tx.commit();
        FAIL() << "a duplicate number must stop the save";
    } catch (const DuplicateInvoiceNumber& e) {
        EXPECT_EQ(e.typ, u"FA"_s);
        EXPECT_EQ(e.separator, u"MC"_s);
        EXPECT_EQ(e.nrStr, u"7/3/2024"_s);
        EXPECT_EQ(e.issued, QDate(2024, 3, 5));
    }
    EXPECT_EQ(seriesValue(u"FA"_s, u"MC"_s), 7);

    // A correction's number does not count against an invoice (the kind must match).
    setSeries(u"FA"_s, u"MC"_s, 8);
    store::Transaction tx;
    EXPECT_EQ(drawInvoiceNumber(u"FA"_s, u"MC"_s, QDate(2024, 3, 5)).nrStr, u"8/3/2024"_s);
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
    addSeries(u"FA"_s, 1, u"SKL"_s);
    EXPECT_EQ(refusal([] { addSeries(u"FA"_s, 5, u"SKL"_s); }),
              std::make_pair(u"Taki separator dokumentu już istnieje !!!"_s, u"separator"_s));
    EXPECT_EQ(refusal([] { addSeries(u"FA"_s, 5, u" SKL "_s); }).second, u"separator"_s);
    EXPECT_EQ(refusal([] { addSeries(QString(), 5, u"B"_s); }),
              std::make_pair(u"Określ typ dokumentu !!!"_s, u"typ"_s));
    EXPECT_EQ(refusal([] { addSeries(u"FA"_s, 0, u"B"_s); }),
              std::make_pair(u"Numer dokumentu nie może być równy ZERO !!!"_s, u"numer"_s));
    // An empty separator is refused while the type has any series.
    EXPECT_EQ(refusal([] { addSeries(u"FA"_s, 5, u"  "_s); }).second, u"separator"_s);
    // The same name under the other type is another series.
    addSeries(u"KOR"_s, 4, u"SKL"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.numery_fa WHERE separator = 'SKL'"_s).toInt(), 2);

    // A change sets the number of that one series.
    changeSeries(u"FA"_s, u"SKL"_s, 25);
    EXPECT_EQ(seriesValue(u"FA"_s, u"SKL"_s), 25);
    EXPECT_EQ(seriesValue(u"KOR"_s, u"SKL"_s), 4);
    EXPECT_EQ(seriesValue(u"FA"_s, u"SYSTEM"_s), 1);
    EXPECT_EQ(refusal([] { changeSeries(u"FA"_s, u"SKL"_s, 0); }).second, u"numer"_s);
    // A legacy row with an empty separator: only that row changes, never every series of the type.
    exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 3, '')"_s);
    changeSeries(u"FA"_s, QString(), 9);
    EXPECT_EQ(seriesValue(u"FA"_s, QString()), 9);
    EXPECT_EQ(seriesValue(u"FA"_s, u"SKL"_s), 25);
    EXPECT_EQ(seriesValue(u"FA"_s, u"SYSTEM"_s), 1);
}

TEST_F(NumberingTest, TheBasicSeriesCannotBeDeletedAndADeletionTakesOnlyItsOwnRow) {
    try {
        deleteSeries(u"FA"_s, u"SYSTEM"_s);
        FAIL() << "SYSTEM must not be deleted";
    } catch (const store::Refusal& e) {
        EXPECT_EQ(e.message(), u"To jest ustawienie systemowe ! - Nie można usunąć tej pozycji !!!"_s);
    }
    addSeries(u"FA"_s, 1, u"SKL"_s);
    addSeries(u"KOR"_s, 1, u"SKL"_s);
    deleteSeries(u"FA"_s, u"SKL"_s);
    EXPECT_EQ(seriesOf(u"FA"_s), QStringList{u"SYSTEM"_s});
    EXPECT_EQ(seriesOf(u"KOR"_s), (QStringList{u"SYSTEM"_s, u"SKL"_s}));
}

// ---- numbering form --------------------------------------------------------------------------

TEST_F(NumberingTest, TheNumberingFormWritesOnlyWhatWasChangedAndSetsTheYear) {
    run().rok = 2026;
    const std::optional<NumeryValues> opened = loadNumery();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->value(u"rok"_s).toString(), u"2026"_s);
    // While the form is open another workstation saves two delivery notes.
    {
        store::Transaction tx;
        drawNumber(u"dowod"_s, 2);
        tx.commit();
    }
    NumeryValues edited = *opened;
    edited[u"kontr"_s] = u"10500"_s;
    edited[u"rok"_s] = u"2027"_s;
    saveNumery(edited, *opened);
    EXPECT_EQ(counter("kontr"), 10500);
    EXPECT_EQ(counter("dowod"), 3);  // not set back to what the form showed
    EXPECT_EQ(scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2027"_s);
    EXPECT_EQ(run().rok, 2027);

    NumeryValues badYear = *loadNumery();
    const NumeryValues now = badYear;
    badYear[u"rok"_s] = u"27"_s;
    EXPECT_THROW(saveNumery(badYear, now), store::Refusal);
    EXPECT_EQ(run().rok, 2027);

    EXPECT_TRUE(canChangeYear(u"ADMINISTRATOR"_s));
    EXPECT_FALSE(canChangeYear(u"ANNA"_s));

    // An empty table: the row is appended.
    exec(u"DELETE FROM tarn.numery"_s);
    EXPECT_FALSE(loadNumery());
    NumeryValues fresh;
    fresh[u"dowod"_s] = u"5"_s;
    fresh[u"rok"_s] = u"2026"_s;
    saveNumery(fresh, {});
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toInt(), 1);
    EXPECT_EQ(counter("dowod"), 5);
    EXPECT_EQ(run().rok, 2026);
}

// ---- gap check -----------------------------------------------------------------------------

class GapCheckTest : public NumberingTest {
protected:
    void SetUp() override {
        NumberingTest::SetUp();
        addInvoice(1, u"FA"_s, u"SYSTEM"_s, u"7/2024"_s, 7, u"2024-02-01"_s);
        addInvoice(2, u"FA"_s, u"SYSTEM"_s, u"3/2024"_s, 3, u"2024-01-10"_s);
        addInvoice(3, u"FA"_s, u"SYSTEM"_s, u"4/2024"_s, 4, u"2024-01-12"_s);
        // Another series and the corrections have their own numbering.
        addInvoice(4, u"FA"_s, u"SKL"_s, u"5/SKL/2024"_s, 5, u"2024-01-11"_s);
        addInvoice(5, u"KOR"_s, u"SYSTEM"_s, u"6/2024"_s, 6, u"2024-01-11"_s);
    }
};

TEST_F(GapCheckTest, DocumentsThreeFourSevenGiveTheGapsWithTheirDates) {
    std::vector<std::pair<int, int>> seen;
    EXPECT_EQ(SzukajBrakow(u"FA"_s, u"SYSTEM"_s, true,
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
    EXPECT_EQ(SzukajBrakow(u"FA"_s, u"SYSTEM"_s, false), 2);
    ASSERT_EQ(readGaps().size(), 2u);
    EXPECT_EQ(readGaps().front().nr, 5);
    // A series without gaps.
    EXPECT_EQ(SzukajBrakow(u"KOR"_s, u"SYSTEM"_s, false), 0);
    EXPECT_TRUE(readGaps().empty());
}

TEST_F(GapCheckTest, ThePrintoutMatchesTheExpectedFileLineByLine) {
    const QDate workingDate(2024, 4, 15);
    SzukajBrakow(u"FA"_s, u"SYSTEM"_s, true);
    QTemporaryDir dir;
    print::PrintJob job;
    job.scheme.nazwa = u"IGŁOWA - OKI"_s;
    job.scheme.n = {18, 0, 0, 0, 0, 0};
    job.kind = print::kBrakiNrKind;
    job.path = dir.filePath(u"brakinr.txt"_s);
    print::brakiNrProducer(u"FA"_s, workingDate)(job);

    QFile out(job.path);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().contains("BRAKUJ\xA5" "CYCH NUMER\xD3W"));  // written in Windows-1250
    out.close();
    QStringList want = test_support::expectedLines(u"numbering/brakinr.txt"_s);
    ASSERT_FALSE(want.isEmpty());
    want[0] = test_support::shownControls(job.scheme.normal()) + want[0];  // the printer's initialisation codes
    test_support::compareLines(test_support::printedLines(job.path), want);

    // The corrections' title.
    out.close();
    print::brakiNrProducer(u"KOR"_s, workingDate)(job);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readLine().contains("(baza FaVAT-KOR) na dzien: 15-04-2024"));
}

}  // namespace
