// The program's own viewer of text printouts.
#include "print/forms/text_viewer.h"

#include "store/codepages.h"
#include "store/errors.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The system's fixed font, or, when the font it resolves to is not of fixed pitch (some systems
// name a variable-width "monospace"), the first family the font database knows to be: the
// columns of a text printout line up only in a fixed-pitch font.
QFont monospace() {
    // The style hint alone may still resolve to a proportional face, so QFontInfo checks the font
    // actually used.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    if (QFontInfo(f).fixedPitch()) return f;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont candidate = f;
        candidate.setFamily(family);
        if (QFontInfo(candidate).fixedPitch()) return candidate;
    }
    return f;
}

}  // namespace

QString TextViewer::readPrintout(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw store::DbError(u"Nie można otworzyć pliku %1: %2"_s
                                 .arg(QDir::toNativeSeparators(path), f.errorString()));
    const QString raw = store::decode(f.readAll(), store::CodePage::Windows1250);
    // The printer's control codes (the scheme codes in front of lines, backspaces, form feeds)
    // mean nothing on screen.
    QString text;
    text.reserve(raw.size());
    for (QChar c : raw)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c.unicode() >= 32) text += c;
    return text;
}

TextViewer::TextViewer(const QString& path, QWidget* parent)
    : ui::Form(parent, u"Podgląd wydruku - "_s + QFileInfo(path).fileName()), path_(path) {
    view_ = new QPlainTextEdit(this);
    view_->setReadOnly(true);
    view_->setTabChangesFocus(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(monospace());
    // An unreadable file throws out of the constructor, so no window is shown.
    view_->setPlainText(readPrintout(path));
    body()->addWidget(view_, 1);
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { onPrint(); });
    addKeyButton(u"F3 - Zapisz jako PDF"_s, QKeySequence(Qt::Key_F3), [this] { onSavePdf(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { close(); });
    const QFontMetrics fm(view_->font());
    // The width is the longest line plus four columns and 40 pixels of frame, capped at 1200. With
    // an 8-pixel 'M' and 80-character lines: 8 × 84 + 40 = 712.
    resize(std::min(fm.horizontalAdvance(QLatin1Char('M')) * (longestLine() + 4) + 40, 1200), 700);
    view_->setFocus();
}

QString TextViewer::text() const { return view_->toPlainText(); }

int TextViewer::longestLine() const {
    qsizetype longest = 0;
    for (const QString& l : text().split(QLatin1Char('\n'))) longest = std::max(longest, l.size());
    // The result is at least 1, so the font scaling in printTo never divides by zero for an empty
    // printout.
    return static_cast<int>(std::max<qsizetype>(longest, 1));
}

void TextViewer::printTo(QPrinter& printer) const {
    QTextDocument doc;
    QFont font = monospace();
    font.setPointSizeF(10);
    // QTextDocument::print keeps 2 cm margins inside the printable area; the longest line must
    // fit in what is left.
    const double dpi = printer.logicalDpiX();
    // 2/2.54 converts 2 cm to inches; multiplied by the horizontal dpi and doubled, it gives both
    // side margins in device pixels.
    const double width = printer.pageRect(QPrinter::DevicePixel).width() - 2 * (2 / 2.54) * dpi;
    const double advance = QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char('M'));
    const double needed = advance * longestLine();
    // Shrinks the 10-point font in proportion, keeping 2 % slack and never going below 4 points.
    // If 'M' is 100 pixels and the longest line has 120 characters, needed is 12000; with 8000
    // pixels available the size becomes 10 × 7840 / 12000 ≈ 6.5 points.
    if (needed > width * 0.98) font.setPointSizeF(std::max(4.0, 10 * width * 0.98 / needed));
    doc.setDefaultFont(font);
    doc.setPlainText(text());
    doc.print(&printer);
}

void TextViewer::saveAsPdf(const QString& file) const {
    // Removing any old file first lets the size check below catch a failed write, because a file
    // that does not exist reports size 0.
    QFile::remove(file);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(longestLine() > 100 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(QFileInfo(path_).fileName());
    printTo(printer);
    if (QFileInfo(file).size() == 0)
        throw store::DbError(u"Nie można zapisać pliku %1"_s.arg(QDir::toNativeSeparators(file)));
}

void TextViewer::onSavePdf() {
    // Proposes the printout's own name with .pdf in the bazatxt folder; completeBaseName keeps
    // everything but the last suffix.
    const QString proposed = store::Paths::bazatxt() + QLatin1Char('/') + QFileInfo(path_).completeBaseName() +
                             u".pdf"_s;
    const QString file = QFileDialog::getSaveFileName(this, u"Zapisz wydruk jako PDF"_s, proposed,
                                                      u"Dokument PDF (*.pdf)"_s);
    if (file.isEmpty()) return;
    // A store::DbError from saveAsPdf is not caught here, so the message below is shown only after
    // a write that passed the size check.
    saveAsPdf(file);
    ui::info(this, u"Wydruk zapisano w pliku "_s + QDir::toNativeSeparators(file));
}

void TextViewer::onPrint() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so the orientation comes preselected and the user can still
    // change it.
    printer.setPageOrientation(longestLine() > 100 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"Drukuj"_s);
    if (dialog.exec() != QDialog::Accepted) return;
    printTo(printer);
}
