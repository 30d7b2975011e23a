/*
 * Handles database files outside the program's main connection. Checks and table lists open each
 * file read-only on a FileConnection with a unique name, so they never touch the attached
 * databases. copyReplacing and snapshotDatabaseFile write under a hidden temporary name beside the
 * target, flush it with syncFile and move it into place with replaceFile, which then flushes the
 * directory; snapshotDatabaseFile also checks the source and the copy, and on failure the
 * temporary file is removed. transferRows works on an in-memory connection of its own, with every
 * change in one transaction.
 */
#include "store/database_file.h"

#include "store/aliases.h"
#include "store/connection.h"
#include "store/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <sqlite3.h>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace store {
namespace {

// A read-only connection of its own on a database file, removed when the object goes.
class FileConnection {
public:
    // The UUID makes the connection name unique, so several FileConnections, even on one file, can
    // be open together.
    explicit FileConnection(const QString& file) : name_(u"rogal_plik_"_s + QUuid::createUuid().toString(QUuid::Id128)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name_);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=15000"_s);
        // A failed open is kept in error_ rather than thrown, so each caller decides whether to
        // return it as a finding or throw it.
        if (!db.open()) error_ = db.lastError().text();
    }
    ~FileConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;
    const QString& error() const { return error_; }
    const QString& name() const { return name_; }
    // Every row's first column; on failure one line with the engine's message, marked by ok.
    QStringList column(const QString& sql, bool* ok) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        QStringList out;
        *ok = q.exec(sql);
        // On failure the engine's message becomes the only row, so callers can return it as a
        // finding or throw with its first element.
        if (!*ok) return {q.lastError().text()};
        while (q.next()) out << q.value(0).toString();
        return out;
    }

private:
    QString name_;
    QString error_;
};

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

void syncPath(const QString& path, bool directory) {
#ifdef Q_OS_UNIX
    // On a directory the fsync puts its entries, and so a rename done in it, on the disk;
    // O_DIRECTORY makes the open fail on anything that is not a directory.
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) throw DbError(u"Nie można otworzyć %1"_s.arg(native(path)));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) throw DbError(u"Nie można zapisać na dysk %1"_s.arg(native(path)));
#else
    if (directory) return;  // Windows puts a rename on the disk with the file system's journal
    QFile f(path);
    // _commit flushes the file through the descriptor of this handle.
    if (!f.open(QIODevice::ReadWrite)) throw DbError(u"Nie można otworzyć %1"_s.arg(native(path)));
    if (_commit(f.handle()) != 0) throw DbError(u"Nie można zapisać na dysk %1"_s.arg(native(path)));
#endif
}

}  // namespace

QStringList databaseFileProblems(const QString& file, bool quick) {
    // A missing path gets its own message instead of the engine's open error.
    if (!QFileInfo(file).isFile()) return {u"Brak pliku bazy danych %1"_s.arg(native(file))};
    FileConnection c(file);
    if (!c.error().isEmpty()) return {c.error()};
    bool ok = false;
    const QStringList rows = c.column(quick ? u"PRAGMA quick_check"_s : u"PRAGMA integrity_check"_s, &ok);
    if (!ok) return rows;
    // A whole database answers with the single row ok.
    if (rows == QStringList{u"ok"_s}) return {};
    // A check that yields no rows at all is reported as a file that is not a database.
    return rows.isEmpty() ? QStringList{u"Plik nie jest bazą danych"_s} : rows;
}

QStringList databaseFileTables(const QString& file) {
    FileConnection c(file);
    if (!c.error().isEmpty()) throw DbError(c.error());
    bool ok = false;
    // ESCAPE makes the underscore literal, so only names starting with sqlite_ are left out, not a
    // name such as sqliteX.
    QStringList t = c.column(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                             "ESCAPE '\\' ORDER BY name"_s,
                             &ok);
    if (!ok) throw DbError(t.value(0));
    return t;
}

void syncFile(const QString& file) { syncPath(file, false); }

void syncDirectory(const QString& dir) { syncPath(dir, true); }

void replaceFile(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec)
        throw DbError(u"Nie można zastąpić pliku %1 plikiem %2: %3"_s.arg(native(to), native(from),
                                                                         QString::fromStdString(ec.message())));
    // The directory is flushed only after the rename has succeeded, so the new entry is on the
    // disk before the call returns.
    syncDirectory(QFileInfo(to).absolutePath());
}

void linkOrCopy(const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
    // A hard link shares data that is already on the disk, so it needs no flush; when linking
    // fails, for example across file systems, the file is copied instead.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return;
#endif
    // QFile::copy does not overwrite an existing file, which is why `to` must not exist.
    if (!QFile::copy(from, to))
        throw DbError(u"Nie można skopiować pliku %1 do %2"_s.arg(native(from), native(to)));
    syncFile(to);
}

