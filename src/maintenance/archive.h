#pragma once
// Backup of the open company database into one ZIP archive and its restore.
//
// Backup (Archiwizuj): the files of the year directory go into the archive as flat entries named
// as the files; the database itself is a checked snapshot of the open database (the engine's
// online backup, checked with integrity_check while it is deflated on the other threads), never
// the live file, and the engine's journal files stay out. The archive is
// written under a temporary name beside the target, closed, opened again and every entry read
// back (the CRC of each is checked), and only then renamed over the target - so a backup that
// fails leaves an earlier archive of the same name whole.
//
// Restore (Odtworz): the archive is checked first - plain entry names only (no directories, no
// "..", separators or drive letters), a company database among them that passes integrity_check
// - and extracted into a hidden work directory inside the year directory. (An archive this
// program wrote marks its database as checked before packing; with its CRC checked on
// extraction the lighter quick_check then stands in for integrity_check.) Only then the company
// database is closed, the file it replaces kept in bazaback/<firma>_<rok>/, the extracted files
// renamed over the originals (the database last) and the database attached again, which brings
// an older archive up to the current schema. Until the database's rename the open database is
// untouched; the rename itself is one step, so a killed restore leaves the old or the new
// database, never a mix.
#include "store/errors.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace maintenance {

inline const QString kArchiwizacjaOk = QStringLiteral("Archiwizacja wykonana - POMYŚLNIE !!!");
inline const QString kArchiwizacjaNie = QStringLiteral("Archiwizacja nie została wykonana !!!");
inline const QString kOdtworzona = QStringLiteral("BAZA DANYCH ODTWORZONA !!!");
inline const QString kNieIstnieje = QStringLiteral("Podany plik nie istnieje !!!");

// (position, last position, the file in progress).
using ArchiveProgress = std::function<void(int value, int maximum, const QString& file)>;
// Called with the number of each step of a restore as it begins (the crash tests stop there).
using RestoreStep = std::function<void(int step)>;

// The archive's file name: short name, "___", day_month_year, "_", hour_minute, ".zip", numbers
// without leading zeros (ABC___5_3_2024_14_7.zip), in the archive directory.
QString nazwaArchiwum(const QString& skrot, const QDateTime& kiedy);
QString sciezkaArchiwum(const QString& skrot, const QDateTime& kiedy);

// Archives the company database of the run state into `archive` with `opis` as the archive's
// comment. Throws DbError with the cause; the file `archive` is then as it was before.
void Archiwizuj(const QString& archive, const QString& opis, const ArchiveProgress& progress = {});

// What an archive holds, read from its database entry.
struct ArchiveInfo {
    QString firma;        // short name of the company archived (empty in an archive of unknown origin)
    int rok = 0;          // its accounting year (0 unknown)
    QString opis;         // the archive's comment
    bool sprawdzona = false;  // its database passed integrity_check when this program packed it
    QStringList pliki;    // entry names
};

// Checks an archive without changing anything: throws Refusal with kNieIstnieje for a missing
// file and with the reason for an archive that is not whole, holds an entry that is not a plain
// file name, or no company database.
ArchiveInfo sprawdzArchiwum(const QString& archive);

// True when the archive belongs to another company or year than the open one.
bool obcyArchiwum(const ArchiveInfo& info);
// The question shown before an archive of another company or year replaces the open one.
QString pytanieObcegoArchiwum(const ArchiveInfo& info);

// Restores the archive over the run state's company database (steps 1..6 reported to step).
// Throws Refusal (archive refused) or DbError (restore failed); in both cases the open database
// is as it was and attached. The directory where the replaced files are kept is returned.
QString Odtworz(const QString& archive, const ArchiveProgress& progress = {}, const RestoreStep& step = {});

// The directory in bazaback that keeps the files a restore of the company and year replaced.
QString katalogZastapionych(const QString& skrot, int rok);

}  // namespace maintenance
