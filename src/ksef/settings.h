#pragma once
// A company's connection to the national e-invoice system (`tarn.ksef_polaczenie`, one row): the
// environment (test, demo, production, or an address typed by hand with the CA certificate file
// trusted for it), the context NIP and the KSeF token. The token is stored encrypted with
// libsodium (XSalsa20-Poly1305) under a key kept in the installation (bin/ksef.klucz, readable by
// its owner only); it is never shown again and never logged.
#include "ksef/client.h"
#include "ksef/offline.h"

#include <QString>

namespace ksef {

struct Connection {
    QString environment;  // "test", "demo", "produkcja", "inny"; empty: not chosen yet
    QString address;      // typed by hand for "inny"
    QString caFile;       // the CA certificate trusted for that address
    QString nip;
    bool hasToken = false;
    bool sendAfterSave = false;   // each invoice sent as soon as it is saved
    QString offlineCertificate;   // the offline certificate: a PKCS#12 file, or a PEM file ...
    QString offlineKey;           // ... with its private key in this PEM file
    bool hasOfflinePassword = false;
};

Connection readConnection();
// Saves the settings; `token` and `offlinePassword` replace the stored ones when not empty (the
// password is stored encrypted like the token). store::Refusal with a Polish message on a wrong
// environment, a missing address, an invalid NIP, or an offline certificate that cannot be opened
// with its password or is not of the Offline type.
void saveConnection(const Connection& c, const QString& token = {}, const QString& offlinePassword = {});
// The company's offline certificate; store::Refusal when none is set or it cannot be opened.
OfflineCertificate storedOfflineCertificate();
// The stored token decrypted; store::Refusal when there is none or the key does not open it.
QString storedToken();

// The endpoint of the settings; ROGAL_KSEF_URL and ROGAL_KSEF_CA, when set, take the place of
// the address and the CA file (a scheduled run). store::Refusal when no environment was chosen.
Endpoint endpointOf(const Connection& c);

// "Sprawdź połączenie": logs in with the settings and the token (the stored one when `token` is
// empty) and says in Polish whether it worked and, if not, why. Never throws.
QString checkConnection(const Connection& c, const QString& token = {});

// Reads a token from a file that only its owner may read; store::Refusal otherwise.
QString tokenFromFile(const QString& path);

}  // namespace ksef
