#pragma once
// TForm66, "Zamówienia - menu wydruków": the detailed (kind 19) or summary (kind 34) printout of
// the order screen's contractors, optionally only the accepted ones, through the print dialog.
#include "orders/order_printouts.h"
#include "ui/form.h"

class QCheckBox;
class QRadioButton;

class TForm66 : public ui::Form {
    Q_OBJECT
public:
    // The request names the order set and the order screen's filters; onlyAccepted comes from
    // the check box.
    TForm66(QWidget* parent, const orders::OrderPrintRequest& request);

    QRadioButton* detailedButton() const { return detailed_; }
    QRadioButton* summaryButton() const { return summary_; }
    QCheckBox* acceptedBox() const { return accepted_; }
    // The printout kind the choice gives (19 or 34).
    int kind() const;
    orders::OrderPrintRequest request() const;

private:
    void drukuj();

    orders::OrderPrintRequest request_;
    QRadioButton* detailed_ = nullptr;
    QRadioButton* summary_ = nullptr;
    QCheckBox* accepted_ = nullptr;
};
