#include "warehouse/startup_checks.h"

#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <vector>

using namespace Qt::StringLiterals;

namespace warehouse {

using namespace store;
using base::caption;
using base::CheckHost;
using base::doneFlag;
using base::FatalCheckError;
using base::fatalOnError;
using base::setDoneFlag;
using base::startupCaption;

void SprawdzTYPDZ(const CheckHost&) {
    fatalOnError([] {
        if (doneFlag("aktdz").toInt() != 0) return;
        Transaction tx;
        exec(u"UPDATE tarn.dok_zak SET typdz = 1"_s);
        setDoneFlag("aktdz");
        tx.commit();
    });
}

}  // namespace warehouse
