#pragma once
// The structured e-invoice (FA(3) XML) of a stored invoice or correction, built from what the
// document stores: the seller's data (ksef_seller.h), the buyer as the invoice names him, the
// issue date and place, the number, the sale period with the delivery notes collected, the net
// and VAT of each rate as the header stores them, the annotations, every line, the payment; for a
// correction the corrected invoice's number, date and KSeF number, the reason and type, and its
// lines before and after.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace invoices::ksef {

// The namespace of the FA(3) structure.
inline constexpr char kNamespace[] = "http://crd.gov.pl/wzor/2025/06/25/13775/";

// What the XML carries in figures, for the caller that wants to compare them with the document.
struct XmlBuilt {
    QByteArray xml;
    QString nrStr;
    QDate dataW;
    QString sellerNip;
};

// Builds the XML of document (numer, korekta). `made` is the moment written as the time the
// e-invoice was made (UTC). Refusals (store::Refusal, Polish): the document does not exist; the
// seller's data are incomplete (naming what is missing); the buyer's NIP is not valid; an amount
// or a line at 3 %, or a VAT code of no bucket (FA(3) has no field for them); an exempt amount
// without the seller's exemption basis; a correction whose corrected invoice has no issue date.
// Lines of code "N" (the deposit of returnable packaging, not subject to VAT) are no sale: they
// are settled apart as charges (deductions for packaging returned), P_15 is the stored value less
// them and the amount to pay is the stored value.
XmlBuilt buildXml(qint64 numer, const QString& korekta, const QDateTime& made);

// Amounts and quantities as the structure writes them: dot decimal, at most `places` decimals,
// no trailing zeros after the point for quantities and prices; money always with two.
QString xmlMoney(double v);
QString xmlDecimal(double v, int places);

}  // namespace invoices::ksef
