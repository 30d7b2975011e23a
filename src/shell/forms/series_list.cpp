// TForma147, "Specyfikacja numeracji dokumentów FA-VAT": the invoice numbering series of one type.
#include "shell/forms/series_list.h"

#include "shell/forms/series_editor.h"
#include "base/numbering.h"
#include "ui/messages.h"

#include <QTableView>

TForma147::TForma147(QWidget* parent, const QString& typ)
    : ui::ListForm(parent, QStringLiteral("Specyfikacja numeracji dokumentów FA-VAT")), typ_(typ.trimmed()) {
    setObjectName(QStringLiteral("TForma147"));
    setQuery(base::seriesListSql(), {{QStringLiteral(":typ"), typ_}},
             {{QStringLiteral("typ"), QStringLiteral("Typ [dokum.]"), 110},
              {QStringLiteral("numer"), QStringLiteral("Kolejny numer [dokum.]"), 170},
              {QStringLiteral("separator"), QStringLiteral("Separator dzielący [dokum.]"), 0}});
    resize(620, 360);
    grid()->setFocus();
}

void TForma147::onAdd() { openEditor(false); }

void TForma147::onChange() { openEditor(true); }

bool TForma147::confirmDelete() {
    if (base::isSystemSeries(current(QStringLiteral("separator")).toString())) {
        ui::warning(this, QString::fromUtf8(base::kMsgSeriesSystem));
        return false;
    }
    return ui::question(this, QString::fromUtf8(base::kMsgSeriesDeleteQuestion), QString::fromUtf8(base::kMsgSeriesDeleteTitle));
}

void TForma147::onDelete(const QSqlRecord& rec) {
    base::deleteSeries(rec.value(QStringLiteral("typ")).toString(), rec.value(QStringLiteral("separator")).toString());
}

void TForma147::openEditor(bool change) {
    std::optional<base::SeriesRow> row;
    if (change)
        row = base::SeriesRow{current(QStringLiteral("typ")).toString().trimmed(), current(QStringLiteral("numer")).toLongLong(),
                               current(QStringLiteral("separator")).toString().trimmed()};
    auto* editor = new TForma148(this, row);
    connect(editor, &QDialog::finished, this, [this, editor](int result) {
        ui::guarded(this, [&] {
            refresh();
            if (result == QDialog::Accepted) locate(QStringLiteral("separator"), editor->savedSeparator());
        });
        grid()->setFocus();
    });
    ui::openModal(editor);
}
