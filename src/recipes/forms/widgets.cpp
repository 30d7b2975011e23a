#include "recipes/forms/widgets.h"

#include "store/catalogue.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QLabel>
#include <QLineEdit>

namespace recipes::forms {
namespace {

const store::Column* columnOf(const char* table, const char* column) {
    const store::Table* t = store::findTable(store::Alias::Tarn, QString::fromLatin1(table));
    return t ? t->column(QString::fromLatin1(column)) : nullptr;
}

}  // namespace

QLabel* valueLabel(QWidget* parent, const char* objectName, int minWidth) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(minWidth);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

int columnDecimals(const char* table, const char* column) {
    const store::Column* c = columnOf(table, column);
    return c ? c->decimals : 0;
}

QLineEdit* columnNumberEdit(QWidget* parent, const char* table, const char* column) {
    const store::Column* c = columnOf(table, column);
    QLineEdit* e = ui::numberEdit(parent, c ? c->width : 10, c ? c->decimals : 0);
    e->setObjectName(QString::fromLatin1(column));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * ((c ? c->width : 10) + 2) + 12);
    return e;
}

QLineEdit* columnTextEdit(QWidget* parent, const char* table, const char* column) {
    const store::Column* c = columnOf(table, column);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(column));
    if (c && c->kind == store::Kind::Char) e->setMaxLength(c->width);
    return e;
}

void showNumber(QLineEdit* edit, double value, int decimals) { ui::setNumber(edit, value, decimals, 0); }

void showRefused(QWidget* parent, const Refused& r) { ui::warning(parent, r.message()); }

}  // namespace recipes::forms
