// The invoice printout favat.txt compared line by line with expected files: an invoice with
// `okopia` and `czydekret` on a printer (original, copy, posting scheme on the copy), the same
// on the screen (one copy, sorted by name, with the buyer's debt), a lowering correction; the
// cash voucher; the stored line values; a table that cannot be read; a debt that cannot be read.
#include "base/helpers.h"
#include "invoices/invoice_printout.h"
#include "invoices/printed_invoice.h"
#include "print_fixture.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/aliases.h"
#include "store/paths.h"
#include "store/errors.h"
#include "support/printout.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <array>

using namespace invoice_print_test;
using namespace invoices;
using namespace Qt::StringLiterals;

namespace {

const QString kFa = u"FA"_s;
const QString kKor = u"KOR"_s;

TEST_F(InvoicePrintTest, AnInvoiceOnAPrinterIsOriginalAndCopyWithThePostingSchemeOnTheCopy) {
    addInvoice7();
    double total = 0;
    int copies = 0;
    const QStringList lines = print(scheme(u"LASEROWA - HP"_s), kInvoiceKind,
                                    invoiceProducer(7, kFa, {u"Jan Kowalski"_s, false, false}, [&](const InvoicePrinted& p) {
                                        total = p.total;
                                        ++copies;
                                        EXPECT_TRUE(p.warnings.isEmpty());
                                    }));
    expect(lines, "favat_laser.txt");
    EXPECT_EQ(copies, 2);
    EXPECT_DOUBLE_EQ(total, 706.24);  // the document gross; the crates are a deposit, not in the total
}

TEST_F(InvoicePrintTest, AnInvoiceOnTheScreenIsOneOriginalSortedByNameWithTheBuyersDebt) {
    addInvoice7();
    // A name with a Polish first letter: after "Chleb" and before "Drożdżówka" by name.
    store::exec(u"INSERT INTO tarn.poz_fakt (nr_fa, korekta, nr_towar, nzw_towar, sww, jm, ilosc, cena_j, vat, rodzaj, "
                "tskrot) VALUES (7, 'FA', '20004', 'Ćwiartka chleba', '10.71.11', 'szt', 10, 1.1, '5', 'G', 'ROG')"_s);
    setKonfig("przerwa", 1);
    setKonfig("kodowanie", 0);
    setKonfig("czyskrot", 0);
    // What the buyer owes besides this invoice: a paid invoice, an overpaid correction, unpaid and
    // overpaid notes of a buyer paying per note, a hand-entered receivable and liability; and what
    // does not count: another buyer's invoice, a note of a buyer who does not pay per note.
    addInvoice({3, u"3/2026"_s, kFa, QString(), 10001, QDate(2026, 2, 2), 0, 0, false, {{u"20001"_s, 10, 3.25}}});
    store::exec(u"UPDATE tarn.dok_fakt SET wplacono = wartosc WHERE numer = 3"_s);
    addInvoice({4, u"4/2026"_s, kFa, QString(), 10002, QDate(2026, 2, 3), 0, 0, false, {{u"20001"_s, 10, 3.25}}});
    store::exec(u"INSERT INTO tarn.dok_fakt (numer, nr_str, korekta, nr_kontr, wartosc, wplacono) "
                "VALUES (5, '5/KOR/2026', 'KOR', 10001, -20, 0)"_s);
    addNote(110, QString(), 55.5, 0);
    addNote(111, QString(), 12, 0, false);
    store::exec(u"INSERT INTO tarn.platnosci (id, nrkontr, wartosc, splacono, rodzaj) VALUES "
                "(1, 10001, 100, 25, 'NAL'), (2, 10001, 40, 0, 'ZOB'), (3, 10002, 70, 0, 'NAL')"_s);
    // 7/2026: 798.49 stored (its crates with their VAT included) less 100 paid = 698.49; the notes
    // 101 and 105 owe 20 and are owed 20; 5/KOR owes the buyer 20; note 110 55.50; receivable 75,
    // liability 40: 698.49 - 20 + 55.50 + 75 - 40.
    EXPECT_DOUBLE_EQ(base::Zaokraglij(buyerDebt(10001), 2), 768.99);
    expect(print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(7, kFa, {u"Jan Kowalski"_s, true, true})),
           "favat_ekran.txt");
}

