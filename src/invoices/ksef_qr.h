#pragma once
// The verification code (KOD I) printed on an invoice: the verification link of its e-invoice as
// a QR code (ISO/IEC 18004), with the KSeF number under it, or "OFFLINE" while none is known.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace invoices::ksef {

// The modules of a QR code of the text, row by row (true: dark); `size` modules a side.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[static_cast<size_t>(y * size + x)]; }
};
// store::DbError when the text cannot be encoded.
QrMatrix qrMatrix(const QString& text);
// The code as a greyscale PNG: `scale` pixels a module and the quiet zone of four modules.
QByteArray qrPng(const QString& text, int scale = 4);

struct Verification {
    QString link;      // the verification link
    QString label;     // the KSeF number, or "OFFLINE"
    QByteArray png;    // the QR code of the link
    // KOD II of a document issued offline (printed labelled "CERTYFIKAT"): the signed link and its
    // QR code, or why it could not be made; all empty for a document issued online.
    QString certificateLink;
    QByteArray certificatePng;
    QString certificateProblem;
};
// The verification code of a document: its e-invoice made (and stored) when it has none yet.
// store::Refusal as makeEInvoice.
Verification verificationOf(qint64 numer, const QString& korekta);

// KOD II belongs to the sending of e-invoices (the offline certificate), which sits above the
// invoices and hands it in when the program starts: the signed link of a document issued offline,
// nullopt for one issued online; store::Refusal when the certificate cannot be read.
using CertificateCode = std::function<std::optional<QString>(qint64 numer, const QString& korekta, const QByteArray& xml)>;
void setCertificateCode(CertificateCode code);

}  // namespace invoices::ksef
