// Invoices from delivery notes and by hand, corrections, deletion and copying, checked against
// figures worked out by hand and against the consistency check.
#include "invoice_fixture.h"

#include "base/numbering.h"
#include "invoices/register.h"
#include "base/run_state.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/other_year.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace invoices;
using namespace invoice_test;
using namespace Qt::StringLiterals;

namespace {

InvoiceEntry collectiveFor(qint64 note) {
    InvoiceEntry e = InvoiceEntry::fromNotes(InvoiceSettings::read(), kDzien, note, true, kDzien.addDays(-6), kDzien);
    e.setPeriod(e.proposedPeriod());
    e.fillFromNotes();
    return e;
}

class InvoicesTest : public InvoiceTest {};

TEST_F(InvoicesTest, InvoiceFromTwoNotesMatchesHandFigures) {
    // Note 1 (the buyer): 10 bread at 2.00 (5 %) and 3 cakes at 12.35 (23 %); note 2 (a shop the
    // buyer pays for): 5 bread. Bread sums to one line of 15 × 2.00 = 30.00, VAT 5 % 1.50; cakes
    // 37.05, VAT 23 % of 37.05 = 8.5215 -> 8.52. Gross 30.00 + 37.05 + 1.50 + 8.52 = 77.07.
    const qint64 n1 = approvedNote(kBuyer, {{u"20001"_s, 10, 0}, {u"20002"_s, 3, 0}});
    const qint64 n2 = approvedNote(kChainShop, {{u"20001"_s, 5, 0}});
    const qint64 other = approvedNote(10003, {{u"20001"_s, 7, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET wplacono = 4.00 WHERE numer = :n"_s, {{u":n"_s, n1}});

    InvoiceEntry e = collectiveFor(n1);
    ASSERT_EQ(e.invoice().header.nrKontr, kBuyer);
    ASSERT_EQ(e.takenNotes().size(), 2u);
    ASSERT_EQ(e.invoice().lines.size(), 2u);
    EXPECT_DOUBLE_EQ(e.invoice().lines[0].ilosc, 15);
    EXPECT_EQ(e.invoice().lines[0].typd, u"DD"_s);
    const VatTotals t = e.totals();
    EXPECT_DOUBLE_EQ(t.nt05, 30.00);
    EXPECT_DOUBLE_EQ(t.nt22, 37.05);
    EXPECT_DOUBLE_EQ(t.vat5, 1.50);
    EXPECT_DOUBLE_EQ(t.vat22, 8.52);
    EXPECT_DOUBLE_EQ(t.wartosc, 77.07);
    // The buyer pays per note (pl_dd): what the notes had paid comes over as "Wpłacono z DD":
    // 4.00 of note 1 and the 10.50 that approval set on note 2, whose shop does not pay per note.
    EXPECT_DOUBLE_EQ(e.invoice().header.wplataDd, 14.50);
    EXPECT_DOUBLE_EQ(e.toPay(), 62.57);

    const SaveResult r = saveInvoice(e);
    EXPECT_EQ(r.numer, 1);
    EXPECT_EQ(r.nrStr, u"1/2026"_s);
    EXPECT_EQ(counter("fa"), 2);
    EXPECT_EQ(base::seriesCounter(u"FA"_s, u"SYSTEM"_s), 2);
    const std::optional<Invoice> stored = loadInvoice(1, u"FA"_s);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->header.totals.wartosc, 77.07);
    EXPECT_DOUBLE_EQ(stored->header.wplacono, 14.50);
    EXPECT_EQ(stored->header.dataW, kDzien);
    EXPECT_EQ(stored->header.termin, kDzien.addDays(14));
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"wystawiony = 1 AND nr_fa = '1/2026'"_s), 2);
    EXPECT_EQ(value(u"SELECT wystawiony FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, other}}).toInt(), 0);
    EXPECT_EQ(value(u"SELECT wplacono = wartosc FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, n2}}).toInt(), 1);
    // Lines taken from notes never post: their stock moved on approval.
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'FA'"_s), 0);
    expectClean();
}

// The collective invoice keeps its selection (the buyer's approved, free notes from the day before
// "OD:" through "DO:"), but states the real span of the notes it takes as its sale period, and the
// notes the list did not show come out marked before anything is saved.
TEST_F(InvoicesTest, ACollectiveInvoiceStatesTheSpanOfTheNotesItTakes) {
    const qint64 yesterday = approvedNote(kBuyer, {{u"20001"_s, 2, 0}});
    const qint64 today = approvedNote(kBuyer, {{u"20001"_s, 3, 0}});
    const qint64 shop = approvedNote(kChainShop, {{u"20001"_s, 4, 0}});  // a shop the buyer pays for
    store::exec(u"UPDATE tarn.dok_dowod SET data = :d WHERE numer = :n"_s,
                {{u":d"_s, kDzien.addDays(-1).toString(Qt::ISODate)}, {u":n"_s, yesterday}});
    const InvoiceSettings settings = InvoiceSettings::read();
    ASSERT_TRUE(settings.ddokres);

    // The list, filtered to the buyer's code and to the day, showed only `today`.
    const std::vector<TakenNote> preview = collectiveNotes(settings, today, kDzien, kDzien, {today});
    ASSERT_EQ(preview.size(), 3u);
    EXPECT_EQ(preview[0].numer, yesterday);
    EXPECT_EQ(preview[0].data, kDzien.addDays(-1));
    EXPECT_TRUE(preview[0].offList);
    EXPECT_FALSE(preview[1].offList);
    EXPECT_TRUE(preview[2].offList);
    EXPECT_EQ(preview[2].numer, shop);
    EXPECT_EQ(preview[2].nrKontr, kChainShop);
    EXPECT_TRUE(collectiveRule(settings, kDzien, kDzien).contains(kDzien.addDays(-1).toString(u"dd-MM-yyyy"_s)));

    struct Case {
        QDate from, to;       // the list's date filter
        QDate s1, s2;         // the sale period stated
    };
    // Notes of 1 and 2 March: a filter of 2 March takes 1 March too (the day before) and states
    // 1-2 March; a filter of the week before states the same two days, not the week.
    const Case cases[] = {{kDzien, kDzien, kDzien.addDays(-1), kDzien},
                          {kDzien.addDays(-6), kDzien, kDzien.addDays(-1), kDzien}};
    for (const Case& c : cases) {
        InvoiceEntry e = InvoiceEntry::fromNotes(settings, kDzien, today, true, c.from, c.to);
        e.setListedNotes({today});
        e.setPeriod(e.proposedPeriod());
        e.fillFromNotes();
        ASSERT_EQ(e.takenNotes().size(), 3u);
        EXPECT_EQ(e.invoice().header.dataS1, c.s1) << c.from.toString().toStdString();
        EXPECT_EQ(e.invoice().header.dataS2, c.s2) << c.from.toString().toStdString();
        EXPECT_EQ(std::count_if(e.takenNotes().begin(), e.takenNotes().end(), [](const TakenNote& n) { return n.offList; }), 2);
    }
    InvoiceEntry e = InvoiceEntry::fromNotes(settings, kDzien, today, true, kDzien, kDzien);
    e.setPeriod(e.proposedPeriod());
    e.fillFromNotes();
    const SaveResult r = saveInvoice(e);
    const InvoiceHeader stored = *loadHeader(r.numer, u"FA"_s);
    EXPECT_EQ(stored.dataS1, kDzien.addDays(-1));
    EXPECT_EQ(stored.dataS2, kDzien);
    EXPECT_DOUBLE_EQ(stored.totals.nt05, 18.00);  // 9 × 2.00: every note it took

    // A period typed wider for lines entered by hand stays as wide as those lines need.
    InvoiceEntry typed = InvoiceEntry::newInvoice(settings, kDzien);
    typed.setBuyer(*buyerOf(kBuyer));
    typed.setPeriod({kDzien.addDays(-10), kDzien, kDzien, kDzien.addDays(14), AutoFill::None});
    typed.changeLine(typed.addProduct(*productForInvoice(u"20002"_s)), {1, {}, 0});
    const qint64 later = approvedNote(kBuyer, {{u"20001"_s, 1, 0}});
    typed.fillFromNotes();
    ASSERT_EQ(typed.takenNotes().size(), 1u);
    EXPECT_EQ(typed.takenNotes()[0].numer, later);
    EXPECT_EQ(typed.invoice().header.dataS1, kDzien.addDays(-10));
    EXPECT_EQ(typed.invoice().header.dataS2, kDzien);
    expectClean();
}

TEST_F(InvoicesTest, FillingFromNotesFollowsTheSettings) {
    struct Case {
        const char* name;
        bool cenydd, zwrotyfa;
        std::vector<double> quantities;  // per invoice line
        std::vector<double> prices;
    };
    const Case cases[] = {
        {"catalogue price, one line", false, false, {20}, {2.00}},
        {"note prices kept apart", true, false, {10, 10}, {1.10, 1.20}},
        {"delivered less returned", false, true, {17}, {2.00}},
    };
    const qint64 a = approvedNote(kBuyer, {{u"20001"_s, 10, 3}});
    const qint64 b = approvedNote(kBuyer, {{u"20001"_s, 10, 0}});
    store::exec(u"UPDATE tarn.poz_dowod SET cena_n = 1.10 WHERE nr_dowodu = :n"_s, {{u":n"_s, a}});
    store::exec(u"UPDATE tarn.poz_dowod SET cena_n = 1.20 WHERE nr_dowodu = :n"_s, {{u":n"_s, b}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setKonfig("cenydd", c.cenydd ? 1 : 0);
        setKonfig("zwrotyfa", c.zwrotyfa ? 1 : 0);
        const InvoiceEntry e = collectiveFor(a);
        ASSERT_EQ(e.invoice().lines.size(), c.quantities.size());
        for (size_t i = 0; i < c.quantities.size(); ++i) {
            EXPECT_DOUBLE_EQ(e.invoice().lines[i].ilosc, c.quantities[i]);
            EXPECT_DOUBLE_EQ(e.invoice().lines[i].cenaJ, c.prices[i]);
        }
    }
}

TEST_F(InvoicesTest, StartingFromNotesRefusals) {
    const qint64 n = approvedNote(kBuyer, {{u"20001"_s, 1, 0}});
    const InvoiceSettings s = InvoiceSettings::read();
    EXPECT_THROW(InvoiceEntry::fromNotes(s, kDzien, n, true, std::nullopt, std::nullopt), store::Refusal);
    InvoiceEntry first = collectiveFor(n);
    saveInvoice(first);
    try {
        InvoiceEntry::fromNotes(s, kDzien, n, false, std::nullopt, std::nullopt);
        FAIL() << "an invoiced note was taken again";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgNotaZafakturowana));
    }
}

TEST_F(InvoicesTest, PriceOptions) {
    addProduct({u"20009"_s, u"DRZ"_s, u"Drożdżówka"_s, 2.99, u"5"_s});
    addSpecialPrice(kBuyer, u"20009"_s, 2.555);
    InvoiceEntry e = InvoiceEntry::newInvoice(InvoiceSettings::read(), kDzien);
    Buyer b = *buyerOf(kBuyer);
    b.rabat = 5;
    e.setBuyer(b);
    EXPECT_EQ(e.invoice().header.priceOption(), PriceOption::Discount);
    const size_t at = e.addProduct(*productForInvoice(u"20009"_s));
    e.changeLine(at, {4, {}, 0});
    EXPECT_DOUBLE_EQ(e.invoice().lines[at].cenaJ, 2.84);  // 2.99 - 5 % = 2.8405
    e.setPriceOption(PriceOption::Catalogue);
    EXPECT_DOUBLE_EQ(e.invoice().lines[at].cenaJ, 2.99);
    EXPECT_FALSE(e.invoice().lines[at].priceModified());
    // Without `ceny` the special price applies at once.
    e.setPriceOption(PriceOption::Special);
    EXPECT_DOUBLE_EQ(e.invoice().lines[at].cenaJ, 2.555);
}

TEST_F(InvoicesTest, SpecialPriceProposalIsShownWhenAsked) {
    addSpecialPrice(kBuyer, u"20002"_s, 11.00);
    setKonfig("ceny", 1);
    InvoiceEntry e = InvoiceEntry::newInvoice(InvoiceSettings::read(), kDzien);
    e.setBuyer(*buyerOf(kBuyer));
    e.addProduct(*productForInvoice(u"20001"_s));
    e.addProduct(*productForInvoice(u"20002"_s));
    const PriceApplication p = e.recalculatePrices();
    ASSERT_TRUE(p.askUser);
    ASSERT_EQ(p.proposals.size(), 1u);
    EXPECT_EQ(p.proposals[0].position, 1u);
    EXPECT_DOUBLE_EQ(p.proposals[0].current, 12.35);
    EXPECT_DOUBLE_EQ(p.proposals[0].special, 11.00);
    EXPECT_DOUBLE_EQ(e.invoice().lines[1].cenaJ, 12.35);  // "Pozostaw ceny bieżące"
    e.applySpecialPrices(p.proposals);                     // "Zmień na ceny specjalne"
    EXPECT_DOUBLE_EQ(e.invoice().lines[1].cenaJ, 11.00);
    EXPECT_TRUE(e.invoice().lines[1].priceModified());
}

TEST_F(InvoicesTest, SaveRefusalsWriteNothing) {
    const InvoiceSettings s = InvoiceSettings::read();
    InvoiceEntry noBuyer = InvoiceEntry::newInvoice(s, kDzien);
    EXPECT_THROW(saveInvoice(noBuyer), store::Refusal);
    InvoiceEntry noLines = InvoiceEntry::newInvoice(s, kDzien);
    noLines.setBuyer(*buyerOf(kBuyer));
    try {
        saveInvoice(noLines);
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.title, QString::fromUtf8(kTitleInformacja));
    }
    // More flour than in stock.
    InvoiceEntry tooMuch = InvoiceEntry::newInvoice(s, kDzien);
    tooMuch.setBuyer(*buyerOf(kBuyer));
    tooMuch.changeLine(tooMuch.addProduct(*productForInvoice(u"30001"_s)), {101, {}, 0});
    try {
        saveInvoice(tooMuch);
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgBrakStanu));
    }
    // The printed number exists already: the typed refusal for TForma149, nothing moves.
    handInvoice({{u"20001"_s, 1}});
    base::changeSeries(u"FA"_s, u"SYSTEM"_s, 1);
    InvoiceEntry dup = InvoiceEntry::newInvoice(s, kDzien);
    dup.setBuyer(*buyerOf(kBuyer));
    dup.changeLine(dup.addProduct(*productForInvoice(u"20001"_s)), {1, {}, 0});
    EXPECT_THROW(saveInvoice(dup), DuplicateNumber);
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 1);
    EXPECT_EQ(counter("fa"), 2);
    EXPECT_EQ(base::seriesCounter(u"FA"_s, u"SYSTEM"_s), 1);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 100);
    base::changeSeries(u"FA"_s, u"SYSTEM"_s, 2);
    expectClean();
}

