#pragma once
// TForm53, "Katalog tras": the routes of the working date; add, change, delete, copy the day
// into the template ("Kopiuj trasy"), paste the template into the day ("Wklej trasy") and, as a
// chooser, pick a route.
#include "ui/list_form.h"

#include <QPointer>

class TForm53 : public ui::ListForm {
    Q_OBJECT
public:
    // As a chooser (ui::openChooser) its modes are: 1 standing orders, 2 delivery-note list,
    // 3 approval of a delivery note, 4 new delivery note, 5 change of a note's route and date,
    // 6 sales by driver. The chosen row holds numer (the route number) and the route's columns.
    explicit TForm53(QWidget* parent = nullptr);

    QPushButton* copyButton() const { return copy_; }
    QPushButton* pasteButton() const { return paste_; }
    QWidget* openEditor() const { return editor_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void edit(int numer);
    void kopiuj();
    void wklej();

    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPointer<QWidget> editor_;
};
