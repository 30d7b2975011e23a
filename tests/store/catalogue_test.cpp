// The schema catalogue: every documented table is declared, blank databases hold it, and an
// older database is brought up to it at open.
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/paths.h"
#include "support/fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

using namespace store;

namespace {

// Splits a space-separated list into names; SkipEmptyParts drops the empty pieces that a doubled
// or trailing space would give, so each entry is a real table name.
QStringList names(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The full list of tables of the installation: the company database, the company register
// and the scratch database.
const QStringList kCompany = names(
    "akonto banki cennikspec ciasta dok_dowod poz_dowod dok_fakt poz_fakt dok_inw poz_inw dok_prd poz_prd "
    "dok_prr poz_prr dok_raptr dok_trans dok_ww poz_ww dok_zak poz_zak dokumenty pozsumy handlowcy historia "
    "kalkkp koszty kierowcy konfig konfigprn kontrah kontrhand kontrtow numery numery_fa opakowania pkwiu "
    "platnosci polish polishcode receptury poz_rec poz_rec_c rejfakt szarze towary trasy trasytmp utargi "
    "uzytkownicy zamowienia zamow_week zamowienia1 zamowienia2 zamowienia3 zamowienia4 zamowienia5 "
    "zamowienia6 zamowienia7");
// The register alias holds a single table, which the next test pairs with Alias::Konfig.
const QStringList kRegister = names("firmy");
const QStringList kScratch = names(
    "pozdowtmp dokdowtmp ddzamtmp1 fatmp1 fatmp2 fatmp3 fatmp4 famintmp zwrotyfatmp1 zwrotyfatmp2 poz_wwtmp "
    "poz_zaktmp poz_inwtmp stanpartii splata cennikspectmp cenniktmp receptury_tmp poz_rec_tmp prdtmp1 prdtmp2 "
    "prdtmp3 prdtmp4 pozycje_tmp pozycje_tmp_1 pozycje_tmp_2 pozycje_tmp_3 pozycje_tmp_4 wyroby_exp rej_tmp "
    "rej_ww_tmp dok_tmp poz_tmp dekrettmp zestkier1 zestkier2 zamowienia_tmp zamExcel brakinr trasytmp");

// For each alias the list is walked name by name. ASSERT_NE stops at the first undeclared table,
// because t is dereferenced right after, and its message prints alias.name. A declared table with
// no columns fails too.
TEST(Catalogue, HoldsEveryDocumentedTableUnderItsAlias) {
    const std::pair<Alias, QStringList> expected[] = {
        {Alias::Tarn, kCompany}, {Alias::Konfig, kRegister}, {Alias::Tarntmp, kScratch}};
    for (const auto& [alias, list] : expected) {
        for (const QString& name : list) {
            const Table* t = findTable(alias, name);
            ASSERT_NE(t, nullptr) << qPrintable(aliasName(alias) + QLatin1Char('.') + name);
            EXPECT_FALSE(t->columns.empty()) << qPrintable(name);
        }
    }
}

// Checks every catalogue entry for duplicates and shape. Table names and column names are both
// compared lowercased, so two declarations that differ only in case count as the same name.
TEST(Catalogue, DeclarationsAreWellFormed) {
    QSet<QString> seen;
    for (const Table& t : catalogue()) {
        const QString key = t.qualified().toLower();
        EXPECT_FALSE(seen.contains(key)) << "declared twice: " << qPrintable(key);
        seen.insert(key);
        QSet<QString> cols;
        for (const Column& c : t.columns) {
            EXPECT_FALSE(cols.contains(c.name.toLower())) << qPrintable(t.name + QLatin1Char('.') + c.name);
            cols.insert(c.name.toLower());
            // Only Char and Numeric columns must carry a positive width. Dates, logicals and the
            // rest are declared without one, e.g. D("data") and L("ceny") in the next test.
            if (c.kind == Kind::Char || c.kind == Kind::Numeric) {
                EXPECT_GT(c.width, 0) << qPrintable(t.name + QLatin1Char('.') + c.name);
            }
            EXPECT_LE(c.name.size(), 10) << "a dBase field name holds 10 characters: " << qPrintable(t.name + QLatin1Char('.') + c.name);
            // The catalogue adds the row key column itself, so a declared column of that name
            // would clash with it. The name is lowercased here like the others.
            EXPECT_NE(c.name.toLower(), QLatin1String(kRowKey)) << "the row key is the catalogue's own: " << qPrintable(t.name);
        }
        // An index naming a column the table does not declare could not be created; t.column
        // returns nullptr for such a name.
        for (const Index& ix : t.indexes)
            for (const QString& c : ix.columns)
                EXPECT_NE(t.column(c), nullptr) << "index on a missing column " << qPrintable(t.name + QLatin1Char('.') + c);
    }
}

// Each case pairs a value with the expected refusal text, or nullptr when it fits. Widths count
// characters, not bytes: "ŻÓŁWIE" has six letters and fails C(5), while "ABCDE" fits. For N(8,2)
// the whole printed form counts: 99999.99 and -9999.99 take eight places, -99999.99 takes nine,
// and 99999.999 rounds to 100000.00 at two decimals and is refused showing the rounded value. A
// non-empty caption replaces the column name in the message, and a null value fits.
TEST(Catalogue, AValueIsCheckedAgainstItsDeclaredColumn) {
    const struct {
        Column column;
        QVariant value;
        const char* caption;
        const char* refusal;  // nullptr: fits
    } cases[] = {
        {C("kod", 5), u"ABCDE"_s, "", nullptr},
        {C("kod", 5), u"ABCDEF"_s, "", "Pole: kod - może mieć najwyżej 5 znaków !!!"},
        {C("kod", 5), u"ŻÓŁWIE"_s, "skrót", "Pole: skrót - może mieć najwyżej 5 znaków !!!"},
        {N("cena", 8, 2), 99999.99, "", nullptr},
        {N("cena", 8, 2), -9999.99, "", nullptr},  // the sign takes a place
        {N("cena", 8, 2), -99999.99, "", "Pole: cena - wartość -99999.99 jest za duża !!!"},
        {N("cena", 8, 2), 99999.999, "", "Pole: cena - wartość 100000.00 jest za duża !!!"},
        {N("cena", 8, 2), u"dużo"_s, "cena", "Pole: cena - niepoprawna liczba !!!"},
        {N("ilosc", 3), 999, "", nullptr},
        {N("ilosc", 3), 1000, "", "Pole: ilosc - wartość 1000 jest za duża !!!"},
        {C("kod", 5), QVariant(), "", nullptr},
        {D("data"), u"2026-03-05"_s, "", nullptr},
        {L("ceny"), 1, "", nullptr},
    };
    for (const auto& c : cases) {
        // With an empty caption, the expected messages above name the column instead.
        const std::optional<Refusal> r = widthRefusal(c.column, c.value, QString::fromUtf8(c.caption));
        SCOPED_TRACE(qPrintable(c.column.name + QLatin1Char(' ') + c.value.toString()));
        // ASSERT rather than EXPECT, because r is dereferenced below whenever it holds a refusal.
        ASSERT_EQ(r.has_value(), c.refusal != nullptr);
        if (r) {
            EXPECT_EQ(r->message(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(r->field, c.column.name);  // the cursor goes to the column's field
        }
    }
}

// columnWidth reads the declared width of towary.nazwa, so the test follows the catalogue rather
// than a fixed number. A string of exactly that many characters passes checkWidth, and one more
// character throws Refusal.
TEST(Catalogue, TheWidthCheckRefusesAndTheLookUpNamesWhatIsMissing) {
    const int width = columnWidth(Alias::Tarn, u"towary"_s, u"nazwa"_s);
    ASSERT_GT(width, 0);
    EXPECT_NO_THROW(checkWidth(Alias::Tarn, u"towary"_s, u"nazwa"_s, QString(width, QLatin1Char('x'))));
    EXPECT_THROW(checkWidth(Alias::Tarn, u"towary"_s, u"nazwa"_s, QString(width + 1, QLatin1Char('x'))),
                 Refusal);
    // A name the catalogue does not declare is a slip of the program: an error, not a refusal.
    for (const auto& [table, column] : {std::pair{"towary", "brak"}, std::pair{"brak", "nazwa"}}) {
        // Each pair names an undeclared column or an undeclared table. The call must end in the
        // DbError branch, whose message names the table. Returning normally, or landing in the
        // Refusal branch, fails the test.
        try {
            columnWidth(Alias::Tarn, QString::fromLatin1(table), QString::fromLatin1(column));
            ADD_FAILURE() << table << "." << column;
        } catch (const Refusal&) {
            ADD_FAILURE() << "a refusal for " << table << "." << column;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(table))) << qPrintable(e.message());
        }
    }
}

// Store-backed tests reuse the StoreTest fixture, which supplies the exec, scalar and root_ used
// below.
class SchemaTest : public test_support::StoreTest {};

// Each alias database is attached under its alias name, so sqlite_master qualified by that name
// lists only that database's tables. Every declared table must be there, and the stored version
// must equal kSchemaVersion.
TEST_F(SchemaTest, BlankDatabasesHoldTheirAliasTables) {
    for (Alias a : kAllAliases) {
        QSet<QString> have;
        QSqlQuery q = exec(u"SELECT name FROM %1.sqlite_master WHERE type = 'table'"_s.arg(aliasName(a)));
        while (q.next()) have.insert(q.value(0).toString());
        for (const Table* t : tablesOf(a)) EXPECT_TRUE(have.contains(t->name)) << qPrintable(t->qualified());
        EXPECT_EQ(schemaVersion(a), kSchemaVersion);
    }
}

TEST_F(SchemaTest, OlderDatabaseGetsMissingTablesColumnsAndIndexesAtOpen) {
    const Table* towary = findTable(Alias::Tarn, u"towary"_s);
    ASSERT_NE(towary, nullptr);
    ASSERT_GE(towary->columns.size(), 2u);
    // The last declared column is the one the shrunken table below lacks, so the upgrade must add
    // it. At least two columns are asserted so that it differs from the kept first column.
    const QString lastCol = towary->columns.back().name;
    // Make an "older" database: a table with only its first column, holding a row,
    // another table gone, every index gone and the version at 0.
    exec(u"DROP TABLE tarn.towary"_s);
    // The table is recreated with only its first declared column and then given a row, so the
    // upgrade has to add columns in place and keep rows.
    exec(u"CREATE TABLE tarn.towary (\"%1\" TEXT)"_s.arg(towary->columns.front().name));
    exec(u"INSERT INTO tarn.towary VALUES ('00001')"_s);
    exec(u"DROP TABLE tarn.historia"_s);
    // Version 0 marks the file as older, so the next attach runs the upgrade.
    exec(u"PRAGMA tarn.user_version = 0"_s);
    // Detaching and attaching again makes the open path do the upgrade, not the connection that is
    // already running.
    Db::detach(Alias::Tarn);

    Db::attach(Alias::Tarn, false);
    EXPECT_EQ(schemaVersion(Alias::Tarn), kSchemaVersion);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.towary"_s).toInt(), 1);
    // The added last column holds NULL for the old row.
    EXPECT_TRUE(scalar(u"SELECT \"%1\" FROM tarn.towary"_s.arg(lastCol)).isNull());
    // The dropped historia comes back, empty.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.historia"_s).toInt(), 0);
    // Each declared index must exist again under the name indexName gives it.
    for (const Index& ix : towary->indexes)
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.sqlite_master WHERE name = :n"_s,
                         {{u"n"_s, towary->indexName(ix)}})
                      .toInt(),
                  1);
}

