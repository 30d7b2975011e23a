/*
 * Packs the open company database and the other files of its year directory into one ZIP archive,
 * checks an archive without changing anything, and restores one over the open database. Archiwizuj
 * and Odtworz both begin with requireOpenCompany, and Odtworz runs sprawdzArchiwum first and works
 * from the entry names it returns. The database entry of a backup is a snapshot compressed in
 * advance by deflateFile and handed to libzip through deflatedSource, while databaseFileProblems
 * checks the same snapshot on another thread. libzip handles are held in Zip, which discards any
 * archive left unclosed when an error is thrown.
 */
#include "maintenance/archive.h"

#include "maintenance/deflate.h"
#include "base/run_state.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/database_file.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <future>
#include <memory>
#include <thread>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace maintenance {
namespace {

// Prefixes of the hidden work directories of a backup and a restore; removeStaleWorkDirs gets the
// same prefix before a new directory with it is made.
const QString kBackupWork = u".archiwizacja-"_s;
const QString kRestoreWork = u".odtwarzanie-"_s;

QString native(const QString& p) { return QDir::toNativeSeparators(p); }
QString dbName() { return store::databaseFileName(store::Alias::Tarn); }

// The engine's side files of the company database: never archived, never restored.
bool isSideFile(const QString& name) {
    const QString db = dbName();
    // Exact names only: for a database file X these are X-journal, X-wal and X-shm.
    return name == db + u"-journal"_s || name == db + u"-wal"_s || name == db + u"-shm"_s;
}

// A name an archive entry may have: a plain file name of the year directory.
bool isPlainName(const QString& n) {
    // The leading-dot test also refuses "." and "..", and side files are refused so a restore
    // never brings back a stale journal.
    if (n.isEmpty() || n.startsWith(QLatin1Char('.')) || isSideFile(n)) return false;
    for (const QChar c : n)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20) return false;
    return true;
}

// The company and year an archive belongs to, kept as the comment of its database entry, with
// the mark that the database in it passed integrity_check before it was packed.
QString originComment(const QString& firma, int rok) {
    // The mark is written while the snapshot's check is still running; it holds because the
    // archive takes its name only after check.get() reports no problems.
    return u"Rogal: firma=%1; rok=%2; sprawdzona"_s.arg(firma).arg(rok);
}

void readOrigin(const QString& comment, ArchiveInfo& info) {
    // Anchored at both ends; a comment that does not match leaves info at its defaults (firma
    // empty, rok 0, sprawdzona false), which then count as an archive of unknown origin that gets
    // the full check.
    static const QRegularExpression re(u"^Rogal: firma=(.*); rok=(\\d+)(; sprawdzona)?$"_s);
    const auto m = re.match(comment);
    if (!m.hasMatch()) return;
    info.firma = m.captured(1);
    info.rok = m.captured(2).toInt();
    info.sprawdzona = !m.captured(3).isEmpty();
}

// zip_discard drops an archive without writing it, so an exception between zip_open and zip_close
// leaves no file behind; after a successful zip_close the pointer is released instead.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// Turns the error code that zip_open leaves in its last argument into readable text.
QString zipOpenError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

Zip openForReading(const QString& file) {
    int err = 0;
    // Any archive that fails to open becomes a Refusal, because at this point nothing has been
    // changed.
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        throw store::Refusal(u"Plik %1 nie jest poprawnym archiwum ZIP (%2) - nic nie zostało zmienione !!!"_s.arg(
            native(file), zipOpenError(err)));
    return Zip(z);
}

QString entryName(zip_t* z, zip_uint64_t i) {
    // A name that cannot be read comes back as an empty string, which isPlainName refuses.
    const char* n = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
    return n ? QString::fromUtf8(n) : QString();
}

// Reads entry i to its end (which checks its CRC), writing it into `out` when given.
void readEntry(zip_t* z, zip_uint64_t i, QFile* out) {
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f) throw store::DbError(QString::fromUtf8(zip_strerror(z)));
    std::vector<char> buf(1 << 16);
    for (;;) {
        const zip_int64_t n = zip_fread(f, buf.data(), buf.size());
        // A negative count, which also covers a CRC mismatch found at the end of the entry, closes
        // the entry before throwing; anything already written to out stays partial.
        if (n < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(f));
            zip_fclose(f);
            throw store::DbError(why);
        }
        if (n == 0) break;
        // A short write is treated as a failure, with the output file named in the message.
        if (out && out->write(buf.data(), n) != n) {
            zip_fclose(f);
            throw store::DbError(u"Nie można zapisać pliku %1"_s.arg(native(out->fileName())));
        }
    }
    zip_fclose(f);
}

