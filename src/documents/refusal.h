#pragma once
// A document operation refused by a rule: message() is the text the form shows as it is,
// `field` names the field that takes the cursor (empty when none). Thrown before anything is
// written, or from inside the operation's transaction, which then leaves the data as it was.
#include "store/errors.h"

namespace documents {

class Refused : public store::DbError {
public:
    explicit Refused(const QString& text, const QString& fieldName = {}) : store::DbError(text), field(fieldName) {}
    QString field;
};

}  // namespace documents
