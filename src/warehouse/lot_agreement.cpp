/*
 * Backs the lot agreement. agreedLotBalance gives the balance the form's lot counts with, and
 * checkAgreedLot refuses a blank lot or one too small for the quantity. storeAgreedLot then writes
 * the accepted lot onto the document's position in one transaction.
 */
#include "warehouse/lot_agreement.h"

#include "store/connection.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

using namespace Qt::StringLiterals;

namespace warehouse {

double agreedLotBalance(const QString& indeks, const QString& partia, const QString& pickedPartia) {
    // A blank lot counts as 0, and so does a lot typed by hand, since it differs from the picked
    // one. Only a picked lot is looked up in the ledger.
    if (partia.trimmed().isEmpty() || partia != pickedPartia) return 0;
    return stanPartii(indeks, partia);
}

QString checkAgreedLot(const QString& partia, double stanPartii, double ilosc) {
    if (partia.trimmed().isEmpty()) return kBrakNumeruPartii;
    // Both sides are rounded to ten-thousandths first, so a balance of 2.5 covers a quantity of
    // 2.50003.
    if (roundQuantity(stanPartii) < roundQuantity(ilosc)) return kZaMalyStanPartii;
    return {};
}

void storeAgreedLot(const LotAgreementRequest& request, const QString& partia, double stanPartii) {
    store::Transaction tx;
    // A delivery-note line with a row key is updated on its own. Without a key, every line of that
    // note for the product gets the lot. An internal release also stores the rounded balance.
    if (request.dokument == LotAgreementDocument::DeliveryNote && request.rowKey != 0)
        store::exec(u"UPDATE tarn.poz_dowod SET partia = :partia WHERE id_w = :id_w AND nr_dowodu = :numer"_s,
                    {{u"partia"_s, partia},
                     {u"id_w"_s, request.rowKey},
                     {u"numer"_s, request.numer}});
    else if (request.dokument == LotAgreementDocument::DeliveryNote)
        store::exec(u"UPDATE tarn.poz_dowod SET partia = :partia "
                                   "WHERE nr_dowodu = :numer AND nr_wyrobu = :indeks"_s,
                    {{u"partia"_s, partia},
                     {u"numer"_s, request.numer},
                     {u"indeks"_s, request.indeks}});
    else
        store::exec(u"UPDATE tarn.poz_ww SET partia = :partia, stanpartii = :stan "
                                   "WHERE numer_d = :numer AND indeks_w = :indeks"_s,
                    {{u"partia"_s, partia},
                     {u"stan"_s, roundQuantity(stanPartii)},
                     {u"numer"_s, request.numer},
                     {u"indeks"_s, request.indeks}});
    tx.commit();
}

}  // namespace warehouse
