// The FA(3) XML of a table of stored documents: each passes the schema (in the program and with
// xmllint) and carries the figures the document stores; what the structure cannot carry is
// refused before anything is stored.
#include "ksef_fixture.h"

#include "base/helpers.h"
#include "invoices/ksef_schema.h"
#include "payments/register.h"
#include "payments/settlement.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "invoices/ksef_xml.h"
#include "store/connection.h"
#include "store/other_year.h"
#include "store/paths.h"
#include "store/files.h"
#include "base/run_state.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace Qt::StringLiterals;
using namespace invoices;
using namespace ksef_test;
using delivery_test::kDzien;

namespace {

// Pays an invoice at the cash desk through a settlement, as the office does.
void payInCash(const QString& nrStr, double amount) {
    // Looks the invoice up in the payments register as it stands on kDzien. Only a row whose
    // typdok is FVAT and whose nrdok equals the number string is settled, so a wrong number
    // reaches the failure below instead of paying another document.
    for (const payments::RegisterRow& r : payments::registerRows({}, kDzien)) {
        if (r.typdok != u"FVAT"_s || r.nrdok != nrStr) continue;
        payments::SettlementInput in;
        in.row = r;
        // Both settlement dates are kDzien, which is why the fully paid case expects DataZaplaty
        // to equal kDzien.
        in.proposedNumber = 1;
        in.dataW = in.dataR = kDzien;
        in.payment = amount;
        // The first matching row is settled and the search stops, so an invoice is paid at most
        // once per call.
        payments::settle(in);
        return;
    }
    // Reached only when no row matched; the test goes on but is marked failed.
    ADD_FAILURE() << "no register row for " << nrStr.toStdString();
}

// Adds two shared checks: the XML of a stored document must validate, and its figures must match
// the stored header and lines.
class KsefXmlTest : public KsefTest {
protected:
    // The XML of the document passes both validations; returns what it says.
    static ReadXml validXml(qint64 numer, const QString& korekta) {
        // A fixed UTC moment is passed instead of the current time, so every build in these tests
        // is made at the same instant.
        const ksef::XmlBuilt built = ksef::buildXml(numer, korekta, QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
        QStringList problems;
        // Every problem from the in-program validation is collected as text, so a failure prints
        // all of them together with the XML.
        for (const ksef::XmlProblem& p : ksef::validateXml(built.xml)) problems << p.toString();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString() << "\n" << built.xml.toStdString();
        QString lint;
        // xmllint is a second, independent check; its output is printed on failure. Both checks
        // use EXPECT, so the XML is still read and compared even when one fails.
        EXPECT_TRUE(xmllintAccepts(built.xml, &lint)) << lint.toStdString();
        return readXml(built.xml);
    }

    // The header figures and the lines of the XML equal the stored document's.
    static void expectStoredFigures(const ReadXml& x, qint64 numer, const QString& korekta) {
        // The header as stored is the reference the XML is held to.
        const InvoiceHeader h = *loadHeader(numer, korekta);
        EXPECT_EQ(x.first(u"P_2"_s), h.nrStr);
        EXPECT_EQ(x.first(u"P_1"_s), h.dataW.toString(Qt::ISODate));
        EXPECT_EQ(x.first(u"RodzajFaktury"_s), h.isCorrection() ? u"KOR"_s : u"VAT"_s);
        const base::VatTotals& t = h.totals;
        // Pairs each header amount element with the stored total it must carry. P_15 is compared
        // with the value less ntn: in the packaging case, wartosc 41.00 less a deposit of 20.00
        // gives P_15 21.00.
        const std::pair<const char*, double> fields[] = {{"P_13_1", t.nt22}, {"P_14_1", t.vat22}, {"P_13_2", t.nt07},
                                                         {"P_14_2", t.vat7},  {"P_13_3", t.nt05},  {"P_14_3", t.vat5},
                                                         {"P_13_6_1", t.nt00}, {"P_13_7", t.ntzw}, {"P_15", t.wartosc - t.ntn}};
        // The stored amount is rounded to two places and compared with a tolerance of 1e-9, so the
        // XML must carry exactly the rounded value.
        for (const auto& [name, stored] : fields)
            EXPECT_NEAR(x.money(QString::fromLatin1(name)), base::Zaokraglij(stored, 2), 1e-9) << name;
        // The deposit of returnable packaging is settled apart; the amount to pay is the value.
        EXPECT_NEAR(x.money(u"SumaObciazen"_s) - x.money(u"SumaOdliczen"_s), t.ntn, 0.005);
        // The amount due is checked only when there is a deposit. A non-negative value must appear
        // as DoZaplaty; a negative one appears as DoRozliczenia with its sign turned, e.g. the
        // packaging correction's DoRozliczenia 15.00 for a value of -15.00.
        if (qAbs(t.ntn) >= 0.005) {
            EXPECT_NEAR(t.wartosc >= 0 ? x.money(u"DoZaplaty"_s) : -x.money(u"DoRozliczenia"_s), t.wartosc, 0.005);
        }
        // Every sold line is there (the deposit lines are settled apart); the lines' nets per rate give the header's nets (after minus
        // before for a correction).
        std::vector<InvoiceLine> stored = loadLines(numer, korekta);
        // Deposit lines (bucket N) are dropped from the stored lines because the XML carries them
        // outside its lines, so only sold lines are counted.
        std::erase_if(stored, [](const InvoiceLine& l) { return base::bucketOf(l.vat) == base::VatBucket::N; });
        // Only the "after" lines of the XML are counted against the stored lines, because a
        // correction carries every line twice, once before and once after.
        EXPECT_EQ(static_cast<size_t>(std::count_if(x.lines.begin(), x.lines.end(), [](const auto& l) { return !l.before; })),
                  stored.size());
        // Sums the line nets (P_11) by the rate text (P_12). "Before" lines are subtracted, so for
        // a correction each rate's sum is its change: in the correction down, the second line's
        // -12.35 lands under "23".
        QMap<QString, double> byRate;
        for (const ReadXml::Line& l : x.lines) byRate[l.values.value(u"P_12"_s)] += (l.before ? -1 : 1) * l.values.value(u"P_11"_s).toDouble();
        // The keys are the rate texts as written in the XML; each is paired here with the stored
        // bucket it must match, such as "23" with nt22 and "8" with nt07.
        EXPECT_NEAR(byRate.value(u"23"_s), t.nt22, 0.005);
        EXPECT_NEAR(byRate.value(u"8"_s), t.nt07, 0.005);
        EXPECT_NEAR(byRate.value(u"5"_s), t.nt05, 0.005);
        EXPECT_NEAR(byRate.value(u"0 KR"_s), t.nt00, 0.005);
        EXPECT_NEAR(byRate.value(u"zw"_s), t.ntzw, 0.005);
    }
};

// Every case stores a document, then runs the shared checks and finally its own.
TEST_F(KsefXmlTest, TableOfDocumentsValidatesWithStoredFigures) {
    // make stores the document and returns its number and kind (FA or KOR); expect checks only
    // what is particular to that case.
    struct Case {
        const char* name;
        std::function<std::pair<qint64, QString>()> make;
        std::function<void(const ReadXml&)> expect;
    };
    const std::vector<Case> cases = {
        {"collected from two notes over a week",
         [] {
             const qint64 n1 = approvedNote(kBuyer, {{u"20001"_s, 10, 0}, {u"20002"_s, 3, 0}});
             const qint64 n2 = approvedNote(kChainShop, {{u"20001"_s, 5, 0}});
             // The second note is moved three days back, so its date becomes the start of the sale
             // period checked as P_6_Od.
             store::exec(u"UPDATE tarn.dok_dowod SET data = :d WHERE numer = :n"_s,
                         {{u":d"_s, kDzien.addDays(-3).toString(Qt::ISODate)}, {u":n"_s, n2}});
             // The entry is built from the notes for a period of six days back to kDzien.
             // setPeriod(proposedPeriod()) replaces that period with the proposed one, which the
             // expectation shows is the notes' own three-day span.
             InvoiceEntry e = InvoiceEntry::fromNotes(InvoiceSettings::read(), kDzien, n1, true, kDzien.addDays(-6), kDzien);
             e.setPeriod(e.proposedPeriod());
             e.fillFromNotes();
             return std::pair{saveInvoice(e).numer, u"FA"_s};
         },
         [](const ReadXml& x) {
             // One WZ element is written per note taken into the invoice.
             EXPECT_EQ(x.values.value(u"WZ"_s).size(), 2);
             // The sale period is the span of the two notes (3 days), not the week asked for.
             EXPECT_EQ(x.first(u"P_6_Od"_s), kDzien.addDays(-3).toString(Qt::ISODate));
             EXPECT_EQ(x.first(u"P_6_Do"_s), kDzien.toString(Qt::ISODate));
             EXPECT_EQ(x.first(u"NIP"_s), QString::fromLatin1(kSellerNip));
             // Index 0 of NIP is the seller's and index 1 the buyer's, in order of occurrence.
             EXPECT_EQ(x.values.value(u"NIP"_s).value(1), u"1111111111"_s);  // the buyer's, normalised
         }},
        {"typed, every rate, unpaid",
         [] {
             // Five products at different rates, with no payment recorded.
             return std::pair{typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"20003"_s, 4.5}, {u"20002"_s, 2}, {u"20004"_s, 1},
                                                    {u"20005"_s, 3}})
                                  .numer,
                              u"FA"_s};
         },
         [](const ReadXml& x) {
             EXPECT_TRUE(x.values.value(u"WZ"_s).isEmpty());
             // The exempt line (the fourth, rate zw) brings in P_19 together with the exemption
             // basis text.
             EXPECT_EQ(x.first(u"P_19"_s), u"1"_s);
             EXPECT_EQ(x.first(u"P_19A"_s), u"art. 43 ust. 1 pkt 2 ustawy o VAT"_s);
             EXPECT_TRUE(x.values.value(u"Zaplacono"_s).isEmpty());
             EXPECT_EQ(x.first(u"FormaPlatnosci"_s), u"6"_s);  // transfer
             EXPECT_EQ(x.first(u"NrRB"_s), u"61109010140000071219812874"_s);
             // The lines come in the order they were typed.
             ASSERT_EQ(x.lines.size(), 5u);
             const auto& bread = x.lines[0].values;
             EXPECT_EQ(bread.value(u"GTIN"_s), u"5901234123457"_s);
             EXPECT_EQ(bread.value(u"PKWiU"_s), u"10.71.11.0"_s);
             EXPECT_EQ(bread.value(u"Indeks"_s), u"20001"_s);
             // Quantity 10 at unit price 2 gives the net 20.00 in P_11.
             EXPECT_EQ(bread.value(u"P_8B"_s), u"10"_s);
             EXPECT_EQ(bread.value(u"P_9A"_s), u"2"_s);
             EXPECT_EQ(bread.value(u"P_11"_s), u"20.00"_s);
             // A fractional quantity is written without trailing zeros.
             EXPECT_EQ(x.lines[1].values.value(u"P_8B"_s), u"4.5"_s);
             EXPECT_EQ(x.lines[1].values.value(u"P_12"_s), u"8"_s);
             EXPECT_EQ(x.lines[2].values.value(u"GTU"_s), u"GTU_01"_s);  // copied from the product
             EXPECT_EQ(x.lines[3].values.value(u"P_12"_s), u"zw"_s);
         }},
        {"paid in full",
         [] {
             const SaveResult r = typedInvoice(kBuyer, {{u"20001"_s, 5}});
             // The stored payment way is set to 4 before paying, and the XML then shows
             // FormaPlatnosci 1.
             store::exec(u"UPDATE tarn.dok_fakt SET sposob = 4 WHERE numer = :n AND korekta = 'FA'"_s, {{u":n"_s, r.numer}});
             // The whole stored value, read back from dok_fakt, is paid, so the invoice counts as
             // fully settled and Zaplacono is 1.
             payInCash(r.nrStr, store::scalar(u"SELECT wartosc FROM tarn.dok_fakt WHERE numer = :n AND korekta = 'FA'"_s,
                                              {{u":n"_s, r.numer}}).toDouble());
             return std::pair{r.numer, u"FA"_s};
         },
         [](const ReadXml& x) {
             EXPECT_EQ(x.first(u"Zaplacono"_s), u"1"_s);
             EXPECT_EQ(x.first(u"DataZaplaty"_s), kDzien.toString(Qt::ISODate));
             EXPECT_EQ(x.first(u"FormaPlatnosci"_s), u"1"_s);  // cash
         }},
        {"paid in part",
         [] {
             const SaveResult r = typedInvoice(kBuyer, {{u"20001"_s, 5}});
             // Only 4.00 of the larger total is paid, so the partial-payment elements appear with
             // that amount.
             payInCash(r.nrStr, 4);
             return std::pair{r.numer, u"FA"_s};
         },
         [](const ReadXml& x) {
             EXPECT_EQ(x.first(u"ZnacznikZaplatyCzesciowej"_s), u"1"_s);
             EXPECT_EQ(x.first(u"KwotaZaplatyCzesciowej"_s), u"4.00"_s);
         }},
        {"with returnable packaging",
         [] { return std::pair{typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"40001"_s, 4}}).numer, u"FA"_s}; },
         [](const ReadXml& x) {
             // Only the bread line is listed; the four crates are a deposit and appear under Kwota
             // and Powod instead.
             EXPECT_EQ(x.lines.size(), 1u);
             // 10 bread at 2.00 plus 5 % gives 21.00. The crates' deposit of 20.00 comes on top,
             // so DoZaplaty is 41.00.
             EXPECT_EQ(x.first(u"P_15"_s), u"21.00"_s);
             EXPECT_EQ(x.first(u"Kwota"_s), u"20.00"_s);
             EXPECT_EQ(x.first(u"Powod"_s), u"Kaucja za opakowania zwrotne: Skrzynka, 4 szt"_s);
             EXPECT_EQ(x.first(u"DoZaplaty"_s), u"41.00"_s);
         }},
        {"correction of the packaging",
         [] {
             const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"40001"_s, 4}});
             // Bread stays at 10 while the crates go from 4 to 1, so three crates are returned.
             return std::pair{correction(inv.numer, {10, 1}).numer, u"KOR"_s};
         },
         [](const ReadXml& x) {
             // Three crates of 5.00 each give 15.00 deducted. Since the value falls below zero,
             // the amount appears in DoRozliczenia.
             EXPECT_EQ(x.first(u"SumaOdliczen"_s), u"15.00"_s);
             EXPECT_EQ(x.first(u"DoRozliczenia"_s), u"15.00"_s);
             EXPECT_EQ(x.lines.size(), 2u);  // the bread before and after
         }},
        {"buyer without NIP",
         [] { return std::pair{typedInvoice(kNoNipBuyer, {{u"20001"_s, 3}}).numer, u"FA"_s}; },
         [](const ReadXml& x) {
             // BrakID stands in place of a buyer NIP.
             EXPECT_EQ(x.first(u"BrakID"_s), u"1"_s);
             EXPECT_EQ(x.values.value(u"NIP"_s).size(), 1);  // the seller's only
         }},
        {"correction up",
         [] {
             const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"20002"_s, 2}});
             // The first line rises from 10 to 12, so the value grows and TypKorekty is 1.
             return std::pair{correction(inv.numer, {12, 2}).numer, u"KOR"_s};
         },
         [](const ReadXml& x) {
             EXPECT_GT(x.money(u"P_15"_s), 0);
             EXPECT_EQ(x.first(u"TypKorekty"_s), u"1"_s);
             // No KSeF number was set here for the corrected invoice, unlike in the last-year
             // test, where NrKSeF is 1.
             EXPECT_EQ(x.first(u"NrKSeFN"_s), u"1"_s);
             EXPECT_EQ(x.first(u"DataWystFaKorygowanej"_s), kDzien.toString(Qt::ISODate));
             // There is one "before" line for each line of the corrected invoice, the unchanged
             // one included.
             EXPECT_EQ(std::count_if(x.lines.begin(), x.lines.end(), [](const auto& l) { return l.before; }), 2);
         }},
        {"correction down",
         [] {
             const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"20002"_s, 2}});
             return std::pair{correction(inv.numer, {10, 1}).numer, u"KOR"_s};
         },
         [](const ReadXml& x) {
             EXPECT_NEAR(x.money(u"P_15"_s), -15.19, 1e-9);  // 12.35 + 23 % = 15.19 less
             // A decrease gives TypKorekty 2, and the reason comes from kInfo2Korekta.
             EXPECT_EQ(x.first(u"TypKorekty"_s), u"2"_s);
             EXPECT_EQ(x.first(u"PrzyczynaKorekty"_s), QString::fromUtf8(kInfo2Korekta));
         }},
    };
    // The cases run one after another in the same database; SCOPED_TRACE names the case in any
    // failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [numer, korekta] = c.make();
        const ReadXml x = validXml(numer, korekta);
        expectStoredFigures(x, numer, korekta);
        c.expect(x);
    }
    expectClean();
}