// Carries the progress callback and the path list through libzip's void* user data; it must stay
// alive until zip_close returns.
struct CloseProgress {
    const ArchiveProgress* progress;
    const QStringList* paths;
};

void onClose(zip_t*, double fraction, void* ud) {
    const auto* p = static_cast<CloseProgress*>(ud);
    const int last = static_cast<int>(p->paths->size()) - 1;
    // Maps the close fraction onto a file index: with 3 files, 0.5 gives 1.5 and so index 1, and
    // 1.0 gives 3, clamped to the last index 2.
    const int at = std::clamp(static_cast<int>(fraction * (last + 1)), 0, last);
    (*p->progress)(at, last, p->paths->at(at));
}

// Both backup and restore need the company database attached, a company name, and no write
// transaction in progress, since they copy or close the database.
void requireOpenCompany() {
    if (!store::Db::isAttached(store::Alias::Tarn) || base::run().firma.trimmed().isEmpty())
        throw store::DbError(u"Baza danych firmy nie jest otwarta !!!"_s);
    if (store::Transaction::active())
        throw store::DbError(u"Nie można wykonać tej operacji w trakcie innej operacji zapisu !!!"_s);
}

}  // namespace

// Seconds are dropped, so two backups made in the same minute get the same name.
QString nazwaArchiwum(const QString& skrot, const QDateTime& kiedy) {
    const QDate d = kiedy.date();
    const QTime t = kiedy.time();
    return u"%1___%2_%3_%4_%5_%6.zip"_s.arg(skrot.trimmed())
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(t.hour())
        .arg(t.minute());
}

QString sciezkaArchiwum(const QString& skrot, const QDateTime& kiedy) {
    return store::Paths::archiwum() + QLatin1Char('/') + nazwaArchiwum(skrot, kiedy);
}

// One directory per company and year, e.g. "ABC" and 2024 give bazaback/ABC_2024; each restore
// overwrites the files kept there by the previous one.
QString katalogZastapionych(const QString& skrot, int rok) {
    return store::Paths::bazaback() + QLatin1Char('/') + skrot.trimmed() + QLatin1Char('_') + QString::number(rok);
}

