#pragma once
// Shows a refusal of the catalogue's rules in a message box (its own caption when it has one),
// and asks the questions a save needs answered first.
#include "catalog/identifiers.h"
#include "catalog/products.h"
#include "ui/messages.h"

#include <functional>
#include <vector>

namespace catalog {

inline void showRefused(QWidget* parent, const Refused& r) {
    if (r.title.isEmpty())
        ui::warning(parent, r.message());
    else
        ui::warning(parent, r.message(), r.title);
}

// Asks every question in turn; at the first "no" the cursor goes to its field (focus) and the
// answer is false: nothing is saved.
inline bool confirmDoubts(QWidget* parent, const std::vector<Doubt>& doubts,
                          const std::function<void(const QString& field)>& focus) {
    for (const Doubt& d : doubts) {
        if (ui::question(parent, d.text)) continue;
        focus(d.field);
        return false;
    }
    return true;
}

}  // namespace catalog
