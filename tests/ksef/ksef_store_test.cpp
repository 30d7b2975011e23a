// The stored e-invoice: kept byte for byte, dropped when an unissued document changes, frozen
// once issued; KSeF numbers; the verification code; the export of a period and its command.
#include "ksef_fixture.h"

#include "invoices/ksef_ids.h"
#include "invoices/ksef_qr.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "store/connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace invoices;
using namespace ksef_test;
using delivery_test::kDzien;

namespace {

// Adds nothing to KsefTest; it only groups these tests under their own name.
class KsefStoreTest : public KsefTest {};

// Takes an unissued invoice from NoXml to XmlMade. The XML stays byte for byte the same across
// later calls and a payment update. It is dropped when a line or the header is changed and saved,
// and it is removed together with the document.
TEST_F(KsefStoreTest, XmlIsKeptByteForByteAndDroppedWhenTheDocumentChanges) {
    const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"20002"_s, 1}});
    EXPECT_EQ(ksef::statusOf(inv.numer, u"FA"_s), ksef::Status::NoXml);
    // Later calls made without a time must return these same bytes, so this first result is the
    // one that is kept.
    const ksef::EInvoice made = ksef::makeEInvoice(inv.numer, u"FA"_s, QDateTime(kDzien, QTime(8, 0), Qt::UTC));
    EXPECT_EQ(made.status, ksef::Status::XmlMade);
    // The hash must equal sha256Base64Url of exactly the returned XML bytes, with nothing added or
    // normalised.
    EXPECT_EQ(made.hash, ksef::sha256Base64Url(made.xml));
    // Later requests, a payment meanwhile, give the same bytes.
    store::exec(u"UPDATE tarn.dok_fakt SET wplacono = 5 WHERE numer = :n AND korekta = 'FA'"_s, {{u":n"_s, inv.numer}});
    // Setting wplacono changes the document row, yet the XML must not change: a payment does not
    // count as a change of the document.
    EXPECT_EQ(ksef::makeEInvoice(inv.numer, u"FA"_s).xml, made.xml);
    EXPECT_EQ(ksef::storedEInvoice(inv.numer, u"FA"_s)->xml, made.xml);

    // Changed and saved again while not issued: the XML no longer describes it and goes.
    InvoiceEntry e = InvoiceEntry::existing(InvoiceSettings::read(), inv.numer, u"FA"_s);
    // Changing the first line and saving must discard the stored XML rather than keep one that no
    // longer describes the invoice.
    e.changeLine(0, {12, {}, 1e9});
    saveInvoice(e);
    EXPECT_EQ(ksef::statusOf(inv.numer, u"FA"_s), ksef::Status::NoXml);
    // A fresh rendering now differs from the first one, so the earlier equality came from
    // unchanged content.
    EXPECT_NE(ksef::makeEInvoice(inv.numer, u"FA"_s).xml, made.xml);
    // The header change is made after the XML was rendered again, so it checks separately that a
    // header-only change also drops the XML.
    changeHeader(inv.numer, u"FA"_s, {kDzien, kDzien, kDzien, kDzien.addDays(7), 1, 0});
    EXPECT_EQ(ksef::statusOf(inv.numer, u"FA"_s), ksef::Status::NoXml);
    // Deleting a document takes its XML with it.
    ksef::makeEInvoice(inv.numer, u"FA"_s);
    // The XML is made again just before deleting, so the zero row count shows that deletion
    // removes it.
    deleteInvoice(inv.numer, u"FA"_s);
    EXPECT_EQ(count(u"tarn.dok_fakt_ksef"_s), 0);
    expectClean();
}

