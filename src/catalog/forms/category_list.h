#pragma once
// TForm82, "Wprowadzone kategorie:": the categories already given to products; the chosen one
// goes into the edited product's category.
#include "ui/form.h"

class QListWidget;

class TForm82 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm82(QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }

Q_SIGNALS:
    void chosen(const QString& kategoria);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void choose();
    QListWidget* list_ = nullptr;
};
