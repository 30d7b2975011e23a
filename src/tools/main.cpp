// rogaldb: the administrator's command-line tool for the company databases: the catalogue's
// tables with their row counts, import of dBase tables, export of a table to dBase, the
// installation source that the build lays down, and a demo bakery in a company database.
#include "base/run_state.h"
#include "maintenance/consistency.h"
#include "shell/companies.h"
#include "demo/bakery.h"
#include "demo/days.h"
#include "invoices/ksef_command.h"
#include "labels/forms/label_printout.h"
#include "labels/label_command.h"
#include "ksef/receive_command.h"
#include "ksef/send_command.h"
#include "reports/accounting_export.h"
#include "store/catalogue.h"
#include "store/codepages.h"
#include "store/connection.h"
#include "store/dbf_import.h"
#include "store/errors.h"
#include "store/install_source.h"
#include "store/files.h"
#include "store/paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Help text. main replaces %STEPS% with the demo's step ids and then appends the help texts of the
// KSeF and label commands.
const char* kHelp =
    "rogaldb - narzędzie administratora baz danych systemu Rogal\n"
    "\n"
    "Użycie:\n"
    "  rogaldb [--root KATALOG] tables\n"
    "      tabele katalogu w każdym aliasie (tarn, tarntmp, konfig) i liczba ich wierszy,\n"
    "      gdy baza aliasu istnieje\n"
    "  rogaldb [--root KATALOG] [--codepage 1250|852|mazovia] import ALIAS PLIK.dbf|KATALOG ...\n"
    "      dopisuje wiersze tabel dBase (katalog: każdy plik *.dbf w nim) do tabel o nazwach\n"
    "      plików (towary.dbf -> towary); kolumny łączone po nazwie; każdy plik w osobnej\n"
    "      transakcji - plik z błędem nie zmienia niczego; --codepage wymusza stronę kodową\n"
    "      plików, których bajt sterownika języka jest zerowy lub błędny\n"
    "  rogaldb [--root KATALOG] export ALIAS TABELA PLIK.dbf\n"
    "      zapisuje tabelę jako plik dBase III w Windows-1250 (notatki w pliku .dbt obok)\n"
    "  rogaldb [--root KATALOG] demo SKROT [--seed N] [--size small|medium|large] [--year RRRR]\n"
    "                                 [--days N [--until RRRR-MM-DD] [--resume] [--steps KROK,KROK...]]\n"
    "      piekarnia demonstracyjna: rejestruje firmę SKROT (gdy jej nie ma), tworzy jej bazę\n"
    "      roku RRRR (domyślnie bieżący) i wypełnia ją asortymentem, recepturami, kontrahentami,\n"
    "      cenami specjalnymi, trasami i zamówieniami stałymi (small: ok. 30 towarów i 20\n"
    "      kontrahentów, medium: 150 wyrobów i 300 kontrahentów, large: 600 i 1200); to samo\n"
    "      ziarno daje te same dane; baza, która ma już towary, nie jest zmieniana;\n"
    "      --days N przechodzi potem N dni roboczych (bez niedziel, najdalej do końca roku) od\n"
    "      dnia tras demonstracyjnych (w bieżącym roku dziś, w innym 2 stycznia): data pracy,\n"
    "      trasy dnia wklejone z pamięci, zamówienia dnia i dokumenty dnia (dowody dostawy z\n"
    "      zamówień dla każdego kursu, kilka wpisanych ręcznie, zatwierdzenie, zwroty); kod\n"
    "      wyjścia 1, gdy któregoś dnia lub dokumentu nie dało się wykonać; --until RRRR-MM-DD\n"
    "      przechodzi zamiast tego N ostatnich dni roboczych do tej daty włącznie (np. do wczoraj:\n"
    "      baza z niedawną przeszłością); dni sprzed 1 stycznia należą do bazy poprzedniego roku i\n"
    "      nie są wykonywane (komunikat podaje ile), data z roku późniejszego niż RRRR jest błędem;\n"
    "      --resume zaczyna od\n"
    "      ostatniego dnia z dokumentami (przerwany dzień jest wykonywany ponownie) i nie zmienia\n"
    "      wypełnionej bazy; --steps wykonuje tylko wymienione kroki dnia (dwa stanowiska dzielą\n"
    "      się pracą dnia): %STEPS%\n"
    "  rogaldb [--root KATALOG] check [SKROT [RRRR]]\n"
    "      sprawdza spójność bazy firmy SKROT z roku RRRR (domyślnie ostatni rok firmy; bez SKROT\n"
    "      - baza ostatnio otwarta): pliki baz, stany towarów wobec historii, ciągłość historii\n"
    "      towarów i partii, liczniki numeracji, pozycje bez nagłówków, zasady dokumentów;\n"
    "      jeden wiersz na każdą niezgodność; kod wyjścia 0 tylko dla bazy bez niezgodności\n"
    "  rogaldb [--root KATALOG] eksport SKROT RRRR faktury|zakupy|raporty PLIK [--od RRRR-MM-DD]\n"
    "                                 [--do RRRR-MM-DD] [--ponownie] [--zaznacz]\n"
    "      eksport dokumentów do programu Symfonia FK (format 3.0): faktury i korekty, zakupy albo\n"
    "      raporty kasowe i bankowe; --ponownie obejmuje dokumenty już eksportowane, --zaznacz\n"
    "      zaznacza zapisane dokumenty po zapisaniu całego pliku; kod wyjścia 0 tylko po sukcesie\n"
    "  rogaldb make-install-source KATALOG WERSJA\n"
    "      tworzy katalog źródłowy instalacji (wersja.txt, puste bazy, app_tz/, temp/, bin/)\n"
    "  rogaldb --help\n"
    "\n"
    "--root KATALOG wskazuje katalog główny instalacji (domyślnie ROGAL_ROOT albo ~/tarn).\n"
    "Baza aliasu, która jeszcze nie istnieje, jest tworzona pusta z katalogu tabel.\n"
    "Kod wyjścia: 0 - powodzenie, 1 - błąd danych lub bazy, 2 - błędne wywołanie.\n";

