// Suppliers' invoices from the inbox taken into purchases: matching, units, lots, totals, the
// KSeF number kept, corrections, and one purchase per invoice even from two processes.
#include "ksef/receive_fixture.h"
#include "support/child.h"

#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ksef_test::SupplierInvoice;
using ksef_test::SupplierLine;

namespace {

using namespace ksef_test;
using KsefTakeTest = ReceiveFixture;

TEST_F(KsefTakeTest, AnInvoiceBecomesAPurchaseEqualToItsTotalsWithItsLotsInTheLedgerAndItsProductsRemembered) {
    const SupplierInvoice inv = millInvoice(u"FV 101/2026"_s, {flour(500), yeast(10), sugar(100)});
    const QString k = received(inv);

    ksef::TakeDraft d = ksef::prepareTakeover(k);
    EXPECT_EQ(d.supplier, 501);
    ASSERT_EQ(d.lines.size(), 3u);
    // Nothing remembered yet: the flour is proposed by its GTIN, the sugar by its name; the yeast's
    // name is not the product's, the user chooses it.
    EXPECT_EQ(d.lines[0].indeks, u"35001"_s);
    EXPECT_EQ(d.lines[0].matchedBy, u"propozycja"_s);
    EXPECT_TRUE(d.lines[1].indeks.isEmpty());
    EXPECT_EQ(d.lines[2].indeks, u"35003"_s);
    EXPECT_TRUE(refusalOf([&] { ksef::purchaseOf(d, kReg); }).contains(u"nie ma przypisanego towaru"_s));
    ksef::chooseProduct(d, 1, u"35002"_s);
    EXPECT_DOUBLE_EQ(d.lines[1].ilosc, 5);  // 10 packs of half a kilogram
    EXPECT_DOUBLE_EQ(d.lines[1].cena, 8);

    warehouse::Purchase p = ksef::purchaseOf(d, kReg);
    EXPECT_EQ(p.header.typDok, warehouse::typdok::Surowiec);
    EXPECT_EQ(p.header.numer, u"FV 101/2026"_s);
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0].partia, u"M-2026-03"_s);  // the supplier's lot from the invoice
    EXPECT_DOUBLE_EQ(p.lines[2].cena, 3.0);         // 310.00 less the 10.00 discount, per kg
    // A raw material's line needs its lot and packaging state before the save.
    EXPECT_TRUE(refusalOf([&] { ksef::takeIntoPurchase(d, p, u"anna"_s, kReg, false); }).contains(u"musi być wypełnione"_s));
    fillReceipt(p);
    const qint64 nr = ksef::takeIntoPurchase(d, p, u"anna"_s, kReg, false);

    const ksef_test::SupplierTotals t = ksef_test::supplierTotals(inv);
    const std::optional<warehouse::PurchaseHeader> h = warehouse::loadPurchaseHeader(nr);
    ASSERT_TRUE(h);
    EXPECT_DOUBLE_EQ(h->totals.netto, t.net);
    EXPECT_DOUBLE_EQ(h->totals.podatek, t.vat);
    EXPECT_DOUBLE_EQ(h->totals.brutto, t.gross);
    EXPECT_EQ(ksef::purchaseKsefNumber(nr), k);
    EXPECT_DOUBLE_EQ(lotBalance(u"35001"_s, u"M-2026-03"_s), 500);
    EXPECT_DOUBLE_EQ(lotBalance(u"35002"_s, u"D-7"_s), 5);
    EXPECT_DOUBLE_EQ(lotBalance(u"35003"_s, u"L-35003"_s), 100);
    expectClean();

    // Taken once: a second time is refused with the purchase's number.
    EXPECT_TRUE(refusalOf([&] { ksef::prepareTakeover(k); }).contains(u"jest już przyjęta do zakupu 17/2026"_s));

    // The next invoice of the mill: every line by what was remembered, GTIN, index and name.
    const QString k2 = received(millInvoice(u"FV 102/2026"_s, {flour(100), yeast(4), sugar(20)}));
    const ksef::TakeDraft d2 = ksef::prepareTakeover(k2);
    ASSERT_EQ(d2.lines.size(), 3u);
    const QStringList by{d2.lines[0].matchedBy, d2.lines[1].matchedBy, d2.lines[2].matchedBy};
    EXPECT_EQ(by, (QStringList{u"gtin"_s, u"indeks"_s, u"nazwa"_s}));
    EXPECT_EQ(d2.lines[1].indeks, u"35002"_s);
}

