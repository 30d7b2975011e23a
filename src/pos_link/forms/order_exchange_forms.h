#pragma once
// The order screen's exchange windows: TFEksportZamowien, "Eksport zamowień do Excel'a" (the
// standing orders as the delivery matrix workbook) and TfImportZamowien, "Import zamówień" (the
// own shops' point-of-sale orders of the working day into the order table in use).
#include "orders/standing_orders.h"
#include "pos_link/order_exchange.h"
#include "ui/form.h"

#include <functional>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace pos_link {
class MemoryGrid;
}

class TFEksportZamowien : public ui::Form {
    Q_OBJECT
public:
    TFEksportZamowien(QWidget* parent, const orders::OrderSet& set);
    QLineEdit* fileField() const { return file_; }
    QComboBox* kindBox() const { return kind_; }
    QLineEdit* routeField() const { return route_; }
    QCheckBox* acceptedBox() const { return accepted_; }
    void eksportuj();

private:
    orders::OrderSet set_;
    QLineEdit* file_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* route_ = nullptr;
    QCheckBox* accepted_ = nullptr;
};

class TfImportZamowien : public ui::Form {
    Q_OBJECT
public:
    // onImported runs after a successful import (the order screen reads its lists again).
    TfImportZamowien(QWidget* parent, const orders::OrderSet& set, std::function<void()> onImported);
    pos_link::MemoryGrid* grid() const { return grid_; }
    QPlainTextEdit* skippedBox() const { return skipped_; }
    void importuj();

private:
    orders::OrderSet set_;
    std::function<void()> onImported_;
    pos_link::PosOrderList list_;
    pos_link::MemoryGrid* grid_ = nullptr;
    QPlainTextEdit* skipped_ = nullptr;
};
