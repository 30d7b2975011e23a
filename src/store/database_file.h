#pragma once
// Database files handled as files: a file checked on a connection of its own, files and
// directories put on the disk before they are renamed into place, and the atomic replacement of
// one file by another. Backup, restore and the installer build on these so that a process killed
// at any point leaves each database file either whole and old or whole and new.
#include "store/aliases.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

namespace store {

// The findings of PRAGMA integrity_check of a database file opened read-only on a connection of
// its own; empty when the file is a whole database. A file that does not open as a database
// gives one finding with the engine's message. quick: PRAGMA quick_check, which skips matching
// the indexes against their tables.
QStringList databaseFileProblems(const QString& file, bool quick = false);

// The tables of a database file (sqlite_master, without the engine's own), by name.
QStringList databaseFileTables(const QString& file);

// Flushes a file's contents (or a directory's entries) to the disk; throws DbError.
void syncFile(const QString& file);
void syncDirectory(const QString& dir);

// Renames from over to in one step (an existing `to` is replaced), then puts the directory of
// `to` on the disk. Throws DbError naming both files; `to` is then as it was.
void replaceFile(const QString& from, const QString& to);

// Makes `to` (which must not exist) another name of `from` where the file system allows it, else
// a copy put on the disk. Throws DbError.
void linkOrCopy(const QString& from, const QString& to);

// Copies a file to a new name beside `to`, puts it on the disk and renames it over `to`, so `to`
// is either the old file or the whole copy. Throws DbError.
void copyReplacing(const QString& from, const QString& to);

// Writes a consistent copy of the attached database of the alias into file (which must not
// exist) with the engine's online backup (the pages of one moment); the copy is not checked yet (databaseFileProblems does that, and may
// run on another thread meanwhile). Throws DbError.
void copyAttached(Alias a, const QString& file);

// A checked copy of a database file that no connection of this program has open (the installer's
// backup): VACUUM INTO a temporary name beside `to`, integrity_check, then the rename over `to`.
// Throws DbError with `damaged` and the findings when the source or the copy is not whole.
void snapshotDatabaseFile(const QString& from, const QString& to, const QString& damaged);

// The row transfer of an update (Kopiujdane) into the database file `target` (attached under the
// alias's name, so `statements` name its tables as everywhere else) from the database file
// `source` (none when empty), in one transaction: every table of the target that the source also has gets
// the source's rows - same-named columns copied unchanged, target-only columns left empty,
// source-only columns dropped - in place of its own. `statements` run in the same transaction
// after the rows (the new version's mark). progress(done, tables) after each table. Returns the
// row count of each transferred table (only: when given, the tables transferred); throws DbError, and the target is then as it was.
struct TransferredTable {
    QString table;
    qint64 rows = 0;
};
std::vector<TransferredTable> transferRows(Alias alias, const QString& target, const QString& source,
                                           const std::vector<std::pair<QString, QVariantMap>>& statements = {},
                                           const std::function<void(int done, int tables)>& progress = {},
                                           const QStringList& only = {});

// Rebuilds every index of a table of an attached database (REINDEX); throws DbError.
void reindexTable(Alias a, const QString& table);

// Removes the hidden work directories of dir whose names begin with prefix and which were left
// more than a day ago (a younger one may belong to a run on another workstation); with anyAge
// every one of them (a program that runs alone, as the installer does).
void removeStaleWorkDirs(const QString& dir, const QString& prefix, bool anyAge = false);

}  // namespace store
