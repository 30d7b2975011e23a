#pragma once
// TForma147, "Specyfikacja numeracji dokumentów FA-VAT": the invoice numbering series of one type.
#include "ui/list_form.h"

class TForma147 : public ui::ListForm {
    Q_OBJECT
public:
    // The series of the type "FA" or "KOR".
    TForma147(QWidget* parent, const QString& typ);
    QString typ() const { return typ_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    // The basic series is refused before the question is asked.
    bool confirmDelete() override;

private:
    void openEditor(bool change);

    QString typ_;
};
