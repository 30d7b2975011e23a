#pragma once
// Shows a refusal of the catalogue's rules in a message box (its own caption when it has one).
#include "catalog/products.h"
#include "ui/messages.h"

namespace catalog {

inline void showRefused(QWidget* parent, const Refused& r) {
    if (r.title.isEmpty())
        ui::warning(parent, r.message());
    else
        ui::warning(parent, r.message(), r.title);
}

}  // namespace catalog