TEST_F(KsefTakeTest, WhatCannotBeTakenIsRefusedInPolishAndADifferenceMustBeAccepted) {
    SupplierInvoice eur = millInvoice(u"INV-7"_s, {flour(10)});
    eur.currency = u"EUR"_s;
    EXPECT_TRUE(refusalOf([&] { ksef::prepareTakeover(received(eur)); }).contains(u"w walucie EUR"_s));

    SupplierLine sack = flour(4);
    sack.unit = u"worek"_s;
    store::exec(u"UPDATE tarn.towary SET jm_z = 'kg' WHERE indeks = '35001'"_s);  // bought as it is stocked
    const ksef::TakeDraft bags = ksef::prepareTakeover(received(millInvoice(u"FV 9/2026"_s, {sack})));
    const QString unit = refusalOf([&] { ksef::purchaseOf(bags, kReg); });
    EXPECT_TRUE(unit.contains(u"w jednostce „worek”, a towar MAKA „Mąka pszenna typ 650” jest w „kg” –"_s)) << unit.toStdString();
    // Left out, the line is typed by hand in the editor; the rest of the invoice is taken.
    ksef::TakeDraft withSugar = ksef::prepareTakeover(received(millInvoice(u"FV 11/2026"_s, {sack, sugar(10)})));
    ksef::skipLine(withSugar, 0, true);
    const warehouse::Purchase rest = ksef::purchaseOf(withSugar, kReg);
    ASSERT_EQ(rest.lines.size(), 1u);
    EXPECT_EQ(rest.lines[0].indeks, u"35003"_s);

    SupplierInvoice mixed = millInvoice(u"FV 10/2026"_s, {flour(10), {u"Folia spożywcza"_s, {}, {}, u"szt"_s, 2, 5, 0, u"23"_s, false, {}}});
    store::exec(u"UPDATE tarn.towary SET jm = 'szt' WHERE indeks = '45010'"_s);
    const QString kinds = refusalOf([&] { ksef::purchaseOf(ksef::prepareTakeover(received(mixed)), kReg); });
    EXPECT_TRUE(kinds.contains(u"jeden rodzaj"_s)) << kinds.toStdString();

    // A dairy nobody knows: a new contractor proposed from the invoice; the totals must agree.
    SupplierInvoice dairy = millInvoice(u"M/55/2026"_s, {flour(10)});
    dairy.sellerNip = QString::fromLatin1(kDairy);
    dairy.sellerName = u"Mleczarnia Łąkowa"_s;
    const QString k = received(dairy);
    const ksef::TakeDraft d = ksef::prepareTakeover(k);
    EXPECT_EQ(d.supplier, 0);
    EXPECT_EQ(d.newSupplier.text(u"nazwa1"_s), u"Mleczarnia Łąkowa"_s);
    warehouse::Purchase p = ksef::purchaseOf(d, kReg);
    fillReceipt(p);
    p.lines[0].cena = 2.16;  // typed over in the editor
    const QString diff = refusalOf([&] { ksef::takeIntoPurchase(d, p, u"anna"_s, kReg, false); });
    EXPECT_TRUE(diff.contains(u"netto 0,10 zł"_s)) << diff.toStdString();
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 0);
    const qint64 nr = ksef::takeIntoPurchase(d, p, u"anna"_s, kReg, true);
    const std::optional<warehouse::PurchaseHeader> h = warehouse::loadPurchaseHeader(nr);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->nip, QString::fromLatin1(kDairy));
    EXPECT_EQ(store::scalar(u"SELECT nazwa1 FROM tarn.kontrah WHERE numer = :n"_s, {{u":n"_s, h->nrKontr}}).toString().trimmed(),
              u"Mleczarnia Łąkowa"_s);
    expectClean();
}

