/*
 * Counts, for each declared use, the rows that name one key, and turns the counts into the refusal
 * and deletion-question texts. usesOf runs one COUNT query per use and keeps only uses with rows.
 * usesWords and inUseText merge the uses that share the same words.
 */
#include "store/uses.h"

#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace store {

std::vector<UseFound> usesOf(std::span<const Use> uses, const QVariant& key, const QVariantMap& params) {
    QVariantMap bound = params;
    bound.insert(u":key"_s, key);
    std::vector<UseFound> found;
    for (const Use& u : uses) {
        QStringList any;
        // Example: column "t1|t2" gives "(t1 = :key OR t2 = :key)", so a row naming the key in
        // either column is counted once.
        for (const QString& c : u.column.split(u'|'))
            any << c.trimmed() + u" = :key"_s;
        QString where = u"("_s + any.join(u" OR "_s) + u')';
        if (!u.also.isEmpty()) where += u" AND ("_s + u.also + u')';
        const qint64 rows = scalar(u"SELECT COUNT(*) FROM "_s + u.table + u" WHERE "_s + where, bound).toLongLong();
        if (rows > 0) found.push_back({u.words, rows});
    }
    return found;
}

QStringList usesWords(const std::vector<UseFound>& found) {
    QStringList out;
    for (const UseFound& f : found)
        if (!out.contains(f.words)) out << f.words;
    return out;
}

QString inUseText(const QString& lead, const std::vector<UseFound>& found) {
    // One entry per words, the rows of uses with the same words added up.
    QStringList words = usesWords(found);
    QStringList items;
    for (const QString& w : words) {
        qint64 rows = 0;
        for (const UseFound& f : found)
            if (f.words == w) rows += f.rows;
        items << u"%1 (%2)"_s.arg(w).arg(rows);
    }
    return lead + u" - występuje w danych: "_s + items.join(u", "_s) + u" !!!"_s;
}

QString deletionQuestion(const QString& question, const QString& record) {
    if (record.isEmpty()) return question;
    // Only the first character is upper-cased; the rest keeps its case.
    return question + u"\n\n"_s + record.at(0).toUpper() + record.mid(1);
}

}  // namespace store
