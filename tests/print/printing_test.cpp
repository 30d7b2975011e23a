// Text printing without a window: the printout kinds, the file writer, the conversion tables
// and their start-up checks, the letter conversion of a print file, the copies rule, the
// "EKRAN" scheme, tylkoplik and the print helper (written, rewritten, started with file and port).
#include "print/printing.h"

#include "base/run_state.h"
#include "store/codepages.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/paths.h"
#include "base/startup_checks.h"
#include "support/fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

using namespace print;
using store::CodePage;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray win1250(const QString& s) { return store::encode(s, CodePage::Windows1250); }

Scheme schemeNamed(const QString& nazwa) {
    for (const Scheme& s : readSchemes())
        if (s.nazwa == nazwa) return s;
    ADD_FAILURE() << "no scheme " << nazwa.toStdString();
    return {};
}

class PrintingTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        base::run() = base::RunState{};
        base::SprawdzKonfiguracje({});  // the configuration row and the three print schemes
        SprawdzPolish();
        SprawdzPolishCode();
        previous_ = setProcessStarter([this](const QString& program, const QStringList& args, bool hidden) {
            events << u"start %1 %2%3"_s.arg(QFileInfo(program).fileName(), args.join(QLatin1Char(' ')),
                                                          hidden ? u" (ukryty)"_s : QString());
            started.push_back({program, args});
            return true;
        });
        setScreenViewer([this](const QString& path) { events << u"ekran "_s + QFileInfo(path).fileName(); });
    }
    void TearDown() override {
        setProcessStarter(previous_);
        setScreenViewer({});
    }
    static void setKonfig(const QString& column, const QVariant& value) {
        store::exec(u"UPDATE tarn.konfig SET %1 = :v"_s.arg(column), {{u":v"_s, value}});
    }
    // A producer that writes one line per copy (a new file on copy 1, continued on copy 2) and
    // records each run.
    Producer recorder(const QString& text) {
        return [this, text](const PrintJob& job) {
            events << u"kopia %1/%2"_s.arg(job.copy).arg(job.copies);
            TextFile f(job.path, job.copy > 1);
            f.line(job.scheme.normal() + text + u" - kopia %1"_s.arg(job.copy));
            f.close();
        };
    }

    QStringList events;
    std::vector<std::pair<QString, QStringList>> started;
    ProcessStarter previous_;
};

// ---- kinds and schemes ---------------------------------------------------------------------

TEST_F(PrintingTest, EveryKindHasItsFile) {
    const std::pair<int, const char*> spots[] = {{0, "cennik.txt"},  {3, "kontrah.txt"},   {13, "favat.txt"},
                                                 {14, "dokkp.txt"},  {22, "dokKP.txt"},    {23, "dokKP.txt"},
                                                 {27, "dd.txt"},     {28, "dd.txt"},       {29, "brakinr.txt"},
                                                 {42, "Zakup1.txt"}, {46, "stock.txt"},    {47, "raportStanow.txt"},
                                                 {49, "rozlTrasa.txt"}};
    for (const auto& [kind, file] : spots) EXPECT_EQ(fileOfKind(kind), QLatin1String(file)) << kind;
    for (int kind = 0; kind <= kLastKind; ++kind) {
        EXPECT_TRUE(fileOfKind(kind).endsWith(QLatin1String(".txt"))) << kind;
        EXPECT_EQ(pathOfKind(kind), store::Paths::bazatxt() + QLatin1Char('/') + fileOfKind(kind));
    }
    EXPECT_TRUE(fileOfKind(-1).isEmpty());
    EXPECT_TRUE(fileOfKind(kLastKind + 1).isEmpty());
    EXPECT_THROW(pathOfKind(kLastKind + 1), store::DbError);
}

