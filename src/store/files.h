#pragma once
// The directory tree of an installation: its check at login, the scratch-table renewal,
// the clean-up at the end of work and the file lists the forms use.
#include <QString>
#include <QStringList>

namespace store {

// The two path values read from the aliases.
struct AliasPaths {
    QString baza;  // the company-database path (alias tarn)
    QString tmp;   // the temporary path (alias tarntmp)
};
AliasPaths SprawdzSciezke();

// Creates each missing directory of the tree; when the scratch directory had to be created
// it is refilled from the installation's pristine scratch tables. Returns the database drive.
QString SprawdzKatalogTarn();
// Copies every file of install/temp into the scratch directory, overwriting, all or nothing: a
// file that cannot be copied or put in place leaves the directory as it was and raises DbError.
// The scratch database is detached meanwhile and attached again when it was open.
void OdtworzKatalogTmp();
// End of work: every *.txt of the text directory and every file of bin whose name begins with "_QSQL".
void UsunPlikiTymczasowe();

// Names (without path) of the files, or of all entries including directories, matching a mask
// such as "/x/baza/*" or "/x/bin/*.dbf", in file-system order. Directory lists begin with "." and "..".
QStringList GetFileList(const QString& mask);
QStringList GetDirList(const QString& mask);

}  // namespace store
