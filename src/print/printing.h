#pragma once
// Text printouts: the print schemes of konfigprn, the printout kinds and their files in the text
// directory, the file writer (Windows-1250), the copies rule, the Polish-letter conversion of a
// finished file and the print helper that sends it to a port.
#include <QByteArray>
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
    // A code is a byte: the character is the one that the file writer turns back into that
    // byte; a code outside 0..255 counts as 0.
    QString normal() const;
    QString podwojny() const;
    QString waski() const;
    QString tlusty() const;
    // The length of the full-width rule lines of wide printouts: 133 + wypelnij.
    int fullWidth() const { return 133 + wypelnij; }
};

std::vector<Scheme> readSchemes();  // the rows of konfigprn in table order

// ---- printout kinds ----------------------------------------------------------------------

// The kinds are 0 .. kLastKind (the table of printouts; kinds 16 and 17 have no producer).
inline constexpr int kLastKind = 50;
// The file of a printout kind in the text directory ("kontrah.txt" for kind 3); empty for a
// number that is no kind.
QString fileOfKind(int kind);
// The full path of that file in the text directory; throws store::DbError for an unknown kind.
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
// cannot be written. A character Windows-1250 cannot hold is written as "?".
class TextFile {
public:
    TextFile(const QString& path, bool append = false);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    void line(const QString& text = {});
    // Flushes and closes; throws store::DbError when the data could not be written.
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
// (through the viewer hook the forms install). okopia, tylkoplik and konwersja come from the
// configuration row. Throws store::DbError when a file cannot be read or written or a program
// cannot be started; the printout stops there.
void Drukuj(const Scheme& scheme, int kind, const Producer& producer);
// The same for a printout that has its own file name in the text directory rather than a kind
// (one copy; the job's kind is 0).
void DrukujPlik(const Scheme& scheme, const QString& fileName, const Producer& producer);

// Opens a finished text printout on screen; the forms install the program's own text viewer.
void setScreenViewer(std::function<void(const QString& path)> viewer);
// The screen-print program of the installation when one is set (started with the file, not
// waited for), otherwise the viewer. Throws store::DbError when neither can show the file.
void openOnScreen(const QString& path);

// ---- programs started by printing --------------------------------------------------------

// Starts a program with arguments and does not wait for it; `hidden` asks for no window (the
// print helper). True when the program started. The default starts a detached process; tests
// install their own to see what would be started.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments, bool hidden)>;
// Installs a starter (an empty one restores the default) and returns the one it replaces.
ProcessStarter setProcessStarter(ProcessStarter starter);

// ---- the print helper --------------------------------------------------------------------

// drukuj.bat (Windows) or drukuj.sh (elsewhere) in the program directory.
QString helperPath();
// What the helper file holds. drukuj.bat: "copy %1 %2", "del <text directory>\druktmp.txt" and
// an exit with the copy's result.
// drukuj.sh: copies the file $1 to the port $2 (cat to a device path such as /dev/usb/lp0; LPT1,
// LPT2... as /dev/lp0, /dev/lp1...; anything else is a CUPS printer name, sent with lp -o raw),
// then deletes druktmp.txt of the text directory as the .bat does, ending with the copy's result.
QByteArray helperText();
// Start-up check: writes the helper (executable) when the file is missing. True when it was
// written. Throws store::DbError when it cannot be written.
bool SprawdzPlikDrukuj();
// Starts the helper with file and port in a hidden window, not waited for (the helper is
// written first when it went missing). Throws store::DbError when it cannot be started.
// The helper reports the copy's result: when it ends with an error, or has not ended within the
// timeout (a port that does not answer), the failure reporter is told the port, the helper's
// own words and the file the printout stays in.
void startHelper(const QString& file, const QString& port);
inline constexpr int kHelperTimeoutMs = 30000;
// The forms install a reporter that shows the message; without one it goes to the error output.
void setPrintFailureReporter(std::function<void(const QString& message)> reporter);
// The time a helper may take before its port counts as not answering (tests; 0 restores it).
void setHelperTimeout(int ms);

// ---- Polish letters ----------------------------------------------------------------------

// The 18 letters Ą Ć Ę Ł Ń Ó Ś Ź Ż ą ć ę ł ń ó ś ź ż, in this order.
QString polishLetters();
// Their base letters A C E L N O S Z Z a c e l n o s z z.
QString baseLetters();

// Start-up checks: the three conversion schemes of polish (1 "STANDARD", 2 "BEZ POLSKICH
// ZNAKÓW", 3 "POLSKIE ZE ZNAKÓW ASCII") when the table is empty, and the 54 replacement rules of
// polishcode when that table is empty. Each in one transaction.
void SprawdzPolish();
void SprawdzPolishCode();
// Writes the 18 rules of each of the three schemes (ZapiszPolishCode of the empty-table check).
void ZapiszPolishCode();

// A replacement rule of polishcode: `zz` becomes the trimmed `nz1`, the character `kod` (none
// when it is empty or 0) and the trimmed `nz2`.
struct PolishRule {
    QString zz;
    QString nz1;
    int kod = 0;
    QString nz2;
    QString replacement() const;
};
// The rules of one scheme in table order.
std::vector<PolishRule> readPolishRules(int scheme);
// Applies every rule in turn, each replacing every occurrence of its letter left to right.
QString applyPolishRules(const QString& line, const std::vector<PolishRule>& rules);

// The letter conversion of Windows-1250 text (bytes): mode 0 to the base letters, 2 to code
// page 852 (the non-breaking space 160 becomes a blank), 3 to Mazovia; mode 4 from code page
// 852 and mode 5 from Mazovia back to Windows-1250. Only the 18 letters change (and 160 in
// mode 2); every other byte is copied. Any other mode copies everything.
QByteArray convertLetters(const QByteArray& text, int mode);

// Converts the Polish letters of a print file in place by `konwersja` of the configuration:
// 0, 2, 3 through convertLetters, 1 by the rules of scheme 3 of polishcode. The converted text is
// written to the file's name + "_TMP", which then replaces the file. Throws store::DbError when
// the file cannot be read or replaced (the file stays as it was).
void KonwersjaPliku(const QString& path);
// The same with the mode given.
void KonwersjaPliku(const QString& path, int konwersja);

}  // namespace print
