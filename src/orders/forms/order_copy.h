#pragma once
// TForm81, "Kopiowanie zamówień": copies the order set of the order screen over another set.
#include "orders/standing_orders.h"
#include "ui/form.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TForm81 : public ui::Form {
    Q_OBJECT
public:
    TForm81(QWidget* parent, const orders::OrderSet& source);

    QLabel* sourceLabel() const { return source_; }
    QComboBox* targetBox() const { return target_; }
    QCheckBox* acceptBox() const { return accept_; }
    QPushButton* copyButton() const { return copy_; }

private:
    void kopiuj();

    orders::OrderSet set_;
    QLabel* source_ = nullptr;
    QComboBox* target_ = nullptr;
    QCheckBox* accept_ = nullptr;
    QPushButton* copy_ = nullptr;
};