TEST_F(InvoicePrintTest, ALoweringCorrectionPrintsWhatIsAndWhatShouldBeAndTheDifferenceAsMinus) {
    addInvoice7();
    addLoweringCorrection();
    setKonfig("opak", 1);
    double total = 0;
    const QStringList lines = print(scheme(u"IGŁOWA - OKI"_s), kInvoiceKind,
                                    invoiceProducer(1, kKor, {u"Jan Kowalski"_s, false, false},
                                                    [&](const InvoicePrinted& p) { total = p.total; }));
    expect(lines, "favat_korekta.txt");
    EXPECT_DOUBLE_EQ(total, -73.71);
    EXPECT_DOUBLE_EQ(store::scalar(u"SELECT wartosc FROM tarn.dok_fakt WHERE numer = 1 AND korekta = 'KOR'"_s).toDouble(),
                     -73.71);  // printed as stored

    // Its voucher pays the buyer back: a disbursement, the amount spelled without "MINUS".
    expect(print(scheme(u"IGŁOWA - OKI"_s), kReceiptKind, receiptProducer(1, kKor, total)), "dokkp_kw.txt");
}

TEST_F(InvoicePrintTest, ACorrectionOfLastYearsInvoicePrintsWhatIsFromLastYearsDatabase) {
    base::run().firma = u"DEMO"_s;
    const std::vector<Line> lines{{u"20001"_s, 120, 3.25}, {u"20003"_s, 35, 1.005}};
    addInvoice({57, u"57/2025"_s, kFa, QString(), 10001, QDate(2025, 12, 20), 0, 0, false, lines});
    addInvoice({1, u"1/KOR/2026"_s, kKor, u"57/2025"_s, 10001, QDate(2026, 1, 10), 0, 0, false,
                {{u"20001"_s, 100, 3.25}, {u"20003"_s, 30, 1.005}}});
    const QString lastYear = store::Paths::companyYearDir(u"DEMO"_s, 2025);
    QDir().mkpath(lastYear);
    ASSERT_TRUE(QFile::copy(store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(u"DEMO"_s, 2026)),
                            store::databaseFileIn(store::Alias::Tarn, lastYear)));
    store::exec(u"DELETE FROM tarn.poz_fakt WHERE korekta = 'FA'"_s);
    store::exec(u"DELETE FROM tarn.dok_fakt WHERE korekta = 'FA'"_s);

    const QStringList printed = print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(1, kKor, {}));
    const QString text = printed.join(u"\n"_s);
    EXPECT_TRUE(printed.contains(u"<0><0><0><0><0><0>..do Faktury VAT nr: 57/2025, z dnia: 20-12-2025"_s)) << text.toStdString();
    const qsizetype jest = printed.indexOf(u"JEST:"_s), winno = printed.indexOf(u"WINNO BYĆ:"_s);
    ASSERT_GT(jest, 0);
    ASSERT_GT(winno, jest);
    EXPECT_TRUE(printed.mid(jest, winno - jest).join(u"\n"_s).contains(u"120.00        3.25       390.00"_s));
    EXPECT_TRUE(printed.contains(u"BRUTTO:   -73.71"_s)) << text.toStdString();
}