void copyReplacing(const QString& from, const QString& to) {
    const QFileInfo target(to);
    // The temporary name sits in the target's directory, so the final rename stays on one file
    // system; the leading dot hides it and eight characters of a UUID keep runs apart. Example:
    // /d/baza.db gets /d/.baza.db.kopia- followed by those eight characters.
    const QString tmp = target.absolutePath() + u"/."_s + target.fileName() + u".kopia-"_s +
                        QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!QFile::copy(from, tmp))
        throw DbError(u"Nie można skopiować pliku %1 do %2"_s.arg(native(from), native(to)));
    try {
        syncFile(tmp);
        replaceFile(tmp, to);
    } catch (...) {
        // Any failure after the copy removes the temporary file; the target has not been touched
        // yet.
        QFile::remove(tmp);
        throw;
    }
}

void copyAttached(Alias a, const QString& file) {
    // The engine's online backup copies the pages as they are, under one read lock of the
    // source for the whole copy (so the copy is of one moment even while another workstation
    // writes); VACUUM INTO would rebuild every table and index on the way.
    if (!Db::isAttached(a)) throw DbError(u"Baza %1 nie jest otwarta"_s.arg(aliasName(a)));
    // The check runs before anything is created, so fail, which removes file, only ever deletes a
    // file this call made.
    if (QFileInfo::exists(file)) throw DbError(u"Plik %1 już istnieje"_s.arg(native(file)));
    sqlite3* source = Db::handle();
    sqlite3* copy = nullptr;
    // fail closes the copy when it is open and removes its file before throwing, so no partial
    // copy is left.
    const auto fail = [&](const QString& why) {
        if (copy) sqlite3_close(copy);
        QFile::remove(file);
        throw DbError(u"Nie można skopiować bazy %1 do pliku %2: %3"_s.arg(aliasName(a), native(file), why));
    };
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        fail(QString::fromUtf8(copy ? sqlite3_errmsg(copy) : "brak pamięci"));
    // A work file checked before use: no journal of its own is needed while it is written.
    sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    const QByteArray schema = aliasName(a).toUtf8();
    // The source is the schema named after the alias on the program's own connection; the
    // destination is the main schema of the new file.
    sqlite3_backup* b = sqlite3_backup_init(copy, "main", source, schema.constData());
    if (!b) fail(QString::fromUtf8(sqlite3_errmsg(copy)));
    int rc = SQLITE_OK;
    // With -1 every page is copied in one step; a busy or locked source is retried every 100 ms,
    // at most 150 times.
    for (int tries = 0; (rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED; ++tries) {
        if (tries >= 150) break;  // the busy time of the connection: about 15 s
        sqlite3_sleep(100);
    }
    // finish runs on every path to release the backup; rc from the last step alone decides the
    // outcome.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        fail(rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                 ? u"Baza danych jest zajęta przez inne stanowisko - spróbuj ponownie za chwilę !!!"_s
                 : QString::fromUtf8(sqlite3_errstr(rc)));
    // copy is cleared first so that fail does not close it a second time.
    if (sqlite3_close(copy) != SQLITE_OK) {
        copy = nullptr;
        fail(u"nie można zamknąć kopii"_s);
    }
}

void snapshotDatabaseFile(const QString& from, const QString& to, const QString& damaged) {
    // The source is checked before copying, so a damaged source is reported as such; only its
    // first ten findings go into the message.
    const QStringList before = databaseFileProblems(from);
    if (!before.isEmpty()) throw DbError(damaged + QLatin1Char('\n') + before.mid(0, 10).join(QLatin1Char('\n')));
    const QFileInfo target(to);
    const QString tmp = target.absolutePath() + u"/."_s + target.fileName() + u".kopia-"_s +
                        QUuid::createUuid().toString(QUuid::Id128).left(8);
    {
        // This connection on the source lives only inside the enclosing scope, so it is closed
        // before the copy is checked.
        FileConnection c(from);
        if (!c.error().isEmpty()) throw DbError(damaged + QLatin1Char('\n') + c.error());
        QSqlQuery q(QSqlDatabase::database(c.name(), false));
        // VACUUM INTO writes a rebuilt copy through the read-only connection and leaves the source
        // as it is.
        q.prepare(u"VACUUM INTO :plik"_s);
        q.bindValue(u":plik"_s, tmp);
        if (!q.exec()) {
            QFile::remove(tmp);
            throw DbError(damaged + QLatin1Char('\n') + q.lastError().text());
        }
    }
    try {
        // The copy gets the full integrity_check before it may replace `to`.
        const QStringList after = databaseFileProblems(tmp);
        if (!after.isEmpty()) throw DbError(damaged + QLatin1Char('\n') + after.mid(0, 10).join(QLatin1Char('\n')));
        syncFile(tmp);
        replaceFile(tmp, to);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
}

namespace {
// Doubles each double quote and wraps the name, for example a"b becomes "a""b", so any table or
// column name can stand in SQL.
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(u"\""_s, u"\"\""_s) + QLatin1Char('"'); }
}  // namespace

