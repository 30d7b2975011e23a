/*
 * Opens ODBC connections through Qt's QODBC driver, builds their connection strings from Novix.ini
 * or from a shop's settings, and runs queries on them. openMainConnection records each attempt in
 * one shared MainAttempt, so that mainDb, when the main connection is not open, can refuse with
 * the reason missingConnectionReason derives from it. openRemote first closes and removes any
 * connection of the same name, and closeRemote does the same on its own. rexec prepares, binds and
 * runs a forward-only query; rrows, rscalar and runScript are built on it. RemoteTransaction
 * begins in its constructor and rolls back on destruction unless commit succeeded.
 */
#include "pos_link/connection.h"

#include "store/errors.h"
#include "store/paths.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace pos_link {

namespace {

// The Qt connection name that mainConnectionOpen, mainDb and closeMainConnection all look up.
const QString kMain = u"novix"_s;

// What the last attempt to open the main connection was: which source it named and why it
// failed, so that an operation without the connection can say what is wrong.
struct MainAttempt {
    bool tried = false;
    QString source;  // the ODBC data source, or server and database
    QString failure;  // the driver's text when it failed
};
// A function-local static, so openMainConnection, missingConnectionReason and closeMainConnection
// all see the same record.
MainAttempt& mainAttempt() {
    static MainAttempt a;
    return a;
}

// A whole number from an ini key; empty counts as 0, anything else that is no number is refused.
int iniNumber(const IniFile& ini, const QString& key) {
    // A missing key reads as empty, so it also gives 0; "abc" throws DbError naming the key and
    // value.
    const QString v = ini.value(u"CONFIG"_s, key);
    if (v.isEmpty()) return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw store::DbError(u"Plik Novix.ini: klucz %1 ma wartość \"%2\", a powinien mieć liczbę"_s.arg(key, v));
    return n;
}

// Falls back to a fixed text so that a thrown DbError never carries an empty message.
QString errorText(const QSqlError& e) {
    QString t = e.text().trimmed();
    return t.isEmpty() ? u"nieznany błąd sterownika"_s : t;
}

}  // namespace

ConnectionSettings mainSettings(const IniFile& ini) {
    if (!ini.hasSection(u"CONFIG"_s)) throw store::DbError(u"Plik Novix.ini nie ma sekcji [CONFIG]"_s);
    ConnectionSettings s;
    // Any nonzero iodbc selects a driver, server and database string; only iuwierzytelnianie
    // exactly 1 selects integrated login.
    s.direct = iniNumber(ini, u"iodbc"_s) != 0;
    s.integrated = iniNumber(ini, u"iuwierzytelnianie"_s) == 1;
    s.dsn = ini.value(u"CONFIG"_s, u"nazwa_ODBC"_s);
    s.server = ini.value(u"CONFIG"_s, u"iSQLserwer"_s);
    s.database = ini.value(u"CONFIG"_s, u"iSQLbaza"_s);
    s.user = ini.value(u"CONFIG"_s, u"iSQLuser"_s);
    s.password = ini.value(u"CONFIG"_s, u"iSQLpassword"_s);
    return s;
}

ConnectionSettings shopSettings(const catalog::PosConnection& c) {
    ConnectionSettings s;
    // The shop record has its own encoding: direct only when iODBC is 1, and integrated when
    // iUwierzyt is 0, the opposite of the main ini key.
    s.direct = c.iODBC == 1;
    s.integrated = c.iUwierzyt == 0;
    s.dsn = c.nazwaODBC.trimmed();
    s.server = c.iSQLserw.trimmed();
    s.database = c.iSQLbaza.trimmed();
    s.user = c.iSQLuser.trimmed();
    s.password = c.iSQLpass;  // a password keeps its blanks
    return s;
}

QString odbcValue(const QString& v) {
    // A value is left as it is only when it has no ; { } = and no leading or trailing blanks.
    // Otherwise it is braced with each } doubled, so "a;b}" becomes "{a;b}}}".
    const bool plain = !v.contains(u';') && !v.contains(u'{') && !v.contains(u'}') && !v.contains(u'=') &&
                       v.trimmed() == v;
    if (plain) return v;
    QString quoted = v;
    quoted.replace(u"}"_s, u"}}"_s);
    return u"{"_s + quoted + u"}"_s;
}

