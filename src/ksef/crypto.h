#pragma once
// The cryptography of the national e-invoice system's interface, on OpenSSL's libcrypto: random
// keys, AES-256-CBC with PKCS#7 padding, RSA-OAEP with SHA-256 (and MGF1 SHA-256) under the public
// key of an X.509 certificate, SHA-256 in Base64, and the identifiers of a certificate and its key.
#include <QByteArray>
#include <QString>

namespace ksef {

// `n` bytes from the system's cryptographic generator; store::DbError when it fails.
QByteArray randomBytes(int n);

// SHA-256 of the bytes, Base64 with padding (the interface's `Sha256HashBase64`).
QString sha256Base64(const QByteArray& bytes);

// AES-256-CBC with PKCS#7 padding; the key is 32 bytes, the IV 16. aesDecrypt returns an empty
// array and sets *ok to false when the padding does not check (a wrong key or a damaged file).
QByteArray aesEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain);
QByteArray aesDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& cipher, bool* ok);

// RSA-OAEP (SHA-256, MGF1 SHA-256) under the public key of the certificate (DER). store::DbError
// when the certificate cannot be read or does not hold an RSA key.
QByteArray rsaOaepEncrypt(const QByteArray& certificateDer, const QByteArray& plain);

// SHA-256 of the certificate's DER, and of its public key's SubjectPublicKeyInfo, in Base64: the
// `certificateId` and `publicKeyId` the system publishes with the certificate.
QString certificateId(const QByteArray& certificateDer);
QString publicKeyId(const QByteArray& certificateDer);

}  // namespace ksef
