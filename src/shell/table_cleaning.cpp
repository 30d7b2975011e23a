/*
 * Gives each box of the cleaning window its caption and group, and carries out the ticked boxes by
 * passing their captions, in the fixed order of cleaningBoxes, to store::emptyBoxes. The caption
 * is the link to what gets emptied: the owners' store::CleaningPart entries name their box by that
 * text.
 */
#include "shell/table_cleaning.h"

#include "store/table_cleaning.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

const QStringList& cleaningGroups() {
    static const QStringList g{u"Słowniki:"_s, u"Dokumenty:"_s, u"Inne:"_s, u"Operacje pozostałe:"_s};
    return g;
}

// The list order, not the enum order, decides the order of effects: Trasy and KontrahenciWyroby
// come after Tymczasowe though they belong to group 0. `group` indexes cleaningGroups.
const std::vector<CleaningBoxInfo>& cleaningBoxes() {
    static const std::vector<CleaningBoxInfo> boxes{
        {CleaningBox::Kontrahenci, u"Kontrahenci"_s, 0},
        {CleaningBox::WyrobyISurowce, u"Wyroby gotowe i Surowce"_s, 0},
        {CleaningBox::Receptury, u"Receptury"_s, 0},
        {CleaningBox::CennikSpecjalny, u"Cennik specjalny"_s, 0},
        {CleaningBox::ZamowieniaStale, u"Zamówienia stałe"_s, 1},
        {CleaningBox::DowodyDostawy, u"Dowody dostawy"_s, 1},
        {CleaningBox::FakturyVat, u"Faktury Vat"_s, 1},
        {CleaningBox::Zakupy, u"Zakupy"_s, 1},
        {CleaningBox::Produkcja, u"Produkcja"_s, 1},
        {CleaningBox::WydanieWewnetrzne, u"Wydanie wewnęt."_s, 1},
        {CleaningBox::TransakcjePlatnicze, u"Transakcje płatnicze"_s, 1},
        {CleaningBox::Numerologia, u"Numerologia"_s, 2},
        {CleaningBox::Konfiguracja, u"Konfiguracja"_s, 2},
        {CleaningBox::Tymczasowe, u"Tymczasowe"_s, 2},
        {CleaningBox::Trasy, u"Trasy"_s, 0},
        {CleaningBox::KontrahenciWyroby, u"Kontrahenci -> Wyroby"_s, 0},
        {CleaningBox::StanyMagazynowe, u"Wyczyść stany magazynowe wraz z ich historią"_s, 3},
    };
    return boxes;
}

QString captionOf(CleaningBox box) {
    for (const CleaningBoxInfo& info : cleaningBoxes())
        if (info.box == box) return info.caption;
    // A box missing from the list gives an empty caption.
    return {};
}

QStringList scratchTablesCleaned() {
    QStringList out;
    for (const store::CleaningPart& p : store::cleaningParts())
        if (p.box == captionOf(CleaningBox::Tymczasowe)) out += p.tables;
    return out;
}

void CzyscZbiory(const std::vector<CleaningBox>& ticked) {
    QStringList inOrder;
    // Walking cleaningBoxes rather than `ticked` makes the order independent of tick order and
    // drops duplicates: ticked {Produkcja, Kontrahenci, Produkcja} yields "Kontrahenci",
    // "Produkcja".
    for (const CleaningBoxInfo& info : cleaningBoxes())
        if (std::find(ticked.begin(), ticked.end(), info.box) != ticked.end()) inOrder << info.caption;
    store::emptyBoxes(inOrder);
}

}  // namespace shell
