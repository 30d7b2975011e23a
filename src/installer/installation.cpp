#include "installer/installation.h"

#include "store/aliases.h"
#include "store/database_file.h"
#include "store/dbf_import.h"
#include "store/errors.h"
#include "store/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace installer {
namespace {

const QString kWork = u".instalacja-"_s;

QString native(const QString& p) { return QDir::toNativeSeparators(p); }
QString fileIn(const QString& dir, const QString& name) { return dir + QLatin1Char('/') + name; }

// The files of an installation whose tables were dBase files: the tables with their memo and
// index files.
QStringList dbaseFiles(const QString& dir) {
    return QDir(dir).entryList({u"*.dbf"_s, u"*.dbt"_s, u"*.fpt"_s, u"*.mdx"_s, u"*.ndx"_s, u"*.cdx"_s},
                               QDir::Files | QDir::Hidden, QDir::Name);
}

// The dBase tables of the alias in dir (only: of these tables), with their paths.
QStringList dbaseTables(store::Alias a, const QString& dir, const QStringList& only = {}) {
    QStringList out;
    for (const QString& f : QDir(dir).entryList({u"*.dbf"_s}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const store::Table* t = store::dbfTargetTable(a, f);
        if (t && (only.isEmpty() || only.contains(t->name))) out << fileIn(dir, f);
    }
    return out;
}

class Run {
public:
    Run(const Options& o, const Hooks& h) : o_(o), h_(h) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    QString go() {
        const QString version = wersjaZrodla(o_.source);
        if (o_.server)
            for (const auto& [a, dir] : {std::pair{store::Alias::Tarn, o_.source}, {store::Alias::Konfig, fileIn(o_.source, u"app_tz"_s)}})
                if (!QFileInfo::exists(store::databaseFileIn(a, dir)))
                    throw store::Refusal(u"Brak pliku %1 w źródle instalacji - instalacja nie została wykonana !!!"_s.arg(
                        native(store::databaseFileIn(a, dir))));
        step(1, 0, u"Sprawdzanie katalogów"_s);
        SprawdzKatalogi();
        step(2, 5, u"Tworzenie aliasów"_s);
        ZrobAliasy();
        // An alias that existed keeps its path: the work goes where it points.
        o_.tarn = store::Aliases::path(store::Alias::Tarn);
        o_.tarntmp = store::Aliases::path(store::Alias::Tarntmp);
        o_.konfig = store::Aliases::path(store::Alias::Konfig);
        SprawdzKatalogi();
        if (o_.server) refuseWhenOnlyTheBackupHoldsTheData();
        step(3, 15, u"Usuwanie starych plików"_s);
        UsunStarePliki();
        step(4, 30, u"Kopia bezpieczeństwa bazy danych"_s);
        ZrobKopieBazy();
        step(5, 45, u"Nowe struktury tabel"_s);
        if (o_.server) {
            replaceDatabase(store::Alias::Tarn, o_.tarn, o_.source, version, 6);
            step(7, 55, u"Rejestr firm"_s);
            replaceDatabase(store::Alias::Konfig, o_.konfig, fileIn(o_.source, u"app_tz"_s), {}, 8);
        }
        step(9, 60, u"Nowe tabele tymczasowe"_s);
        KopiujNowaBazeTemp();
        step(11, 90, u"Programy"_s);
        KopiujBin();
        step(12, 100, kWykonano);
        return version;
    }

private:
    void step(int n, int percent, const QString& text) {
        if (h_.status) h_.status(text);
        if (h_.overall) h_.overall(percent);
        if (h_.step) h_.step(n);
    }

    void mkpath(const QString& dir) {
        if (!QDir().mkpath(dir))
            throw store::DbError(u"Nie można utworzyć katalogu %1 - instalacja nie została wykonana !!!"_s.arg(native(dir)));
    }

    void SprawdzKatalogi() {
        for (const QString& d : {o_.tarn, o_.tarntmp, o_.konfig, store::Paths::archiwum(), store::Paths::bazaback(),
                                 store::Paths::bazatxt(), store::Paths::bin()})
            mkpath(d);
    }

    void ZrobAliasy() {
        store::Aliases::create(store::Alias::Tarn, o_.tarn);
        store::Aliases::create(store::Alias::Tarntmp, o_.tarntmp);
        store::Aliases::create(store::Alias::Konfig, o_.konfig);
    }

    // A database missing where it belongs while bazaback holds one: that backup may be the only
    // copy, and this run would clear bazaback - refused before anything changes.
    void refuseWhenOnlyTheBackupHoldsTheData() {
        for (const auto& [alias, dir] : {std::pair{store::Alias::Tarn, o_.tarn}, {store::Alias::Konfig, o_.konfig}}) {
            const QString live = store::databaseFileIn(alias, dir);
            if (QFileInfo::exists(live) || !dbaseTables(alias, dir).isEmpty()) continue;
            const QString saved = fileIn(store::Paths::bazaback(), store::databaseFileName(alias));
            if (QFileInfo::exists(saved))
                throw store::Refusal(
                    u"W katalogu %1 brak bazy danych, a w katalogu kopii %2 jest jej kopia z przerwanej instalacji !!!\r\n"
                    "Przywróć ją (skopiuj plik %3 do katalogu %1) i uruchom instalację ponownie.\r\n"
                    "Instalacja nie została wykonana - niczego nie zmieniono !!!"_s
                        .arg(native(dir), native(store::Paths::bazaback()), native(saved)));
            // The tables of an older installation, moved to bazaback by an update that did not end.
            if (!dbaseTables(alias, store::Paths::bazaback()).isEmpty())
                throw store::Refusal(
                    u"W katalogu %1 brak bazy danych, a w katalogu kopii %2 są jej tabele (pliki *.dbf) z przerwanej "
                    "instalacji !!!\r\n"
                    "Przywróć je (skopiuj pliki *.dbf, *.dbt i *.mdx z katalogu %2 do katalogu %1) i uruchom instalację "
                    "ponownie.\r\n"
                    "Instalacja nie została wykonana - niczego nie zmieniono !!!"_s
                        .arg(native(dir), native(store::Paths::bazaback())));
        }
    }

    void UsunStarePliki() {
        const QDir txt(store::Paths::bazatxt());
        for (const QString& f : txt.entryList({u"*.txt"_s}, QDir::Files)) QFile::remove(txt.filePath(f));
        // The backups of the previous installation; the directories a restore keeps stay.
        const QDir back(store::Paths::bazaback());
        for (const QString& f : back.entryList(QDir::Files | QDir::Hidden)) QFile::remove(back.filePath(f));
    }

    void ZrobKopieBazy() {
        const auto save = [](store::Alias a, const QString& dir, const QString& what) {
            const QString live = store::databaseFileIn(a, dir);
            if (!QFileInfo::exists(live)) return;
            store::snapshotDatabaseFile(
                live, fileIn(store::Paths::bazaback(), store::databaseFileName(a)),
                u"%1 %2 jest uszkodzona - instalacja nie została wykonana, niczego nie zmieniono !!!"_s.arg(what, native(live)));
        };
        // The tables of an installation that kept them as dBase files are copied as they are;
        // they leave their directory only when the new database is in place.
        const auto copyDbase = [](const QString& dir) {
            for (const QString& f : dbaseFiles(dir)) store::copyReplacing(fileIn(dir, f), fileIn(store::Paths::bazaback(), f));
        };
        if (o_.server) {
            save(store::Alias::Tarn, o_.tarn, u"Baza danych firmy"_s);
            copyDbase(o_.tarn);
            save(store::Alias::Konfig, o_.konfig, u"Baza rejestru firm"_s);
            copyDbase(o_.konfig);
        }
        // The scratch database's route template goes along with the update.
        save(store::Alias::Tarntmp, o_.tarntmp, u"Baza tymczasowa"_s);
    }

    // Builds the new database of the alias in a work directory beside the old one from the
    // source's blank file, moves the saved rows into it, checks it and renames it over the old.
    void replaceDatabase(store::Alias a, const QString& dir, const QString& sourceDir, const QString& version,
                         int renameStep, const QStringList& only = {}) {
        const QString blank = store::databaseFileIn(a, sourceDir);
        if (!QFileInfo::exists(blank))
            throw store::DbError(u"Brak pliku %1 w źródle instalacji - instalacja nie została dokończona !!!"_s.arg(native(blank)));
        // The installer runs alone: what a killed run left behind goes.
        store::removeStaleWorkDirs(dir, kWork, true);
        QTemporaryDir work(fileIn(dir, kWork + u"XXXXXX"_s));
        if (!work.isValid())
            throw store::DbError(u"Nie można utworzyć katalogu w %1: %2"_s.arg(native(dir), work.errorString()));
        const QString fresh = store::databaseFileIn(a, work.path());
        if (!QFile::copy(blank, fresh))
            throw store::DbError(u"Nie można skopiować pliku %1 do %2"_s.arg(native(blank), native(work.path())));
        QFile::setPermissions(fresh, QFile::permissions(fresh) | QFile::WriteOwner);
        const QString saved = fileIn(store::Paths::bazaback(), store::databaseFileName(a));
        std::vector<std::pair<QString, QVariantMap>> mark;
        if (!version.isEmpty()) {
            // The new version goes into the configuration row in the transaction of the rows.
            mark.push_back({u"UPDATE tarn.konfig SET v_bazy = :v"_s, {{u":v"_s, version}}});
            mark.push_back({u"INSERT INTO tarn.konfig (v_bazy) SELECT :v WHERE NOT EXISTS (SELECT 1 FROM tarn.konfig)"_s,
                            {{u":v"_s, version}}});
        }
        // The rows of an installation whose tables are dBase files come from those files, which
        // stay where they are until the new database has replaced them.
        const QStringList dbase = QFileInfo::exists(saved) ? QStringList() : dbaseTables(a, dir, only);
        try {
            if (QFileInfo::exists(saved))
                store::transferRows(a, fresh, saved, mark, h_.transfer, only);
            else if (!dbase.isEmpty())
                store::importDbfIntoFile(a, fresh, dbase, mark, h_.transfer);
            else if (!mark.empty())
                store::transferRows(a, fresh, {}, mark);
        } catch (const store::DbError& e) {
            throw store::DbError(u"Przenoszenie danych do nowej bazy %1 nie powiodło się - stara baza pozostała "
                                 "bez zmian !!!\r\n"_s.arg(native(dir)) + e.message());
        }
        const QStringList problems = store::databaseFileProblems(fresh);
        if (!problems.isEmpty())
            throw store::DbError(u"Nowa baza danych jest uszkodzona - stara baza pozostała bez zmian !!!\r\n"_s +
                                 problems.mid(0, 10).join(u"\r\n"_s));
        store::syncFile(fresh);
        // The other files of the source go beside the database first (wersja.txt).
        if (a == store::Alias::Tarn)
            for (const QString& f : QDir(sourceDir).entryList(QDir::Files))
                if (f != store::databaseFileName(a) && !f.startsWith(QLatin1Char('.')))
                    store::copyReplacing(fileIn(sourceDir, f), fileIn(dir, f));
        step(renameStep, -1, u"Zastępowanie bazy danych"_s);
        store::replaceFile(fresh, store::databaseFileIn(a, dir));
        // The dBase tables the rows came from (the company's and the register's are kept in
        // bazaback) leave the directory now that the new database is in place.
        if (!dbase.isEmpty())
            for (const QString& f : dbaseFiles(dir)) QFile::remove(fileIn(dir, f));
    }

    void KopiujNowaBazeTemp() {
        const QString temp = fileIn(o_.source, u"temp"_s);
        if (!QFileInfo(temp).isDir()) return;
        for (const QString& f : QDir(temp).entryList(QDir::Files))
            if (f != store::databaseFileName(store::Alias::Tarntmp) && !f.startsWith(QLatin1Char('.')))
                store::copyReplacing(fileIn(temp, f), fileIn(o_.tarntmp, f));
        if (QFileInfo::exists(store::databaseFileIn(store::Alias::Tarntmp, temp)))
            replaceDatabase(store::Alias::Tarntmp, o_.tarntmp, temp, {}, 10, {u"trasytmp"_s});
        refreshPristineScratch(temp);
    }

    // The pristine scratch tables that the program renews its scratch directory from (the
    // installation's install/temp) follow the version installed: from a source elsewhere (a
    // disc, a download) they take the source's files, each replaced whole, and lose the files the
    // new version no longer has. A source that is install itself is already in place.
    void refreshPristineScratch(const QString& temp) {
        const QString pristine = store::Paths::installTemp();
        mkpath(pristine);
        if (QFileInfo(temp).canonicalFilePath() == QFileInfo(pristine).canonicalFilePath()) return;
        const QStringList fresh = QDir(temp).entryList(QDir::Files);
        for (const QString& f : fresh)
            if (!f.startsWith(QLatin1Char('.'))) store::copyReplacing(fileIn(temp, f), fileIn(pristine, f));
        for (const QString& f : QDir(pristine).entryList(QDir::Files | QDir::Hidden))
            if (!fresh.contains(f)) QFile::remove(fileIn(pristine, f));
    }

    void KopiujBin() {
        const QString src = fileIn(o_.source, u"bin"_s);
        if (!QFileInfo(src).isDir()) return;
        const QString bin = store::Paths::bin();
        for (const QString& f : QDir(src).entryList(QDir::Files)) {
            const QString target = fileIn(bin, f);
            if (QFileInfo::exists(target)) store::copyReplacing(target, fileIn(bin, oldName(f)));
            store::copyReplacing(fileIn(src, f), target);
        }
    }

    Options o_;
    const Hooks& h_;
};

}  // namespace

Options defaultOptions(const QString& source) {
    return Options{source, true, store::Aliases::path(store::Alias::Tarn), store::Aliases::path(store::Alias::Tarntmp),
                   store::Aliases::path(store::Alias::Konfig)};
}

QString wersjaZrodla(const QString& source) {
    const QDir d(source);
    if (source.trimmed().isEmpty() || !d.exists() || d.isEmpty()) throw store::Refusal(kWskazZrodlo);
    QFile f(d.filePath(u"wersja.txt"_s));
    if (!f.open(QIODevice::ReadOnly))
        throw store::Refusal(u"Nie można otworzyć pliku %1 - instalacja nie została wykonana !!!"_s.arg(native(f.fileName())));
    const QString v = QString::fromUtf8(f.readLine()).trimmed();
    if (v.isEmpty())
        throw store::Refusal(u"Plik %1 nie zawiera numeru wersji - instalacja nie została wykonana !!!"_s.arg(native(f.fileName())));
    return v;
}

QString Instaluj(const Options& options, const Hooks& hooks) { return Run(options, hooks).go(); }

QString oldName(const QString& program) {
    const QFileInfo fi(program);
    const QString suffix = fi.suffix().toLower();
    if (suffix == u"exe"_s || suffix == u"bat"_s || suffix == u"sh"_s || suffix.isEmpty()) return fi.completeBaseName() + u".old"_s;
    return program + u".old"_s;
}

}  // namespace installer
