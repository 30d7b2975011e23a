#pragma once
// Small field builders shared by the delivery-note forms: read-only value fields, date fields,
// the route field with its pick from the route list, and the contractor and product choosers of
// the notes.
#include "ui/list_form.h"

#include <QDate>
#include <QString>

class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace delivery::forms {

// A field that shows a value: read-only, never focused; `chars` sets its width in characters.
QLineEdit* valueField(QWidget* parent, const char* objectName, int chars);
// A date field shown "dd-mm-yyyy" with a calendar.
QDateEdit* dateField(QWidget* parent, const char* objectName, const QDate& date);

// The route number field ("trasa") with "..." that picks a route of the working date from the
// route list in the given mode; the pick writes the route number into the field.
struct RouteField {
    QLineEdit* edit = nullptr;
    QPushButton* pick = nullptr;
    QHBoxLayout* layout = nullptr;
};
RouteField routeField(QWidget* parent, int chooserMode, const char* objectName = "trasa");

// The contractor list as a chooser of ordinary contractors for a delivery-note form.
QDialog* chooseContractor(QWidget* caller, int mode, ui::ChooserCallback onChosen);
// The product list as a chooser of the products of a kind (W: all) for a note of the contractor.
QDialog* chooseProduct(QWidget* caller, QChar kind, int mode, qint64 contractor, ui::ChooserCallback onChosen);

// Money and prices as the forms show them: two decimals; prices with up to four (at least two).
QString moneyText(double v);
QString priceText(double v);
// The price as set beside the billed price: shown only when the two differ (a special price of
// three decimals billed to the grosz), else empty.
QString unroundedPriceText(double asSet, double billed);
// Quantities with up to four decimals, none when whole.
QString quantityText(double v);

}  // namespace delivery::forms
