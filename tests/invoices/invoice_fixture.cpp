/*
 * Sets up the company data shared by the invoice tests on top of the delivery-note fixture, and
 * offers helpers that go through the same calls the program uses. SetUp runs the base setup first,
 * then fixes the working date and year, adds the FA and KOR series, three contractors and four
 * products, and lifts the catalogue counters. approvedNote and handInvoice produce documents
 * through the delivery and invoice functions. expectClean turns the full consistency check into a
 * test failure that lists each violation.
 */
#include "invoice_fixture.h"

#include "base/numbering.h"
#include "base/run_state.h"
#include "delivery/approval.h"
#include "delivery/notes.h"
#include "maintenance/consistency.h"
#include "store/connection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace invoice_test {

void InvoiceTest::SetUp() {
    DeliveryTest::SetUp();
    base::run().dataPracy = kDzien;
    base::run().rok = 2026;
    setKonfig("vvat", 1);
    base::addSeries(u"FA"_s, 1, u"SYSTEM"_s);
    base::addSeries(u"KOR"_s, 1, u"SYSTEM"_s);
    // kBuyer's ile_dni of 14 is what the forms tests see as the due date kDzien + 14, and its
    // sposob 1 is shown in the register panel as PRZELEW.
    addContractor(kBuyer, u"SIEC"_s, u"Sieć Sklepów"_s, 0, {{u"ile_dni"_s, 14}, {u"sposob"_s, 1}, {u"pl_dd"_s, 1}});
    // platnik makes kBuyer the payer, so invoices made from this shop's notes go to the buyer.
    addContractor(kChainShop, u"SKLEP2"_s, u"Sklep sieci"_s, 0, {{u"platnik"_s, kBuyer}});
    addContractor(10003, u"INNY"_s, u"Inny sklep"_s);
    addProduct({u"20001"_s, u"CHL"_s, u"Chleb"_s, 2.00, u"5"_s, u"G"_s, u"NIE"_s, 0});
    addProduct({u"20002"_s, u"TRT"_s, u"Tort"_s, 12.35, u"23"_s, u"G"_s, u"NIE"_s, 0});
    // The two stock-kept products start at 100 and 50; the tests check 30001 against its 100.
    addProduct({u"30001"_s, u"MAK"_s, u"Mąka"_s, 1.50, u"5"_s, u"T"_s, u"TAK"_s, 100});
    addProduct({u"30002"_s, u"CUK"_s, u"Cukier"_s, 3.10, u"23"_s, u"T"_s, u"TAK"_s, 50});
    // The catalogue counters stand above every key the tests use.
    setCounter("kontr", 10100);
    setCounter("wyrob", 20100);
    setCounter("towar", 30100);
    setCounter("surowiec", 30100);
}

qint64 InvoiceTest::approvedNote(qint64 kontrahent, const std::vector<Typed>& lines) {
    const qint64 n = saveNote(kontrahent, lines);
    // A note goes through propose, input and approve on kDzien. The EXPECT lets the test go on and
    // prints the refusal message if approval fails.
    const delivery::ApprovalResult r = delivery::approveNote(delivery::inputFrom(delivery::proposeApproval(n, kDzien)));
    EXPECT_EQ(r.outcome, delivery::ApprovalOutcome::Approved) << r.message.toStdString();
    return n;
}

invoices::SaveResult InvoiceTest::handInvoice(const std::vector<std::pair<QString, double>>& lines, const QString& partia) {
    invoices::InvoiceEntry e = invoices::InvoiceEntry::newInvoice(invoices::InvoiceSettings::read(), kDzien);
    e.setBuyer(*invoices::buyerOf(kBuyer));
    for (const auto& [indeks, ilosc] : lines) {
        const size_t at = e.addProduct(*invoices::productForInvoice(indeks));
        e.changeLine(at, {ilosc, partia, 1e9});
    }
    return invoices::saveInvoice(e);
}

store::CheckReport InvoiceTest::fullCheck() { return maintenance::checkConsistency(); }

void InvoiceTest::expectClean() {
    const store::CheckReport r = fullCheck();
    // Each violation is placed on its own line of the failure message.
    EXPECT_TRUE(r.clean()) << r.violations.join(u"\n"_s).toStdString();
}

}  // namespace invoice_test
