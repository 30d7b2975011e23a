/*
 * Writes text printouts and sends them out. A kind number is looked up to a file in the text
 * directory, and the producer fills that file once per copy. Then the file is either shown on
 * screen or has its Polish letters converted in place and is handed to a generated batch or shell
 * helper that copies it to the port. The failure reporter, helper timeout, process starter and
 * screen viewer are process-wide hooks held in function-local statics, so forms and tests can
 * replace them. The Polish conversion tables are seeded in the database at start-up, and the byte
 * maps are built on first use.
 */
#include "print/printing.h"

#include "store/codepages.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTimer>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace print {

using store::CodePage;
using store::DbError;
using store::Paths;

namespace {

// ---- schemes -------------------------------------------------------------------------------

QChar codeChar(int code) {
    // A code outside a byte becomes 0. The byte is read as a Windows-1250 character, so
    // TextFile::line, which encodes in Windows-1250, writes the same byte again.
    if (code < 0 || code > 255) code = 0;
    return QChar(store::toUnicode(static_cast<unsigned char>(code), CodePage::Windows1250));
}

QString codes(const std::array<int, 6>& group) {
    QString s;
    // Zeros are appended too, so each group always yields six characters.
    for (int c : group) s += codeChar(c);
    return s;
}

// ---- kinds ---------------------------------------------------------------------------------

const char* const kKindFiles[kLastKind + 1] = {
    "cennik.txt",     "falista.txt",    "braki.txt",       "kontrah.txt",     "zestawDD.txt",
    "zestawfa.txt",   "rejestrvat.txt", "sumuj.txt",       "histanK.txt",     "histanL.txt",
    "zestkier.txt",   "zestkierS.txt",  "zwrotyfa.txt",    "favat.txt",       "dokkp.txt",
    "ww.txt",         "kppl.txt",       "platnosci.txt",   "zaladunek.txt",   "zamow1.txt",
    "ddlista.txt",    "rejzakupvat.txt", "dokKP.txt",      "dokKP.txt",       "platnosci.txt",
    "raportTR.txt",   "zesthandl.txt",  "dd.txt",          "dd.txt",          "brakinr.txt",
    "utarglista.txt", "dok_inw.txt",    "rentK.txt",       "platnosci1.txt",  "zamow2.txt",
    "wydawka.txt",    "rejestrWW.txt",  "produkcjaW.txt",  "produkcjaS.txt",  "prowkier.txt",
    "zestawM.txt",    "prowTrasa.txt",  "Zakup1.txt",      "produkcjaM.txt",  "zestSum.txt",
    "zestSum.txt",    "stock.txt",      "raportStanow.txt", "pz.txt",         "rozlTrasa.txt",
    "partie.txt",
};

// ---- programs ------------------------------------------------------------------------------

std::function<void(const QString&)>& failureReporter() {
    // This is empty until setPrintFailureReporter installs one; reportPrintFailure then falls back
    // to qWarning.
    static std::function<void(const QString&)> r;
    return r;
}

int& helperTimeout() {
    static int ms = kHelperTimeoutMs;
    return ms;
}

void reportPrintFailure(const QString& message) {
    if (failureReporter()) failureReporter()(message);
    else qWarning("%s", qPrintable(message));
}

// The print helper runs as a child of the program, which is told how it ended: an error of the
// copy to the port, or no end at all within the timeout (a port that does not answer), is
// reported with the port and the file the printout stays in. The program does not wait for it.
bool startWatchedHelper(const QString& program, const QStringList& arguments) {
    // Parenting to the application keeps the process alive after this function returns. It is
    // deleted through deleteLater once it has finished.
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(program);
    p->setArguments(arguments);
    // Merging the channels lets readAll in the finished handler pick up the helper's messages from
    // either output.
    p->setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_WIN
    p->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) {
        a->flags |= 0x08000000;  // CREATE_NO_WINDOW
    });
