#pragma once
// "Śledzenie partii surowca": a raw material's lot traced forward to the customers, or a
// customer's day traced back to the lots; shown as a report (preview, print, PDF) or written as
// the text printout partie.txt.
#include "ui/form.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;

namespace reports {

class TfSledzeniePartii : public ui::Form {
    Q_OBJECT
public:
    explicit TfSledzeniePartii(QWidget* parent = nullptr);
    // The raw material and the customer as their choosers give them.
    void setRawMaterial(const QString& indeks, const QString& nazwa);
    void setCustomer(qint64 numer, const QString& nazwa);
    QComboBox* lots() const { return lots_; }
    QDateEdit* day() const { return day_; }
    QRadioButton* byCustomer() const { return byCustomer_; }
    // F3 and F2.
    void preview();
    void print();

private:
    bool ready();
    QRadioButton *byLot_ = nullptr, *byCustomer_ = nullptr;
    QLabel *material_ = nullptr, *customer_ = nullptr;
    QComboBox* lots_ = nullptr;
    QDateEdit* day_ = nullptr;
    QString indeks_;
    qint64 kontrahent_ = 0;
};

void registerTraceabilityCommands();

}  // namespace reports
