// The register's grid query: every filter alone against a small register, the texts taken
// literally, and the lines of one document by (numer, korekta).
#include "invoice_fixture.h"
#include "invoices/register.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace invoice_test;
using namespace Qt::StringLiterals;

namespace {

// Seeds three headers for contractor 10001 before each test; two of them share numer 1 and differ
// only in korekta, so a query that keyed on numer alone would mix an invoice with its correction.
class RegisterQueryTest : public InvoiceTest {
protected:
    // A header row as the register reads it.
    static void header(qint64 numer, const QString& korekta, const QString& nrStr, const QString& kkod,
                       const QString& nazwa, const QDate& dataW, double wartosc, double wplacono,
                       const QString& eksport = {}, const QString& separator = u"SYSTEM"_s) {
        // Every column is bound by name; data_w goes in as ISO date text, and the defaults leave
        // eksport empty and separator SYSTEM, so in SetUp only the first row is exported and only
        // the second is in series B.
        store::exec(u"INSERT INTO tarn.dok_fakt (numer, korekta, nr_str, nr_kontr, kkod, nzw_kontr, data_w, wartosc, "
                    "wplacono, eksport, separator) VALUES (:numer, :korekta, :nr_str, 10001, :kkod, :nazwa, :data_w, "
                    ":wartosc, :wplacono, :eksport, :separator)"_s,
                    {{u":numer"_s, numer}, {u":korekta"_s, korekta}, {u":nr_str"_s, nrStr}, {u":kkod"_s, kkod},
                     {u":nazwa"_s, nazwa}, {u":data_w"_s, dataW.toString(Qt::ISODate)}, {u":wartosc"_s, wartosc},
                     {u":wplacono"_s, wplacono}, {u":eksport"_s, eksport}, {u":separator"_s, separator}});
    }
    // Runs the built SQL with its own parameters and renders each row as nr_str and korekta, so
    // the cases compare the order of the rows as well as which rows come back.
    static QStringList listed(const invoices::RegisterFilters& f) {
        const invoices::GridQuery q = invoices::registerGridQuery(f);
        QSqlQuery r = store::exec(q.sql, q.params);
        QStringList out;
        while (r.next()) out << r.value(u"nr_str"_s).toString() + u' ' + r.value(u"korekta"_s).toString();
        return out;
    }
    void SetUp() override {
        InvoiceTest::SetUp();
        // Dates of 27 Feb, 1 Mar and 2 Mar give the newest-first order of the unfiltered case:
        // 1/2026 KOR, 2/B/2026 FA, 1/2026 FA; the rows are paid in full, unpaid at 50, and a
        // correction of -20 with nothing paid.
        header(1, u"FA"_s, u"1/2026"_s, u"SIEC"_s, u"Sieć Sklepów"_s, QDate(2026, 2, 27), 100, 100, u"TAK"_s);
        // The code A%B and the name with 50% both hold a percent sign, so the percent filter must
        // match it as a plain character and find only this row.
        header(2, u"FA"_s, u"2/B/2026"_s, u"A%B"_s, u"Kiosk 50% taniej"_s, QDate(2026, 3, 1), 50, 0, {}, u"B"_s);
        header(1, u"KOR"_s, u"1/2026"_s, u"SIEC"_s, u"Sieć Sklepów"_s, QDate(2026, 3, 2), -20, 0);
    }
};

TEST_F(RegisterQueryTest, EachFilterAloneNewestFirst) {
    using invoices::RegisterFilters;
    struct Case {
        const char* what;
        RegisterFilters filter;
        QStringList expected;
    };
    RegisterFilters byNumber;
    // Lower case /b/ still finds 2/B/2026, so the number filter matches regardless of case.
    byNumber.nrStr = u"/b/"_s;
    RegisterFilters byCode;
    // siec matches the code SIEC of both rows numbered 1, the invoice and its correction.
    byCode.contractor = u"siec"_s;
    RegisterFilters byName;
    byName.contractor = u"50%"_s;
    RegisterFilters percentTakenLiterally;
    percentTakenLiterally.contractor = u"%"_s;
    RegisterFilters byDates;
    byDates.from = QDate(2026, 3, 1);
    byDates.to = QDate(2026, 3, 1);
    RegisterFilters onlyStart;  // half a range filters nothing
    onlyStart.from = QDate(2026, 3, 2);
    RegisterFilters corrections;
    corrections.kind = invoices::KindFilter::Corrections;
    RegisterFilters invoicesOnly;
    invoicesOnly.kind = invoices::KindFilter::Invoices;
    RegisterFilters exported;
    exported.exported = invoices::ExportFilter::Exported;
    RegisterFilters notExported;
    notExported.exported = invoices::ExportFilter::NotExported;
    RegisterFilters unpaid;
    unpaid.paid = invoices::PaidFilter::Unpaid;
    RegisterFilters series;
    // The padded " B " still selects the one header whose separator is B.
    series.separator = u" B "_s;
    const Case cases[] = {
        {"none", {}, {u"1/2026 KOR"_s, u"2/B/2026 FA"_s, u"1/2026 FA"_s}},
        {"number", byNumber, {u"2/B/2026 FA"_s}},
        {"code", byCode, {u"1/2026 KOR"_s, u"1/2026 FA"_s}},
        {"name", byName, {u"2/B/2026 FA"_s}},
        {"percent", percentTakenLiterally, {u"2/B/2026 FA"_s}},
        {"dates", byDates, {u"2/B/2026 FA"_s}},
        {"half range", onlyStart, {u"1/2026 KOR"_s, u"2/B/2026 FA"_s, u"1/2026 FA"_s}},
        {"corrections", corrections, {u"1/2026 KOR"_s}},
        {"invoices", invoicesOnly, {u"2/B/2026 FA"_s, u"1/2026 FA"_s}},
        {"exported", exported, {u"1/2026 FA"_s}},
        {"not exported", notExported, {u"1/2026 KOR"_s, u"2/B/2026 FA"_s}},
        // A correction that lowers the value owes nothing and counts as settled.
        {"unpaid", unpaid, {u"2/B/2026 FA"_s}},
        {"series", series, {u"2/B/2026 FA"_s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listed(c.filter), c.expected) << c.what;
        // anyFilter must report true for each case except the empty filter and the half range,
        // which filter nothing.
        EXPECT_EQ(invoices::anyFilter(c.filter), std::string(c.what) != "none" && std::string(c.what) != "half range")
            << c.what;
    }
}

TEST_F(RegisterQueryTest, TheLinesOfOneDocumentByNumberAndKind) {
    // Document 1 gets one line as FA with quantity 5 and one as KOR with quantity 3; asking for
    // (1, KOR) must return the 3 and nothing else.
    for (const char* k : {"FA", "KOR"})
        store::exec(u"INSERT INTO tarn.poz_fakt (nr_fa, korekta, nr_towar, ilosc) VALUES (1, :k, '20001', :q)"_s,
                    {{u":k"_s, QString::fromLatin1(k)}, {u":q"_s, QString::fromLatin1(k) == u"FA"_s ? 5 : 3}});
    const invoices::GridQuery q = invoices::documentLinesQuery(1, u"KOR"_s);
    QSqlQuery r = store::exec(q.sql, q.params);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(u"ilosc"_s).toDouble(), 3);
    EXPECT_FALSE(r.next());
}

}  // namespace
