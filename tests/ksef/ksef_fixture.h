#pragma once
// A company database for the e-invoice tests: the invoice fixture with complete seller data,
// buyers with and without a NIP, products of every rate a bakery sells (5 %, 8 %, 23 %, 0 %,
// exempt, and one at 3 % that the e-invoice cannot carry), and readers of what an XML holds.
#include "invoices/invoice_fixture.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

namespace ksef_test {

class KsefTest : public invoice_test::InvoiceTest {
protected:
    void SetUp() override;

    static constexpr qint64 kNoNipBuyer = 10003;
    static constexpr char kSellerNip[] = "5260250995";

    // A typed invoice for the buyer, dated `dataW`, with (product, quantity) lines, saved.
    static invoices::SaveResult typedInvoice(qint64 buyer, const std::vector<std::pair<QString, double>>& lines,
                                             const QDate& dataW = delivery_test::kDzien);
    // A correction of the invoice with the new quantity of each line, saved.
    static invoices::SaveResult correction(qint64 numer, const std::vector<double>& quantities);
    // A valid KSeF number of the seller for the day, with its checksum.
    static QString ksefNumber(const QDate& day, const QString& technical = QStringLiteral("0100001AF629"));
    // Runs xmllint on the bytes with the shipped schema and catalogue; its output when it fails.
    static bool xmllintAccepts(const QByteArray& xml, QString* output);
};

// What an e-invoice says: the text of every element by name, in document order, and its lines.
struct ReadXml {
    QMap<QString, QStringList> values;
    struct Line {
        bool before = false;
        QMap<QString, QString> values;
    };
    std::vector<Line> lines;
    QString first(const QString& name) const { return values.value(name).value(0); }
    double money(const QString& name) const { return first(name).toDouble(); }
};
ReadXml readXml(const QByteArray& xml);

// A certificate made with the openssl program in `dir` as the ministry's certificate service
// issues it: an EC P-256 key, the key usage `keyUsage` ("nonRepudiation" for the Offline type,
// "digitalSignature" for Authentication, empty for none), packed in PKCS#12 under `password`.
// The path of the .p12 file; empty when openssl failed.
QString offlineCertificate(const QString& dir, const QString& password, const QString& keyUsage = QStringLiteral("nonRepudiation"),
                           const QString& name = QStringLiteral("offline"));

}  // namespace ksef_test