TEST_F(PrintingTest, SchemesCarryTheirCodesAsBytes) {
    const std::vector<Scheme> s = readSchemes();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].nazwa, u"IGŁOWA - OKI"_s);
    EXPECT_EQ(s[0].lpt, u"LPT1"_s);
    // Empty codes count as 0.
    EXPECT_EQ(win1250(s[0].normal()), QByteArray("\x12\0\0\0\0\0", 6));
    EXPECT_EQ(win1250(s[0].podwojny()), QByteArray("\x0e\0\0\0\0\0", 6));
    EXPECT_EQ(win1250(s[0].waski()), QByteArray("\x0f\0\0\0\0\0", 6));
    EXPECT_EQ(s[0].fullWidth(), 133);
    EXPECT_EQ(win1250(s[1].normal()), QByteArray("\x1b(s10H"));
    EXPECT_EQ(win1250(s[1].podwojny()), QByteArray("\x1b(s6H\0", 6));
    EXPECT_EQ(s[1].fullWidth(), 156);
    EXPECT_TRUE(s[2].isScreen());
    EXPECT_FALSE(s[0].isScreen());
    // A code above 127 is written as that byte; one outside 0..255 counts as 0.
    Scheme custom;
    custom.n = {200, 165, 27, 300, -1, 0};
    EXPECT_EQ(win1250(custom.normal()), QByteArray("\xc8\xa5\x1b\0\0\0", 6));
}

TEST_F(PrintingTest, TextFileWritesWindows1250WithCrLf) {
    const QString path = store::Paths::bazatxt() + u"/proba.txt"_s;
    {
        TextFile f(path);
        f.line(u"Zażółć gęślą jaźń"_s);
        f.line();
        f.close();
    }
    {
        TextFile f(path, true);  // continued, as the second copy of an invoice
        f.line(u"ŁÓDŹ €"_s);
        f.close();
    }
    EXPECT_EQ(readFile(path), QByteArray("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1\r\n\r\n\xa3\xd3" "D\x8f \x80\r\n"));
    // A directory in the way of the file: the writer refuses it.
    QDir().mkpath(store::Paths::bazatxt() + u"/katalog.txt"_s);
    EXPECT_THROW(TextFile(store::Paths::bazatxt() + u"/katalog.txt"_s), store::DbError);
}

// ---- the conversion tables -----------------------------------------------------------------

TEST_F(PrintingTest, ConversionTablesAreFilledOnceWithTheDocumentedRows) {
    SprawdzPolish();
    SprawdzPolishCode();  // a second start adds nothing
    const auto schemes = base::readPolishSchemes();
    ASSERT_EQ(schemes.size(), 3u);
    EXPECT_EQ(schemes[0].text(u"nazwa"_s), u"STANDARD"_s);
    EXPECT_EQ(schemes[1].text(u"nazwa"_s), u"BEZ POLSKICH ZNAKÓW"_s);
    EXPECT_EQ(schemes[2].text(u"nazwa"_s), u"POLSKIE ZE ZNAKÓW ASCII"_s);
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.polishcode"_s).toInt(), 54);

    const QString letters = u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż"_s;
    const QString bases = u"ACELNOSZZacelnoszz"_s;
    const QString accents = u",`,/````-,`,/````-"_s;
    for (int scheme = 1; scheme <= 3; ++scheme) {
        const std::vector<PolishRule> rules = readPolishRules(scheme);
        ASSERT_EQ(rules.size(), 18u) << scheme;
        for (int i = 0; i < 18; ++i) {
            const PolishRule& r = rules[std::size_t(i)];
            EXPECT_EQ(r.zz, QString(letters[i])) << scheme << " " << i;
            const QString expected = scheme == 1   ? QString(letters[i])
                                     : scheme == 2 ? QString(bases[i])
                                                   : QString(bases[i]) + QChar(8) + accents[i];
            EXPECT_EQ(r.replacement(), expected) << scheme << " " << i;
        }
    }
    // Filled only when empty: a table with rows is left as it is.
    store::exec(u"DELETE FROM tarn.polishcode WHERE id <> 3"_s);
    SprawdzPolishCode();
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.polishcode"_s).toInt(), 18);
}

