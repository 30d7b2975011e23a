#pragma once
// TForma103, "Dodaj / Zmiana danych kierowcy" / "Dodaj / Zmiana danych handlowca": one driver or
// sales representative with the commission bands "Prowizja vs zwroty".
#include "orders/routes.h"
#include "ui/editor_form.h"

class QLabel;
class QLineEdit;

class TForma103 : public ui::EditorForm {
    Q_OBJECT
public:
    // id 0 adds a person (the id shown is the counter as it stands; it is drawn on saving).
    TForma103(QWidget* parent, orders::PersonTable table, qint64 id);

    qint64 savedId() const { return person_.id; }
    QLineEdit* field(const char* column) const;
    QLineEdit* idField() const { return id_; }
    QLineEdit* fromZ1() const { return od2_; }
    QLineEdit* fromZ2() const { return od3_; }

protected:
    bool save() override;

private:
    orders::PersonTable table_;
    orders::Person person_;
    bool adding_ = false;
    QLineEdit* id_ = nullptr;
    QLineEdit *od2_ = nullptr, *od3_ = nullptr;
};
