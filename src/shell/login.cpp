/*
 * Drives the login. przygotujLogowanie reads the company register, then pierwszeUruchomienie,
 * zalogujKlawiszemF8 or zaloguj stores the drive, company and year in the run state and calls
 * otworzBazeFirmy. That function points the Tarn alias at the company-year directory. It uses a
 * database already there, creates one for a new company in first-run mode, or moves an older
 * database out of the root into that directory. A successful login ends in finish, which records
 * the user name, description and administrator flag.
 */
#include "shell/login.h"

#include "base/run_state.h"
#include "shell/users.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/files.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace shell {
namespace {

// The user name is cut to kUserNameLength characters before it is stored.
void finish(const QString& nazwa, const QString& opis, bool administrator) {
    base::RunState& s = base::run();
    s.uzytkownik = nazwa.left(kUserNameLength);
    s.uzytkownikOpis = opis;
    s.administrator = administrator;
}

// Closes the open database before moving the Tarn alias to dir, then checks the paths again.
void pointTarnAt(const QString& dir) {
    store::zamknijbaze();
    store::ModyfikujSciezkeAliasu(store::Alias::Tarn, dir);
    store::SprawdzSciezke();
}

// An older installation kept one company database directly in the database root.
bool legacyDatabaseInRoot() {
    return QFile::exists(store::databaseFileIn(store::Alias::Tarn, store::Paths::bazaRoot()));
}

}  // namespace

// The drive is returned in upper case. firstRun is true exactly when the register query returns no
// rows.
LoginStart przygotujLogowanie() {
    LoginStart out;
    out.drive = store::SprawdzKatalogTarn().toUpper();
    store::Db::open(true, false);
    QSqlQuery q = store::exec(u"SELECT skrot FROM konfig.firmy ORDER BY id_w"_s);
    while (q.next()) out.firmy << q.value(0).toString().trimmed();
    out.firstRun = out.firmy.isEmpty();
    return out;
}

bool otworzBazeFirmy(OpenMode mode, QString* message, const Progress& progress) {
    base::RunState& s = base::run();
    const QString dir = store::Paths::companyYearDir(s.firma, s.rok);
    store::SprawdzSciezke();
    // The database is used as it is when the directory exists and holds the Tarn database file.
    if (QDir(dir).exists() && QFile::exists(store::databaseFileIn(store::Alias::Tarn, dir))) {
        pointTarnAt(dir);
        store::Db::attach(store::Alias::Tarn, false);
        return true;
    }
    // With no older database in the root, a normal login fails with kNoYearMessage. In first-run
    // mode the company database is created and false is still returned, with the new-company
    // message.
    if (!legacyDatabaseInRoot()) {
        if (mode == OpenMode::Normal) {
            *message = kNoYearMessage;
            return false;
        }
        WgrajNowaFirme(s.firma, s.rok, progress);
        pointTarnAt(dir);
        *message = kNewCompanyMessage;
        return false;
    }
    // Move every file lying directly in the database root into the company-year directory.
    QDir().mkpath(dir);
    store::zamknijbaze();
    const QDir root(store::Paths::bazaRoot());
    const QStringList files = root.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Progress counts files from 0 to last. For example, three files report 0, 1 and 2, each
    // against a maximum of 2.
    const int last = static_cast<int>(files.size()) - 1;
    for (int i = 0; i < files.size(); ++i) {
        if (progress) progress(i, last);
        const QString to = dir + QLatin1Char('/') + files.at(i);
        if (QFile::exists(to)) continue;  // never overwrite a database already in place
        // A file is removed from the root only after it was copied. A skipped or failed copy
        // leaves it where it was.
        if (QFile::copy(root.filePath(files.at(i)), to)) QFile::remove(root.filePath(files.at(i)));
    }
    pointTarnAt(dir);
    store::Db::attach(store::Alias::Tarn, false);
    return true;
}

// A blank short name, or one that sprawdzSkrot rejects, returns a message and focuses the field.
// Otherwise the name is registered with id 1 as both skrot and nazwa before its database is
// opened.
LoginResult pierwszeUruchomienie(const QString& skrot, const QString& drive, int rok, const Progress& progress) {
    LoginResult r;
    const QString name = skrot.trimmed().toUpper();
    if (name.isEmpty()) {
        r.message = kFirstRunMessage;
        r.focusShortName = true;
        return r;
    }
    const QString bad = sprawdzSkrot(name);
    if (!bad.isEmpty()) {
        r.message = bad;
        r.focusShortName = true;
        return r;
    }
    base::RunState& s = base::run();
    // Only the first character of the drive is kept, in upper case, so "c:\" gives "C".
    s.drive = drive.left(1).toUpper();
    s.firma = name;
    s.rok = rok;
    {
        store::Transaction tx;
        store::exec(u"INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (1, :s, :s)"_s,
                    {{u"s"_s, name}});
        tx.commit();
    }
    try {
        // When the database had to be created, this returns the new-company message with ok still
        // false, so nobody is logged in.
        if (!otworzBazeFirmy(OpenMode::FirstRun, &r.message, progress)) return r;
    } catch (...) {
        // The company database could not be made: the register keeps no company without one.
        store::exec(u"DELETE FROM konfig.firmy WHERE skrot = :s"_s, {{u"s"_s, name}});
        throw;
    }
    // The administrator is logged in only when the company database already existed.
    finish(QString::fromLatin1(base::kAdminName), u"Administrator"_s, true);
    r.ok = true;
    return r;
}

LoginResult zalogujKlawiszemF8(const QString& firma, int rok, const QString& drive, const Progress& progress) {
    LoginResult r;
    base::RunState& s = base::run();
    s.drive = drive.left(1).toUpper();
    s.firma = firma;
    s.rok = rok;
    if (!otworzBazeFirmy(OpenMode::Normal, &r.message, progress)) return r;
    // Users are checked only after the database is open. When any user exists, nothing is logged
    // in, but the run state and the open database stay as set.
    if (anyUser()) {
        r.askPassword = true;
        r.message = kAdminPasswordMessage;
        return r;
    }
    finish(QString::fromLatin1(base::kAdminName), u"Administrator"_s, true);
    r.ok = true;
    return r;
}

LoginResult zaloguj(const QString& firma, const QString& nazwa, const QString& haslo, int rok, const QString& drive,
                    const Progress& progress) {
    LoginResult r;
    base::RunState& s = base::run();
    s.drive = drive.left(1).toUpper();
    s.firma = firma;
    s.rok = rok;
    // isAdministrator is checked before the database is opened. Only the other path checks the
    // name and password against the users.
    if (isAdministrator(nazwa, haslo)) {
        if (!otworzBazeFirmy(OpenMode::Normal, &r.message, progress)) return r;
        finish(nazwa.trimmed(), u"Administrator"_s, true);
        r.ok = true;
        return r;
    }
    if (!otworzBazeFirmy(OpenMode::Normal, &r.message, progress)) return r;
    const std::optional<User> u = authenticate(nazwa, haslo);
    if (!u) {
        r.message = kWrongUserMessage;
        return r;
    }
    // The name is passed as typed, and finish cuts it to length.
    finish(nazwa, u->fullName(), false);
    r.ok = true;
    return r;
}

}  // namespace shell