TEST_F(KsefXmlTest, CorrectionOfLastYearsInvoiceNamesItsKsefNumber) {
    // The company is set so that companyYearDir and the correction start below look in DEMO's
    // folders.
    base::run().firma = u"DEMO"_s;
    const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}}, QDate(2025, 12, 15));
    // A KSeF number made for the day after issue is recorded against the invoice.
    const QString number = ksefNumber(QDate(2025, 12, 16));
    ksef::setKsefNumber(inv.numer, u"FA"_s, number);
    // Last year's database holds the invoice; this year's does not.
    const QString lastYear = store::Paths::companyYearDir(u"DEMO"_s, 2025);
    // The current database file is copied into last year's folder, and then the current tables are
    // emptied, so the invoice exists only in 2025.
    QDir().mkpath(lastYear);
    ASSERT_TRUE(QFile::copy(store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(u"DEMO"_s, 2026)),
                            store::databaseFileIn(store::Alias::Tarn, lastYear)));
    for (const char* table : {"dok_fakt_ksef", "poz_fakt"})
        store::exec(u"DELETE FROM tarn.%1"_s.arg(QLatin1String(table)));
    store::exec(u"DELETE FROM tarn.dok_fakt"_s);

    // The correction is started from the 2025 data, using the invoice number as text.
    CorrectionStart c = startEarlierYearCorrection(2025, QString::number(inv.numer), InvoiceSettings::read(), kDzien);
    // The first line drops from 10 to 7 bread, which accounts for the -6.30 checked at the end.
    c.entry.changeLine(0, {7, {}, 0});
    const SaveResult k = saveInvoice(c.entry);
    // data_oryg holds the issue date read from last year's database.
    EXPECT_EQ(value(u"SELECT data_oryg FROM tarn.dok_fakt WHERE numer = :n AND korekta = 'KOR'"_s, {{u":n"_s, k.numer}})
                  .toString(),
              u"2025-12-15"_s);

    const ReadXml x = validXml(k.numer, u"KOR"_s);
    expectStoredFigures(x, k.numer, u"KOR"_s);
    EXPECT_EQ(x.first(u"NrFaKorygowanej"_s), inv.nrStr);
    EXPECT_EQ(x.first(u"DataWystFaKorygowanej"_s), u"2025-12-15"_s);
    // The corrected invoice has a recorded number, so NrKSeF is 1 and the number itself follows.
    EXPECT_EQ(x.first(u"NrKSeF"_s), u"1"_s);
    EXPECT_EQ(x.first(u"NrKSeFFaKorygowanej"_s), number);
    EXPECT_NEAR(x.money(u"P_15"_s), -6.30, 1e-9);  // 3 bread at 2.00 + 5 %
}

