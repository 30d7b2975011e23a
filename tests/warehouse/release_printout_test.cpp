// The release printout ww.txt and the register rejestrWW.txt, line by line, and the checks of the
// register's lists of points and products.
#include "base/config.h"
#include "base/run_state.h"
#include "base/startup_checks.h"
#include "print/printing.h"
#include "release_fixture.h"
#include "store/connection.h"
#include "support/printout.h"
#include "warehouse/release_printout.h"

#include <gtest/gtest.h>

using namespace warehouse;
using namespace release_test;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the printouts. It replaces the printer settings with the default schemes and
// switches off czyskrot, przerwa and wysuwdd. It also fixes the firm header, point 12's address,
// an own code for rolls at kShop, the version text and a special bread price of 2.5 at kShop. The
// printed lines then depend only on data set here.
class ReleasePrintoutTest : public ReleaseTest {
protected:
    void SetUp() override {
        ReleaseTest::SetUp();
        store::exec(u"DELETE FROM tarn.konfigprn"_s);
        base::insertDefaultPrinterSchemes();
        setKonfig("czyskrot", 0);
        setKonfig("przerwa", 0);
        setKonfig("wysuwdd", 0);
        store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia ROGAL s.c.', firma2 = 'Jan i Anna Rogalscy', "
                    "firma3 = '', firma4 = '00-950 Warszawa', firma5 = 'ul. Chlebowa 1', firma6 = 'NIP 111-222-33-44', "
                    "miasto = 'Warszawa', szukaj = 'K'"_s);
        store::exec(u"UPDATE tarn.kontrah SET kod = '00-001', miasto = 'Warszawa', ulica = 'Rynek 5', "
                    "nip = '525-000-11-22', osoba = 'Ewa Nowak' WHERE numer = 12"_s);
        addOwnCode(kShop, kRolls, u"K-BUL"_s, u"Kajzerka Rynek"_s);
        base::run().wersja = u"3.0.6"_s;
        addSpecialPrice(kShop, kBread, 2.5);
    }

    // A linear search of the stored schemes by nazwa. A missing name is a non-fatal failure that
    // returns a default Scheme, so the test goes on and fails at the line comparison.
    static print::Scheme scheme(const QString& nazwa) {
        for (const print::Scheme& s : print::readSchemes())
            if (s.nazwa == nazwa) return s;
        ADD_FAILURE() << "no scheme " << nazwa.toStdString();
        return {};
    }
    // Runs the producer with the EKRAN scheme into the kind's own file path, then reads the
    // printed lines back from that same path.
    static QStringList print(int kind, const print::Producer& producer) {
        producer({scheme(u"EKRAN"_s), kind, 1, 1, print::pathOfKind(kind)});
        return test_support::printedLines(print::pathOfKind(kind));
    }
    // Expected lines are read from the warehouse/ folder under the same file name as the printout.
    static void expect(const QStringList& lines, const char* file) {
        test_support::compareLines(lines, test_support::expectedLines(u"warehouse/"_s + QString::fromLatin1(file)));
    }
};

}  // namespace

TEST_F(ReleasePrintoutTest, ReleaseSortedByName) {
    // Besides the content of ww.txt, this pins the file names of both printout kinds.
    const qint64 n = save(kShop, {{kBread, 10, 2}, {kRolls, 40, 0}});
    EXPECT_EQ(print::fileOfKind(kReleaseKind), u"ww.txt"_s);
    EXPECT_EQ(print::fileOfKind(kReleaseRegisterKind), u"rejestrWW.txt"_s);
    expect(print(kReleaseKind, releaseProducer(n, {u"Jan Kowalski"_s, true})), "ww.txt");
}

TEST_F(ReleasePrintoutTest, RegisterOfOnePointWithItsVatSummary) {
    const qint64 a = save(kShop, {{kBread, 10, 2}, {kRolls, 40, 0}});
    save(14, {{kBread, 5, 0}});
    const qint64 c = save(kShop, {{kRolls, 10, 0}});
    store::exec(u"UPDATE tarn.dok_ww SET data_w = :d WHERE numer = :n"_s,
                {{u":d"_s, delivery_test::kDzien.addDays(-1).toString(Qt::ISODate)}, {u":n"_s, c}});
    save(kShop, {{kRolls, 1, 0}});  // outside the period
    // The fourth release is moved out of the period by its date, so none of the queries below
    // return it.
    store::exec(u"UPDATE tarn.dok_ww SET data_w = '2026-02-01' WHERE numer = 4"_s);

    // The period runs from seven days before kDzien to kDzien. The points list holds 12 with Only,
    // so rows come back for releases a and c in that order and are also written to
    // tarntmp.rej_ww_tmp.
    RegisterRequest r;
    r.od = delivery_test::kDzien.addDays(-7);
    r.do_ = delivery_test::kDzien;
    r.points = {u"12;"_s, ListMode::Only};
    const std::vector<RegisterRow> rows = registerRows(r);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].numer, a);
    EXPECT_EQ(rows[1].numer, c);
    EXPECT_EQ(count(u"tarntmp.rej_ww_tmp"_s), 2);

    // Except on point 12 leaves only release 2, the one for point 14.
    r.points.mode = ListMode::Except;
    ASSERT_EQ(registerRows(r).size(), 1u);
    r.points = {};
    // With no point filter and rolls excluded, releases 1 to 3 are all listed. Release 3 still
    // gets a row but with a gross of 0.
    r.products = {kRolls + u";"_s, ListMode::Except};
    const std::vector<RegisterRow> bread = registerRows(r);
    ASSERT_EQ(bread.size(), 3u);
    EXPECT_DOUBLE_EQ(bread[2].brutto, 0);  // release 3 holds only rolls

    r.products = {};
    r.points = {u"12;"_s, ListMode::Only};
    expect(print(kReleaseRegisterKind, registerProducer(r)), "rejestrWW.txt");
}

// A list's text must end in a semicolon whatever its mode, or kWWZakonczSrednikiem is returned. A
// non-blank list left at ListMode::None names its own option. An empty request and a blank text
// with None both pass with an empty refusal.
TEST(ReleaseRegisterChecks, ListsEndInASemicolonAndNameTheirOption) {
    const struct {
        KeyList points, products;
        QString refusal;
    } cases[] = {
        {{}, {}, {}},
        {{u"12;14;"_s, ListMode::Only}, {u"20001;"_s, ListMode::Except}, {}},
        {{u"12"_s, ListMode::Only}, {}, kWWZakonczSrednikiem},
        {{}, {u"20001;20002"_s, ListMode::Only}, kWWZakonczSrednikiem},
        {{u"12;"_s, ListMode::None}, {}, kWWOpcjaPunkty},
        {{}, {u"20001;"_s, ListMode::None}, kWWOpcjaProdukty},
        {{u"  "_s, ListMode::None}, {}, {}},
    };
    // Each case starts from a fresh request, and a failure prints both list texts.
    for (const auto& c : cases) {
        RegisterRequest r;
        r.points = c.points;
        r.products = c.products;
        EXPECT_EQ(checkRegisterRequest(r), c.refusal) << c.points.text.toStdString() << " / " << c.products.text.toStdString();
    }
}