TEST_F(InvoicesTest, HandTypedLinesPostAndNegativeAndZeroLinesLeave) {
    InvoiceEntry e = InvoiceEntry::newInvoice(InvoiceSettings::read(), kDzien);
    e.setBuyer(*buyerOf(kBuyer));
    e.changeLine(e.addProduct(*productForInvoice(u"30001"_s)), {10, {}, 0});
    e.changeLine(e.addProduct(*productForInvoice(u"20002"_s)), {-3, {}, 0});
    e.addProduct(*productForInvoice(u"20001"_s));  // quantity 0
    const SaveResult r = saveInvoice(e);
    ASSERT_EQ(r.returns.size(), 1u);
    EXPECT_DOUBLE_EQ(r.returns[0].ilosc, -3);
    EXPECT_EQ(loadLines(r.numer, u"FA"_s).size(), 1u);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 90);
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'FA' AND nrdok = '1/2026'"_s), 1);

    // The saved invoice edited: 10 -> 4 re-posts the line; the stock follows.
    InvoiceEntry again = InvoiceEntry::existing(InvoiceSettings::read(), r.numer, u"FA"_s);
    again.changeLine(0, {4, {}, 0});
    again.changeLine(again.addProduct(*productForInvoice(u"30002"_s)), {5, {}, 0});
    saveInvoice(again);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 96);
    EXPECT_DOUBLE_EQ(stan(u"30002"_s), 45);
    // A posted line set to 0 leaves the invoice and gives its stock back.
    InvoiceEntry zero = InvoiceEntry::existing(InvoiceSettings::read(), r.numer, u"FA"_s);
    zero.changeLine(1, {0, {}, 0});
    saveInvoice(zero);
    EXPECT_DOUBLE_EQ(stan(u"30002"_s), 50);
    EXPECT_EQ(loadLines(r.numer, u"FA"_s).size(), 1u);
    // Another movement of the product after the invoice locks its line.
    warehouse::postMovement({u"PR"_s, u"30001"_s, u"P1"_s, {}, 1, {}, {}, 0, {}, kDzien});
    InvoiceEntry locked = InvoiceEntry::existing(InvoiceSettings::read(), r.numer, u"FA"_s);
    EXPECT_EQ(locked.lineRefusal(0, false), warehouse::kOdmowaPozycjiFaktury);
    EXPECT_NE(deletionRefusal(r.numer, u"FA"_s), QString());
    expectClean();
}

