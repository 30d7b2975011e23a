#include "delivery/repairs.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace delivery {

void AktualizujPlDd(const std::function<void(int row, int rows)>& progress) {
    store::Transaction t;
    const int rows = store::scalar(u"SELECT COUNT(*) FROM tarn.dok_dowod"_s).toInt();
    // A note's contractor: the first of its number, the way a lookup by number finds it.
    QSqlQuery notes = store::exec(
        u"SELECT d.id_w, d.wartosc, k.numer, k.pl_dd FROM tarn.dok_dowod d "
        "LEFT JOIN tarn.kontrah k ON k.id_w = (SELECT MIN(k2.id_w) FROM tarn.kontrah k2 WHERE k2.numer = d.nr_kontr) "
        "ORDER BY d.id_w"_s);
    QSqlQuery set = store::prepare(u"UPDATE tarn.dok_dowod SET pl_dd = :pl, wplacono = :wpl WHERE id_w = :id"_s);
    int row = 0;
    while (notes.next()) {
        if (progress) progress(++row, rows);
        if (notes.value(2).isNull()) continue;  // no such contractor: the note stays as it is
        const bool plDd = notes.value(3).toInt() != 0;
        store::run(set, {{u":pl"_s, plDd ? 1 : 0},
                         {u":wpl"_s, plDd ? QVariant(0.0) : notes.value(1)},
                         {u":id"_s, notes.value(0)}});
    }
    t.commit();
}

void zeroNotePayments() { store::exec(u"UPDATE tarn.dok_dowod SET wplacono = 0"_s); }

}  // namespace delivery
