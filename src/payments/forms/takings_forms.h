#pragma once
// The forms of the takings of own shops: the register TForma130, the entry TForma131 and the
// print window TForma132.
#include "payments/takings.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

// "U T A R G I (punkty własnej sprzedaży)".
class TForma130 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma130(QWidget* parent);
    void rebuild();
    payments::TakingsFilter filter() const;

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& r) override;
    bool confirmDelete() override;

private:
    QCheckBox* byDate_ = nullptr;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    payments::TakingsFilter applied_;
};

// "Dodaj / Zmień dane": a new entry (id 0) or a change of one.
class TForma131 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma131(QWidget* parent, std::optional<payments::Taking> existing);
    void pickPoint(const QSqlRecord& r);

protected:
    bool save() override;

private:
    payments::Taking t_;
    QLineEdit* indeks_ = nullptr;
    QLineEdit* kod_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* miasto_ = nullptr;
    QComboBox* rodzaj_ = nullptr;
    QDateEdit* data_ = nullptr;
};

// "Podaj datę": the stock count taken as the opening balance, then the printout of the listed rows.
class TForma132 : public ui::Form {
    Q_OBJECT
public:
    TForma132(QWidget* parent, const payments::Taking& point, std::vector<payments::Taking> rows);
    QDateEdit* dayField() const { return day_; }
    // "F2 - Drukuj": false when refused (no stock count, or the warning answered Cancel).
    bool print();

private:
    payments::Taking point_;
    std::vector<payments::Taking> rows_;
    QDateEdit* day_ = nullptr;
};

namespace payments {
void registerTakingsCommands();
}
