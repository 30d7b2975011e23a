#pragma once
// `rogaldb --root DIR ksef-pobierz SKROT ROK [--token-plik PLIK]`: fetches the suppliers' invoices
// that arrived for company SKROT since the last run into the inbox of its database of year ROK.
// One line per new invoice; exit status 0 only when every new invoice was stored.
#include <QStringList>
#include <QTextStream>

namespace ksef {

inline constexpr char kReceiveCommandHelp[] =
    "  rogaldb [--root KATALOG] ksef-pobierz SKROT RRRR [--token-plik PLIK]\n"
    "      pobiera z KSeF faktury zakupu (firma SKROT jako nabywca), które wpłynęły od ostatniego\n"
    "      pobrania, do odebranych faktur bazy roku RRRR; token z ustawień firmy albo z PLIKU\n"
    "      (czytelnego tylko dla właściciela); ROGAL_KSEF_URL i ROGAL_KSEF_CA zastępują adres\n"
    "      i certyfikat CA z ustawień; kod wyjścia 0 tylko wtedy, gdy zapisano każdą nową fakturę;\n"
    "      w środowisku produkcyjnym nie częściej niż co 15 minut (częstsze uruchomienie pomija pobranie)\n";

// Runs the command; `args` are the words after "ksef-pobierz". Returns the exit status (2: wrong
// arguments).
int runReceiveCommand(QStringList args, QTextStream& out, QTextStream& err);

}  // namespace ksef