// Each case spoils seller or document data so that making the e-invoice must be refused.
TEST_F(KsefXmlTest, WhatTheStructureCannotCarryIsRefusedAndNothingStored) {
    struct Case {
        const char* name;
        std::function<qint64()> make;
        const char* message;  // part of the refusal
    };
    const std::vector<Case> cases = {
        {"seller without NIP",
         [] {
             // Each case spoils the ksef_firma row before saving; the row is put back after every
             // case from the copy read before the loop.
             store::exec(u"UPDATE tarn.ksef_firma SET nip = ''"_s);
             return typedInvoice(kBuyer, {{u"20001"_s, 1}}).numer;
         },
         "brak danych sprzedawcy: NIP sprzedawcy"},
        {"seller without name and address",
         [] {
             store::exec(u"UPDATE tarn.ksef_firma SET nazwa = '', adres1 = ''"_s);
             return typedInvoice(kBuyer, {{u"20001"_s, 1}}).numer;
         },
         "pełna nazwa sprzedawcy, adres sprzedawcy"},
        {"a line at 3 %", [] { return typedInvoice(kBuyer, {{u"20001"_s, 1}, {u"20006"_s, 2}}).numer; },
         "pozycja \"Wyrób 3 %\" ma stawkę VAT \"3\""},
        {"buyer's NIP with a wrong check digit",
         [] {
             // The invoice is saved with a good NIP and only then given a wrong one, so the
             // refusal must come when the XML is made.
             const qint64 n = typedInvoice(kBuyer, {{u"20001"_s, 1}}).numer;
             store::exec(u"UPDATE tarn.dok_fakt SET nip = '526-025-09-94' WHERE numer = :n"_s, {{u":n"_s, n}});
             return n;
         },
         "nieprawidłowy NIP nabywcy \"526-025-09-94\""},
        {"exempt sale without its basis",
         [] {
             store::exec(u"UPDATE tarn.ksef_firma SET zwolnienie = ''"_s);
             return typedInvoice(kBuyer, {{u"20004"_s, 1}}).numer;
         },
         "podstawy zwolnienia"},
    };
    const ksef::Seller seller = ksef::readSeller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 numer = c.make();
        try {
            // makeEInvoice must throw a Refusal; returning normally fails the case.
            ksef::makeEInvoice(numer, u"FA"_s);
            ADD_FAILURE() << "made";
        } catch (const store::Refusal& r) {
            EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.message))) << r.message().toStdString();
        }
        // After a refusal the document still has no XML, so nothing was stored.
        EXPECT_EQ(ksef::statusOf(numer, u"FA"_s), ksef::Status::NoXml);
        // The seller is restored so the next case starts from good data.
        ksef::saveSeller(seller);
    }
}

