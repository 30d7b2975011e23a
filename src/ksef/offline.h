#pragma once
// The offline certificate of the national e-invoice system and the second verification code of an
// invoice issued offline (KOD II, printed with the label "CERTYFIKAT"): the link
//   <address>/certificate/<context type>/<context value>/<seller's NIP>/<certificate serial>/<hash>
// followed by "/" and its signature: the link without "https://" signed with the certificate's
// private key, RSASSA-PSS (SHA-256, MGF1 SHA-256, 32-byte salt) for an RSA key or ECDSA P-256
// (SHA-256, r||s of 32 bytes each) for an EC key, in Base64URL without padding.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>

namespace ksef {

class OfflineCertificate {
public:
    // From a PKCS#12 file with its password, or from PEM files (the certificate, and its private
    // key, which may be encrypted with the password). store::Refusal with a Polish message when a
    // file cannot be read, the password is wrong, or the key does not belong to the certificate.
    static OfflineCertificate fromPkcs12(const QString& path, const QString& password);
    static OfflineCertificate fromPem(const QString& certificatePath, const QString& keyPath, const QString& password);
    ~OfflineCertificate();
    OfflineCertificate(OfflineCertificate&&) noexcept;
    OfflineCertificate& operator=(OfflineCertificate&&) noexcept;

    // The certificate's serial number in upper-case hexadecimal ("01F20A5D352AE590").
    QString serial() const;
    // store::Refusal unless it is a KSeF certificate of the Offline type, valid today: the system
    // issues it for non-repudiation only (key usage nonRepudiation), while an Authentication
    // certificate is for digitalSignature.
    void checkOfflineType() const;
    // The signature of the text, Base64URL without padding.
    QString sign(const QByteArray& text) const;

private:
    OfflineCertificate();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The address the certificate links start with for an environment: "test", "demo", "produkcja".
QString qrAddress(const QString& environment);

// KOD II of an invoice: the signed link. `address` e.g. https://qr-test.ksef.mf.gov.pl (a trailing
// "/" is dropped); the context is a NIP.
QString certificateLink(const QString& address, const QString& contextNip, const QString& sellerNip,
                        const OfflineCertificate& certificate, const QByteArray& xml);

}  // namespace ksef
