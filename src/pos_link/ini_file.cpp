/*
 * Parses INI text into a map from lower-cased section names to lower-cased keys and their values.
 * load checks and reads the file, then hands its bytes to parse. The lookup methods lower-case
 * their arguments the same way, so the letter case used by the caller never matters.
 */
#include "pos_link/ini_file.h"

#include "store/codepages.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace pos_link {

IniFile IniFile::load(const QString& path) {
    QFile f(path);
    if (!f.exists()) throw store::DbError(u"Brak pliku %1"_s.arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw store::DbError(u"Nie można odczytać pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), f.errorString()));
    return parse(f.readAll());
}

IniFile IniFile::parse(const QByteArray& bytes) {
    QByteArray data = bytes;
    // The mark is removed before decoding, because as Windows-1250 its three bytes would become
    // characters at the start of the first line, and a "[section]" there would no longer start
    // with '['.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);  // a UTF-8 mark left by an editor
    const QString text = store::decode(data, store::CodePage::Windows1250);
    IniFile ini;
    QHash<QString, QString>* current = nullptr;
    // Splitting on '\n' and chopping a trailing '\r' handles both Windows and Unix line ends.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';')) continue;
        if (t.startsWith(u'[')) {
            const qsizetype end = t.indexOf(u']');
            // A header with no ']' takes the rest of the line as its name; "[ Main ]" gives the
            // name "main".
            const QString name = (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed().toLower();
            // operator[] returns the existing hash for a repeated section, so the keys of both
            // headers merge under one name.
            current = &ini.sections_[name];
            continue;
        }
        // The "=" is looked for in the untrimmed line. Key lines that come before any section
        // header are dropped.
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq < 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        // A key already in the section keeps its first value; later repeats are skipped.
        if (key.isEmpty() || current->contains(key)) continue;
        QString value = line.mid(eq + 1).trimmed();
        // Quotes are removed only when both ends match: 'abc' gives abc, while 'abc" is kept as
        // written.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        current->insert(key, value);
    }
    return ini;
}

bool IniFile::hasSection(const QString& section) const { return sections_.contains(section.toLower()); }

bool IniFile::contains(const QString& section, const QString& key) const {
    const auto s = sections_.constFind(section.toLower());
    return s != sections_.cend() && s->contains(key.toLower());
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const auto s = sections_.constFind(section.toLower());
    if (s == sections_.cend()) return fallback;
    return s->value(key.toLower(), fallback);
}

}  // namespace pos_link
