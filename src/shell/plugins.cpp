/*
 * Reads the plug-in table from wtyczki.cfg as caption and command pairs, and runs the command that
 * belongs to a clicked menu caption. SprawdzWtyczki builds the table, which the start-up sequence
 * stores in the run state. UruchomWtyczke finds the command through pluginCommand, splits it into
 * program and arguments, and starts a child process.
 */
#include "shell/plugins.h"

#include "store/codepages.h"
#include "store/paths.h"

#include <QFile>
#include <QProcess>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace shell {

QString pluginFilePath() { return store::Paths::iniFile(u"wtyczki.cfg"_s); }

// Decodes as UTF-8 first and decodes the bytes again as Windows-1250 on any decoding error. CRLF
// line ends become LF. The limit counts entries, and an empty line in the middle gives an entry
// with empty caption and command.
std::vector<base::Wtyczka> SprawdzWtyczki(const QString& path) {
    std::vector<base::Wtyczka> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = store::decode(bytes, store::CodePage::Windows1250);
    text.replace(u"\r\n"_s, u"\n"_s);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && out.size() < static_cast<size_t>(kMaxPlugins); ++i) {
        const QString& line = lines.at(i);
        // "a=b\n" splits into "a=b" and "", so only the final empty piece is dropped.
        if (i == lines.size() - 1 && line.isEmpty()) break;  // the end of the last line
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            out.push_back({line, line});
        else
            out.push_back({line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

// "&Raport " and "Raport" compare equal, because ampersands are removed and both sides are
// trimmed.
QString pluginCommand(const std::vector<base::Wtyczka>& table, const QString& menuCaption) {
    QString caption = menuCaption;
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    QString found;
    for (const base::Wtyczka& w : table) {
        QString c = w.caption;
        c.remove(QLatin1Char('&'));
        if (c.trimmed() == caption) found = w.command;
    }
    return found;
}

PluginRun UruchomWtyczke(const std::vector<base::Wtyczka>& table, const QString& menuCaption) {
    const QString command = pluginCommand(table, menuCaption).trimmed();
    if (command.isEmpty()) return PluginRun::NoCommand;
    // splitCommand keeps quoted parts together. For example, "\"C:/a b/x.exe\" -p" gives the
    // program C:/a b/x.exe and the argument -p.
    QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty()) return PluginRun::NoCommand;
    const QString program = args.takeFirst();
    // The process has no parent, so it can outlive this call.
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments(args);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    // A process that has not started within one second is freed and reported as NotStarted.
    if (!p->waitForStarted(1000)) {
        delete p;
        return PluginRun::NotStarted;
    }
    if (!p->waitForFinished(10000)) p->waitForFinished(10000);
    if (p->state() == QProcess::NotRunning) {
        delete p;
    } else {
        // A plug-in still running after the waits goes on by itself; its handle is freed when it ends.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    }
    return PluginRun::Started;
}

}  // namespace shell
