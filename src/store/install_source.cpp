/*
 * Creates an installation source: the directory with app_tz, temp and bin beneath it, a blank
 * database of each alias, and wersja.txt holding the version.
 */
#include "store/install_source.h"

#include "store/aliases.h"
#include "store/catalogue.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace store {

void makeInstallSource(const QString& dir, const QString& version) {
    QDir d;
    // mkpath succeeds on an existing directory, so only a directory that cannot be made stops
    // this.
    for (const QString& sub : {QString(), u"/app_tz"_s, u"/temp"_s, u"/bin"_s})
        if (!d.mkpath(dir + sub)) throw DbError(u"Nie można utworzyć katalogu %1"_s.arg(dir + sub));
    createBlankDatabase(Alias::Tarn, databaseFileIn(Alias::Tarn, dir));
    createBlankDatabase(Alias::Konfig, databaseFileIn(Alias::Konfig, dir + u"/app_tz"_s));
    createBlankDatabase(Alias::Tarntmp, databaseFileIn(Alias::Tarntmp, dir + u"/temp"_s));
    QFile f(dir + u"/wersja.txt"_s);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(u"Nie można zapisać %1"_s.arg(f.fileName()));
    f.write(version.toUtf8() + "\r\n");
}

}  // namespace store
