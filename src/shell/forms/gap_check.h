#pragma once
// TForma150, "Braki w numeracji dokumentów:": finds the gaps in the numbering of one invoice
// series (FA or KOR) and prints them (printout kind 29).
#include "ui/form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;

class TForma150 : public ui::Form {
    Q_OBJECT
public:
    // The check for the type "FA" or "KOR".
    TForma150(QWidget* parent, const QString& typ);

    QLineEdit* typ() const { return typ_; }
    QComboBox* series() const { return series_; }
    QCheckBox* odJedynki() const { return odJedynki_; }
    QProgressBar* progress() const { return progress_; }

private:
    void drukuj();

    QString typText_;
    QLineEdit* typ_ = nullptr;
    QComboBox* series_ = nullptr;
    QCheckBox* odJedynki_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
