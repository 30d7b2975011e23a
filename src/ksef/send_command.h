#pragma once
// `rogaldb --root DIR ksef-wyslij SKROT ROK [--od RRRR-MM-DD] [--do RRRR-MM-DD] [--token-plik PLIK]`:
// sends every unsent invoice and correction of the period (by default the whole year) of company
// SKROT's database of year ROK to the national system and waits for the numbers and receipts. One
// line per document; exit status 0 only when every one is numbered.
#include <QStringList>
#include <QTextStream>

namespace ksef {

inline constexpr char kSendCommandHelp[] =
    "  rogaldb [--root KATALOG] ksef-wyslij SKROT RRRR [--od RRRR-MM-DD] [--do RRRR-MM-DD] [--token-plik PLIK]\n"
    "      wysyła do KSeF każdą niewysłaną fakturę i korektę okresu (domyślnie całego roku) firmy\n"
    "      SKROT z roku RRRR i czeka na numery KSeF i UPO; token z ustawień firmy albo z PLIKU\n"
    "      (czytelnego tylko dla właściciela); ROGAL_KSEF_URL i ROGAL_KSEF_CA zastępują adres\n"
    "      i certyfikat CA z ustawień; kod wyjścia 0 tylko wtedy, gdy każda ma numer KSeF\n";

// Runs the command; `args` are the words after "ksef-wyslij". Returns the exit status (2: wrong
// arguments).
int runSendCommand(QStringList args, QTextStream& out, QTextStream& err);

}  // namespace ksef
