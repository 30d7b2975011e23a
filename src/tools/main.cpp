// rogaldb: the administrator's command-line tool for the company databases: the catalogue's
// tables with their row counts, import of dBase tables, export of a table to dBase, and the
// installation source that the build lays down.
#include "store/catalogue.h"
#include "store/codepages.h"
#include "store/connection.h"
#include "store/dbf_import.h"
#include "store/errors.h"
#include "store/install_source.h"
#include "store/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace {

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
    "  rogaldb make-install-source KATALOG WERSJA\n"
    "      tworzy katalog źródłowy instalacji (wersja.txt, puste bazy, app_tz/, temp/, bin/)\n"
    "  rogaldb --help\n"
    "\n"
    "--root KATALOG wskazuje katalog główny instalacji (domyślnie ROGAL_ROOT albo ~/tarn).\n"
    "Baza aliasu, która jeszcze nie istnieje, jest tworzona pusta z katalogu tabel.\n"
    "Kod wyjścia: 0 - powodzenie, 1 - błąd danych lub bazy, 2 - błędne wywołanie.\n";

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

int usage(const QString& why) {
    err() << "rogaldb: " << why << " - rogaldb --help\n";
    err().flush();
    return 2;
}

bool aliasArg(const QString& name, store::Alias* a) {
    if (store::aliasFromName(name, a)) return true;
    err() << "rogaldb: nieznany alias \"" << name << "\" (tarn, tarntmp, konfig)\n";
    return false;
}

// Opens the store with the alias attached, creating its database blank when it is missing.
void openAlias(store::Alias a) {
    store::Db::open(false);
    if (!store::Db::isAttached(a)) store::Db::attach(a, true);
}

int tables() {
    store::Db::open(false);
    for (store::Alias a : store::kAllAliases) {
        const bool attached = store::Db::isAttached(a);
        out() << store::aliasName(a) << " ("
              << QDir::toNativeSeparators(store::databaseFileIn(a, store::Aliases::path(a)))
              << (attached ? QString() : QStringLiteral(" - baza nie istnieje")) << ")\n";
        for (const store::Table* t : store::tablesOf(a)) {
            out() << "  " << t->name.leftJustified(20);
            if (attached) {
                const QVariant n = store::scalar(QStringLiteral("SELECT COUNT(*) FROM %1.\"%2\"").arg(store::aliasName(a), t->name));
                out() << " " << n.toLongLong();
            }
            out() << "\n";
        }
    }
    return 0;
}

int import(const QStringList& args, std::optional<store::CodePage> cp) {
    if (args.size() < 2) return usage(QStringLiteral("import wymaga aliasu i co najmniej jednego pliku"));
    store::Alias a;
    if (!aliasArg(args.at(0), &a)) return 2;
    QStringList files;
    bool ok = true;
    for (const QString& arg : args.mid(1)) {
        const QFileInfo fi(arg);
        if (fi.isDir()) {
            QDir dir(arg);
            const QStringList names = dir.entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
            for (const QString& n : names)
                if (n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) files << dir.filePath(n);
            if (names.isEmpty()) out() << QDir::toNativeSeparators(arg) << ": brak plików *.dbf\n";
        } else if (fi.isFile()) {
            files << arg;
        } else {
            err() << "rogaldb: plik " << QDir::toNativeSeparators(arg) << " nie istnieje\n";
            ok = false;
        }
    }
    openAlias(a);
    store::DbfImportOptions opt;
    opt.codePage = cp;
    for (const QString& f : files) {
        try {
            const store::DbfImportResult r = store::importDbf(f, a, opt);
            out() << r.file << " -> " << r.table << ": zaimportowano wierszy: " << r.rows;
            if (!r.dropped.isEmpty()) out() << " (pominięte pola: " << r.dropped.join(QStringLiteral(", ")) << ")";
            out() << "\n";
        } catch (const store::DbError& e) {
            out().flush();
            err() << "rogaldb: " << e.text() << "\n";
            err().flush();
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

int exportTable(const QStringList& args) {
    if (args.size() != 3) return usage(QStringLiteral("export wymaga aliasu, tabeli i pliku"));
    store::Alias a;
    if (!aliasArg(args.at(0), &a)) return 2;
    if (!store::findTable(a, args.at(1))) {
        err() << "rogaldb: tabela " << args.at(1) << " nie należy do bazy " << store::aliasName(a) << "\n";
        return 1;
    }
    openAlias(a);
    const store::DbfExportResult r = store::exportDbf(a, args.at(1), args.at(2));
    out() << store::aliasName(a) << "." << args.at(1) << " -> " << r.file << ": zapisano wierszy: " << r.rows << "\n";
    if (r.unmapped > 0)
        err() << "rogaldb: uwaga - " << r.unmapped << " znaków spoza Windows-1250 zapisano jako '?'\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out() << QString::fromUtf8(kHelp);
        return args.isEmpty() ? 2 : 0;
    }
    // Options, wherever they stand: --root DIR, --codepage CP.
    std::optional<store::CodePage> cp;
    for (const char* opt : {"--root", "--codepage"}) {
        const qsizetype i = args.indexOf(QLatin1String(opt));
        if (i < 0) continue;
        if (i + 1 >= args.size()) return usage(QStringLiteral("brak wartości opcji %1").arg(QLatin1String(opt)));
        if (qstrcmp(opt, "--root") == 0) {
            store::Paths::setRoot(args.at(i + 1));
        } else {
            store::CodePage c;
            if (!store::codePageFromName(args.at(i + 1), &c))
                return usage(QStringLiteral("nieznana strona kodowa \"%1\" (1250, 852, mazovia)").arg(args.at(i + 1)));
            cp = c;
        }
        args.remove(i, 2);
    }
    int rc = 2;
    try {
        const QString cmd = args.value(0);
        const QStringList rest = args.mid(1);
        if (cmd == QLatin1String("make-install-source") && rest.size() == 2) {
            store::makeInstallSource(rest.at(0), rest.at(1));
            rc = 0;
        } else if (cmd == QLatin1String("tables") && rest.isEmpty()) {
            rc = tables();
        } else if (cmd == QLatin1String("import")) {
            rc = import(rest, cp);
        } else if (cmd == QLatin1String("export")) {
            rc = exportTable(rest);
        } else {
            rc = usage(QStringLiteral("nieznane polecenie lub złe argumenty"));
        }
    } catch (const store::DbError& e) {
        out().flush();
        err() << "rogaldb: " << e.text() << "\n";
        rc = 1;
    }
    out().flush();
    err().flush();
    store::Db::shutdown();
    return rc;
}
