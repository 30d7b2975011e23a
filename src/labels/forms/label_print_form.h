#pragma once
// TfEtykiety: the food labels of the finished goods. The list shows each product with the state
// of its label (ready, changed since printed, data missing); the chosen one is shown as it will
// print, or with the list of what is missing. F2 prints through the printer dialog, F3 saves a
// PDF; the size (a setting of the installation), the day best-before counts from and the number
// of copies are chosen above. What is printed is remembered, so a later recipe change shows.
#include "labels/label.h"
#include "labels/layout.h"
#include "ui/form.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QTableWidget;
class QTextBrowser;

namespace labels {

class TfEtykiety : public ui::Form {
    Q_OBJECT
public:
    explicit TfEtykiety(QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    QTextBrowser* preview() const { return preview_; }
    QComboBox* sizeBox() const { return size_; }
    QDateEdit* dayEdit() const { return day_; }
    QSpinBox* copiesBox() const { return copies_; }
    // The labels of the chosen product, as many as the copies; refused with the missing list.
    std::vector<Label> chosenLabels() const;
    // F3 with the file given (tests): writes the PDF and remembers the labels.
    void savePdf(const QString& path);

private:
    void reload();
    void showChosen();
    void print();
    void savePdfWithDialog();
    LabelLayout layout() const;

    LabelData data_;
    QTableWidget* grid_ = nullptr;
    QTextBrowser* preview_ = nullptr;
    QComboBox* size_ = nullptr;
    QDateEdit* day_ = nullptr;
    QSpinBox* copies_ = nullptr;
};

}  // namespace labels
