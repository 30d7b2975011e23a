#pragma once
// The base of every window of the program: its key bar of function-key buttons (a key acts only
// while its button is enabled and visible), Esc, window-modal opening that disables the opener,
// and the general error box for a failed operation.
#include <QDialog>
#include <QKeySequence>
#include <QString>
#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace ui {

// Binds a key to a button of a window: the key clicks the button only while the button is
// enabled and visible, so a right that hides a button also disables its key.
void bindKey(QWidget* window, QAbstractButton* button, const QKeySequence& key);

// The status line of the program: the main window registers how a hint is shown on it (tests
// register their own); showOnStatusLine writes a hint there, or nowhere when none is registered.
void setStatusLine(std::function<void(const QString&)> show);
void showOnStatusLine(const QString& text);

// An action (or a field) that a setting switches on: it is enabled only while `on`; while it is off,
// its tooltip names the setting that enables it, and its key (which does nothing then) and a
// click on it show that text on the status line, so a greyed-out button never leaves the user
// guessing.
void needsSetting(QWidget* control, bool on, const QString& setting);
// The setting that switches stock control on, as a greyed-out action names it.
inline const QString kStockControlSetting =
    QStringLiteral("\"Kontrola stanów magazynowych\" = TAK (menu Rogal, Konfiguracja programu)");
// The hint shown for a button or field that needsSetting switched off ("" for any other).
QString settingHint(const QWidget* control);
// The wording of the hint for a setting: "Nieaktywne - włącz w Konfiguracji: <setting>".
QString settingHintText(const QString& setting);

// Runs an action of a form; a refused document operation shows its text (ui::showRefusal), any
// other DbError the general error box. Returns false on either.
bool guarded(QWidget* parent, const std::function<void()>& action);

// The largest window the program opens: the work area of a 1366 x 768 laptop screen under a
// taskbar, less the window's title bar and frame. Every window fits it, so no button falls
// below the screen.
inline constexpr int kLargestWindowWidth = 1350;
inline constexpr int kLargestWindowHeight = 690;
// The size a window may take on its screen: the largest window, or less on a smaller screen.
QSize largestWindowSize(const QWidget* window);
// Shrinks a window that is larger than that (its layout may still keep it at its minimum size).
void fitToScreen(QWidget* window);

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr, const QString& title = {});

    // Adds a button to the key bar at the bottom with a key; the action runs guarded.
    QPushButton* addKeyButton(const QString& caption, const QKeySequence& key, std::function<void()> action);
    // Adds a button of the form's own to the key bar, named objectName, before `before` (by
    // default before the Esc button, or last when there is none); its click runs the action
    // guarded, and a key, when given, clicks it as the F-keys do.
    QPushButton* addBarButton(const QString& caption, const QString& objectName, std::function<void()> action,
                              const QKeySequence& key = {}, QPushButton* before = nullptr);
    // The layout above the key bar where a concrete form puts its controls.
    QVBoxLayout* body() const { return body_; }
    QHBoxLayout* keyBar() const { return keyBar_; }
    // The button that a key acts on (tests and the rights).
    QPushButton* keyButton(const QKeySequence& key) const;

    // Shown windows never exceed largestWindowSize().
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* keyBar_ = nullptr;
    QList<QPair<QKeySequence, QPushButton*>> keys_;
};

// Opens a form window-modally: its opener is blocked until the form closes; the form is deleted
// when it closes. Returns the form for chaining.
QDialog* openModal(QDialog* form);

}  // namespace ui
