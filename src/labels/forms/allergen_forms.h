#pragma once
// TfAlergeny: the allergen information for the shops, in two modes: the sheet of a shop's finished
// goods with their allergens (a shop, or all goods, chosen), and the products that contain a
// chosen allergen. F2 opens the report form (preview, print, PDF).
#include "ui/form.h"

class QComboBox;

namespace labels {

class TfAlergeny : public ui::Form {
    Q_OBJECT
public:
    enum class Mode { ShopSheet, ProductsWithAllergen };
    TfAlergeny(Mode mode, QWidget* parent = nullptr);

    QComboBox* choice() const { return choice_; }
    // The report's HTML for the current choice.
    QString reportHtml() const;

private:
    Mode mode_;
    QComboBox* choice_ = nullptr;
};

}  // namespace labels
