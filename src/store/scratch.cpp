#include "store/scratch.h"

#include "store/aliases.h"
#include "store/catalogue.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <memory>

using namespace Qt::StringLiterals;

namespace store {
namespace {

// A lock whose file went away with its directory (the scratch directory removed or renewed
// under a running program) is abandoned: unlocking it would only fail to remove the file and
// warn that it "could not remove our own lock file".
void abandonIfGone(std::unique_ptr<QLockFile>& lock, const QString& file) {
    if (lock && !QFileInfo::exists(file + u".lock"_s)) (void)lock.release();
}

struct Slot {
    QString dir;   // the alias directory the slot belongs to
    QString file;  // the private database
    std::unique_ptr<QLockFile> lock;
    Slot() = default;
    Slot(QString d, QString f, std::unique_ptr<QLockFile> l) : dir(std::move(d)), file(std::move(f)), lock(std::move(l)) {}
    Slot(Slot&&) = default;
    Slot& operator=(Slot&&) = default;
    ~Slot() { abandonIfGone(lock, file); }  // at exit too
};
Slot g_slot;

QString safeName(QString s) {
    s.replace(QRegularExpression(u"[^A-Za-z0-9_.]"_s), u"_"_s);
    return s.isEmpty() ? u"x"_s : s.left(40);
}

QString userName() {
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
    return u;
}

void makeDatabase(const QString& file) {
    QFile::remove(file);
    QFile::remove(file + u"-journal"_s);
    const QString shared = sharedScratchFile();
    if (QFileInfo::exists(shared)) {
        // Copied under a temporary name and renamed, so a half-copied file is never attached.
        const QString part = file + u".part"_s;
        QFile::remove(part);
        if (QFile::copy(shared, part) && QFile::rename(part, file)) return;
        QFile::remove(part);
    }
    createBlankDatabase(Alias::Tarntmp, file);
}

}  // namespace

QString sharedScratchFile() { return databaseFileIn(Alias::Tarntmp, Aliases::path(Alias::Tarntmp)); }

QString privateScratchFile() {
    const QString dir = QDir::cleanPath(Aliases::path(Alias::Tarntmp));
    if (g_slot.lock && g_slot.dir == dir && QFileInfo::exists(g_slot.file)) return g_slot.file;
    if (g_slot.lock && g_slot.dir == dir) {  // the file went away (directory deleted): make it again
        QDir().mkpath(QFileInfo(g_slot.file).absolutePath());
        makeDatabase(g_slot.file);
        return g_slot.file;
    }
    releasePrivateScratch();
    const QString slotDir = dir + u"/stanowiska"_s;
    if (!QDir().mkpath(slotDir))
        throw DbError(u"Nie można utworzyć katalogu tymczasowego: %1"_s.arg(QDir::toNativeSeparators(slotDir)));
    const QString stem = slotDir + u'/' + safeName(QSysInfo::machineHostName()) + u'-' + safeName(userName()) + u'-';
    for (int n = 1; n <= 999; ++n) {
        const QString file = stem + QString::number(n) + u".sqlite"_s;
        auto lock = std::make_unique<QLockFile>(file + u".lock"_s);
        lock->setStaleLockTime(0);  // stale only when its program no longer runs
        if (!lock->tryLock(0)) continue;
        makeDatabase(file);
        g_slot = Slot{dir, file, std::move(lock)};
        return file;
    }
    throw DbError(u"Brak wolnego miejsca na bazę tymczasową stanowiska w katalogu %1 !!!"_s.arg(
        QDir::toNativeSeparators(slotDir)));
}

void renewPrivateScratch() {
    if (!g_slot.lock) return;
    makeDatabase(g_slot.file);
}

void releasePrivateScratch() {
    if (!g_slot.lock) return;
    QFile::remove(g_slot.file);
    QFile::remove(g_slot.file + u"-journal"_s);
    abandonIfGone(g_slot.lock, g_slot.file);
    if (g_slot.lock) g_slot.lock->unlock();
    g_slot = Slot{};
}

}  // namespace store
