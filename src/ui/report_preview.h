#pragma once
// Report forms (graphic printouts): a QTextDocument built by domain code (as HTML) or by a form
// (with QTextCursor), shown page by page in a preview window with "F2 - Drukuj" (the printer
// dialog, then print), "F3 - Zapisz PDF" (a file dialog, then a PDF file), zoom keys "+" and "-"
// and "Esc - Powrót". The pages are laid out on A4 with the chosen orientation.
#include "ui/form.h"

#include <QPageLayout>
#include <functional>

class QPrinter;
class QPrintPreviewWidget;
class QTextDocument;

namespace ui {

class ReportPreview : public Form {
    Q_OBJECT
public:
    // The preview takes the document (it becomes the preview's child).
    ReportPreview(QWidget* parent, const QString& title, QTextDocument* document,
                  QPageLayout::Orientation orientation = QPageLayout::Portrait);

    QTextDocument* document() const { return document_; }
    QPrintPreviewWidget* preview() const { return preview_; }
    int pageCount() const;
    // Prints the document on a printer set up by the caller.
    void printOn(QPrinter* printer) const;
    // Writes the document as a PDF file; throws store::DbError when the file cannot be written.
    void savePdf(const QString& path) const;

private:
    void printWithDialog();
    void savePdfWithDialog();

    QTextDocument* document_ = nullptr;
    QPageLayout::Orientation orientation_;
    QPrinter* printer_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
};

// Builds a document from HTML and opens its preview window-modally over the parent. With the
// configuration flag `podglad` off the report goes straight to the default printer and nothing
// is returned (without a default printer the preview opens all the same).
ReportPreview* showReport(QWidget* parent, const QString& title, const QString& html,
                          QPageLayout::Orientation orientation = QPageLayout::Portrait);
// The same with a document that a form fills (QTextCursor and the like).
ReportPreview* showReport(QWidget* parent, const QString& title, const std::function<void(QTextDocument&)>& build,
                          QPageLayout::Orientation orientation = QPageLayout::Portrait);

}  // namespace ui
