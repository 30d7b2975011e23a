#pragma once
// The contractor pick list of a new standing order, used until the contractor list installs its
// own chooser: every contractor by code, searched by code as the user types.
#include "ui/list_form.h"

class QLineEdit;

class OrderContractorPick : public ui::ListForm {
    Q_OBJECT
public:
    explicit OrderContractorPick(QWidget* parent = nullptr);
    QLineEdit* searchEdit() const { return search_; }

private:
    QLineEdit* search_ = nullptr;
};