// Once the national system numbered the invoice its KSeF number is printed above the signatures;
// an invoice without one prints as before (the expected files above).
TEST_F(InvoicePrintTest, ANumberedInvoiceCarriesItsKsefNumber) {
    addInvoice7();
    const QStringList before = print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(7, kFa, {}));
    store::exec(u"INSERT INTO tarn.dok_fakt_ksef (id_w, nr_fa, korekta, xml, skrot, data_xml, wystawiona, nr_ksef, data_ksef) "
                "VALUES (1, 7, 'FA', '<Faktura/>', '', '2026-03-02T10:00:00Z', 1, '5260250995-20260302-0100001AF629-1C', '2026-03-02')"_s);
    const QStringList after = print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(7, kFa, {}));
    const qsizetype at = after.indexOf(u"Numer KSeF: 5260250995-20260302-0100001AF629-1C"_s);
    ASSERT_GT(at, 0) << after.join(u"\n"_s).toStdString();
    EXPECT_EQ(after.mid(at + 1, 2), (QStringList{QString(), u"   Bedac uprawnionym do otrzymania"_s}));
    // Nothing else moves: the two printouts differ by the blank line and the number.
    QStringList without = after;
    without.remove(at - 1, 2);
    EXPECT_EQ(without, before);
}

TEST_F(InvoicePrintTest, TheVoucherOfAnInvoiceIsAReceiptInTheFileOfItsJob) {
    addInvoice7();
    setKonfig("wysuwdd", 1);
    const QString path = print::pathOfKind(kReceiptKind);
    EXPECT_TRUE(path.endsWith(u"dokkp.txt"_s));
    const QStringList lines = print(scheme(u"EKRAN"_s), kReceiptKind, receiptProducer(7, kFa, 706.24));
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines[13], u"                            D O W O D  W P L A T Y"_s);
    EXPECT_EQ(lines[16], u"tytulem zaplaty za FAKTURA VAT nr: 7/2026"_s);
    EXPECT_EQ(lines[17], u"kwota faktury:   706.24"_s);
    EXPECT_EQ(lines[19], u"  Slownie: siedemset szesc zlotych dwadziescia cztery grosze"_s);
    EXPECT_EQ(lines.last(), u"<12>"_s);  // the form feed of wysuwdd
}

TEST_F(InvoicePrintTest, PrintingStoresTheValuesOfThePrintedLines) {
    addInvoice7();
    print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(7, kFa, {}));
    const auto values = [](const char* indeks) {
        QSqlQuery q = store::exec(u"SELECT wrt_netto, kwota_vat, wrt_brutto FROM tarn.poz_fakt WHERE nr_towar = :i"_s,
                                  {{u":i"_s, QString::fromLatin1(indeks)}});
        EXPECT_TRUE(q.next());
        return std::array<double, 3>{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    };
    EXPECT_EQ(values("20003"), (std::array<double, 3>{35.35, 2.83, 38.18}));  // 1.005 is billed at 1.01
    EXPECT_EQ(values("60001"), (std::array<double, 3>{46.80, 10.76, 57.56}));
    EXPECT_EQ(values("60002"), (std::array<double, 3>{28.80, 0, 28.80}));
    EXPECT_EQ(values("40001"), (std::array<double, 3>{0, 0, 0}));  // packaging is not in the line table

    setKonfig("\"update\"", 0);  // a keyword of SQL, quoted
    store::exec(u"UPDATE tarn.poz_fakt SET wrt_netto = 0"_s);
    print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(7, kFa, {}));
    EXPECT_EQ(values("20003")[0], 0.0);
}

TEST_F(InvoicePrintTest, ATableThatCannotBeReadStopsThePrintoutBeforeAnythingIsSent) {
    addInvoice7();
    QStringList started;
    const print::ProcessStarter before = print::setProcessStarter([&](const QString& program, const QStringList&, bool) {
        started << program;
        return true;
    });
    setKonfig("tylkoplik", 0);
    QFile::remove(print::pathOfKind(kInvoiceKind));
    store::exec(u"DROP TABLE tarn.banki"_s);
    try {
        print::Drukuj(scheme(u"LASEROWA - HP"_s), kInvoiceKind, invoiceProducer(7, kFa, {}));
        ADD_FAILURE() << "printed without the bank table";
    } catch (const store::Refusal& r) {
        EXPECT_TRUE(r.message().startsWith(u"Błąd odczytu tabeli: "_s)) << r.message().toStdString();
    }
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(QFile::exists(print::pathOfKind(kInvoiceKind)));
    print::setProcessStarter(before);
}

