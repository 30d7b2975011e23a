#pragma once
// TForm20, "Lista pozycji ze spacjalnymi cenami:": the invoice lines for which the buyer has
// special prices, with the line's current price and the special one; "Zmień na ceny specjalne"
// takes the special prices, "Pozostaw ceny bieżące" (and Esc) keeps the current ones.
#include "ui/form.h"

#include <QString>
#include <vector>

class QTableView;

class TForm20 : public ui::Form {
    Q_OBJECT
public:
    struct Row {
        QString indeks;
        QString nazwa;
        double cenaNorm = 0;
        double cenaSpec = 0;
    };
    TForm20(QWidget* parent, std::vector<Row> rows);

    QTableView* grid() const { return grid_; }
    QPushButton* takeButton() const { return take_; }
    QPushButton* keepButton() const { return keep_; }
    // Shows the list modally; true when the special prices are to be taken.
    static bool zapytaj(QWidget* parent, std::vector<Row> rows);

private:
    std::vector<Row> rows_;
    QTableView* grid_ = nullptr;
    QPushButton* take_ = nullptr;
    QPushButton* keep_ = nullptr;
};
