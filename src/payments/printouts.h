#pragma once
// The text printouts of payments: the register of unsettled documents (platnosci1.txt), the cash
// voucher (dokKP.txt), the transaction list (platnosci.txt), the daily report (raportTR.txt) and
// the takings of the own shops (utarglista.txt).
#include "payments/register.h"
#include "payments/takings.h"
#include "payments/transactions.h"
#include "print/printing.h"

#include <vector>

namespace payments {

inline constexpr int kVoucherKind = 22;           // the voucher of a settlement
inline constexpr int kListVoucherKind = 23;       // the voucher from the transaction list
inline constexpr int kTransactionListKind = 24;
inline constexpr int kDailyReportKind = 25;
inline constexpr int kTakingsKind = 30;
inline constexpr int kRegisterKind = 33;

print::Producer registerProducer(const std::vector<RegisterRow>& rows, const QDate& workingDate);

// What the voucher of a settlement prints beside the transaction.
struct SettlementVoucher {
    double wartosc = 0;  // the document's value
    double dlug = 0;     // its debt
    double wplata = 0;   // the payment as entered
    double akonto = 0;   // drawn from the advance
    double pozostaje = 0;
    double nadplata = 0;  // the surplus booked to the advance
};
// The voucher of a "KP" or "KW" transaction: from the settlement (settlement given) or from the
// list (none).
print::Producer voucherProducer(const TransactionRow& t, const std::optional<SettlementVoucher>& settlement);

print::Producer transactionListProducer(const std::vector<TransactionRow>& rows, const QDate& workingDate);
print::Producer dailyReportProducer(qint64 numer, const QDate& workingDate);
print::Producer takingsProducer(const std::vector<Taking>& rows, double opening, const QDate& day);

}  // namespace payments
