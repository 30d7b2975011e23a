#pragma once
// The point-of-sale link's part of the program: its start-up step in the "novix" mode (the
// connection to the main point-of-sale database) and the forms it lends the main window, the
// product and contractor editors and the order screen.
namespace pos_link {
void registerCommands();
}
