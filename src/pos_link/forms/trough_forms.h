/*
 * TfDzieza lists the troughs from troughListSql and handles adding, changing and deleting them.
 * Adding and changing open a modal TfDziezaDane; when the editor is accepted, the list reloads and
 * moves to the id the editor reports through trough(), which after an add is the id actually
 * saved.
 */
#pragma once
// TfDzieza, "Lista dzież": the register of kneading troughs; TfDziezaDane, "Dzieża - Dodaj /
// Zmień dane": one trough.
#include "pos_link/troughs.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"

class QLineEdit;
class QSpinBox;

class TfDzieza : public ui::ListForm {
    Q_OBJECT
public:
    explicit TfDzieza(QWidget* parent);
    void reload();

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void edit(const pos_link::Trough& t, bool adding);
};

class TfDziezaDane : public ui::EditorForm {
    Q_OBJECT
public:
    TfDziezaDane(QWidget* parent, const pos_link::Trough& t, bool adding);
    const pos_link::Trough& trough() const { return t_; }

protected:
    bool save() override;

private:
    pos_link::Trough t_;
    bool adding_;
    QLineEdit* id_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* pojemnosc_ = nullptr;
};
