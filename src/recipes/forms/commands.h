#pragma once
// The main-window commands of recipes and doughs, and the recipe chooser of the product editors.

namespace recipes {

// Registers "ciasta", "receptury", "receptury_lista" and "receptury_specyfikacja" and installs
// the recipe list as the recipe chooser of the finished-good and semi-product editors.
void registerCommands();

}  // namespace recipes
