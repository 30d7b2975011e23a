// TForma129, the invoice from delivery notes.
#include "invoices/forms/invoice_from_notes.h"

#include "delivery/forms/widgets.h"
#include "invoices/forms/invoice_form.h"
#include "ui/document_editor.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Keeps the note under the cursor, the date filter and the listed notes for the invoice form, and
// passes onSaved on to it. The single-note option starts checked, so the rule and the preview grid
// start hidden.
TForma129::TForma129(QWidget* parent, qint64 currentNote, std::optional<QDate> from, std::optional<QDate> to,
                     std::function<void()> onSaved, std::vector<qint64> listed)
    : ui::Form(parent, u"Wystawienie Fa-VAT (Sprzedaż)"_s), note_(currentNote), from_(from), to_(to),
      onSaved_(std::move(onSaved)), listed_(std::move(listed)) {
    setObjectName(u"TForma129"_s);
    single_ = new QRadioButton(u"chcę wystawić fakturę tylko dla tego zaznaczonego dowodu !"_s, this);
    collective_ = new QRadioButton(u"chcę wystawić fakturę zbiorczą na podstawie ustawionych filtrów !"_s, this);
    single_->setChecked(true);
    body()->addWidget(single_);
    body()->addWidget(collective_);

    rule_ = new QLabel(this);
    rule_->setObjectName(u"zasada"_s);
    rule_->setWordWrap(true);
    body()->addWidget(rule_);
    grid_ = new QTableView(this);
    grid_->setObjectName(u"dowody"_s);
    auto* model = new ui::LinesModel(grid_);
    // The columns capture a pointer to preview_, not a copy, so each reload shows whatever
    // showPreview last put there. preview_ is a member, so it lives as long as the model, which
    // belongs to grid_ and through it to this form.
    const auto* v = &preview_;
    model->setSource([v] { return v->size(); },
                     {{u"Nr dowodu"_s, 80, -1, [v](size_t i) { return QVariant((*v)[i].numer); }},
                      {u"Data wyst."_s, 90, -1,
                       [v](size_t i) { return QVariant((*v)[i].data.toString(u"dd-MM-yyyy"_s)); }},
                      {u"Kod kontr."_s, 90, -1, [v](size_t i) { return QVariant((*v)[i].kkod); }},
                      {u"Wartość"_s, 90, 2, [v](size_t i) { return QVariant((*v)[i].wartosc); }},
                      {u"Na liście ?"_s, 110, -1,
                       [v](size_t i) { return QVariant((*v)[i].offList ? u"SPOZA LISTY"_s : u"tak"_s); }}});
    // A taken note that the list did not show is drawn in red, matching its "SPOZA LISTY" cell.
    model->setLook([v](size_t i, int role) -> QVariant {
        if (role == Qt::ForegroundRole && (*v)[i].offList) return QColor(Qt::red);
        return {};
    });
    grid_->setModel(model);
    ui::setUpRecordGrid(grid_);
    for (int i = 0; i < model->columnCount(); ++i) grid_->setColumnWidth(i, model->columns()[size_t(i)].width);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setMinimumHeight(160);
    grid_->setMinimumWidth(520);
    body()->addWidget(grid_);

    run_ = addKeyButton(u"F6 - Wystaw"_s, QKeySequence(Qt::Key_F6), [this] { run(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    run_->setDefault(true);
    // toggled fires when the collective option is checked and again when it is unchecked, so
    // switching either way rebuilds the preview, inside ui::guarded.
    connect(collective_, &QRadioButton::toggled, this, [this] { ui::guarded(this, [this] { showPreview(); }); });
    // The first call runs with the single option checked: it hides the rule and the grid and
    // leaves the preview empty.
    showPreview();
    resize(620, 200);
    single_->setFocus();
}

void TForma129::showPreview() {
    const bool on = collective_->isChecked();
    rule_->setVisible(on);
    grid_->setVisible(on);
    // The preview is cleared first, so the single choice or a missing date range leaves the grid
    // with no rows.
    preview_.clear();
    if (on) {
        const invoices::InvoiceSettings settings = invoices::InvoiceSettings::read();
        // Both ends of the date filter are needed. With only one of them set, the rule shows the
        // no-range message and no notes are listed.
        if (from_ && to_) {
            rule_->setText(invoices::collectiveRule(settings, *from_, *to_));
            preview_ = invoices::collectiveNotes(settings, note_, *from_, *to_, listed_);
        } else {
            rule_->setText(QString::fromUtf8(invoices::kMsgBrakZakresuDat));
        }
    }
    // The model reloads after preview_ changes, so its row count follows the vector. adjustSize
    // then resizes the window as the grid is shown or hidden.
    static_cast<ui::LinesModel*>(grid_->model())->reload();
    adjustSize();
}

void TForma129::run() {
    // A refusal (the note invoiced already, no date range) keeps this form open.
    QWidget* opener = parentWidget();
    // The collective choice and listed_ go to the invoice form, which fills its lines from the
    // notes and marks the taken notes the list did not show.
    TForm15* f = TForm15::openFromNotes(opener, note_, collective_->isChecked(), from_, to_, listed_);
    f->setOnSaved(onSaved_);
    // form_ is a QPointer, so invoiceForm() gives nullptr once the invoice form is destroyed.
    form_ = f;
    accept();
}
