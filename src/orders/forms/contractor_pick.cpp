// The contractor pick list of a new standing order.
#include "orders/forms/contractor_pick.h"

#include "orders/standing_orders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

OrderContractorPick::OrderContractorPick(QWidget* parent)
    : ui::ListForm(parent, QStringLiteral("WYBIERZ POZYCJĘ !!! - Katalog kontrahentów")) {
    setObjectName(QStringLiteral("OrderContractorPick"));
    offerActions(false, false, false);
    addSearchHeader(QStringLiteral("Szukaj wg kodu:"), [this] { applyFilter(); });
    setQuery(orders::contractorPickSql(), {},
             {{QStringLiteral("kkod"), QStringLiteral("KOD"), 110},
              {QStringLiteral("numer"), QStringLiteral("INDEKS"), 80},
              {QStringLiteral("nazwa1"), QStringLiteral("NAZWA KONTRAH."), 240},
              {QStringLiteral("nazwa2"), QStringLiteral("NAZWA KONTRAH. - DALEJ"), 0}});
    setRowFilter([this](int loadedRow) {
        const QString s = searchEdit()->text().toUpper();
        return s.isEmpty() ||
               rows().loadedValue(loadedRow, rows().fieldIndex(QStringLiteral("kkod"))).toString().toUpper().contains(s);
    });
    resize(720, 480);
    grid()->setFocus();
}
