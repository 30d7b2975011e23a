/*
 * Builds the installation's directory tree, renews the shared scratch directory from the
 * installation's pristine copy, removes work files at the end of a session, and lists directory
 * entries for a mask. The renewal detaches the scratch alias, stages every source file in a hidden
 * subdirectory, then swaps the files into place one by one and undoes those swaps if any step
 * fails. Only after a full success does it rebuild this program's private scratch database and
 * attach the alias again. Both listing functions go through splitMask, which turns a mask into a
 * directory and a wildcard pattern.
 */
#include "store/files.h"

#include "store/aliases.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace store {
namespace {

void splitMask(const QString& mask, QString* dir, QString* pattern) {
    const QString m = QDir::fromNativeSeparators(mask);
    const qsizetype slash = m.lastIndexOf(QLatin1Char('/'));
    *dir = slash < 0 ? u"."_s : m.left(slash);
    if (dir->isEmpty()) *dir = u"/"_s;
    *pattern = slash < 0 ? m : m.mid(slash + 1);
    if (pattern->isEmpty() || *pattern == QLatin1String("*.*")) *pattern = u"*"_s;
}

// A directory that does not exist gives an empty list, not an error; hidden and system entries are
// listed, while "." and ".." are left out here and added by GetDirList itself.
QStringList list(const QString& mask, QDir::Filters filters) {
    QString dir, pattern;
    splitMask(mask, &dir, &pattern);
    QDir d(dir);
    if (!d.exists()) return {};
    return d.entryList({pattern}, filters | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
}

}  // namespace

AliasPaths SprawdzSciezke() { return {Aliases::path(Alias::Tarn), Aliases::path(Alias::Tarntmp)}; }

QString SprawdzKatalogTarn() {
    const AliasPaths p = SprawdzSciezke();
    const QString drive = Paths::driveOf(p.baza);
    QDir d;
    for (const QString& dir : {Paths::bin(), Paths::bazaback(), Paths::bazaRoot(), Paths::archiwum(), Paths::bazatxt()})
        if (!d.exists(dir)) d.mkpath(dir);
    // Only a scratch directory created just now is refilled; an existing one keeps its files.
    if (!d.exists(Paths::bazatmp())) {
        d.mkpath(Paths::bazatmp());
        OdtworzKatalogTmp();
    }
    return drive;
}

void OdtworzKatalogTmp() {
    // The scratch database is detached so its files can be renamed and replaced; on both the
    // failure and the success path it is attached again only when it was attached on entry.
    const bool wasAttached = Db::isAttached(Alias::Tarntmp);
    if (wasAttached) Db::detach(Alias::Tarntmp);
    const QString target = Paths::bazatmp();
    QDir().mkpath(target);
    const QDir src(Paths::installTemp());
    const QStringList names = src.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // All or nothing: every file is first copied beside the directory's own; only when all of
    // them are there do they take the old ones' places (the old ones kept until the last is in).
    const QString staging = target + u"/.odnowa"_s;
    // A staging directory left by an interrupted run is cleared first, so its stale copies are
    // never put in place.
    QDir(staging).removeRecursively();
    QString failed;
    if (!QDir().mkpath(staging)) failed = staging;
    // An empty failed means every step so far succeeded; it holds the path that failed, and each
    // loop stops at the first failure.
    for (const QString& name : names) {
        if (!failed.isEmpty()) break;
        if (!QFile::copy(src.filePath(name), staging + QLatin1Char('/') + name)) failed = src.filePath(name);
    }
    std::vector<std::pair<QString, QString>> replaced;  // (file, its old copy)
    std::vector<QString> added;
    for (const QString& name : names) {
        if (!failed.isEmpty()) break;
        const QString to = target + QLatin1Char('/') + name, old = staging + QLatin1Char('/') + name + u".stary"_s;
        // A file already in place is moved into staging with the ".stary" suffix instead of being
        // deleted, so it can be put back. Example: for "a.db", target/a.db becomes
        // .odnowa/a.db.stary, then .odnowa/a.db becomes target/a.db.
        if (QFile::exists(to)) {
            if (!QFile::rename(to, old)) {
                failed = to;
                break;
            }
            replaced.emplace_back(to, old);
        }
        if (!QFile::rename(staging + QLatin1Char('/') + name, to)) {
            failed = to;
            break;
        }
        added.push_back(to);
    }
    // On failure every new file already moved in is removed and every old one is renamed back;
    // target files with no counterpart in the source are never touched.
    if (!failed.isEmpty()) {
        for (const QString& f : added) QFile::remove(f);
        for (const auto& [to, old] : replaced) QFile::rename(old, to);
    }
    // Runs on both paths; after a success this also deletes the ".stary" copies of the replaced
    // files.
    QDir(staging).removeRecursively();
    if (!failed.isEmpty()) {
        if (wasAttached) Db::attach(Alias::Tarntmp, true);
        throw DbError(u"Nie można odtworzyć katalogu tymczasowego (plik %1) - katalog pozostał bez zmian !!!"_s.arg(
            QDir::toNativeSeparators(failed)));
    }
    // This program's own scratch database is made anew from the renewed copy.
    renewPrivateScratch();
    if (wasAttached) Db::attach(Alias::Tarntmp, true);
}

// Only *.txt in the text directory and names starting with "_QSQL" (case-sensitive) in bin are
// removed; a file that cannot be removed is left as it is.
void UsunPlikiTymczasowe() {
    const QDir txt(Paths::bazatxt());
    for (const QString& name : txt.entryList({u"*.txt"_s}, QDir::Files | QDir::Hidden))
        QFile::remove(txt.filePath(name));
    const QDir bin(Paths::bin());
    for (const QString& name : bin.entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(QLatin1String("_QSQL"))) QFile::remove(bin.filePath(name));
}

QStringList GetFileList(const QString& mask) { return list(mask, QDir::Files); }

// "." and ".." always come first, even when the directory does not exist.
QStringList GetDirList(const QString& mask) {
    QStringList out{u"."_s, u".."_s};
    out += list(mask, QDir::Files | QDir::Dirs);
    return out;
}

}  // namespace store
