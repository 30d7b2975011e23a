#pragma once
// The commands of the main window: every menu entry, toolbar button and drop-down entry names a
// command; the subsystems register what their commands open. A command nobody registered is
// shown disabled (its form arrives with a later part of the program).
#include <QString>
#include <functional>

class QWidget;

namespace ui {

using Command = std::function<void(QWidget* mainWindow)>;

void registerCommand(const QString& id, Command command);
bool hasCommand(const QString& id);
// Runs a registered command; a DbError shows the general error box.
void runCommand(const QString& id, QWidget* mainWindow);

}  // namespace ui
