#pragma once
// Small field behaviours shared by the forms.
#include <QString>

class QAbstractItemView;
class QDate;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace ui {

// A date field as every window shows a date: DD-MM-RRRR, with the calendar to pick from.
QDateEdit* dateEdit(QWidget* parent, const QDate& date);

// The field turns what is typed into upper case (user names, passwords, short names).
void upperCase(QLineEdit* edit);

// Type-ahead of the lists: keys typed into the grid that are letters a-z and A-Z, digits, the
// Polish letters ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż, the characters ! @ # $ % ^ & * ( ) - + : ; ,
// . / = or space are appended to the search edit, Backspace removes its last character. Tab
// does not stop in the search edit, but a click puts the cursor into it and the text is then
// edited as in any field; Up, Down, Page Up and Page Down there move in the grid and give it the
// cursor back. The list filters on the edit's textChanged.
bool isTypeAheadChar(QChar c);
void installTypeAhead(QAbstractItemView* grid, QLineEdit* search);

// The editing keys of a focused text field (select all, copy, cut, paste, undo, redo: Ctrl+A,
// Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+Y) belong to the field, read-only or not: no shortcut of a
// window takes them (the main window's Ctrl+A is the working date, its Ctrl+X ends the program).
// Installed once for the application.
void keepEditingKeysInTextFields();

// A field that only shows a value: read-only, skipped by Tab and clicks (no focus).
QLineEdit* shownField(QWidget* parent, const QString& objectName, const QString& text = {});

// Entering the field (Tab or a click) selects its whole text, so typing replaces it.
void selectAllOnFocus(QLineEdit* edit);

// A number field for a catalogue column of `width` characters with `decimals` decimals (dBase
// numeric): never more whole digits or decimals than the column holds; its text is selected on
// entry. Anything else typed stays in the field as typed (a minus sign, letters) and is refused
// with a message when the value is taken (numberValue), so nothing is changed without a word.
// `negative`: the field takes negative values (a return, a shortage, the day's takings).
QLineEdit* numberEdit(QWidget* parent, int width, int decimals, bool negative = false);
// A number field that filters a list rather than taking data (a note number, a route to show):
// keys other than digits do nothing in it, as the list filters while the user types.
void digitsOnly(QLineEdit* edit);
// Marks a field (a number field or a plain line edit read by numberValue) as taking negative values.
void allowNegative(QLineEdit* edit, bool negative = true);
// The field's value ("," read as "."); an empty field is 0. Text that is not a number, or a
// negative value in a field that takes none, throws store::Refusal naming the field (its object
// name), so the form shows the message and the cursor goes back into the field.
double numberValue(const QLineEdit* edit);
// The value as far as it can be read, for what a form recomputes while the user types (a gross
// price beside the net one): text that is not a number reads as 0; nothing is refused.
double numberSoFar(const QLineEdit* edit);
// The messages of a refused number.
QString notANumberMessage(const QString& typed);
inline constexpr char kMsgWartoscUjemna[] = "Wartość nie może być ujemna !!!\nProszę wpisać liczbę dodatnią.";
// A line of quantity 0: asks whether to keep it; Cancel puts the cursor back into the field and
// gives false.
bool confirmZeroQuantity(QWidget* parent, QWidget* field);
inline constexpr char kMsgZerowaIlosc[] = "Ilość na tej pozycji wynosi 0 !\nCzy na pewno zapisać pozycję bez ilości ?";
// Writes a value with `decimals` fixed decimals; with minDecimals >= 0 trailing zeros are dropped
// down to minDecimals (a price of 4 decimals shows 1.50, but 1.2345 in full).
void setNumber(QLineEdit* edit, double value, int decimals, int minDecimals = -1);

}  // namespace ui
