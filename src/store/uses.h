#pragma once
// Where other data names a record. A record that other data names is not deleted: documents,
// orders, recipes or price lists would be left pointing at nothing. Each kind of record declares
// the places that can name it as a table of uses (table, column, words); usesOf() counts the
// rows of every use that name one record and inUseText() words the refusal. Nothing else looks
// for references by hand.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <span>
#include <vector>

namespace store {

// One place that can name a record.
struct Use {
    QString table;   // schema-qualified: "tarn.cennikspec"
    QString column;  // the column holding the record's key; "t1|t2|t3" when any of several does
    QString words;   // what the refusal calls these rows: "ceny specjalne"
    // A further condition on the counted rows (SQL text, no values: it may use only the named
    // parameters given to usesOf). Empty counts every row naming the key.
    QString also = {};
};

// A use that has rows naming the record, with how many.
struct UseFound {
    QString words;
    qint64 rows = 0;
};

// The uses that have at least one row naming `key` (bound as :key; `params` adds the named
// parameters that the `also` conditions use), in the order of the table.
std::vector<UseFound> usesOf(std::span<const Use> uses, const QVariant& key, const QVariantMap& params = {});

// The words of the uses found, each once, in order.
QStringList usesWords(const std::vector<UseFound>& found);

// The refusal: lead (what cannot be deleted), then "- występuje w danych: " and every use found
// with its number of rows ("zamówienia stałe TYGODNIOWE (26), ceny specjalne (22)"), then " !!!".
QString inUseText(const QString& lead, const std::vector<UseFound>& found);

// The deletion question naming its record: the question, an empty line, the record (its first
// letter in capitals).
QString deletionQuestion(const QString& question, const QString& record);

}  // namespace store
