#pragma once
// The type-ahead search of the catalogue lists (products, contractors): the configuration column
// `szukaj` names the field searched, both the field and the typed text are upper-cased, and with
// the configuration flag `czyfraza` the text may stand anywhere in the field, otherwise the field
// must begin with it; an empty text passes every row. The product list adds its category.
//
// The rows of a list are loaded once and searched in memory: each row's field is upper-cased
// once when the rows are set, so a keystroke costs one pass of plain comparisons.
#include <QChar>
#include <QString>
#include <vector>

namespace catalog {

enum class SearchField { Kod, Nazwa, Indeks };

// "N" nazwa, "I" indeks, "K", empty or anything else the code.
SearchField searchFieldOf(QChar szukaj);
// The product column searched: "tkod", "nazwa", "indeks".
QString productSearchColumn(SearchField f);
// "Szukaj wg kodu:", "Szukaj wg nazwy:", "Szukaj wg indeksu:".
QString searchLabel(SearchField f);

// The rule on one field: upperField and upperText already upper-cased.
bool matchesSearch(const QString& upperField, const QString& upperText, bool phrase);

// The first entry of the category drop-down: every category.
inline constexpr char kAllCategories[] = "WSZYSTKIE";

class ListSearch {
public:
    // The loaded rows in list order: the searched field's value and (may be empty) the category.
    void setRows(const std::vector<QString>& fields, std::vector<QString> categories = {});
    // The typed text, the phrase flag and the chosen category ("WSZYSTKIE" or empty: all).
    void setFilter(const QString& text, bool phrase, const QString& category = {});
    bool passes(int row) const;
    // The rows that pass, in order.
    std::vector<int> matching() const;
    int size() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<QString> keys_;
    std::vector<QString> categories_;
    QString text_;
    bool phrase_ = false;
    QString category_;
};

}  // namespace catalog
