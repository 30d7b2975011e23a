// The second verification code of an invoice issued offline: its link signed with the offline
// certificate's key, checked from outside with the openssl program and the certificate's public key.
#include "invoices/ksef_ids.h"
#include "ksef/offline.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>

using namespace Qt::StringLiterals;

namespace {

class KsefOfflineTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Runs openssl; its output (both streams) and whether it exited with 0.
    std::pair<bool, QString> openssl(const QStringList& args) const {
        QProcess p;
        // openssl runs in the temp dir, so relative file names in args land there; both streams
        // are returned so failures can show them.
        p.setWorkingDirectory(dir.path());
        p.start(u"openssl"_s, args);
        p.waitForFinished(60000);
        // Success needs a normal exit with code 0.
        return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        // An ASSERT here ends only write, leaving the file unwritten.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Checks the link's signature with the certificate's public key; `der` converts an ECDSA r||s.
    std::pair<bool, QString> verify(const QString& link, const QString& cert, bool ec, const QString& signedText = {}) {
        const QString text = signedText.isEmpty() ? link.section(u"://"_s, 1).section(u'/', 0, -2) : signedText;
        QByteArray sig = QByteArray::fromBase64(link.section(u'/', -1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        if (ec) {
            // An EC signature arrives as raw r||s, 32 bytes each for P-256; openssl dgst expects
            // DER, so the two halves become big numbers and are re-encoded.
            EXPECT_EQ(sig.size(), 64);
            ECDSA_SIG* s = ECDSA_SIG_new();
            ECDSA_SIG_set0(s, BN_bin2bn(reinterpret_cast<const unsigned char*>(sig.constData()), 32, nullptr),
                           BN_bin2bn(reinterpret_cast<const unsigned char*>(sig.constData()) + 32, 32, nullptr));
            unsigned char* der = nullptr;
            const int n = i2d_ECDSA_SIG(s, &der);
            sig = QByteArray(reinterpret_cast<const char*>(der), n);
            // The DER buffer comes from OpenSSL and is freed once it has been copied into sig.
            OPENSSL_free(der);
            ECDSA_SIG_free(s);
        }
        // Each call overwrites data.txt, sig.bin and pub.pem in the temp dir.
        write(u"data.txt"_s, text.toUtf8());
        write(u"sig.bin"_s, sig);
        // The public key is taken from the certificate, not from the key file.
        EXPECT_TRUE(openssl({u"x509"_s, u"-in"_s, cert, u"-pubkey"_s, u"-noout"_s, u"-out"_s, u"pub.pem"_s}).first);
        QStringList args{u"dgst"_s, u"-sha256"_s};
        // RSA signatures are checked as PSS with SHA-256 for MGF1 and a 32-byte salt.
        if (!ec) args << u"-sigopt"_s << u"rsa_padding_mode:pss"_s << u"-sigopt"_s << u"rsa_pss_saltlen:32"_s << u"-sigopt"_s << u"rsa_mgf1_md:sha256"_s;
        args << u"-verify"_s << u"pub.pem"_s << u"-signature"_s << u"sig.bin"_s << u"data.txt"_s;
        return openssl(args);
    }
    QTemporaryDir dir;
    // A fixed XML whose hash each certificate link contains.
    const QByteArray xml = "<?xml version=\"1.0\"?><Faktura>offline</Faktura>";
};

TEST_F(KsefOfflineTest, TheCertificateLinkIsSignedSoThatOpensslVerifiesIt) {
    // An RSA certificate whose key is encrypted with tajne, then packed into PKCS#12 under haslo,
    // so both loaders are tested on the same key and serial.
    ASSERT_TRUE(openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-keyout"_s, u"key.pem"_s, u"-out"_s, u"cert.pem"_s,
                         u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=Piekarnia Offline"_s, u"-passout"_s, u"pass:tajne"_s, u"-set_serial"_s,
                         u"0x01F20A5D352AE590"_s})
                    .first);
    ASSERT_TRUE(openssl({u"pkcs12"_s, u"-export"_s, u"-in"_s, u"cert.pem"_s, u"-inkey"_s, u"key.pem"_s, u"-passin"_s, u"pass:tajne"_s,
                         u"-out"_s, u"cert.p12"_s, u"-passout"_s, u"pass:haslo"_s})
                    .first);
    const ksef::OfflineCertificate pem = ksef::OfflineCertificate::fromPem(path(u"cert.pem"_s), path(u"key.pem"_s), u"tajne"_s);
    const ksef::OfflineCertificate p12 = ksef::OfflineCertificate::fromPkcs12(path(u"cert.p12"_s), u"haslo"_s);
    // The serial comes back as upper-case hex without a 0x prefix.
    EXPECT_EQ(pem.serial(), u"01F20A5D352AE590"_s);
    for (const ksef::OfflineCertificate* c : {&pem, &p12}) {
        // The link's segments are the QR address, the two NIPs passed, the certificate's serial
        // and the XML hash, followed by the signature.
        const QString link = ksef::certificateLink(ksef::qrAddress(u"test"_s) + u"/"_s, u"5260250995"_s, u"5260250995"_s, *c, xml);
        EXPECT_TRUE(link.startsWith(u"https://qr-test.ksef.mf.gov.pl/certificate/Nip/5260250995/5260250995/01F20A5D352AE590/"_s +
                                    invoices::ksef::sha256Base64Url(xml) + u"/"_s))
            << link.toStdString();
        const auto [ok, out] = verify(link, u"cert.pem"_s, false);
        EXPECT_TRUE(ok && out.contains(u"Verified OK"_s)) << out.toStdString();
        // A link changed after signing does not verify.
        const auto [bad, badOut] = verify(link, u"cert.pem"_s, false, link.section(u"://"_s, 1).section(u'/', 0, -2).replace(u"5260250995"_s, u"1111111111"_s));
        EXPECT_FALSE(bad) << badOut.toStdString();
    }
}

TEST_F(KsefOfflineTest, AnEcKeySignsWithFixedLengthRAndS) {
    // The P-256 key is unencrypted, so fromPem is given an empty password.
    ASSERT_TRUE(openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:P-256"_s, u"-nodes"_s,
                         u"-keyout"_s, u"eckey.pem"_s, u"-out"_s, u"eccert.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=Offline EC"_s})
                    .first);
    const ksef::OfflineCertificate c = ksef::OfflineCertificate::fromPem(path(u"eccert.pem"_s), path(u"eckey.pem"_s), {});
    const QString link = ksef::certificateLink(ksef::qrAddress(u"demo"_s), u"5260250995"_s, u"5260250995"_s, c, xml);
    // verify expects a raw signature of 64 bytes (fixed-length r and s) before converting it.
    const auto [ok, out] = verify(link, u"eccert.pem"_s, true);
    EXPECT_TRUE(ok && out.contains(u"Verified OK"_s)) << out.toStdString();
}