TEST_F(PrintingTest, LodzUnderKonwersja1OverstrikesTheAccents) {
    const QString path = store::Paths::bazatxt() + u"/lodz.txt"_s;
    writeFile(path, win1250(u"Łódź\r\nŻÓŁW ąę\r\n"_s));
    KonwersjaPliku(path, 1);
    EXPECT_EQ(readFile(path), QByteArray("L\b/o\b`dz\b`\r\nZ\b-O\b`L\b/W a\b,e\b,\r\n"));
    EXPECT_FALSE(QFile::exists(path + u"_TMP"_s));
    // Through the configuration.
    writeFile(path, win1250(u"Łódź"_s));
    setKonfig(u"konwersja"_s, 1);
    KonwersjaPliku(path);
    EXPECT_EQ(readFile(path), QByteArray("L\b/o\b`dz\b`"));
}

TEST_F(PrintingTest, ARuleThatKeepsItsOwnLetterDoesNotLoop) {
    // An edited scheme may put the letter into its own replacement; it is replaced once.
    const std::vector<PolishRule> rules{{u"ą"_s, u"ą"_s, 0, u"!"_s},
                                        {u"ł"_s, u" l "_s, 0, QString()}};
    EXPECT_EQ(applyPolishRules(u"łąka ą"_s, rules), u"lą!ka ą!"_s);
}

TEST_F(PrintingTest, LetterConversionRoundTripsEveryLetter) {
    const QString letters = polishLetters();
    ASSERT_EQ(letters, u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż"_s);
    const QByteArray win = win1250(letters);
    EXPECT_EQ(convertLetters(win, 0), QByteArray("ACELNOSZZacelnoszz"));
    const QByteArray dos = convertLetters(win, 2);
    const QByteArray maz = convertLetters(win, 3);
    EXPECT_EQ(store::decode(dos, CodePage::Dos852), letters);
    EXPECT_EQ(store::decode(maz, CodePage::Mazovia), letters);
    EXPECT_EQ(convertLetters(dos, 4), win);
    EXPECT_EQ(convertLetters(maz, 5), win);
    // A few codes spelled out: Ł and ż in 852 and Mazovia.
    EXPECT_EQ(dos.at(3), '\x9d');
    EXPECT_EQ(dos.at(17), '\xbe');
    EXPECT_EQ(maz.at(3), '\x9c');
    EXPECT_EQ(maz.at(17), '\xa7');

    // Only the letters change (and the non-breaking space in mode 2); every other byte is copied.
    const QByteArray letterBytes = win + dos + maz;
    for (int mode : {0, 2, 3, 4, 5})
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            const bool isLetter = (mode <= 3 ? win : mode == 4 ? dos : maz).contains(one);
            if (isLetter || (mode == 2 && b == 160)) continue;
            EXPECT_EQ(convertLetters(one, mode), one) << "mode " << mode << " byte " << b;
        }
    EXPECT_EQ(convertLetters(QByteArray("a\xa0" "b"), 2), QByteArray("a b"));
    EXPECT_EQ(convertLetters(win, 1), win);  // mode 1 is the rule table, not a byte map
}

TEST_F(PrintingTest, KonwersjaPlikuReplacesTheFileForEveryMode) {
    const QString path = store::Paths::bazatxt() + u"/konw.txt"_s;
    const QByteArray original = win1250(u"\x1b(s10HCena: 12.50 zł\r\nŚwieży chleb\r\n\r\nKoniec wydruku !\r\n"_s);
    const struct {
        int mode;
        QByteArray expected;
    } cases[] = {
        {0, QByteArray("\x1b(s10HCena: 12.50 zl\r\nSwiezy chleb\r\n\r\nKoniec wydruku !\r\n")},
        {2, QByteArray("\x1b(s10HCena: 12.50 z\x88\r\n\x97wie\xbey chleb\r\n\r\nKoniec wydruku !\r\n")},
        {3, QByteArray("\x1b(s10HCena: 12.50 z\x92\r\n\x98wie\xa7y chleb\r\n\r\nKoniec wydruku !\r\n")},
    };
    for (const auto& c : cases) {
        writeFile(path, original);
        KonwersjaPliku(path, c.mode);
        EXPECT_EQ(readFile(path), c.expected) << c.mode;
        EXPECT_FALSE(QFile::exists(path + u"_TMP"_s));
    }
    // A missing print file stops the printout with the file error and creates nothing.
    const QString missing = store::Paths::bazatxt() + u"/brak.txt"_s;
    EXPECT_THROW(KonwersjaPliku(missing, 0), store::DbError);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QFile::exists(missing + u"_TMP"_s));
}

