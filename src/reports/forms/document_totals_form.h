#pragma once
// TForm45 "Sumowanie dokumentów:": the quantities of chosen delivery notes and invoices, or of a
// route's notes of a day, summed per product (Ctrl+S from the main window).
#include "ui/form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace reports {

class TForm45 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm45(QWidget* parent = nullptr);

    QRadioButton* byDocuments() const { return byDocuments_; }
    QRadioButton* byRoute() const { return byRoute_; }
    QLineEdit* kind() const { return kind_; }
    QLineEdit* number() const { return number_; }
    QLabel* year() const { return year_; }
    QLineEdit* route() const { return route_; }
    QDateEdit* day() const { return day_; }
    QTableWidget* list() const { return list_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modeChanged();
    // "Rodzaj dokumentu:" left or confirmed; false (the field keeping the focus) for a kind refused.
    bool kindDone(bool enter);
    // "Numer dokumentu:" left or confirmed: the document found is listed.
    void numberDone();
    void refreshList();
    void print();
    void removeCurrent();

    QRadioButton* byDocuments_ = nullptr;
    QRadioButton* byRoute_ = nullptr;
    QWidget* documentGroup_ = nullptr;
    QWidget* routeGroup_ = nullptr;
    QLineEdit* kind_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLabel* year_ = nullptr;
    QLineEdit* route_ = nullptr;
    QDateEdit* day_ = nullptr;
    QTableWidget* list_ = nullptr;
    bool checking_ = false;  // a field's check is showing its message
};

}  // namespace reports