void Archiwizuj(const QString& archive, const QString& opis, const ArchiveProgress& progress) {
    requireOpenCompany();
    const base::RunState& s = base::run();
    const QString dir = store::Aliases::path(store::Alias::Tarn);
    const QFileInfo target(archive);
    // A path ending in a separator has no file name.
    if (target.fileName().isEmpty()) throw store::DbError(u"Podaj nazwę pliku archiwum !!!"_s);
    const QString targetDir = target.absolutePath();
    if (!QDir().mkpath(targetDir)) throw store::DbError(u"Nie można utworzyć katalogu %1"_s.arg(native(targetDir)));
    store::removeStaleWorkDirs(targetDir, kBackupWork);

    QStringList files;
    for (const QString& f : QDir(dir).entryList(QDir::Files, QDir::Name))
        if (!isSideFile(f)) files << f;
    // The database entry is always present; when the listing lacks it, it goes first instead of in
    // name order.
    if (!files.contains(dbName())) files.prepend(dbName());

    // Declared first so that it goes last, after the snapshot's connection has closed.
    QTemporaryDir work(targetDir + QLatin1Char('/') + kBackupWork + u"XXXXXX"_s);
    if (!work.isValid())
        throw store::DbError(u"Nie można utworzyć katalogu w %1: %2"_s.arg(native(targetDir), work.errorString()));
    // The snapshot is checked on a thread of its own while it is deflated on the others; the
    // archive takes its name only when the check found it whole.
    const QString snapshot = work.filePath(dbName());
    // The snapshot is taken from the attached database, so the live file is never read directly.
    store::copyAttached(store::Alias::Tarn, snapshot);
    std::future<QStringList> check = std::async(std::launch::async, [snapshot] {
        return store::databaseFileProblems(snapshot);
    });
    // Waits for the check on every exit, so the check thread is finished before work (declared
    // earlier) removes the directory holding the snapshot.
    struct Joined {
        std::future<QStringList>& f;
        ~Joined() {
            if (f.valid()) f.wait();
        }
    } joined{check};
    QStringList paths;
    for (const QString& f : files) paths << dir + QLatin1Char('/') + f;
    // Index of the database in files: 0 when it was prepended, otherwise its place in name order.
    const int dbAt = static_cast<int>(files.indexOf(dbName()));
    // Level 6, as zip itself packs: the best compression takes many times longer on a database
    // for a few per cent of size.
    constexpr int kLevel = 6;
    // Between 1 and 4 threads; hardware_concurrency returns 0 when unknown, which the clamp raises
    // to 1.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // Piece counts are ignored: while compressing, the progress shows the database file at its
    // position in the list.
    const auto deflated = deflateFile(snapshot, kLevel, threads, [&](int, int) {
        if (progress) progress(dbAt, static_cast<int>(paths.size()) - 1, paths.at(dbAt));
    });

    const QString part = work.filePath(u"archiwum.zip"_s);
    int err = 0;
    // ZIP_EXCL requires that the part file does not exist yet; the fresh work directory ensures
    // it.
    Zip z(zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_EXCL, &err));
    if (!z) throw store::DbError(u"Nie można utworzyć archiwum %1 (%2)"_s.arg(native(part), zipOpenError(err)));
    for (const QString& f : files) {
        const QString from = f == dbName() ? snapshot : dir + QLatin1Char('/') + f;
        // The database comes from the pieces already deflated from the snapshot; every other file
        // is read from the year directory when zip_close runs.
        zip_source_t* src = f == dbName() ? deflatedSource(z.get(), deflated)
                                          : zip_source_file(z.get(), QFile::encodeName(from).constData(), 0, -1);
        if (!src) throw store::DbError(u"Nie można odczytać pliku %1: %2"_s.arg(native(from), QString::fromUtf8(zip_strerror(z.get()))));
        const zip_int64_t at = zip_file_add(z.get(), f.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (at < 0) {
            // The entry did not take the source, so it is freed here.
            zip_source_free(src);
            throw store::DbError(u"Nie można dodać pliku %1: %2"_s.arg(native(from), QString::fromUtf8(zip_strerror(z.get()))));
        }
        zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, kLevel);
        if (f == dbName()) {
            // Only the database entry carries the origin comment, with the company name trimmed.
            const QByteArray c = originComment(s.firma.trimmed(), s.rok).toUtf8();
            zip_file_set_comment(z.get(), static_cast<zip_uint64_t>(at), c.constData(), static_cast<zip_uint16_t>(c.size()),
                                 ZIP_FL_ENC_UTF_8);
        }
    }
    // Cut to 65535 bytes, because the comment's length must fit the 16-bit size passed below.
    const QByteArray comment = opis.toUtf8().left(65535);
    zip_set_archive_comment(z.get(), comment.constData(), static_cast<zip_uint16_t>(comment.size()));
    CloseProgress cp{&progress, &paths};
    // The callback fires at every 1 % of the close; it is registered only when there is a progress
    // function.
    if (progress) zip_register_progress_callback_with_state(z.get(), 0.01, onClose, nullptr, &cp);
    // Writing happens here; on failure z still owns the archive, and ZipCloser discards it.
    if (zip_close(z.get()) != 0)
        throw store::DbError(u"Nie można zapisać archiwum: %1"_s.arg(QString::fromUtf8(zip_strerror(z.get()))));
    (void)z.release();  // zip_close freed it

    // The archive is read back whole before it takes the archive's name.
    try {
        Zip r = openForReading(part);
        const zip_int64_t n = zip_get_num_entries(r.get(), 0);
        // Entry count and order must match files exactly, and each entry is then read to its end
        // so its CRC is checked.
        if (n != files.size()) throw store::DbError(u"Archiwum nie zawiera wszystkich plików"_s);
        for (zip_int64_t i = 0; i < n; ++i) {
            if (entryName(r.get(), static_cast<zip_uint64_t>(i)) != files.at(i))
                throw store::DbError(u"Archiwum nie zawiera pliku %1"_s.arg(files.at(i)));
            readEntry(r.get(), static_cast<zip_uint64_t>(i), nullptr);
        }
    } catch (const store::DbError& e) {
        // Any read-back failure is reported as an invalid archive; the target is not touched yet.
        throw store::DbError(u"Zapisane archiwum nie jest poprawne: %1"_s.arg(e.message()));
    }
    // Waits for the integrity check, if it has not already finished; at most 10 problems are
    // shown.
    const QStringList problems = check.get();
    if (!problems.isEmpty())
        throw store::DbError(u"Kopia bazy danych firmy jest uszkodzona - archiwizacja nie została wykonana !!!\n"_s +
                             problems.mid(0, 10).join(QLatin1Char('\n')));
    // The snapshot is done with: gone before the archive is put on the disk, it is never written there.
    QFile::remove(snapshot);
    // Flushed to disk before the rename, so the name never points at unwritten data.
    store::syncFile(part);
    store::replaceFile(part, target.absoluteFilePath());
    // A final call with an empty file name marks the end.
    if (progress) progress(0, static_cast<int>(paths.size()) - 1, {});
}

