#pragma once
// A company database for taking suppliers' invoices into purchases: raw materials (one bought in
// packs of half a kilogram), packaging, the mill as a known supplier, the stand-in with its
// receiving side, and the suppliers' invoices the tests put into it and fetch into the inbox.
#include "base/run_state.h"
#include "ksef/ksef_fixture.h"
#include "ksef/ksef_standin.h"
#include "ksef/receive.h"
#include "ksef/receive_purchase.h"
#include "ksef/standin_receive.h"
#include "maintenance/consistency.h"
#include "store/connection.h"
#include "support/rows.h"
#include "warehouse/ledger.h"

#include <gtest/gtest.h>

namespace ksef_test {

using namespace Qt::StringLiterals;

inline constexpr char kMill[] = "7770001128";
inline constexpr char kDairy[] = "9510002356";
inline const QDate kReg{2026, 3, 2};

inline SupplierLine flour(double kg, const QString& lot = u"M-2026-03"_s) {
    return {u"Mąka pszenna typ 650"_s, u"M650"_s, u"5901234123457"_s, u"kg"_s, kg, 2.15, 0, u"5"_s, false, lot};
}
inline SupplierLine yeast(double packs) { return {u"Drożdże"_s, u"DR1"_s, {}, u"opak"_s, packs, 4.00, 0, u"8"_s, false, u"D-7"_s}; }
inline SupplierLine sugar(double kg) { return {u"Cukier biały"_s, {}, {}, u"kg"_s, kg, 3.10, 10.00, u"23"_s, false, {}}; }

// An invoice of the mill for the bakery, issued on the registration day.
inline SupplierInvoice millInvoice(const QString& number, std::vector<SupplierLine> lines) {
    SupplierInvoice inv;
    inv.sellerNip = QString::fromLatin1(kMill);
    inv.number = number;
    inv.issueDate = kReg;
    inv.lines = std::move(lines);
    return inv;
}

// Fills what the warehouse adds at the receipt: the lot where the invoice named none and the
// packaging's state.
inline void fillReceipt(warehouse::Purchase& p) {
    for (warehouse::PurchaseLine& l : p.lines) {
        if (l.partia.isEmpty()) l.partia = u"L-"_s + l.indeks;
        l.opakowanie = u"dobry"_s;
    }
}

class ReceiveFixture : public ksef_test::KsefTest {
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

}  // namespace ksef_test