TEST_F(KsefTakeTest, ASuppliersCorrectionBecomesACorrectionOfThePurchasePostingOnlyItsChange) {
    const SupplierInvoice inv = millInvoice(u"FV 201/2026"_s, {flour(500)});
    const QString k = received(inv);
    ksef::TakeDraft d = ksef::prepareTakeover(k);
    warehouse::Purchase p = ksef::purchaseOf(d, kReg);
    fillReceipt(p);
    const qint64 original = ksef::takeIntoPurchase(d, p, u"anna"_s, kReg, false);

    SupplierInvoice kor = millInvoice(u"FK 3/2026"_s, {flour(500), flour(400)});
    kor.lines[0].before = true;
    kor.correctedNumber = inv.number;
    kor.correctedKsef = k;
    kor.correctedDate = kReg;
    const QString kk = received(kor);
    const ksef::TakeDraft c = ksef::prepareTakeover(kk);
    EXPECT_EQ(c.corrected, original);
    warehouse::Purchase unused;
    const qint64 nr = ksef::takeIntoPurchase(c, unused, u"anna"_s, kReg, false);
    EXPECT_NE(nr, original);
    EXPECT_EQ(ksef::purchaseKsefNumber(nr), kk);
    EXPECT_DOUBLE_EQ(store::scalar(u"SELECT stan FROM tarn.towary WHERE indeks = '35001'"_s).toDouble(), 400);
    EXPECT_EQ(test_support::count(u"historia"_s, u"indeks = '35001' AND typ = 'ZK'"_s), 1);
    EXPECT_DOUBLE_EQ(lotBalance(u"35001"_s, u"M-2026-03"_s), 400);
    expectClean();
}

// A workstation taking one invoice into a purchase, every line already known.
[[maybe_unused]] test_support::ChildMode takeChild("ksef-take", [](const QStringList& args) {
    test_support::openRootInChild(args.value(0));
    base::run().dataPracy = kReg;
    try {
        ksef::TakeDraft d = ksef::prepareTakeover(args.value(1));
        warehouse::Purchase p = ksef::purchaseOf(d, kReg);
        fillReceipt(p);
        const qint64 nr = ksef::takeIntoPurchase(d, p, u"stanowisko"_s, kReg, false);
        std::printf("ZAPISANO %lld\n", static_cast<long long>(nr));
    } catch (const store::Refusal& r) {
        std::printf("ODMOWA %s\n", r.text().toUtf8().constData());
    }
    std::fflush(stdout);
    return 0;
});

TEST_F(KsefTakeTest, TwoProcessesTakingOneInvoiceMakeOnePurchase) {
    const QString k = received(millInvoice(u"FV 301/2026"_s, {flour(100)}));
    store::Db::shutdown();
    QProcess a, b;
    test_support::startChild(a, u"ksef-take"_s, {root_.root(), k});
    test_support::startChild(b, u"ksef-take"_s, {root_.root(), k});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    const QString out = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
    test_support::openRootInChild(root_.root());
    EXPECT_EQ(out.count(u"ZAPISANO"_s), 1) << out.toStdString();
    EXPECT_EQ(out.count(u"ODMOWA"_s), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(u"jest już przyjęta do zakupu 17/2026"_s)) << out.toStdString();
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 1);
    EXPECT_DOUBLE_EQ(store::scalar(u"SELECT stan FROM tarn.towary WHERE indeks = '35001'"_s).toDouble(), 100);
    expectClean();
}

}  // namespace
