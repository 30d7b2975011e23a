// TForma148, "Dodanie / Modyfikacja danych": the editor of one invoice numbering series.
#include "shell/forms/series_editor.h"

#include "store/catalogue.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
int separatorWidth() {
    return store::columnWidth(store::Alias::Tarn, QStringLiteral("numery_fa"), QStringLiteral("separator"));
}
}  // namespace

TForma148::TForma148(QWidget* parent, const std::optional<base::SeriesRow>& row)
    : ui::EditorForm(parent, QStringLiteral("Dodanie / Modyfikacja danych")), change_(row.has_value()) {
    setObjectName(QStringLiteral("TForma148"));
    typ_ = new QComboBox(this);
    typ_->setObjectName(QStringLiteral("typ"));
    typ_->addItems({QStringLiteral("FA"), QStringLiteral("KOR")});
    typ_->setCurrentIndex(-1);
    numer_ = new QLineEdit(this);
    numer_->setObjectName(QStringLiteral("numer"));
    numer_->setMaxLength(10);
    numer_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), numer_));
    separator_ = new QLineEdit(this);
    separator_->setObjectName(QStringLiteral("separator"));
    separator_->setMaxLength(separatorWidth());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Typ dokumentu:"), typ_);
    form->addRow(QStringLiteral("Kolejny numer:"), numer_);
    form->addRow(QStringLiteral("Separator:"), separator_);
    separator_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    body()->addLayout(form);
    setTabOrder(typ_, numer_);
    setTabOrder(numer_, separator_);

    if (row) {
        typ_->setCurrentText(row->typ);
        numer_->setText(QString::number(row->numer));
        separator_->setText(row->separator);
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
    const qint64 numer = numer_->text().toLongLong();
    try {
        if (change_)
            base::changeSeries(typ, separator_->text(), numer);
        else
            base::addSeries(typ, numer, separator_->text());
    } catch (const store::Refusal& e) {
        ui::warning(this, e.message());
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
    saved_ = separator_->text().trimmed();
    return true;
}
