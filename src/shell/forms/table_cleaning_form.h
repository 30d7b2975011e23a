/*
 * Declares TForm48, a dialog with a check box for each shell::CleaningBox key held in boxes_ and
 * the usun button; box() uses map::at, so an absent key throws std::out_of_range.
 */
#pragma once
// TForm48, "Czyszczenie zbiorów": the table cleaning form.
#include "shell/table_cleaning.h"

#include <QDialog>
#include <map>

class QCheckBox;
class QPushButton;

class TForm48 : public QDialog {
    Q_OBJECT
public:
    explicit TForm48(QWidget* parent = nullptr);
    QCheckBox* box(shell::CleaningBox b) const { return boxes_.at(b); }
    QPushButton* usun() const { return usun_; }

private:
    void onUsun();
    std::map<shell::CleaningBox, QCheckBox*> boxes_;
    QPushButton* usun_ = nullptr;
};
