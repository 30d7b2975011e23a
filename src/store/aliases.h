#pragma once
// The three database aliases. Each names a directory that holds one SQLite database file;
// the directories are kept in bin/aliasy.ini so that tarn keeps its last path between runs.
#include <QString>
#include <QStringList>
#include <array>

namespace store {

enum class Alias { Tarn, Tarntmp, Konfig };
inline constexpr std::array<Alias, 3> kAllAliases{Alias::Tarn, Alias::Tarntmp, Alias::Konfig};

QString aliasName(Alias a);                       // "tarn", "tarntmp", "konfig"
bool aliasFromName(const QString& name, Alias* out);  // case-insensitive
QString aliasDefaultPath(Alias a);
// The database file inside an alias directory.
QString databaseFileName(Alias a);
QString databaseFileIn(Alias a, const QString& dir);

class Aliases {
public:
    static QString iniPath();
    static bool exists(Alias a);
    // The alias's parameter lines; the first is "PATH=" followed by the directory.
    static QStringList parameters(Alias a);
    // The directory: the first parameter line from the sixth character on,
    // the documented default when the alias has not been created.
    static QString path(Alias a);
    // Creates the alias with the given directory when it does not exist yet.
    static void create(Alias a, const QString& dir);
};

// Replaces the first parameter line of the alias by "PATH=" + path and saves it,
// so the switch outlives the program.
void ModyfikujSciezkeAliasu(Alias alias, const QString& path);

}  // namespace store
