/*
 * Holds two accounting forms and registers their openers. TForma121 writes a list of documents to
 * an export file with runExport, shows progress through a callback and reports a summary.
 * TForma123 shows one document's posting scheme as account rows with Winien and Ma amounts and a
 * bold total row. lendExportForms() registers both openers, and each rebuilds its arguments from
 * the request's argument map.
 */
#include "reports/forms/export_forms.h"

#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The two options keep their state between openings within a run.
bool gAgain = false;
bool gMark = false;

}  // namespace

TForma121::TForma121(ExportMode mode, std::vector<ExportDocument> documents, QWidget* parent)
    : ui::Form(parent, u"Eksport danych"_s), mode_(mode), documents_(std::move(documents)) {
    setObjectName(u"TForma121"_s);
    // The invoice register is read from its last row to its first.
    if (mode_ == ExportMode::Sales) std::reverse(documents_.begin(), documents_.end());

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Wybierz schemat eksportu:"_s, this), 0, 0);
    scheme_ = new QComboBox(this);
    scheme_->setObjectName(u"schemat"_s);
    scheme_->addItem(u"Symfonia FK - format 3.0"_s);
    // There is only one scheme, so the choice always stays at index 0.
    scheme_->setCurrentIndex(0);
    grid->addWidget(scheme_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"Eksport do pliku:"_s, this), 1, 0);
    file_ = new QLineEdit(defaultExportFile(mode_), this);
    file_->setObjectName(u"plik"_s);
    file_->setMinimumWidth(380);
    grid->addWidget(file_, 1, 1);
    auto* browse = new QToolButton(this);
    browse->setText(u"..."_s);
    grid->addWidget(browse, 1, 2);
    connect(browse, &QToolButton::clicked, this, [this] {
        // A cancelled dialog returns an empty name, which leaves the current path.
        const QString f = QFileDialog::getSaveFileName(this, u"Eksport do pliku:"_s, file_->text());
        if (!f.isEmpty()) file_->setText(f);
    });
    body()->addLayout(grid);

    auto* options = new QGroupBox(u"Opcje:"_s, this);
    auto* ol = new QVBoxLayout(options);
    again_ = new QCheckBox(u"Eksport pozycji już eksportowanych"_s, options);
    again_->setObjectName(u"ponownie"_s);
    again_->setChecked(gAgain);
    mark_ = new QCheckBox(u"Zaznacz pozycje jako eksportowane"_s, options);
    mark_->setObjectName(u"zaznacz"_s);
    mark_->setChecked(gMark);
    // The flags are written on every toggle, so choices made in a form that is then cancelled
    // still carry over to the next opening.
    connect(again_, &QCheckBox::toggled, this, [](bool on) { gAgain = on; });
    connect(mark_, &QCheckBox::toggled, this, [](bool on) { gMark = on; });
    ol->addWidget(again_);
    ol->addWidget(mark_);
    body()->addWidget(options);

    auto* pl = new QHBoxLayout;
    pl->addWidget(new QLabel(u"Postęp:"_s, this));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(u"postep"_s);
    // The maximum is at least 1. An empty list would otherwise give a 0..0 range, which
    // QProgressBar shows as a busy indicator.
    progress_->setRange(0, std::max<int>(1, static_cast<int>(documents_.size())));
    progress_->setValue(0);
    pl->addWidget(progress_, 1);
    body()->addLayout(pl);

    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] { runIt(); });
    keyBar()->addStretch();
    addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { reject(); });
}