TEST_F(InvoicesTest, CorrectionMovesOneProductByTheChangeOnly) {
    const SaveResult inv = handInvoice({{u"30001"_s, 10}, {u"30002"_s, 5}});
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 90);
    EXPECT_DOUBLE_EQ(stan(u"30002"_s), 45);
    CorrectionStart c = startCorrection(inv.numer, u"FA"_s, InvoiceSettings::read(), kDzien);
    EXPECT_TRUE(c.warning.isEmpty());
    c.entry.changeLine(0, {7, {}, 0});
    // Correction VAT per rate from each side's sums: 5 % of 10.50 = 0.525 -> 0.53 less 5 % of
    // 15.00 = 0.75 gives -0.22 (5 % of the difference -4.50 would round to -0.23).
    const SaveResult k = saveInvoice(c.entry);
    EXPECT_EQ(k.nrStr, u"1/2026"_s);
    EXPECT_EQ(counter("korekta"), 2);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 93);
    EXPECT_DOUBLE_EQ(stan(u"30002"_s), 45);
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'FK'"_s), 1);
    const InvoiceHeader h = *loadHeader(k.numer, u"KOR"_s);
    EXPECT_DOUBLE_EQ(h.totals.nt05, -4.50);
    EXPECT_DOUBLE_EQ(h.totals.vat5, -0.22);
    EXPECT_DOUBLE_EQ(h.totals.wartosc, -4.72);
    EXPECT_DOUBLE_EQ(h.wplacono, 0);
    EXPECT_EQ(h.oryginal, inv.nrStr);
    EXPECT_EQ(loadHeader(inv.numer, u"FA"_s)->jestdok, 1);
    const auto changes = correctionChanges(loadLines(inv.numer, u"FA"_s), loadLines(k.numer, u"KOR"_s), false);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_DOUBLE_EQ(changes[0].ilosc, -3);
    EXPECT_DOUBLE_EQ(changes[0].net, -4.50);
    EXPECT_DOUBLE_EQ(changes[1].ilosc, 0);
    expectClean();

    // The stored correction opened again and changed: 7 -> 8 puts one less back.
    {
        InvoiceEntry again = InvoiceEntry::existing(InvoiceSettings::read(), k.numer, u"KOR"_s);
        ASSERT_TRUE(again.isCorrection());
        again.changeLine(0, {8, {}, 0});
        saveInvoice(again);
        EXPECT_DOUBLE_EQ(stan(u"30001"_s), 92);
        const InvoiceHeader h2 = *loadHeader(k.numer, u"KOR"_s);
        EXPECT_DOUBLE_EQ(h2.totals.nt05, -3.00);
        EXPECT_EQ(count(u"tarn.dok_fakt"_s, u"korekta = 'KOR'"_s), 1);
        expectClean();
    }
    // The invoice cannot go while its correction exists (the correction's FK row is also the
    // newest movement of the flour, which is checked first); a correction cannot be corrected.
    EXPECT_EQ(deletionRefusal(inv.numer, u"FA"_s), warehouse::kOdmowaDokumentuSprzedazy);
    EXPECT_THROW(deleteInvoice(inv.numer, u"FA"_s), store::Refusal);
    EXPECT_THROW(startCorrection(k.numer, u"KOR"_s, InvoiceSettings::read(), kDzien), store::Refusal);
    // A second correction, then deleting one of the two: jestdok stays 1 until both are gone.
    CorrectionStart c2 = startCorrection(inv.numer, u"FA"_s, InvoiceSettings::read(), kDzien);
    EXPECT_FALSE(c2.warning.isEmpty());
    const SaveResult k2 = saveInvoice(c2.entry);
    deleteInvoice(k.numer, u"KOR"_s);
    EXPECT_EQ(loadHeader(inv.numer, u"FA"_s)->jestdok, 1);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 90);  // the second correction changed nothing
    deleteInvoice(k2.numer, u"KOR"_s);
    EXPECT_EQ(loadHeader(inv.numer, u"FA"_s)->jestdok, 0);
    expectClean();
}

