#pragma once
// A company's connection to the national e-invoice system (`tarn.ksef_polaczenie`, one row): the
// environment (test, demo, production, or an address typed by hand with the CA certificate file
// trusted for it), the context NIP and the KSeF token. The token is stored encrypted with
// libsodium (XSalsa20-Poly1305) under a key kept in the installation (bin/ksef.klucz, readable by
// its owner only); it is never shown again and never logged.
#include "ksef/client.h"

#include <QString>

namespace ksef {

struct Connection {
    QString environment;  // "test", "demo", "produkcja", "inny"; empty: not chosen yet
    QString address;      // typed by hand for "inny"
    QString caFile;       // the CA certificate trusted for that address
    QString nip;
    bool hasToken = false;
};

Connection readConnection();
// Saves the settings; `token` replaces the stored one when not empty. store::Refusal with a Polish
// message on a wrong environment, a missing address or an invalid NIP.
void saveConnection(const Connection& c, const QString& token = {});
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