// retiredIndexes lists index names the catalogue no longer creates. When an older file still has
// one, the open must drop it while keeping the table's rows.
TEST_F(SchemaTest, AnIndexAWiderOneReplacedIsDroppedAtOpenAndItsRowsKept) {
    const Table* historia = findTable(Alias::Tarn, u"historia"_s);
    ASSERT_NE(historia, nullptr);
    ASSERT_FALSE(historia->retiredIndexes.isEmpty());
    const QString old = historia->retiredIndexes.front();
    // Counts index entries with exactly that name in the tarn schema; one means the index is
    // present.
    auto indexExists = [](const QString& name) {
        return scalar(u"SELECT COUNT(*) FROM tarn.sqlite_master WHERE type = 'index' AND name = :n"_s,
                      {{u"n"_s, name}})
                   .toInt() == 1;
    };
    // A database of the earlier version: the narrow lot index in place of the wide one.
    exec(u"INSERT INTO tarn.historia (id, typ, indeks, partia, ilosc, stanpartii, fifo) "
         "VALUES (1, 'ZA', '00001', 'L1', 5, 5, 1)"_s);
    // Drops the declared indexes of more than three columns, then creates the retired narrow one
    // under its old name, which gives the earlier layout.
    for (const Index& ix : historia->indexes)
        if (ix.columns.size() > 3) exec(u"DROP INDEX tarn.\"%1\""_s.arg(historia->indexName(ix)));
    exec(u"CREATE INDEX tarn.\"%1\" ON historia (indeks, partia, id)"_s.arg(old));
    Db::detach(Alias::Tarn);

    Db::attach(Alias::Tarn, false);
    EXPECT_FALSE(indexExists(old));
    for (const Index& ix : historia->indexes) EXPECT_TRUE(indexExists(historia->indexName(ix)));
    // The row written before the upgrade still reads back with its stock value.
    EXPECT_EQ(scalar(u"SELECT stanpartii FROM tarn.historia WHERE indeks = '00001' AND partia = 'L1'"_s).toInt(), 5);
}