QString connectionString(const ConnectionSettings& s, const QString& driver) {
    QStringList parts;
    if (s.direct) {
        // The driver name is always braced, even when it is plain.
        parts << u"DRIVER={"_s + QString(driver).replace(u"}"_s, u"}}"_s) + u"}"_s;
        parts << u"SERVER="_s + odbcValue(s.server);
        parts << u"DATABASE="_s + odbcValue(s.database);
    } else {
        parts << u"DSN="_s + odbcValue(s.dsn);
    }
    // Example: a DSN "Kasa" with user "sa" and password " p " gives "DSN=Kasa;UID=sa;PWD={ p }".
    if (s.integrated) {
        parts << u"Trusted_Connection=Yes"_s;
    } else {
        parts << u"UID="_s + odbcValue(s.user);
        parts << u"PWD="_s + odbcValue(s.password);
    }
    return parts.join(u';');
}

QString qtDatabaseName(const QString& cs) {
    // Qt's driver takes a name with "DRIVER=" or "SERVER=" (anywhere) as a full string, treats
    // one with ".dsn" as a file data source, and puts "DSN=" in front of anything else.
    const bool full = cs.contains(u"DRIVER="_s, Qt::CaseInsensitive) || cs.contains(u"SERVER="_s, Qt::CaseInsensitive);
    if (full) return cs;
    if (cs.contains(u".dsn"_s, Qt::CaseInsensitive))
        throw store::DbError(u"Nazwa źródła danych, użytkownik ani hasło nie mogą zawierać \".dsn\""_s);
    // Reached only for DSN strings, so "DSN=x;UID=u;PWD=p" is returned as "x;UID=u;PWD=p" for Qt
    // to prefix again. The ".dsn" check above is needed because a user or password containing it
    // would make Qt treat the string as a file data source.
    if (!cs.startsWith(u"DSN="_s)) throw store::DbError(u"Niepełne parametry połączenia ODBC"_s);
    return cs.mid(4);
}

QString odbcDriver() {
    const QString path = store::Paths::iniFile(u"rogal.ini"_s);
    // FreeTDS is used both when rogal.ini is missing and when its [NOVIX] sterownik key is empty.
    if (!QFile::exists(path)) return u"FreeTDS"_s;
    const QString d = IniFile::load(path).value(u"NOVIX"_s, u"sterownik"_s);
    return d.isEmpty() ? u"FreeTDS"_s : d;
}

QSqlDatabase openRemote(const QString& name, const ConnectionSettings& s) {
    closeRemote(name);
    const QString cs = connectionString(s, s.direct ? odbcDriver() : QString());
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, name);
    if (!db.isValid()) {
        // isValid is false when the QODBC plugin cannot be loaded; removing the entry keeps the
        // name free for a later try.
        QSqlDatabase::removeDatabase(name);
        throw store::DbError(u"Brak sterownika ODBC (QODBC)"_s);
    }
    db.setDatabaseName(qtDatabaseName(cs));
    // The one constant serves as both the login timeout and the connection timeout.
    db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1"_s.arg(kLoginTimeout));
    if (!db.open()) {
        const QString why = errorText(db.lastError());
        // The handle is dropped before removeDatabase, since Qt warns when a connection still in
        // use is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw store::DbError(why);
    }
    return db;
}

