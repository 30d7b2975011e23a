#pragma once
// The open lots of each product kept beside the stock ledger (tables partie_otw, partie_tow), so
// that production and the lot look-ups read a product's few open lots, not every lot it ever had:
// openLots, WyodrebnijPartie and the FIFO consumption read them; every posting and reversal of
// the ledger keeps them in step in its own transaction; a product whose rows were written or
// changed past the postings is listed again from its ledger rows before its lots are read.

namespace warehouse {

// Lists the open lots of every product again from the ledger (after rows were written or changed
// past the postings: the administrator's realignment of lot balances, an import, a benchmark's
// ledger filled by SQL).
void relistOpenLots();

}  // namespace warehouse
