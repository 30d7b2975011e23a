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

using namespace Qt::StringLiterals;

namespace {

// Foreground for rows whose `aktywny` is 0. It is the same red as the NIEAKTYWNY status stylesheet
// below, so a red row and a red status label go together.
const QColor kInactive(0xc0, 0x00, 0x00);

}  // namespace

// The search field and the phrase mode are read from the run state once, here. The list keeps
// using them until it is closed, even if the run state changes.
TForm2::TForm2(QWidget* parent, int which) : ui::ListForm(parent), which_(which) {
    setObjectName(u"TForm2"_s);
    field_ = catalog::searchFieldOf(base::run().szukaj);
    phrase_ = base::run().czyfraza;

    caption_ = new QLabel(catalog::contractorListCaption(which_), this);
    caption_->setObjectName(u"katalog"_s);
    QFont f = caption_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    caption_->setFont(f);

    // Index 0 puts the caption above everything the list form already placed in its body.
    body()->insertWidget(0, caption_);
    QHBoxLayout* top = addSearchHeader(catalog::searchLabel(field_), [this] { filterChanged(); });
    status_ = new QLabel(this);
    status_->setObjectName(u"status"_s);
    // The width fits the longer of the two status words plus a margin. The label then keeps its
    // size when the cursor moves between active and inactive contractors.
    status_->setMinimumWidth(fontMetrics().horizontalAdvance(u"NIEAKTYWNY"_s) + 24);
    status_->setAlignment(Qt::AlignCenter);
    status_->setFrameShape(QFrame::StyledPanel);
    QFont sf = status_->font();
    sf.setBold(true);
    status_->setFont(sf);
    top->addStretch();
    top->addWidget(status_);

    // "F2 - Szukaj wg NIP" stands before "F10 - Wybierz" in the key bar.
    nip_ = addBarButton(u"F2 - Szukaj wg NIP"_s, u"nip"_s, [this] { openNipSearch(); },
                        QKeySequence(Qt::Key_F2), chooseButton());

    // searchIndex_ holds its own copy of the search column, indexed by loaded row. It has to be
    // rebuilt after every load, or the row filter would test stale rows.
    connect(this, &ui::ListForm::loaded, this, [this] { rebuildSearch(); });
    connect(this, &ui::ListForm::currentChanged, this, [this] { showStatus(); });
    setRowFilter([this](int row) { return searchIndex_.passes(row); });
    // Only the foreground role is answered. Active rows return an empty QVariant and keep the
    // default colour.
    setRowLook([this](int row, int role) -> QVariant {
        if (role != Qt::ForegroundRole) return {};
        const int col = rows().fieldIndex(u"aktywny"_s);
        return rows().loadedValue(row, col).toInt() != 0 ? QVariant() : QVariant(QBrush(kInactive));
    });
    // The query and the key bar are set up before the first showing. chooserChanged repeats this
    // whenever the list becomes or stops being a chooser.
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
    // For example, a caption "X" in any chooser mode other than 0 gives the title "WYBIERZ POZYCJĘ
    // !!! - X". The third flag of offerActions is true only for mode 0.
    setWindowTitle(mode == 0 ? caption : u"WYBIERZ POZYCJĘ !!! - "_s + caption);
    offerActions(true, true, mode == 0);
    chooseButton()->setVisible(true);
    const catalog::ListQuery q = catalog::contractorListQuery(which_, mode, field_);
    setQuery(q.sql, q.params,
             {{u"kkod"_s, u"KOD"_s, 80},
              {u"numer"_s, u"INDEKS"_s, 60},
              {u"nazwa1"_s, u"NAZWA KONTRAH."_s, 260},
              {u"nazwa2"_s, u"NAZWA KONTRAH. - DALEJ"_s, 200},
              {u"ulica"_s, u"ULICA"_s, 170},
              {u"miasto"_s, u"MIASTO"_s, 120},
              {u"nip"_s, u"NIP"_s, 110},
              {u"kod"_s, u"KOD POCZT."_s, 75},
              {u"nazwa3"_s, u"NAZWA KONTRAH. - C.D."_s, 160},
              {u"bank"_s, u"BANK"_s, 150},
              {u"konto"_s, u"KONTO"_s, 230},
              {u"UWAGA1"_s, u"UWAGI"_s, 160},
              {u"UWAGA2"_s, u"UWAGI - DALEJ"_s, 160},
              {u"TELEF1"_s, u"TELEFON"_s, 100},
              {u"TELEF2"_s, u"TEL. KOM."_s, 100},
              {u"TELEF3"_s, u"FAX"_s, 100},
              {u"regon"_s, u"REGON"_s, 0}});
    updateButtons();
}

