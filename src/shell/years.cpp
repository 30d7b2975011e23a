#include "shell/years.h"

#include "base/run_state.h"
#include "shell/startup.h"
#include "base/system_of_work.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/database_copy.h"
#include "base/numbering.h"
#include "store/files.h"
#include "store/paths.h"
#include "base/startup_checks.h"
#include "store/transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace shell {
namespace {

// Hidden work directories in a company directory: a closing in progress and a company database
// being created. A process killed meanwhile leaves one behind; it is never taken for a year.
const QString kClosingPrefix = u".zamkniecie-"_s;
const QString kCreatingPrefix = u".nowy-rok-"_s;

QString companyDirOf(const QString& skrot) { return store::Paths::bazaRoot() + QLatin1Char('/') + skrot.trimmed(); }

// Removes work directories left by closings or creations killed more than a day ago (a younger
// one may belong to another workstation that is closing the year right now).
void removeLeftovers(const QString& companyDir) {
    const QDir d(companyDir);
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& fi : d.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!fi.fileName().startsWith(kClosingPrefix) && !fi.fileName().startsWith(kCreatingPrefix)) continue;
        if (fi.lastModified() < dayAgo) QDir(fi.filePath()).removeRecursively();
    }
}

// The database file of an alias directory and the engine's side files of it.
bool isDatabaseFile(const QString& name) {
    const QString db = store::databaseFileName(store::Alias::Tarn);
    return name == db || name == db + u"-journal"_s || name == db + u"-wal"_s ||
           name == db + u"-shm"_s;
}

// WyczyscBazy: empties the documents of the new year and starts its counters again, in one
// transaction on the copy.
void WyczyscBazy(store::DatabaseCopy& copy, int nowyRok) {
    std::vector<store::DatabaseCopy::Statement> clear;
    for (const QString& t : tabeleDokumentowRoku()) clear.push_back({u"DELETE FROM tarn."_s + t, {}});
    clear.push_back(base::newYearCounters(nowyRok));
    copy.write(clear);
}

// Makes the new year's database: the copy of the open company database, checked and cleared.
void makeNewYearDatabase(const QString& file, int nowyRok, const std::function<void(int)>& step) {
    store::DatabaseCopy copy(store::Alias::Tarn, file,
                             u"Kopia bazy danych firmy jest uszkodzona - rok nie został zamknięty !!!"_s);
    step(1);
    WyczyscBazy(copy, nowyRok);
    step(2);
}

void pointTarnAt(const QString& dir) {
    store::zamknijbaze();
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, dir);
    store::SprawdzSciezke();
    store::Db::attach(store::Alias::Tarn, false);
}

// Points tarn at the directory; when its database does not open, tarn goes back where it was.
void switchTarn(const QString& dir, const QString& back) {
    try {
        pointTarnAt(dir);
    } catch (...) {
        try {
            pointTarnAt(back);
        } catch (const store::DbError&) {
        }
        throw;
    }
}

}  // namespace

const QStringList& tabeleDokumentowRoku() {
    static const QStringList t{
        u"dok_dowod"_s, u"dok_fakt"_s,  u"dok_prd"_s,
        u"dok_prr"_s,   u"dok_ww"_s,    u"dok_zak"_s,
        u"dok_raptr"_s, u"dok_trans"_s, u"historia"_s, u"partie_otw"_s, u"partie_tow"_s,
        u"poz_dowod"_s, u"poz_fakt"_s,  u"poz_prd"_s,
        u"poz_prr"_s,   u"poz_ww"_s,    u"poz_zak"_s,
    };
    return t;
}

