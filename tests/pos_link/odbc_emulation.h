#pragma once
// The point-of-sale databases as the tests see them: SQLite files reached through the SQLite
// ODBC driver by data source names of a temporary odbc.ini (NoCreat=1, so a missing file is an
// unreachable server), the tables made by the same DDL file the bakery gets.
#include "support/fixture.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace test_support {

class OdbcEmulation {
public:
    // Data sources NOVIX (the main database) and one per name in `shops`; names in `absent` get a
    // data source whose file does not exist.
    explicit OdbcEmulation(const QStringList& shops = {}, const QStringList& absent = {});
    ~OdbcEmulation();
    QString dbFile(const QString& dsn) const;
    QString odbcIni() const;
    // Novix.ini of the installation root pointing at the main data source.
    void writeNovixIni(const QByteArray& configSection) const;
    void writeNovixIniForMain() const;

    // Direct SQL on a database (through ODBC as well), for arranging and checking.
    QSqlDatabase open(const QString& dsn) const;
    void exec(const QString& dsn, const QString& sql, const QVariantMap& params = {}) const;
    QList<QVariantMap> rows(const QString& dsn, const QString& sql, const QVariantMap& params = {}) const;

private:
    QTemporaryDir dir_;
    QByteArray oldOdbcIni_;
};

// Runs the statements of the DDL file on an open connection.
void createNovixTables(QSqlDatabase db);

}  // namespace test_support
