#pragma once
// Asks the questions a save of the catalogue needs answered first.
#include "catalog/identifiers.h"
#include "ui/messages.h"

#include <functional>
#include <vector>

namespace catalog {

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
