#pragma once
// The PKWiU dictionary `pkwiu`: symbol, VAT rate text (as `gr_pod`), description. Symbols are
// unique: a new symbol that exists is refused.
#include "catalog/products.h"

#include <QString>
#include <optional>
#include <vector>

namespace catalog {

struct PkwiuRow {
    qint64 id = 0;  // row key; 0 for a new row
    QString pkwiu;
    QString vat;
    QString opis;
};

// The query of the PKWiU list: pkwiu, vat, opis, row key as id, ordered by pkwiu.
QString pkwiuListSql();
std::optional<PkwiuRow> readPkwiu(qint64 id);

inline constexpr char kMsgPkwiuExists[] = "Przykro mi - taki symbol PKWiU jest już zarejestrowany !!!";

// Checks and saves (a new row when id is 0; a change keeps the symbol): an empty symbol, rate or
// description, a width exceeded and a new symbol that exists are refused (Refusal, field
// "pkwiu", "vat" or "opis"). Returns the row key.
qint64 savePkwiu(const PkwiuRow& row);

// The symbol as messages name it: "symbol PKWiU 10.71.11 „Pieczywo świeże”".
QString pkwiuLabel(const PkwiuRow& row);
// Where other data names a symbol: the products that carry it.
const std::vector<store::Use>& pkwiuUses();
// Deletes the row in one transaction; refused (store::Refusal, nothing deleted) while a product carries
// its symbol. A row deleted meanwhile is left as it is.
void deletePkwiu(qint64 id);

}  // namespace catalog
