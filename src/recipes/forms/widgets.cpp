/*
 * Builds the shared widgets of the recipe forms. Edit sizes, lengths and number formats come from
 * the declared column metadata of the store::Alias::Tarn tables. valueLabel makes framed,
 * mouse-selectable labels for read-only values. The number and text edits take their width,
 * decimals and, for Char columns, maximum length from columnOf. addIngredientFields adds the
 * ingredient number and name, a unit box and the quantity row to a caller's layout and returns the
 * created widgets in IngredientFields, leaving all behaviour to the caller.
 */
#include "recipes/forms/widgets.h"

#include "store/catalogue.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace recipes::forms {
namespace {

// Returns a reference to the declared column, so callers read width, decimals and kind from the
// catalogue entry itself.
const store::Column& columnOf(const char* table, const char* column) {
    return store::declaredColumn(store::Alias::Tarn, QString::fromLatin1(table), QString::fromLatin1(column));
}

}  // namespace

QLabel* valueLabel(QWidget* parent, const char* objectName, int minWidth) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    // The styled frame marks the label as a value field, and mouse selection lets the user copy
    // the text.
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(minWidth);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

int columnDecimals(const char* table, const char* column) {
    return columnOf(table, column).decimals;
}

QLineEdit* columnNumberEdit(QWidget* parent, const char* table, const char* column) {
    const store::Column& c = columnOf(table, column);
    QLineEdit* e = ui::numberEdit(parent, c.width, c.decimals);
    e->setObjectName(QString::fromLatin1(column));
    // The maximum width is the width of '0' times (column width + 2), plus 12 pixels. For a width
    // of 8 and a 7-pixel '0', that is 82 pixels.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (c.width + 2) + 12);
    return e;
}

QLineEdit* columnTextEdit(QWidget* parent, const char* table, const char* column) {
    const store::Column& c = columnOf(table, column);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(column));
    // A maximum length is set only for Char columns; other kinds get no length limit.
    if (c.kind == store::Kind::Char) e->setMaxLength(c.width);
    return e;
}

void showNumber(QLineEdit* edit, double value, int decimals) { ui::setNumber(edit, value, decimals, 0); }

IngredientFields addIngredientFields(QWidget* parent, QVBoxLayout* body, const char* table) {
    IngredientFields f;
    auto* form = new QFormLayout;
    f.nrSur = valueLabel(parent, "nr_sur", 80);
    f.nazwSur = valueLabel(parent, "nazw_sur", 320);
    f.choose = new QPushButton(u"&Wybierz składnik"_s, parent);
    f.choose->setObjectName(u"wybierz"_s);
    f.choose->setAutoDefault(false);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(f.nrSur);
    numberRow->addWidget(f.choose);
    numberRow->addStretch();
    form->addRow(u"Numer składnika:"_s, numberRow);
    form->addRow(u"Nazwa składnika:"_s, f.nazwSur);
    body->addLayout(form);

    auto* box = new QGroupBox(parent);
    auto* bf = new QFormLayout(box);
    f.jmP = columnTextEdit(box, table, "jm_p");
    f.jmZ = columnTextEdit(box, table, "jm_z");
    // Both unit edits are capped at the width of six 'W' characters.
    for (QLineEdit* e : {f.jmP, f.jmZ}) e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 6);
    f.ileJm = columnNumberEdit(box, table, "ile_jm");
    f.zaokragl = columnNumberEdit(box, table, "zaokragl");
    bf->addRow(u"Jednostka podstawowa:"_s, f.jmP);
    bf->addRow(u"Jednostka zamienna:"_s, f.jmZ);
    bf->addRow(u"Przelicznik:"_s, f.ileJm);
    bf->addRow(u"Zaokrąglenie:"_s, f.zaokragl);
    body->addWidget(box);

    auto* q = new QHBoxLayout;
    // The editable quantity is followed by "=" and a read-only label with its unit, which the
    // caller fills.
    f.iloscTmp = columnNumberEdit(parent, table, "ilosc_tmp");
    f.ilosc = valueLabel(parent, "ilosc", 90);
    f.ilosc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.iloscJm = new QLabel(parent);
    auto* qLabel = new QLabel(u"Ilość na recepturze:"_s, parent);
    qLabel->setBuddy(f.iloscTmp);
    q->addWidget(qLabel);
    q->addWidget(f.iloscTmp);
    q->addSpacing(12);
    q->addWidget(new QLabel(u"="_s, parent));
    q->addWidget(f.ilosc);
    q->addWidget(f.iloscJm);
    q->addStretch();
    body->addLayout(q);
    return f;
}

}  // namespace recipes::forms
