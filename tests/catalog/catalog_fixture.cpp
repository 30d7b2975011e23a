#include "catalog_fixture.h"

#include "base/config.h"
#include "store/connection.h"

namespace catalog_test {

void CatalogTest::SetUp() {
    store::exec(QStringLiteral("INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, rok) "
                               "VALUES (10001, 20001, 30001, 40001, 50001, 60001, '2026')"));
    base::saveKonfig(base::defaultKonfig());
}

}  // namespace catalog_test
