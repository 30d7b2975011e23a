#pragma once
// TfWyborPodmiotu, "Wybór podmiotu": choosing another registered company, whose database of the
// current accounting year another form reads from.
#include "ui/form.h"

class QListWidget;
class QMenuBar;

class TfWyborPodmiotu : public ui::Form {
    Q_OBJECT
public:
    explicit TfWyborPodmiotu(QWidget* parent = nullptr);

    // Opens the chooser modally; the directory of the chosen company and the current accounting
    // year, or an empty text when cancelled.
    static QString wybierz(QWidget* parent);

    // The directory chosen; empty until "Zatwierdź" succeeded.
    QString wynik() const { return wynik_; }
    QListWidget* lista() const { return lista_; }
    QPushButton* zatwierdz() const { return zatwierdz_; }
    QMenuBar* menu() const { return menu_; }

private:
    void onZatwierdz();

    QListWidget* lista_ = nullptr;
    QPushButton* zatwierdz_ = nullptr;
    QMenuBar* menu_ = nullptr;
    QString wynik_;
};