TEST_F(InvoicesTest, CorrectionVatPerRateDiffersFromPerLineRounding) {
    // Three lines of 0.35 net at 23 %: per line VAT 0.08 each (0.24 in all), per rate 1.05 × 23 %
    // = 0.2415 -> 0.24; lowering each to 0.15 net: per line 0.03 each (0.09), per rate 0.45 ×
    // 23 % = 0.1035 -> 0.10. Per rate the change is -0.14; summing per-line changes gives -0.15.
    addProduct({u"20010"_s, u"A"_s, u"A"_s, 0.35, u"23"_s});
    addProduct({u"20011"_s, u"B"_s, u"B"_s, 0.35, u"23"_s});
    addProduct({u"20012"_s, u"C"_s, u"C"_s, 0.35, u"23"_s});
    const SaveResult inv = handInvoice({{u"20010"_s, 1}, {u"20011"_s, 1}, {u"20012"_s, 1}});
    CorrectionStart c = startCorrection(inv.numer, u"FA"_s, InvoiceSettings::read(), kDzien);
    for (InvoiceLine& l : c.entry.invoice().lines) l.cenaJ = 0.15;
    const SaveResult k = saveInvoice(c.entry);
    const InvoiceHeader h = *loadHeader(k.numer, u"KOR"_s);
    EXPECT_DOUBLE_EQ(h.totals.vat22, -0.14);
    double perLine = 0;
    for (const LineChangeFigures& f : correctionChanges(loadLines(inv.numer, u"FA"_s), loadLines(k.numer, u"KOR"_s), false))
        perLine += f.vatAmount;
    EXPECT_NEAR(perLine, -0.15, 1e-9);
    expectClean();
}