#endif
    // The arguments are file then port, the order startHelper passes them in.
    const QString file = arguments.value(0), port = arguments.value(1);
    QObject::connect(p, &QProcess::finished, p, [p, file, port](int code, QProcess::ExitStatus status) {
        // A crash and a non-zero exit are both reported. The helper's own output is the reason
        // when it said anything; otherwise the exit code is given.
        if (status != QProcess::NormalExit || code != 0) {
            QString why = QString::fromLocal8Bit(p->readAll()).trimmed();
            if (why.isEmpty()) why = u"Program drukujący zakończył się błędem (kod %1)."_s.arg(code);
            reportPrintFailure(u"Wydruk nie dotarł do drukarki na porcie %1 !!!\n%2\nWydruk pozostał w pliku %3."_s.arg(
                port, why, file));
        }
        p->deleteLater();
    });
    // The timer only reports; it does not stop the helper. A helper that later ends with an error
    // is reported a second time. Because the timer is parented to p, it is dropped when p is
    // deleted first.
    QTimer::singleShot(helperTimeout(), p, [p, file, port] {
        if (p->state() == QProcess::NotRunning) return;
        reportPrintFailure(u"Drukarka na porcie %1 nie odpowiada !!!\nWydruk nie został do niej wysłany; pozostał w "
                           "pliku %2."_s.arg(port, file));
    });
    p->start();
    // A helper that has not started within 10 s is deleted at once and false is returned;
    // startHelper turns that into a DbError.
    if (!p->waitForStarted(10000)) {
        delete p;
        return false;
    }
    return true;
}

bool startDetached(const QString& program, const QStringList& arguments, bool hidden) {
    // A hidden program is the print helper, which is watched (without an event loop it cannot be).
    if (hidden && QCoreApplication::instance()) return startWatchedHelper(program, arguments);
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
#ifdef Q_OS_WIN
    if (hidden)
        p.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) {
            a->flags |= 0x08000000;  // CREATE_NO_WINDOW
        });
#endif
    // A detached start is not watched: the result only says whether the program started.
    return p.startDetached();
}

ProcessStarter& starter() {
    // The default is startDetached; setProcessStarter swaps this object and restores the default
    // when given an empty starter.
    static ProcessStarter s = startDetached;
    return s;
}

std::function<void(const QString&)>& screenViewer() {
    static std::function<void(const QString&)> v;
    return v;
}

// ---- files ---------------------------------------------------------------------------------

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QByteArray readWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(u"Nie można otworzyć pliku %1: %2"_s.arg(native(path), f.errorString()));
    QByteArray data = f.readAll();
    // The whole file is read into memory; an open or read error throws rather than returning
    // partial data.
    if (f.error() != QFileDevice::NoError)
        throw DbError(u"Błąd odczytu pliku %1: %2"_s.arg(native(path), f.errorString()));
    return data;
}

// ---- Polish letters ------------------------------------------------------------------------

const QString& letters() {
    static const QString s = u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż"_s;
    return s;
}
const QString& bases() {
    static const QString s = u"ACELNOSZZacelnoszz"_s;
    return s;
}

unsigned char byteOf(QChar c, CodePage cp) {
    bool ok = false;
    const unsigned char b = store::fromUnicode(c.unicode(), cp, &ok);
    if (!ok) throw DbError(u"Strona kodowa %1 nie zawiera litery %2"_s.arg(store::codePageName(cp), c));
    return b;
}

using ByteMap = std::array<unsigned char, 256>;

// The byte maps of the letter conversion, one per mode 0..5 (mode 1 is the identity here).
const std::array<ByteMap, 6>& byteMaps() {
    // If byteOf throws, the exception reaches the first caller, and the static initialisation is
    // tried again on the next call.
    static const std::array<ByteMap, 6> maps = [] {
        std::array<ByteMap, 6> m{};
        // Every map starts as the identity, so every byte except the 18 letters (and 160 in mode
        // 2) passes through unchanged.
        for (ByteMap& map : m)
            for (int b = 0; b < 256; ++b) map[std::size_t(b)] = static_cast<unsigned char>(b);
        for (qsizetype i = 0; i < letters().size(); ++i) {
            const QChar l = letters().at(i);
            const unsigned char win = byteOf(l, CodePage::Windows1250);
            const unsigned char dos = byteOf(l, CodePage::Dos852);
            const unsigned char maz = byteOf(l, CodePage::Mazovia);
            // Mode 0 is indexed by the Windows-1250 byte. Both Ź and Ż map to Z here.
            m[0][win] = static_cast<unsigned char>(bases().at(i).toLatin1());
            m[2][win] = dos;
            m[3][win] = maz;
            // Modes 4 and 5 are the inverses of modes 2 and 3, indexed by the code page 852 or
            // Mazovia byte.
            m[4][dos] = win;
            m[5][maz] = win;
        }
        m[2][160] = ' ';
        return m;
    }();
    return maps;
}

