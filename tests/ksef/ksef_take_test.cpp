// Suppliers' invoices from the inbox taken into purchases: matching, units, lots, totals, the
// KSeF number kept, corrections, and one purchase per invoice even from two processes.
#include "base/run_state.h"
#include "ksef/ksef_fixture.h"
#include "ksef/ksef_standin.h"
#include "ksef/receive.h"
#include "ksef/receive_purchase.h"
#include "ksef/standin_receive.h"
#include "maintenance/consistency.h"
#include "store/connection.h"
#include "support/child.h"
#include "support/rows.h"
#include "warehouse/ledger.h"

#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ksef_test::SupplierInvoice;
using ksef_test::SupplierLine;

namespace {

constexpr char kToken[] = "20260101-EC-0123456789-ABCDEF0123-77|nip-5260250995|0f0e0d0c0b0a09080706050403020100";
constexpr char kMill[] = "7770001128";
constexpr char kDairy[] = "9510002356";
const QDate kReg{2026, 3, 2};

SupplierLine flour(double kg, const QString& lot = u"M-2026-03"_s) {
    return {u"Mąka pszenna typ 650"_s, u"M650"_s, u"5901234123457"_s, u"kg"_s, kg, 2.15, 0, u"5"_s, false, lot};
}
SupplierLine yeast(double packs) { return {u"Drożdże"_s, u"DR1"_s, {}, u"opak"_s, packs, 4.00, 0, u"8"_s, false, u"D-7"_s}; }
SupplierLine sugar(double kg) { return {u"Cukier biały"_s, {}, {}, u"kg"_s, kg, 3.10, 10.00, u"23"_s, false, {}}; }

// Fills what the warehouse adds at the receipt: the lot where the invoice named none and the
// packaging's state.
void fillReceipt(warehouse::Purchase& p) {
    for (warehouse::PurchaseLine& l : p.lines) {
        if (l.partia.isEmpty()) l.partia = u"L-"_s + l.indeks;
        l.opakowanie = u"dobry"_s;
    }
}

class KsefTakeTest : public ksef_test::KsefTest {
protected:
    void SetUp() override {
        KsefTest::SetUp();
        base::run().dataPracy = kReg;
        standIn.addToken(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
        addProduct({u"35001"_s, u"MAKA"_s, u"Mąka pszenna typ 650"_s, 0, u"5"_s, u"S"_s, u"TAK"_s, 0});
        addProduct({u"35002"_s, u"DROZ"_s, u"Drożdże piekarskie"_s, 0, u"8"_s, u"S"_s, u"TAK"_s, 0});
        addProduct({u"35003"_s, u"CUKR"_s, u"Cukier biały"_s, 0, u"23"_s, u"S"_s, u"TAK"_s, 0});
        addProduct({u"45010"_s, u"FOL"_s, u"Folia spożywcza"_s, 0, u"23"_s, u"O"_s, u"TAK"_s, 0});
        store::exec(u"UPDATE tarn.towary SET jm = 'kg' WHERE indeks IN ('35001', '35002', '35003')"_s);
        store::exec(u"UPDATE tarn.towary SET ean = '5901234123457' WHERE indeks = '35001'"_s);
        store::exec(u"UPDATE tarn.towary SET jm_z = 'opak', ile_jm = 2 WHERE indeks = '35002'"_s);  // 1 kg = 2 packs
        test_support::addContractor(501, u"MLYN"_s, u"Młyn Zbożowy"_s, {{u"nip"_s, u"PL 777-000-11-28"_s}, {u"dostawca"_s, 1}});
        test_support::setCounter("zakup", 17);
        test_support::setCounter("kontr", 10100);
        test_support::setCounter("surowiec", 35100);
        test_support::setCounter("opakowanie", 45100);
    }
    ksef::SendSettings settings() const {
        ksef::SendSettings s;
        s.endpoint.baseUrl = standIn.baseUrl();
        s.endpoint.caFile = standIn.caFile();
        s.endpoint.pollPauseMs = 10;
        s.nip = QString::fromLatin1(kSellerNip);
        s.token = QString::fromLatin1(kToken);
        return s;
    }
    // The invoice put in the system and fetched into the inbox; its KSeF number.
    QString received(const SupplierInvoice& inv) {
        const QString k = receive.add(ksef_test::supplierXml(inv));
        ksef::synchronise(settings(), 2026);
        EXPECT_FALSE(ksef::receivedXml(k).isEmpty());
        return k;
    }
    static SupplierInvoice millInvoice(const QString& number, std::vector<SupplierLine> lines) {
        SupplierInvoice inv;
        inv.sellerNip = QString::fromLatin1(kMill);
        inv.number = number;
        inv.issueDate = kReg;
        inv.lines = std::move(lines);
        return inv;
    }
    static double lotBalance(const QString& indeks, const QString& partia) {
        for (const warehouse::OpenLot& l : warehouse::openLots(indeks))
            if (l.partia.trimmed() == partia) return l.stanpartii;
        return 0;
    }
    static void expectClean() {
        const store::CheckReport r = maintenance::checkConsistency();
        EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
    }
    static QString refusalOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const store::Refusal& r) {
            return r.text();
        }
        return {};
    }

    ksef_test::StandIn standIn;
    ksef_test::ReceiveStandIn receive{standIn};
};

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
    const ksef::TakeDraft bags = ksef::prepareTakeover(received(millInvoice(u"FV 9/2026"_s, {sack})));
    const QString unit = refusalOf([&] { ksef::purchaseOf(bags, kReg); });
    EXPECT_TRUE(unit.contains(u"w jednostce „worek”"_s)) << unit.toStdString();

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