TEST_F(InvoicesTest, DeletingFreesNotesWithTheirOldPaidAmounts) {
    const qint64 n1 = approvedNote(kBuyer, {{u"20001"_s, 10, 0}});
    const qint64 n2 = approvedNote(kChainShop, {{u"20002"_s, 1, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET wplacono = 3.50 WHERE numer = :n"_s, {{u":n"_s, n1}});
    store::exec(u"UPDATE tarn.dok_dowod SET wplacono = 0 WHERE numer = :n"_s, {{u":n"_s, n2}});
    InvoiceEntry e = collectiveFor(n1);
    e.changeLine(e.addProduct(*productForInvoice(u"30001"_s)), {10, {}, 0});
    const SaveResult r = saveInvoice(e);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 90);
    EXPECT_EQ(claimedNotes(r.numer, u"FA"_s).size(), 2u);

    // A payment naming the invoice keeps it.
    store::exec(u"INSERT INTO tarn.dok_trans (id_w, id, typ, numer, dtyp, dnumer, dwplata) VALUES (1, 1, 'KP', 1, 'FVAT', :n, 1)"_s,
                {{u":n"_s, r.nrStr}});
    EXPECT_EQ(deletionRefusal(r.numer, u"FA"_s), QString::fromUtf8(kMsgMaPlatnosc));
    EXPECT_THROW(deleteInvoice(r.numer, u"FA"_s), store::Refusal);
    store::exec(u"DELETE FROM tarn.dok_trans"_s);

    deleteInvoice(r.numer, u"FA"_s);
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 0);
    EXPECT_EQ(count(u"tarn.poz_fakt"_s), 0);
    EXPECT_EQ(count(u"tarn.dok_fakt_dd"_s), 0);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"wystawiony = 1 OR nr_fa <> ''"_s), 0);
    EXPECT_DOUBLE_EQ(value(u"SELECT wplacono FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, n1}}).toDouble(), 3.50);
    EXPECT_DOUBLE_EQ(value(u"SELECT wplacono FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, n2}}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 100);
    expectClean();
    // The notes can be invoiced again.
    InvoiceEntry again = collectiveFor(n1);
    EXPECT_EQ(again.takenNotes().size(), 2u);
}

TEST_F(InvoicesTest, CopyingMakesUnpaidInvoicesOfTheWorkingDate) {
    const SaveResult a = handInvoice({{u"20001"_s, 3}});
    const SaveResult b = handInvoice({{u"30001"_s, 10}});
    const SaveResult c = handInvoice({{u"20002"_s, 1}});
    store::exec(u"UPDATE tarn.dok_fakt SET wplacono = wartosc, wplata_dd = wartosc"_s);  // paid through their notes
    // A correction is not offered for copying.
    CorrectionStart correction = startCorrection(a.numer, u"FA"_s, InvoiceSettings::read(), kDzien);
    saveInvoice(correction.entry);
    for (const CopySource& src : copySources()) EXPECT_EQ(src.korekta, u"FA"_s);
    const QDate later = kDzien.addDays(7);
    EXPECT_TRUE(copyInvoices(c.numer, a.numer, later).copied.empty());
    const CopyResult r = copyInvoices(a.numer, b.numer, later);
    ASSERT_TRUE(r.failures.isEmpty()) << r.failures.join(u"\n"_s).toStdString();
    ASSERT_EQ(r.copied.size(), 2u);
    EXPECT_EQ(r.copied[0].nrStr, u"4/2026"_s);
    EXPECT_EQ(r.copied[1].nrStr, u"5/2026"_s);
    const InvoiceHeader h = *loadHeader(r.copied[1].numer, u"FA"_s);
    EXPECT_EQ(h.dataW, later);
    EXPECT_EQ(h.termin, later.addDays(14));
    EXPECT_DOUBLE_EQ(h.wplacono, 0);
    EXPECT_DOUBLE_EQ(h.totals.wartosc, loadHeader(b.numer, u"FA"_s)->totals.wartosc);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 80);  // the copied flour line posted like a save
    expectClean();

    // A copy that cannot be posted is listed and the run goes on.
    store::exec(u"UPDATE tarn.towary SET stan = 5 WHERE indeks = '30001'"_s);
    store::exec(u"DELETE FROM tarn.historia"_s);
    const CopyResult r2 = copyInvoices(a.numer, c.numer, later);
    EXPECT_EQ(r2.copied.size(), 2u);
    ASSERT_EQ(r2.failures.size(), 1);
    EXPECT_TRUE(r2.failures[0].startsWith(u"Nie można skopiować faktury VAT nr: 2/2026 z powodu: "_s));
}

TEST_F(InvoicesTest, RegisterFiltersAndHeaderChange) {
    const SaveResult a = handInvoice({{u"30001"_s, 2}});
    handInvoice({{u"20001"_s, 2}});
    RegisterFilters f;
    f.nrStr = u"1/"_s;
    const GridQuery q = registerGridQuery(f);
    QSqlQuery rows = store::exec(q.sql, q.params);
    int n = 0;
    while (rows.next()) ++n;
    EXPECT_EQ(n, 1);
    // Moving the issue date into another year keeps the ledger rows with their invoice.
    changeHeader(a.numer, u"FA"_s, {QDate(2027, 1, 2), kDzien, kDzien, kDzien, 1, 0});
    EXPECT_EQ(count(u"tarn.historia"_s, u"nrdok = '1/2027'"_s), 1);
    expectClean();
    deleteInvoice(a.numer, u"FA"_s);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 100);
}

TEST_F(InvoicesTest, SalePeriodRefusesAnEarlierYear) {
    InvoiceEntry e = InvoiceEntry::newInvoice(InvoiceSettings::read(), kDzien);
    SalePeriod p = e.proposedPeriod();
    p.od = QDate(2025, 12, 20);
    try {
        e.setPeriod(p);
        FAIL();
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.field, u"od"_s);
    }
}

}  // namespace

