#pragma once
// The consistency check of a company database: every invariant the data must keep, stated once.
// It reads only; each violation is one Polish line naming the table and the key.
//
// The rules, by owner:
// - the store: PRAGMA integrity_check of every attached database;
// - the stock ledger: each product's stock equals its newest movement, each movement continues
//   the previous one of its product and of its lot, ledger keys are unique, a lot keeps one number;
// - numbering: every counter of `numery` and every invoice series stands above the numbers in use;
// - documents: every line has its header;
// - each document kind adds its own rules (postings equal to lines, …).
#include "store/check_report.h"

namespace maintenance {

// Runs every rule on the attached databases. progress(step, steps) after each rule.
store::CheckReport checkConsistency();

// The findings as a report form: the company, the count and one numbered line per finding.
QString checkReportHtml(const store::CheckReport& r);

// The individual rules (also used by the tests).
void checkIntegrity(store::CheckReport& r);
void checkDocumentLines(store::CheckReport& r);

}  // namespace maintenance
