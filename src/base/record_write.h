#pragma once
// Writing the listed columns of one record of a declared table, the way the catalogue's editors
// save a product or a contractor: a new record is inserted; a stored one is updated by its row
// key only while the row still holds the record's own key (its index, its number). A row deleted
// meanwhile by another workstation, whose row key a new row may have taken, is never overwritten:
// the change is refused with the owner's message instead of being lost silently.
#include "base/config.h"
#include "store/schema.h"

#include <QString>
#include <QStringList>

namespace base {

// Returns the record's row key (the new one for a new record). store::DbError for a column the
// table does not declare; store::Refusal(goneMessage) when the stored row is gone.
qint64 writeRecord(const store::Table& table, const Record& r, const QStringList& columns, const QString& keyColumn,
                   const QString& goneMessage);

}  // namespace base
