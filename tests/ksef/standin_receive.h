#pragma once
// The receiving side of the stand-in of the national e-invoice system: it holds invoices issued
// to the company (suppliers' invoices) with their permanent-storage dates and serves the list of
// their metadata (by that date, with the high-water mark), the download of one invoice and the
// export package (a ZIP of the XML files and _metadata.json, encrypted with the client's key and
// split into parts). Requests and answers are held to the OpenAPI description through the
// stand-in it is registered with. Also: the suppliers' invoices the tests hand it, written as a
// supplier's program writes FA(3).
#include "ksef/ksef_standin.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <map>
#include <vector>

namespace ksef_test {

class ReceiveStandIn {
public:
    explicit ReceiveStandIn(StandIn& standIn);

    // Stores an invoice (which must be valid FA(3); a test failure otherwise) as received at
    // `stored` (a moment after the previous one when not given). Returns its KSeF number.
    QString add(const QByteArray& xml, const QDateTime& stored = {});
    // The high-water mark: everything stored up to it is complete. Unset: the latest stored date.
    void setHwm(const QDateTime& hwm);
    QString hwm() const;
    // Invoices in one export package before it is truncated; parts' size before encryption; how
    // many status readings say "in progress" before the package is ready.
    void setPackageLimit(int n);
    void setPartSize(int bytes);
    void setExportPolls(int n);

    int downloadsOf(const QString& ksefNumber) const;
    int downloads() const;
    int exports() const;
    int queries() const;
    QByteArray xmlOf(const QString& ksefNumber) const;

private:
    struct Held {
        QString ksef;
        QByteArray xml;
        QDateTime stored;
        QString buyer, seller;
        QJsonObject meta() const;
    };
    struct Export {
        QString nip;
        int pollsLeft = 0;
        QJsonObject package;
        std::vector<QByteArray> parts;
    };
    bool serve(const QString& method, const QString& path, const QMap<QString, QString>& query, const QByteArray& body,
               const QString& nip, ExtraAnswer* out);
    std::vector<const Held*> select(const QString& nip, const QJsonObject& filters, QDateTime* upper, QString* refusal) const;
    QDateTime currentHwm() const;

    StandIn& standIn_;
    mutable QMutex mutex_;
    std::vector<Held> held_;
    std::map<QString, Export> exports_;
    std::map<QString, int> downloads_;
    QDateTime hwm_, last_;
    int packageLimit_ = 10000, partSize_ = 50 * 1000 * 1000, exportPolls_ = 1, exportCount_ = 0, queryCount_ = 0;
    quint64 counter_ = 0;
};

// A supplier's invoice as the test describes it; the XML as a supplier's program writes it.
struct SupplierLine {
    QString name, index, gtin, unit;
    double quantity = 0, price = 0, discount = 0;
    QString rate = QStringLiteral("23");
    bool before = false;
    QString lot;
};
struct SupplierInvoice {
    QString sellerNip = QStringLiteral("7770001122");
    QString sellerName = QStringLiteral("Młyn Zbożowy Sp. z o.o.");
    QString buyerNip = QStringLiteral("5260250995");
    QString number = QStringLiteral("FV 1/2026");
    QDate issueDate{2026, 3, 2};
    QString currency = QStringLiteral("PLN");
    std::vector<SupplierLine> lines;
    // A correction: the corrected invoice's number, date and KSeF number.
    QString correctedNumber, correctedKsef;
    QDate correctedDate;
};
QByteArray supplierXml(const SupplierInvoice& inv);
// The sums the XML states (P_13, P_14, P_15).
struct SupplierTotals {
    double net = 0, vat = 0, gross = 0;
};
SupplierTotals supplierTotals(const SupplierInvoice& inv);

}  // namespace ksef_test
