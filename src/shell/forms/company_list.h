#pragma once
// TForma125, "Lista zarejestrowanych podmiotów gospodarczych": the company register.
#include "ui/list_form.h"

#include <optional>

class TForma125 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma125(QWidget* parent = nullptr);

protected:
    void onAdd() override;
    void onChange() override;
    // The open company is refused before the question is asked.
    bool confirmDelete() override;
    void onDelete(const QSqlRecord& rec) override;

private:
    void openEditor(std::optional<qint64> id);
};
