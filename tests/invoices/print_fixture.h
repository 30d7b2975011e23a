#pragma once
// A small bakery for the invoice printouts: the configuration of the printout, a buyer who was
// renamed after being invoiced, a handful of products of every kind and VAT code, and invoices,
// corrections and delivery notes inserted directly as rows.
#include "delivery/delivery_fixture.h"
#include "print/printing.h"

#include <QStringList>

namespace invoice_print_test {

struct Line {
    QString indeks;
    double ilosc = 0;
    double cenaJ = 0;
    double zwrot = 0;
};

struct Invoice {
    qint64 numer = 0;
    QString nrStr;
    QString korekta = QStringLiteral("FA");
    QString oryginal{};
    qint64 nrKontr = 10001;
    QDate dataW = QDate(2026, 3, 2);
    double wplacono = 0;
    double rabat = 0;
    bool plDd = false;
    std::vector<Line> lines;
};

class InvoicePrintTest : public delivery_test::DeliveryTest {
protected:
    void SetUp() override;

    // Inserts the header and the lines (name, PKWiU, unit, VAT code, kind and code from the
    // product) and stores the header's totals as the invoice form computes them from all its
    // lines (for a correction: the lines minus the corrected invoice's).
    static void addInvoice(const Invoice& inv);
    // The invoice 7/2026 of the buyer 10001: bread at 5 %, rolls at a special price with four
    // decimals, a bun at 8 %, juice at 23 %, water exempt ("zw"), crates of packaging; paid 100
    // through the three delivery notes it was made from.
    static void addInvoice7();
    // The correction 1/KOR/2026 of 7/2026 that lowers the bread by 20 and the buns by 5.
    static void addLoweringCorrection();
    static void addNote(qint64 numer, const QString& nrFa, double wartosc, double wplacono, bool plDd = true,
                        qint64 kontrahent = 10001);

    static print::Scheme scheme(const QString& nazwa);
    // Runs the producer as the print dialog does: once per copy; returns the printed lines.
    static QStringList print(const print::Scheme& s, int kind, const print::Producer& producer);
    static void expect(const QStringList& lines, const char* file);
};

}  // namespace invoice_print_test