// ---- printing ------------------------------------------------------------------------------

TEST_F(PrintingTest, EkranNeverConvertsAndPrintsOneCopy) {
    setKonfig(u"konwersja"_s, 0);
    setKonfig(u"okopia"_s, 1);
    const Scheme ekran = schemeNamed(u"EKRAN"_s);
    for (int kind : {3, 13, 27}) {
        events.clear();
        Drukuj(ekran, kind, recorder(u"Łódź"_s));
        EXPECT_EQ(events, (QStringList{u"kopia 1/1"_s, u"ekran "_s + fileOfKind(kind)})) << kind;
        EXPECT_EQ(readFile(pathOfKind(kind)), QByteArray(6, '\0') + win1250(u"Łódź - kopia 1\r\n"_s)) << kind;
    }
    EXPECT_TRUE(started.empty());
}

TEST_F(PrintingTest, OkopiaRunsTheProducerTwiceAndSendsOnce) {
    setKonfig(u"konwersja"_s, 0);
    setKonfig(u"okopia"_s, 1);
    const Scheme oki = schemeNamed(u"IGŁOWA - OKI"_s);
    const QString start = u"start %1 %2 LPT1 (ukryty)"_s.arg(QFileInfo(helperPath()).fileName());
    for (int kind : {13, 27}) {
        events.clear();
        Drukuj(oki, kind, recorder(u"Żytni"_s));
        const QString file = QDir::toNativeSeparators(pathOfKind(kind));
        EXPECT_EQ(events, (QStringList{u"kopia 1/2"_s, u"kopia 2/2"_s, start.arg(file)})) << kind;
        // Both copies in the one file, converted after the second run.
        const QByteArray codes("\x12\0\0\0\0\0", 6);
        EXPECT_EQ(readFile(pathOfKind(kind)), codes + "Zytni - kopia 1\r\n" + codes + "Zytni - kopia 2\r\n") << kind;
    }
    // Other kinds, and kinds 13/27 without okopia, print one copy.
    const struct {
        int kind;
        bool okopia;
    } single[] = {{28, true}, {3, true}, {13, false}, {27, false}};
    for (const auto& c : single) {
        setKonfig(u"okopia"_s, c.okopia ? 1 : 0);
        events.clear();
        Drukuj(oki, c.kind, recorder(u"x"_s));
        EXPECT_EQ(events.size(), 2) << c.kind;
        EXPECT_EQ(events.value(0), u"kopia 1/1"_s) << c.kind;
        EXPECT_TRUE(events.value(1).startsWith(QLatin1String("start "))) << c.kind;
    }
}

TEST_F(PrintingTest, TylkoplikLeavesTheConvertedFileAndSendsNothing) {
    setKonfig(u"konwersja"_s, 2);
    setKonfig(u"tylkoplik"_s, 1);
    Drukuj(schemeNamed(u"LASEROWA - HP"_s), 3, recorder(u"Ł"_s));
    EXPECT_EQ(events, QStringList{u"kopia 1/1"_s});
    EXPECT_EQ(readFile(pathOfKind(3)), QByteArray("\x1b(s10H\x9d - kopia 1\r\n"));
}

