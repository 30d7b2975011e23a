// TForm83, "PKWiU": the PKWiU dictionary and its chooser.
#include "catalog/forms/pkwiu_list.h"

#include "catalog/forms/pkwiu_editor.h"
#include "catalog/forms/doubts.h"
#include "catalog/pkwiu.h"
#include "ui/messages.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TForm83::TForm83(QWidget* parent) : ui::ListForm(parent, QStringLiteral("PKWiU")) {
    setObjectName(QStringLiteral("TForm83"));
    opis_ = new QLabel(this);
    opis_->setObjectName(QStringLiteral("opis"));
    opis_->setWordWrap(true);
    opis_->setFrameShape(QFrame::StyledPanel);
    opis_->setMinimumHeight(fontMetrics().height() * 3 + 8);
    opis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body()->addWidget(opis_);
    connect(this, &ui::ListForm::currentChanged, this, [this] { opis_->setText(current(QStringLiteral("opis")).toString()); });
    setQuery(catalog::pkwiuListSql(), {},
             {{QStringLiteral("pkwiu"), QStringLiteral("Symbol PKWiU"), 130},
              {QStringLiteral("vat"), QStringLiteral("Stawka VAT"), 80},
              {QStringLiteral("opis"), QStringLiteral("Opis"), 0}});
    resize(700, 520);
    grid()->setFocus();
}

void TForm83::onAdd() { edit(0); }
void TForm83::onChange() { edit(current(QStringLiteral("id")).toLongLong()); }

void TForm83::edit(qint64 id) {
    auto* ed = new TForm84(this, id);
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(QStringLiteral("id"), ed->savedId());
        });
    });
    ui::openModal(ed);
}

void TForm83::onDelete(const QSqlRecord& rec) {
    try {
        catalog::deletePkwiu(rec.value(QStringLiteral("id")).toLongLong());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    }
}

bool TForm83::confirmDelete() {
    const std::optional<catalog::PkwiuRow> row = catalog::readPkwiu(current(QStringLiteral("id")).toLongLong());
    return ui::question(this,
                        store::deletionQuestion(QStringLiteral("Czy usunąć tę pozycję z bazy danych ?"),
                                                row ? catalog::pkwiuLabel(*row) : QString()),
                        QStringLiteral("UWAGA - USUWANIE !!!"));
}
