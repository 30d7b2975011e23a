// The SQL of the domain runs on SQLite and PostgreSQL alike, so that a bakery with many
// workstations can move to a database server without rewriting it: schema-qualified tables,
// named parameters, rows addressed by their row key, no SQLite-only syntax or functions, and the
// engine's own commands (transactions, pragmas, copies) behind store/.
#include "structure/source_scan.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using test_support::Literal;
using test_support::literalsOf;
using test_support::SourceFile;
using test_support::sourceFiles;

// A text counts as SQL when it holds a keyword of a statement (upper case, as the code writes SQL).
bool isSql(const QString& text) {
    static const QRegularExpression rx(uR"(\b(SELECT|INSERT INTO|UPDATE|DELETE FROM|FROM|WHERE|ORDER BY|JOIN|PRAGMA|VACUUM|ATTACH|DETACH|BEGIN|COMMIT|)"
        R"(ROLLBACK|SAVEPOINT|CREATE|ALTER|DROP|REPLACE INTO)\b)"_s);
    return rx.match(text).hasMatch();
}

struct Rule {
    const char* what;
    QRegularExpression rx;
};

const std::vector<Rule>& rules() {
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const std::vector<Rule> r{
        {"INSERT OR ... / REPLACE INTO (SQLite's conflict clauses)", QRegularExpression(uR"(\bINSERT\s+OR\b|\bREPLACE\s+INTO\b)"_s, ci)},
        {"rowid (rows are addressed by the row key id_w)", QRegularExpression(uR"(\b(_?rowid_?|oid)\b)"_s, ci)},
        {"a function SQLite alone has",
         QRegularExpression(uR"(\b(printf|format|ifnull|iif|instr|julianday|strftime|datetime|date|time|unixepoch|)"
                                           R"(group_concat|total|typeof|glob|last_insert_rowid|changes|total_changes|)"
                                           R"(unicode|char|hex|unhex|quote|randomblob|zeroblob|likelihood|likely|unlikely|)"
                                           R"(soundex|load_extension|sqlite_\w+|json\w*|pragma_\w+)\s*\()"_s,
                            ci)},
        {"min/max of several values (LEAST/GREATEST elsewhere)",
         QRegularExpression(uR"(\b(min|max)\s*\((?:[^(),]|\([^()]*\))*,)"_s, ci)},
        {"an engine command outside store/ (transactions are store::Transaction)",
         QRegularExpression(uR"(\b(PRAGMA|VACUUM|ATTACH|DETACH|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE\s+SAVEPOINT)\b)"_s)},
        {"DDL outside store/ (the catalogue makes tables)",
         QRegularExpression(uR"(\b(CREATE|ALTER|DROP)\s+(TEMP\s+|TEMPORARY\s+|UNIQUE\s+)?(TABLE|INDEX|VIEW|TRIGGER)\b)"_s)},
        {"SQLite's own tables", QRegularExpression(uR"(\bsqlite_\w+)"_s, ci)},
        {"an SQLite collation", QRegularExpression(uR"(\bCOLLATE\s+(NOCASE|BINARY|RTRIM)\b)"_s, ci)},
        {"IS with a value (PostgreSQL: IS [NOT] DISTINCT FROM)", QRegularExpression(uR"(\bIS\s+(NOT\s+)?[:?@$])"_s, ci)},
        {"a positional parameter (parameters are named)", QRegularExpression(uR"((^|[\s(,=<>])(\?\d*|\$\d+|@\w+)(?=$|[\s),]))"_s)},
        {"an SQLite planner hint", QRegularExpression(uR"(\b(INDEXED\s+BY|NOT\s+INDEXED|WITHOUT\s+ROWID|AUTOINCREMENT)\b|(=|\bAND|\bOR|\bWHERE|\bON|\()\s*\+\s*[A-Za-z_])"_s, ci)},
    };
    return r;
}

// The names a statement gives its common table expressions (WITH x AS, , y(a) AS).
QSet<QString> cteNames(const QString& sql) {
    static const QRegularExpression rx(uR"((?:\bWITH(?:\s+RECURSIVE)?|,)\s*(\w+)\s*(?:\([^)]*\))?\s+AS\s*\()"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (auto it = rx.globalMatch(sql); it.hasNext();) out.insert(it.next().captured(1).toLower());
    return out;
}

// Tables named without their database: what follows FROM, JOIN, INTO or UPDATE must be tarn.,
// tarntmp. or konfig., a table name filled in by the code (%1), a subquery or a named expression.
QStringList unqualifiedTables(const QString& sql) {
    static const QRegularExpression rx(uR"(\b(FROM|JOIN|INTO|UPDATE)\s+("?[A-Za-z_][\w]*"?)(\s*\.)?)"_s);
    const QSet<QString> ctes = cteNames(sql);
    QStringList out;
    for (auto it = rx.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).remove(QLatin1Char('"'));
        if (!m.captured(3).isEmpty()) {
            if (!QStringList{u"tarn"_s, u"tarntmp"_s, u"konfig"_s}.contains(name))
                out << name + QLatin1Char('.');
            continue;
        }
        if (!ctes.contains(name.toLower())) out << name;
    }
    return out;
}

bool isDomain(const SourceFile& f) { return !f.path.startsWith(QLatin1String("store/")); }