void TForma121::runIt() {
    const QString path = file_->text().trimmed();
    if (path.isEmpty()) {
        ui::warning(this, u"Podaj nazwę pliku eksportu !"_s);
        file_->setFocus();
        return;
    }
    ExportOptions o;
    o.again = again_->isChecked();
    o.mark = mark_->isChecked();
    // The range is reset before each run. The callback then takes runExport's own maximum, again
    // at least 1, and its position.
    progress_->setRange(0, std::max<int>(1, static_cast<int>(documents_.size())));
    result_ = runExport(mode_, documents_, path, o, [this](int position, int maximum) {
        progress_->setMaximum(std::max(1, maximum));
        progress_->setValue(position);
    });
    // What the office must know: documents another workstation marked, replaced characters,
    // postings that do not balance.
    const QString summary = exportSummary(result_);
    if (!summary.isEmpty()) ui::info(this, summary, u"Eksport danych"_s);
    // The form closes as accepted after every run that returns, whether or not a summary was
    // shown. result_ keeps the outcome.
    accept();
}

TForma123::TForma123(qint64 numer, const QString& korekta, QWidget* parent)
    : ui::Form(parent, u"Dekretacja dokumentu"_s) {
    setObjectName(u"TForma123"_s);
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName(u"dekretacja"_s);
    grid_->setHorizontalHeaderLabels({u"Konto:"_s, u"Winien:"_s, u"Ma:"_s});
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    body()->addWidget(grid_);
    // Without a scheme the table stays empty, with no RAZEM row.
    const std::optional<PostingScheme> s = postingScheme(numer, korekta);
    auto cell = [](const QString& text, bool number) {
        auto* item = new QTableWidgetItem(text);
        if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    // Amounts as money: "2 358,30", not the file's "2358,3".
    auto money = [](double v) { return grouped(v, 0, 2); };
    // Zero amounts show as blank cells in the account rows, while the totals row shows its sums
    // even when they are zero.
    auto amount = [&money](double v) { return v == 0 ? QString() : money(v); };
    if (s) {
        // One extra row holds the RAZEM totals below the accounts.
        grid_->setRowCount(static_cast<int>(s->rows.size()) + 1);
        int r = 0;
        for (const PostingRow& row : s->rows) {
            grid_->setItem(r, 0, cell(row.konto, false));
            grid_->setItem(r, 1, cell(amount(row.winien), true));
            grid_->setItem(r, 2, cell(amount(row.ma), true));
            ++r;
        }
        grid_->setItem(r, 0, cell(u"RAZEM:"_s, false));
        grid_->setItem(r, 1, cell(money(s->winien), true));
        grid_->setItem(r, 2, cell(money(s->ma), true));
        QFont bold = grid_->font();
        bold.setBold(true);
        for (int c = 0; c < 3; ++c) grid_->item(r, c)->setFont(bold);
    }
    resize(460, 300);
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

void lendExportForms() {
    ui::lendForm(ui::lent::kAccountingExport, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const QString m = r.args.value(u"mode"_s).toString();
                     // "zakupy" gives Purchases and "raporty" gives Reports. Any other value,
                     // including a missing one, gives Sales.
                     const ExportMode mode = m == u"zakupy"_s ? ExportMode::Purchases
                                             : m == u"raporty"_s ? ExportMode::Reports
                                                                 : ExportMode::Sales;
                     std::vector<ExportDocument> docs;
                     for (const QVariant& v : r.args.value(u"documents"_s).toList()) {
                         const QVariantMap d = v.toMap();
                         // A map without "numer" or "korekta" gives 0 or an empty string.
                         docs.push_back({d.value(u"numer"_s).toLongLong(), d.value(u"korekta"_s).toString()});
                     }
                     auto* f = new TForma121(mode, std::move(docs), r.caller);
                     // onDone is called with an empty value when the form finishes, whether it was
                     // accepted or rejected.
                     if (r.onDone) QObject::connect(f, &QDialog::finished, f, [done = r.onDone](int) { done({}); });
                     return ui::openModal(f);
                 }));
    ui::lendForm(ui::lent::kPostingPreview, ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     return ui::openModal(new TForma123(r.args.value(u"numer"_s).toLongLong(),
                                                        r.args.value(u"korekta"_s).toString(), r.caller));
                 }));
}

}  // namespace reports
