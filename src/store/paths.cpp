/*
 * Keeps one process-wide root in g_root and derives each installation directory from it by
 * appending a fixed name. root() fills g_root lazily through initFromArguments with no arguments
 * when nothing has set it, so a directory getter called before start-up initialisation still
 * yields a path under the environment's or the default root.
 */
#include "store/paths.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace store {
namespace {
QString g_root;

QString under(const QString& name) { return g_root + QLatin1Char('/') + name; }
}  // namespace

void Paths::initFromArguments(const QStringList& args) {
    // "--root" takes precedence over ROGAL_ROOT; a trailing "--root" with no value after it falls
    // through to the environment.
    const qsizetype i = args.indexOf(u"--root"_s);
    if (i >= 0 && i + 1 < args.size()) {
        setRoot(args.at(i + 1));
        return;
    }
    const QString env = qEnvironmentVariable("ROGAL_ROOT");
    if (!env.isEmpty()) {
        setRoot(env);
        return;
    }
#ifdef Q_OS_WIN
    setRoot(u"c:/tarn"_s);
#else
    setRoot(QDir::homePath() + u"/tarn"_s);
#endif
}

// A relative root is made absolute against the current directory and cleaned, e.g. "x/../tarn/"
// gives "<cwd>/tarn".
void Paths::setRoot(const QString& root) { g_root = QDir::cleanPath(QDir(root).absolutePath()); }

QString Paths::root() {
    if (g_root.isEmpty()) initFromArguments({});
    return g_root;
}

// Comma operator: root() is called only so that g_root is set, its result is discarded, and
// under() builds the path.
QString Paths::bin() { return root(), under(u"bin"_s); }
QString Paths::bazaRoot() { return root(), under(u"baza"_s); }
QString Paths::bazatmp() { return root(), under(u"bazatmp"_s); }
QString Paths::bazaback() { return root(), under(u"bazaback"_s); }
QString Paths::bazatxt() { return root(), under(u"bazatxt"_s); }
QString Paths::archiwum() { return root(), under(u"archiwum"_s); }
QString Paths::install() { return root(), under(u"install"_s); }
QString Paths::installTemp() { return install() + u"/temp"_s; }
QString Paths::appTz() { return root(), under(u"app_tz"_s); }
QString Paths::novix() { return root(), under(u"Novix"_s); }

QString Paths::companyYearDir(const QString& skrot, int year) {
    return bazaRoot() + QLatin1Char('/') + skrot + QLatin1Char('/') + QString::number(year);
}

// Example: "d:/tarn/baza" gives "D"; "/home/x/tarn" has no drive letter and gives "C".
QString Paths::driveOf(const QString& path) {
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return path.left(1).toUpper();
    return u"C"_s;
}

}  // namespace store