// A buffered stream on stdout, made on first use. Callers flush it before writing to stderr, so
// lines on a shared terminal keep their order.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Reports a wrong call and returns 2, the exit code the help text gives for one; callers return
// its result directly.
int usage(const QString& why) {
    err() << "rogaldb: " << why << " - rogaldb --help\n";
    err().flush();
    return 2;
}

// Parses an alias name into *a. On failure it prints the known names and leaves returning 2 to the
// caller.
bool aliasArg(const QString& name, store::Alias* a) {
    if (store::aliasFromName(name, a)) return true;
    err() << "rogaldb: nieznany alias \"" << name << "\" (tarn, tarntmp, konfig)\n";
    return false;
}

// Opens the store with the alias attached, creating its database blank when it is missing.
void openAlias(store::Alias a) {
    store::Db::open(false);
    // Attaches only when not yet attached, so an already attached alias is not attached twice.
    if (!store::Db::isAttached(a)) store::Db::attach(a, true);
}

// Lists each alias's catalogue tables. Row counts are queried only when the alias database is
// attached, so a missing database still shows its table names.
int tables() {
    store::Db::open(false);
    for (store::Alias a : store::kAllAliases) {
        const bool attached = store::Db::isAttached(a);
        out() << store::aliasName(a) << " ("
              << QDir::toNativeSeparators(store::databaseFileIn(a, store::Aliases::path(a)))
              << (attached ? QString() : u" - baza nie istnieje"_s) << ")\n";
        for (const store::Table* t : store::tablesOf(a)) {
            out() << "  " << t->name.leftJustified(20);
            if (attached) {
                // The table name is quoted as an identifier and qualified by the alias name of the
                // attached database.
                const QVariant n = store::scalar(u"SELECT COUNT(*) FROM %1.\"%2\""_s.arg(store::aliasName(a), t->name));
                out() << " " << n.toLongLong();
            }
            out() << "\n";
        }
    }
    return 0;
}

