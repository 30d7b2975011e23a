#pragma once
// The boxes of the table cleaning window ("Czyszczenie zbiorów"): their captions, groups and the
// order their effects are carried out. What each box empties is declared by the owners of the
// tables (store::CleaningPart, beside each subsystem's tables).
#include <QString>
#include <QStringList>
#include <vector>

namespace shell {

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
QString captionOf(CleaningBox box);
// The scratch tables that "Tymczasowe" empties, as their owners declare them.
QStringList scratchTablesCleaned();

// Carries out every ticked box, in the documented order, in one transaction: a failure
// leaves every table as it was.
void CzyscZbiory(const std::vector<CleaningBox>& ticked);

}  // namespace shell
