#pragma once
// The base of every editor: "F6 - Zapisz" saves and closes when save() succeeds,
// "F7 - Anuluj" discards and closes.
#include "ui/form.h"

#include <QHBoxLayout>

namespace ui {

class EditorForm : public Form {
    Q_OBJECT
public:
    explicit EditorForm(QWidget* parent = nullptr, const QString& title = {});
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    // Checks and saves; shows its own refusal messages and returns false to keep the editor open.
    // A DbError shows the general error box and keeps the editor open.
    virtual bool save() = 0;
    virtual void cancel() { reject(); }

private:
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace ui
