/*
 * Keeps one process-wide table of commands by id; registering an id again replaces its command,
 * and running an unknown id does nothing.
 */
#include "ui/commands.h"

#include "ui/form.h"

#include <QHash>

namespace ui {
namespace {
QHash<QString, Command>& commands() {
    static QHash<QString, Command> c;
    return c;
}
}  // namespace

void registerCommand(const QString& id, Command command) { commands().insert(id, std::move(command)); }

bool hasCommand(const QString& id) { return commands().contains(id); }

void runCommand(const QString& id, QWidget* mainWindow) {
    const auto it = commands().constFind(id);
    if (it == commands().cend()) return;
    // A copy is called, so a command that registers commands while it runs cannot leave the call
    // on a moved entry.
    const Command c = *it;
    ui::guarded(mainWindow, [&] { c(mainWindow); });
}

}  // namespace ui
