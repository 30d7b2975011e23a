#include "store/collation.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace store {
namespace {

constexpr char16_t kCollationName[] = u"PL";

// The place of a lower-case letter in the Polish alphabet (q, v and x included); -1 for any
// other character.
int polishRank(char16_t c) {
    static constexpr char16_t kAlphabet[] = u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż";
    for (int i = 0; kAlphabet[i]; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

// The primary weight of a character: whitespace, then punctuation and symbols, then digits, then
// letters in Polish order (a foreign accented letter with its base letter), then other letters.
int weight(QChar ch) {
    if (ch.isSpace()) return 1;
    if (ch.isDigit()) return 70000 + ch.digitValue();
    if (ch.isLetter()) {
        const QChar lower = ch.toLower();
        if (const int r = polishRank(lower.unicode()); r >= 0) return 80000 + r;
        const QString d = lower.decomposition();
        if (!d.isEmpty())
            if (const int r = polishRank(d.at(0).toLower().unicode()); r >= 0) return 80000 + r;
        return 90000 + lower.unicode();
    }
    return 10 + ch.unicode();
}

int sign(int v) { return (v > 0) - (v < 0); }

int compareUtf16(void*, int n1, const void* s1, int n2, const void* s2) {
    const QStringView a(static_cast<const char16_t*>(s1), n1 / 2);
    const QStringView b(static_cast<const char16_t*>(s2), n2 / 2);
    return comparePolish(a, b);
}

}  // namespace

QString orderByName(const QString& column) { return column + u" COLLATE "_s + QString::fromUtf16(kCollationName); }

int comparePolish(QStringView a, QStringView b) {
    // Blanks typed before a name do not move it.
    qsizetype ia = 0, ib = 0;
    while (ia < a.size() && a[ia].isSpace()) ++ia;
    while (ib < b.size() && b[ib].isSpace()) ++ib;
    const QStringView pa = a.sliced(ia), pb = b.sliced(ib);
    const qsizetype n = std::min(pa.size(), pb.size());
    // Letters by the alphabet, case aside.
    for (qsizetype i = 0; i < n; ++i)
        if (const int d = weight(pa[i]) - weight(pb[i]); d != 0) return sign(d);
    if (pa.size() != pb.size()) return pa.size() < pb.size() ? -1 : 1;
    // The same word: lower case first, then any other difference (accents of foreign letters,
    // leading blanks), so that only equal texts compare equal.
    for (qsizetype i = 0; i < n; ++i) {
        const bool la = pa[i].isLower(), lb = pb[i].isLower();
        if (la != lb) return la ? -1 : 1;
    }
    return sign(a.compare(b));
}

bool registerPolishCollation(sqlite3* db) {
    if (!db) return false;
    const QByteArray name = QString::fromUtf16(kCollationName).toLatin1();
    return sqlite3_create_collation_v2(db, name.constData(), SQLITE_UTF16, nullptr, compareUtf16, nullptr) == SQLITE_OK;
}

}  // namespace store
