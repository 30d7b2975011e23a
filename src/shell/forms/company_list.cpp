// TForma125, "Lista zarejestrowanych podmiotów gospodarczych": the company register.
#include "shell/forms/company_list.h"

#include "shell/companies.h"
#include "shell/forms/company_editor.h"
#include "ui/messages.h"

#include <QTableView>

using namespace Qt::StringLiterals;

// The query also returns the id column, which is not shown, so current("id") works for changing a
// row.
TForma125::TForma125(QWidget* parent) : ui::ListForm(parent, u"Lista zarejestrowanych podmiotów gospodarczych"_s) {
    setObjectName(u"TForma125"_s);
    setQuery(shell::firmyListSql(), {},
             {{u"skrot"_s, u"Skrót"_s, 160},
              {u"nazwa"_s, u"Pełna nazwa firmy"_s, 0}});
    resize(640, 420);
    grid()->setFocus();
}

void TForma125::onAdd() { openEditor(std::nullopt); }

void TForma125::onChange() { openEditor(current(u"id"_s).toLongLong()); }

bool TForma125::confirmDelete() {
    // The open company is refused here so the warning comes before the destructive question;
    // usunFirme checks again when deleting.
    if (shell::czyFirmaOtwarta(current(u"skrot"_s).toString())) {
        ui::warning(this, shell::kFirmaOtwartaMessage);
        return false;
    }
    return ui::question(this, shell::kUsunFirmeQuestion, shell::kUsunFirmeTitle);
}

void TForma125::onDelete(const QSqlRecord& rec) { shell::usunFirme(rec.value(u"skrot"_s).toString()); }

// After a save the grid is reloaded and the cursor placed on the saved company; a cancelled editor
// triggers nothing.
void TForma125::openEditor(std::optional<qint64> id) {
    auto* editor = new TForma126(this, id);
    connect(editor, &QDialog::accepted, this, [this, editor] {
        ui::guarded(this, [&] {
            refresh();
            if (editor->savedId()) locate(u"id"_s, *editor->savedId());
        });
    });
    ui::openModal(editor);
}
