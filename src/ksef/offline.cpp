// Reading the offline certificate and signing the certificate link with libcrypto.
#include "ksef/offline.h"

#include "invoices/ksef_ids.h"
#include "store/errors.h"

#include <QFile>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using namespace Qt::StringLiterals;

namespace ksef {

// Owns both OpenSSL objects. The free functions accept null, so a certificate whose loading
// stopped halfway is still released cleanly.
struct OfflineCertificate::Impl {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    ~Impl() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

namespace {

// The Refusal names both what the file was meant to hold and its path.
QByteArray readFile(const QString& path, const QString& what) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw store::Refusal(u"Nie można odczytać pliku %1: %2"_s.arg(what, path));
    return f.readAll();
}

QString base64Url(const QByteArray& b) {
    // URL-safe alphabet with no "=" padding: 64 signature bytes give 86 characters.
    return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

// The constructor is private, so instances come only from fromPkcs12 and fromPem. The moves are
// defaulted here, where Impl is complete.
OfflineCertificate::OfflineCertificate() : d(std::make_unique<Impl>()) {}
OfflineCertificate::~OfflineCertificate() = default;
OfflineCertificate::OfflineCertificate(OfflineCertificate&&) noexcept = default;
OfflineCertificate& OfflineCertificate::operator=(OfflineCertificate&&) noexcept = default;

OfflineCertificate OfflineCertificate::fromPkcs12(const QString& path, const QString& password) {
    const QByteArray bytes = readFile(path, u"certyfikatu offline"_s);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Only the certificate's key and its own certificate are taken; the CA chain argument is null.
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, bytes.size());
    if (!p12) throw store::Refusal(u"Plik %1 nie jest certyfikatem PKCS#12"_s.arg(path));
    OfflineCertificate c;
    const QByteArray pw = password.toUtf8();
    const int ok = PKCS12_parse(p12, pw.constData(), &c.d->key, &c.d->cert, nullptr);
    PKCS12_free(p12);
    // Clears OpenSSL's error queue so errors from this parse do not linger into later calls.
    ERR_clear_error();
    // A wrong password and a damaged file give the same Refusal; both the key and the certificate
    // must come out.
    if (ok != 1 || !c.d->key || !c.d->cert)
        throw store::Refusal(u"Błędne hasło certyfikatu offline albo plik %1 jest uszkodzony"_s.arg(path));
    return c;
}

OfflineCertificate OfflineCertificate::fromPem(const QString& certificatePath, const QString& keyPath, const QString& password) {
    const QByteArray certPem = readFile(certificatePath, u"certyfikatu offline"_s);
    const QByteArray keyPem = readFile(keyPath, u"klucza prywatnego certyfikatu offline"_s);
    OfflineCertificate c;
    // The memory BIO reads the bytes in place and is freed right after the read.
    BIO* b = BIO_new_mem_buf(certPem.constData(), static_cast<int>(certPem.size()));
    c.d->cert = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    if (!c.d->cert) throw store::Refusal(u"Plik %1 nie zawiera certyfikatu (PEM)"_s.arg(certificatePath));
    QByteArray pw = password.toUtf8();
    b = BIO_new_mem_buf(keyPem.constData(), static_cast<int>(keyPem.size()));
    // With no callback, OpenSSL treats the last argument as the passphrase, so it must be a
    // writable char*. An unencrypted key loads whatever the password is.
    c.d->key = PEM_read_bio_PrivateKey(b, nullptr, nullptr, pw.data());
    BIO_free(b);
    ERR_clear_error();
    if (!c.d->key) throw store::Refusal(u"Błędne hasło klucza prywatnego certyfikatu offline albo plik %1 jest uszkodzony"_s.arg(keyPath));
    // Refuses a key whose public half is not the certificate's.
    if (X509_check_private_key(c.d->cert, c.d->key) != 1) {
        ERR_clear_error();
        throw store::Refusal(u"Klucz prywatny z pliku %1 nie należy do certyfikatu offline"_s.arg(keyPath));
    }
    return c;
}

QString OfflineCertificate::serial() const {
    // Converts the ASN.1 serial to a BIGNUM and prints it as hexadecimal.
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(d->cert), nullptr);
    char* hex = BN_bn2hex(bn);
    QString s = QString::fromLatin1(hex).toUpper();
    OPENSSL_free(hex);
    BN_free(bn);
    // Pads odd-length hex with a leading zero so it is whole bytes: "F20A5" becomes "0F20A5".
    if (s.size() % 2) s.prepend(u'0');
    return s;
}

void OfflineCertificate::checkOfflineType() const {
    // UINT32_MAX means the certificate has no key usage extension, which is refused. The
    // certificate must allow nonRepudiation and must not allow digitalSignature.
    const uint32_t usage = X509_get_key_usage(d->cert);
    if (usage == UINT32_MAX || !(usage & KU_NON_REPUDIATION) || (usage & KU_DIGITAL_SIGNATURE))
        throw store::Refusal(u"Certyfikat %1 nie jest certyfikatem KSeF typu Offline (służy do uwierzytelniania, nie do "
                             "podpisywania faktur offline)"_s.arg(serial()));
    // Checks the end of validity first, then its start, each against the current time.
    if (X509_cmp_current_time(X509_get0_notAfter(d->cert)) < 0)
        throw store::Refusal(u"Certyfikat offline %1 stracił ważność"_s.arg(serial()));
    if (X509_cmp_current_time(X509_get0_notBefore(d->cert)) > 0)
        throw store::Refusal(u"Certyfikat offline %1 nie jest jeszcze ważny"_s.arg(serial()));
}

QString OfflineCertificate::sign(const QByteArray& text) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_PKEY_CTX* pctx = nullptr;
    const bool rsa = EVP_PKEY_base_id(d->key) == EVP_PKEY_RSA;
    size_t len = 0;
    // SHA-256 over the whole text in one call.
    bool ok = ctx && EVP_DigestSignInit(ctx, &pctx, EVP_sha256(), nullptr, d->key) == 1;
    // For RSA the context is switched to PSS with an MGF1 SHA-256 mask and a 32-byte salt; EC keys
    // keep the defaults.
    if (ok && rsa)
        ok = EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(pctx, EVP_sha256()) == 1 &&
             EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, 32) == 1;
    const auto* in = reinterpret_cast<const unsigned char*>(text.constData());
    // The first call with a null buffer only reports the maximum length; the second writes the
    // signature. Each step runs only if every earlier step succeeded.
    ok = ok && EVP_DigestSign(ctx, nullptr, &len, in, static_cast<size_t>(text.size())) == 1;
    QByteArray sig(static_cast<qsizetype>(len), Qt::Uninitialized);
    ok = ok && EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len, in, static_cast<size_t>(text.size())) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw store::DbError(u"Nie można podpisać linku kodu CERTYFIKAT kluczem certyfikatu offline"_s);
    // The actual length can be shorter than the maximum, since a DER-encoded ECDSA signature
    // varies in size.
    sig.resize(static_cast<qsizetype>(len));
    if (!rsa) {
        // ECDSA: the DER SEQUENCE of r and s becomes r || s, 32 bytes each.
        const auto* p = reinterpret_cast<const unsigned char*>(sig.constData());
        ECDSA_SIG* es = d2i_ECDSA_SIG(nullptr, &p, sig.size());
        if (!es) throw store::DbError(u"Nie można odczytać podpisu ECDSA"_s);
        QByteArray fixed(64, '\0');
        // Each value is left-padded to 32 bytes: an r of 31 bytes gets one zero byte in front.
        BN_bn2binpad(ECDSA_SIG_get0_r(es), reinterpret_cast<unsigned char*>(fixed.data()), 32);
        BN_bn2binpad(ECDSA_SIG_get0_s(es), reinterpret_cast<unsigned char*>(fixed.data()) + 32, 32);
        ECDSA_SIG_free(es);
        sig = fixed;
    }
    return base64Url(sig);
}

QString qrAddress(const QString& environment) {
    if (environment == u"test"_s) return u"https://qr-test.ksef.mf.gov.pl"_s;
    if (environment == u"demo"_s) return u"https://qr-demo.ksef.mf.gov.pl"_s;
    if (environment == u"produkcja"_s) return u"https://qr.ksef.mf.gov.pl"_s;
    // Any other name gives an empty address.
    return {};
}

QString certificateLink(const QString& address, const QString& contextNip, const QString& sellerNip,
                        const OfflineCertificate& certificate, const QByteArray& xml) {
    QString base = address;
    while (base.endsWith(u'/')) base.chop(1);
    const QString link = u"%1/certificate/Nip/%2/%3/%4/%5"_s.arg(base, contextNip, sellerNip, certificate.serial(),
                                                                 invoices::ksef::sha256Base64Url(xml));
    const QString signedPart = link.section(u"://"_s, 1);
    return link + u"/"_s + certificate.sign(signedPart.toUtf8());
}

}  // namespace ksef
