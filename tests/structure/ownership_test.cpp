// Every table has one owner: the subsystem whose tables.cpp declares it. Only the owner writes it
// (INSERT, UPDATE, DELETE, REPLACE); another subsystem asks the owner through its functions. The
// writes that still run the wrong way are listed below, each with the reason it stays or the
// owner's function it waits for, so that the list only ever shrinks.
#include "structure/source_scan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using test_support::literalsOf;
using test_support::SourceFile;
using test_support::sourceFiles;

QString subsystemOf(const QString& folder) { return folder.section(QLatin1Char('/'), 0, 0); }

// Table -> the subsystem whose tables.cpp declares it.
QHash<QString, QString> owners() {
    static const QRegularExpression declared(uR"re(\{\s*Alias::\w+\s*,\s*u"(\w+)"_s)re"_s);
    QHash<QString, QString> out;
    for (const SourceFile& f : sourceFiles()) {
        if (!f.path.endsWith(u"/tables.cpp"_s)) continue;
        for (auto it = declared.globalMatch(f.text); it.hasNext();) out.insert(it.next().captured(1), subsystemOf(f.folder()));
    }
    return out;
}

struct Write {
    QString file, table;
    int line = 0;
};

// The tables of the program's own databases each SQL text of a file writes (always named with
// their alias; a statement without one speaks to another program's database: the point of sale,
// the production line, a dBase file).
std::vector<Write> writesOf(const SourceFile& f) {
    static const QRegularExpression write(
        uR"(\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM|REPLACE\s+INTO)\s+(?:tarn|tarntmp|konfig)\.(\w+))"_s);
    std::vector<Write> out;
    for (const test_support::Literal& l : literalsOf(f.text))
        for (auto it = write.globalMatch(l.text); it.hasNext();) out.push_back({f.path, it.next().captured(1), l.line});
    return out;
}

// A write outside its owner that stays, and why: file (relative to src/) and table.
struct Allowed {
    const char* file;
    const char* table;
    const char* why;
};

const std::vector<Allowed>& allowed() {
    static const std::vector<Allowed> a{
        // The demo bakery is laid down as a bakery's office would type it, then given what no form
        // types (prices and data of a demo), before any document exists.
        {"demo/products.cpp", "towary", "the demo's products get the values no form types"},
        {"demo/ksef_day.cpp", "kontrah", "the demo's buyers get their tax numbers"},
        // Not moved yet: each waits for its owner's function (see the note on the house).
        {"warehouse/ledger.cpp", "towary", "the stock balance kept in the product row"},
        {"warehouse/lot_agreement.cpp", "poz_dowod", "the lot agreed on a note's line"},
        {"installer/installation.cpp", "konfig", "the installer writes the first configuration"},
        {"documents/stock_release.cpp", "towary", "the stock balance kept in the product row"},
    };
    return a;
}

bool isAllowed(const Write& w) {
    for (const Allowed& a : allowed())
        if (w.file == QLatin1String(a.file) && w.table == QLatin1String(a.table)) return true;
    return false;
}

// The writes of a set of files to tables their subsystem does not own, not on the list.
QStringList foreignWrites(const std::vector<SourceFile>& files, const QHash<QString, QString>& owner) {
    QStringList out;
    for (const SourceFile& f : files) {
        const QString writer = subsystemOf(f.folder());
        for (const Write& w : writesOf(f)) {
            const auto o = owner.find(w.table);
            if (o == owner.end() || *o == writer || isAllowed(w)) continue;
            out << u"%1:%2 writes %3 of %4"_s.arg(w.file).arg(w.line).arg(w.table, *o);
        }
    }
    return out;
}

TEST(Ownership, EveryTableIsWrittenOnlyByTheSubsystemThatDeclaresIt) {
    const QHash<QString, QString> owner = owners();
    ASSERT_GT(owner.size(), 80);
    const QStringList found = foreignWrites(sourceFiles(), owner);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Ownership, TheCheckFindsAPlantedWriteAndEveryAllowedWriteStillExists) {
    const QHash<QString, QString> owner = owners();
    // A planted write: the invoices updating a delivery note.
    const SourceFile planted{u"invoices/planted.cpp"_s,
                             u"void f() { store::exec(u\"UPDATE tarn.dok_dowod SET nr_fa = :n\"_s); }"_s};
    EXPECT_EQ(foreignWrites({planted}, owner).size(), 1);
    // An exception whose write has gone is taken off the list.
    for (const Allowed& a : allowed()) {
        bool still = false;
        for (const SourceFile& f : sourceFiles())
            if (f.path == QLatin1String(a.file))
                for (const Write& w : writesOf(f)) still = still || w.table == QLatin1String(a.table);
        EXPECT_TRUE(still) << a.file << " no longer writes " << a.table << ": take it off the list";
    }
}

}  // namespace