// Freezes the invoice twice, first only issued and then with a KSeF number. Each time, deleting,
// changing the header and saving an earlier copy must all fail with the frozenRefusal text. XML,
// totals and lines must stay untouched.
TEST_F(KsefStoreTest, IssuedInvoiceCannotBeChangedOrDeletedOnlyCorrected) {
    const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"20002"_s, 1}});
    // A copy of the invoice opened before it was issued (another window, another workstation).
    InvoiceEntry copy = InvoiceEntry::existing(InvoiceSettings::read(), inv.numer, u"FA"_s);
    for (const bool withNumber : {false, true}) {
        SCOPED_TRACE(withNumber ? "with a KSeF number" : "issued");
        // In the second pass the invoice is already Issued from the first pass, and setKsefNumber
        // moves it on to Numbered.
        const ksef::EInvoice e = withNumber ? ksef::setKsefNumber(inv.numer, u"FA"_s, ksefNumber(kDzien))
                                            : ksef::markIssued(inv.numer, u"FA"_s);
        EXPECT_EQ(e.status, withNumber ? ksef::Status::Numbered : ksef::Status::Issued);
        const QByteArray xml = e.xml;
        const double wartosc = loadHeader(inv.numer, u"FA"_s)->totals.wartosc;

        const QString why = ksef::frozenRefusal(inv.numer, u"FA"_s);
        EXPECT_TRUE(why.contains(u"nie można jej zmienić ani usunąć"_s)) << why.toStdString();
        // The general deletion check must report exactly the same reason as the frozen-invoice
        // check.
        EXPECT_EQ(deletionRefusal(inv.numer, u"FA"_s), why);
        EXPECT_THROW(deleteInvoice(inv.numer, u"FA"_s), store::Refusal);
        EXPECT_THROW(changeHeader(inv.numer, u"FA"_s, {kDzien, kDzien, kDzien, kDzien, 0, 0}), store::Refusal);
        // The copy was loaded with quantity 10. Changing it to 11 must be refused on save, and the
        // check on ilosc below confirms the stored line still says 10.
        copy.changeLine(0, {11, {}, 1e9});
        try {
            saveInvoice(copy);
            ADD_FAILURE() << "saved";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), why);
        }
        EXPECT_EQ(ksef::storedEInvoice(inv.numer, u"FA"_s)->xml, xml);
        EXPECT_DOUBLE_EQ(loadHeader(inv.numer, u"FA"_s)->totals.wartosc, wartosc);
        EXPECT_EQ(loadLines(inv.numer, u"FA"_s).at(0).ilosc, 10);
    }
    // A correction is the way to change it.
    const SaveResult k = correction(inv.numer, {8, 1});
    EXPECT_EQ(ksef::makeEInvoice(k.numer, u"KOR"_s).status, ksef::Status::XmlMade);
    expectClean();
}

// Malformed numbers are refused with a reason and leave the status at NoXml. A valid number is
// stored in upper case and sets ksefDate, and repeating it is harmless. A different number for the
// same invoice, or the same number for another invoice, is refused.
TEST_F(KsefStoreTest, KsefNumberCheckedAndUniqueAndNotReplaced) {
    const SaveResult a = typedInvoice(kBuyer, {{u"20001"_s, 1}});
    const SaveResult b = typedInvoice(kBuyer, {{u"20001"_s, 2}});
    const QString good = ksefNumber(kDzien);
    struct Case {
        QString number;
        const char* why;
    };
    // Each case breaks one thing. The first uses a different NIP. The second keeps 33 characters,
    // flips the next one between 0 and 1 and keeps the last, so only the first of the two checksum
    // digits (35 characters in all) is wrong. The third is one character short. The fourth is
    // dated five days ahead.
    const std::vector<Case> refused = {
        {u"1111111111-20260302-0100001AF629-00"_s, "NIP"},
        {good.left(33) + (good.endsWith(u"0"_s) ? u"1"_s : u"0"_s) + good.right(1), "suma kontrolna"},
        {good.left(34), "35"},
        {ksefNumber(QDate::currentDate().addDays(5)), "z przyszłości"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.number.toStdString());
        try {
            ksef::setKsefNumber(a.numer, u"FA"_s, c.number);
            ADD_FAILURE() << "accepted";
        } catch (const store::Refusal& r) {
            EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.why))) << r.message().toStdString();
        }
        EXPECT_EQ(ksef::statusOf(a.numer, u"FA"_s), ksef::Status::NoXml);
    }
    // Lower-case input is accepted and comes back upper case, equal to good.
    EXPECT_EQ(ksef::setKsefNumber(a.numer, u"FA"_s, good.toLower()).ksefNumber, good);
    // The date is taken from the number, which ksefNumber built from kDzien.
    EXPECT_EQ(ksef::storedEInvoice(a.numer, u"FA"_s)->ksefDate, kDzien);
    EXPECT_NO_THROW(ksef::setKsefNumber(a.numer, u"FA"_s, good));  // the same again changes nothing
    // Another well-formed number for an invoice that is already numbered is refused; a KSeF number
    // is never replaced.
    EXPECT_THROW(ksef::setKsefNumber(a.numer, u"FA"_s, ksefNumber(kDzien, u"0100001AF630"_s)), store::Refusal);
    // The same number on a second invoice is refused, so numbers stay unique across documents.
    EXPECT_THROW(ksef::setKsefNumber(b.numer, u"FA"_s, good), store::Refusal);
    EXPECT_EQ(ksef::statusOf(b.numer, u"FA"_s), ksef::Status::NoXml);
}

