/*
 * Empties the tables named by the ticked boxes. Boxes are walked in the caller's order and, within
 * each box, its parts in catalogue order, all inside one transaction.
 */
#include "store/table_cleaning.h"

#include "store/connection.h"
#include "store/transaction.h"

using namespace Qt::StringLiterals;

namespace store {

void emptyBoxes(const QStringList& boxesInOrder) {
    Transaction tx;
    for (const QString& box : boxesInOrder)
        for (const CleaningPart& part : cleaningParts()) {
            if (part.box != box) continue;
            for (const QString& t : part.tables) exec(u"DELETE FROM %1.\"%2\""_s.arg(aliasName(part.alias), t));
            if (part.also) part.also();
        }
    tx.commit();
}

}  // namespace store
