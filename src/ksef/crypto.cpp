// AES, RSA-OAEP and hashes through libcrypto; every OpenSSL object is freed on the way out.
#include "ksef/crypto.h"

#include "store/errors.h"

#include <QCryptographicHash>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

using namespace Qt::StringLiterals;

namespace ksef {

namespace {

// Deleters for std::unique_ptr, so each OpenSSL object is released on every way out of a function,
// the throws below included.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};

// Parses DER bytes into an X509 and never returns null: unreadable bytes throw store::DbError.
// d2i_X509 advances the pointer it is given past what it read, so it gets the local copy `p`, not
// the array's own data pointer.
std::unique_ptr<X509, X509Free> readCertificate(const QByteArray& der) {
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<X509, X509Free> cert(d2i_X509(nullptr, &p, der.size()));
    if (!cert) throw store::DbError(u"Nie można odczytać certyfikatu klucza publicznego systemu KSeF"_s);
    return cert;
}

// One routine for both directions: `encrypt` only picks the direction given to EVP_CipherInit_ex.
// The key must be exactly 32 bytes and the IV 16 (AES-256-CBC), and this is checked before any
// OpenSSL call.
QByteArray crypt(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& in, bool* ok) {
    if (key.size() != 32 || iv.size() != 16) throw store::DbError(u"Błędna długość klucza AES lub wektora IV"_s);
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    // Room for the input plus 32 bytes. PKCS#7 padding adds at most one 16-byte block, so 100
    // bytes in give 112 out, which fits. The array is cut to the real length once the cipher is
    // done.
    QByteArray out(in.size() + 32, Qt::Uninitialized);
    int n1 = 0, n2 = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* i = reinterpret_cast<const unsigned char*>(in.constData());
    // The chain stops at the first step that fails, and a null context counts as a failure. Final
    // writes its last block right after the n1 bytes Update wrote.
    bool good = ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) == 1 &&
                EVP_CipherUpdate(ctx.get(), o, &n1, i, static_cast<int>(in.size())) == 1 &&
                EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) == 1;
    if (ok) *ok = good;
    // Only a failed encryption throws. A failed decryption, such as a wrong key or bad padding,
    // returns an empty array and reports through `ok`, so the caller decides what to do.
    if (!good) {
        if (encrypt) throw store::DbError(u"Szyfrowanie AES nie powiodło się"_s);
        return {};
    }
    out.resize(n1 + n2);
    return out;
}

}  // namespace

// Throws instead of returning bytes the generator did not fill.
QByteArray randomBytes(int n) {
    QByteArray b(n, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), n) != 1)
        throw store::DbError(u"Generator liczb losowych systemu nie działa"_s);
    return b;
}

QString sha256Base64(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64());
}

QByteArray aesEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain) {
    return crypt(true, key, iv, plain, nullptr);
}

QByteArray aesDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& cipher, bool* ok) {
    return crypt(false, key, iv, cipher, ok);
}

// EVP_PKEY_encrypt is called twice. The first call has a null output and only sets `len` to the
// size needed; the second writes into a buffer of that size and may lower `len`, hence the resize
// at the end.
QByteArray rsaOaepEncrypt(const QByteArray& certificateDer, const QByteArray& plain) {
    const auto cert = readCertificate(certificateDer);
    // X509_get_pubkey returns a reference of its own, released by PkeyFree. A key that is not RSA
    // is refused before any padding is set.
    std::unique_ptr<EVP_PKEY, PkeyFree> key(X509_get_pubkey(cert.get()));
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        throw store::DbError(u"Certyfikat systemu KSeF nie zawiera klucza RSA"_s);
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    size_t len = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(plain.constData());
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) != 1 || EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) != 1 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &len, in, static_cast<size_t>(plain.size())) != 1)
        throw store::DbError(u"Szyfrowanie RSA-OAEP nie powiodło się"_s);
    QByteArray out(static_cast<qsizetype>(len), Qt::Uninitialized);
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, in, static_cast<size_t>(plain.size())) != 1)
        throw store::DbError(u"Szyfrowanie RSA-OAEP nie powiodło się"_s);
    out.resize(static_cast<qsizetype>(len));
    return out;
}

QString certificateId(const QByteArray& certificateDer) { return sha256Base64(certificateDer); }

// Hashes only the DER of the SubjectPublicKeyInfo, while certificateId hashes the whole
// certificate. i2d_X509_PUBKEY allocates `buf`, which is copied into `spki` and then freed with
// OPENSSL_free.
QString publicKeyId(const QByteArray& certificateDer) {
    const auto cert = readCertificate(certificateDer);
    unsigned char* buf = nullptr;
    const int n = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &buf);
    if (n <= 0) throw store::DbError(u"Nie można odczytać klucza publicznego z certyfikatu systemu KSeF"_s);
    const QByteArray spki(reinterpret_cast<const char*>(buf), n);
    OPENSSL_free(buf);
    return sha256Base64(spki);
}

}  // namespace ksef