// The key, type and primary-key flag of the row key column of a table; empty when it has none.
QString rowKeyOf(const QString& schema, const QString& table) {
    return scalar(u"SELECT type || ' pk=' || pk FROM pragma_table_info(:t, '%1') WHERE name = :k"_s.arg(schema),
                  {{u"t"_s, table}, {u"k"_s, QString::fromLatin1(kRowKey)}})
        .toString();
}

// Each result row becomes its cells joined by '|', with NULL cells turning into empty text. Whole
// tables can then be compared as string lists.
QStringList rows(const QString& sql) {
    QStringList out;
    QSqlQuery q = exec(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Every table of every alias must carry the row key as a single INTEGER primary key.
TEST_F(SchemaTest, EveryTableHasTheRowKeyAsItsPrimaryKey) {
    for (Alias a : kAllAliases)
        for (const Table* t : tablesOf(a)) EXPECT_EQ(rowKeyOf(aliasName(a), t->name), u"INTEGER pk=1"_s) << qPrintable(t->qualified());
}

// The inserts give rowids 1 to 4 and the delete removes rowid 2, leaving 1, 3 and 4. The rebuild
// must keep exactly these numbers as id_w, keep the unknown column stara, and add the declared
// opis as NULL.
TEST_F(SchemaTest, AnOlderTableIsRebuiltAroundTheRowKeyKeepingEveryRowAndColumn) {
    // An older pkwiu: two declared columns and one the catalogue does not know, no row key; rows
    // written, one deleted in the middle (so the rowids have a gap), an index of its own.
    exec(u"DROP TABLE tarn.pkwiu"_s);
    exec(u"CREATE TABLE tarn.pkwiu (\"pkwiu\" TEXT, \"vat\" TEXT, \"stara\" INTEGER)"_s);
    exec(u"CREATE INDEX tarn.pkwiu_stara ON pkwiu (stara)"_s);
    for (const char* v : {"('10.71', '5', 1)", "('10.72', '8', 2)", "('10.73', '23', 3)", "('10.74', 'zw', 4)"})
        exec(u"INSERT INTO tarn.pkwiu (pkwiu, vat, stara) VALUES %1"_s.arg(QLatin1String(v)));
    exec(u"DELETE FROM tarn.pkwiu WHERE pkwiu = '10.72'"_s);
    // Version 1 marks the file for the upgrade at the next attach.
    exec(u"PRAGMA tarn.user_version = 1"_s);
    Db::detach(Alias::Tarn);

    Db::attach(Alias::Tarn, false);
    EXPECT_EQ(schemaVersion(Alias::Tarn), kSchemaVersion);
    EXPECT_EQ(rowKeyOf(u"tarn"_s, u"pkwiu"_s), u"INTEGER pk=1"_s);
    // Every row with its old rowid as its key, in the old order; the unknown column kept; the
    // declared column the older table lacked added empty.
    EXPECT_EQ(rows(u"SELECT id_w, pkwiu, vat, stara, opis IS NULL FROM tarn.pkwiu ORDER BY id_w"_s),
              (QStringList{u"1|10.71|5|1|1"_s, u"3|10.73|23|3|1"_s, u"4|10.74|zw|4|1"_s}));
    // The catalogue's indexes are made again; a new row takes the next key.
    const Table* pkwiu = findTable(Alias::Tarn, u"pkwiu"_s);
    ASSERT_NE(pkwiu, nullptr);
    for (const Index& ix : pkwiu->indexes)
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.sqlite_master WHERE name = :n"_s,
                         {{u"n"_s, pkwiu->indexName(ix)}})
                      .toInt(),
                  1);
    // With keys 1, 3 and 4 present, SQLite gives an INTEGER PRIMARY KEY insert the largest key
    // plus one, which is 5. The gap at 2 is not reused.
    EXPECT_EQ(exec(u"INSERT INTO tarn.pkwiu (pkwiu) VALUES ('10.75')"_s).lastInsertId().toLongLong(), 5);
}

