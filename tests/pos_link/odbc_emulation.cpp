/*
 * Sets up point-of-sale databases for tests as SQLite files reached through the SQLite ODBC
 * driver. The constructor writes an empty file for NOVIX and for each shop, and an odbc.ini
 * section for those names and for the absent ones. It points ODBCINI at that file and names the
 * same driver in rogal.ini for direct connections. It then opens each present source, runs the DDL
 * script and closes it again. open caches connections under "emulation_" plus the name, and exec
 * and rows go through it. The destructor closes those connections and restores ODBCINI.
 */
#include "pos_link/odbc_emulation.h"

#include "pos_link/connection.h"
#include "store/paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace test_support {

namespace {

// Parent directories are created first. A failed open only records a non-fatal gtest failure, so
// the test goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(data);
}

}  // namespace

// ASSERT_TRUE inside a void helper returns from this function only, not from the calling test.
void createNovixTables(QSqlDatabase db) {
    QFile f(QStringLiteral(ROGAL_SOURCE_DIR) + u"/src/pos_link/novix_tables.sql"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    pos_link::runScript(db, QString::fromUtf8(f.readAll()));
}

OdbcEmulation::OdbcEmulation(const QStringList& shops, const QStringList& absent) {
    // qgetenv gives a null QByteArray when the variable is unset, which the destructor tells apart
    // from a set but empty value.
    oldOdbcIni_ = qgetenv("ODBCINI");
    QByteArray ini;
    // Example: "SKLEP1" adds "[SKLEP1]" with Database=<dir>/sklep1.db. NoCreat=1 keeps the driver
    // from creating a missing file, so a name without a file cannot be opened.
    const auto source = [&](const QString& dsn) {
        ini += "[" + dsn.toUtf8() + "]\nDriver=SQLite3\nDatabase=" + dbFile(dsn).toUtf8() +
               "\nNoCreat=1\nTimeout=15000\n\n";
    };
    // NOVIX is always present and comes first.
    const QStringList present = QStringList{u"NOVIX"_s} + shops;
    for (const QString& dsn : present) {
        source(dsn);
        writeFile(dbFile(dsn), {});
    }
    // Absent names get a section but no file.
    for (const QString& dsn : absent) source(dsn);
    writeFile(odbcIni(), ini);
    qputenv("ODBCINI", odbcIni().toUtf8());
    // Direct connections go through the same driver.
    writeFile(store::Paths::iniFile(u"rogal.ini"_s), "[NOVIX]\nsterownik=SQLite3\n");
    // The inner block drops the QSqlDatabase handle before closeRemote removes the named
    // connection, so no handle is left in use.
    for (const QString& dsn : present) {
        {
            QSqlDatabase db = open(dsn);
            createNovixTables(db);
        }
        pos_link::closeRemote(u"emulation_"_s + dsn);
    }
}

OdbcEmulation::~OdbcEmulation() {
    pos_link::closeMainConnection();
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(u"emulation_"_s)) pos_link::closeRemote(name);
    // Null means the variable was unset at construction, so it is removed rather than set to
    // empty.
    if (oldOdbcIni_.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", oldOdbcIni_);
}

// The name is lowercased, so "NOVIX" maps to novix.db inside dir_.
QString OdbcEmulation::dbFile(const QString& dsn) const { return dir_.filePath(dsn.toLower() + u".db"_s); }
QString OdbcEmulation::odbcIni() const { return dir_.filePath(u"odbc.ini"_s); }

// The config is appended as given, so callers supply their own CRLF line ends.
void OdbcEmulation::writeNovixIni(const QByteArray& config) const {
    writeFile(pos_link::novixIniPath(), "[CONFIG]\r\n" + config);
}

void OdbcEmulation::writeNovixIniForMain() const {
    writeNovixIni("nazwa_ODBC=NOVIX\r\niodbc=0\r\niuwierzytelnianie=1\r\n");
}

// An already registered "emulation_" connection is reused. Otherwise one is opened by DSN with
// integrated set, under the same name the constructor and destructor close.
QSqlDatabase OdbcEmulation::open(const QString& dsn) const {
    const QString name = u"emulation_"_s + dsn;
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    pos_link::ConnectionSettings s;
    s.dsn = dsn;
    s.integrated = true;
    return pos_link::openRemote(name, s);
}

void OdbcEmulation::exec(const QString& dsn, const QString& sql, const QVariantMap& params) const {
    pos_link::rexec(open(dsn), sql, params);
}

QList<QVariantMap> OdbcEmulation::rows(const QString& dsn, const QString& sql, const QVariantMap& params) const {
    return pos_link::rrows(open(dsn), sql, params);
}

}  // namespace test_support
