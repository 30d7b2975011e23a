// The contractor pick list of a new standing order.
#include "orders/forms/contractor_pick.h"

#include "orders/standing_orders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OrderContractorPick::OrderContractorPick(QWidget* parent)
    : ui::ListForm(parent, u"WYBIERZ POZYCJĘ !!! - Katalog kontrahentów"_s) {
    setObjectName(u"OrderContractorPick"_s);
    offerActions(false, false, false);
    // The search box reapplies the row filter whenever its text changes.
    addSearchHeader(u"Szukaj wg kodu:"_s, [this] { applyFilter(); });
    setQuery(orders::contractorPickSql(), {},
             {{u"kkod"_s, u"KOD"_s, 110},
              {u"numer"_s, u"INDEKS"_s, 80},
              {u"nazwa1"_s, u"NAZWA KONTRAH."_s, 240},
              {u"nazwa2"_s, u"NAZWA KONTRAH. - DALEJ"_s, 0}});
    setRowFilter([this](int loadedRow) {
        // Matching ignores case and looks for the text anywhere in the code: "ab" matches "XAB1".
        // An empty search keeps every loaded row.
        const QString s = searchEdit()->text().toUpper();
        return s.isEmpty() ||
               rows().loadedValue(loadedRow, rows().fieldIndex(u"kkod"_s)).toString().toUpper().contains(s);
    });
    resize(720, 480);
    grid()->setFocus();
}
