#pragma once
// TForm40, "Historia programu": the program history from wersja.txt.
#include "ui/form.h"

class QPlainTextEdit;

class TForm40 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm40(QWidget* parent = nullptr);
    QPlainTextEdit* historia() const { return historia_; }

private:
    QPlainTextEdit* historia_ = nullptr;
};
