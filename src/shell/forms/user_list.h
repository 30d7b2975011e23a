#pragma once
// TForma98, "Użytkownicy systemu Rogal": the list of users with the rights of the current one.
#include "ui/list_form.h"

#include <optional>

class QListWidget;

class TForma98 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma98(QWidget* parent = nullptr);
    // The read-only check list "Dostęp do opcji:" of the current row.
    QListWidget* rightsView() const { return rights_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;

private:
    void showRights();
    void openEditor(std::optional<qint64> id);

    QListWidget* rights_ = nullptr;
};
