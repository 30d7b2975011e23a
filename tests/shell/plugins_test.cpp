// The plug-in file: at most 100 entries, captions with "&", lines without "=".
#include "shell/plugins.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace shell;

namespace {

QString write(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("wtyczki.cfg"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

TEST(Plugins, AtMostOneHundredEntriesAreRead) {
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 1; i <= 120; ++i) text += "Wtyczka " + QByteArray::number(i) + "=prog" + QByteArray::number(i) + "\r\n";
    const auto table = SprawdzWtyczki(write(dir, text));
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(table.back().caption, QStringLiteral("Wtyczka 100"));
    EXPECT_EQ(table.back().command, QStringLiteral("prog100"));
}

TEST(Plugins, CaptionCommandAndLinesWithoutEquals) {
    QTemporaryDir dir;
    const auto table = SprawdzWtyczki(write(dir, "&Kalkulator=kalk --x=1\nnotatnik\nZdublowany=a\n Zdublowany =b\n"));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].caption, QStringLiteral("&Kalkulator"));
    EXPECT_EQ(table[0].command, QStringLiteral("kalk --x=1"));  // everything after the first "="
    EXPECT_EQ(table[1].caption, QStringLiteral("notatnik"));
    EXPECT_EQ(table[1].command, QStringLiteral("notatnik"));
    // A menu caption is found without its "&"; the last match wins.
    EXPECT_EQ(pluginCommand(table, QStringLiteral("Kalkulator")), QStringLiteral("kalk --x=1"));
    EXPECT_EQ(pluginCommand(table, QStringLiteral("&Kalkulator")), QStringLiteral("kalk --x=1"));
    EXPECT_EQ(pluginCommand(table, QStringLiteral("Zdublowany")), QStringLiteral("b"));
    EXPECT_TRUE(pluginCommand(table, QStringLiteral("Brak")).isEmpty());
}

TEST(Plugins, EmptyCommandIsReportedAndMissingFileGivesNothing) {
    QTemporaryDir dir;
    const auto table = SprawdzWtyczki(write(dir, "Pusta=\n"));
    EXPECT_EQ(UruchomWtyczke(table, QStringLiteral("Pusta")), PluginRun::NoCommand);
    EXPECT_TRUE(SprawdzWtyczki(dir.filePath(QStringLiteral("brak.cfg"))).empty());
}

TEST(Plugins, OldFileInWindows1250IsRead) {
    QTemporaryDir dir;
    const auto table = SprawdzWtyczki(write(dir, "Kasa fiskalna \xb3\xb9\x63znik=kasa\n"));  // "łącznik"
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].caption, QStringLiteral("Kasa fiskalna łącznik"));
}

}  // namespace
