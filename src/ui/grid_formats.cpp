/*
 * Turns stored grid values into display text with item delegates that override only displayText,
 * so the model's data stays as stored. Each show*Column call puts a delegate, parented to the
 * grid, on one column in place of any delegate set there before. shownText does the same date
 * conversion as a free function, without a delegate.
 */
#include "ui/grid_formats.h"

#include "base/helpers.h"

#include <QAbstractItemView>
#include <QDate>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace ui {

QString shownText(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDate) return value.toDate().toString(u"dd-MM-yyyy"_s);
    const QString s = value.toString();
    // Only text of exactly ten characters with dashes at positions 4 and 7 is tried as a date; a
    // text of that shape that is not a valid date is shown as it is.
    if (s.size() == 10 && s[4] == u'-' && s[7] == u'-') {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) return d.toString(u"dd-MM-yyyy"_s);
    }
    return s;
}

namespace {

class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        // Unlike shownText there is no shape check; any text that parses as an ISO date is
        // reformatted, and anything else falls back to the default locale display.
        const QDate d = value.metaType().id() == QMetaType::QDate ? value.toDate()
                                                                  : QDate::fromString(value.toString(), Qt::ISODate);
        return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QStyledItemDelegate::displayText(value, locale);
    }
};

class YesNoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override {
        const QString t = value.toString().trimmed();
        if (t.isEmpty()) return {};
        // "1", "T", "true" and "TAK" in any case show as TAK; any other non-empty text, "0" or "N"
        // included, shows as NIE.
        const bool yes = t == u"1"_s || t.compare(u"T"_s, Qt::CaseInsensitive) == 0 ||
                         t.compare(u"true"_s, Qt::CaseInsensitive) == 0 || t.compare(u"TAK"_s, Qt::CaseInsensitive) == 0;
        return yes ? u"TAK"_s : u"NIE"_s;
    }
};

class PriceDelegate : public QStyledItemDelegate {
public:
    PriceDelegate(QObject* parent, std::function<double(double)> shown = {})
        : QStyledItemDelegate(parent), shown_(std::move(shown)) {}
    QString displayText(const QVariant& value, const QLocale&) const override {
        // An empty cell stays blank rather than showing 0.
        if (value.toString().trimmed().isEmpty()) return {};
        const double v = shown_ ? shown_(value.toDouble()) : value.toDouble();
        QString t = base::formatFixed(v, 4);
        while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) > 3) t.chop(1);
        return t;
    }

private:
    std::function<double(double)> shown_;
};

}  // namespace

void showDateColumn(QAbstractItemView* grid, int column) {
    grid->setItemDelegateForColumn(column, new DateDelegate(grid));
}

void showYesNoColumn(QAbstractItemView* grid, int column) {
    grid->setItemDelegateForColumn(column, new YesNoDelegate(grid));
}

void showPriceColumn(QAbstractItemView* grid, int column) {
    grid->setItemDelegateForColumn(column, new PriceDelegate(grid));
}

void showPriceColumn(QAbstractItemView* grid, int column, std::function<double(double)> shown) {
    grid->setItemDelegateForColumn(column, new PriceDelegate(grid, std::move(shown)));
}

}  // namespace ui
