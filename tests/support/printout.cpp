#include "support/printout.h"

#include "store/codepages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace test_support {

QStringList printedLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no printout " << path.toStdString();
        return {};
    }
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0) {
            ADD_FAILURE() << "a line without CR LF at byte " << from;
            break;
        }
        const QByteArray line = bytes.mid(from, end - from);
        EXPECT_FALSE(line.contains('\n')) << "a bare LF in line " << lines.size() + 1;
        QString text;
        for (QChar c : store::decode(line, store::CodePage::Windows1250))
            text += c.unicode() < 32 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
        lines << text;
        from = end + 2;
    }
    return lines;
}

QStringList expectedLines(const QString& folder, const QString& name) {
    QFile f(QStringLiteral(ROGAL_TEST_DATA "/") + folder + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no expected file " << name.toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    return lines;
}

void compareLines(const QStringList& actual, const QStringList& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

}  // namespace test_support