ArchiveInfo sprawdzArchiwum(const QString& archive) {
    // A blank name and a path that is not a regular file both get kNieIstnieje.
    if (archive.trimmed().isEmpty() || !QFileInfo(archive).isFile()) throw store::Refusal(kNieIstnieje);
    Zip z = openForReading(archive);
    ArchiveInfo info;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(z.get(), static_cast<zip_uint64_t>(i));
        // Duplicates are compared in lower case, so names that differ only in case, which would
        // collide on a case-insensitive file system, are refused.
        if (!isPlainName(name) || seen.contains(name.toLower()))
            throw store::Refusal(u"Archiwum zawiera niedozwolony plik \"%1\" - nic nie zostało zmienione !!!"_s.arg(name));
        seen.insert(name.toLower());
        info.pliki << name;
        if (name == dbName()) {
            zip_uint32_t len = 0;
            const char* c = zip_file_get_comment(z.get(), static_cast<zip_uint64_t>(i), &len, ZIP_FL_ENC_GUESS);
            if (c) readOrigin(QString::fromUtf8(c, len), info);
        }
    }
    if (!info.pliki.contains(dbName()))
        throw store::Refusal(u"Archiwum nie zawiera bazy danych firmy - nic nie zostało zmienione !!!"_s);
    int len = 0;
    if (const char* c = zip_get_archive_comment(z.get(), &len, ZIP_FL_ENC_GUESS)) info.opis = QString::fromUtf8(c, len);
    return info;
}

// The company name is compared case-insensitively and the year exactly; an archive of unknown
// origin (empty firma) therefore differs from any open company with a name and counts as foreign.
bool obcyArchiwum(const ArchiveInfo& info) {
    const base::RunState& s = base::run();
    return info.firma.compare(s.firma.trimmed(), Qt::CaseInsensitive) != 0 || info.rok != s.rok;
}

QString pytanieObcegoArchiwum(const ArchiveInfo& info) {
    const base::RunState& s = base::run();
    const QString skad = info.firma.isEmpty() ? u"nieznanej firmy i roku"_s
                                              : u"firmy %1, roku %2"_s.arg(info.firma).arg(info.rok);
    return u"Archiwum pochodzi z %1 !!!\r\nCzy na pewno zastąpić nim dane firmy %2, roku %3 ?"_s.arg(skad, s.firma.trimmed())
        .arg(s.rok);
}