TEST(PortableSql, DomainSqlKeepsToWhatSqliteAndPostgresqlBothRun) {
    int statements = 0;
    for (const SourceFile& f : sourceFiles()) {
        if (!isDomain(f)) continue;
        for (const Literal& l : literalsOf(f.text)) {
            if (!isSql(l.text)) continue;
            ++statements;
            for (const Rule& r : rules()) {
                const QRegularExpressionMatch m = r.rx.match(l.text);
                EXPECT_FALSE(m.hasMatch()) << qPrintable(f.path) << ":" << l.line << ": " << r.what << ": \""
                                           << qPrintable(m.captured(0)) << "\" in " << qPrintable(l.text);
            }
            QStringList bare = unqualifiedTables(l.text);
            // The point-of-sale link also talks to the point-of-sale and production-line
            // databases over ODBC, whose tables have no alias.
            if (f.path.startsWith(QLatin1String("pos_link/")))
                for (const QString& remote : {u"zlecenia1"_s, u"zuzycie1"_s, u"zamowienia"_s, u"grupy"_s, u"numery"_s,
                                              u"towary"_s, u"pozycje"_s, u"Dokumenty"_s})
                    bare.removeAll(remote);
            EXPECT_TRUE(bare.isEmpty()) << qPrintable(f.path) << ":" << l.line << ": a table without its database ("
                                        << qPrintable(bare.join(u", "_s)) << ") in " << qPrintable(l.text);
        }
    }
    EXPECT_GT(statements, 100);  // the scan reads the statements at all
}

// The windows hold no SQL: a form asks its subsystem for the rows (a named query or a function),
// so every statement lives with the tables it reads and can be checked beside them.
bool isFormFile(const SourceFile& f) { return f.folder().endsWith(QLatin1String("/forms")); }

QStringList sqlInForms(const std::vector<SourceFile>& files) {
    // Waits for the purchase editor's move onto the document editor, which takes its filter with it.
    static const QStringList allowed{u"warehouse/forms/purchase_forms.cpp"_s};
    QStringList out;
    for (const SourceFile& f : files) {
        if (!isFormFile(f) || allowed.contains(f.path)) continue;
        for (const Literal& l : literalsOf(f.text))
            if (isSql(l.text) && QRegularExpression(uR"(\b(SELECT|INSERT INTO|UPDATE|DELETE FROM)\b)"_s).match(l.text).hasMatch())
                out << u"%1:%2: %3"_s.arg(f.path).arg(l.line).arg(l.text);
    }
    return out;
}

TEST(PortableSql, NoFormHoldsSql) {
    const QStringList found = sqlInForms(sourceFiles());
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(u"\n"_s));
    // A statement planted in a form is found.
    SourceFile planted{u"catalog/forms/planted.cpp"_s,
                       uR"(setQuery(u"SELECT indeks, nazwa FROM tarn.towary ORDER BY nazwa"_s, {});)"_s};
    EXPECT_EQ(sqlInForms({planted}).size(), 1);
}

// The scan itself, on statements written for it: each forbidden construct is found, and the usual
// portable forms pass.
TEST(PortableSql, TheScanFindsEachForbiddenConstruct) {
    const auto offends = [](const QString& sql) {
        for (const Rule& r : rules())
            if (r.rx.match(sql).hasMatch()) return true;
        return !unqualifiedTables(sql).isEmpty();
    };
    const char* bad[] = {
        "INSERT OR REPLACE INTO tarn.towary (indeks) VALUES (:i)",
        "INSERT OR IGNORE INTO tarn.towary (indeks) VALUES (:i)",
        "REPLACE INTO tarn.towary (indeks) VALUES (:i)",
        "UPDATE tarn.towary SET stan = 0 WHERE rowid = :r",
        "SELECT ifnull(stan, 0) FROM tarn.towary",
        "SELECT strftime('%d', data) FROM tarn.trasy",
        "SELECT nazwa FROM tarn.towary WHERE instr(nazwa, :n) > 0",
        "SELECT group_concat(nazwa) FROM tarn.towary",
        "SELECT max(stan, 0) FROM tarn.towary",
        "SELECT COUNT(*) FROM pragma_table_info('towary', 'tarn')",
        "SELECT COUNT(*) FROM tarn.sqlite_master WHERE name = :n",
        "PRAGMA tarn.user_version",
        "BEGIN IMMEDIATE",
        "ALTER TABLE tarn.numery ADD COLUMN blokada INTEGER",
        "SELECT nazwa FROM tarn.towary ORDER BY nazwa COLLATE NOCASE",
        "UPDATE tarn.uzytkownicy SET haslo = :h WHERE haslo IS :old",
        "SELECT nazwa FROM tarn.towary WHERE indeks = ?",
        "DELETE FROM tarn.historia WHERE nrdok = :n AND +indeks = :i",
        "SELECT nazwa FROM towary",
        "DELETE FROM numery",
        "SELECT t.nazwa FROM tarn.towary t JOIN kontrah k ON k.numer = t.indeks",
        "SELECT nazwa FROM main.towary",
    };
    for (const char* sql : bad) EXPECT_TRUE(offends(QString::fromUtf8(sql))) << sql;
    const char* good[] = {
        "SELECT nazwa FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1",
        "SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.banki",
        "UPDATE %1 SET %2 WHERE id_w = :rid",
        "SELECT x.n FROM (SELECT COUNT(*) AS n FROM tarntmp.pozdowtmp) x",
        "WITH RECURSIVE lots(p) AS (SELECT min(partia) FROM tarn.historia) SELECT p FROM lots",
        "SELECT substr(data, 9, 2) || '-' || substr(data, 6, 2) FROM tarn.trasy WHERE kierowca IS NULL",
        "SELECT nazwa FROM tarn.towary WHERE UPPER(tkod) LIKE :t ESCAPE '\\'",
        "INSERT INTO konfig.ustawienia (archiwum) VALUES (:a)",
    };
    for (const char* sql : good) EXPECT_FALSE(offends(QString::fromUtf8(sql))) << sql;
}

}  // namespace