// pkwiu has a TEXT column named id_w that is not a key, so its rebuild must fail. numery_fa,
// rebuilt earlier in the same upgrade, must end as before. banki, which the upgrade would create,
// must stay absent, and the version must stay 1.
TEST_F(SchemaTest, AFailedRebuildLeavesTheOlderTableAsItWas) {
    // A table that already has a column of the row key's name which is not its key cannot be
    // rebuilt: the upgrade stops and nothing of it stays - not the table rebuilt before it, not
    // the table it would have made.
    exec(u"DROP TABLE tarn.numery_fa"_s);
    exec(u"CREATE TABLE tarn.numery_fa (\"typ\" TEXT, \"numer\" INTEGER, \"separator\" TEXT)"_s);
    exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 7, 'SYSTEM')"_s);
    exec(u"DROP TABLE tarn.pkwiu"_s);
    exec(u"CREATE TABLE tarn.pkwiu (\"pkwiu\" TEXT, \"id_w\" TEXT)"_s);
    exec(u"INSERT INTO tarn.pkwiu (pkwiu, id_w) VALUES ('10.71', 'x')"_s);
    exec(u"DROP TABLE tarn.banki"_s);  // would be made by the same upgrade
    exec(u"PRAGMA tarn.user_version = 1"_s);
    Db::detach(Alias::Tarn);
    // The failure surfaces from attach as a DbError. The second detach clears whatever attach left
    // behind before the file is opened elsewhere.
    EXPECT_THROW(Db::attach(Alias::Tarn, false), DbError);
    Db::detach(Alias::Tarn);
    {
        // A separately named connection reads the file directly, outside the store. It lives
        // inside this block so that it and its query are destroyed before removeDatabase, as Qt
        // requires.
        QSqlDatabase side = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"rebuild_check"_s);
        side.setDatabaseName(root_.companyDir() + u"/tarn.sqlite"_s);
        ASSERT_TRUE(side.open());
        QSqlQuery q(side);
        ASSERT_TRUE(q.exec(u"SELECT pkwiu || '|' || id_w FROM pkwiu"_s));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"10.71|x"_s);
        ASSERT_TRUE(q.exec(u"SELECT group_concat(name) FROM pragma_table_info('numery_fa')"_s));
        ASSERT_TRUE(q.next());
        // numery_fa keeps exactly its three columns, with no row key column added.
        EXPECT_EQ(q.value(0).toString(), u"typ,numer,separator"_s);
        ASSERT_TRUE(q.exec(u"SELECT typ || numer || separator FROM numery_fa"_s));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"FA7SYSTEM"_s);
        ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'banki'"_s));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        ASSERT_TRUE(q.exec(u"PRAGMA user_version"_s));
        ASSERT_TRUE(q.next());
        // The version is still 1, so the next open tries the upgrade again.
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(u"rebuild_check"_s);
}

