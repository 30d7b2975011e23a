/*
 * Reads a printed text file and the expected file for it, and compares the two line by line.
 * printedLines splits the printout's bytes on CR LF, decodes each line from Windows-1250 and
 * writes control codes through shownControls. expectedLines reads a UTF-8 file from the test data.
 * compareLines reports the first list against the second.
 */
#include "support/printout.h"

#include "store/codepages.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace test_support {

QString shownControls(const QString& text) {
    QString out;
    // Each character below 32 becomes its number in angle brackets, so ESC followed by '@' reads
    // "<27>@".
    for (const QChar c : text) out += c.unicode() < 32 ? u"<%1>"_s.arg(c.unicode()) : QString(c);
    return out;
}

QStringList printedLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no printout " << path.toStdString();
        return {};
    }
    const QByteArray bytes = f.readAll();
    // An empty file passes this check.
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << "the last line of " << path.toStdString() << " has no CR LF";
    QStringList lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        // Lines end only at a CR LF pair; end is the position of the CR.
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0) {
            // Bytes after the last CR LF are left out of the result once the failure is recorded.
            ADD_FAILURE() << "a line without CR LF at byte " << from;
            break;
        }
        const QByteArray line = bytes.mid(from, end - from);
        EXPECT_FALSE(line.contains('\n')) << "a bare LF in line " << lines.size() + 1;
        // Decoding line by line means a lone CR inside a line shows as "<13>".
        lines << shownControls(store::decode(line, store::CodePage::Windows1250));
        // Steps over both bytes of the CR LF.
        from = end + 2;
    }
    return lines;
}

QStringList expectedLines(const QString& name) {
    QFile f(QStringLiteral(ROGAL_TEST_DATA "/") + name);
    // Text mode turns CR LF into LF, so an expected file may use either line end.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no expected file " << name.toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // A final newline leaves one empty entry after the split, so it is dropped: "a\nb\n" gives two
    // lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    return lines;
}

void compareLines(const QStringList& actual, const QStringList& expected) {
    EXPECT_EQ(actual.size(), expected.size()) << "number of lines";
    // Runs to the longer list; value(i) gives an empty string past the end, so each missing line
    // is reported against "".
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

}  // namespace test_support