// Steps passed to step: 1 check, 2 extract, 3 database check, 4 keep the old files, 5 rename, 6
// reattach.
QString Odtworz(const QString& archive, const ArchiveProgress& progress, const RestoreStep& step) {
    const auto at = [&](int n) {
        if (step) step(n);
    };
    requireOpenCompany();
    const base::RunState& s = base::run();
    at(1);
    const ArchiveInfo info = sprawdzArchiwum(archive);
    const QString dir = store::Aliases::path(store::Alias::Tarn);
    store::removeStaleWorkDirs(dir, kRestoreWork);
    // The work directory lies inside the year directory itself, so the extracted files are moved
    // within the same directory tree.
    QTemporaryDir work(dir + QLatin1Char('/') + kRestoreWork + u"XXXXXX"_s);
    if (!work.isValid())
        throw store::DbError(u"Nie można utworzyć katalogu w %1: %2"_s.arg(native(dir), work.errorString()));

    // The database goes last, so that everything before its rename can still be undone.
    QStringList order = info.pliki;
    order.removeAll(dbName());
    order << dbName();

    at(2);
    {
        Zip z = openForReading(archive);
        const int last = static_cast<int>(order.size()) - 1;
        for (int k = 0; k <= last; ++k) {
            const QString& name = order.at(k);
            if (progress) progress(k, last, dir + QLatin1Char('/') + name);
            const zip_int64_t i = zip_name_locate(z.get(), name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
            QFile out(work.filePath(name));
            // An entry that cannot be found, or a file that cannot be created, is a DbError, since
            // the archive has already been checked.
            if (i < 0 || !out.open(QIODevice::WriteOnly))
                throw store::DbError(u"Nie można rozpakować pliku %1"_s.arg(name));
            try {
                readEntry(z.get(), static_cast<zip_uint64_t>(i), &out);
            } catch (const store::DbError& e) {
                // A read failure here, such as a bad CRC, is the archive's fault, so it becomes a
                // Refusal.
                throw store::Refusal(u"Archiwum jest uszkodzone (%1: %2) - nic nie zostało zmienione !!!"_s.arg(name, e.message()));
            }
            out.close();
            // Each extracted file, and then the directory, is synced before any live file is
            // touched.
            store::syncFile(out.fileName());
        }
        store::syncDirectory(work.path());
    }

    at(3);
    // A database this program packed was checked whole before packing, and reading its entry
    // back checked its CRC, so the lighter quick_check suffices; any other gets integrity_check.
    const QStringList problems = store::databaseFileProblems(work.filePath(dbName()), info.sprawdzona);
    if (!problems.isEmpty())
        throw store::Refusal(u"Baza danych w archiwum jest uszkodzona - nic nie zostało zmienione !!!\r\n"_s +
                             problems.mid(0, 10).join(u"\r\n"_s));

    at(4);
    const QString keep = katalogZastapionych(s.firma, s.rok);
    if (!QDir().mkpath(keep)) throw store::DbError(u"Nie można utworzyć katalogu %1"_s.arg(native(keep)));
    // From here until reopen the company database is closed, so every path out must reattach it.
    store::zamknijbaze();
    const auto reopen = [] { store::Db::attach(store::Alias::Tarn, false); };
    try {
        // A journal beside the database means a write is under way elsewhere; the restore stops
        // before any live file is moved, and the catch below reattaches the database.
        if (QFileInfo::exists(dir + QLatin1Char('/') + dbName() + u"-journal"_s))
            throw store::DbError(u"Baza danych firmy jest w tej chwili zapisywana na innym stanowisku - "
                                 "zakończ pracę na pozostałych stanowiskach i spróbuj ponownie !!!"_s);
        for (const QString& name : order) {
            const QString live = dir + QLatin1Char('/') + name;
            // Only live files that the archive replaces are kept; files the archive lacks are
            // neither kept nor changed.
            if (!QFileInfo::exists(live)) continue;
            // The copy kept by an earlier restore of the same company and year is removed first.
            QFile::remove(keep + QLatin1Char('/') + name);
            store::linkOrCopy(live, keep + QLatin1Char('/') + name);
        }
        store::syncDirectory(keep);
        at(5);
        // Files are renamed in the order built above, database last.
        for (const QString& name : order) store::replaceFile(work.filePath(name), dir + QLatin1Char('/') + name);
    } catch (...) {
        // A failure before the database's rename leaves the old database in place; it is
        // reattached before the error goes on.
        reopen();
        throw;
    }

    at(6);
    try {
        // Attaching the restored database can fail, e.g. when bringing it up to the current schema
        // fails.
        reopen();
    } catch (const store::DbError& e) {
        // The restored database does not open: the one it replaced goes back.
        store::copyReplacing(keep + QLatin1Char('/') + dbName(), dir + QLatin1Char('/') + dbName());
        reopen();
        throw store::DbError(u"Odtworzona baza danych nie daje się otworzyć - przywrócono poprzednią !!!\r\n"_s + e.message());
    }
    // Returned so the caller can name the directory holding the replaced files.
    return keep;
}

}  // namespace maintenance