// The accent that scheme 3 overstrikes on each letter after a backspace.
const char* const kAccents[18] = {",", "`", ",", "/", "`", "`", "`", "`", "-",
                                  ",", "`", ",", "/", "`", "`", "`", "`", "-"};

}  // namespace

// ---- schemes -------------------------------------------------------------------------------

bool Scheme::isScreen() const { return nazwa.trimmed() == QLatin1String("EKRAN"); }
QString Scheme::normal() const { return codes(n); }
QString Scheme::podwojny() const { return codes(p); }
QString Scheme::waski() const { return codes(w); }
QString Scheme::tlusty() const { return codes(g); }

std::vector<Scheme> readSchemes() {
    std::vector<Scheme> out;
    for (const base::Record& r : base::readPrinterSchemes()) {
        Scheme s;
        s.nazwa = r.text(u"nazwa"_s);
        s.lpt = r.text(u"lpt"_s);
        s.wypelnij = r.number(u"wypelnij"_s);
        // Column names are the group letter plus 1..6, so group 'g' reads g1 .. g6.
        const auto group = [&r](std::array<int, 6>& a, char letter) {
            for (int i = 0; i < 6; ++i)
                a[std::size_t(i)] = r.number(u"%1%2"_s.arg(QLatin1Char(letter)).arg(i + 1));
        };
        group(s.n, 'n');
        group(s.p, 'p');
        group(s.w, 'w');
        group(s.g, 'g');
        out.push_back(std::move(s));
    }
    return out;
}

// ---- kinds ---------------------------------------------------------------------------------

QString fileOfKind(int kind) {
    // kKindFiles holds kLastKind + 1 entries, so 0..50 index it directly. Some kinds share a file
    // (22 and 23, 27 and 28, 44 and 45, 17 and 24), so they overwrite each other's printout.
    if (kind < 0 || kind > kLastKind) return {};
    return QString::fromLatin1(kKindFiles[kind]);
}

QString pathOfKind(int kind) {
    const QString file = fileOfKind(kind);
    if (file.isEmpty()) throw DbError(u"Nieznany rodzaj wydruku: %1"_s.arg(kind));
    return Paths::bazatxt() + QLatin1Char('/') + file;
}

// ---- the file writer -----------------------------------------------------------------------

struct TextFile::Impl {
    QFile file;
    QString path;
};

// The parent directory is created first so a fresh text directory does not fail the open.
TextFile::TextFile(const QString& path, bool append) : d_(new Impl) {
    d_->path = path;
    d_->file.setFileName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Append is used for a later copy added to the same file; otherwise earlier content is
    // discarded.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!d_->file.open(mode)) {
        const QString why = d_->file.errorString();
        // A constructor that throws gets no destructor call, so d_ is freed here.
        delete d_;
        throw DbError(u"Nie można zapisać pliku %1: %2"_s.arg(native(path), why));
    }
}

TextFile::~TextFile() {
    d_->file.close();
    delete d_;
}

void TextFile::line(const QString& text) {
    // CR LF is added after encoding, so the line ends are the raw bytes 13 10. A short write
    // throws at once.
    QByteArray bytes = store::encode(text, CodePage::Windows1250);
    bytes += "\r\n";
    if (d_->file.write(bytes) != bytes.size())
        throw DbError(u"Błąd zapisu pliku %1: %2"_s.arg(native(d_->path), d_->file.errorString()));
}

