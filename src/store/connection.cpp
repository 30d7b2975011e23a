#include "store/connection.h"
#include "store/content_stamp.h"

#include "store/catalogue.h"
#include "store/collation.h"
#include "store/scratch.h"
#include "store/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <map>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace store {
namespace {

const QString kConnection = u"rogal"_s;

struct Hook {
    Alias alias;
    std::function<void()> fn;
};
// Keyed by ids that start at 1 and only grow, so the hooks of an alias run in the order they were
// registered.
std::map<int, Hook> g_hooks;
int g_nextHook = 1;
// One flag per alias, indexed by slot(); isAttached also requires the connection to be open.
bool g_attached[3] = {false, false, false};

int slot(Alias a) { return static_cast<int>(a); }

void pragma(const QString& sql) {
    QSqlQuery q(Db::database());
    if (!q.exec(sql)) raise(q, sql);
    while (q.next()) {
    }
}

}  // namespace

// Always throws. Native codes 5 and 6 are SQLite's busy and locked results, which get the retry
// message; otherwise the engine's text is used, or Qt's text when that is empty.
void raise(const QSqlQuery& q, const QString& sql) {
    const QSqlError e = q.lastError();
    const QString code = e.nativeErrorCode();
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        throw DbError(u"Baza danych jest zajęta przez inne stanowisko - spróbuj ponownie za chwilę !!!\n"_s +
                          e.databaseText(),
                      sql);
    QString text = e.databaseText();
    if (text.isEmpty()) text = e.text();
    throw DbError(text, sql);
}

// On a connection that is already open, this only attaches the aliases not yet attached.
void Db::open(bool createMissing, bool withCompany) {
    if (!isOpen()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, kConnection);
        db.setDatabaseName(u":memory:"_s);
        // A locked database is retried for up to 15 seconds before a statement fails as busy.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=15000"_s);
        if (!db.open()) throw DbError(db.lastError().text());
        // Lists and printouts ordered by name use the Polish alphabet.
        if (!registerPolishCollation(handle())) {
            // The handle is closed and reset before removeDatabase, so no copy of the connection
            // is left when it is removed.
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnection);
            throw DbError(u"Nie można zarejestrować polskiego porządku alfabetycznego w bazie danych !!!"_s);
        }
    }
    for (Alias a : kAllAliases) {
        // Tarn is attached only when withCompany is set and is never created here; Konfig is
        // created only when createMissing is set.
        if (isAttached(a) || (a == Alias::Tarn && !withCompany)) continue;
        if (a == Alias::Tarntmp) {  // private to this program, always made when missing
            attach(a, true);
            continue;
        }
        const QString file = databaseFileIn(a, Aliases::path(a));
        if (QFileInfo::exists(file))
            attach(a, false);
        else if (createMissing && a != Alias::Tarn)
            attach(a, true);
    }
}

bool Db::isOpen() {
    return QSqlDatabase::contains(kConnection) && QSqlDatabase::database(kConnection, false).isOpen();
}

QSqlDatabase Db::database() {
    if (!QSqlDatabase::contains(kConnection)) throw DbError(u"Baza danych nie jest otwarta !!!"_s);
    return QSqlDatabase::database(kConnection, false);
}

