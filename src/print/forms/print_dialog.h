#pragma once
// TForma91, "Wydruk": the print dialog every text printout goes through — the choice of the
// print scheme, its port, and "F2 - Drukuj" that runs the printout of the caller's kind.
#include "print/printing.h"
#include "ui/form.h"

class QLabel;
class QListWidget;
class QMenuBar;

class TForma91 : public ui::Form {
    Q_OBJECT
public:
    // The calling form passes the printout kind and the producer that writes its file.
    TForma91(int kind, print::Producer producer, QWidget* parent = nullptr);

    // Opens the dialog window-modally over the calling form, which stays blocked until the
    // dialog closes; the dialog deletes itself when it closes.
    static TForma91* open(QWidget* opener, int kind, print::Producer producer);

    int kind() const { return kind_; }
    // The chosen scheme; nullptr when konfigprn has no row.
    const print::Scheme* chosen() const;
    QListWidget* schemeList() const { return list_; }
    QLabel* portLabel() const { return port_; }
    // "Wydruk do portu:", or "Wydruk na ekran" (and no port) for the screen scheme.
    QLabel* portCaption() const { return portCaption_; }
    QMenuBar* menu() const { return menu_; }
    QPushButton* drukujButton() const { return drukuj_; }

private:
    void showPort();
    void drukuj();

    int kind_;
    print::Producer producer_;
    std::vector<print::Scheme> schemes_;
    QListWidget* list_ = nullptr;
    QLabel* port_ = nullptr;
    QLabel* portCaption_ = nullptr;
    QMenuBar* menu_ = nullptr;
    QPushButton* drukuj_ = nullptr;
};
