#pragma once

namespace delivery {
// The main-window commands of the delivery notes ("Dzienny dowód dostawy", the toolbar's F1 and
// F2, "Dowód Dostawy (DD)" of "Nowy Dokument", "Opakowania wg kontrahenta") and the order
// screen's "Zrób DD".
void registerCommands();
}  // namespace delivery
