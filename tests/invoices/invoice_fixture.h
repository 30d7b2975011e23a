#pragma once
// A company database for the invoice tests: the delivery-note fixture with the invoice series,
// a buyer, a chain shop paid for by that buyer, products of 5 % and 23 % (one kept in stock),
// and helpers that make approved notes and invoices.
#include "delivery/delivery_fixture.h"
#include "invoices/invoices.h"

namespace invoice_test {

using delivery_test::kDzien;

class InvoiceTest : public delivery_test::DeliveryTest {
protected:
    void SetUp() override;

    // A note typed, saved and approved; returns its number.
    static qint64 approvedNote(qint64 kontrahent, const std::vector<Typed>& lines);
    // A hand-typed invoice for the buyer with (product, quantity) lines, saved.
    static invoices::SaveResult handInvoice(const std::vector<std::pair<QString, double>>& lines,
                                            const QString& partia = {});
    // The whole consistency check of the company database.
    static store::CheckReport fullCheck();
    static void expectClean();

    static constexpr qint64 kBuyer = 10001;
    static constexpr qint64 kChainShop = 10002;
};

}  // namespace invoice_test