namespace {

class EarlierYearTest : public InvoiceTest {};

TEST_F(EarlierYearTest, CorrectionOfAnEarlierYearsInvoiceReadsAndMarksThatYear) {
    base::run().firma = u"DEMO"_s;
    const SaveResult inv = handInvoice({{u"30001"_s, 10}});
    // Last year's database: this one as it stands, then the invoice is gone from this year's.
    const QString lastYear = store::Paths::companyYearDir(u"DEMO"_s, 2025);
    QDir().mkpath(lastYear);
    ASSERT_TRUE(QFile::copy(store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(u"DEMO"_s, 2026)),
                            store::databaseFileIn(store::Alias::Tarn, lastYear)));
    deleteInvoice(inv.numer, u"FA"_s);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 100);

    const InvoiceSettings s = InvoiceSettings::read();
    struct Refused {
        int year;
        const char* number;
        const char* message;
        const char* field;
    };
    for (const Refused& r : {Refused{2024, "1", kMsgBrakRoku, "rok"}, Refused{2025, "abc", kMsgZlyNumer, "numer"},
                             Refused{2025, "0", kMsgZlyNumer, "numer"}, Refused{2025, "99", kMsgBrakNumeru, "numer"}}) {
        SCOPED_TRACE(r.number);
        try {
            startEarlierYearCorrection(r.year, QString::fromLatin1(r.number), s, kDzien);
            ADD_FAILURE() << "not refused";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.message));
            EXPECT_EQ(e.field, QString::fromLatin1(r.field));
        }
    }
    {
        store::OtherYear other(u"DEMO"_s, 2025);
        ASSERT_TRUE(other.exists());
        EXPECT_THROW(store::exec(u"UPDATE "_s + other.alias() + u".dok_fakt SET jestdok = 5"_s), store::DbError);
    }
    EXPECT_FALSE(store::OtherYear(u"DEMO"_s, 2024).exists());

    CorrectionStart c = startEarlierYearCorrection(2025, u" 1 "_s, s, kDzien);
    ASSERT_EQ(c.entry.invoice().lines.size(), 1u);
    EXPECT_EQ(c.entry.mode(), EntryMode::CorrectionEarlierYear);
    c.entry.changeLine(0, {7, {}, 0});
    const SaveResult k = saveInvoice(c.entry);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 103);  // the three returned come back to this year's stock
    EXPECT_EQ(loadHeader(k.numer, u"KOR"_s)->oryginal, inv.nrStr);
    {
        store::OtherYear other(u"DEMO"_s, 2025);
        EXPECT_EQ(loadInvoiceFrom(other.alias(), inv.numer, u"FA"_s)->header.jestdok, 1);
    }
    expectClean();
    // Opened again from the register, the correction finds its invoice in last year's database.
    EXPECT_EQ(InvoiceEntry::existing(s, k.numer, u"KOR"_s).original().lines.size(), 1u);
    deleteInvoice(k.numer, u"KOR"_s);
    EXPECT_DOUBLE_EQ(stan(u"30001"_s), 100);
    {
        store::OtherYear other(u"DEMO"_s, 2025);
        EXPECT_EQ(loadInvoiceFrom(other.alias(), inv.numer, u"FA"_s)->header.jestdok, 0);
    }
}