// A second call does nothing. The destructor closes without checking, so only a call to close
// reports a failed flush.
void TextFile::close() {
    if (!d_->file.isOpen()) return;
    const bool flushed = d_->file.flush();
    d_->file.close();
    if (!flushed || d_->file.error() != QFileDevice::NoError)
        throw DbError(u"Błąd zapisu pliku %1: %2"_s.arg(native(d_->path), d_->file.errorString()));
}

// ---- printing ------------------------------------------------------------------------------

int copiesFor(const Scheme& scheme, int kind, bool okopia) {
    // The screen always gets one copy, whatever okopia says.
    if (scheme.isScreen()) return 1;
    return ((kind == 13 || kind == 27) && okopia) ? 2 : 1;
}

namespace {

// A finished printout on screen, or converted and handed to the print helper.
void sendPrinted(const Scheme& scheme, const QString& path, const base::Konfig& k) {
    // A screen printout is neither converted nor sent to a port.
    if (scheme.isScreen()) {
        openOnScreen(path);
        return;
    }
    KonwersjaPliku(path, k.number(u"konwersja"_s));
    if (!k.flag(u"tylkoplik"_s)) startHelper(path, scheme.lpt.trimmed());
}

}  // namespace

void Drukuj(const Scheme& scheme, int kind, const Producer& producer) {
    // The path is resolved before the producer is checked, so an unknown kind throws first.
    const QString path = pathOfKind(kind);
    if (!producer) throw DbError(u"Brak wydruku rodzaju %1"_s.arg(kind));
    const base::Konfig k = base::readKonfig();
    const int copies = copiesFor(scheme, kind, k.flag(u"okopia"_s));
    QDir().mkpath(Paths::bazatxt());
    // The same path goes to every copy. The producer decides, through TextFile's append, whether
    // copy 2 adds to copy 1 or replaces it.
    for (int copy = 1; copy <= copies; ++copy) producer(PrintJob{scheme, kind, copy, copies, path});
    sendPrinted(scheme, path, k);
}