TEST_F(InvoicePrintTest, ADebtThatCannotBeReadIsLeftOutWithAMessage) {
    addInvoice7();
    store::exec(u"DROP TABLE tarn.platnosci"_s);
    QStringList warnings;
    const QStringList lines = print(scheme(u"EKRAN"_s), kInvoiceKind,
                                    invoiceProducer(7, kFa, {u"Jan Kowalski"_s, false, true},
                                                    [&](const InvoicePrinted& p) { warnings << p.warnings; }));
    EXPECT_EQ(warnings, QStringList{QString::fromUtf8(kMsgBladZadluzenia)});
    EXPECT_FALSE(lines.join(u"\n"_s).contains(u"zadłużenie"_s));
    EXPECT_TRUE(lines.join(u"\n"_s).contains(u"Imie i nazwisko"_s));  // the rest is printed
}

TEST_F(InvoicePrintTest, ACollectiveInvoiceListsItsNotesTwentyThreeToALine) {
    addInvoice7();
    store::exec(u"DELETE FROM tarn.dok_dowod"_s);
    for (int n = 1; n <= 50; ++n) addNote(n, u"7/2026"_s, 2, 2);
    const QStringList lines = print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(7, kFa, {}));
    const qsizetype head = lines.indexOf(u"Faktura zbiorcza na podstawie dowodów o numerach:"_s);
    ASSERT_GE(head, 0);
    QStringList first, second;
    for (int n = 1; n <= 23; ++n) first << QString::number(n);
    for (int n = 24; n <= 46; ++n) second << QString::number(n);
    EXPECT_EQ(lines[head + 1], first.join(u", "_s) + u","_s);
    EXPECT_EQ(lines[head + 2], second.join(u", "_s) + u","_s);
    EXPECT_EQ(lines[head + 3], u"47, 48, 49, 50"_s);
    EXPECT_EQ(lines[head + 4], QString());
}

TEST_F(InvoicePrintTest, WhatRemainsToPayIsSpelledWithMinusOnlyWhenItIsNegative) {
    addInvoice7();
    const struct {
        double wplacono;
        const char* remaining;
        const char* words;
    } cases[] = {
        {706.24, "<0><0><0><0><0><0>Pozostaje do zapłaty:     0.00 ,- złotych.", "  Slownie: zero zlotych zero groszy"},
        {700, "<0><0><0><0><0><0>Pozostaje do zapłaty:     6.24 ,- złotych.",
         "  Slownie: szesc zlotych dwadziescia cztery grosze"},
        {710, "<0><0><0><0><0><0>Pozostaje do zapłaty:    -3.76 ,- złotych.",
         "  Slownie: MINUS: trzy zlote siedemdziesiat szesc groszy"},  // overpaid
    };
    for (const auto& c : cases) {
        store::exec(u"UPDATE tarn.dok_fakt SET wplacono = :w WHERE numer = 7"_s, {{u":w"_s, c.wplacono}});
        const QStringList lines = print(scheme(u"EKRAN"_s), kInvoiceKind, invoiceProducer(7, kFa, {}));
        const qsizetype at = lines.indexOf(QString::fromUtf8(c.remaining));
        ASSERT_GT(at, 0) << c.wplacono;
        EXPECT_EQ(lines.value(at + 2), QString::fromUtf8(c.words)) << c.wplacono;
    }
}

TEST_F(InvoicePrintTest, ADocumentThatDoesNotExistIsRefused) {
    EXPECT_THROW(readPrintedInvoice(99, kFa), store::Refusal);
}

}  // namespace
