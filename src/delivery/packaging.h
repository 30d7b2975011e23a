#pragma once
// The packaging register (`opakowania`, TForma133 with its entry form TForma134): for each
// contractor the pieces of each packaging kind (products of kind "O") it holds. Only the new
// balance is stored; issued and returned pieces are what the entry form adds and takes off.
#include "orders/standing_orders.h"

#include <QString>
#include <vector>

namespace delivery {

inline constexpr char kCaptionOpakowania[] = "Rozliczenie opakowań z kontrahentem";
inline constexpr char kCaptionOpakowanieWpis[] = "Dodaj / Zmień dane w pozycji";
inline constexpr char kMsgOpakowanieJuzJest[] =
    "Nie można wybrać tej pozycji, ponieważ widnieje ona już w rejestrze rozliczeń opakowaniami !!!";
inline constexpr char kMsgBilansPonizejZera[] = "Bilans zamknięcia nie może być mniejszy niż ZERO !!!";
inline constexpr char kMsgUsunOpakowanie[] = "Czy na pewno usunąć tę pozycję z rejestru ?!";
inline constexpr char kTitleUsunOpakowanie[] = "UWAGA !!! - USUWANIE !!!";
// The product chooser's mode for packaging products.
inline constexpr int kPackagingPickMode = 16;

// The register of a contractor (parameter :k): row key, idopak, tkod, nazwa, bz, jm; the rows joined
// to the packaging products (a row whose product is missing keeps code, name and unit empty),
// ordered by code.
orders::ListQuery packagingListQuery(qint64 kontrahent);

struct PackagingRow {
    qint64 rowKey = 0;
    QString idopak{}, tkod{}, nazwa{}, jm{};
    double bz = 0;
};
std::vector<PackagingRow> packagingOf(qint64 kontrahent);

// Whether the contractor has the packaging kind in the register (the pick of F4 is refused then).
bool hasPackaging(qint64 kontrahent, const QString& idopak);

// "Stan po (B.Z.):" = B.O. + issued - returned.
double closingBalance(double bo, double wydano, double zwrocono);

// F6 in add mode: a row with bz = 0 + issued - returned. store::Refusal (store::Refusal):
// kMsgOpakowanieJuzJest when the contractor has the kind already; kMsgBilansPonizejZera (field
// "wydano") when the balance would fall below 0.
void addPackaging(qint64 kontrahent, const QString& idopak, double wydano, double zwrocono);
// F6 in change mode: bz = the stored balance + issued - returned, refused with
// kMsgBilansPonizejZera below 0. Returns the new balance.
double changePackaging(qint64 kontrahent, const QString& idopak, double wydano, double zwrocono);
// F9: the row of this contractor and packaging kind.
void deletePackaging(qint64 kontrahent, const QString& idopak);

}  // namespace delivery
