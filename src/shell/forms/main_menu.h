#pragma once
// The main window's menu, toolbar and drop-downs as tables: caption path, command, the right that
// governs the entry and its shortcut.
#include <QKeySequence>
#include <QString>
#include <vector>

namespace shell {

enum class Governs { Visibility, Enabled };

struct MenuEntry {
    QString path;     // menu captions joined by '|': "&Słowniki|Kontrahenci|Lista kontrahentów"
    QString command;  // command id (see actions.h)
    QString right;    // column of uzytkownicy that governs it; empty: open to every user
    QKeySequence shortcut;
    bool adminOnly = false;  // visible only to the user named ADMINISTRATOR
};

struct ToolButton {
    QString caption;
    QString command;
    QString right;
    QKeySequence key;
};

struct DropDownEntry {
    QString button;   // "Nowy Dokument", "Płatności", "Rejestr dokumentów"
    QString caption;
    QString command;
    QString right;
    Governs governs = Governs::Visibility;
    QKeySequence shortcut;  // shown beside the entry; the key itself belongs to the menu entry
};

const std::vector<MenuEntry>& mainMenu();
const std::vector<ToolButton>& toolbarButtons();
const std::vector<DropDownEntry>& dropDownEntries();

}  // namespace shell
