#pragma once
// The contractors' own codes and names of products (`kontrtow`, "Kontrahenci -> Wyroby"):
// finding the contractor the product-code list works on, the list query, saving a code (one row
// per contractor and product) and deleting it.
#include "catalog/contractors.h"

#include <QString>
#include <optional>

namespace catalog {

inline constexpr char kMsgBrakKontrahentaWBazie[] = "Brak takiego kontrahenta w bazie !!!";

// "Podaj nazwę kontrahenta:", "Podaj kod kontrahenta:", "Podaj indeks kontrahenta:".
QString contractorPrompt(SearchField f);

// The first contractor (table order) whose upper-cased `nazwa1` (by name) or `kkod` (by code)
// contains the upper-cased text, or whose number equals it (by number); the whole row, or
// nullopt when none matches (an empty text matches nothing).
std::optional<Contractor> findContractor(const QString& text, SearchField f);

// The list of the contractor's codes: every `kontrtow` row of the contractor joined with its
// product, raw materials left out: indeks, nazwa, tkod (the product's code), n_tkod, n_tnazwa,
// ordered by the product's name.
ListQuery productCodesQuery(qint64 kontrahent);

struct ProductCode {
    qint64 kontrahent = 0;  // `kkod` of kontrtow: the contractor's number
    QString indeks;         // `tkod` of kontrtow: the product's index
    QString kod;            // n_tkod, "Nowy kod"
    QString nazwa;          // n_tnazwa, "Nowa nazwa wyrobu"
};

// Stores the code: updates n_tkod and n_tnazwa of the contractor's row of that product, or inserts
// the row when there is none (so there is never more than one). Refusal when no product is
// chosen or a text is longer than its column.
void saveProductCode(const ProductCode& c);
void deleteProductCode(qint64 kontrahent, const QString& indeks);

inline constexpr char kMsgWybierzWyrob[] = "Wybierz wyrób z listy !!!";

}  // namespace catalog
