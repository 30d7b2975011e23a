/*
 * Builds the e-invoice test database on top of the invoice fixture and supplies helpers the KSeF
 * tests share. SetUp must run first: it stores a complete seller, gives the buyer kBuyer a NIP and
 * address, and adds products that tests then refer to by index. typedInvoice and correction create
 * and save documents through the invoice entry API. ksefNumber builds numbers that pass the
 * checksum. xmllintAccepts, readXml and offlineCertificate check or prepare outside artifacts by
 * running xmllint, parsing XML and running openssl.
 */
#include "ksef_fixture.h"

#include "invoices/ksef_ids.h"
#include "invoices/ksef_schema.h"
#include "invoices/ksef_seller.h"
#include "store/connection.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using delivery_test::kDzien;

namespace ksef_test {

void KsefTest::SetUp() {
    // The base fixture runs first, because the UPDATEs below only touch rows (buyer kBuyer,
    // products 20001 and 20002) that already exist.
    InvoiceTest::SetUp();
    invoices::ksef::Seller s;
    // The NIP is typed with a country prefix and dashes; the forms test expects the seller form to
    // show it as the bare ten digits of kSellerNip.
    s.nip = u"PL 526-025-09-95"_s;
    s.nazwa = u"Piekarnia Rogal Spółka z o.o."_s;
    s.adres1 = u"ul. Piekarska 1"_s;
    s.adres2 = u"00-001 Warszawa"_s;
    s.email = u"biuro@rogal.example"_s;
    s.telefon = u"221234567"_s;
    s.konto = u"61 1090 1014 0000 0712 1981 2874"_s;
    s.bank = u"Bank Przykładowy"_s;
    s.zwolnienie = u"art. 43 ust. 1 pkt 2 ustawy o VAT"_s;
    invoices::ksef::saveSeller(s);
    setKonfig("miasto", u"Warszawa"_s);
    // The buyer kBuyer gets a NIP, also in typed form, and a full address; kNoNipBuyer is not
    // touched here.
    store::exec(u"UPDATE tarn.kontrah SET nip = :n, ulica = 'Handlowa 5', kod = '00-950', miasto = 'Warszawa' "
                "WHERE numer = :k"_s,
                {{u":n"_s, u"PL 111-111-11-11"_s}, {u":k"_s, kBuyer}});
    // These products cover the rates the header lists, including the 3 % product and a crate
    // indexed 40001; tests pick them by index in the lines they pass to typedInvoice.
    addProduct({u"20003"_s, u"BUL"_s, u"Bułka słodka"_s, 1.10, u"8"_s, u"G"_s, u"NIE"_s, 0});
    addProduct({u"20004"_s, u"KAW"_s, u"Kawa na miejscu"_s, 6.00, u"ZW"_s, u"G"_s, u"NIE"_s, 0});
    addProduct({u"20005"_s, u"EXP"_s, u"Chleb na eksport"_s, 3.00, u"0"_s, u"G"_s, u"NIE"_s, 0});
    addProduct({u"20006"_s, u"TRZ"_s, u"Wyrób 3 %"_s, 1.00, u"3"_s, u"G"_s, u"NIE"_s, 0});
    addProduct({u"40001"_s, u"SKR"_s, u"Skrzynka"_s, 5.00, u"N"_s, u"O"_s, u"NIE"_s, 0});
    setCounter("opakowanie", 40100);
    // Product 20001 gets an EAN and SWW code and 20002 a GTU marker, so tests can look for those
    // values in what they produce.
    store::exec(u"UPDATE tarn.towary SET ean = '5901234123457', sww = '10.71.11.0' WHERE indeks = '20001'"_s);
    store::exec(u"UPDATE tarn.towary SET gtu = 'GTU_01' WHERE indeks = '20002'"_s);
}

invoices::SaveResult KsefTest::typedInvoice(qint64 buyer, const std::vector<std::pair<QString, double>>& lines,
                                            const QDate& dataW) {
    using namespace invoices;
    // The invoice starts on kDzien, then the proposed period is overridden so that its start, end
    // and sale date are all dataW.
    InvoiceEntry e = InvoiceEntry::newInvoice(InvoiceSettings::read(), kDzien);
    e.setBuyer(*buyerOf(buyer));
    SalePeriod p = e.proposedPeriod();
    p.od = dataW;
    p.doDnia = dataW;
    p.dataW = dataW;
    // The due date is 14 days after dataW, so 2026-03-02 gives 2026-03-16.
    p.termin = dataW.addDays(14);
    p.fill = AutoFill::None;
    e.setPeriod(p);
    // Each pair adds its product and sets the quantity on the row that addProduct returns, so the
    // lines keep the order given.
    for (const auto& [indeks, ilosc] : lines) e.changeLine(e.addProduct(*productForInvoice(indeks)), {ilosc, {}, 1e9});
    return saveInvoice(e);
}

invoices::SaveResult KsefTest::correction(qint64 numer, const std::vector<double>& quantities) {
    using namespace invoices;
    CorrectionStart c = startCorrection(numer, u"FA"_s, InvoiceSettings::read(), kDzien);
    // Quantity i goes to line i of the correction, in the corrected invoice's line order; lines
    // past the vector's end keep their quantities.
    for (size_t i = 0; i < quantities.size(); ++i) c.entry.changeLine(i, {quantities[i], {}, 1e9});
    return saveInvoice(c.entry);
}

QString KsefTest::ksefNumber(const QDate& day, const QString& technical) {
    // head is the seller NIP, the day as yyyyMMdd and the technical part, joined by dashes. The
    // checksum is crc8 of head in upper-case hex, padded to two digits, so 0x0A gives "0A" and
    // 0xAF gives "AF".
    const QString head = QString::fromLatin1(kSellerNip) + u"-"_s + day.toString(u"yyyyMMdd"_s) + u"-"_s + technical;
    return head + u"-"_s +
           QString::number(invoices::ksef::crc8(head.toLatin1()), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

bool KsefTest::xmllintAccepts(const QByteArray& xml, QString* output) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath(u"faktura.xml"_s);
    QFile f(file);
    // If the file cannot be written in full, the method returns false without running xmllint.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size()) return false;
    f.close();
    const QString dir = invoices::ksef::schemaDirectory();
    QProcess p;
    // Running in the schema directory, with XML_CATALOG_FILES set to its catalog.xml and with
    // --nonet, makes xmllint resolve the schema's imports from local files.
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XML_CATALOG_FILES"_s, QDir(dir).filePath(u"catalog.xml"_s));
    p.setProcessEnvironment(env);
    p.start(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--schema"_s, invoices::ksef::schemaFile(), file});
    // If xmllint has not finished after 60 s, the method returns false and leaves *output unset;
    // output must point to a string, since it is written without a check.
    if (!p.waitForFinished(60000)) return false;
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // The XML counts as accepted only on a normal exit with code 0; output holds both streams
    // either way.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

ReadXml readXml(const QByteArray& xml) {
    ReadXml out;
    QXmlStreamReader r(xml);
    // open is the stack of element names from the root to the current element; each text is filed
    // under the innermost open name.
    QStringList open;
    bool inLine = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            open << r.name().toString();
            // Each FaWiersz opens a new Line, and text inside it goes to that line rather than to
            // values.
            if (open.last() == u"FaWiersz"_s) {
                out.lines.emplace_back();
                inLine = true;
            }
        } else if (r.isEndElement()) {
            if (open.takeLast() == u"FaWiersz"_s) inLine = false;
        } else if (r.isCharacters() && !r.isWhitespace() && !open.isEmpty()) {
            const QString text = r.text().toString();
            if (inLine) {
                // Within a line, a repeated element name keeps only its last text, because
                // QMap::insert replaces; text in StanPrzed marks the line as before.
                out.lines.back().values.insert(open.last(), text);
                if (open.last() == u"StanPrzed"_s) out.lines.back().before = true;
            } else {
                // Outside lines every occurrence is appended, so first() gives the first text in
                // document order.
                out.values[open.last()] << text;
            }
        }
    }
    // A parse error fails the calling test, but the partly filled result is still returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

QString offlineCertificate(const QString& dir, const QString& password, const QString& keyUsage, const QString& name) {
    // A call succeeds only when openssl exits normally with code 0 within 60 s; relative file
    // names are resolved in dir.
    const auto openssl = [&dir](const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(u"openssl"_s, args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // This makes a self-signed certificate with an unencrypted P-256 key (-nodes), valid for 30
    // days, with a fixed serial.
    QStringList req{u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:P-256"_s, u"-nodes"_s,
                    u"-keyout"_s, name + u".key"_s, u"-out"_s, name + u".pem"_s, u"-days"_s, u"30"_s,
                    u"-subj"_s, u"/CN=Piekarnia Rogal offline"_s, u"-set_serial"_s, u"0x01F20A5D352AE590"_s};
    // The key usage is added as a critical extension; when keyUsage is empty, no extension is
    // added.
    if (!keyUsage.isEmpty()) req << u"-addext"_s << u"keyUsage=critical,"_s + keyUsage;
    if (!openssl(req)) return {};
    // The certificate and key are packed into name.p12 under the password.
    if (!openssl({u"pkcs12"_s, u"-export"_s, u"-in"_s, name + u".pem"_s, u"-inkey"_s, name + u".key"_s, u"-out"_s, name + u".p12"_s,
                  u"-passout"_s, u"pass:"_s + password}))
        return {};
    return QDir(dir).filePath(name + u".p12"_s);
}

}  // namespace ksef_test
