// The connection settings and the token's encryption.
#include "ksef/settings.h"

#include "invoices/ksef_ids.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/paths.h"

#include <algorithm>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <sodium.h>

using namespace Qt::StringLiterals;

namespace ksef {

namespace {

// Shown by storedToken() when the column holds nothing long enough to be an encrypted token, so an
// empty or never-saved token gets instructions instead of a decryption error.
const QString kMsgNoToken = u"Nie zapisano tokena KSeF firmy: wpisz go w polu \"Token KSeF\" okna \"Połączenie z KSeF\" "
                            "(Dokumenty - Faktura Vat) i zapisz (F6)"_s;

void initSodium() {
    // The static runs sodium_init() once per process and keeps its result, so a failed start
    // throws again on every later call. The check is >= 0 because libsodium returns 1 when it is
    // already initialised.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw store::DbError(u"Nie można zainicjować biblioteki libsodium !!!"_s);
}

QString keyFile() { return QDir(store::Paths::bin()).filePath(u"ksef.klucz"_s); }

// The installation's key, made on first use.
QByteArray installationKey() {
    // An existing key is used as read; a new key is made only when the file does not exist yet.
    initSodium();
    QFile f(keyFile());
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) throw store::DbError(u"Nie można odczytać klucza tokenów KSeF: %1"_s.arg(keyFile()));
        const QByteArray k = f.readAll();
        // A file of the wrong length is refused rather than used, because every token already
        // stored would fail to open with it anyway.
        if (k.size() != crypto_secretbox_KEYBYTES) throw store::DbError(u"Klucz tokenów KSeF jest uszkodzony: %1"_s.arg(keyFile()));
        return k;
    }
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    // The bin directory may not exist yet on a fresh installation, and QSaveFile does not create
    // directories.
    QDir().mkpath(QFileInfo(keyFile()).absolutePath());
    // QSaveFile writes to a temporary file and renames it only on commit(), so a failed write
    // never leaves a short key file behind. Owner-only permissions are set before the key bytes
    // are written.
    QSaveFile out(keyFile());
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(k) != k.size() || !out.commit())
        throw store::DbError(u"Nie można zapisać klucza tokenów KSeF: %1"_s.arg(keyFile()));
    return k;
}

