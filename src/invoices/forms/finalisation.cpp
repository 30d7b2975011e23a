// TfFinalVAT, the finalisation and printing of a saved invoice or correction.
#include "invoices/forms/finalisation.h"

#include "base/config.h"
#include "base/run_state.h"
#include "invoices/printed_invoice.h"
#include "print/forms/print_dialog.h"
#include "store/errors.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

#include <QApplication>
#include <QTextDocument>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
const QString kCaption = u"Finalizacja dokumentu:"_s;
const QString kCaptionShown = u"Wydruk dokumentu"_s;
}  // namespace

TfFinalVAT::TfFinalVAT(QWidget* parent, qint64 numer, const QString& korekta, bool afterSave,
                       std::vector<invoices::ReturnedProduct> setAside)
    : ui::Form(parent, kCaption), numer_(numer), korekta_(korekta.trimmed()), afterSave_(afterSave),
      setAside_(std::move(setAside)) {
    setObjectName(u"TfFinalVAT"_s);
    // The header is read once for the number label; korekta_ is already trimmed, so a padded
    // marker still counts as a correction.
    const invoices::PrintedHeader h = invoices::readPrintedInvoice(numer_, korekta_).header;

    auto* title = new QHBoxLayout;
    kindLabel_ = new QLabel(isCorrection() ? u"KOREKTA FAKTURY VAT Nr:"_s : u"FAKTURA VAT Nr:"_s, this);
    numberLabel_ = new QLabel(h.nrStr, this);
    numberLabel_->setObjectName(u"nr_str"_s);
    for (QLabel* l : {kindLabel_, numberLabel_}) {
        QFont big = l->font();
        big.setBold(true);
        big.setPointSize(big.pointSize() + 4);
        l->setFont(big);
    }
    numberLabel_->setStyleSheet(u"color: red"_s);
    title->addWidget(kindLabel_);
    title->addWidget(numberLabel_);
    title->addStretch();
    body()->addLayout(title);

    auto* form = new QFormLayout;
    osoba_ = new QLineEdit(this);
    osoba_->setObjectName(u"osoba"_s);
    osoba_->setText(base::run().uzytkownikOpis);
    // The field is about 24 widths of "W" wide in the current font.
    osoba_->setMinimumWidth(osoba_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    form->addRow(u"Osoba wystawiająca dokument:"_s, osoba_);
    sort_ = new QCheckBox(u"Wydruk posortowany wg \"nazwy\""_s, this);
    sort_->setObjectName(u"CheckBox3"_s);
    sort_->setChecked(base::readKonfig().flag(u"sort_fa"_s));
    debt_ = new QCheckBox(u"Drukuj zadłużenie kontrahenta"_s, this);
    debt_->setObjectName(u"zadluzenie"_s);
    form->addRow(QString(), sort_);
    form->addRow(QString(), debt_);
    body()->addLayout(form);

    drukuj_ = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    kp_ = addKeyButton(u"Drukuj &KP"_s, QKeySequence(), [this] { printReceipt(); });
    kp_->setObjectName(u"drukujKP"_s);
    // Disabled until printed() reports a nonzero total.
    kp_->setEnabled(false);
    report_ = addKeyButton(u"F3 - Podgląd / PDF"_s, QKeySequence(Qt::Key_F3), [this] { showReport(); });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });

    if (isCorrection())
        osoba_->setFocus();
    else
        drukuj_->setFocus();
}

TfFinalVAT* TfFinalVAT::open(QWidget* opener, qint64 numer, const QString& korekta, bool afterSave,
                             std::vector<invoices::ReturnedProduct> setAside) {
    // A new document goes to the national system first (when the company wants it), so that what
    // is printed carries its KSeF number, or the offline codes.
    if (afterSave && ui::isLent(QString::fromLatin1(ui::lent::kKsefAfterSave)))
        ui::guarded(opener, [&] {
            ui::openLent(QString::fromLatin1(ui::lent::kKsefAfterSave),
                         ui::FormRequest{opener, 0, {{u"numer"_s, numer}, {u"korekta"_s, korekta}}, {}, {}});
        });
    auto* f = new TfFinalVAT(opener, numer, korekta, afterSave, std::move(setAside));
    ui::openModal(f);
    return f;
}

bool TfFinalVAT::isCorrection() const { return korekta_ == QLatin1String(invoices::kKorektaKor); }

