/*
 * Builds the small Qt widgets the delivery-note forms share and turns numbers into the text the
 * forms show. Each builder creates its widgets as children of the given parent and names them from
 * the given C string. routeField returns an edit, a button and a layout that the caller must place
 * in its own layout; the button opens the route chooser, which writes the chosen number into the
 * edit. The chooser helpers pass fixed filters to ui::openLentChooser, and the text helpers trim
 * the output of base::formatFixed.
 */
#include "delivery/forms/widgets.h"

#include "catalog/contractors.h"
#include "base/helpers.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace delivery::forms {

QLineEdit* valueField(QWidget* parent, const char* objectName, int chars) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // The minimum width is the width of a '0' digit times chars, plus 12 px. With an 8 px digit
    // and chars 10, the minimum is 92 px and the cap below is 96 px. Fields wider than 12
    // characters get no cap, so they can stretch.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    if (chars <= 12) e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
    // The background takes the window colour so the read-only field reads as a shown value rather
    // than an input box.
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

QDateEdit* dateField(QWidget* parent, const char* objectName, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setDisplayFormat(u"dd-MM-yyyy"_s);
    e->setCalendarPopup(true);
    // Only the popup calendar gets the Polish locale and a Monday start; the edit keeps the fixed
    // dd-MM-yyyy display format.
    e->calendarWidget()->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    e->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    return e;
}

RouteField routeField(QWidget* parent, int chooserMode, const char* objectName) {
    RouteField f;
    f.edit = ui::numberEdit(parent, 5, 0);
    f.edit->setObjectName(QString::fromLatin1(objectName));
    f.edit->setMaximumWidth(f.edit->fontMetrics().horizontalAdvance(u"000000"_s) + 16);
    f.pick = new QPushButton(u"..."_s, parent);
    f.pick->setObjectName(QString::fromLatin1(objectName) + u"Wybierz"_s);
    f.pick->setAutoDefault(false);
    f.pick->setFocusPolicy(Qt::NoFocus);
    f.pick->setMaximumWidth(f.pick->fontMetrics().horizontalAdvance(u"...."_s) + 16);
    f.pick->setToolTip(u"Wybierz trasę z listy"_s);
    f.layout = new QHBoxLayout;
    f.layout->setContentsMargins(0, 0, 0, 0);
    f.layout->addWidget(f.edit);
    f.layout->addWidget(f.pick);
    // The lambda captures this raw pointer rather than the RouteField, which is returned by value
    // and may not outlive the connection.
    QLineEdit* edit = f.edit;
    // Using parent as the connection context ends the connection when parent is destroyed.
    QObject::connect(f.pick, &QPushButton::clicked, parent, [parent, edit, chooserMode] {
        ui::guarded(parent, [&] {
            ui::openLentChooser(ui::lent::kRoutes, parent, chooserMode, [edit](const QSqlRecord& r) {
                // The picked route record's "numer" column becomes the field's text.
                edit->setText(r.value(u"numer"_s).toString());
                return true;
            });
        });
    });
    return f;
}

QDialog* chooseContractor(QWidget* caller, int mode, ui::ChooserCallback onChosen) {
    return ui::openLentChooser(ui::lent::kContractors, caller, mode, std::move(onChosen),
                               {{u"which"_s, catalog::kContractorsOrdinary}});
}

QDialog* chooseProduct(QWidget* caller, QChar kind, int mode, qint64 contractor, ui::ChooserCallback onChosen) {
    return ui::openLentChooser(ui::lent::kProducts, caller, mode, std::move(onChosen),
                               {{u"kind"_s, QString(kind)}, {u"contractor"_s, contractor}});
}

QString moneyText(double v) { return base::formatFixed(v, 2); }

QString priceText(double v) {
    QString t = base::formatFixed(v, 4);
    while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) > 3) t.chop(1);
    return t;
}

QString unroundedPriceText(double asSet, double billed) {
    // When asSet is 3.828 and billed is 3.83, the texts "3.828" and "3.83" differ, so "3.828" is
    // returned. When both are 3.83, the result is empty.
    return priceText(asSet) == priceText(billed) ? QString() : priceText(asSet);
}

QString quantityText(double v) {
    QString t = base::formatFixed(v, 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

}  // namespace delivery::forms