// Value i of the list passed to setRows is the search column of loaded row i, so the filter's row
// numbers match the model's. The current search text is applied again, so a typed filter survives
// a reload.
void TForm2::rebuildSearch() {
    const ui::RowsModel& m = rows();
    const int col = m.fieldIndex(catalog::contractorSearchColumn(field_));
    std::vector<QString> fields;
    fields.reserve(static_cast<size_t>(m.loadedCount()));
    for (int i = 0; i < m.loadedCount(); ++i) fields.push_back(m.loadedValue(i, col).toString());
    searchIndex_.setRows(fields);
    searchIndex_.setFilter(searchEdit()->text(), phrase_);
}

// Each change of the search text re-runs the row filter over the loaded rows.
void TForm2::filterChanged() {
    searchIndex_.setFilter(searchEdit()->text(), phrase_);
    applyFilter();
}

void TForm2::showStatus() {
    if (!hasRows()) {
        status_->clear();
        return;
    }
    const bool active = current(u"aktywny"_s).toInt() != 0;
    status_->setText(active ? u"AKTYWNY"_s : u"NIEAKTYWNY"_s);
    status_->setStyleSheet(active ? u"QLabel { color: #006400; }"_s : u"QLabel { color: #c00000; }"_s);
}

// Only the rows shown through the filter are scanned. The first match wins, and later matches are
// never reached.
bool TForm2::locateNip(const QString& text) {
    for (int i = 0; i < rowCount(); ++i)
        if (catalog::nipBegins(rows().value(i, u"nip"_s).toString(), text)) {
            grid()->setCurrentIndex(rows().index(i, 0));
            grid()->selectRow(i);
            return true;
        }
    return false;
}

// nipSearch_ is a QPointer, so nipSearch() returns nullptr once the dialog object is destroyed.
void TForm2::openNipSearch() {
    auto* s = new TForma110(this);
    nipSearch_ = s;
    ui::openModal(s);
}

void TForm2::onAdd() { edit(true); }
void TForm2::onChange() { edit(false); }

// A new contractor can be refused by newContractor; the refusal is shown and no editor opens. An
// existing one is read afresh by its number. If it is gone, the list is reloaded instead.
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
        k = catalog::readContractor(current(u"numer"_s).toLongLong());
        if (!k) {
            refresh();  // deleted meanwhile
            return;
        }
    }
    auto* ed = new TForm3(this, *k);
    editor_ = ed;
    // After a save the list is reloaded and the cursor is put on the saved number, which is the
    // way a new contractor gets selected.
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(u"numer"_s, ed->savedNumer());
        });
    });
    ui::openModal(ed);
}

// A refusal to delete is shown here and not passed on to the caller.
void TForm2::onDelete(const QSqlRecord& rec) {
    try {
        catalog::deleteContractor(rec.value(u"numer"_s).toLongLong());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    }
}

bool TForm2::confirmDelete() {
    const QString label = catalog::contractorLabel(current(u"numer"_s).toLongLong());
    return ui::question(this, store::deletionQuestion(QString::fromUtf8(catalog::kMsgUsunKontrahenta), label),
                        QString::fromUtf8(catalog::kTitleUsunKontrahenta));
}

// The chosen record is read afresh from the database by number, not taken from the loaded row. The
// chooser's callback therefore gets the whole row as it is at choosing time.
QSqlRecord TForm2::chosenRecord() const { return catalog::contractorRow(current(u"numer"_s).toLongLong()); }
