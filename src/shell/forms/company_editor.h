#pragma once
// TForma126, "Wprowadzanie / Aktualizacja danych firmy": the editor of one registered company.
#include "ui/editor_form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;

class TForma126 : public ui::EditorForm {
    Q_OBJECT
public:
    // A new company without an id (its database is created on saving), else a change of the
    // company with this id (only its full name).
    explicit TForma126(QWidget* parent = nullptr, std::optional<qint64> id = std::nullopt);

    QLabel* numer() const { return numer_; }
    QLineEdit* skrot() const { return skrot_; }
    QLineEdit* nazwa() const { return nazwa_; }
    QProgressBar* postep() const { return postep_; }
    // The id of the company saved; nothing before a save.
    std::optional<qint64> savedId() const { return savedId_; }

protected:
    bool save() override;

private:
    std::optional<qint64> id_;
    QLabel* numer_ = nullptr;
    QLineEdit* skrot_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QProgressBar* postep_ = nullptr;
    std::optional<qint64> savedId_;
};
