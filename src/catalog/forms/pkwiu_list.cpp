// TForm83, "PKWiU": the PKWiU dictionary and its chooser.
#include "catalog/forms/pkwiu_list.h"

#include "catalog/forms/pkwiu_editor.h"
#include "catalog/forms/doubts.h"
#include "catalog/pkwiu.h"
#include "ui/messages.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm83::TForm83(QWidget* parent) : ui::ListForm(parent, u"PKWiU"_s) {
    setObjectName(u"TForm83"_s);
    opis_ = new QLabel(this);
    opis_->setObjectName(u"opis"_s);
    opis_->setWordWrap(true);
    opis_->setFrameShape(QFrame::StyledPanel);
    opis_->setMinimumHeight(fontMetrics().height() * 3 + 8);
    opis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body()->addWidget(opis_);
    // The description panel follows the cursor, showing the opis column of the current row.
    connect(this, &ui::ListForm::currentChanged, this, [this] { opis_->setText(current(u"opis"_s).toString()); });
    setQuery(catalog::pkwiuListSql(), {},
             {{u"pkwiu"_s, u"Symbol PKWiU"_s, 130},
              {u"vat"_s, u"Stawka VAT"_s, 80},
              {u"opis"_s, u"Opis"_s, 0}});
    resize(700, 520);
    grid()->setFocus();
}

void TForm83::onAdd() { edit(0); }
// Passes the row key of the current row. Zero, as from onAdd, opens an empty editor for a new
// symbol.
void TForm83::onChange() { edit(current(u"id"_s).toLongLong()); }

void TForm83::edit(qint64 id) {
    auto* ed = new TForm84(this, id);
    // editor_ is a QPointer, so openEditor returns nullptr once the editor has been destroyed.
    editor_ = ed;
    // After a save the list is reread and the cursor is put on the saved row. For a new row,
    // savedId is the key that savePkwiu returned.
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(u"id"_s, ed->savedId());
        });
    });
    ui::openModal(ed);
}

void TForm83::onDelete(const QSqlRecord& rec) {
    try {
        // A refusal is shown here and not passed on.
        catalog::deletePkwiu(rec.value(u"id"_s).toLongLong());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    }
}

bool TForm83::confirmDelete() {
    // The row is read again by its key for the question's label. When it is gone, the label is
    // empty.
    const std::optional<catalog::PkwiuRow> row = catalog::readPkwiu(current(u"id"_s).toLongLong());
    return ui::question(this,
                        store::deletionQuestion(u"Czy usunąć tę pozycję z bazy danych ?"_s,
                                                row ? catalog::pkwiuLabel(*row) : QString()),
                        u"UWAGA - USUWANIE !!!"_s);
}
