#pragma once
// How a grid column shows a stored value that is not meant to be read as it is stored: a date
// (stored "yyyy-MM-dd") shown as "dd-mm-yyyy", a logical (0/1) shown as "TAK"/"NIE", a price with
// the decimals it carries (two at least, four at most). The values
// the list hands on (records, filters) stay as stored.
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractItemView;

namespace ui {

void showDateColumn(QAbstractItemView* grid, int column);
// The text a grid cell shows for a stored value: a date (a QDate, or a text that is a stored date
// "yyyy-MM-dd" and nothing else) as "dd-mm-yyyy", so that every list reads its dates one way;
// anything else as its text.
QString shownText(const QVariant& value);
void showYesNoColumn(QAbstractItemView* grid, int column);
// A price: at least two decimals, up to four (1.50, 1.005, 0.4275).
void showPriceColumn(QAbstractItemView* grid, int column);
// A price shown as `shown` turns the stored value (the price a line is billed at, say).
void showPriceColumn(QAbstractItemView* grid, int column, std::function<double(double stored)> shown);

}  // namespace ui
