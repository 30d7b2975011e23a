#pragma once
// The program's own viewer of text printouts (the "EKRAN" scheme when no screen-print program is
// set): the printout in a monospace font, saved as PDF or printed on a page printer.
#include "ui/form.h"

class QPlainTextEdit;
class QPrinter;

class TextViewer : public ui::Form {
    Q_OBJECT
public:
    // Reads the printout (Windows-1250); throws store::DbError when it cannot be read.
    explicit TextViewer(const QString& path, QWidget* parent = nullptr);

    // The printout as shown: decoded, printer control codes left out.
    QString text() const;
    QPlainTextEdit* view() const { return view_; }

    // Writes the printout to a PDF file (A4; landscape for lines longer than 100 characters, the
    // font made small enough for the longest line to fit). Throws store::DbError on failure.
    void saveAsPdf(const QString& file) const;
    // Lays the printout out on a printer set up by the caller.
    void printTo(QPrinter& printer) const;

    // The text of a printout file as the viewer shows it.
    static QString readPrintout(const QString& path);

private:
    void onSavePdf();
    void onPrint();
    int longestLine() const;

    QString path_;
    QPlainTextEdit* view_ = nullptr;
};
