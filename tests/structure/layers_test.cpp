// The layers of the program: a file includes only its own folder and the layers below it, so that
// the foundation never depends on what stands on it.
#include "structure/source_scan.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_support::includesOf;
using test_support::SourceFile;
using test_support::sourceFiles;

// Bottom to top. Folders on one line may include each other, but never in a circle; a
// subsystem's forms/ sits with its subsystem unless named on a line of its own.
const std::vector<QStringList> kLayers = {
    {"store"},                         // connection, transactions, schema catalogue mechanism, dBase files
    {"base"},                          // helpers, run state, configuration, numbering, start-up checks
    {"ui"},                            // shared widgets, form bases, the registry of lent forms
    {"print"},                         // printing and the printouts of the main window
    {"warehouse", "catalog", "recipes", "production", "orders", "documents", "delivery", "invoices", "payments",
     "reports", "pos_link", "labels"},  // the subsystems, and what their documents share
    {"ksef"},                          // the national e-invoice system's client and the sending of invoices
    {"maintenance"},                   // the consistency check over every subsystem's data
    {"shell"},                         // main window, login, users, companies and years, command wiring
    {"demo"},                          // the demo bakery and its days, on the operations of the office
    {"app", "tools", "installer"},     // the programs
};

// The layer of a folder ("catalog/forms" -> the layer of "catalog"); -1 for a folder not placed.
int layerOf(const QString& folder) {
    for (const QString& f : {folder, folder.section(QLatin1Char('/'), 0, 0)})
        for (int i = 0; i < static_cast<int>(kLayers.size()); ++i)
            if (kLayers[static_cast<size_t>(i)].contains(f)) return i;
    return -1;
}

QString top(const QString& folder) { return folder.section(QLatin1Char('/'), 0, 0); }

bool isWidgetFolder(const QString& folder) {
    // rogaldb draws the food labels' PDF with the forms' painting.
    return folder == QLatin1String("ui") || folder.endsWith(QLatin1String("/forms")) || folder == QLatin1String("app") ||
           folder == QLatin1String("installer") || folder == QLatin1String("tools");
}

TEST(Layers, TheTableNamesEveryFolderOnce) {
    QSet<QString> seen;
    for (const QStringList& layer : kLayers)
        for (const QString& f : layer) {
            EXPECT_FALSE(seen.contains(f)) << qPrintable(f);
            seen.insert(f);
        }
    for (const SourceFile& f : sourceFiles())
        EXPECT_GE(layerOf(f.folder()), 0) << "the folder of " << qPrintable(f.path) << " has no place in the layer table";
}

TEST(Layers, NoIncludePointsUpward) {
    ASSERT_FALSE(sourceFiles().empty());
    for (const SourceFile& f : sourceFiles()) {
        const int from = layerOf(f.folder());
        for (const auto& inc : includesOf(f)) {
            const QString target = inc.path.section(QLatin1Char('/'), 0, -2);
            if (target.isEmpty()) continue;  // a generated file beside the source
            const int to = layerOf(target);
            EXPECT_LE(to, from) << qPrintable(f.path) << ":" << inc.line << " includes " << qPrintable(inc.path)
                                << " from a layer above";
            EXPECT_GE(to, 0) << qPrintable(f.path) << ":" << inc.line << " includes " << qPrintable(inc.path);
        }
    }
}

TEST(Layers, DomainCodeIncludesNoWidgets) {
    for (const SourceFile& f : sourceFiles()) {
        if (isWidgetFolder(f.folder())) continue;
        for (const auto& inc : includesOf(f)) {
            const QString target = inc.path.section(QLatin1Char('/'), 0, -2);
            EXPECT_FALSE(isWidgetFolder(target))
                << qPrintable(f.path) << ":" << inc.line << " is domain code and includes " << qPrintable(inc.path);
        }
    }
}

// The installer stands alone: the store, and the shared widgets for its windows.
TEST(Layers, TheInstallerUsesTheStoreAndTheSharedWidgetsOnly) {
    for (const SourceFile& f : sourceFiles()) {
        if (f.folder() != QLatin1String("installer")) continue;
        for (const auto& inc : includesOf(f))
            EXPECT_TRUE(inc.path.startsWith(QLatin1String("store/")) || inc.path.startsWith(QLatin1String("ui/")) ||
                        inc.path.startsWith(QLatin1String("installer/")))
                << qPrintable(f.path) << ":" << inc.line << " includes " << qPrintable(inc.path);
    }
}

TEST(Layers, SubsystemsOfOneLayerIncludeEachOtherWithoutACircle) {
    // Folder graph of the includes within a layer, a subsystem and its forms taken together.
    QHash<QString, QSet<QString>> uses;
    for (const SourceFile& f : sourceFiles()) {
        const QString from = top(f.folder());
        for (const auto& inc : includesOf(f)) {
            const QString to = top(inc.path.section(QLatin1Char('/'), 0, -2));
            if (!to.isEmpty() && to != from && layerOf(to) == layerOf(from)) uses[from].insert(to);
        }
    }
    QHash<QString, int> state;  // 1 on the path, 2 done
    QStringList path;
    const std::function<void(const QString&)> visit = [&](const QString& n) {
        state[n] = 1;
        path << n;
        for (const QString& m : uses.value(n)) {
            if (state.value(m) == 1)
                ADD_FAILURE() << "circle of includes: " << qPrintable(path.join(u" -> "_s) + u" -> "_s + m);
            else if (state.value(m) == 0)
                visit(m);
        }
        path.removeLast();
        state[n] = 2;
    };
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (state.value(it.key()) == 0) visit(it.key());
}

}  // namespace
