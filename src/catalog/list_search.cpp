/*
 * Maps the configuration letter to the searched field, its product column and its caption, and
 * filters list rows held in memory. setRows upper-cases each row's field once, and setFilter
 * stores the upper-cased text, the phrase flag and the category. passes() tests one row against
 * them, and matching() collects the rows that pass. setFilter can be called on every keystroke
 * without loading the rows again.
 */
#include "catalog/list_search.h"

using namespace Qt::StringLiterals;

namespace catalog {

SearchField searchFieldOf(QChar szukaj) {
    // Upper-casing first lets 'n' select Nazwa too. A character outside Latin-1 turns into 0 and
    // falls through to Kod.
    switch (szukaj.toUpper().toLatin1()) {
    case 'N': return SearchField::Nazwa;
    case 'I': return SearchField::Indeks;
    default: return SearchField::Kod;
    }
}

QString productSearchColumn(SearchField f) {
    switch (f) {
    case SearchField::Nazwa: return u"nazwa"_s;
    case SearchField::Indeks: return u"indeks"_s;
    case SearchField::Kod: break;
    }
    return u"tkod"_s;
}

QString searchLabel(SearchField f) {
    switch (f) {
    case SearchField::Nazwa: return u"Szukaj wg nazwy:"_s;
    case SearchField::Indeks: return u"Szukaj wg indeksu:"_s;
    case SearchField::Kod: break;
    }
    return u"Szukaj wg kodu:"_s;
}

bool matchesSearch(const QString& upperField, const QString& upperText, bool phrase) {
    if (upperText.isEmpty()) return true;
    return phrase ? upperField.contains(upperText) : upperField.startsWith(upperText);
}

void ListSearch::setRows(const std::vector<QString>& fields, std::vector<QString> categories) {
    keys_.clear();
    keys_.reserve(fields.size());
    for (const QString& f : fields) keys_.push_back(f.toUpper());
    categories_ = std::move(categories);
    // Categories are padded with empty strings, or cut, to the row count, so passes() can index
    // any row. A row with no category then fails any specific category filter.
    categories_.resize(keys_.size());
}

void ListSearch::setFilter(const QString& text, bool phrase, const QString& category) {
    text_ = text.toUpper();
    phrase_ = phrase;
    // "WSZYSTKIE" becomes an empty category, and an empty category switches off the category test
    // in passes().
    category_ = category == QLatin1String(kAllCategories) ? QString() : category;
}

bool ListSearch::passes(int row) const {
    // A row outside 0..size()-1 gives false rather than an out-of-range access.
    if (row < 0 || row >= size()) return false;
    const auto r = static_cast<size_t>(row);
    if (!category_.isEmpty() && categories_[r] != category_) return false;
    return matchesSearch(keys_[r], text_, phrase_);
}

std::vector<int> ListSearch::matching() const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (passes(i)) out.push_back(i);
    return out;
}

}  // namespace catalog