void closeRemote(const QString& name) {
    if (!QSqlDatabase::contains(name)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString novixIniPath() { return store::Paths::novix() + u"/Novix.ini"_s; }

bool novixMode(const QStringList& arguments) {
    // Starts at 1 to skip the program name; only a whole argument equal to "novix", in any case,
    // counts.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments.at(i).compare(u"novix"_s, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString sourceName(const ConnectionSettings& s) {
    if (s.direct)
        return u"serwer \"%1\", baza \"%2\" (sterownik ODBC \"%3\")"_s.arg(s.server, s.database, odbcDriver());
    return u"źródło danych ODBC \"%1\""_s.arg(s.dsn);
}

QString missingConnectionReason() {
    const MainAttempt& a = mainAttempt();
    const QString ini = QDir::toNativeSeparators(novixIniPath());
    // Checked in order: no attempt yet; settings unreadable, because mainSettings threw before a
    // source was named; connection failed; otherwise the attempt succeeded and the connection has
    // been closed since.
    if (!a.tried)
        return u"Połączenie z bazą danych systemu Novix (linii produkcyjnej) nie jest skonfigurowane: program "
               "uruchomiono bez parametru \"novix\". Uruchom program z parametrem \"novix\"; źródło danych ODBC "
               "podaje plik %1 (sekcja [CONFIG], klucz nazwa_ODBC)."_s.arg(ini);
    if (a.source.isEmpty()) return u"Nie udało się odczytać ustawień połączenia z pliku %1: %2"_s.arg(ini, a.failure);
    if (!a.failure.isEmpty()) return u"Nie udało się połączyć: %1 (plik %2).\n%3"_s.arg(a.source, ini, a.failure);
    return u"Połączenie (%1) zostało zamknięte."_s.arg(a.source);
}

void openMainConnection() {
    MainAttempt& a = mainAttempt();
    // Resets the record before every attempt, so no reason from an earlier attempt survives.
    a = {true, {}, {}};
    try {
        const ConnectionSettings s = mainSettings(IniFile::load(novixIniPath()));
        a.source = sourceName(s);
        if (!s.direct && s.dsn.trimmed().isEmpty())
            throw store::DbError(u"W pliku %1 (sekcja [CONFIG]) nie podano źródła danych ODBC (klucz nazwa_ODBC)"_s.arg(
                QDir::toNativeSeparators(novixIniPath())));
        // The inner catch stores the driver's own text. The outer catch stores the text of a
        // settings error only when no failure is recorded yet, and every error leaves with the
        // kMsgWyjatek prefix.
        try {
            openRemote(kMain, s);
        } catch (const store::DbError& e) {
            a.failure = e.message();
            throw store::DbError(u"Nie udało się połączyć: %1.\n%2"_s.arg(a.source, e.message()));
        }
    } catch (const store::DbError& e) {
        if (a.failure.isEmpty()) a.failure = e.message();
        throw store::DbError(QString::fromUtf8(kMsgWyjatek) + u"\n"_s + e.message());
    }
}

bool mainConnectionOpen() {
    return QSqlDatabase::contains(kMain) && QSqlDatabase::database(kMain, false).isOpen();
}

QSqlDatabase mainDb() {
    // A Refusal rather than a DbError: an operation needing the connection stops with the reason
    // and touches nothing.
    if (!mainConnectionOpen())
        throw store::Refusal(QString::fromUtf8(kMsgBrakPolaczenia) + u"\n"_s + missingConnectionReason());
    return QSqlDatabase::database(kMain, false);
}

void closeMainConnection() {
    closeRemote(kMain);
    mainAttempt() = {};
}

QSqlQuery rexec(const QSqlDatabase& db, const QString& sql, const QVariantMap& params) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw store::DbError(errorText(q.lastError()), sql);
    // Parameters are bound by the names used as map keys.
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bindValue(it.key(), it.value());
    if (!q.exec()) throw store::DbError(errorText(q.lastError()), sql);
    return q;
}

QList<QVariantMap> rrows(const QSqlDatabase& db, const QString& sql, const QVariantMap& params) {
    QSqlQuery q = rexec(db, sql, params);
    QList<QVariantMap> out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i) row.insert(r.fieldName(i), r.value(i));
        out << row;
    }
    // next() also returns false on a fetch error, so the error is checked only after the loop.
    if (q.lastError().isValid()) throw store::DbError(errorText(q.lastError()), sql);
    q.finish();
    return out;
}

QVariant rscalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params) {
    QSqlQuery q = rexec(db, sql, params);
    QVariant v;
    if (q.next()) v = q.value(0);
    // Only the first column of the first row is kept, and an empty QVariant is returned when there
    // is no row. The rest is read and discarded before finish.
    while (q.next()) {
    }
    q.finish();
    return v;
}

void runScript(const QSqlDatabase& db, const QString& script) {
    QString statement;
    for (const QString& line : script.split(u'\n')) {
        const QString t = line.trimmed();
        // Comment lines and blank lines before a statement are skipped. A statement ends at a line
        // whose trimmed text ends with ';', which is removed, so a ';' in the middle of a line
        // does not split it.
        if (t.startsWith(u"--"_s) || (t.isEmpty() && statement.isEmpty())) continue;
        statement += line + u'\n';
        if (t.endsWith(u';')) {
            statement = statement.trimmed();
            statement.chop(1);
            rexec(db, statement);
            statement.clear();
        }
    }
    // Runs a final statement that has no closing ';'.
    if (!statement.trimmed().isEmpty()) rexec(db, statement.trimmed());
}

RemoteTransaction::RemoteTransaction(QSqlDatabase db) : db_(std::move(db)) {
    // A failure to begin throws from the constructor, so no object exists that could later roll
    // back.
    if (!db_.transaction()) throw store::DbError(errorText(db_.lastError()));
}

RemoteTransaction::~RemoteTransaction() {
    // done_ is set only after a successful commit, so a commit that throws still rolls back here.
    if (!done_) db_.rollback();
}

void RemoteTransaction::commit() {
    if (!db_.commit()) throw store::DbError(errorText(db_.lastError()));
    done_ = true;
}

}  // namespace pos_link
