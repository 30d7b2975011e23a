#include "invoices/startup_checks.h"

#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <vector>

using namespace Qt::StringLiterals;

namespace invoices {

using namespace store;
using base::caption;
using base::CheckHost;
using base::doneFlag;
using base::FatalCheckError;
using base::setDoneFlag;
using base::startupCaption;

namespace {

// The number before the first "/" of a printed invoice number; the internal number when the
// printed one has no "/" or its first part is not a whole number.
QVariant numberForSeries(const QString& nrStr, const QVariant& numer) {
    const qsizetype slash = nrStr.indexOf(QLatin1Char('/'));
    if (slash < 0) return numer;
    bool ok = false;
    const qlonglong n = nrStr.left(slash).trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : numer;
}

}  // namespace

QString invoiceUpgradeErrorPrefix() { return u"Błąd aktualizacji bazy faktur: "_s; }

void SprawdzNrDlaSEP(const CheckHost& host) {
    bool done = false;
    try {
        done = doneFlag("sprnrsep").toInt() != 0;
    } catch (const DbError& e) {
        throw FatalCheckError(e.message());
    }
    if (done) return;

    struct Row {
        qlonglong rowKey;
        QVariant numer;
        QString nrStr;
    };
    std::vector<Row> rows;
    {
        QSqlQuery q = exec(u"SELECT id_w, numer, nr_str FROM tarn.dok_fakt ORDER BY id_w"_s);
        while (q.next()) rows.push_back({q.value(0).toLongLong(), q.value(1), q.value(2).toString()});
    }
    Transaction tx;
    // Each invoice row gets the number of its own printed number (an invoice and a correction
    // may share the internal number, so the row is found by itself, not by `numer`).
    QSqlQuery upd = prepare(u"UPDATE tarn.dok_fakt SET nrdlasep = :n WHERE id_w = :r"_s);
    const QString total = QString::number(rows.size());
    int i = 0;
    for (const Row& row : rows) {
        caption(host, u"Kontrola systemu....modyfikacja bazy faktur: %1/%2"_s.arg(++i).arg(total));
        store::run(upd, {{u":n"_s, numberForSeries(row.nrStr, row.numer)}, {u":r"_s, row.rowKey}});
    }
    setDoneFlag("sprnrsep");
    tx.commit();
    if (!rows.empty()) caption(host, startupCaption());
}

void SprawdzPustySeparatorFA(const CheckHost&) { base::upgradeOnce("sepfa", u"UPDATE tarn.dok_fakt SET separator = 'SYSTEM'"_s); }

void AktualizujKorektyFA(const CheckHost& host) {
    bool captionChanged = false;
    try {
        if (doneFlag("up285").toInt() == 1) return;
        QStringList originals;
        {
            QSqlQuery q = exec(u"SELECT oryginal FROM tarn.dok_fakt WHERE korekta = 'KOR' ORDER BY id_w"_s);
            while (q.next()) originals << q.value(0).toString();
        }
        Transaction tx;
        QSqlQuery mark =
            prepare(u"UPDATE tarn.dok_fakt SET jestdok = 1 WHERE nr_str = :o AND korekta = 'FA'"_s);
        for (const QString& o : originals) {
            caption(host, u"Aktualizacja bazy faktur: "_s + o);
            captionChanged = true;
            store::run(mark, {{u":o"_s, o}});
        }
        exec(u"DELETE FROM tarn.dok_fakt WHERE numer IS NULL"_s);
        setDoneFlag("up285", 1);
        tx.commit();
    } catch (const DbError& e) {
        if (captionChanged) caption(host, startupCaption());
        if (host.warn) host.warn(invoiceUpgradeErrorPrefix() + e.message());
        return;
    }
    if (captionChanged) caption(host, startupCaption());
}

}  // namespace invoices
