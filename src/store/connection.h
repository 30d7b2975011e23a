#pragma once
// The one process-wide connection: an in-memory main database with the three alias
// databases attached as tarn, tarntmp and konfig. SQL names tables as tarn.towary.
#include "store/aliases.h"
#include "store/errors.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>
#include <functional>

struct sqlite3;

namespace store {

class Db {
public:
    // Opens the connection (once) and attaches every alias whose database file exists (the
    // company database only withCompany); with createMissing, a missing scratch or register
    // database is created blank. Attached databases are brought up to the schema of the catalogue.
    static void open(bool createMissing = true, bool withCompany = true);
    static bool isOpen();
    static QSqlDatabase database();
    static sqlite3* handle();
    // Closes everything and removes the connection (tests, program end).
    static void shutdown();

    static bool isAttached(Alias a);
    // Attaches the alias's database file at its current alias path; creates it blank from the
    // catalogue when missing and create is true (else throws). Upgrades the schema.
    static void attach(Alias a, bool create = true);
    // Runs every close hook of the alias (models clear, queries finish), then detaches it.
    static void detach(Alias a);

    // Open queries and models of a database register a hook that closes them before detach.
    // The hook lives until the owner (if any) is destroyed or removeCloseHook is called.
    static int addCloseHook(Alias a, std::function<void()> hook);
    static void removeCloseHook(int id);
};

// Runs a statement with named parameters (":nazwa"); throws DbError with the engine's message.
QSqlQuery exec(const QString& sql, const QVariantMap& params = {});
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QString& sql, const QVariantMap& params = {});
// Prepares a statement for repeated use; throws DbError when it does not prepare.
QSqlQuery prepare(const QString& sql);
// Binds and runs a prepared statement; throws DbError.
void run(QSqlQuery& q, const QVariantMap& params = {});
// Raises DbError from a failed query, with the Polish busy message when the database is locked.
[[noreturn]] void raise(const QSqlQuery& q, const QString& sql);

// The findings of the engine's integrity check of the attached database; empty when it is whole.
QStringList integrityProblems(Alias a);

// Closes the company database: every open query and model of it is closed, then it is detached.
void zamknijbaze();

}  // namespace store
