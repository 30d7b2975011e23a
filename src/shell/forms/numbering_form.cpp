// TForm4, "Numery:": the counters of `numery` with the accounting year, and the two buttons that
// open the invoice series of FA and KOR.
#include "shell/forms/numbering_form.h"

#include "shell/forms/series_list.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {

// Builds a right-aligned field for one column of `numery`, named after that column. The validator
// accepts from zero to `digits` digits, so an empty or partly typed value is allowed. The width
// fits digits + 2 zeros plus 12 pixels: a 10-digit counter is twelve zeros wide.
QLineEdit* counterField(QWidget* parent, const QString& column, int digits) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(column);
    e->setMaxLength(digits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(digits)), e));
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('0'))) + 12);
    return e;
}

// A caption as it is shown: the line break of a two-line caption is "\r\n" in the texts.
QString shownCaption(const QString& caption) {
    // The copy is needed because replace works in place and the caption is const.
    QString s = caption;
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

}  // namespace

TForm4::TForm4(QWidget* parent) : ui::EditorForm(parent, u"Numery:"_s) {
    setObjectName(u"TForm4"_s);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // The counters plus the year, split into two columns rounding up: 7 counters and the year give
    // 9 / 2 = 4 rows, and 8 counters give 10 / 2 = 5.
    const int perColumn = static_cast<int>((base::kCounters.size() + 2) / 2);  // the year closes the list
    int i = 0;
    std::vector<QLineEdit*> order;
    auto place = [&](const QString& caption, QLineEdit* e) {
        auto* label = new QLabel(shownCaption(caption), this);
        label->setBuddy(e);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each column of fields takes three grid columns (label, field, gap), so with perColumn 4,
        // i = 5 lands in row 1, grid columns 3 and 4.
        const int col = (i / perColumn) * 3;
        grid->addWidget(label, i % perColumn, col);
        grid->addWidget(e, i % perColumn, col + 1);
        ++i;
        order.push_back(e);
    };
    for (const base::Counter& c : base::kCounters) {
        const QString column = QString::fromLatin1(c.column);
        QLineEdit* e = counterField(this, column, 10);
        // A disabled counter is still in fields_, so save still sends its text.
        e->setEnabled(c.editable);
        fields_[column] = e;
        place(c.label(), e);
    }
    QLineEdit* rok = counterField(this, u"rok"_s, 4);
    fields_[u"rok"_s] = rok;
    place(QString::fromUtf8(base::kRokCaption), rok);
    // Without the right the year is read-only and skipped by focus, but its text is still saved.
    if (!base::canChangeYear(base::run().uzytkownik)) {
        rok->setReadOnly(true);
        rok->setFocusPolicy(Qt::NoFocus);
    }
    // Column 2 is the gap between the two column pairs; stretching column 5 keeps both pairs at
    // the left.
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(5, 1);
    body()->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    seriesFa_ = new QPushButton(u"Specyfikacja numeracji FA-VAT"_s, this);
    seriesKor_ = new QPushButton(u"Specyfikacja numeracji FA-VAT (korekta)"_s, this);
    for (QPushButton* b : {seriesFa_, seriesKor_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    body()->addSpacing(8);
    body()->addLayout(buttons);
    connect(seriesFa_, &QPushButton::clicked, this, [this] { openSeries(u"FA"_s); });
    connect(seriesKor_, &QPushButton::clicked, this, [this] { openSeries(u"KOR"_s); });

    // The tab chain follows placement order, down the first column and then the second, and ends
    // on the two series buttons. order is never empty, because the year is always placed, and it
    // comes last.
    for (size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1], order[k]);
    setTabOrder(order.back(), seriesFa_);
    setTabOrder(seriesFa_, seriesKor_);

    // The row of numery; an empty table shows empty fields and gets its row on saving.
    if (const std::optional<base::NumeryValues> row = base::loadNumery()) {
        // The loaded row is kept so that save can pass the values as they were before editing.
        original_ = *row;
        for (auto it = row->cbegin(); it != row->cend(); ++it)
            if (QLineEdit* e = fields_.value(it.key())) e->setText(it.value().isNull() ? QString() : it.value().toString());
    } else if (base::run().rok > 0) {
        // With no row, only the year is filled in, and only when the run state holds a positive
        // year.
        rok->setText(QString::number(base::run().rok));  // the year of the open company database
    }
    fields_.value(u"kontr"_s)->setFocus();
}

bool TForm4::save() {
    base::NumeryValues values;
    // Every field gives its text, including disabled and read-only ones; an empty field gives an
    // empty string.
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) values[it.key()] = it.value()->text();
    base::NumeryValues before;
    // A null loaded value becomes an empty string, so it is comparable with the field texts. With
    // no loaded row, before stays empty.
    for (auto it = original_.cbegin(); it != original_.cend(); ++it)
        before[it.key()] = it.value().isNull() ? QString() : it.value().toString();
    try {
        base::saveNumery(values, before);
    } catch (const store::Refusal& e) {
        // After a refusal the form stays open (false) and focus goes to the year, whatever the
        // refusal concerned.
        ui::warning(this, e.message());
        QLineEdit* rok = fields_.value(u"rok"_s);
        rok->setFocus();
        rok->selectAll();
        return false;
    }
    return true;
}

// The series list opens modally over this form with the type "FA" or "KOR".
void TForm4::openSeries(const QString& typ) { ui::openModal(new TForma147(this, typ)); }