TEST_F(PrintingTest, EkranOpensTheScreenProgramWhenOneIsSet) {
    base::InstallationSettings s = base::loadInstallationSettings();
    s.edytor = u"/usr/bin/edytor"_s;
    base::saveInstallationSettings(s);
    Drukuj(schemeNamed(u"EKRAN"_s), 46, recorder(u"stan"_s));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, u"/usr/bin/edytor"_s);
    EXPECT_EQ(started[0].second, QStringList{QDir::toNativeSeparators(pathOfKind(46))});
    EXPECT_EQ(events.filter(u"ekran"_s).size(), 0);  // the own viewer is not used
    // A program that does not start is reported, not passed over.
    setProcessStarter([](const QString&, const QStringList&, bool) { return false; });
    EXPECT_THROW(Drukuj(schemeNamed(u"EKRAN"_s), 46, recorder(u"stan"_s)), store::DbError);
}

TEST_F(PrintingTest, AFailedProducerSendsNothing) {
    const Producer failing = [](const PrintJob&) { throw store::DbError(u"brak tabeli"_s); };
    EXPECT_THROW(Drukuj(schemeNamed(u"IGŁOWA - OKI"_s), 3, failing), store::DbError);
    EXPECT_THROW(Drukuj(schemeNamed(u"IGŁOWA - OKI"_s), 16, Producer{}), store::DbError);
    EXPECT_TRUE(started.empty());
}

// ---- the print helper ----------------------------------------------------------------------

TEST_F(PrintingTest, TheHelperIsWrittenWhenMissingAndLeftAloneOtherwise) {
    const QString helper = helperPath();
    EXPECT_EQ(QFileInfo(helper).absolutePath(), QFileInfo(store::Paths::bin()).absoluteFilePath());
    QFile::remove(helper);
    EXPECT_TRUE(SprawdzPlikDrukuj());
    const QByteArray text = readFile(helper);
    EXPECT_EQ(text, helperText());
#ifdef Q_OS_WIN
    EXPECT_TRUE(text.startsWith("copy %1 %2\r\n"));
#else
    EXPECT_TRUE(text.startsWith("#!/bin/sh\n"));
    EXPECT_TRUE(text.contains("cat \"$1\" > \"$2\""));
    EXPECT_TRUE(text.contains("lp -d \"$2\" -o raw -- \"$1\""));
    EXPECT_TRUE(QFileInfo(helper).isExecutable());
#endif
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(store::Paths::bazatxt() + u"/druktmp.txt"_s).toUtf8()));
    // Deleted: written again at the next start.
    ASSERT_TRUE(QFile::remove(helper));
    EXPECT_TRUE(SprawdzPlikDrukuj());
    EXPECT_EQ(readFile(helper), helperText());
    // A helper the installation changed is kept.
    writeFile(helper, "moj wlasny\n");
    EXPECT_FALSE(SprawdzPlikDrukuj());
    EXPECT_EQ(readFile(helper), QByteArray("moj wlasny\n"));
    // Deleted between start and printing: written again before it is started.
    ASSERT_TRUE(QFile::remove(helper));
    startHelper(pathOfKind(3), u"LPT1"_s);
    EXPECT_TRUE(QFile::exists(helper));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, QDir::toNativeSeparators(helper));
}

