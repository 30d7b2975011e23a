// The QR code of the verification link, and its PNG image (written here, without the GUI library).
#include "invoices/ksef_qr.h"

#include "invoices/ksef_ids.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "store/connection.h"
#include "store/errors.h"

#include <QtEndian>
#include <qrencode.h>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

// Encodes the UTF-8 bytes in 8-bit mode at error-correction level M. Version 0 lets libqrencode
// pick the smallest symbol that fits.
QrMatrix qrMatrix(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (!code) throw store::DbError(u"Nie można utworzyć kodu QR dla: %1"_s.arg(text));
    QrMatrix m;
    m.size = code->width;
    m.dark.resize(static_cast<size_t>(m.size) * static_cast<size_t>(m.size));
    // Only the lowest bit of each libqrencode byte marks a dark module; the other bits are
    // discarded.
    for (size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
    // The modules are copied out first, so the returned matrix does not depend on the freed
    // QRcode.
    QRcode_free(code);
    return m;
}

namespace {

// Computes the reflected CRC-32 (polynomial 0xEDB88320, initial and final XOR 0xFFFFFFFF) that PNG
// requires. The lookup table is filled on the first call.
quint32 crc32(const QByteArray& bytes) {
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes) c = table[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes one PNG chunk: the data length as four big-endian bytes (the type is not counted), the
// type, the data, then the CRC of type plus data.
void chunk(QByteArray& png, const char* type, const QByteArray& data) {
    char len[4];
    qToBigEndian(static_cast<quint32>(data.size()), len);
    png.append(len, 4);
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    char crc[4];
    qToBigEndian(crc32(typed), crc);
    png.append(crc, 4);
}

}  // namespace

QByteArray qrPng(const QString& text, int scale) {
    const QrMatrix m = qrMatrix(text);
    const int quiet = 4;
    // Worked example: a 25-module code at scale 4 gives (25 + 8) · 4 = 132 pixels a side. Each row
    // is then 1 filter byte plus 132 pixel bytes.
    const int side = (m.size + 2 * quiet) * scale;
    QByteArray raw;
    raw.reserve((side + 1) * side);
    for (int y = 0; y < side; ++y) {
        raw.append('\0');  // no filter
        // Integer division maps a pixel to its module. Positions below 0 or at size and beyond
        // fall in the quiet zone and stay white.
        const int my = y / scale - quiet;
        for (int x = 0; x < side; ++x) {
            const int mx = x / scale - quiet;
            const bool dark = mx >= 0 && my >= 0 && mx < m.size && my < m.size && m.at(mx, my);
            // In 8-bit greyscale, 0 is black and 0xff is white.
            raw.append(dark ? '\0' : '\xff');
        }
    }
    QByteArray ihdr(13, '\0');
    qToBigEndian(static_cast<quint32>(side), ihdr.data());
    qToBigEndian(static_cast<quint32>(side), ihdr.data() + 4);
    ihdr[8] = 8;  // bits per sample
    // The remaining three IHDR bytes stay 0, which selects deflate compression, the standard
    // filter method and no interlacing.
    ihdr[9] = 0;  // greyscale
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", ihdr);
    // qCompress puts a four-byte length before the zlib stream; dropping it leaves the stream that
    // IDAT expects.
    chunk(png, "IDAT", qCompress(raw, 9).mid(4));  // qCompress writes the length, then a zlib stream
    chunk(png, "IEND", {});
    return png;
}

namespace {
// Holds the callback that setCertificateCode installs; it stays empty until then, and KOD II is
// then skipped.
CertificateCode& certificateCode() {
    static CertificateCode code;
    return code;
}
}  // namespace

void setCertificateCode(CertificateCode code) { certificateCode() = std::move(code); }

// makeEInvoice runs first, so the document has its XML and any KSeF number. The issue date is read
// separately from dok_fakt: the first ten characters of data_w are parsed as an ISO date.
Verification verificationOf(qint64 numer, const QString& korekta) {
    const EInvoice e = makeEInvoice(numer, korekta);
    const QDate dataW = QDate::fromString(
        store::scalar(u"SELECT data_w FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k"_s,
                      {{u":n"_s, numer}, {u":k"_s, korekta.trimmed()}})
            .toString()
            .left(10),
        Qt::ISODate);
    Verification v;
    v.link = verificationLink(systemAddress(), readSeller().nip, dataW, e.xml);
    v.label = e.ksefNumber.isEmpty() ? u"OFFLINE"_s : e.ksefNumber;
    v.png = qrPng(v.link);
    if (certificateCode()) {
        try {
            if (const std::optional<QString> link = certificateCode()(numer, korekta, e.xml)) {
                v.certificateLink = *link;
                v.certificatePng = qrPng(*link);
            }
        } catch (const store::Refusal& x) {
            v.certificateProblem = x.message();
        }
    }
    return v;
}

}  // namespace invoices::ksef
