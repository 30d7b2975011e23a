/*
 * Maps the three aliases to names, default directories and database file names, and keeps each
 * alias's directory in aliasy.ini under "<NAME>/PARAMS" as a string list whose first entry is
 * "PATH=<dir>". Aliases::path reads that entry back, falling back to the default directory when
 * the list is empty; Aliases::create writes only when no entry exists yet.
 */
#include "store/aliases.h"

#include "store/paths.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace store {

QString aliasName(Alias a) {
    switch (a) {
    case Alias::Tarn: return u"tarn"_s;
    case Alias::Tarntmp: return u"tarntmp"_s;
    case Alias::Konfig: return u"konfig"_s;
    }
    return {};
}

bool aliasFromName(const QString& name, Alias* out) {
    for (Alias a : kAllAliases) {
        // Case-insensitive: "TARN" gives Alias::Tarn; *out is untouched when nothing matches.
        if (aliasName(a).compare(name, Qt::CaseInsensitive) == 0) {
            *out = a;
            return true;
        }
    }
    return false;
}

QString aliasDefaultPath(Alias a) {
    switch (a) {
    case Alias::Tarn: return Paths::bazaRoot();
    case Alias::Tarntmp: return Paths::bazatmp();
    case Alias::Konfig: return Paths::appTz();
    }
    return {};
}

// For example tarn gives "tarn.sqlite".
QString databaseFileName(Alias a) { return aliasName(a) + u".sqlite"_s; }

QString databaseFileIn(Alias a, const QString& dir) { return dir + QLatin1Char('/') + databaseFileName(a); }

QString Aliases::iniPath() { return Paths::iniFile(u"aliasy.ini"_s); }

static QString paramKey(Alias a) { return aliasName(a).toUpper() + u"/PARAMS"_s; }

bool Aliases::exists(Alias a) {
    QSettings s(iniPath(), QSettings::IniFormat);
    return s.contains(paramKey(a));
}

QStringList Aliases::parameters(Alias a) {
    QSettings s(iniPath(), QSettings::IniFormat);
    return s.value(paramKey(a)).toStringList();
}

QString Aliases::path(Alias a) {
    const QStringList p = parameters(a);
    if (p.isEmpty()) return aliasDefaultPath(a);
    // mid(5) drops the five characters "PATH=" written by ModyfikujSciezkeAliasu.
    return p.first().mid(5);
}

void Aliases::create(Alias a, const QString& dir) {
    if (exists(a)) return;
    ModyfikujSciezkeAliasu(a, dir);
}

void ModyfikujSciezkeAliasu(Alias alias, const QString& path) {
    QDir().mkpath(Paths::bin());
    QSettings s(Aliases::iniPath(), QSettings::IniFormat);
    QStringList p = s.value(paramKey(alias)).toStringList();
    const QString line = u"PATH="_s + QDir::cleanPath(path);
    // Only the first entry is replaced; any later entries are kept.
    if (p.isEmpty())
        p << line;
    else
        p[0] = line;
    s.setValue(paramKey(alias), p);
    // Writes now, so an Aliases::path call right after, with its own QSettings, reads the new
    // directory.
    s.sync();
}

}  // namespace store
