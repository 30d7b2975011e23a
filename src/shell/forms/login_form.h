#pragma once
// TForma100, "Logowanie do systemu:": the login form, the first form of the program.
#include <QDialog>
#include <QPoint>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TForm1;

class TForma100 : public QDialog {
    Q_OBJECT
public:
    explicit TForma100(TForm1* mainWindow, QWidget* parent = nullptr);

    // Prepares and shows the form (program start and every change of company).
    void pokaz();
    // Start, Enter or F8.
    void start();
    // F8: fills the administrator's name and starts; the password is asked once the company has
    // users (or when the installation asks to type it always).
    void f8();

    QComboBox* firmy() const { return firmy_; }
    QLineEdit* nazwa() const { return nazwa_; }
    QLineEdit* haslo() const { return haslo_; }
    QLineEdit* rok() const { return rok_; }
    QLineEdit* dysk() const { return dysk_; }
    QLineEdit* skrot() const { return skrot_; }
    QWidget* panelPierwszegoUruchomienia() const { return firstRun_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    TForm1* main_ = nullptr;
    QWidget* title_ = nullptr;
    QComboBox* firmy_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* haslo_ = nullptr;
    QLineEdit* rok_ = nullptr;
    QLineEdit* dysk_ = nullptr;
    QLineEdit* skrot_ = nullptr;
    QWidget* firstRun_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPoint dragFrom_;
    bool viaF8_ = false;
};
