/*
 * Maps a column's kind to its SQLite type and dBase letter, finds a column by name without case,
 * and names indexes.
 */
#include "store/schema.h"

using namespace Qt::StringLiterals;

namespace store {

QString Column::sqlType() const {
    switch (kind) {
    case Kind::Numeric: return decimals > 0 ? u"REAL"_s : u"INTEGER"_s;
    case Kind::Logical: return u"INTEGER"_s;
    case Kind::Char:
    case Kind::Date:
    case Kind::Memo: return u"TEXT"_s;
    }
    // Reached only for a kind value outside the enumeration.
    return u"TEXT"_s;
}

char Column::dbaseType() const {
    switch (kind) {
    case Kind::Char: return 'C';
    case Kind::Numeric: return 'N';
    case Kind::Date: return 'D';
    case Kind::Logical: return 'L';
    case Kind::Memo: return 'M';
    }
    return 'C';
}

const Column* Table::column(const QString& n) const {
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Example: table "towary" with an index on ("kod", "nazwa") gives "towary_kod_nazwa".
QString Table::indexName(const Index& ix) const {
    return name + QLatin1Char('_') + ix.columns.join(QLatin1Char('_'));
}

}  // namespace store
