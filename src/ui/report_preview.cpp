/*
 * Shows a built QTextDocument in a print preview and sends it to a printer or a PDF file, each
 * laid out by the same A4 page routine. showReport builds the document, then either prints it
 * straight to the default printer or hands it to a ReportPreview. The preview takes the document
 * over and draws its pages through printOn whenever the preview widget asks for them.
 */
#include "ui/report_preview.h"

#include "base/config.h"
#include "store/errors.h"
#include "store/paths.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace ui {
namespace {

// Each output goes through this: the preview's printer, the printer dialog, the direct print and
// the PDF. So pages break the same way on screen and on paper.
void setUp(QPrinter& p, QPageLayout::Orientation o) {
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(o);
    // QTextDocument::print lays the pages out with margins of its own (2 cm).
    p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

ReportPreview::ReportPreview(QWidget* parent, const QString& title, QTextDocument* document,
                             QPageLayout::Orientation orientation)
    : Form(parent, title), document_(document), orientation_(orientation) {
    setObjectName(u"ReportPreview"_s);
    // From here on the preview owns the document, so the document is destroyed with the window.
    document_->setParent(this);
    printer_ = new QPrinter(QPrinter::HighResolution);
    setUp(*printer_, orientation_);
    preview_ = new QPrintPreviewWidget(printer_, this);
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The preview widget asks for pages on each update, and they are drawn by printing the
    // document onto the printer it supplies.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { printOn(p); });
    body()->addWidget(preview_, 1);

    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { printWithDialog(); });
    addKeyButton(u"F3 - Zapisz PDF"_s, QKeySequence(Qt::Key_F3), [this] { savePdfWithDialog(); });
    addKeyButton(u"+ Powiększ"_s, QKeySequence(Qt::Key_Plus), [this] { preview_->zoomIn(); });
    addKeyButton(u"- Pomniejsz"_s, QKeySequence(Qt::Key_Minus), [this] { preview_->zoomOut(); });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    // As tall as a window may be: a page shows whole at a laptop's height, the keys stay on screen.
    resize(900, kLargestWindowHeight);
    preview_->updatePreview();
}

int ReportPreview::pageCount() const { return preview_->pageCount(); }

void ReportPreview::printOn(QPrinter* printer) const { document_->print(printer); }

void ReportPreview::savePdf(const QString& path) const {
    {
        // Opening the file for writing creates or empties it, and an unwritable path is reported
        // as a DbError with the system's reason before any printing. The probe closes at the end
        // of the block, so the printer can then open the same file.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw store::DbError(u"Nie można zapisać pliku %1: %2"_s
                                     .arg(QDir::toNativeSeparators(path), probe.errorString()));
    }
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setDocName(windowTitle());
    setUp(pdf, orientation_);
    printOn(&pdf);
}

void ReportPreview::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, orientation_);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printOn(&printer);
}

void ReportPreview::savePdfWithDialog() {
    QString name = windowTitle();
    // The window title becomes the suggested file name, with every character that is not a letter
    // or digit replaced. For example, "Lista faktur" gives "Lista_faktur.pdf" in the bazatxt
    // folder.
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    const QString path = QFileDialog::getSaveFileName(this, u"Zapisz PDF"_s,
                                                      store::Paths::bazatxt() + QLatin1Char('/') + name + u".pdf"_s,
                                                      u"Dokument PDF (*.pdf)"_s);
    // An empty path means the dialog was cancelled. A DbError from savePdf is not caught here.
    if (!path.isEmpty()) savePdf(path);
}

ReportPreview* showReport(QWidget* parent, const QString& title, const QString& html, QPageLayout::Orientation orientation) {
    return showReport(parent, title, [&html](QTextDocument& d) { d.setHtml(html); }, orientation);
}

ReportPreview* showReport(QWidget* parent, const QString& title, const std::function<void(QTextDocument&)>& build,
                          QPageLayout::Orientation orientation) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    build(*doc);
    // Report forms are shown first unless the configuration says otherwise (an empty
    // configuration shows them).
    const base::Konfig k = base::readKonfig();
    // For example, podglad set off prints directly, but only when a default printer exists;
    // otherwise the preview opens anyway.
    const bool showFirst = k.isNew() || k.value(u"podglad"_s).isNull() || k.flag(u"podglad"_s);
    if (!showFirst && !QPrinterInfo::defaultPrinter().isNull()) {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        setUp(printer, orientation);
        printer.setDocName(title);
        doc->print(&printer);
        // On this path the unique_ptr frees the document and no window is made.
        return nullptr;
    }
    // release() passes ownership to the preview, which reparents the document.
    auto* preview = new ReportPreview(parent, title, doc.release(), orientation);
    openModal(preview);
    return preview;
}

}  // namespace ui
