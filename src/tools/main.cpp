// rogaldb: the administrator's command-line tool for the company databases.
#include "store/errors.h"
#include "store/install_source.h"
#include "store/paths.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* kHelp =
    "rogaldb - narzędzie administratora baz danych systemu Rogal\n"
    "\n"
    "Użycie:\n"
    "  rogaldb [--root KATALOG] tables\n"
    "  rogaldb [--root KATALOG] import ALIAS PLIK.dbf|KATALOG ...\n"
    "  rogaldb [--root KATALOG] export ALIAS TABELA PLIK.dbf\n"
    "  rogaldb make-install-source KATALOG WERSJA\n"
    "  rogaldb --help\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << QString::fromUtf8(kHelp);
        return args.isEmpty() ? 2 : 0;
    }
    store::Paths::initFromArguments(args);
    const int r = static_cast<int>(args.indexOf(QStringLiteral("--root")));
    if (r >= 0) args.remove(r, qMin<qsizetype>(2, args.size() - r));
    try {
        const QString cmd = args.value(0);
        if (cmd == QLatin1String("make-install-source") && args.size() == 3) {
            store::makeInstallSource(args.at(1), args.at(2));
            return 0;
        }
        err << "rogaldb: nieznane polecenie - rogaldb --help\n";
        return 2;
    } catch (const store::DbError& e) {
        err << "rogaldb: " << e.text() << "\n";
        return 1;
    }
}
