#include "store/table_cleaning.h"

#include "store/connection.h"
#include "store/transaction.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace store {

const QStringList& cleaningGroups() {
    static const QStringList g{u"Słowniki:"_s, u"Dokumenty:"_s, u"Inne:"_s,
                               u"Operacje pozostałe:"_s};
    return g;
}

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

const QStringList& scratchTablesCleaned() {
    static const QStringList t{
        u"cennikspectmp"_s, u"dok_tmp"_s,      u"dokdowtmp"_s,
        u"famintmp"_s,      u"fatmp1"_s,       u"fatmp2"_s,
        u"fatmp3"_s,        u"fatmp4"_s,       u"poz_zaktmp"_s,
        u"pozdowtmp"_s,     u"pozycje_tmp"_s,  u"pozycje_tmp_1"_s,
        u"rej_tmp"_s,       u"rej_ww_tmp"_s,   u"trasytmp"_s};
    return t;
}

namespace {

void empty(const QString& schema, const QStringList& tables) {
    for (const QString& t : tables) exec(u"DELETE FROM %1.\"%2\""_s.arg(schema, t));
}

void emptyTarn(std::initializer_list<const char*> tables) {
    QStringList l;
    for (const char* t : tables) l << QString::fromLatin1(t);
    empty(u"tarn"_s, l);
}

void resetNumbering() {
    // Only the listed counters change; every other column of the row stays as it was.
    static const char* kReset =
        "kontr = 10001, wyrob = 20001, surowiec = 30001, opakowanie = 40001, polprodukt = 50001, "
        "kierowca = 60001, receptura = 1, ciasto = 1, dowod = 1, sygnatura = 1, fa = 1, korekta = 1, "
        "prd = 1, inwent = 1, ww = 1, protokol = 1";
    if (scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toInt() == 0)
        exec(u"INSERT INTO tarn.numery (kontr) VALUES (NULL)"_s);
    exec(u"UPDATE tarn.numery SET "_s + QLatin1String(kReset));
}

void apply(CleaningBox box) {
    switch (box) {
    case CleaningBox::Kontrahenci: emptyTarn({"kontrah"}); break;
    case CleaningBox::WyrobyISurowce: emptyTarn({"towary"}); break;
    case CleaningBox::Receptury: emptyTarn({"receptury", "poz_rec"}); break;
    case CleaningBox::CennikSpecjalny: emptyTarn({"cennikspec"}); break;
    case CleaningBox::ZamowieniaStale:
        emptyTarn({"zamowienia", "zamow_week", "zamowienia1", "zamowienia2", "zamowienia3", "zamowienia4",
                   "zamowienia5", "zamowienia6", "zamowienia7"});
        break;
    case CleaningBox::DowodyDostawy: emptyTarn({"dok_dowod", "poz_dowod"}); break;
    case CleaningBox::FakturyVat: emptyTarn({"dok_fakt", "poz_fakt"}); break;
    case CleaningBox::Zakupy: emptyTarn({"dok_zak", "poz_zak"}); break;
    case CleaningBox::Produkcja: emptyTarn({"dok_prd", "poz_prd"}); break;
    case CleaningBox::WydanieWewnetrzne: emptyTarn({"dok_ww", "poz_ww"}); break;
    case CleaningBox::TransakcjePlatnicze: emptyTarn({"dok_trans"}); break;
    case CleaningBox::Numerologia: resetNumbering(); break;
    case CleaningBox::Konfiguracja: emptyTarn({"konfig"}); break;
    case CleaningBox::Tymczasowe: empty(u"tarntmp"_s, scratchTablesCleaned()); break;
    case CleaningBox::Trasy: emptyTarn({"trasy"}); break;
    case CleaningBox::KontrahenciWyroby: emptyTarn({"kontrtow"}); break;
    case CleaningBox::StanyMagazynowe:
        emptyTarn({"historia", "partie_otw", "partie_tow"});
        exec(u"UPDATE tarn.towary SET stan = 0"_s);
        break;
    }
}

}  // namespace

void CzyscZbiory(const std::vector<CleaningBox>& ticked) {
    Transaction tx;
    for (const CleaningBoxInfo& info : cleaningBoxes())
        if (std::find(ticked.begin(), ticked.end(), info.box) != ticked.end()) apply(info.box);
    tx.commit();
}

}  // namespace store
