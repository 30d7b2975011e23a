#pragma once
// The stock ledger's invariants, for the consistency check.
#include "store/check_report.h"

#include <QDate>
#include <QString>
#include <map>

namespace warehouse {

// Every product's `stan` equals the `stanpo` of its newest movement; each movement continues the
// previous movement of its product (`stanprzed` = previous `stanpo`, `stanprzed` + `ilosc` =
// `stanpo`) and of its lot (`stanpartii`); ledger keys are unique; all rows of a lot carry one
// `fifo`. A purchase row of a finished good does not move its stock, so it is left out of the
// stock chain (it still counts in its lot's balance).
void checkLedger(store::CheckReport& r);

// When each product came under stock control, as the ledger shows it: its first row of a type
// that only stock control writes (any type but ZA and PR, which are written whatever the
// control). Switching the control on opens the stock with a stock-taking, whose BO rows are then
// that first row.
struct ControlStart {
    qint64 id = 0;
    QDate data{};
    bool opening = false;  // the row is a stock-taking's (the stock opened when control was switched on)
};
std::map<QString, ControlStart> stockControlStarts();

// Whether a document was posted while the product was under stock control, so that its lines of
// the product must have rows: the document's own rows end at `lastRowId`. A document without rows
// of its own was posted before a product's stock was opened by a stock-taking (after it, the
// product would have rows there); otherwise its date `day` decides. A product without such a row
// at all counts as controlled throughout.
bool postedUnderControl(const std::map<QString, ControlStart>& starts, const QString& indeks, qint64 lastRowId,
                        const QDate& day);

}  // namespace warehouse
