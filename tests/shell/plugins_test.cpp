// The plug-in file: at most 100 entries, captions with "&", lines without "=".
#include "shell/plugins.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace shell;

namespace {

// Writes the bytes unchanged, with no conversion of encoding or line ends, so each test controls
// exactly what the reader sees, and returns the full path to pass to SprawdzWtyczki.
QString write(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(u"wtyczki.cfg"_s);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

TEST(Plugins, AtMostOneHundredEntriesAreRead) {
    QTemporaryDir dir;
    QByteArray text;
    // Writes 120 lines with CRLF endings, numbered from 1. Only the first 100 are kept, so the
    // last entry must be number 100, and its command "prog100" also shows that the "\r" is not
    // left in the command.
    for (int i = 1; i <= 120; ++i) text += "Wtyczka " + QByteArray::number(i) + "=prog" + QByteArray::number(i) + "\r\n";
    const auto table = SprawdzWtyczki(write(dir, text));
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(table.back().caption, u"Wtyczka 100"_s);
    EXPECT_EQ(table.back().command, u"prog100"_s);
}

TEST(Plugins, CaptionCommandAndLinesWithoutEquals) {
    QTemporaryDir dir;
    // The input mixes a command that holds its own "=", a line with no "=", and one caption given
    // twice, the second time padded with spaces.
    const auto table = SprawdzWtyczki(write(dir, "&Kalkulator=kalk --x=1\nnotatnik\nZdublowany=a\n Zdublowany =b\n"));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].caption, u"&Kalkulator"_s);
    EXPECT_EQ(table[0].command, u"kalk --x=1"_s);  // everything after the first "="
    EXPECT_EQ(table[1].caption, u"notatnik"_s);
    // A line without "=" serves as both the caption and the command.
    EXPECT_EQ(table[1].command, u"notatnik"_s);
    // A menu caption is found without its "&"; the last match wins.
    EXPECT_EQ(pluginCommand(table, u"Kalkulator"_s), u"kalk --x=1"_s);
    EXPECT_EQ(pluginCommand(table, u"&Kalkulator"_s), u"kalk --x=1"_s);
    // Both "Zdublowany" lines stay in the table (four entries), and the padded caption still
    // matches, so the later command "b" is returned.
    EXPECT_EQ(pluginCommand(table, u"Zdublowany"_s), u"b"_s);
    EXPECT_TRUE(pluginCommand(table, u"Brak"_s).isEmpty());
}

TEST(Plugins, EmptyCommandIsReportedAndMissingFileGivesNothing) {
    QTemporaryDir dir;
    const auto table = SprawdzWtyczki(write(dir, "Pusta=\n"));
    EXPECT_EQ(UruchomWtyczke(table, u"Pusta"_s), PluginRun::NoCommand);
    // A file that does not exist gives an empty table rather than an error.
    EXPECT_TRUE(SprawdzWtyczki(dir.filePath(u"brak.cfg"_s)).empty());
}

TEST(Plugins, OldFileInWindows1250IsRead) {
    QTemporaryDir dir;
    const auto table = SprawdzWtyczki(write(dir, "Kasa fiskalna \xb3\xb9\x63znik=kasa\n"));  // "łącznik"
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].caption, u"Kasa fiskalna łącznik"_s);
}

}  // namespace
