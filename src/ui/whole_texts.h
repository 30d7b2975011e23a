#pragma once
// Texts the office must read whole on a 1366 x 768 screen, kept whole in one place for every
// window: a grid's column headings (a column set narrower than its heading grows to fit it) and a
// window's title (a window is at least as wide as its title bar needs, within the screen).
#include <QString>

class QHeaderView;
class QMessageBox;
class QWidget;

namespace ui {

// Keeps every section of a horizontal header at least as wide as its heading needs, however the
// form sets its widths (a column the user narrows by hand snaps back to its heading).
void keepHeadingsWhole(QHeaderView* header);
// Installs keepHeadingsWhole for every horizontal header of the application as it is first
// shown, and fitTitle for every window as it is shown. Called by the window base; calling it
// again does nothing.
void keepHeadingsWholeEverywhere();

// The width a window's title bar needs to show `title` whole: the text in the title bar's bold
// font and the room of the bar's icon and buttons.
int titleBarWidth(const QWidget* window, const QString& title);
// Widens a window to its title bar's width, as far as the screen allows.
void fitTitle(QWidget* window);
// The same for a message box, which sizes itself when it is shown.
void fitTitle(QMessageBox& box);

}  // namespace ui
