#pragma once
// The connections to the point-of-sale system's SQL databases, through ODBC: the program-wide
// connection to the main database (opened at start in the "novix" mode from Novix.ini, section
// CONFIG), and short-lived connections to a shop's database made from the shop's contractor row.
// Remote SQL is plain and portable (the server is MS SQL Server in the bakery), each query is
// read to its end before the next one, and every multi-row write runs in one RemoteTransaction.
#include "catalog/contractors.h"
#include "pos_link/ini_file.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

namespace pos_link {

// "UWAGA - nastąpił wyjątek (błąd) !!!": the start of the message of a failed remote operation.
inline constexpr char kMsgWyjatek[] = "UWAGA - nastąpił wyjątek (błąd) !!!";
inline constexpr char kMsgBrakPolaczenia[] = "Brak połączenia z bazą danych !!!";

// A connection, however it is configured.
struct ConnectionSettings {
    bool direct = false;      // by server and database name, not through an ODBC data source
    bool integrated = false;  // Windows authentication: no user name or password is sent
    QString dsn;
    QString server;
    QString database;
    QString user;
    QString password;
    bool operator==(const ConnectionSettings&) const = default;
};

// Section CONFIG of Novix.ini: iodbc other than 0 connects directly, iuwierzytelnianie 1 is
// Windows authentication. A number key that holds no number is refused (store::DbError).
ConnectionSettings mainSettings(const IniFile& novixIni);
// A shop's contractor row: iODBC 1 connects directly, iUwierzyt 0 is Windows authentication
// (the opposite numbering of the ini's key).
ConnectionSettings shopSettings(const catalog::PosConnection& c);

// A value as an ODBC connection string holds it: as it is when plain, else in braces with "}"
// doubled (a value with ";", "{", "}", "=" or blanks at its ends).
QString odbcValue(const QString& v);
// The ODBC connection string of the four cases (data source or direct, Windows or server login).
// `driver` is the ODBC driver of direct connections.
QString connectionString(const ConnectionSettings& s, const QString& driver);
// What Qt's ODBC driver must be given as the database name so that it uses `connectionString`
// exactly as it is (it adds "DSN=" in front of a name that does not look like a full string).
// Throws store::DbError for the one string it cannot pass on (".dsn" without "DRIVER="/"SERVER=").
QString qtDatabaseName(const QString& connectionString);

// The ODBC driver of direct connections: rogal.ini, section NOVIX, key sterownik ("FreeTDS").
QString odbcDriver();
// Seconds a connection attempt may take before it gives up (an unreachable shop must not
// freeze the window).
inline constexpr int kLoginTimeout = 10;

// Opens a connection under `name` (an open one of that name is closed first). Throws
// store::DbError with the driver's text when it cannot be opened.
QSqlDatabase openRemote(const QString& name, const ConnectionSettings& s);
void closeRemote(const QString& name);

// The main database. openMainConnection reads Novix.ini and connects; throws store::DbError with
// "UWAGA - nastąpił wyjątek (błąd) !!!" and the reason, naming the data source it tried. mainDb()
// throws store::Refusal "Brak połączenia z bazą danych !!!" when the connection is not open,
// followed by why: the program was started without "novix" (nothing is configured), or which
// source failed and the driver's text. closeMainConnection forgets the last attempt.
void openMainConnection();
bool mainConnectionOpen();
QSqlDatabase mainDb();
void closeMainConnection();
// The path of Novix.ini.
QString novixIniPath();
// True when "novix" is among the program's arguments (any position, any case).
bool novixMode(const QStringList& arguments);

// Runs a remote statement with named parameters; throws store::DbError with the driver's text.
QSqlQuery rexec(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});
// All rows of a remote query, read to the end (column name -> value).
QList<QVariantMap> rrows(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});
QVariant rscalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// Runs a script of statements each ended by ";" at the end of a line ("--" lines are comments),
// as the tables' DDL file is written. Throws store::DbError naming the failing statement.
void runScript(const QSqlDatabase& db, const QString& script);

// One remote transaction: begun at construction, rolled back unless committed.
class RemoteTransaction {
public:
    explicit RemoteTransaction(QSqlDatabase db);
    ~RemoteTransaction();
    RemoteTransaction(const RemoteTransaction&) = delete;
    RemoteTransaction& operator=(const RemoteTransaction&) = delete;
    void commit();

private:
    QSqlDatabase db_;
    bool done_ = false;
};

}  // namespace pos_link
