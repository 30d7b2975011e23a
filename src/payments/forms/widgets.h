#pragma once
// Small pieces the payment forms share: the date field, money texts and the contractor chooser.
#include <QDate>
#include <QSqlRecord>
#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;
class QDateEdit;
class QWidget;

namespace payments::forms {

// A date field "dd-MM-yyyy" with a calendar, named objectName.
QDateEdit* dateEdit(QWidget* parent, const QString& objectName, const QDate& date);
// "%8.2f" without the leading blanks.
QString money(double v);
// A stored date (ISO text) as the forms show it.
QString shownDate(const QVariant& stored);
// The bank filter: "WSZYSTKIE" and the codes of banki; a table that cannot be read shows
// "Błąd odczytu tabeli banki: " with the error text and leaves only "WSZYSTKIE".
void fillBankFilter(QComboBox* box, QWidget* parent);
// Opens the contractor list as a chooser (which: 1 ordinary, 0 own points of sale, 3 all).
void chooseContractor(QWidget* caller, int which, std::function<void(const QSqlRecord&)> chosen);

// The window's "Menu" with the commands of its key-bar buttons (caption without the key): a
// command acts as its button does, only while the button is enabled and visible.
void addCommandMenu(QWidget* window, const QList<QPushButton*>& buttons);

}  // namespace payments::forms