// The check finds each fault an invoice can be left with.
TEST_F(InvoicesTest, ConsistencyCheckFindsInvoiceFaults) {
    const qint64 n = approvedNote(kBuyer, {{u"20001"_s, 10, 0}});
    InvoiceEntry e = collectiveFor(n);
    e.changeLine(e.addProduct(*productForInvoice(u"30001"_s)), {10, {}, 0});
    saveInvoice(e);
    expectClean();
    struct Fault {
        const char* name;
        QString sql;
        QString expected;  // part of the violation
    };
    const Fault faults[] = {
        {"bucket changed", u"UPDATE tarn.dok_fakt SET nt05 = nt05 + 1"_s, u"niezgodne z pozycjami"_s},
        {"line changed", u"UPDATE tarn.poz_fakt SET ilosc = 11 WHERE nr_towar = '30001'"_s, u"towar 30001"_s},
        {"posting gone", u"DELETE FROM tarn.historia WHERE typ = 'FA'"_s, u"towar 30001"_s},
        {"note names no invoice", u"UPDATE tarn.dok_fakt SET nr_str = '9/2026'"_s, u"nieistniejącą fakturę"_s},
        {"posting of no invoice", u"UPDATE tarn.historia SET nrdok = '7/2026' WHERE typ = 'FA'"_s, u"brak takiego dokumentu"_s},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        store::Transaction tx;  // rolled back at the end of the case
        store::exec(f.sql);
        const store::CheckReport r = fullCheck();
        EXPECT_TRUE(r.violations.join(u"\n"_s).contains(f.expected)) << r.violations.join(u"\n"_s).toStdString();
    }
    expectClean();
}

}  // namespace

