#pragma once
// TfZestawienieMarzy "Zestawienie marży detalicznej" and TForma140 "Rentowność kontrahenta".
#include "reports/margin.h"
#include "ui/form.h"

class QCheckBox;
class QDateEdit;

namespace reports {

class CodeListBox;

class TfZestawienieMarzy : public ui::Form {
    Q_OBJECT
public:
    explicit TfZestawienieMarzy(QWidget* parent = nullptr);
    // store::Refusal for a list the form refuses (points and products alike).
    MarginRequest request() const;
    CodeListBox* points() const { return points_; }
    CodeListBox* products() const { return products_; }

private:
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    CodeListBox* points_ = nullptr;
    CodeListBox* products_ = nullptr;
};

class TForma140 : public ui::Form {
    Q_OBJECT
public:
    explicit TForma140(QWidget* parent = nullptr);
    QCheckBox* byTurnover() const { return turnover_; }

private:
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QCheckBox* turnover_ = nullptr;
};

}  // namespace reports
