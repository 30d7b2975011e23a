#pragma once
// TForm33, "Data pracy:": the working date chosen on a month calendar.
#include "ui/editor_form.h"

class QCalendarWidget;

class TForm33 : public ui::EditorForm {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
    QCalendarWidget* kalendarz() const { return kalendarz_; }

protected:
    bool save() override;

private:
    QCalendarWidget* kalendarz_ = nullptr;
};