TEST_F(KsefOfflineTest, AWrongPasswordOrAForeignKeyIsRefusedInPolish) {
    ASSERT_TRUE(openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-keyout"_s, u"key.pem"_s, u"-out"_s, u"cert.pem"_s,
                         u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=A"_s, u"-passout"_s, u"pass:tajne"_s})
                    .first);
    ASSERT_TRUE(openssl({u"pkcs12"_s, u"-export"_s, u"-in"_s, u"cert.pem"_s, u"-inkey"_s, u"key.pem"_s, u"-passin"_s, u"pass:tajne"_s,
                         u"-out"_s, u"cert.p12"_s, u"-passout"_s, u"pass:haslo"_s})
                    .first);
    ASSERT_TRUE(openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"other.pem"_s, u"-out"_s,
                         u"othercert.pem"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=B"_s})
                    .first);
    struct Case {
        std::function<void()> load;
        const char* message;
    };
    // The cases are a wrong PKCS#12 password, a wrong key password, a key belonging to another
    // certificate, and a file that does not exist; each must throw a store::Refusal whose message
    // contains the Polish text given.
    const std::vector<Case> cases = {
        {[&] { ksef::OfflineCertificate::fromPkcs12(path(u"cert.p12"_s), u"zle"_s); }, "Błędne hasło certyfikatu offline"},
        {[&] { ksef::OfflineCertificate::fromPem(path(u"cert.pem"_s), path(u"key.pem"_s), u"zle"_s); }, "Błędne hasło klucza prywatnego"},
        {[&] { ksef::OfflineCertificate::fromPem(path(u"cert.pem"_s), path(u"other.pem"_s), {}); }, "nie należy do certyfikatu offline"},
        {[&] { ksef::OfflineCertificate::fromPkcs12(path(u"brak.p12"_s), u"x"_s); }, "Nie można odczytać pliku certyfikatu offline"},
    };
    for (const Case& k : cases) {
        try {
            k.load();
            // Reached only when loading did not throw.
            ADD_FAILURE() << k.message;
        } catch (const store::Refusal& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.message))) << e.message().toStdString();
        }
    }
}

}  // namespace
