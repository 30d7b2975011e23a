#pragma once
// Internal releases on the delivery-note company fixture: an own shop, a few products (bread under
// stock control, a raw material with lots, a product without stock control) and helpers that save
// a release as the editor does and read what the ledger holds afterwards.
#include "../delivery/delivery_fixture.h"
#include "warehouse/release.h"

namespace release_test {

inline const qint64 kShop = 12;
inline const QString kBread = QStringLiteral("20001");   // G, stock control, stan 50, 23 %
inline const QString kRolls = QStringLiteral("20002");   // G, no stock control, 5 %
inline const QString kFlour = QStringLiteral("30001");   // S, stock control, lots

class ReleaseTest : public delivery_test::DeliveryTest {
protected:
    void SetUp() override;

    struct Typed {
        QString indeks;
        double wydano = 0;
        double zwrocono = 0;
    };
    static warehouse::ReleaseEntry entry(qint64 kodK, const std::vector<Typed>& lines);
    static qint64 save(qint64 kodK, const std::vector<Typed>& lines) { return warehouse::saveRelease(entry(kodK, lines)); }
    // A purchase of `ilosc` into a lot of the flour.
    static void receiveLot(const QString& partia, double ilosc);
    static int wwRows(qint64 numer);
};

}  // namespace release_test