// Appending one space to the stored XML directly in the table must give exactly one violation,
// naming SHA-256, because the stored bytes no longer match their hash.
TEST_F(KsefStoreTest, CheckFindsAChangedXml) {
    const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 1}});
    ksef::markIssued(inv.numer, u"FA"_s);
    // Confirms there are no violations before tampering, so the single one afterwards comes from
    // the edit.
    expectClean();
    store::exec(u"UPDATE tarn.dok_fakt_ksef SET xml = xml || ' '"_s);
    const store::CheckReport r = fullCheck();
    ASSERT_EQ(r.violations.size(), 1);
    EXPECT_TRUE(r.violations.first().contains(u"SHA-256"_s)) << r.violations.first().toStdString();
}

TEST_F(KsefStoreTest, VerificationCodeIsTheLinkOfTheFileAndDecodesBack) {
    const SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}});
    // Before the invoice has a KSeF number, the label is OFFLINE.
    const ksef::Verification v = ksef::verificationOf(inv.numer, u"FA"_s);
    // The link by hand: the test address, the seller's NIP, the issue date, the file's SHA-256.
    QString hash = QString::fromLatin1(
        QCryptographicHash::hash(ksef::storedEInvoice(inv.numer, u"FA"_s)->xml, QCryptographicHash::Sha256).toBase64());
    // Turns standard Base64 into the URL-safe form without padding: + becomes -, / becomes _, and
    // trailing = are removed.
    hash.replace(u'+', u'-').replace(u'/', u'_').remove(u'=');
    // The date in the link is day-month-year (02-03-2026), whereas KSeF numbers carry
    // year-month-day (20260302).
    EXPECT_EQ(v.link, u"https://ksef-test.mf.gov.pl/client-app/invoice/5260250995/02-03-2026/"_s + hash);
    EXPECT_EQ(v.label, u"OFFLINE"_s);

    QTemporaryDir tmp;
    const QString png = tmp.filePath(u"kod.png"_s);
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(v.png);
    f.close();
    // zbarimg with --raw prints only the decoded payload, so the trimmed output must equal the
    // link.
    QProcess z;
    z.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png});
    ASSERT_TRUE(z.waitForFinished(30000));
    EXPECT_EQ(z.exitCode(), 0) << z.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(z.readAllStandardOutput()).trimmed(), v.link);

    // The production address is an installation setting; the KSeF number replaces OFFLINE.
    ksef::saveSystemAddress(u"https://ksef.mf.gov.pl/client-app/invoice"_s);
    // An address without a scheme and path is refused.
    EXPECT_THROW(ksef::saveSystemAddress(u"ksef.mf.gov.pl"_s), store::Refusal);
    ksef::setKsefNumber(inv.numer, u"FA"_s, ksefNumber(kDzien));
    const ksef::Verification after = ksef::verificationOf(inv.numer, u"FA"_s);
    // Only the base address changes. The hash is the same because giving the invoice a number does
    // not alter its XML.
    EXPECT_EQ(after.link, u"https://ksef.mf.gov.pl/client-app/invoice/5260250995/02-03-2026/"_s + hash);
    EXPECT_EQ(after.label, ksefNumber(kDzien));
}

