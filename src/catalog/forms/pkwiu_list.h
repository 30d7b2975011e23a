#pragma once
// TForm83, "PKWiU": the PKWiU dictionary; a chooser for the product editors (the symbol goes
// into the product's sww and its rate into gr_pod).
#include "ui/list_form.h"

#include <QPointer>

class QLabel;

class TForm83 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm83(QWidget* parent = nullptr);
    QLabel* description() const { return opis_; }
    QWidget* openEditor() const { return editor_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void edit(qint64 id);
    QLabel* opis_ = nullptr;
    QPointer<QWidget> editor_;
};
