// The delivery-note printout, one note (kind 27) and a series (kind 28), on a printer scheme and
// on the screen, compared line by line with the expected files of a small fixture.
#include "delivery/approval.h"
#include "delivery/note_printout.h"
#include "delivery/notes.h"
#include "delivery/packaging.h"
#include "delivery_fixture.h"
#include "print/printing.h"
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "base/startup_checks.h"
#include "support/printout.h"


using namespace delivery;
using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

class NotePrintoutTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        setKonfig("trasy", 1);
        addRoute(3);
        addRoute(4);
        setKonfig("okopia", 1);
        setKonfig("skrotdd", 0);
        setKonfig("zwrotydd", 0);
        setKonfig("zeradd", 0);
        setKonfig("czyskrot", 1);
        setKonfig("przerwa", 0);
        setKonfig("wysuwdd", 0);
        setKonfig("kodowanie", 0);
        store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia ROGAL s.c.', firma2 = 'Jan i Anna Rogalscy', "
                    "firma3 = '', firma4 = '00-950 Warszawa', firma5 = 'ul. Chlebowa 1', firma6 = 'NIP 111-222-33-44', "
                    "reklama = 'Dziękujemy i zapraszamy ponownie'"_s);
        addContractor(10001, u"LIPA"_s, u"Sklep Spożywczy \"Pod Lipą\""_s, 0,
                      {{u"nazwa2"_s, u"Anna Kowalczyk"_s}, {u"kod"_s, u"90-001"_s}, {u"miasto"_s, u"Łódź"_s},
                       {u"ulica"_s, u"Piotrkowska 100"_s}, {u"nip"_s, u"725-000-11-22"_s}, {u"osoba"_s, u"Anna Kowalczyk"_s},
                       {u"czy_opak"_s, 1}});
        addContractor(10002, u"BAR"_s, u"Bar Mleczny Żak"_s, 0, {{u"czy_ceny"_s, 0}, {u"kod"_s, u"00-001"_s},
                                                                  {u"miasto"_s, u"Warszawa"_s}});
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb wiejski krojony 600 g"_s, 3.25, u"5"_s});
        addProduct({u"20002"_s, u"BUL"_s, u"Bułka pszenna"_s, 0.45, u"5"_s});
        addProduct({u"20003"_s, u"DROZ"_s, u"Drożdżówka z serem"_s, 1.005, u"8"_s});
        addProduct({u"20004"_s, u"SERN"_s, u"Sernik wiedeński (kg)"_s, 32.50, u"8"_s});
        addProduct({u"60001"_s, u"SOK"_s, u"Sok jabłkowy 1 l"_s, 4.10, u"23"_s, u"T"_s});
        addProduct({u"20005"_s, u"PACZ"_s, u"Pączek z różą"_s, 1.40, u"8"_s});
        addProduct({u"40001"_s, u"SKRZ"_s, u"Skrzynka plastikowa"_s, 0, u"23"_s, u"O"_s});
        addSpecialPrice(10001, u"20002"_s, 0.4111);
        addSpecialPrice(10001, u"60001"_s, 3.90);  // on the note, but not printed (nothing delivered)
        addSpecialPrice(10001, u"20005"_s, 1.20);  // not on the note: a further ordered item
        addOwnCode(10001, u"20001"_s, u"L-CHLEB"_s, u"Chleb Pod Lipą"_s);
        addPackaging(10001, u"40001"_s, 12, 0);
        setKonfig("vvat", 1);
        base::run().wersja = u"3.0.6"_s;
    }

    static print::Scheme scheme(const QString& nazwa) {
        for (const print::Scheme& s : print::readSchemes())
            if (s.nazwa == nazwa) return s;
        ADD_FAILURE() << "no scheme " << nazwa.toStdString();
        return {};
    }

    // Runs the producer as the print dialog does: once per copy.
    static QStringList print(const print::Scheme& s, int kind, const print::Producer& producer) {
        const int copies = print::copiesFor(s, kind, base::readKonfig().flag(u"okopia"_s));
        for (int copy = 1; copy <= copies; ++copy) producer({s, kind, copy, copies, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }

    static void expect(const QStringList& lines, const char* file) {
        test_support::compareLines(lines, test_support::expectedLines(u"delivery/"_s + QString::fromLatin1(file)));
    }

    qint64 firstNote() {
        const qint64 n = saveNote(10001, {{u"20001"_s, 12, 0}, {u"20002"_s, 40, 0}, {u"20003"_s, 15, 0},
                                          {u"20004"_s, 2.5, 0}, {u"60001"_s, 0, 0}},
                                  3);
        saveInfo(n, u"  Dostawa do godz. 6:00  "_s);
        return n;
    }
};

TEST_F(NotePrintoutTest, OneNoteOnAPrinterIsPrintedAsOriginalAndCopy) {
    const qint64 n = firstNote();
    expect(print(scheme(u"IGŁOWA - OKI"_s), kNoteKind, noteProducer(n, {u"Jan Kowalski"_s, false, false})),
           "dd_27_oki.txt");
}

TEST_F(NotePrintoutTest, OneNoteOnTheScreenIsPrintedOnceAsOriginal) {
    const qint64 n = firstNote();
    expect(print(scheme(u"EKRAN"_s), kNoteKind, noteProducer(n, {u"Jan Kowalski"_s, false, true})), "dd_27_ekran.txt");
}

TEST_F(NotePrintoutTest, ASeriesWithReturnsOwnCodesHiddenPricesAndANegativeTotal) {
    setKonfig("okopia", 0);
    setKonfig("zwrotydd", 1);
    setKonfig("przerwa", 1);
    setKonfig("kodowanie", 1);
    setKonfig("czyskrot", 0);
    const qint64 a = saveNote(10001, {{u"20001"_s, 12, 2}, {u"20002"_s, 40, 5}}, 3);
    const qint64 b = saveNote(10002, {{u"20001"_s, 5, 0}, {u"20004"_s, 1.25, 0}}, 4);
    const qint64 c = saveNote(10001, {{u"20003"_s, 1, 3}}, 3);  // more returned than delivered
    expect(print(scheme(u"LASEROWA - HP"_s), kSeriesKind, seriesProducer({a, b, c}, {u"Jan Kowalski"_s, false, true})),
           "dd_28_laser.txt");
}

// A note printed by delivered quantities (no returns columns) with returns entered before
// printing: the returns follow the lines, and the lines add up to the total the note stores, which
// the printout ends with. A seller's name longer than its box goes on in the next row, and a
// street that names its own kind gets no "ul. " in front.
TEST_F(NotePrintoutTest, ReturnsPrintedByDeliveredQuantitiesStillAddUpToTheStoredTotal) {
    setKonfig("okopia", 0);
    store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia-Cukiernia „ROGAL” Sp. z o.o. w Poznaniu'"_s);
    store::exec(u"UPDATE tarn.kontrah SET ulica = 'os. Kasprowicza 3' WHERE numer = 10001"_s);
    // Bread roll at the special price 0.4111, set as 0.411 and billed at 0.41: 25 delivered, 5
    // returned; the sweet bun at 1.005, billed at 1.01 (Zaokraglij, not the text rounding's 1.00):
    // 7 delivered, 2 returned. Billed: 20 × 0.41 = 8.20 (5 %) and 5 × 1.01 = 5.05 (8 %).
    const qint64 n = saveNote(10001, {{u"20002"_s, 25, 5}, {u"20003"_s, 7, 2}}, 3);
    const NoteHeader h = *loadHeader(n);
    ASSERT_NEAR(h.totals.netto, 13.25, 1e-9);
    ASSERT_NEAR(h.totals.wartosc, 14.06, 1e-9);  // VAT 0.41 + 0.40

    const QStringList lines = print(scheme(u"EKRAN"_s), kNoteKind, noteProducer(n, {u"Jan Kowalski"_s, false, false}));
    const QString all = lines.join(u"\n"_s);
    double sum = 0;
    QStringList nets;
    for (const QString& l : lines) {
        if (!l.endsWith(u"[.......|......]"_s)) continue;
        const QStringList t = l.split(u' ', Qt::SkipEmptyParts);
        nets << t.at(t.size() - 3);
        sum += t.at(t.size() - 3).toDouble();
    }
    // Delivered 25 × 0.41 and 7 × 1.01, then the returns taking 2.05 and 2.02 off.
    EXPECT_EQ(nets, (QStringList{u"10.25"_s, u"7.07"_s, u"-2.05"_s, u"-2.02"_s})) << all.toStdString();
    EXPECT_NEAR(sum, h.totals.netto, 0.001);
    EXPECT_TRUE(all.contains(u"ZWROTY:"_s));
    EXPECT_TRUE(all.contains(u"Razem netto:          13.25,-"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"   14.06 ,- złotych."_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"Slownie: czternascie zlotych szesc groszy"_s)) << all.toStdString();
    // The seller's name whole, over two rows of its box; the street as stored.
    EXPECT_TRUE(all.contains(u"|Piekarnia-Cukiernia „ROGAL” Sp. z   |"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"|o.o. w Poznaniu                     |"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"|  |os. Kasprowicza 3"_s)) << all.toStdString();
    EXPECT_FALSE(all.contains(u"ul. os."_s));
}

TEST_F(NotePrintoutTest, AShortSeriesOnTheScreenKeepsOriginalAndCopyOfEachNote) {
    setKonfig("skrotdd", 1);
    setKonfig("trasy", 0);
    setKonfig("zeradd", 1);
    setKonfig("wysuwdd", 1);
    const qint64 a = saveNote(10001, {{u"20002"_s, 40, 0}});
    const qint64 b = saveNote(10002, {{u"20001"_s, 5, 0}});
    expect(print(scheme(u"EKRAN"_s), kSeriesKind, seriesProducer({a, b}, {QString(), false, false})),
           "dd_28_ekran.txt");
}

}  // namespace