TEST_F(KsefStoreTest, PeriodExportFilesZipAndCommand) {
    const SaveResult a = typedInvoice(kBuyer, {{u"20001"_s, 10}});
    const SaveResult b = typedInvoice(kNoNipBuyer, {{u"20002"_s, 1}});
    const SaveResult k = correction(a.numer, {9});
    // Dated 40 days later, outside the one-day period, so the export holds three files: a, b and
    // the correction k.
    typedInvoice(kBuyer, {{u"20001"_s, 1}}, kDzien.addDays(40));  // outside the period
    QTemporaryDir tmp;
    const std::vector<ksef::ExportResult> files = ksef::exportPeriod(kDzien, kDzien, tmp.filePath(u"xml"_s));
    ASSERT_EQ(files.size(), 3u);
    QStringList names;
    for (const ksef::ExportResult& r : files) {
        EXPECT_TRUE(r.problem.isEmpty()) << r.problem.toStdString();
        QFile f(r.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Each exported file holds exactly the stored bytes.
        EXPECT_EQ(f.readAll(), ksef::storedEInvoice(r.doc.numer, r.doc.korekta)->xml);
        names << QFileInfo(r.file).fileName();
    }
    EXPECT_EQ(names, (QStringList{ksef::xmlFileName(a.nrStr, u"FA"_s), ksef::xmlFileName(b.nrStr, u"FA"_s),
                                  ksef::xmlFileName(k.nrStr, u"KOR"_s)}));
    // The name joins the kind and the number, with / replaced by _ and .xml added: "17/B/2026" as
    // KOR gives KOR_17_B_2026.xml.
    EXPECT_EQ(ksef::xmlFileName(u"17/B/2026"_s, u"KOR"_s), u"KOR_17_B_2026.xml"_s);

    const QString zipPath = tmp.filePath(u"okres.zip"_s);
    ksef::exportPeriodZip(kDzien, kDzien, zipPath);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    QStringList inZip;
    // Reads the entry names in archive order; they must match the exported files in name and
    // order.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) inZip << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_close(z);
    EXPECT_EQ(inZip, names);

    // The command: every document of the year valid -> 0; a seller without NIP -> 1, and says why.
    auto run = [&](const QStringList& more) {
        QProcess p;
        p.start(QStringLiteral(ROGALDB_EXE), QStringList{u"--root"_s, root_.root(), u"ksef"_s, u"DEMO"_s, u"2026"_s} + more);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    const auto [ok, text] = run({tmp.filePath(u"cli"_s)});
    EXPECT_EQ(ok, 0) << text.toStdString();
    // Four files for the whole year: the three of the period plus the invoice dated 40 days later.
    EXPECT_EQ(QDir(tmp.filePath(u"cli"_s)).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(text.contains(u"Dokumentów: 4, poprawnych: 4, z błędami: 0"_s)) << text.toStdString();
    const auto [period, periodText] =
        run({tmp.filePath(u"cli2"_s), u"--from"_s, u"2026-04-01"_s, u"--to"_s, u"2026-04-30"_s});
    EXPECT_EQ(period, 0) << periodText.toStdString();
    EXPECT_TRUE(periodText.contains(u"Dokumentów: 1,"_s)) << periodText.toStdString();

    typedInvoice(kBuyer, {{u"20001"_s, 1}}, kDzien.addDays(1));
    // Clearing the seller's NIP must make the run exit with 1 and name the missing field.
    store::exec(u"UPDATE tarn.ksef_firma SET nip = ''"_s);
    const auto [bad, badText] = run({tmp.filePath(u"cli3"_s)});
    EXPECT_EQ(bad, 1);
    EXPECT_TRUE(badText.contains(u"brak danych sprzedawcy: NIP sprzedawcy"_s)) << badText.toStdString();
    // Month 13 is an argument error, giving exit code 2 rather than the 1 used for invalid
    // documents.
    EXPECT_EQ(run({u"x"_s, u"--from"_s, u"2026-13-01"_s}).first, 2);
}

}  // namespace
