// TForma148, "Dodanie / Modyfikacja danych": the editor of one invoice numbering series.
#include "shell/forms/series_editor.h"

#include "store/catalogue.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {
int separatorWidth() {
    // The separator's maximum length follows the width of the separator column of numery_fa under
    // the Tarn alias.
    return store::columnWidth(store::Alias::Tarn, u"numery_fa"_s, u"separator"_s);
}
}  // namespace

TForma148::TForma148(QWidget* parent, const std::optional<base::SeriesRow>& row)
    : ui::EditorForm(parent, u"Dodanie / Modyfikacja danych"_s), change_(row.has_value()) {
    setObjectName(u"TForma148"_s);
    typ_ = new QComboBox(this);
    typ_->setObjectName(u"typ"_s);
    typ_->addItems({u"FA"_s, u"KOR"_s});
    // No type is preselected, so a new series must choose one; save turns index -1 into an empty
    // type.
    typ_->setCurrentIndex(-1);
    numer_ = new QLineEdit(this);
    numer_->setObjectName(u"numer"_s);
    numer_->setMaxLength(10);
    numer_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,10}"_s), numer_));
    separator_ = new QLineEdit(this);
    separator_->setObjectName(u"separator"_s);
    separator_->setMaxLength(separatorWidth());

    auto* form = new QFormLayout;
    form->addRow(u"Typ dokumentu:"_s, typ_);
    form->addRow(u"Kolejny numer:"_s, numer_);
    form->addRow(u"Separator:"_s, separator_);
    // Wide enough for 14 'W' characters, the widest common glyph.
    separator_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    body()->addLayout(form);
    setTabOrder(typ_, numer_);
    setTabOrder(numer_, separator_);

    if (row) {
        typ_->setCurrentText(row->typ);
        numer_->setText(QString::number(row->numer));
        separator_->setText(row->separator);
        // For a change, only the number is editable: the type and separator identify the series.
        typ_->setEnabled(false);
        separator_->setReadOnly(true);
        separator_->setFocusPolicy(Qt::NoFocus);
        numer_->setFocus();
        numer_->selectAll();
    } else {
        typ_->setFocus();
    }
}

bool TForma148::save() {
    const QString typ = typ_->currentIndex() < 0 ? QString() : typ_->currentText();
    // Empty text gives 0.
    const qint64 numer = numer_->text().toLongLong();
    try {
        // The two calls take their arguments in different orders: changeSeries(typ, separator,
        // numer) and addSeries(typ, numer, separator).
        if (change_)
            base::changeSeries(typ, separator_->text(), numer);
        else
            base::addSeries(typ, numer, separator_->text());
    } catch (const store::Refusal& e) {
        ui::warning(this, e.message());
        // The refusal's field picks where focus goes; any other field name leaves focus where it
        // was.
        if (e.field == QLatin1String("typ")) {
            typ_->setFocus();
        } else if (e.field == QLatin1String("numer")) {
            numer_->setFocus();
            numer_->selectAll();
        } else if (e.field == QLatin1String("separator")) {
            separator_->setFocus();
            separator_->selectAll();
        }
        return false;
    }
    // The trimmed separator matches the trimmed values the list compares when it places its
    // cursor.
    saved_ = separator_->text().trimmed();
    return true;
}
