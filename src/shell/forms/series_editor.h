#pragma once
// TForma148, "Dodanie / Modyfikacja danych": the editor of one invoice numbering series.
#include "base/numbering.h"
#include "ui/editor_form.h"

#include <optional>

class QComboBox;
class QLineEdit;

class TForma148 : public ui::EditorForm {
    Q_OBJECT
public:
    // A new series without a row; a change of the row's number otherwise (type and separator fixed).
    TForma148(QWidget* parent, const std::optional<base::SeriesRow>& row);

    QComboBox* typ() const { return typ_; }
    QLineEdit* numer() const { return numer_; }
    QLineEdit* separator() const { return separator_; }
    // The separator of the series saved (the list puts its cursor there).
    QString savedSeparator() const { return saved_; }

protected:
    bool save() override;

private:
    bool change_ = false;
    QComboBox* typ_ = nullptr;
    QLineEdit* numer_ = nullptr;
    QLineEdit* separator_ = nullptr;
    QString saved_;
};
