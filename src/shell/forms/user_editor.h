#pragma once
// TForma99, "Dodaj / Zmiana danych użytkownika": the editor of one user and its rights.
#include "ui/editor_form.h"

#include <optional>

class QLineEdit;
class QListWidget;

class TForma99 : public ui::EditorForm {
    Q_OBJECT
public:
    // A new user without an id, else a change of the row with this id.
    explicit TForma99(QWidget* parent = nullptr, std::optional<qint64> id = std::nullopt);

    QLineEdit* imie() const { return imie_; }
    QLineEdit* nazwisko() const { return nazwisko_; }
    QLineEdit* nazwa() const { return nazwa_; }
    QLineEdit* haslo() const { return haslo_; }
    QListWidget* rights() const { return rights_; }
    // The id of the row saved (the list puts its cursor there); nothing before a save.
    std::optional<qint64> savedId() const { return savedId_; }

protected:
    bool save() override;

private:
    std::optional<qint64> id_;
    QLineEdit* imie_ = nullptr;
    QLineEdit* nazwisko_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* haslo_ = nullptr;
    QListWidget* rights_ = nullptr;
    std::optional<qint64> savedId_;
};
