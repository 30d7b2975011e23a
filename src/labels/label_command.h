#pragma once
// `rogaldb etykieta SKROT ROK INDEKS [--dzien RRRR-MM-DD] [--pdf PLIK]`: the label of a finished
// good of the company SKROT's database of year ROK as plain text, or written as a PDF file by the
// given writer; exit status 1 with the list of what is missing when it cannot be made, 2 for a
// wrong call.
#include "labels/label.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace labels {

// Writes the labels (one page each, the day counts best-before) as a PDF file; throws
// store::DbError when the file cannot be written.
using PdfWriter = std::function<void(const std::vector<Label>&, const QDate&, const QString&)>;

int runLabelCommand(const QStringList& args, QString& out, QString& err, const PdfWriter& pdf);

inline constexpr char kLabelCommandHelp[] =
    "  rogaldb [--root KATALOG] etykieta SKROT RRRR INDEKS [--dzien RRRR-MM-DD] [--pdf PLIK]\n"
    "      etykieta wyrobu gotowego INDEKS (skład z receptury, alergeny WIELKIMI literami, \"Może\n"
    "      zawierać\", wartość odżywcza w 100 g, data minimalnej trwałości liczona od dnia --dzien\n"
    "      (domyślnie dziś), przechowywanie, masa netto, producent) jako tekst, albo plik PDF;\n"
    "      kod wyjścia 1 z listą brakujących danych, gdy etykiety nie można utworzyć\n";

}  // namespace labels
