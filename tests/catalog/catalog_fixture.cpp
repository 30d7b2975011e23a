/*
 * Before each catalogue test, adds the numbering row whose kontr counter starts new contractors at
 * 10001, and saves the default configuration.
 */
#include "catalog_fixture.h"

#include "base/config.h"
#include "store/connection.h"

using namespace Qt::StringLiterals;

namespace catalog_test {

void CatalogTest::SetUp() {
    store::exec(u"INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, rok) "
                               "VALUES (10001, 20001, 30001, 40001, 50001, 60001, '2026')"_s);
    base::saveKonfig(base::defaultKonfig());
}

}  // namespace catalog_test