ZamkniecieRoku ZamknijRok(const Progress& progress) {
    base::RunState& s = base::run();
    if (!store::Db::isAttached(store::Alias::Tarn) || s.firma.trimmed().isEmpty())
        throw store::DbError(u"Baza danych firmy nie jest otwarta !!!"_s);
    if (store::Transaction::active())
        throw store::DbError(u"Nie można zamknąć roku w trakcie innej operacji zapisu !!!"_s);
    const int nowyRok = s.rok + 1;
    const QString companyDir = companyDirOf(s.firma);
    const QString newDir = store::Paths::companyYearDir(s.firma.trimmed(), nowyRok);
    if (QFileInfo::exists(newDir)) return ZamkniecieRoku::JuzZamkniety;

    removeLeftovers(companyDir);
    QDir().mkpath(companyDir);
    const QString oldDir = store::Aliases::path(store::Alias::Tarn);
    const QDir old(oldDir);
    QStringList files;
    for (const QString& f : old.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!isDatabaseFile(f)) files << f;
    const int last = static_cast<int>(files.size()) + 3;
    const auto step = [&](int v) {
        if (progress) progress(v, last);
    };

    step(0);
    // Declared first so that it is removed last, after the copy's connection has closed.
    QTemporaryDir work(companyDir + QLatin1Char('/') + kClosingPrefix + u"XXXXXX"_s);
    if (!work.isValid())
        throw store::DbError(u"Nie można utworzyć katalogu w %1: %2"_s
                                 .arg(QDir::toNativeSeparators(companyDir), work.errorString()));
    makeNewYearDatabase(store::databaseFileIn(store::Alias::Tarn, work.path()), nowyRok, step);

    // The other files of the year directory go along; a file that vanished meanwhile is skipped.
    for (int i = 0; i < files.size(); ++i) {
        const QString from = old.filePath(files.at(i));
        if (!QFile::copy(from, work.filePath(files.at(i))) && QFile::exists(from))
            throw store::DbError(u"Nie można skopiować pliku %1 - rok nie został zamknięty !!!"_s
                                     .arg(QDir::toNativeSeparators(from)));
        step(3 + i);
    }
    step(last);

    QDir d;
    if (!d.rename(work.path(), newDir)) {
        if (QFileInfo::exists(newDir)) return ZamkniecieRoku::JuzZamkniety;  // another workstation was first
        throw store::DbError(u"Nie można utworzyć katalogu %1 - rok nie został zamknięty !!!"_s
                                 .arg(QDir::toNativeSeparators(newDir)));
    }
    work.setAutoRemove(false);

    switchTarn(newDir, oldDir);
    s.rok = nowyRok;
    return ZamkniecieRoku::Zamkniety;
}

QStringList rokiFirmy(const QString& skrot) {
    static const QRegularExpression year(u"^[0-9]{4}$"_s);
    const QString companyDir = companyDirOf(skrot);
    // The directory list begins with "." and "..".
    const QStringList entries = store::GetDirList(companyDir + u"/*"_s);
    QStringList out;
    for (int i = 2; i < entries.size(); ++i)
        if (year.match(entries.at(i)).hasMatch() && QFileInfo(companyDir + QLatin1Char('/') + entries.at(i)).isDir())
            out << entries.at(i);
    out.sort();
    return out;
}

QString komunikat(OtwarcieRoku wynik) {
    switch (wynik) {
    case OtwarcieRoku::Otwarty: return kRokOtwartyMessage;
    case OtwarcieRoku::BrakRoku: return kBrakRokuMessage;
    case OtwarcieRoku::TenSamRok: return kTenSamRokMessage;
    }
    return {};
}

OtwarcieRoku OtworzRok(const QString& rok) {
    base::RunState& s = base::run();
    bool ok = false;
    const int r = rok.trimmed().toInt(&ok);
    const QString dir = store::Paths::companyYearDir(s.firma.trimmed(), r);
    if (!ok || !QFileInfo(dir).isDir() || !QFileInfo::exists(store::databaseFileIn(store::Alias::Tarn, dir)))
        return OtwarcieRoku::BrakRoku;
    if (r == s.rok) return OtwarcieRoku::TenSamRok;
    switchTarn(dir, store::Aliases::path(store::Alias::Tarn));
    s.rok = r;
    return OtwarcieRoku::Otwarty;
}

void ZmienDatePracy(const QDate& data, base::StartupHost& host) {
    base::RunState& s = base::run();
    s.dataPracy = data;
    base::DzienTygodnia(s);
    base::ZmienSystemPracy(s);
    if (base::startupExtensions().trasy) base::startupExtensions().trasy(host);
    const base::CheckHost checks{host.ask, host.setCaption, host.warn};
    base::SprawdzLicznikFA(checks, s.dataPracy, s.ostatnieUruchomienie);
}

}  // namespace shell