#ifndef Q_OS_WIN
TEST_F(PrintingTest, TheRealHelperCopiesThePrintoutToADevicePath) {
    setProcessStarter({});  // the real, detached start
    setKonfig(u"konwersja"_s, 0);
    const QString port = store::Paths::root() + u"/port.out"_s;
    const QString druktmp = store::Paths::bazatxt() + u"/druktmp.txt"_s;
    writeFile(druktmp, "stary\n");
    store::exec(u"UPDATE tarn.konfigprn SET lpt = :p WHERE nazwa = 'IGŁOWA - OKI'"_s,
                {{u":p"_s, port}});
    Drukuj(schemeNamed(u"IGŁOWA - OKI"_s), 3, recorder(u"Źródło"_s));
    // Not waited for: the copy arrives a moment later.
    const QByteArray expected = QByteArray("\x12\0\0\0\0\0", 6) + "Zrodlo - kopia 1\r\n";
    QDeadlineTimer deadline(10000);
    while ((readFile(port) != expected || QFile::exists(druktmp)) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(readFile(port), expected);
    EXPECT_FALSE(QFile::exists(druktmp));
}

// A port that refuses the printout, and one that does not answer, are said with the port and the
// file the printout stays in, never passed over.
TEST_F(PrintingTest, APortThatFailsOrDoesNotAnswerIsReported) {
    setProcessStarter({});  // the real start of the helper
    setKonfig(u"konwersja"_s, 0);
    QStringList reported;
    setPrintFailureReporter([&reported](const QString& m) { reported << m; });
    setHelperTimeout(400);
    const auto waitForReport = [&reported] {
        QDeadlineTimer deadline(15000);
        while (reported.isEmpty() && !deadline.hasExpired()) QTest::qWait(20);
    };

    // A device that is not there: the copy fails at once.
    const QString gone = store::Paths::root() + u"/brak/lpt2"_s;
    store::exec(u"UPDATE tarn.konfigprn SET lpt = :p WHERE nazwa = 'LASEROWA - HP'"_s, {{u":p"_s, gone}});
    Drukuj(schemeNamed(u"LASEROWA - HP"_s), 3, recorder(u"kontrahenci"_s));
    waitForReport();
    ASSERT_EQ(reported.size(), 1) << reported.join(u"\n"_s).toStdString();
    EXPECT_TRUE(reported[0].startsWith(u"Wydruk nie dotarł do drukarki na porcie "_s + gone + u" !!!"_s))
        << reported[0].toStdString();
    EXPECT_TRUE(reported[0].contains(pathOfKind(3))) << reported[0].toStdString();
    // A port name of a printer that is not there is refused, not made into a file.
    if (!QFileInfo::exists(u"/dev/lp8"_s)) {
        reported.clear();
        store::exec(u"UPDATE tarn.konfigprn SET lpt = 'LPT9' WHERE nazwa = 'LASEROWA - HP'"_s);
        Drukuj(schemeNamed(u"LASEROWA - HP"_s), 3, recorder(u"kontrahenci"_s));
        waitForReport();
        ASSERT_EQ(reported.size(), 1);
        EXPECT_TRUE(reported[0].contains(u"port LPT9 (/dev/lp8) nie istnieje"_s)) << reported[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(u"/dev/lp8"_s));
    }

    // A port nobody reads from: the copy waits, and after the timeout the port is said not to answer.
    reported.clear();
    const QString fifo = store::Paths::root() + u"/lpt2.fifo"_s;
    ASSERT_EQ(QProcess::execute(u"mkfifo"_s, {fifo}), 0);
    store::exec(u"UPDATE tarn.konfigprn SET lpt = :p WHERE nazwa = 'LASEROWA - HP'"_s, {{u":p"_s, fifo}});
    Drukuj(schemeNamed(u"LASEROWA - HP"_s), 3, recorder(u"kontrahenci"_s));
    waitForReport();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(u"Drukarka na porcie "_s + fifo + u" nie odpowiada !!!"_s)) << reported[0].toStdString();
    // The printer wakes up: the printout goes through and nothing more is said.
    QFile reader(fifo);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QByteArray got;
    QDeadlineTimer deadline(10000);
    while (!got.endsWith("\r\n") && !deadline.hasExpired()) {
        got += reader.read(4096);
        QTest::qWait(10);
    }
    EXPECT_TRUE(got.contains("kontrahenci - kopia 1")) << got.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(reported.size(), 1) << reported.join(u"\n"_s).toStdString();

    // A port that takes it says nothing.
    reported.clear();
    store::exec(u"UPDATE tarn.konfigprn SET lpt = :p WHERE nazwa = 'LASEROWA - HP'"_s,
                {{u":p"_s, store::Paths::root() + u"/port.out"_s}});
    Drukuj(schemeNamed(u"LASEROWA - HP"_s), 3, recorder(u"kontrahenci"_s));
    QTest::qWait(800);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u"\n"_s).toStdString();
    setHelperTimeout(0);
    setPrintFailureReporter({});
}
#endif

}  // namespace
