/*
 * Posts the stock update of a production order inside one store::Transaction. The order is
 * reloaded and refused if it is missing or already closed. Its lines are exploded and the need is
 * summed per ingredient; if any requirement is short, only the shortages are returned and nothing
 * is posted. Otherwise each controlled ingredient with a positive need is consumed, and then the
 * order lines of received product kinds are posted as positive ZP movements and the header is
 * marked. StockUpdateResult carries the shortages, the raw materials without lots, the row count
 * and the posted flag, and closingMessages turns them into text.
 */
#include "production/stock_update.h"

#include "production/orders.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace production {

QString shortageMessage() {
    return u"Brak możliwości aktualizacji stanów, ponieważ:\n\n"
           "a) stan jednej lub więcej pozycji w magazynie surowca, nie wystarcza na pokrycie tego zlecenia "
           "produkcyjnego !!!\n\nWciśnij >> OK << aby wyświetlić listę braków."_s;
}

QStringList StockUpdateResult::closingMessages() const {
    QString raw = QString::fromUtf8(kMsgSurowiecOk);
    // The raw materials without lots are added only to the first message, one per line, after the
    // heading kMsgBezPartii.
    if (!withoutLots.isEmpty()) raw += u"\n\n"_s + QString::fromUtf8(kMsgBezPartii) + u"\n"_s + withoutLots.join(u"\n"_s);
    return {raw, QString::fromUtf8(kMsgWyrobyOk)};
}

StockUpdateResult updateStock(qint64 numer, const QDate& workingDate) {
    StockUpdateResult result;
    store::Transaction tx;
    // Read inside the transaction: a second workstation waits for the first to commit and then
    // finds the order closed.
    const std::optional<OrderHeader> order = loadOrder(numer);
    if (!order) throw store::Refusal(QString::fromUtf8(kMsgBrakZlecenia));
    if (order->closed()) throw store::Refusal(paragraphs(kMsgJuzZaktualizowane, kMsgBrakAktualizacji));

    const std::vector<OrderLine> lines = orderLines(numer);
    const Explosion exploded = explode(lines);
    const std::vector<Requirement> need = requirementPerIngredient(exploded);
    // The whole need of an ingredient against its stock, whatever recipes and lines it comes from.
    for (const Requirement& r : need)
        if (r.short_()) result.shortages.push_back({r.indeks_s, r.skod, r.nazwa_s, r.jm_s, r.produkcja, r.sstan});
    // No movement has been posted yet, so this commit writes nothing. result.posted stays false,
    // and the caller shows the shortage list.
    if (!result.shortages.empty()) {
        tx.commit();
        return result;
    }

    const QString nrdok = QString::number(numer);
    for (const Requirement& r : need) {
        // Uncontrolled ingredients are skipped, and so are needs of zero or less, so a need of 0
        // adds no ledger row.
        if (!r.controlled() || r.produkcja <= 0) continue;
        if (r.polprodukt || r.rodzaj_s == QLatin1String("P")) {
            warehouse::Movement m;
            m.typ = warehouse::typ::ZP;
            m.indeks = r.indeks_s;
            m.nrdok = nrdok;
            m.ilosc = -r.produkcja;
            m.data = workingDate;
            // rows counts only the movements that postMovement reports as written.
            if (warehouse::postMovement(m).written) ++result.rows;
        } else {
            const auto rows = warehouse::aktualizacja_stanow_surowca(r.indeks_s, r.produkcja, nrdok, workingDate);
            // An empty result from the lot routine means nothing was consumed. The trim drops the
            // trailing space when the name is empty.
            if (rows.empty()) result.withoutLots << (r.indeks_s + u" "_s + r.nazwa_s).trimmed();
            result.rows += int(rows.size());
        }
    }
    // Received, line by line, only for finished goods and semi-products under stock control.
    QSet<QString> received;
    for (const ExplodedProduct& p : exploded.products)
        if ((p.rodzaj == QLatin1String("G") || p.rodzaj == QLatin1String("P")) && isTak(p.tstany)) received << p.indeks;
    for (const OrderLine& l : lines) {
        // The negated test also skips NaN quantities. Each line of the same product posts its own
        // movement.
        if (!(l.ilosc > 0) || !received.contains(l.indeks)) continue;
        warehouse::Movement m;
        m.typ = warehouse::typ::ZP;
        m.indeks = l.indeks;
        m.nrdok = nrdok;
        m.ilosc = l.ilosc;
        m.data = workingDate;
        if (warehouse::postMovement(m).written) ++result.rows;
    }
    // The order is closed in the same transaction as the movements, which is what makes a later
    // run hit the closed() refusal.
    store::exec(u"UPDATE tarn.dok_prd SET stany = 'TAK', odebrano = 1 WHERE numer = :n"_s, {{u"n"_s, numer}});
    tx.commit();
    result.posted = true;
    return result;
}

}  // namespace production
