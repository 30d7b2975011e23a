#pragma once
// TForma104: sales and commission by driver, route and sales representative, in its five modes.
#include "reports/commission.h"
#include "ui/form.h"

class QDateEdit;
class QLineEdit;
class QSqlRecord;

namespace reports {

class TForma104 : public ui::Form {
    Q_OBJECT
public:
    TForma104(CommissionMode mode, QWidget* parent = nullptr);
    CommissionRequest request() const;
    // Puts the chosen person (a kierowcy or handlowcy row) into the read-only fields.
    void take(const QSqlRecord& person);
    QLineEdit* route() const { return route_; }

private:
    CommissionMode mode_;
    QLineEdit* imie_ = nullptr;
    QLineEdit* nazwisko_ = nullptr;
    QLineEdit* pojazd_ = nullptr;
    QLineEdit* indeks_ = nullptr;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QLineEdit* route_ = nullptr;
};

}  // namespace reports