std::vector<TransferredTable> transferRows(Alias alias, const QString& target, const QString& source,
                                           const std::vector<std::pair<QString, QVariantMap>>& statements,
                                           const std::function<void(int, int)>& progress, const QStringList& only) {
    // A unique connection name, as for FileConnection, so the transfer never shares a connection
    // with another.
    const QString name = u"rogal_przenoszenie_"_s + QUuid::createUuid().toString(QUuid::Id128);
    std::vector<TransferredTable> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(u":memory:"_s);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=15000"_s);
        const auto fail = [&](const QSqlQuery& q, const QString& sql) {
            throw DbError(q.lastError().text(), sql);
        };
        try {
            if (!db.open()) throw DbError(db.lastError().text());
            QSqlQuery q(db);
            const auto run = [&](const QString& sql, const QVariantMap& params = {}) {
                q.prepare(sql);
                for (auto it = params.cbegin(); it != params.cend(); ++it) q.bindValue(it.key(), it.value());
                if (!q.exec()) fail(q, sql);
            };
            const auto column = [&](const QString& sql) {
                run(sql);
                QStringList r;
                while (q.next()) r << q.value(1).toString();
                return r;
            };
            const QString n = aliasName(alias);
            // Attached under the alias's name so `statements` use their usual schema-qualified
            // table names; the DELETE journal and FULL sync put the commit on the target's disk.
            run(u"ATTACH DATABASE :plik AS "_s + n, {{u":plik"_s, target}});
            run(u"PRAGMA %1.journal_mode=DELETE"_s.arg(n));
            run(u"PRAGMA %1.synchronous=FULL"_s.arg(n));
            QStringList tables;
            if (!source.isEmpty()) {
                run(u"ATTACH DATABASE :plik AS stara"_s, {{u":plik"_s, source}});
                // Only tables the target shares with the source are taken, narrowed further by
                // only when it is given; with no source the list stays empty and just `statements`
                // run.
                run(u"SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                    "AND name IN (SELECT name FROM stara.sqlite_master WHERE type = 'table') ORDER BY name"_s.arg(n));
                while (q.next())
                    if (only.isEmpty() || only.contains(q.value(0).toString())) tables << q.value(0).toString();
            }
            run(u"BEGIN IMMEDIATE"_s);
            try {
                for (int i = 0; i < tables.size(); ++i) {
                    const QString& t = tables.at(i);
                    // Column 1 of table_info holds the column name, which is what column() reads.
                    const QStringList old = column(u"PRAGMA stara.table_info(%1)"_s.arg(quoted(t)));
                    QStringList common;
                    for (const QString& c : column(u"PRAGMA %1.table_info(%2)"_s.arg(n, quoted(t))))
                        if (old.contains(c, Qt::CaseInsensitive)) common << quoted(c);
                    // The target's own rows are deleted first, so the table ends with the source's
                    // rows only.
                    run(u"DELETE FROM %1.%2"_s.arg(n, quoted(t)));
                    if (!common.isEmpty()) {
                        const QString cols = common.join(u", "_s);
                        run(u"INSERT INTO %1.%2 (%3) SELECT %3 FROM stara.%2"_s.arg(n, quoted(t), cols));
                    }
                    const auto rows = [&](const QString& schema) {
                        run(u"SELECT COUNT(*) FROM %1.%2"_s.arg(schema, quoted(t)));
                        q.next();
                        return q.value(0).toLongLong();
                    };
                    const qint64 count = rows(n);
                    // The counts must match; a table with no shared columns stays empty and
                    // therefore fails here whenever the source table has rows.
                    if (count != rows(u"stara"_s))
                        throw DbError(u"Tabela %1 nie została przeniesiona w całości"_s.arg(t));
                    out.push_back({t, count});
                    if (progress) progress(i + 1, static_cast<int>(tables.size()));
                }
                for (const auto& [sql, params] : statements) run(sql, params);
                run(u"COMMIT"_s);
            } catch (...) {
                // A fresh query runs ROLLBACK because q may still hold the failed statement; its
                // result is ignored so the original error is rethrown.
                QSqlQuery(db).exec(u"ROLLBACK"_s);
                throw;
            }
            // The source is detached only after the commit.
            if (!source.isEmpty()) run(u"DETACH DATABASE stara"_s);
        } catch (...) {
            db.close();
            // The handle is dropped before removeDatabase, which expects no QSqlDatabase left on
            // the connection.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

void reindexTable(Alias a, const QString& table) {
    // The name is quoted so any table name can be rebuilt; the statement runs on the program's
    // connection.
    exec(u"REINDEX %1.%2"_s.arg(aliasName(a), quoted(table)));
}

void removeStaleWorkDirs(const QString& dir, const QString& prefix, bool anyAge) {
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    // Hidden is needed to list the dot-named work directories; with anyAge the age test is
    // skipped.
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (fi.fileName().startsWith(prefix) && (anyAge || fi.lastModified() < dayAgo)) QDir(fi.filePath()).removeRecursively();
}

}  // namespace store
