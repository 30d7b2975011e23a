#pragma once
// Helpers for domain SQL that runs on SQLite and PostgreSQL alike.
#include <QString>

namespace store {

// The LIKE pattern that finds `text` anywhere, its %, _ and \ taken literally; used as
// `column LIKE :p ESCAPE '\'` (in place of SQLite's instr()).
inline QString containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace store
