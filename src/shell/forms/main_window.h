#pragma once
// TForm1, the main window: menu, toolbar, status line, shop panel with the system of work,
// the plug-in menu and the start-up sequence after each login.
#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QWidget;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows the window after a successful login and runs the start-up sequence; false when the
    // program must end (rights could not be read, a start-up check failed).
    bool rozpocznijPrace();
    // Applies the rights: a right that is false hides (or, for the register drop-down, disables)
    // the commands it governs; an empty function shows everything.
    void WczytajUprawnienia(const std::function<bool(const QString& column)>& granted);
    // Rebuilds the plug-in menu from wtyczki.cfg.
    void SprawdzWtyczki();
    // Refreshes the status line, date labels, weekday panel and shop panel from the run state.
    void odswiez();

    QAction* action(const QString& menuPath) const { return menuActions_.value(menuPath); }
    QPushButton* toolButton(const QString& command) const;
    QMenu* pluginMenu() const { return pluginMenu_; }
    QWidget* shopPanel() const { return shopPanel_; }
    QLabel* statusPanel(int i) const { return status_[i]; }
    QRadioButton* systemRadio(int i) const { return radios_[i]; }
    QLabel* weekdayPanel() const { return weekdayPanel_; }

Q_SIGNALS:
    void zmianaFirmy();  // the user asked to change company: the login form takes over

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void buildToolbar(QWidget* host);
    void buildShopPanel(QWidget* host);
    void zmienFirme();
    void onSystemChosen(int id);
    void registerOwnCommands();
    // Opens the form lent under a command's name; a DbError shows the general error box.
    void runCommand(const QString& command);

    QMap<QString, QAction*> menuActions_;           // full path -> action
    QMultiMap<QString, QAction*> commandActions_;   // command -> menu actions
    QList<QPair<QString, QPushButton*>> toolButtons_;
    QMultiMap<QString, QAction*> dropDownActions_;  // right -> drop-down actions governed
    QMenu* pluginMenu_ = nullptr;
    QWidget* shopPanel_ = nullptr;
    QWidget* systemBox_ = nullptr;
    QPushButton* platnosciButton_ = nullptr;
    QLabel* status_[4] = {};
    QLabel* dataLabel_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLabel* firmaLabel_ = nullptr;
    QLabel* weekdayPanel_ = nullptr;
    QLabel* zamowieniaPanel_ = nullptr;
    QRadioButton* radios_[3] = {};
    QButtonGroup* radioGroup_ = nullptr;
    QSpinBox* kurs_ = nullptr;
    QTimer* clock_ = nullptr;
};
