// TForma125, "Lista zarejestrowanych podmiotów gospodarczych": the company register.
#include "shell/forms/company_list.h"

#include "shell/companies.h"
#include "shell/forms/company_editor.h"
#include "ui/messages.h"

#include <QTableView>

TForma125::TForma125(QWidget* parent) : ui::ListForm(parent, QStringLiteral("Lista zarejestrowanych podmiotów gospodarczych")) {
    setObjectName(QStringLiteral("TForma125"));
    setQuery(shell::firmyListSql(), {},
             {{QStringLiteral("skrot"), QStringLiteral("Skrót"), 160},
              {QStringLiteral("nazwa"), QStringLiteral("Pełna nazwa firmy"), 0}});
    resize(640, 420);
    grid()->setFocus();
}

void TForma125::onAdd() { openEditor(std::nullopt); }

void TForma125::onChange() { openEditor(current(QStringLiteral("id")).toLongLong()); }

bool TForma125::confirmDelete() {
    if (shell::czyFirmaOtwarta(current(QStringLiteral("skrot")).toString())) {
        ui::warning(this, shell::kFirmaOtwartaMessage);
        return false;
    }
    return ui::question(this, shell::kUsunFirmeQuestion, shell::kUsunFirmeTitle);
}

void TForma125::onDelete(const QSqlRecord& rec) { shell::usunFirme(rec.value(QStringLiteral("skrot")).toString()); }

void TForma125::openEditor(std::optional<qint64> id) {
    auto* editor = new TForma126(this, id);
    connect(editor, &QDialog::accepted, this, [this, editor] {
        ui::guarded(this, [&] {
            refresh();
            if (editor->savedId()) locate(QStringLiteral("id"), *editor->savedId());
        });
    });
    ui::openModal(editor);
}
