#pragma once
// A company database holding a few documents of March 2026 for the report and export tests: an
// invoice with finished goods and packaging, its correction 10 -> 8 of one line, a purchase with a
// cost and a raw-material position, and a cash report with a receipt and a hand-entered payment.
#include "support/fixture.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace reports_test {

inline const QDate kDzien(2026, 3, 10);

class ReportsTest : public test_support::StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The accounts of the configuration and the two contractors (5 the shop, 7 the mill).
    static void addAccountsAndContractors();
    // Invoice 12 (FA, "12/2026"): Chleb wiejski 10 × 4.50 at 5 %, Bułka kajzerka 100 × 0.60 at 5 %,
    // Skrzynka (packaging) 2 × 12.50 at 23 %; paid 50.
    static void addInvoice();
    // Correction 1 ("1/K/2026") of invoice 12: the bread 10 -> 8, the rest unchanged.
    static void addCorrection();
    // Purchase 4 of costs: Usługa transportowa (cost) 1 × 100 at 23 %, Mąka żytnia 720 (S) 50 × 2.10 at 5 %.
    static void addPurchase();
    // Cash report 2 of 5 March: KP 141 from contractor 5, KW 80 entered by hand (contractor 99999).
    static void addCashReport();
    // An invoice header with lines: each line (nr_towar, nzw_towar, rodzaj, vat, ilosc, cena_j).
    struct Line {
        QString indeks, nazwa, rodzaj, vat;
        double ilosc = 0, cena = 0;
    };
    static void addSalesDocument(const QVariantMap& header, const std::vector<Line>& lines);
};

}  // namespace reports_test
