/*
 * Scans the program's own sources for the structure tests. sourceFiles reads every .cpp and .h
 * under src once and keeps them sorted by path. includesOf finds a file's quoted includes line by
 * line. literalsOf walks a text one character at a time, stepping over comments and character
 * literals, and collects string literals together with the line each one starts on. To do that it
 * counts every newline it passes, including those inside block comments and raw strings.
 */
#include "structure/source_scan.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace test_support {

// Everything before the last '/' of the relative path.
QString SourceFile::folder() const { return path.section(QLatin1Char('/'), 0, -2); }

const std::vector<SourceFile>& sourceFiles() {
    // A function-local static, so the tree is walked only on the first call and every later call
    // returns the same vector. A file that cannot be opened is skipped without a failure.
    static const std::vector<SourceFile> files = [] {
        const QString root = QStringLiteral(ROGAL_SOURCE_DIR "/src");
        std::vector<SourceFile> out;
        QDirIterator it(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) continue;
            // Cutting root.size() + 1 characters removes the root and its slash, which leaves the
            // path relative to src.
            out.push_back({file.mid(root.size() + 1), QString::fromUtf8(f.readAll())});
        }
        // QDirIterator gives no particular order, so sorting by path keeps the tests' results and
        // messages in a stable order.
        std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
        return out;
    }();
    return files;
}

std::vector<Include> includesOf(const SourceFile& f) {
    // Matches only the quoted form, so angle-bracket includes are ignored. Blanks may stand before
    // and after '#', and group 1 is the path between the quotes.
    static const QRegularExpression rx(uR"re(^\s*#\s*include\s+"([^"]+)")re"_s);
    std::vector<Include> out;
    const QStringList lines = f.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = rx.match(lines.at(i));
        // Line numbers start at 1, so index i is line i + 1.
        if (m.hasMatch()) out.push_back({m.captured(1), i + 1});
    }
    return out;
}

std::vector<Literal> literalsOf(const QString& s) {
    std::vector<Literal> out;
    int line = 1;
    int i = 0;
    const int n = static_cast<int>(s.size());
    // Comments do not reset joining, so two literals with only a comment between them are still
    // joined.
    bool joining = false;  // only blanks and newlines since the end of the last literal
    // Past the end this gives a null QChar, so looking ahead at i + 1 never reads out of range.
    const auto at = [&](int k) { return k < n ? s.at(k) : QChar(); };
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            continue;
        }
        // Stops on the newline without consuming it, so the newline branch still counts that line.
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('/')) {
            while (i < n && s.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(s.at(i) == QLatin1Char('*') && at(i + 1) == QLatin1Char('/'))) {
                if (s.at(i) == QLatin1Char('\n')) ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        // Skipped whole so that a quote inside it is not taken for the start of a string; a
        // backslash skips two characters so '\'' ends at the right quote.
        if (c == QLatin1Char('\'')) {  // a character literal, '"' among them
            ++i;
            while (i < n && s.at(i) != QLatin1Char('\'')) i += s.at(i) == QLatin1Char('\\') ? 2 : 1;
            ++i;
            joining = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString text;
            const int start = line;
            // A raw string is recognised only by an R right before the quote, as in uR"re(...)re".
            // The delimiter is the text between the quote and '('; here it is "re", so close is
            // )re".
            const bool raw = i > 0 && s.at(i - 1) == QLatin1Char('R');
            if (raw) {  // R"delim( ... )delim"
                const int open = static_cast<int>(s.indexOf(QLatin1Char('('), i));
                const QString close = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const int end = static_cast<int>(s.indexOf(close, open));
                text = s.mid(open + 1, end - open - 1);
                // The raw text may span lines, so its newlines move the line counter.
                line += static_cast<int>(text.count(QLatin1Char('\n')));
                i = end + static_cast<int>(close.size());
            } else {
                ++i;
                while (i < n && s.at(i) != QLatin1Char('"')) {
                    // An escape is copied as written, backslash included, and its second character
                    // is taken with it, so \" never ends the literal.
                    if (s.at(i) == QLatin1Char('\\')) text += s.at(i++);
                    if (i < n) text += s.at(i++);
                }
                ++i;
            }
            // A literal after another with only blanks between them is appended to it. For example
            // "SELECT a " on one line and "FROM t" on the next give one literal "SELECT a FROM t"
            // with the first line.
            if (joining && !out.empty())
                out.back().text += text;
            else
                out.push_back({text, start});
            joining = true;
            continue;
        }
        // Any other non-blank code, such as a comma or a parenthesis, ends a run of adjacent
        // literals.
        if (!c.isSpace()) joining = false;
        ++i;
    }
    return out;
}

}  // namespace test_support
