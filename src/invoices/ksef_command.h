#pragma once
// `rogaldb ksef SKROT ROK OUTDIR [--from RRRR-MM-DD] [--to RRRR-MM-DD]`: the e-invoice XML of
// every invoice and correction of the period (by default the whole year) of company SKROT's
// database of year ROK, written into OUTDIR one file per document and each validated against the
// schema. One line per document; exit status 0 only when every document gave a valid file.
#include <QStringList>
#include <QTextStream>

namespace invoices::ksef {

inline constexpr char kCommandHelp[] =
    "  rogaldb [--root KATALOG] ksef SKROT RRRR KATALOG [--from RRRR-MM-DD] [--to RRRR-MM-DD]\n"
    "      e-faktury (XML FA(3)) każdej faktury i korekty okresu (domyślnie całego roku) z bazy\n"
    "      firmy SKROT roku RRRR, zapisane w KATALOGU po jednym pliku na dokument i sprawdzone\n"
    "      ze schematem; kod wyjścia 0 tylko wtedy, gdy wszystkie są poprawne\n";

// Runs the command; `args` are the words after "ksef". Returns the exit status (2: wrong
// arguments).
int runCommand(QStringList args, QTextStream& out, QTextStream& err);

}  // namespace invoices::ksef
