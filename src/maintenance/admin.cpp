#include "maintenance/admin.h"

#include "catalog/repairs.h"
#include "delivery/repairs.h"
#include "invoices/repairs.h"
#include "production/repairs.h"
#include "recipes/repairs.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"
#include "warehouse/repairs.h"

using namespace Qt::StringLiterals;

// Each repair is carried out by the owner of the data it repairs.
namespace maintenance {

void ZerujWplaty() {
    store::Transaction t;
    invoices::zeroInvoicePayments();
    delivery::zeroNotePayments();
    warehouse::zeroPurchasePayments();
    t.commit();
}

void AktualizujNrStr() { invoices::AktualizujNrStr(); }

void AktualizujPlDd(const RowProgress& progress) { delivery::AktualizujPlDd(progress); }

void AktualizujDateRejestru() { invoices::AktualizujDateRejestru(); }

int UsunPusteFaktury() { return invoices::UsunPusteFaktury(); }

void PoprawReceptury() { recipes::PoprawReceptury(); }

void PoprawCenyWW() { warehouse::PoprawCenyWW(); }

int ZmienStawkeVat(const QString& stara, const QString& nowa) { return catalog::ZmienStawkeVat(stara, nowa); }

void AktualizujRaportyProdukcyjne(const RowProgress& progress) { production::AktualizujRaportyProdukcyjne(progress); }

// The ledger's own function: the open lots kept beside it are listed again with the new balances.
void AktualizujHistorieStanow() { warehouse::alignLotBalancesWithStock(); }

}  // namespace maintenance
