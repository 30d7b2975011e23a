/*
 * Lays out the two boxes at the head of a text printout and decides whether a stored street needs
 * "ul. " in front of it. wrapWords breaks a text into pieces no wider than a box. boxRows wraps
 * both sides of each row, pads every piece to its box with base::Wypelnij and joins them line by
 * line; the side that runs out first is padded blank. streetLine adds "ul. " only when
 * streetHasKind finds no kind word at the start of the street.
 */
#include "print/party_boxes.h"

#include "base/helpers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace print {

QStringList wrapWords(const QString& text, int width) {
    QStringList out;
    QString rest = text.trimmed();
    if (width <= 0) return {rest};
    while (rest.size() > width) {
        // The search runs back from index `width`, so a space exactly at the width still breaks
        // there: "ab cd" with width 2 finds the space at 2 and gives "ab", then "cd".
        qsizetype cut = rest.lastIndexOf(u' ', width);
        // Here there is no usable space in the first width+1 characters, so the word is cut hard
        // at the box edge.
        if (cut <= 0) cut = width;
        out << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    out << rest;
    return out;
}

QStringList boxRows(const std::vector<BoxRow>& rows, int width) {
    QStringList out;
    for (const BoxRow& r : rows) {
        const QStringList left = wrapWords(r.left, width);
        // The prefix takes room from the right box. With width 36 and "NIP: " the text wraps at
        // 31, so prefix and text together still fill 36.
        const int rightWidth = std::max(1, width - static_cast<int>(r.rightPrefix.size()));
        const QStringList right = wrapWords(r.right, rightWidth);
        // The longer side sets the number of lines; value(i) past the end of the shorter list
        // gives an empty string, which is padded to a blank box.
        const qsizetype n = std::max(left.size(), right.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QString l = base::Wypelnij(u"P"_s, left.value(i), width);
            // Lines after the first get blanks as wide as the prefix, so wrapped text lines up
            // under the first line's text.
            const QString prefix = i == 0 ? r.rightPrefix : QString(r.rightPrefix.size(), u' ');
            const QString rt = base::Wypelnij(u"P"_s, right.value(i), rightWidth);
            out << u"|"_s + l + u"|  |"_s + prefix + rt + u"|"_s;
        }
    }
    return out;
}

bool streetHasKind(const QString& ulica) {
    // Trimming and lower case let "UL. Długa" and "  Aleja Róż" match too; the test is only a
    // prefix test.
    const QString s = ulica.trimmed().toLower();
    static const QStringList kinds{u"ul."_s, u"ul "_s,     u"al."_s,  u"al "_s,       u"pl."_s,     u"pl "_s,
                                   u"os."_s, u"os "_s,     u"aleja"_s, u"aleje"_s,    u"plac"_s,    u"osiedle"_s,
                                   u"rynek"_s, u"ulica"_s, u"skwer"_s, u"bulwar"_s,   u"droga"_s,   u"trakt"_s};
    return std::any_of(kinds.begin(), kinds.end(), [&s](const QString& k) { return s.startsWith(k); });
}

QString streetLine(const QString& ulica) {
    const QString s = ulica.trimmed();
    if (s.isEmpty() || streetHasKind(s)) return s;
    return u"ul. "_s + s;
}

}  // namespace print
