// TForm2, the contractor list: catalogue of contractors or own points of sale, and the contractor chooser.
#include "catalog/forms/contractor_list.h"

#include "catalog/forms/contractor_editor.h"
#include "catalog/forms/contractor_nip_search.h"
#include "catalog/forms/doubts.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QColor kInactive(0xc0, 0x00, 0x00);

}  // namespace

TForm2::TForm2(QWidget* parent, int which) : ui::ListForm(parent), which_(which) {
    setObjectName(QStringLiteral("TForm2"));
    field_ = catalog::searchFieldOf(base::run().szukaj);
    phrase_ = base::run().czyfraza;

    caption_ = new QLabel(catalog::contractorListCaption(which_), this);
    caption_->setObjectName(QStringLiteral("katalog"));
    QFont f = caption_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    caption_->setFont(f);

    body()->insertWidget(0, caption_);
    QHBoxLayout* top = addSearchHeader(catalog::searchLabel(field_), [this] { filterChanged(); });
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("NIEAKTYWNY")) + 24);
    status_->setAlignment(Qt::AlignCenter);
    status_->setFrameShape(QFrame::StyledPanel);
    QFont sf = status_->font();
    sf.setBold(true);
    status_->setFont(sf);
    top->addStretch();
    top->addWidget(status_);

    // "F2 - Szukaj wg NIP" stands before "F10 - Wybierz" in the key bar.
    nip_ = addBarButton(QStringLiteral("F2 - Szukaj wg NIP"), QStringLiteral("nip"), [this] { openNipSearch(); },
                        QKeySequence(Qt::Key_F2), chooseButton());

    connect(this, &ui::ListForm::loaded, this, [this] { rebuildSearch(); });
    connect(this, &ui::ListForm::currentChanged, this, [this] { showStatus(); });
    setRowFilter([this](int row) { return searchIndex_.passes(row); });
    setRowLook([this](int row, int role) -> QVariant {
        if (role != Qt::ForegroundRole) return {};
        const int col = rows().fieldIndex(QStringLiteral("aktywny"));
        return rows().loadedValue(row, col).toInt() != 0 ? QVariant() : QVariant(QBrush(kInactive));
    });
    applyMode();
    resize(1020, 640);
    grid()->setFocus();
}

TForma110* TForm2::nipSearch() const { return nipSearch_; }

void TForm2::chooserChanged() { applyMode(); }

// What the mode decides: the caption, F9 (catalogue only), F10 (shown, enabled in a chooser)
// and which contractors the query reads.
void TForm2::applyMode() {
    const int mode = isChooser() ? chooserMode() : catalog::contractor_mode::kCatalogue;
    const QString caption = catalog::contractorListCaption(which_);
    setWindowTitle(mode == 0 ? caption : QStringLiteral("WYBIERZ POZYCJĘ !!! - ") + caption);
    offerActions(true, true, mode == 0);
    chooseButton()->setVisible(true);
    const catalog::ListQuery q = catalog::contractorListQuery(which_, mode, field_);
    setQuery(q.sql, q.params,
             {{QStringLiteral("kkod"), QStringLiteral("KOD"), 80},
              {QStringLiteral("numer"), QStringLiteral("INDEKS"), 60},
              {QStringLiteral("nazwa1"), QStringLiteral("NAZWA KONTRAH."), 260},
              {QStringLiteral("nazwa2"), QStringLiteral("NAZWA KONTRAH. - DALEJ"), 200},
              {QStringLiteral("ulica"), QStringLiteral("ULICA"), 170},
              {QStringLiteral("miasto"), QStringLiteral("MIASTO"), 120},
              {QStringLiteral("nip"), QStringLiteral("NIP"), 110},
              {QStringLiteral("kod"), QStringLiteral("KOD POCZT."), 75},
              {QStringLiteral("nazwa3"), QStringLiteral("NAZWA KONTRAH. - C.D."), 160},
              {QStringLiteral("bank"), QStringLiteral("BANK"), 150},
              {QStringLiteral("konto"), QStringLiteral("KONTO"), 230},
              {QStringLiteral("UWAGA1"), QStringLiteral("UWAGI"), 160},
              {QStringLiteral("UWAGA2"), QStringLiteral("UWAGI - DALEJ"), 160},
              {QStringLiteral("TELEF1"), QStringLiteral("TELEFON"), 100},
              {QStringLiteral("TELEF2"), QStringLiteral("TEL. KOM."), 100},
              {QStringLiteral("TELEF3"), QStringLiteral("FAX"), 100},
              {QStringLiteral("regon"), QStringLiteral("REGON"), 0}});
    updateButtons();
}

void TForm2::rebuildSearch() {
    const ui::RowsModel& m = rows();
    const int col = m.fieldIndex(catalog::contractorSearchColumn(field_));
    std::vector<QString> fields;
    fields.reserve(static_cast<size_t>(m.loadedCount()));
    for (int i = 0; i < m.loadedCount(); ++i) fields.push_back(m.loadedValue(i, col).toString());
    searchIndex_.setRows(fields);
    searchIndex_.setFilter(searchEdit()->text(), phrase_);
}

void TForm2::filterChanged() {
    searchIndex_.setFilter(searchEdit()->text(), phrase_);
    applyFilter();
}

void TForm2::showStatus() {
    if (!hasRows()) {
        status_->clear();
        return;
    }
    const bool active = current(QStringLiteral("aktywny")).toInt() != 0;
    status_->setText(active ? QStringLiteral("AKTYWNY") : QStringLiteral("NIEAKTYWNY"));
    status_->setStyleSheet(active ? QStringLiteral("QLabel { color: #006400; }") : QStringLiteral("QLabel { color: #c00000; }"));
}

bool TForm2::locateNip(const QString& text) {
    for (int i = 0; i < rowCount(); ++i)
        if (catalog::nipBegins(rows().value(i, QStringLiteral("nip")).toString(), text)) {
            grid()->setCurrentIndex(rows().index(i, 0));
            grid()->selectRow(i);
            return true;
        }
    return false;
}

void TForm2::openNipSearch() {
    auto* s = new TForma110(this);
    nipSearch_ = s;
    ui::openModal(s);
}

void TForm2::onAdd() { edit(true); }
void TForm2::onChange() { edit(false); }

void TForm2::edit(bool isNew) {
    std::optional<catalog::Contractor> k;
    if (isNew) {
        try {
            k = catalog::newContractor(which_);
        } catch (const store::Refusal& r) {
            ui::showRefusal(this, r);
            return;
        }
    } else {
        k = catalog::readContractor(current(QStringLiteral("numer")).toLongLong());
        if (!k) {
            refresh();  // deleted meanwhile
            return;
        }
    }
    auto* ed = new TForm3(this, *k);
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(QStringLiteral("numer"), ed->savedNumer());
        });
    });
    ui::openModal(ed);
}

void TForm2::onDelete(const QSqlRecord& rec) {
    try {
        catalog::deleteContractor(rec.value(QStringLiteral("numer")).toLongLong());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    }
}

bool TForm2::confirmDelete() {
    const QString label = catalog::contractorLabel(current(QStringLiteral("numer")).toLongLong());
    return ui::question(this, store::deletionQuestion(QString::fromUtf8(catalog::kMsgUsunKontrahenta), label),
                        QString::fromUtf8(catalog::kTitleUsunKontrahenta));
}

QSqlRecord TForm2::chosenRecord() const { return catalog::contractorRow(current(QStringLiteral("numer")).toLongLong()); }
