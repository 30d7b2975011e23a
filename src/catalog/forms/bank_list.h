#pragma once
// TfBankiLista, "Banki [Lista]": the bakery's bank accounts, and their chooser (the contractor
// editor, purchases, payments).
#include "catalog/banks.h"
#include "ui/list_form.h"

#include <QPointer>
#include <functional>

class QMenu;

class TfBankiLista : public ui::ListForm {
    Q_OBJECT
public:
    explicit TfBankiLista(QWidget* parent);

    // Opens the list as a chooser over the caller; F10, Enter or a double click hands the chosen
    // account to onChosen and closes.
    static TfBankiLista* openChooser(QWidget* caller, std::function<void(const catalog::Bank&)> onChosen);

    QMenu* popupMenu() const { return popup_; }
    // The editor opened by F4/F5 (tests), nullptr when none is open.
    QWidget* openEditor() const { return editor_; }
    // Reads the accounts again; a failed read shows "Nie można pobrać danych z tabeli banki: ".
    void reload();

protected:
    void onAdd() override;
    void onChange() override;
    // F9: an account that nothing names is deleted; one in use is refused with where it is used.
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    void chooserChanged() override;

private:
    void edit(qint64 id);

    QMenu* popup_ = nullptr;
    QAction* chooseAction_ = nullptr;
    QPointer<QWidget> editor_;
};
