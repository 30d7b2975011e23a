#pragma once
// The salesmen's contractors (`kontrhand`, "Handlowcy -> Kontrahenci"): each salesman of
// `handlowcy` earns a share of the sales of the contractors assigned to him. Reading the
// salesmen, the list of a salesman's contractors, saving an assignment (one row per salesman and
// contractor) and deleting it.
#include "catalog/contractors.h"

#include <QString>
#include <optional>

namespace catalog {

inline constexpr char kMsgWybierzKontrahenta[] = "Wybierz kontrahenta ze zbioru !!!";
inline constexpr char kMsgProcentZero[] = "Wartość procentowa musi być większa niż ZERO !";
inline constexpr char kMsgUsunPrzypisanie[] = "Czy na pewno usunąć tę pozycję z bazy danych ?!";

struct Salesman {
    qint64 id = 0;
    QString imie;
    QString nazwisko;
    // "imię nazwisko", trimmed.
    QString fullName() const;
};

// The salesmen ordered by surname and first name: id, imie, nazwisko (the list a salesman is
// chosen from when the salesmen's own list is not at hand).
QString salesmanListSql();
std::optional<Salesman> readSalesman(qint64 id);

// The salesman's contractors: kindeks, kkod, nazwa1, nazwa2, nazwa3 (empty when the contractor
// no longer exists), procent, ordered by the contractor's number.
ListQuery salesmanContractorsQuery(qint64 khandl);

bool salesmanHasContractor(qint64 khandl, qint64 kindeks);

// Saves an assignment: a new one is inserted (kindeks, khandl, procent), otherwise procent of the
// row of this salesman and contractor is updated (inserted again when it was deleted meanwhile).
// store::Refusal in this order: no contractor chosen (kindeks 0), a share not above 0 or beyond its
// column, a new assignment the salesman already has (kMsgKontrahentNaLiscie).
void saveSalesmanContractor(qint64 khandl, qint64 kindeks, double procent, bool isNew);
void deleteSalesmanContractor(qint64 khandl, qint64 kindeks);

}  // namespace catalog
