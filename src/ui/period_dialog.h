#pragma once
// TfOkres, "Wprowadź okres": asks for a period of two dates.
#include "ui/editor_form.h"

#include <QDate>

class QDateEdit;

class TfOkres : public ui::EditorForm {
    Q_OBJECT
public:
    TfOkres(const QDate& od, const QDate& doDnia, QWidget* parent = nullptr);
    QDate od() const;
    QDate doDaty() const;
    QDateEdit* odEdit() const { return od_; }
    QDateEdit* doEdit() const { return do_; }

    // Shows the dialog modally; returns 1 for "F6 - Zapisz" and 0 for "F7 - Anuluj". In both cases
    // the two dates as they stand in the fields are written back.
    static int wybierz(QWidget* parent, QDate& od, QDate& doDnia);

protected:
    bool save() override { return true; }

private:
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
};
