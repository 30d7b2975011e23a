#pragma once
// TForm54, "Dodaj / Zmień właściwości trasy": one route of the working date.
#include "ui/editor_form.h"

#include <QDate>

class QLabel;
class QLineEdit;

class TForm54 : public ui::EditorForm {
    Q_OBJECT
public:
    // numer 0 adds a route; otherwise changes the route with that number on the date.
    TForm54(QWidget* parent, const QDate& day, int numer);

    int savedNumber() const { return saved_; }
    QLineEdit* numerField() const { return numer_; }
    QLineEdit* godzinaField() const { return godzina_; }
    QLineEdit* nazwaField() const { return nazwa_; }
    QLineEdit* kierowcaField() const { return kierowca_; }
    QLineEdit* zmianaField() const { return zmiana_; }
    QLabel* driverName() const { return driverName_; }
    QPushButton* driverButton() const { return driverButton_; }
    // Puts a driver's id into the driver field (what the driver chooser does).
    void setDriver(qint64 id);

protected:
    bool save() override;

private:
    void showDriver();

    QDate data_;
    bool adding_ = true;
    int saved_ = 0;
    QLineEdit* numer_ = nullptr;
    QLineEdit* godzina_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* kierowca_ = nullptr;
    QLineEdit* zmiana_ = nullptr;
    QLabel* driverName_ = nullptr;
    QPushButton* driverButton_ = nullptr;
};
