#pragma once
// Text printouts: the print schemes of konfigprn, the printout kinds and their files in the text
// directory, the file writer (Windows-1250), the copies rule, the Polish-letter conversion of a
// finished file and the print helper that sends it to a port.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace print {

// One row of konfigprn: a print scheme with its control codes (an empty code counts as 0).
struct Scheme {
    QString nazwa;
    QString lpt;
    int wypelnij = 0;
    std::array<int, 6> n{}, p{}, w{}, g{};

    bool isScreen() const;  // "EKRAN"
    // The six codes of a group as characters (0 for an empty code), put in front of a line.
    QString normal() const;
    QString podwojny() const;
    QString waski() const;
    QString tlusty() const;
};

std::vector<Scheme> readSchemes();  // the rows of konfigprn in table order

// The file of a printout kind in the text directory ("kontrah.txt" for kind 3).
QString fileOfKind(int kind);
QString pathOfKind(int kind);

// What a producer gets: the chosen scheme, the copy number (1 or 2) and the file to write.
struct PrintJob {
    Scheme scheme;
    int kind = 0;
    int copy = 1;
    int copies = 1;
    QString path;
};
using Producer = std::function<void(const PrintJob&)>;

// Writes a text printout line by line in Windows-1250 (CR LF line ends). Opened for a new file,
// or appended to (the second copy of kinds 13 and 27). Throws store::DbError when the file
// cannot be written.
class TextFile {
public:
    TextFile(const QString& path, bool append = false);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    void line(const QString& text = {});
    void close();

private:
    struct Impl;
    Impl* d_;
};

// The number of copies: 2 for kinds 13 and 27 on a printer scheme when okopia is set, else 1.
int copiesFor(const Scheme& scheme, int kind, bool okopia);

// Runs a printout: the producer once per copy, then (printer schemes) the letter conversion of
// the file and, unless tylkoplik, the print helper with file and port (not waited for); the
// screen scheme opens the file in the screen-print program or the program's own viewer
// (through the viewer hook the forms install).
void Drukuj(const Scheme& scheme, int kind, const Producer& producer);

// Opens a finished text printout on screen; the forms install the program's own text viewer.
void setScreenViewer(std::function<void(const QString& path)> viewer);

}  // namespace print
