#include "store/paths.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>

namespace store {
namespace {
QString g_root;

QString under(const QString& name) { return g_root + QLatin1Char('/') + name; }
}  // namespace

void Paths::initFromArguments(const QStringList& args) {
    const qsizetype i = args.indexOf(QStringLiteral("--root"));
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
    setRoot(QStringLiteral("c:/tarn"));
#else
    setRoot(QDir::homePath() + QStringLiteral("/tarn"));
#endif
}

void Paths::setRoot(const QString& root) { g_root = QDir::cleanPath(QDir(root).absolutePath()); }

QString Paths::root() {
    if (g_root.isEmpty()) initFromArguments({});
    return g_root;
}

QString Paths::bin() { return root(), under(QStringLiteral("bin")); }
QString Paths::bazaRoot() { return root(), under(QStringLiteral("baza")); }
QString Paths::bazatmp() { return root(), under(QStringLiteral("bazatmp")); }
QString Paths::bazaback() { return root(), under(QStringLiteral("bazaback")); }
QString Paths::bazatxt() { return root(), under(QStringLiteral("bazatxt")); }
QString Paths::archiwum() { return root(), under(QStringLiteral("archiwum")); }
QString Paths::install() { return root(), under(QStringLiteral("install")); }
QString Paths::installTemp() { return install() + QStringLiteral("/temp"); }
QString Paths::appTz() { return root(), under(QStringLiteral("app_tz")); }
QString Paths::novix() { return root(), under(QStringLiteral("Novix")); }

QString Paths::companyYearDir(const QString& skrot, int year) {
    return bazaRoot() + QLatin1Char('/') + skrot + QLatin1Char('/') + QString::number(year);
}

QString Paths::driveOf(const QString& path) {
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return path.left(1).toUpper();
    return QStringLiteral("C");
}

}  // namespace store
