#pragma once
// The main-window command of the special price lists ("Cennik Specjalny").
namespace catalog {
void registerPriceCommands();
}
