#pragma once
// The administrator's repairs of the recipes' data (the administration window runs them).
#include <QString>
#include <functional>

namespace recipes {

// Semi-product lines of the recipes: the quantity typed becomes the quantity, in units of one.
void PoprawReceptury();

}  // namespace recipes