// The stored value is Base64 of nonce followed by ciphertext with its MAC: a 40-byte token gives
// 24 + 40 + 16 = 80 bytes, or 108 Base64 characters. A fresh random nonce per call makes the same
// token encrypt differently each time.
QString encrypt(const QString& token) {
    const QByteArray key = installationKey();
    const QByteArray plain = token.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    QByteArray cipher(plain.size() + static_cast<qsizetype>(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(cipher.data()), reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QString::fromLatin1((nonce + cipher).toBase64());
}

// A text encrypted by encrypt(); nullopt when the key does not open it.
std::optional<QString> decrypt(const QByteArray& raw) {
    const QByteArray key = installationKey();
    const QByteArray nonce = raw.left(crypto_secretbox_NONCEBYTES);
    const QByteArray cipher = raw.mid(crypto_secretbox_NONCEBYTES);
    // The plaintext size is derived without its own check, so callers test sealed() first. That
    // guarantees the cipher part is longer than the MAC.
    QByteArray plain(cipher.size() - static_cast<qsizetype>(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // A nonzero result means the MAC did not verify: either another installation's key, or altered
    // data.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), reinterpret_cast<const unsigned char*>(cipher.constData()),
                                   static_cast<unsigned long long>(cipher.size()), reinterpret_cast<const unsigned char*>(nonce.constData()),
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

// Anything up to nonce plus MAC in length counts as no stored secret. That covers an empty column
// and a value that would decrypt to nothing.
bool sealed(const QByteArray& raw) {
    return raw.size() > static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
}

// An empty key path means the certificate file is PKCS#12 with the key inside it; otherwise it is
// a PEM certificate with a separate PEM key. A certificate that opens but is not of the Offline
// type is still refused.
OfflineCertificate openOffline(const QString& certificate, const QString& key, const QString& password) {
    OfflineCertificate c = key.isEmpty() ? OfflineCertificate::fromPkcs12(certificate, password)
                                         : OfflineCertificate::fromPem(certificate, key, password);
    c.checkOfflineType();
    return c;
}

// Nothing stored yields an empty password, so a certificate without one can still be opened. A
// stored password that this key cannot open throws instead.
QString storedOfflinePassword() {
    const QByteArray raw =
        QByteArray::fromBase64(store::scalar(u"SELECT haslo_off FROM tarn.ksef_polaczenie"_s).toString().toLatin1());
    if (!sealed(raw)) return {};
    const std::optional<QString> p = decrypt(raw);
    if (!p) throw store::Refusal(u"Zapisanego hasła certyfikatu offline nie można odczytać kluczem tej instalacji; wpisz je ponownie"_s);
    return *p;
}

}  // namespace

// Only the first row is read; with no row every field keeps its default, so environment is empty.
// The token and password are only reported as present and are never decrypted here.
Connection readConnection() {
    Connection c;
    QSqlQuery q = store::exec(u"SELECT srodowisko, adres, ca, nip, token, po_zapisie, cert_off, klucz_off, haslo_off "
                              "FROM tarn.ksef_polaczenie"_s);
    if (q.next()) {
        c.environment = q.value(0).toString().trimmed();
        c.address = q.value(1).toString().trimmed();
        c.caFile = q.value(2).toString().trimmed();
        c.nip = q.value(3).toString().trimmed();
        c.hasToken = !q.value(4).toString().trimmed().isEmpty();
        c.sendAfterSave = q.value(5).toInt() == 1;
        c.offlineCertificate = q.value(6).toString().trimmed();
        c.offlineKey = q.value(7).toString().trimmed();
        c.hasOfflinePassword = !q.value(8).toString().trimmed().isEmpty();
    }
    return c;
}

// Every check runs before the DELETE, so a refusal leaves the previous row untouched.
void saveConnection(const Connection& c, const QString& token, const QString& offlinePassword) {
    static const QStringList kinds = {u"test"_s, u"demo"_s, u"produkcja"_s, u"inny"_s};
    if (!kinds.contains(c.environment)) throw store::Refusal(u"Wybierz środowisko KSeF: testowe, demo, produkcyjne lub inny adres"_s);
    if (c.environment == u"inny"_s && !c.address.startsWith(u"https://"_s))
        throw store::Refusal(u"Adres KSeF musi zaczynać się od https://"_s);
    // The NIP is checked and stored in its normalised form.
    const QString nip = invoices::ksef::normaliseNip(c.nip);
    if (!invoices::ksef::nipValid(nip)) throw store::Refusal(u"NIP kontekstu KSeF: "_s + invoices::ksef::nipProblem(nip));
    QString stored = store::scalar(u"SELECT token FROM tarn.ksef_polaczenie"_s).toString();
    // An empty token keeps the stored ciphertext exactly as it was.
    if (!token.trimmed().isEmpty()) stored = encrypt(token.trimmed());
    // The offline certificate is opened with its password before anything is stored.
    QString password = store::scalar(u"SELECT haslo_off FROM tarn.ksef_polaczenie"_s).toString();
    if (c.offlineCertificate.trimmed().isEmpty()) {
        // Removing the certificate also drops its stored password.
        password.clear();
    } else {
        // With no new password typed, the stored one is decrypted so that a changed certificate
        // path is still checked before saving.
        const QString typed = offlinePassword.isEmpty() ? storedOfflinePassword() : offlinePassword;
        openOffline(c.offlineCertificate.trimmed(), c.offlineKey.trimmed(), typed);
        // Only a newly typed password is encrypted again; otherwise the stored ciphertext is kept.
        if (!offlinePassword.isEmpty()) password = encrypt(offlinePassword);
    }
    // Delete then insert keeps the table at a single row.
    store::exec(u"DELETE FROM tarn.ksef_polaczenie"_s);
    store::exec(u"INSERT INTO tarn.ksef_polaczenie (srodowisko, adres, ca, nip, token, po_zapisie, cert_off, klucz_off, haslo_off) "
                "VALUES (:s, :a, :c, :n, :t, :p, :co, :ko, :ho)"_s,
                {{u":s"_s, c.environment}, {u":a"_s, c.address}, {u":c"_s, c.caFile}, {u":n"_s, nip}, {u":t"_s, stored},
                 {u":p"_s, c.sendAfterSave ? 1 : 0}, {u":co"_s, c.offlineCertificate.trimmed()}, {u":ko"_s, c.offlineKey.trimmed()},
                 {u":ho"_s, password}});
}

QString storedToken() {
    const QByteArray raw = QByteArray::fromBase64(store::scalar(u"SELECT token FROM tarn.ksef_polaczenie"_s).toString().toLatin1());
    if (!sealed(raw)) throw store::Refusal(kMsgNoToken);
    const std::optional<QString> token = decrypt(raw);
    if (!token) throw store::Refusal(u"Zapisanego tokena KSeF nie można odczytać kluczem tej instalacji; wpisz token ponownie"_s);
    return *token;
}

OfflineCertificate storedOfflineCertificate() {
    const Connection c = readConnection();
    if (c.offlineCertificate.isEmpty())
        throw store::Refusal(u"Nie wskazano certyfikatu offline KSeF w oknie \"Połączenie z KSeF\""_s);
    return openOffline(c.offlineCertificate, c.offlineKey, storedOfflinePassword());
}

Endpoint endpointOf(const Connection& c) {
    Endpoint e;
    // When ROGAL_KSEF_URL is set, both variables win even if no environment was chosen. An unset
    // ROGAL_KSEF_CA leaves caFile empty.
    const QString url = qEnvironmentVariable("ROGAL_KSEF_URL");
    const QString ca = qEnvironmentVariable("ROGAL_KSEF_CA");
    if (!url.isEmpty()) {
        e.baseUrl = url;
        e.caFile = ca;
        return e;
    }
    if (c.environment.isEmpty()) throw store::Refusal(u"Nie wybrano środowiska KSeF w ustawieniach e-faktur firmy"_s);
    e.baseUrl = c.environment == u"inny"_s ? c.address : environmentUrl(c.environment);
    // The CA file applies only to a hand-typed address; named environments carry none.
    e.caFile = c.environment == u"inny"_s ? c.caFile : QString();
    return e;
}

QString checkConnection(const Connection& c, const QString& token) {
    try {
        // A person waits at the button: two tries of ten seconds, not a scheduled run's patience.
        Endpoint e = endpointOf(c);
        // std::min only lowers the limits: a configured single attempt or a 5-second timeout stays
        // as it is.
        e.attempts = std::min(e.attempts, 2);
        e.timeoutMs = std::min(e.timeoutMs, 10000);
        Client client(e);
        client.login(invoices::ksef::normaliseNip(c.nip), token.isEmpty() ? storedToken() : token);
        return u"Połączenie z KSeF działa: zalogowano w kontekście NIP %1 (%2)."_s.arg(invoices::ksef::normaliseNip(c.nip),
                                                                                        client.endpoint().baseUrl);
    } catch (const store::DbError& e) {
        // Any store::DbError raised in the try block becomes this returned message instead of
        // propagating.
        return u"Połączenie z KSeF nie działa: %1"_s.arg(e.message());
    }
}

QString tokenFromFile(const QString& path) {
    QFileInfo fi(path);
    if (!fi.exists()) throw store::Refusal(u"Brak pliku tokena KSeF: %1"_s.arg(path));
    // Any group or other bit refuses the file: mode 640 is refused, 600 accepted.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (fi.permissions() & others)
        throw store::Refusal(u"Plik tokena KSeF %1 mogą czytać inni użytkownicy; ustaw prawa tylko dla właściciela (chmod 600)"_s.arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw store::Refusal(u"Nie można odczytać pliku tokena KSeF: %1"_s.arg(path));
    // Trimming drops the trailing newline an editor or echo leaves, which would otherwise become
    // part of the token.
    const QString token = QString::fromUtf8(f.readAll()).trimmed();
    if (token.isEmpty()) throw store::Refusal(u"Plik tokena KSeF %1 jest pusty"_s.arg(path));
    return token;
}

}  // namespace ksef
