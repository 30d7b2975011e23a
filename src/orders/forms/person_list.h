#pragma once
// TForma102, "Kierowcy" / "Handlowcy": the catalogue of drivers (modes 0-2) or of sales
// representatives (modes 10-12); add, change, delete and, as a chooser, pick.
#include "orders/routes.h"
#include "ui/list_form.h"

#include <QPointer>

class QLineEdit;

class TForma102 : public ui::ListForm {
    Q_OBJECT
public:
    // mode 0: drivers from the main menu, 10: sales representatives from the main menu. As a
    // chooser (ui::openChooser, the same mode): 1 route form, 2 sales by driver (drivers); 11
    // contractor assignment, 12 sales by representative (sales representatives). The chosen row
    // holds id, imie, nazwisko, pojazd and the rest of the person's columns.
    explicit TForma102(QWidget* parent = nullptr, int mode = 0);

    orders::PersonTable table() const { return table_; }
    QWidget* openEditor() const { return editor_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    void chooserChanged() override;

private:
    void applyMode(int mode);
    void edit(qint64 id);

    orders::PersonTable table_ = orders::PersonTable::Kierowcy;
    QPointer<QWidget> editor_;
};
