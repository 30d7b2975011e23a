#pragma once
// TForma87, "Dodaj / Edytuj rodzaj ciasta:": a dough's name and mixing parameters.
#include "recipes/doughs.h"
#include "ui/editor_form.h"

class QLabel;
class QLineEdit;
class QMenu;

class TForma87 : public ui::EditorForm {
    Q_OBJECT
public:
    // A new dough (row key 0, from recipes::newDough) or a stored one.
    TForma87(QWidget* parent, const recipes::Dough& dough);
    const recipes::Dough& dough() const { return d_; }
    QLineEdit* field(const char* column) const;
    QMenu* popupMenu() const { return popup_; }

protected:
    bool save() override;

private:
    recipes::Dough d_;
    QLabel* id_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QList<QLineEdit*> numbers_;
    QMenu* popup_ = nullptr;
};
