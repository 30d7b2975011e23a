/*
 * Builds the pieces shared by the payment forms: a date editor with a popup calendar, money and
 * date texts, the bank filter combo, a contractor chooser that passes the picked record on, and a
 * window menu whose actions click the window's buttons. Each function stands alone and keeps no
 * state between calls.
 */
#include "payments/forms/widgets.h"

#include "base/helpers.h"
#include "payments/register.h"
#include "store/errors.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace payments::forms {

QDateEdit* dateEdit(QWidget* parent, const QString& objectName, const QDate& date) {
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(objectName);
    d->setDisplayFormat(u"dd-MM-yyyy"_s);
    d->setCalendarPopup(true);
    return d;
}

QString money(double v) { return base::formatFixed(v, 2); }

QString shownDate(const QVariant& stored) {
    // Only the first ten characters are parsed as ISO, so a stored value with a time after the
    // date still shows. Text that is not a valid date gives an empty string.
    const QDate d = QDate::fromString(stored.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString();
}

void fillBankFilter(QComboBox* box, QWidget* parent) {
    // Clearing first means a second call rebuilds the items instead of appending. "WSZYSTKIE" is
    // added before the read, so it stays item 0 even when the read fails.
    box->clear();
    box->addItem(u"WSZYSTKIE"_s);
    try {
        box->addItems(bankCodes());
    } catch (const store::DbError& e) {
        ui::warning(parent, u"Błąd odczytu tabeli banki: "_s + e.message());
    }
}

void chooseContractor(QWidget* caller, int which, std::function<void(const QSqlRecord&)> chosen) {
    ui::openLentChooser(ui::lent::kContractors, caller, 1,
                        [chosen = std::move(chosen)](const QSqlRecord& r) {
                            chosen(r);
                            return true;
                        },
                        {{u"which"_s, which}});
}

void addCommandMenu(QWidget* window, const QList<QPushButton*>& buttons) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(u"menu"_s);
    QMenu* m = bar->addMenu(u"Menu"_s);
    for (QPushButton* b : buttons) {
        // The text after the first " - " becomes the caption, so "F2 - Dodaj" gives "Dodaj". A
        // text with no separator gives an empty section, and the action falls back to the whole
        // button text.
        const QString caption = b->text().section(u" - "_s, 1).trimmed();
        QAction* a = m->addAction(caption.isEmpty() ? b->text() : caption);
        QObject::connect(a, &QAction::triggered, b, [b] {
            if (b->isEnabled() && b->isVisible()) b->click();
        });
    }
    if (window->layout()) window->layout()->setMenuBar(bar);
}

}  // namespace payments::forms