namespace {

class InvoiceLinesTest : public InvoiceTest {};

TEST_F(InvoiceLinesTest, LineFormAndDeletionRefusals) {
    addProduct({u"30005"_s, u"DRZ"_s, u"Drożdże"_s, 4.00, u"5"_s, u"S"_s, u"TAK"_s, 40});
    addProduct({u"20005"_s, u"BUL"_s, u"Bułka"_s, 0.50, u"5"_s, u"G"_s, u"TAK"_s, 500});
    const qint64 n = approvedNote(kBuyer, {{u"20005"_s, 10, 0}});
    InvoiceEntry e = collectiveFor(n);
    ASSERT_EQ(e.invoice().lines.size(), 1u);
    // A stock-kept line taken from a note can be neither changed nor deleted.
    EXPECT_EQ(e.lineRefusal(0, false), warehouse::kOdmowaPozycjiZDowodu);
    EXPECT_THROW(e.removeLine(0), store::Refusal);
    // A raw material needs its lot, and no more than the lot holds.
    const size_t at = e.addProduct(*productForInvoice(u"30005"_s));
    struct Case {
        const char* name;
        LineChange change;
        const char* message;
        const char* field;
    };
    for (const Case& c : {Case{"no lot", {5, {}, 0}, kMsgWybierzPartie, "partia"},
                          Case{"above the lot", {6, u"P1"_s, 5}, kMsgPonadStanPartii, "ilosc"}}) {
        SCOPED_TRACE(c.name);
        try {
            e.changeLine(at, c.change);
            ADD_FAILURE() << "not refused";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(r.field, QString::fromLatin1(c.field));
        }
    }
    e.changeLine(at, {5, u"P1"_s, 5});
    EXPECT_EQ(e.invoice().lines[at].partia, u"P1"_s);
    const SaveResult r = saveInvoice(e);
    EXPECT_EQ(value(u"SELECT partia FROM tarn.historia WHERE typ = 'FA'"_s).toString(), u"P1"_s);
    EXPECT_DOUBLE_EQ(stan(u"30005"_s), 35);

    // The posted line deleted on screen gives its stock back only when the invoice is saved.
    InvoiceEntry again = InvoiceEntry::existing(InvoiceSettings::read(), r.numer, u"FA"_s);
    again.removeLine(1);
    EXPECT_DOUBLE_EQ(stan(u"30005"_s), 35);
    saveInvoice(again);
    EXPECT_DOUBLE_EQ(stan(u"30005"_s), 40);
    EXPECT_EQ(count(u"tarn.historia"_s, u"typ = 'FA'"_s), 0);
    expectClean();

    // An invoice without lines.
    InvoiceEntry empty = InvoiceEntry::newInvoice(InvoiceSettings::read(), kDzien);
    EXPECT_EQ(empty.lineRefusal(0, false), QString::fromUtf8(kMsgBrakPozycjiEdycja));
    EXPECT_EQ(empty.lineRefusal(0, true), QString::fromUtf8(kMsgBrakPozycjiUsun));
}

TEST_F(InvoiceLinesTest, StandingOrderOfTheCourse) {
    addProduct({u"20006"_s, u"RGL"_s, u"Rogal"_s, 1.00, u"5"_s, u"G"_s, u"NIE"_s, 0, 2});
    addOrder(u"zamowienia"_s, kBuyer, u"20006"_s, {4, 0, 3, 0, 0, 0});
    addOrder(u"zamowienia"_s, kBuyer, u"20001"_s, {1, 0, 0, 0, 0, 0});
    InvoiceEntry e = InvoiceEntry::newInvoice(InvoiceSettings::read(), kDzien);
    e.setBuyer(*buyerOf(kBuyer));
    const auto [fill, prices] = e.fillFromStandingOrder(*orders::orderSetOfTable(u"zamowienia"_s), 3);
    EXPECT_EQ(fill.added, 1);
    ASSERT_EQ(e.invoice().lines.size(), 1u);
    EXPECT_DOUBLE_EQ(e.invoice().lines[0].ilosc, 6);  // 3 × ile_jm 2
    EXPECT_TRUE(e.invoice().lines[0].zmiany);
    EXPECT_DOUBLE_EQ(e.invoice().lines[0].roznica, 0);
}

}  // namespace

namespace {

// A stored invoice filled again from notes keeps its own notes, takes new ones of the period
// and gives up those the period no longer covers, each with its paid amount as before.
TEST_F(InvoicesTest, StoredInvoiceFilledAgainFromNotes) {
    const qint64 early = approvedNote(kBuyer, {{u"20001"_s, 2, 0}});
    const qint64 mid = approvedNote(kBuyer, {{u"20001"_s, 3, 0}});
    store::exec(u"UPDATE tarn.dok_dowod SET data = :d, wplacono = 1.25 WHERE numer = :n"_s,
                {{u":d"_s, kDzien.addDays(-20).toString(Qt::ISODate)}, {u":n"_s, early}});
    setKonfig("ddokres", 0);
    InvoiceEntry e = collectiveFor(mid);
    const SaveResult r = saveInvoice(e);
    ASSERT_EQ(claimedNotes(r.numer, u"FA"_s).size(), 2u);
    const qint64 late = approvedNote(kBuyer, {{u"20001"_s, 4, 0}});

    setKonfig("ddokres", 1);
    InvoiceEntry again = InvoiceEntry::existing(InvoiceSettings::read(), r.numer, u"FA"_s);
    again.setPeriod({kDzien.addDays(-6), kDzien, kDzien, kDzien.addDays(14), AutoFill::Notes});
    again.fillFromNotes();
    ASSERT_EQ(again.invoice().lines.size(), 1u);
    EXPECT_DOUBLE_EQ(again.invoice().lines[0].ilosc, 7);  // mid and late; early is out of the period
    saveInvoice(again);
    const auto claimed = claimedNotes(r.numer, u"FA"_s);
    ASSERT_EQ(claimed.size(), 2u);
    EXPECT_EQ(count(u"tarn.dok_dowod"_s, u"wystawiony = 1 AND nr_fa = :s"_s, {{u":s"_s, r.nrStr}}), 2);
    EXPECT_EQ(value(u"SELECT wystawiony FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, late}}).toInt(), 1);
    EXPECT_EQ(value(u"SELECT wystawiony FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, early}}).toInt(), 0);
    EXPECT_DOUBLE_EQ(value(u"SELECT wplacono FROM tarn.dok_dowod WHERE numer = :n"_s, {{u":n"_s, early}}).toDouble(), 1.25);
    expectClean();
}

}  // namespace
