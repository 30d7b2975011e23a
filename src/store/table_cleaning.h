#pragma once
// Table cleaning: empties the chosen groups of tables of the company database (and, for
// "Tymczasowe", fifteen scratch tables) in one transaction.
#include <QString>
#include <vector>

namespace store {

enum class CleaningBox {
    Kontrahenci,
    WyrobyISurowce,
    Receptury,
    CennikSpecjalny,
    ZamowieniaStale,
    DowodyDostawy,
    FakturyVat,
    Zakupy,
    Produkcja,
    WydanieWewnetrzne,
    TransakcjePlatnicze,
    Numerologia,
    Konfiguracja,
    Tymczasowe,
    Trasy,
    KontrahenciWyroby,
    StanyMagazynowe,
};

struct CleaningBoxInfo {
    CleaningBox box;
    QString caption;  // the check box's text
    int group;        // 0 "Słowniki:", 1 "Dokumenty:", 2 "Inne:", 3 "Operacje pozostałe:"
};

// Every box in the order its effects are carried out.
const std::vector<CleaningBoxInfo>& cleaningBoxes();
const QStringList& cleaningGroups();
// The fifteen scratch tables that "Tymczasowe" empties.
const QStringList& scratchTablesCleaned();

// Carries out every ticked box, in the documented order, in one transaction: a failure
// leaves every table as it was.
void CzyscZbiory(const std::vector<CleaningBox>& ticked);

}  // namespace store
