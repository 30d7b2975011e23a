#include "store/table_cleaning.h"

#include "store/connection.h"
#include "store/transaction.h"

#include <QStringList>
#include <algorithm>

namespace store {

const QStringList& cleaningGroups() {
    static const QStringList g{QStringLiteral("Słowniki:"), QStringLiteral("Dokumenty:"), QStringLiteral("Inne:"),
                               QStringLiteral("Operacje pozostałe:")};
    return g;
}

const std::vector<CleaningBoxInfo>& cleaningBoxes() {
    static const std::vector<CleaningBoxInfo> boxes{
        {CleaningBox::Kontrahenci, QStringLiteral("Kontrahenci"), 0},
        {CleaningBox::WyrobyISurowce, QStringLiteral("Wyroby gotowe i Surowce"), 0},
        {CleaningBox::Receptury, QStringLiteral("Receptury"), 0},
        {CleaningBox::CennikSpecjalny, QStringLiteral("Cennik specjalny"), 0},
        {CleaningBox::ZamowieniaStale, QStringLiteral("Zamówienia stałe"), 1},
        {CleaningBox::DowodyDostawy, QStringLiteral("Dowody dostawy"), 1},
        {CleaningBox::FakturyVat, QStringLiteral("Faktury Vat"), 1},
        {CleaningBox::Zakupy, QStringLiteral("Zakupy"), 1},
        {CleaningBox::Produkcja, QStringLiteral("Produkcja"), 1},
        {CleaningBox::WydanieWewnetrzne, QStringLiteral("Wydanie wewnęt."), 1},
        {CleaningBox::TransakcjePlatnicze, QStringLiteral("Transakcje płatnicze"), 1},
        {CleaningBox::Numerologia, QStringLiteral("Numerologia"), 2},
        {CleaningBox::Konfiguracja, QStringLiteral("Konfiguracja"), 2},
        {CleaningBox::Tymczasowe, QStringLiteral("Tymczasowe"), 2},
        {CleaningBox::Trasy, QStringLiteral("Trasy"), 0},
        {CleaningBox::KontrahenciWyroby, QStringLiteral("Kontrahenci -> Wyroby"), 0},
        {CleaningBox::StanyMagazynowe, QStringLiteral("Wyczyść stany magazynowe wraz z ich historią"), 3},
    };
    return boxes;
}

const QStringList& scratchTablesCleaned() {
    static const QStringList t{
        QStringLiteral("cennikspectmp"), QStringLiteral("dok_tmp"),      QStringLiteral("dokdowtmp"),
        QStringLiteral("famintmp"),      QStringLiteral("fatmp1"),       QStringLiteral("fatmp2"),
        QStringLiteral("fatmp3"),        QStringLiteral("fatmp4"),       QStringLiteral("poz_zaktmp"),
        QStringLiteral("pozdowtmp"),     QStringLiteral("pozycje_tmp"),  QStringLiteral("pozycje_tmp_1"),
        QStringLiteral("rej_tmp"),       QStringLiteral("rej_ww_tmp"),   QStringLiteral("trasytmp")};
    return t;
}

namespace {

void empty(const QString& schema, const QStringList& tables) {
    for (const QString& t : tables) exec(QStringLiteral("DELETE FROM %1.\"%2\"").arg(schema, t));
}

void emptyTarn(std::initializer_list<const char*> tables) {
    QStringList l;
    for (const char* t : tables) l << QString::fromLatin1(t);
    empty(QStringLiteral("tarn"), l);
}

void resetNumbering() {
    // Only the listed counters change; every other column of the row stays as it was.
    static const char* kReset =
        "kontr = 10001, wyrob = 20001, surowiec = 30001, opakowanie = 40001, polprodukt = 50001, "
        "kierowca = 60001, receptura = 1, ciasto = 1, dowod = 1, sygnatura = 1, fa = 1, korekta = 1, "
        "prd = 1, inwent = 1, ww = 1, protokol = 1";
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.numery")).toInt() == 0)
        exec(QStringLiteral("INSERT INTO tarn.numery (kontr) VALUES (NULL)"));
    exec(QStringLiteral("UPDATE tarn.numery SET ") + QLatin1String(kReset));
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
    case CleaningBox::Tymczasowe: empty(QStringLiteral("tarntmp"), scratchTablesCleaned()); break;
    case CleaningBox::Trasy: emptyTarn({"trasy"}); break;
    case CleaningBox::KontrahenciWyroby: emptyTarn({"kontrtow"}); break;
    case CleaningBox::StanyMagazynowe:
        emptyTarn({"historia"});
        exec(QStringLiteral("UPDATE tarn.towary SET stan = 0"));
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