TEST_F(KsefXmlTest, ValidationNamesTheElementInPolish) {
    const SaveResult r = typedInvoice(kBuyer, {{u"20001"_s, 1}});
    QByteArray xml = ksef::buildXml(r.numer, u"FA"_s, QDateTime::currentDateTimeUtc()).xml;
    // Puts "x" into the P_15 amount and adds an unknown element after KodWaluty; the first problem
    // reported must name the unknown element.
    xml.replace("<P_15>", "<P_15>x");
    xml.replace("<KodWaluty>PLN</KodWaluty>", "<KodWaluty>PLN</KodWaluty><Nieznany>1</Nieznany>");
    const std::vector<ksef::XmlProblem> problems = ksef::validateXml(xml);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().element, u"Nieznany"_s);
    EXPECT_TRUE(problems.front().toString().startsWith(u"Element <Nieznany> (wiersz "_s)) << problems.front().toString().toStdString();
    // Malformed input comes back as a problem instead of an exception.
    EXPECT_TRUE(ksef::validateXml("<Faktura").front().text.startsWith(u"plik nie jest poprawnym XML"_s));
}

TEST_F(KsefXmlTest, SellerDataRefusedFieldByField) {
    struct Case {
        const char* field;
        std::function<void(ksef::Seller&)> spoil;
    };
    // "nip" appears twice: once for a number with a wrong check digit and once for an empty one.
    const std::vector<Case> cases = {
        {"nip", [](ksef::Seller& s) { s.nip = u"5260250994"_s; }},
        {"nip", [](ksef::Seller& s) { s.nip = QString(); }},
        {"nazwa", [](ksef::Seller& s) { s.nazwa = u"  "_s; }},
        {"kraj", [](ksef::Seller& s) { s.kraj = u"POL"_s; }},
        {"adres1", [](ksef::Seller& s) { s.adres1 = QString(); }},
        {"email", [](ksef::Seller& s) { s.email = u"biuro.rogal.pl"_s; }},
        {"konto", [](ksef::Seller& s) { s.konto = u"12 34"_s; }},
    };
    const ksef::Seller good = ksef::readSeller();
    EXPECT_EQ(good.nip, QString::fromLatin1(kSellerNip));  // stored normalised
    EXPECT_EQ(good.konto, u"61109010140000071219812874"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case spoils a copy of the good seller; the refusal's field must name the spoiled
        // field.
        ksef::Seller s = good;
        c.spoil(s);
        try {
            ksef::saveSeller(s);
            ADD_FAILURE() << "saved";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.field, QString::fromLatin1(c.field));
        }
        EXPECT_EQ(ksef::readSeller().nazwa, good.nazwa);  // the row stays as it was
    }
}

}  // namespace