// Collects the files first, then imports each one. A missing path or a failing file sets the exit
// code to 1, but the remaining files are still imported.
int import(const QStringList& args, std::optional<store::CodePage> cp) {
    // Needs the alias plus at least one path, so fewer than two arguments is a wrong call.
    if (args.size() < 2) return usage(u"import wymaga aliasu i co najmniej jednego pliku"_s);
    store::Alias a;
    if (!aliasArg(args.at(0), &a)) return 2;
    QStringList files;
    bool ok = true;
    for (const QString& arg : args.mid(1)) {
        const QFileInfo fi(arg);
        if (fi.isDir()) {
            QDir dir(arg);
            // Sorted by name ignoring case, so the files of a directory are imported in a stable
            // alphabetical order.
            const QStringList names = dir.entryList({u"*.dbf"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
            for (const QString& n : names)
                if (n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) files << dir.filePath(n);
            // A directory without .dbf files is only reported on stdout; it is not an error.
            if (names.isEmpty()) out() << QDir::toNativeSeparators(arg) << ": brak plików *.dbf\n";
        } else if (fi.isFile()) {
            files << arg;
        } else {
            err() << "rogaldb: plik " << QDir::toNativeSeparators(arg) << " nie istnieje\n";
            ok = false;
        }
    }
    // The alias is opened only after every argument has been looked at, and a missing path does
    // not keep the existing files from being imported.
    openAlias(a);
    store::DbfImportOptions opt;
    opt.codePage = cp;
    for (const QString& f : files) {
        // Each file's DbError is caught here so one bad file does not stop the others; per the
        // help text, each file runs in its own transaction.
        try {
            const store::DbfImportResult r = store::importDbf(f, a, opt);
            out() << r.file << " -> " << r.table << ": zaimportowano wierszy: " << r.rows;
            if (!r.dropped.isEmpty()) out() << " (pominięte pola: " << r.dropped.join(u", "_s) << ")";
            out() << "\n";
        } catch (const store::DbError& e) {
            // stdout is flushed first, so the error line appears after the lines already written
            // for earlier files.
            out().flush();
            err() << "rogaldb: " << e.text() << "\n";
            err().flush();
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

int exportTable(const QStringList& args) {
    if (args.size() != 3) return usage(u"export wymaga aliasu, tabeli i pliku"_s);
    store::Alias a;
    if (!aliasArg(args.at(0), &a)) return 2;
    // The table is checked against the alias's catalogue before anything is opened, so an unknown
    // table fails with 1 without creating the alias database.
    if (!store::findTable(a, args.at(1))) {
        err() << "rogaldb: tabela " << args.at(1) << " nie należy do bazy " << store::aliasName(a) << "\n";
        return 1;
    }
    openAlias(a);
    const store::DbfExportResult r = store::exportDbf(a, args.at(1), args.at(2));
    out() << store::aliasName(a) << "." << args.at(1) << " -> " << r.file << ": zapisano wierszy: " << r.rows << "\n";
    // Characters outside Windows-1250 only produce a warning; the export still returns 0.
    if (r.unmapped > 0)
        err() << "rogaldb: uwaga - " << r.unmapped << " znaków spoza Windows-1250 zapisano jako '?'\n";
    return 0;
}

// Takes "NAME VALUE" out of a command's arguments; the value stays as it was when the option is
// absent. False when the option has no value.
bool takeOption(QStringList& args, const char* name, QString* value) {
    const qsizetype i = args.indexOf(QLatin1String(name));
    if (i < 0) return true;
    // An option given as the last argument has no value: the function returns false and args stays
    // untouched.
    if (i + 1 >= args.size()) return false;
    *value = args.at(i + 1);
    // Removes both the name and its value, so only positional arguments remain. Only the first
    // occurrence is taken. Example: {"ABC", "--seed", "7"} gives value "7" and leaves {"ABC"}.
    args.remove(i, 2);
    return true;
}

// The company database to check: the year directory of SKROT (the newest year when none is
// given), or the one the tarn alias points at.
int check(const QStringList& args) {
    // More than two arguments is a wrong call (2); a missing database is a data error (1).
    if (args.size() > 2) return usage(u"check przyjmuje skrót firmy i rok"_s);
    if (!args.isEmpty()) {
        // The short name is trimmed and upper-cased before it names the company directory.
        const QString skrot = args.at(0).trimmed().toUpper();
        int rok = 0;
        if (args.size() == 2) {
            const std::optional<int> year = base::commandYear(args.at(1));
            if (!year) return usage(u"rok musi mieć cztery cyfry"_s);
            rok = *year;
        } else {
            const QDir company(store::Paths::bazaRoot() + QLatin1Char('/') + skrot);
            // The newest year is the largest directory name read as a number, and names that are
            // not numbers count as 0. Example: directories 2023, 2024 and tmp give 2024.
            for (const QString& d : company.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) rok = std::max(rok, d.toInt());
        }
        const QString dir = store::Paths::companyYearDir(skrot, rok);
        // rok stays 0 when the company has no year directories. That case, like a year directory
        // without a tarn database file, is reported as a missing database.
        if (rok == 0 || !QFileInfo::exists(store::databaseFileIn(store::Alias::Tarn, dir))) {
            err() << "rogaldb: brak bazy firmy " << skrot << (rok ? u" z roku %1"_s.arg(rok) : QString()) << "\n";
            return 1;
        }
        // Points the tarn alias at the chosen year directory before the store is opened below.
        store::ModyfikujSciezkeAliasu(store::Alias::Tarn, dir);
    }
    store::Db::open(false);
    // Without SKROT the alias keeps the path it already had. If no database is attached there, the
    // check fails with 1.
    if (!store::Db::isAttached(store::Alias::Tarn)) {
        err() << "rogaldb: brak bazy firmy "
              << QDir::toNativeSeparators(store::databaseFileIn(store::Alias::Tarn, store::Aliases::path(store::Alias::Tarn)))
              << "\n";
        return 1;
    }
    QElapsedTimer t;
    t.start();
    const store::CheckReport r = maintenance::checkConsistency();
    for (const QString& v : r.violations) out() << v << "\n";
    out() << QDir::toNativeSeparators(store::Aliases::path(store::Alias::Tarn)) << ": "
          << (r.clean() ? u"baza spójna"_s : u"niezgodności: %1"_s.arg(r.violations.size()))
          << " (" << t.elapsed() << " ms)\n";
    // Exit 0 only for a database with no violations, as the help text states.
    return r.clean() ? 0 : 1;
}

// What the demo fill made.
void printSummary(const demo::DemoSummary& s, const QString& dir, qint64 ms) {
    // One line per group of counts from the demo summary, preceded by the directory and the time
    // taken.
    out() << "Baza " << QDir::toNativeSeparators(dir)
          << " wypełniona w " << ms << " ms:\n"
          << "  wyroby gotowe " << s.wyroby << ", półprodukty " << s.polprodukty << ", surowce " << s.surowce
          << ", opakowania " << s.opakowania << ", towary " << s.towary << "\n"
          << "  kontrahenci " << s.kontrahenci << " (sklepy własne " << s.sklepyWlasne << ", dostawcy " << s.dostawcy
          << "), ceny specjalne " << s.cenySpecjalne << "\n"
          << "  kierowcy " << s.kierowcy << ", handlowcy " << s.handlowcy << ", trasy " << s.trasy << "\n"
          << "  ciasta " << s.ciasta << ", receptury " << s.receptury << " (pozycji " << s.pozycjeReceptur << ")\n"
          << "  pozycje zamówień stałych " << s.zamowienia << "\n";
}

// Parses the options, registers or reloads the company, points tarn at its year database, and
// fills it unless resuming a filled one. It then runs the requested working days and reports them.
int demoCommand(QStringList args) {
    demo::DemoOptions o;
    QString seed, size, year, days, until;
    QString steps;
    // Every value option is taken out first, so only the short name should remain among the
    // positional arguments. Any option given without a value is a wrong call.
    if (!takeOption(args, "--seed", &seed) || !takeOption(args, "--size", &size) || !takeOption(args, "--year", &year) ||
        !takeOption(args, "--days", &days) || !takeOption(args, "--steps", &steps) || !takeOption(args, "--until", &until))
        return usage(u"brak wartości opcji polecenia demo"_s);
    // --resume is a flag: all its occurrences are removed, and any one of them turns it on.
    const bool resume = args.removeAll(u"--resume"_s) > 0;
    const QStringList chosenSteps = steps.split(u',', Qt::SkipEmptyParts);
    // Step names are checked against the demo's list before anything is opened, so a misspelt step
    // fails with 2 and changes nothing.
    for (const QString& st : chosenSteps)
        if (!demo::documentStepIds().contains(st))
            return usage(u"nieznany krok dnia \"%1\" (%2)"_s.arg(st, demo::documentStepIds().join(u", "_s)));
    if (args.size() != 1) return usage(u"demo wymaga skrótu firmy"_s);
    bool ok = true;
    // An empty --seed keeps the default seed of DemoOptions. toUInt fails for text that is not a
    // number in the unsigned 32-bit range.
    if (!seed.isEmpty()) o.seed = seed.toUInt(&ok);
    if (!ok) return usage(u"ziarno musi być liczbą od 0 do 4294967295"_s);
    if (!size.isEmpty() && !demo::demoSizeFromName(size, &o.size))
        return usage(u"nieznana wielkość \"%1\" (small, medium, large)"_s.arg(size));
    o.rok = QDate::currentDate().year();
    // The year defaults to the current one. ok is reused from the seed parse; it is still true
    // here because a failed seed has already returned.
    if (!year.isEmpty()) o.rok = year.toInt(&ok);
    if (!ok || o.rok < 1900 || o.rok > 2999) return usage(u"rok musi mieć cztery cyfry"_s);
    int dayCount = 0;
    if (!days.isEmpty()) dayCount = days.toInt(&ok);
    // Example: --days 400 or --days x both return 2, and 0 means the bakery is filled with no days
    // run.
    if (!ok || dayCount < 0 || dayCount > 366) return usage(u"liczba dni musi być liczbą od 0 do 366"_s);
    // The run that ends on a date: the last working days up to it, within the database's year.
    std::optional<QDate> last;
    if (!until.isEmpty()) {
        const QDate d = QDate::fromString(until, Qt::ISODate);
        if (!d.isValid()) return usage(u"data --until musi mieć postać RRRR-MM-DD"_s);
        // A date in a year later than the database's is refused; an earlier year passes here and
        // yields no days below.
        if (d.year() > o.rok) return usage(u"data --until (%1) jest późniejsza niż rok bazy %2"_s.arg(until).arg(o.rok));
        // --resume picks its own first day, so it cannot also end on a fixed date.
        if (resume) return usage(u"--until nie łączy się z --resume"_s);
        last = d;
    }
    const QString skrot = args.at(0).trimmed().toUpper();
    // sprawdzSkrot returns an empty text for an accepted short name and a message otherwise; a
    // rejected name exits with 1, not 2.
    const QString bad = shell::sprawdzSkrot(skrot);
    if (!bad.isEmpty()) {
        err() << "rogaldb: " << bad << "\n";
        return 1;
    }
    o.nazwaFirmy = u"Piekarnia-Cukiernia „ROGAL” Sp. z o.o. (demo)"_s;

    store::SprawdzKatalogTarn();
    store::Db::open(true, false);
    // The konfig register is matched on the trimmed, upper-cased short name. A matching row gives
    // a valid value; no row gives an invalid one.
    const bool registered = store::scalar(u"SELECT 1 FROM konfig.firmy WHERE UPPER(TRIM(skrot)) = :s"_s,
                                          {{u":s"_s, skrot}})
                                .isValid();
    // An unregistered company is added with the demo name and year; a registered one goes through
    // WgrajNowaFirme for that year instead.
    if (!registered) {
        shell::dodajFirme(skrot, o.nazwaFirmy, o.rok);
        out() << "Zarejestrowano firmę " << skrot << "\n";
    } else {
        shell::WgrajNowaFirme(skrot, o.rok);
    }
    // tarn is moved to the company's year directory and attached with the same flag openAlias uses
    // to create a missing database blank.
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, store::Paths::companyYearDir(skrot, o.rok));
    store::Db::attach(store::Alias::Tarn, true);
    QElapsedTimer t;
    t.start();
    // Going on where the data stands: a filled bakery keeps its data and only works its days.
    const bool filled = resume && store::scalar(u"SELECT COUNT(*) FROM tarn.towary"_s).toLongLong() > 0;
    if (filled)
        out() << "Baza " << QDir::toNativeSeparators(store::Paths::companyYearDir(skrot, o.rok))
              << " ma już dane - dni robocze od ostatniego dnia z dokumentami\n";
    else
        printSummary(demo::fillDemoBakery(o), store::Paths::companyYearDir(skrot, o.rok), t.elapsed());
    // Without --days the command ends after the fill.
    if (dayCount == 0) return 0;

    t.restart();
    // With --resume the first day comes from resumeDate, starting from the demo route date;
    // otherwise it is the route date itself.
    QDate first = resume ? demo::resumeDate(demo::demoRouteDate(o)) : demo::demoRouteDate(o);
    if (last) {
        // Days before 1 January belong to the previous year's database: the run keeps to this year.
        const std::vector<QDate> back = last->year() == o.rok ? demo::workingDaysUntil(*last, dayCount)
                                                             : std::vector<QDate>{};
        if (static_cast<int>(back.size()) < dayCount)
            out() << "Rok " << o.rok << " ma do " << last->toString(Qt::ISODate) << " tylko " << back.size()
                  << " dni roboczych - dni sprzed 1 stycznia należą do bazy poprzedniego roku i nie są wykonywane\n";
        if (back.empty()) return 0;
        // The run then starts on the earliest day found and covers exactly as many days as were
        // found.
        first = back.front();
        dayCount = static_cast<int>(back.size());
    }
    // The day run gets the same seed as the fill, along with the chosen steps.
    const demo::DayRunReport r = demo::runDays({first, dayCount, o.seed, chosenSteps});
    out() << "Dni robocze: " << r.days.size() << " z " << r.requested << " (" << t.elapsed() << " ms):\n";
    for (const demo::DayReport& d : r.days) {
        out() << "  " << d.date.toString(Qt::ISODate) << " " << d.weekday << ": trasy " << d.routes
              << (d.routesPasted ? " (wklejone z pamięci)" : "") << ", zamówienia " << d.orderTable;
        if (!d.details.isEmpty()) out() << "; dowody dostawy: " << d.details.join(u", "_s);
        out() << "\n";
    }
    // Work left for the office is reported per day on stderr, after the whole day list has been
    // printed.
    for (const demo::DayReport& d : r.days)
        if (!d.left.isEmpty())
            err() << "rogaldb: dzień " << d.date.toString(Qt::ISODate) << " zostawił pracę dla biura - "
                  << d.left.join(u", "_s) << "\n";
    // stdout is flushed so the day lines come before the warnings that follow on stderr.
    out().flush();
    if (r.yearEnded())
        err() << "rogaldb: rok " << o.rok << " kończy się po " << r.days.size() << " dniach roboczych - pozostałych "
              << r.requested - static_cast<int>(r.days.size()) << " dni nie wykonano\n";
    if (!r.notAvailable.isEmpty())
        err() << "rogaldb: dokumentów dni roboczych nie utworzono - program nie ma jeszcze tych operacji: "
              << r.notAvailable.join(u", "_s) << "\n";
    // Exit 1 unless the report says every day and document was done.
    return r.complete() ? 0 : 1;
}

}  // namespace

// Chooses the application type, prints help, strips the global options, then runs one command. A
// DbError from any command becomes exit 1, and both streams are flushed and the store shut down
// once option parsing has passed.
int main(int argc, char** argv) {
    // A label's PDF is drawn with fonts, which need the GUI application (offscreen: no display).
    bool drawing = false;
    // Any --pdf argument switches to the GUI application. Raw argv is scanned because the
    // application object does not exist yet.
    for (int i = 1; i < argc; ++i) drawing = drawing || qstrcmp(argv[i], "--pdf") == 0;
    // An existing QT_QPA_PLATFORM is kept; only an unset one becomes offscreen.
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(drawing ? new QGuiApplication(argc, argv)
                                                        : new QCoreApplication(argc, argv));
    QStringList args = QCoreApplication::arguments().mid(1);
    // --help or -h anywhere in the arguments prints the help and exits 0. No arguments at all also
    // prints it, but exits 2 as a wrong call.
    if (args.isEmpty() || args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        out() << QString::fromUtf8(kHelp).replace(u"%STEPS%"_s, demo::documentStepIds().join(u", "_s))
              << QString::fromUtf8(invoices::ksef::kCommandHelp) << QString::fromUtf8(labels::kLabelCommandHelp)
              << QString::fromUtf8(ksef::kSendCommandHelp)
              << QString::fromUtf8(ksef::kReceiveCommandHelp);
        return args.isEmpty() ? 2 : 0;
    }
    // Options, wherever they stand: --root DIR, --codepage CP.
    std::optional<store::CodePage> cp;
    // --root and --codepage may stand anywhere, even after the command. Only the first occurrence
    // of each is taken, and it is removed together with its value.
    for (const char* opt : {"--root", "--codepage"}) {
        const qsizetype i = args.indexOf(QLatin1String(opt));
        if (i < 0) continue;
        if (i + 1 >= args.size()) return usage(u"brak wartości opcji %1"_s.arg(QLatin1String(opt)));
        if (qstrcmp(opt, "--root") == 0) {
            // setRoot runs before any command, so every later path lookup uses the chosen root.
            store::Paths::setRoot(args.at(i + 1));
        } else {
            store::CodePage c;
            if (!store::codePageFromName(args.at(i + 1), &c))
                return usage(u"nieznana strona kodowa \"%1\" (1250, 852, mazovia)"_s.arg(args.at(i + 1)));
            cp = c;
        }
        args.remove(i, 2);
    }
    int rc = 2;
    try {
        // value(0) gives an empty string when only options were given, and that falls to the
        // unknown-command branch.
        const QString cmd = args.value(0);
        const QStringList rest = args.mid(1);
        // make-install-source and tables are run only with their exact argument counts; any other
        // count falls to the unknown-command branch. The other commands check their own arguments.
        if (cmd == QLatin1String("make-install-source") && rest.size() == 2) {
            store::makeInstallSource(rest.at(0), rest.at(1));
            rc = 0;
        } else if (cmd == QLatin1String("tables") && rest.isEmpty()) {
            rc = tables();
        } else if (cmd == QLatin1String("import")) {
            rc = import(rest, cp);
        } else if (cmd == QLatin1String("export")) {
            rc = exportTable(rest);
        } else if (cmd == QLatin1String("eksport")) {
            QString o, e;
            // The export command returns its output and error texts. rc 2 sends the error through
            // usage; other codes print it plainly.
            rc = reports::runExportCommand(rest, o, e);
            if (!o.isEmpty()) out() << o << "\n";
            if (!e.isEmpty()) rc == 2 ? void(usage(e)) : void(err() << "rogaldb: " << e << "\n");
        } else if (cmd == QLatin1String("check")) {
            rc = check(rest);
        } else if (cmd == QLatin1String("demo")) {
            rc = demoCommand(rest);
        } else if (cmd == QLatin1String("etykieta")) {
            QString o, e;
            // The PDF writer is passed in as a callback, and it reads the label layout on each
            // call.
            rc = labels::runLabelCommand(rest, o, e, [](const std::vector<labels::Label>& l, const QDate& day,
                                                        const QString& path) {
                labels::writeLabelsPdf(l, day, path, labels::readLabelLayout());
            });
            if (!o.isEmpty()) out() << o << "\n";
            if (!e.isEmpty()) rc == 2 ? void(usage(e)) : void(err() << "rogaldb: " << e << "\n");
        } else if (cmd == QLatin1String("ksef")) {
            // The KSeF commands write to the same streams directly.
            rc = invoices::ksef::runCommand(rest, out(), err());
        } else if (cmd == QLatin1String("ksef-wyslij")) {
            rc = ksef::runSendCommand(rest, out(), err());
        } else if (cmd == QLatin1String("ksef-pobierz")) {
            rc = ksef::runReceiveCommand(rest, out(), err());
        } else {
            rc = usage(u"nieznane polecenie lub złe argumenty"_s);
        }
    } catch (const store::DbError& e) {
        out().flush();
        err() << "rogaldb: " << e.text() << "\n";
        rc = 1;
    }
    out().flush();
    err().flush();
    // The store is shut down on every path that reached the command dispatch, after both streams
    // are flushed.
    store::Db::shutdown();
    return rc;
}
