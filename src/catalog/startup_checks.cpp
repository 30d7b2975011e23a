#include "catalog/startup_checks.h"

#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <vector>

using namespace Qt::StringLiterals;

namespace catalog {

using namespace store;
using base::caption;
using base::CheckHost;
using base::doneFlag;
using base::FatalCheckError;
using base::fatalOnError;
using base::setDoneFlag;
using base::startupCaption;

void SprawdzAktualizacjeKontrahentow(const CheckHost&) {
    fatalOnError([] {
        if (doneFlag("aktkontrah").toInt() != 0) return;
        Transaction tx;
        exec(u"UPDATE tarn.kontrah SET aktywny = 1"_s);
        setDoneFlag("aktkontrah");
        tx.commit();
    });
}

}  // namespace catalog