sqlite3* Db::handle() {
    const QVariant v = database().driver()->handle();
    // Any other driver, or a handle of another type, gives nullptr.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

void Db::shutdown() {
    if (!QSqlDatabase::contains(kConnection)) return;
    for (Alias a : kAllAliases)
        if (isAttached(a)) detach(a);
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
    // Releases the private scratch file that backs Tarntmp.
    releasePrivateScratch();
}

bool Db::isAttached(Alias a) { return isOpen() && g_attached[slot(a)]; }

void Db::attach(Alias a, bool create) {
    // Opening with createMissing false attaches only files that already exist.
    if (!isOpen()) open(false);
    // Re-attaching detaches first, which runs the alias's close hooks.
    if (isAttached(a)) detach(a);
    const QString dir = Aliases::path(a);
    // Tarntmp uses the private scratch file, not a file in its alias directory.
    const QString file = a == Alias::Tarntmp ? privateScratchFile() : databaseFileIn(a, dir);
    if (!QFileInfo::exists(file)) {
        if (!create)
            throw DbError(u"Brak bazy danych: %1"_s.arg(QDir::toNativeSeparators(file)));
        QDir().mkpath(dir);
        createBlankDatabase(a, file);
    }
    const QString name = aliasName(a);
    QSqlQuery q(database());
    // The file path is bound as a parameter; the schema name comes from aliasName.
    const QString sql = u"ATTACH DATABASE :plik AS "_s + name;
    q.prepare(sql);
    q.bindValue(u":plik"_s, file);
    if (!q.exec()) raise(q, sql);
    g_attached[slot(a)] = true;
    pragma(u"PRAGMA %1.journal_mode=DELETE"_s.arg(name));
    pragma(u"PRAGMA %1.synchronous=FULL"_s.arg(name));
    // The company database grows through the year: a page cache of 64 MiB (instead of 2 MiB)
    // keeps the ledger's indexes in memory, so a posting costs the same in December as in
    // January.
    if (a == Alias::Tarn) pragma(u"PRAGMA %1.cache_size=-65536"_s.arg(name));
    // A schema that is behind is brought up to date on every attach; a current one is only read.
    upgradeSchema(a);
}

void Db::detach(Alias a) {
    if (!isAttached(a)) return;
    // The hooks are copied first, so a hook that calls removeCloseHook does not disturb the loop.
    std::vector<std::function<void()>> fns;
    for (auto& [id, h] : g_hooks)
        if (h.alias == a) fns.push_back(h.fn);
    for (auto& fn : fns) fn();
    const QString sql = u"DETACH DATABASE "_s + aliasName(a);
    QSqlQuery q(database());
    if (!q.exec(sql)) raise(q, sql);
    g_attached[slot(a)] = false;
}

int Db::addCloseHook(Alias a, std::function<void()> hook) {
    const int id = g_nextHook++;
    g_hooks[id] = Hook{a, std::move(hook)};
    return id;
}

void Db::removeCloseHook(int id) { g_hooks.erase(id); }

// Forward-only, since the results are read once from start to end.
QSqlQuery prepare(const QString& sql) {
    QSqlQuery q(Db::database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) raise(q, sql);
    return q;
}

void run(QSqlQuery& q, const QVariantMap& params) {
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // A key given as "t" is bound as ":t".
        const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(key, it.value());
    }
    if (!q.exec()) raise(q, q.lastQuery());
}

QSqlQuery exec(const QString& sql, const QVariantMap& params) {
    QSqlQuery q = prepare(sql);
    run(q, params);
    return q;
}

QVariant scalar(const QString& sql, const QVariantMap& params) {
    QSqlQuery q = exec(sql, params);
    // An invalid QVariant when the query returns no row.
    if (!q.next()) return {};
    return q.value(0);
}

// An empty list means the check reported only "ok".
QStringList integrityProblems(Alias a) {
    QStringList out;
    QSqlQuery q = exec(u"PRAGMA %1.integrity_check"_s.arg(aliasName(a)));
    while (q.next())
        if (const QString line = q.value(0).toString(); line != QLatin1String("ok")) out << line;
    return out;
}

ContentStamp contentStamp(Alias a) {
    ContentStamp s;
    s.own = Transaction::committed();
    // data_version changes when another connection commits to the same file; for an alias that is
    // not attached it keeps its default.
    if (Db::isOpen() && Db::isAttached(a)) s.others = scalar(u"PRAGMA %1.data_version"_s.arg(aliasName(a))).toLongLong();
    return s;
}

// Detaches the company database and runs its close hooks; it does nothing when Tarn is not
// attached.
void zamknijbaze() { Db::detach(Alias::Tarn); }

}  // namespace store