invoices::InvoicePrintOptions TfFinalVAT::printOptions() const {
    invoices::InvoicePrintOptions o;
    o.osoba = osoba_->text().trimmed();
    o.sortByName = sort_->isChecked();
    o.debt = debt_->isChecked();
    return o;
}

void TfFinalVAT::showEvent(QShowEvent* e) {
    setWindowTitle(kCaptionShown);
    ui::Form::showEvent(e);
}

void TfFinalVAT::print() {
    // The print callback may come after this form is gone; the QPointer then drops it.
    QPointer<TfFinalVAT> self(this);
    dialog_ = TForma91::open(this, invoices::kInvoiceKind,
                             invoices::invoiceProducer(numer_, korekta_, printOptions(),
                                                       [self](const invoices::InvoicePrinted& p) {
                                                           if (self) self->printed(p);
                                                       }));
}

void TfFinalVAT::printed(const invoices::InvoicePrinted& p) {
    total_ = p.total;
    // The sign of the total picks the receipt kind: a total of -120 gives "Drukuj &KW". Zero
    // leaves the button as it was, so it stays disabled unless an earlier copy enabled it.
    if (total_ > 0) {
        kp_->setText(u"Drukuj &KP"_s);
        kp_->setEnabled(true);
    } else if (total_ < 0) {
        kp_->setText(u"Drukuj &KW"_s);
        kp_->setEnabled(true);
    }
    // Both copies read the same data: what went wrong is told once.
    if (p.copy == 1)
        for (const QString& w : p.warnings) ui::warning(this, w);
}

void TfFinalVAT::printReceipt() {
    // The receipt uses the total of the last print; the button is disabled until there has been
    // one.
    dialog_ = TForma91::open(this, invoices::kReceiptKind, invoices::receiptProducer(numer_, korekta_, total_));
}

ui::ReportPreview* TfFinalVAT::showReport() {
    const QString html = invoices::invoiceReportHtml(numer_, korekta_, printOptions());
    // The invoice is laid out once, on an A4 page of the screen's resolution with 2 cm margins,
    // and printed or written to PDF scaled from that layout. Laid out again at the printer's
    // resolution, the table squeezed its narrow columns and broke their headings inside words
    // ("L p", "Warto ść").
    return ui::showReport(this, invoices::invoiceReportTitle(numer_, korekta_), [&html](QTextDocument& d) {
        d.setHtml(html);
        const double dpi = 96;
        // At 96 dpi the margin is 2 / 2.54 × 96 ≈ 75.6 px, and the page is about 793.7 × 1122.5 px
        // (210 × 297 mm).
        d.setDocumentMargin(2 / 2.54 * dpi);
        d.setPageSize(QSizeF(210 / 25.4 * dpi, 297 / 25.4 * dpi));
    });
}

bool TfFinalVAT::settleReturns() {
    // Returns true when the form may close now, and false when a returns dialog was opened and the
    // close waits for it. Only a new invoice, not a correction, is settled.
    if (!afterSave_ || isCorrection()) return true;
    setWindowTitle(QString::fromUtf8(invoices::kCaptionAutokorekta));
    // Events are processed so the Autokorekta title is painted before AutoKorekta blocks the
    // thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool suggestions = false;
    const bool ok = ui::guarded(this, [&] { suggestions = invoices::AutoKorekta(numer_, setAside_); });
    setWindowTitle(u"Finalizacja dokumentu"_s);
    // If AutoKorekta failed or found nothing to suggest, the form simply closes.
    if (!ok || !suggestions) return true;
    if (!ui::question(this, QString::fromUtf8(invoices::kMsgNierozliczoneZwroty), QString::fromUtf8(invoices::kTitleZwroty)))
        return true;
    // The form closes once the suggestion has been printed (or its dialog left).
    TForma91* d = TForma91::open(this, invoices::kReturnsKind, invoices::returnsProducer(numer_));
    dialog_ = d;
    // Queued so the close happens after the dialog is fully gone; it calls ui::Form::reject
    // directly, so settleReturns does not run a second time.
    connect(d, &QObject::destroyed, this, [this] { ui::Form::reject(); }, Qt::QueuedConnection);
    return false;
}

void TfFinalVAT::reject() {
    // leaving_ is never reset: an Esc pressed while the question or the returns dialog is open is
    // ignored, and the settling runs once per form.
    if (leaving_) return;
    leaving_ = true;
    if (settleReturns()) ui::Form::reject();
}
