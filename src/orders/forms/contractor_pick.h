#pragma once
// The contractor pick list of a new standing order, used while the catalogue lends no contractor
// chooser: every contractor by code, searched by code as the user types.
#include "ui/list_form.h"

class OrderContractorPick : public ui::ListForm {
    Q_OBJECT
public:
    explicit OrderContractorPick(QWidget* parent = nullptr);
};
