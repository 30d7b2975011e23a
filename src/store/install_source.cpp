#include "store/install_source.h"

#include "store/aliases.h"
#include "store/catalogue.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>

namespace store {

void makeInstallSource(const QString& dir, const QString& version) {
    QDir d;
    for (const QString& sub : {QString(), QStringLiteral("/app_tz"), QStringLiteral("/temp"), QStringLiteral("/bin")})
        if (!d.mkpath(dir + sub)) throw DbError(QStringLiteral("Nie można utworzyć katalogu %1").arg(dir + sub));
    createBlankDatabase(Alias::Tarn, databaseFileIn(Alias::Tarn, dir));
    createBlankDatabase(Alias::Konfig, databaseFileIn(Alias::Konfig, dir + QStringLiteral("/app_tz")));
    createBlankDatabase(Alias::Tarntmp, databaseFileIn(Alias::Tarntmp, dir + QStringLiteral("/temp")));
    QFile f(dir + QStringLiteral("/wersja.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(QStringLiteral("Nie można zapisać %1").arg(f.fileName()));
    f.write(version.toUtf8() + "\r\n");
}

}  // namespace store
