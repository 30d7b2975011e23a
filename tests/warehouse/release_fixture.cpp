/*
 * Builds the release tests on top of the delivery fixture: two shop contractors, three products, a
 * cena_ns one above cena_sp for every product, and preset counters for the wyrob and surowiec
 * numbers. The helpers build a ReleaseEntry the way the editor does, post a lot receipt straight
 * to the ledger, and count a release's WW rows.
 */
#include "release_fixture.h"

#include "store/connection.h"
#include "warehouse/ledger.h"

using namespace Qt::StringLiterals;

namespace release_test {

void ReleaseTest::SetUp() {
    DeliveryTest::SetUp();
    addContractor(kShop, u"SKLEP12"_s, u"Sklep firmowy Rynek"_s);
    addContractor(14, u"SKLEP14"_s, u"Sklep firmowy Dworzec"_s);
    addProduct({kBread, u"CHL01"_s, u"Chleb wiejski"_s, 3.2, u"23"_s, u"G"_s, u"TAK"_s, 50});
    addProduct({kRolls, u"BUL01"_s, u"Bułka kajzerka"_s, 0.5, u"5"_s, u"G"_s, u"NIE"_s, 0});
    addProduct({kFlour, u"MAK01"_s, u"Mąka pszenna typ 650"_s, 1.8, u"5"_s, u"S"_s, u"TAK"_s, 0});
    store::exec(u"UPDATE tarn.towary SET cena_ns = cena_sp + 1"_s);
    setCounter("wyrob", 20003);
    setCounter("surowiec", 30002);
}

warehouse::ReleaseEntry ReleaseTest::entry(qint64 kodK, const std::vector<Typed>& lines) {
    warehouse::ReleaseEntry e(delivery_test::kDzien);
    e.kodK = kodK;
    e.nazwaK = u"Sklep %1"_s.arg(kodK);
    // Each product is added first, then gets its issued and returned quantities on the line that
    // addProduct returns.
    for (const Typed& t : lines) e.setQuantities(e.addProduct(t.indeks), t.wydano, t.zwrocono);
    return e;
}

// Posts a ZA movement of the flour directly through postMovement, with no purchase document; its
// nrdok is "Z" followed by the lot.
void ReleaseTest::receiveLot(const QString& partia, double ilosc) {
    warehouse::Movement m;
    m.typ = warehouse::typ::ZA;
    m.indeks = kFlour;
    m.nrdok = u"Z"_s + partia;
    m.partia = partia;
    m.ilosc = ilosc;
    m.data = delivery_test::kDzien;
    warehouse::postMovement(m);
}

int ReleaseTest::wwRows(qint64 numer) {
    // The release number is bound as a decimal string, because nrdok is compared as text.
    return count(u"tarn.historia"_s, u"typ = 'WW' AND nrdok = :n"_s, {{u":n"_s, QString::number(numer)}});
}

}  // namespace release_test
