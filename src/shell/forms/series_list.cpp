// TForma147, "Specyfikacja numeracji dokumentów FA-VAT": the invoice numbering series of one type.
#include "shell/forms/series_list.h"

#include "shell/forms/series_editor.h"
#include "base/numbering.h"
#include "ui/messages.h"

#include <QTableView>

using namespace Qt::StringLiterals;

TForma147::TForma147(QWidget* parent, const QString& typ)
    : ui::ListForm(parent, u"Specyfikacja numeracji dokumentów FA-VAT"_s), typ_(typ.trimmed()) {
    setObjectName(u"TForma147"_s);
    setQuery(base::seriesListSql(), {{u":typ"_s, typ_}},
             {{u"typ"_s, u"Typ [dokum.]"_s, 110},
              {u"numer"_s, u"Kolejny numer [dokum.]"_s, 170},
              {u"separator"_s, u"Separator dzielący [dokum.]"_s, 0}});
    resize(620, 360);
    grid()->setFocus();
}

void TForma147::onAdd() { openEditor(false); }

void TForma147::onChange() { openEditor(true); }

bool TForma147::confirmDelete() {
    // A system series is refused with a warning, and returning false stops the deletion before any
    // question is asked.
    if (base::isSystemSeries(current(u"separator"_s).toString())) {
        ui::warning(this, QString::fromUtf8(base::kMsgSeriesSystem));
        return false;
    }
    return ui::question(this, QString::fromUtf8(base::kMsgSeriesDeleteQuestion), QString::fromUtf8(base::kMsgSeriesDeleteTitle));
}

void TForma147::onDelete(const QSqlRecord& rec) {
    // The series is deleted by its type and separator from the record.
    base::deleteSeries(rec.value(u"typ"_s).toString(), rec.value(u"separator"_s).toString());
}

void TForma147::openEditor(bool change) {
    std::optional<base::SeriesRow> row;
    if (change)
        row = base::SeriesRow{current(u"typ"_s).toString().trimmed(), current(u"numer"_s).toLongLong(),
                               current(u"separator"_s).toString().trimmed()};
    auto* editor = new TForma148(this, row);
    // On either result the list is refreshed; only an accepted save moves the cursor to the saved
    // separator. Errors in refresh or locate go through guarded, and focus returns to the grid in
    // every case.
    connect(editor, &QDialog::finished, this, [this, editor](int result) {
        ui::guarded(this, [&] {
            refresh();
            if (result == QDialog::Accepted) locate(u"separator"_s, editor->savedSeparator());
        });
        grid()->setFocus();
    });
    ui::openModal(editor);
}