void DrukujPlik(const Scheme& scheme, const QString& fileName, const Producer& producer) {
    // A name with a path separator is refused, so the file always lands directly in the text
    // directory.
    if (!producer || fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\'))
        throw DbError(u"Brak wydruku %1"_s.arg(fileName));
    const QString path = Paths::bazatxt() + u"/"_s + fileName;
    QDir().mkpath(Paths::bazatxt());
    producer(PrintJob{scheme, 0, 1, 1, path});
    sendPrinted(scheme, path, base::readKonfig());
}

void setScreenViewer(std::function<void(const QString& path)> viewer) { screenViewer() = std::move(viewer); }

void openOnScreen(const QString& path) {
    if (!QFileInfo::exists(path)) throw DbError(u"Brak pliku wydruku %1"_s.arg(native(path)));
    const QString program = base::loadInstallationSettings().edytor.trimmed();
    // The installation's screen program wins over the installed viewer. It is started with hidden
    // false, so the default starter runs it detached and unwatched.
    if (!program.isEmpty()) {
        if (!starter()(program, {native(path)}, false))
            throw DbError(u"Nie można uruchomić programu %1"_s.arg(native(program)));
        return;
    }
    if (!screenViewer()) throw DbError(u"Brak programu do wydruków na ekran"_s);
    screenViewer()(path);
}

// ---- programs ------------------------------------------------------------------------------

void setPrintFailureReporter(std::function<void(const QString& message)> reporter) {
    failureReporter() = std::move(reporter);
}

// Zero or a negative value restores kHelperTimeoutMs.
void setHelperTimeout(int ms) { helperTimeout() = ms > 0 ? ms : kHelperTimeoutMs; }

ProcessStarter setProcessStarter(ProcessStarter s) {
    // The old starter is returned so a test can put it back.
    ProcessStarter old = std::move(starter());
    starter() = s ? std::move(s) : ProcessStarter(startDetached);
    return old;
}

// ---- the print helper ----------------------------------------------------------------------

QString helperPath() {
#ifdef Q_OS_WIN
    return Paths::bin() + u"/drukuj.bat"_s;
#else
    return Paths::bin() + u"/drukuj.sh"_s;
#endif
}

QByteArray helperText() {
    const QString druktmp = native(Paths::bazatxt() + u"/druktmp.txt"_s);
#ifdef Q_OS_WIN
    // cmd reads a batch file in the console's (OEM) code page.
    // The copy's result is the helper's, so that a port that refuses the printout is reported.
    return store::encode(u"copy %1 %2\r\nset wynik=%errorlevel%\r\ndel "_s + druktmp + u"\r\nexit /b %wynik%\r\n"_s,
                         CodePage::Dos852);
#else
    QString quoted = druktmp;
    // Each single quote becomes '\'' so the quoted path on the rm line stays one shell word.
    quoted.replace(QLatin1Char('\''), u"'\\''"_s);
    const QString script = u"#!/bin/sh\n"
        "# Rogal print helper: sends the text printout $1 raw to the port $2, which is a device\n"
        "# path (/dev/usb/lp0), LPT1, LPT2... (/dev/lp0, /dev/lp1...) or the name of a CUPS printer.\n"
        "case \"$2\" in\n"
        "  '') echo \"drukuj.sh: brak portu\" >&2; false ;;\n"
        "  /*) cat \"$1\" > \"$2\" ;;\n"
        "  LPT[1-9]|lpt[1-9]) d=\"/dev/lp$(( ${2#???} - 1 ))\"\n"
        "    # Only a printer device: writing to a name that is none would make a file of it.\n"
        "    if [ -c \"$d\" ]; then cat \"$1\" > \"$d\"; else echo \"drukuj.sh: port $2 ($d) nie istnieje\" >&2; false; fi ;;\n"
        "  *) lp -d \"$2\" -o raw -- \"$1\" > /dev/null ;;\n"
        "esac\n"
        "wynik=$?\n"
        "rm -f '%1'\n"
        "exit $wynik\n"_s
                               .arg(quoted);
    // The shell script is written as UTF-8; the batch file above is in code page 852.
    return script.toUtf8();
#endif
}

bool SprawdzPlikDrukuj() {
    const QString path = helperPath();
    // An existing helper is never rewritten, whatever it holds.
    if (QFileInfo::exists(path)) return false;
    QDir().mkpath(Paths::bin());
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // half-written helper.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(helperText()) < 0 || !f.commit())
        throw DbError(u"Nie można zapisać pliku %1: %2"_s.arg(native(path), f.errorString()));
#ifndef Q_OS_WIN
    // The execute bits let the starter run the script directly by its path.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ReadOther);
#endif
    return true;
}

void startHelper(const QString& file, const QString& port) {
    // The helper is rewritten if it was deleted since start-up; the return value is not needed
    // here.
    SprawdzPlikDrukuj();
    const QString program = native(helperPath());
    if (!starter()(program, {native(file), port}, true))
        throw DbError(u"Nie można uruchomić programu %1"_s.arg(program));
}

// ---- Polish letters ------------------------------------------------------------------------

QString polishLetters() { return letters(); }
QString baseLetters() { return bases(); }

void SprawdzPolish() {
    store::Transaction tx;
    // The count and the inserts share one transaction, so the three rows go in together or not at
    // all.
    if (store::scalar(u"SELECT COUNT(*) FROM tarn.polish"_s).toInt() == 0) {
        const std::pair<int, QString> rows[] = {{1, u"STANDARD"_s},
                                                {2, u"BEZ POLSKICH ZNAKÓW"_s},
                                                {3, u"POLSKIE ZE ZNAKÓW ASCII"_s}};
        QSqlQuery q = store::prepare(u"INSERT INTO tarn.polish (id, nazwa) VALUES (:id, :nazwa)"_s);
        for (const auto& [id, nazwa] : rows) store::run(q, {{u":id"_s, id}, {u":nazwa"_s, nazwa}});
    }
    tx.commit();
}

void ZapiszPolishCode() {
    store::Transaction tx;
    QSqlQuery q = store::prepare(
        u"INSERT INTO tarn.polishcode (id, zz, nz1, kod, nz2) VALUES (:id, :zz, :nz1, :kod, :nz2)"_s);
    // This writes 3 schemes × 18 letters = 54 rows. Scheme 1 keeps the letter and schemes 2 and 3
    // use the base letter. Only scheme 3 adds code 8 and an accent from kAccents, so "ą" becomes
    // "a", byte 8 and ",", which the printer overstrikes.
    for (int id = 1; id <= 3; ++id)
        for (qsizetype i = 0; i < letters().size(); ++i) {
            const QString letter(letters().at(i));
            const QString base(bases().at(i));
            store::run(q, {{u":id"_s, id},
                           {u":zz"_s, letter},
                           {u":nz1"_s, id == 1 ? letter : base},
                           {u":kod"_s, id == 3 ? QVariant(8) : QVariant()},
                           {u":nz2"_s, id == 3 ? QVariant(QString::fromLatin1(kAccents[i])) : QVariant()}});
        }
    tx.commit();
}

void SprawdzPolishCode() {
    store::Transaction tx;
    // Rules are written only into an empty table; existing rules are left as they are.
    if (store::scalar(u"SELECT COUNT(*) FROM tarn.polishcode"_s).toInt() == 0) ZapiszPolishCode();
    tx.commit();
}

QString PolishRule::replacement() const {
    QString s = nz1.trimmed();
    // A kod of 0 or outside 1..255 adds nothing. Otherwise the character goes through codeChar, so
    // the file writer turns it back into the same byte.
    if (kod > 0 && kod <= 255) s += codeChar(kod);
    return s + nz2.trimmed();
}

std::vector<PolishRule> readPolishRules(int scheme) {
    std::vector<PolishRule> out;
    QSqlQuery q = store::exec(
        u"SELECT zz, nz1, kod, nz2 FROM tarn.polishcode WHERE id = :id ORDER BY id_w"_s,
        {{u":id"_s, scheme}});
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()});
    return out;
}

