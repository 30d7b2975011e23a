#pragma once
// TForm35, "Dodaj / Zmień pozycję w zamówieniach stałych": one product line of a contractor's
// standing order with the quantity of each of the six courses.
#include "orders/standing_orders.h"
#include "ui/editor_form.h"

#include <QPointer>

class QLabel;
class QLineEdit;

class TForm35 : public ui::EditorForm {
    Q_OBJECT
public:
    // An empty nrTowaru adds a line: start() then opens the product chooser at once.
    TForm35(QWidget* parent, const orders::OrderSet& set, const orders::ContractorInfo& contractor,
            const QString& nrTowaru);

    void start();
    QString productIndex() const { return nrTowaru_; }
    // Puts a product into the line (what a choice in the product chooser does).
    void setProduct(const QString& indeks, const QString& tkod, const QString& nazwa);
    QLineEdit* quantityField(int course) const { return quantities_[static_cast<size_t>(course - 1)]; }
    // "Kod wyrobu:": the product's code.
    QLabel* productLabel() const { return indeks_; }
    QLabel* productName() const { return nazwa_; }
    QWidget* openChooser() const { return chooser_; }

protected:
    bool save() override;

private:
    orders::OrderSet set_;
    qint64 contractor_ = 0;
    bool adding_ = true;
    QString nrTowaru_;
    QLabel* indeks_ = nullptr;
    QLabel* nazwa_ = nullptr;
    std::array<QLineEdit*, 6> quantities_{};
    QPointer<QWidget> chooser_;
};
