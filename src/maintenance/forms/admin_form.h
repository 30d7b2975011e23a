#pragma once
// TForma114, "Funkcje Administratora systemu:": the administrator's repair functions, one panel
// each, and the consistency check of the company database with its findings listed.
#include "ui/form.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;

class TForma114 : public ui::Form {
    Q_OBJECT
public:
    explicit TForma114(QWidget* parent = nullptr);
    // The button of a panel, by the panel's title.
    QPushButton* przycisk(const QString& title) const;
    QLineEdit* zStawki() const { return zStawki_; }
    QLineEdit* naStawke() const { return naStawke_; }
    QPlainTextEdit* wynikSprawdzenia() const { return wynik_; }

private:
    struct Function;
    void addPanel(const Function& f);
    void runFunction(const Function& f);
    void runCheck();

    QLineEdit* zStawki_ = nullptr;
    QLineEdit* naStawke_ = nullptr;
    QPlainTextEdit* wynik_ = nullptr;
    QWidget* panels_ = nullptr;
};
