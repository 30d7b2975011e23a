#pragma once
// The main-window commands of routes, drivers and standing orders, and the route check of the
// start-up sequence and of a new working date.

namespace orders {
void registerCommands();
// Installs the route check as the start-up step `trasy` (registerCommands does it too).
void installRouteCheck();
}  // namespace orders