QString applyPolishRules(const QString& line, const std::vector<PolishRule>& rules) {
    // One pass per rule replaces every occurrence, left to right, and never rescans what it put
    // in: a rule whose replacement holds its own letter cannot loop.
    QString out = line;
    for (const PolishRule& r : rules)
        if (!r.zz.isEmpty()) out.replace(r.zz, r.replacement());
    return out;
}

QByteArray convertLetters(const QByteArray& text, int mode) {
    // Mode 1 and any mode outside 0..5 return the input unchanged.
    if (mode < 0 || mode > 5 || mode == 1) return text;
    const ByteMap& map = byteMaps()[std::size_t(mode)];
    QByteArray out(text);
    for (char& c : out) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return out;
}

void KonwersjaPliku(const QString& path) { KonwersjaPliku(path, base::readKonfig().number(u"konwersja"_s)); }

void KonwersjaPliku(const QString& path, int konwersja) {
    const QByteArray in = readWhole(path);
    QByteArray out;
    // Mode 1 works on characters: the file is decoded from Windows-1250, the rules of scheme 3 are
    // applied and the result is encoded again. Every other mode maps raw bytes.
    if (konwersja == 1)
        out = store::encode(applyPolishRules(store::decode(in, CodePage::Windows1250), readPolishRules(3)),
                            CodePage::Windows1250);
    else
        out = convertLetters(in, konwersja);

    const QString tmp = path + u"_TMP"_s;
    {
        QFile f(tmp);
        // On any write failure the temporary file is removed and the print file is left untouched.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size() || !f.flush()) {
            const QString why = f.errorString();
            f.close();
            QFile::remove(tmp);
            throw DbError(u"Nie można zapisać pliku %1: %2"_s.arg(native(tmp), why));
        }
    }
    // The converted file takes the print file's place in one step.
    std::error_code ec;
    // The QFile block has already closed the temporary file. std::filesystem::rename replaces an
    // existing target, which QFile::rename would refuse.
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()), std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        QFile::remove(tmp);
        throw DbError(u"Nie można zastąpić pliku %1: %2"_s.arg(native(path), QString::fromStdString(ec.message())));
    }
}

}  // namespace print
