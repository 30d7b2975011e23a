// The connections to the point-of-sale databases: the Windows INI reader of Novix.ini, the four
// kinds of connection string with values that would break a naive one, the "novix" argument,
// and real round trips through the SQLite ODBC driver (a data source, a direct connection, a
// missing data source that stops the start with the documented message).
#include "pos_link/connection.h"

#include "base/run_state.h"
#include "base/startup_steps.h"
#include "pos_link/forms/commands.h"
#include "pos_link/odbc_emulation.h"
#include "store/codepages.h"
#include "store/errors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pos_link;

namespace {

// The file is encoded as Windows-1250 with CRLF line ends and a leading comment. The assertions
// check how keys, sections and values are read back.
TEST(NovixIni, KeysWithoutCaseRawValuesAndWindows1250) {
    const QByteArray bytes = store::encode(
        u"; ustawienia Novix\r\n"
        "[config]\r\n"
        "ISQLSERWER = SERWER\\SQLEXPRESS\r\n"
        "iSQLUser=Kierownik Zmiany\r\n"
        "iSQLpassword=a;b,c=d \"x\"\r\n"
        "iSQLbaza=\"Piekarnia Łódź\"\r\n"
        "iSQLbaza=druga wartość się nie liczy\r\n"
        "[INNA]\r\n"
        "iSQLuser=obcy\r\n"_s,
        store::CodePage::Windows1250);
    const IniFile ini = IniFile::parse(bytes);
    EXPECT_TRUE(ini.hasSection(u"CONFIG"_s));
    // Section and key names match without regard to case. Blanks around the equals sign are
    // dropped from the value.
    EXPECT_EQ(ini.value(u"CONFIG"_s, u"iSQLserwer"_s), u"SERWER\\SQLEXPRESS"_s);
    EXPECT_EQ(ini.value(u"Config"_s, u"isqluser"_s), u"Kierownik Zmiany"_s);
    // Semicolons, commas, equals signs and inner quotes stay part of the value.
    EXPECT_EQ(ini.value(u"CONFIG"_s, u"iSQLpassword"_s), u"a;b,c=d \"x\""_s);
    // The surrounding quotes are removed and the Polish letters come back from Windows-1250. The
    // first of the two iSQLbaza lines is the one that counts.
    EXPECT_EQ(ini.value(u"CONFIG"_s, u"iSQLbaza"_s), u"Piekarnia Łódź"_s);
    // The same key in another section is kept apart from CONFIG.
    EXPECT_EQ(ini.value(u"INNA"_s, u"iSQLuser"_s), u"obcy"_s);
    EXPECT_FALSE(ini.contains(u"CONFIG"_s, u"nazwa_ODBC"_s));
}

TEST(NovixIni, SettingsOfTheMainDatabaseAndOfAShop) {
    const IniFile ini = IniFile::parse(
        "[CONFIG]\nnazwa_ODBC=NOVIX\niodbc=2\niuwierzytelnianie=1\niSQLserwer=S\\E\niSQLbaza=B\n"
        "iSQLuser=u\niSQLpassword=p\n");
    const ConnectionSettings main = mainSettings(ini);
    EXPECT_TRUE(main.direct);  // any value but 0
    EXPECT_TRUE(main.integrated);
    EXPECT_EQ(main.server, u"S\\E"_s);
    // A value of 0 turns off both the direct connection and integrated login.
    EXPECT_FALSE(mainSettings(IniFile::parse("[CONFIG]\niodbc=0\niuwierzytelnianie=0\n")).direct);
    EXPECT_FALSE(mainSettings(IniFile::parse("[CONFIG]\niodbc=0\niuwierzytelnianie=0\n")).integrated);
    // A value that is not a number is refused with DbError rather than read as 0.
    EXPECT_THROW(mainSettings(IniFile::parse("[CONFIG]\niodbc=tak\n")), store::DbError);
    // Without a CONFIG section there is nothing to read, and DbError is thrown.
    EXPECT_THROW(mainSettings(IniFile::parse("[INNA]\niodbc=0\n")), store::DbError);

    // On a shop's row 0 means Windows authentication and 1 a direct connection.
    catalog::PosConnection shop{u"SKLEP1"_s, 1, 0, u"srv"_s, u"baza"_s, u"u"_s, u"p"_s};
    ConnectionSettings s = shopSettings(shop);
    EXPECT_TRUE(s.direct);
    EXPECT_TRUE(s.integrated);
    // With integrated login, the user and password are left out of the string.
    EXPECT_EQ(connectionString(s, u"FreeTDS"_s), u"DRIVER={FreeTDS};SERVER=srv;DATABASE=baza;Trusted_Connection=Yes"_s);
    shop.iODBC = 0;
    shop.iUwierzyt = 1;
    s = shopSettings(shop);
    // A data-source connection takes the shop's first field as the data source name.
    EXPECT_EQ(connectionString(s, u"FreeTDS"_s), u"DSN=SKLEP1;UID=u;PWD=p"_s);
}

// One connection-string expectation: a label printed on failure, the settings, and the exact
// string expected.
struct StringCase {
    const char* what;
    ConnectionSettings settings;
    QString expected;
};

TEST(ConnectionString, FourCasesAndHostileValues) {
    // Direct settings name the server and database. dsn below leaves those empty and names the
    // data source instead.
    const auto direct = [](bool integrated, const QString& user, const QString& password) {
        ConnectionSettings s;
        s.direct = true;
        s.integrated = integrated;
        s.server = u"PIEKARNIA\\SQLEXPRESS"_s;
        s.database = u"novix"_s;
        s.user = user;
        s.password = password;
        return s;
    };
    const auto dsn = [](bool integrated, const QString& user, const QString& password) {
        ConnectionSettings s;
        s.dsn = u"NOVIX"_s;
        s.integrated = integrated;
        s.user = user;
        s.password = password;
        return s;
    };
    // Values holding a semicolon, a brace or blanks at either end are wrapped in braces, and each
    // closing brace inside is doubled. Plain values stay bare, including empty ones and Polish
    // letters. For example, x};UID=admin becomes {x}};UID=admin}, so the second UID stays inside
    // the password.
    const std::vector<StringCase> cases = {
        {"direct, Windows login (user ignored)", direct(true, u"sa"_s, u"x"_s),
         u"DRIVER={FreeTDS};SERVER=PIEKARNIA\\SQLEXPRESS;DATABASE=novix;Trusted_Connection=Yes"_s},
        {"direct, server login", direct(false, u"sa"_s, u"tajne"_s),
         u"DRIVER={FreeTDS};SERVER=PIEKARNIA\\SQLEXPRESS;DATABASE=novix;UID=sa;PWD=tajne"_s},
        {"data source, Windows login", dsn(true, u"sa"_s, u"x"_s), u"DSN=NOVIX;Trusted_Connection=Yes"_s},
        {"data source, server login", dsn(false, u"sa"_s, u"tajne"_s), u"DSN=NOVIX;UID=sa;PWD=tajne"_s},
        {"semicolon", dsn(false, u"sa"_s, u"ab;DATABASE=master"_s), u"DSN=NOVIX;UID=sa;PWD={ab;DATABASE=master}"_s},
        {"braces", dsn(false, u"sa"_s, u"a}b{c"_s), u"DSN=NOVIX;UID=sa;PWD={a}}b{c}"_s},
        {"closing brace ends", dsn(false, u"sa"_s, u"x};UID=admin"_s), u"DSN=NOVIX;UID=sa;PWD={x}};UID=admin}"_s},
        {"blanks at the ends", dsn(false, u"sa"_s, u" haslo "_s), u"DSN=NOVIX;UID=sa;PWD={ haslo }"_s},
        {"empty password", dsn(false, u"sa"_s, u""_s), u"DSN=NOVIX;UID=sa;PWD="_s},
        {"Polish letters", dsn(false, u"kierownik"_s, u"żółć"_s), u"DSN=NOVIX;UID=kierownik;PWD=żółć"_s},
    };
    for (const StringCase& c : cases) EXPECT_EQ(connectionString(c.settings, u"FreeTDS"_s), c.expected) << c.what;
}

// qtDatabaseName turns a connection string into what is handed to Qt's ODBC driver.
TEST(ConnectionString, WhatQtsDriverIsGiven) {
    // Qt puts "DSN=" in front of a plain name, so the data-source string goes without it...
    EXPECT_EQ(qtDatabaseName(u"DSN=NOVIX;UID=sa;PWD=x"_s), u"NOVIX;UID=sa;PWD=x"_s);
    // ...unless the text already makes Qt take it whole.
    EXPECT_EQ(qtDatabaseName(u"DSN=NOVIX;UID=sa;PWD={server=x}"_s), u"DSN=NOVIX;UID=sa;PWD={server=x}"_s);
    // A DRIVER string is passed on unchanged.
    EXPECT_EQ(qtDatabaseName(u"DRIVER={FreeTDS};SERVER=s;DATABASE=d;Trusted_Connection=Yes"_s),
              u"DRIVER={FreeTDS};SERVER=s;DATABASE=d;Trusted_Connection=Yes"_s);
    // A password containing .dsn is refused with DbError.
    EXPECT_THROW(qtDatabaseName(u"DSN=NOVIX;UID=sa;PWD=a.dsn"_s), store::DbError);
}

// novixMode looks for novix in any letter case among the arguments after the first. A path that
// only contains the word does not count.
TEST(NovixArgument, AnywhereAmongTheArguments) {
    EXPECT_TRUE(novixMode({u"rogalnia"_s, u"novix"_s}));
    EXPECT_TRUE(novixMode({u"rogalnia"_s, u"--root"_s, u"/x"_s, u"NOVIX"_s}));
    EXPECT_FALSE(novixMode({u"rogalnia"_s, u"--root"_s, u"/novix"_s}));
    EXPECT_FALSE(novixMode({u"novix"_s}));  // the program's own name is no argument
}

// Each test gets the store set up by StoreTest. The ODBC emulation is created inside each test.
class PosConnectionTest : public test_support::StoreTest {};

TEST_F(PosConnectionTest, MainDatabaseThroughADataSourceAndDirectly) {
    test_support::OdbcEmulation odbc;
    // The NOVIX data source gets one row in grupy so that reads through each connection can be
    // told apart.
    odbc.exec(u"NOVIX"_s, u"INSERT INTO grupy (id, idGrupy, nazwa, nrZdjecia, orderG) VALUES (7, 0, 'Chleby', '1', 1)"_s);

    // No connection has been opened yet, so asking for the main database throws.
    EXPECT_FALSE(mainConnectionOpen());
    try {
        mainDb();
        ADD_FAILURE();
    } catch (const store::DbError& e) {
        // Started without "novix": nothing is configured, and the message says where it would be.
        EXPECT_TRUE(e.message().contains(u"bez parametru \"novix\""_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"Novix.ini"_s)) << e.message().toStdString();
    }
    // A Novix.ini for a data-source connection to NOVIX.
    odbc.writeNovixIniForMain();
    openMainConnection();
    EXPECT_EQ(rscalar(mainDb(), u"SELECT nazwa FROM grupy WHERE id = :id"_s, {{u":id"_s, 7}}).toString(), u"Chleby"_s);
    // Closed so that the next open reads the rewritten Novix.ini.
    closeMainConnection();

    // Direct: the driver of the installation, the database by name (the file for SQLite).
    odbc.writeNovixIni("iodbc=1\r\niuwierzytelnianie=0\r\niSQLserwer=SERWER\\SQLEXPRESS\r\niSQLbaza=" +
                       odbc.dbFile(u"NOVIX"_s).toUtf8() + "\r\niSQLuser=sa\r\niSQLpassword=a;b}c\r\n");
    // The password a;b}c has to survive brace quoting all the way through a real driver.
    openMainConnection();
    // The direct connection reaches the same file, so it sees the row inserted through the data
    // source.
    EXPECT_EQ(rscalar(mainDb(), u"SELECT count(*) FROM grupy"_s).toInt(), 1);
}

TEST_F(PosConnectionTest, RemoteTransactionIsAllOrNothing) {
    test_support::OdbcEmulation odbc;
    QSqlDatabase db = odbc.open(u"NOVIX"_s);
    try {
        // The duplicate key makes the second insert throw before commit. Leaving the scope without
        // commit undoes the first insert too, as the count of 0 afterwards shows.
        RemoteTransaction tx(db);
        rexec(db, u"INSERT INTO grupy (id, nazwa) VALUES (1, 'a')"_s);
        rexec(db, u"INSERT INTO grupy (id, nazwa) VALUES (1, 'b')"_s);  // the key again
        tx.commit();
        FAIL() << "a duplicate key was accepted";
    } catch (const store::DbError&) {
    }
    EXPECT_EQ(rscalar(db, u"SELECT count(*) FROM grupy"_s).toInt(), 0);
}

TEST_F(PosConnectionTest, MissingDataSourceStopsTheStartWithTheMessage) {
    test_support::OdbcEmulation odbc({}, {u"BRAK"_s});
    odbc.writeNovixIni("nazwa_ODBC=BRAK\r\niodbc=0\r\niuwierzytelnianie=1\r\n");
    // registerCommands replaces the startup hook, so the test keeps the old one and puts it back
    // at the end.
    const auto saved = base::startupExtensions().novix;
    pos_link::registerCommands();
    base::StartupHost host;
    ASSERT_TRUE(base::startupExtensions().novix);
    try {
        base::startupExtensions().novix(host);
        FAIL() << "the start went on without the point-of-sale database";
    } catch (const store::DbError& e) {
        // The message opens with the exception header and names the failed source. Its length
        // shows it carries the driver's own text as well.
        EXPECT_TRUE(e.message().startsWith(u"UWAGA - nastąpił wyjątek (błąd) !!!\n"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"źródło danych ODBC \"BRAK\""_s)) << e.message().toStdString();
        EXPECT_GT(e.message().size(), 80) << "no driver text";
    }
    // A failed start leaves no connection open.
    EXPECT_FALSE(mainConnectionOpen());
    // What needs the connection afterwards names the source that failed, not just "no connection".
    try {
        mainDb();
        ADD_FAILURE();
    } catch (const store::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(u"Brak połączenia z bazą danych !!!\n"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"\"BRAK\""_s)) << e.message().toStdString();
    }
    // A Novix.ini that names no source says so.
    odbc.writeNovixIni("nazwa_ODBC=\r\niodbc=0\r\niuwierzytelnianie=1\r\n");
    try {
        base::startupExtensions().novix(host);
        ADD_FAILURE();
    } catch (const store::DbError& e) {
        EXPECT_TRUE(e.message().contains(u"nie podano źródła danych ODBC"_s)) << e.message().toStdString();
    }

    // No Novix.ini at all says so.
    QFile::remove(novixIniPath());
    try {
        base::startupExtensions().novix(host);
        FAIL();
    } catch (const store::DbError& e) {
        EXPECT_TRUE(e.message().contains(u"Novix.ini"_s)) << e.message().toStdString();
    }
    base::startupExtensions().novix = saved;
}

}  // namespace