// VACUUM may renumber plain rowids, but id_w as the INTEGER PRIMARY KEY keeps its values. The gap
// left by deleting key 2 must therefore survive both VACUUM in place and VACUUM INTO a copy.
TEST_F(SchemaTest, RowKeysSurviveVacuumAndACopy) {
    for (const char* s : {"10.71", "10.72", "10.73"})
        exec(u"INSERT INTO tarn.pkwiu (pkwiu) VALUES (:s)"_s, {{u"s"_s, QString::fromLatin1(s)}});
    exec(u"DELETE FROM tarn.pkwiu WHERE pkwiu = '10.72'"_s);
    const QStringList before = rows(u"SELECT id_w, pkwiu FROM tarn.pkwiu ORDER BY id_w"_s);
    ASSERT_EQ(before, (QStringList{u"1|10.71"_s, u"3|10.73"_s}));
    exec(u"VACUUM tarn"_s);
    EXPECT_EQ(rows(u"SELECT id_w, pkwiu FROM tarn.pkwiu ORDER BY id_w"_s), before);
    const QString copy = root_.root() + u"/kopia.sqlite"_s;
    exec(u"VACUUM tarn INTO :f"_s, {{u"f"_s, copy}});
    // The copy is attached beside the store so it can be read through the same connection, then
    // detached.
    exec(u"ATTACH DATABASE :f AS kopia"_s, {{u"f"_s, copy}});
    EXPECT_EQ(rows(u"SELECT id_w, pkwiu FROM kopia.pkwiu ORDER BY id_w"_s), before);
    exec(u"DETACH DATABASE kopia"_s);
}

// Opening a database that is already at the current version must change neither its bytes nor its
// modification time.
TEST_F(SchemaTest, UpToDateDatabaseIsNotWritten) {
    const QString file = root_.companyDir() + u"/tarn.sqlite"_s;
    // Detaching first closes the file, so the bytes and time read are what is on disk.
    Db::detach(Alias::Tarn);
    const auto before = QFileInfo(file).lastModified();
    const QByteArray bytes = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Db::attach(Alias::Tarn, false);
    Db::detach(Alias::Tarn);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(QFileInfo(file).lastModified(), before);
}

}  // namespace
