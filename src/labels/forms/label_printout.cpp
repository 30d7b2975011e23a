// Food labels painted on a printer or into a PDF file.
#include "labels/forms/label_printout.h"

#include "labels/ean.h"
#include "store/errors.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextDocument>
#include <memory>

using namespace Qt::StringLiterals;

namespace labels {

namespace {

constexpr double kMargin = 1.5;  // mm inside each label
constexpr double kMinXHeight = 0.9;  // mm: the smallest small letter a food label may print

// Draws the bars of an EAN-13 with its digits below, into the rectangle (device units).
void paintEan(QPainter& p, const QString& ean, const QRectF& r) {
    const QString modules = ean13Modules(ean);
    if (modules.isEmpty()) return;
    const double textHeight = r.height() * 0.28;
    const double module = r.width() / static_cast<double>(modules.size() + 14);  // quiet zones of 7 modules
    double x = r.left() + 7 * module;
    for (const QChar m : modules) {
        if (m == u'1') p.fillRect(QRectF(x, r.top(), module, r.height() - textHeight), Qt::black);
        x += module;
    }
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(std::max(1, static_cast<int>(textHeight * 0.9)));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(r.left(), r.bottom() - textHeight, r.width(), textHeight), Qt::AlignCenter, ean.trimmed());
}

// Where a label's text and bar code go within its box (device units).
struct Placement {
    QRectF text;
    QRectF code;  // empty without a valid EAN
};

Placement place(QPagedPaintDevice* device, const Label& l, const LayoutInfo& info, const QRectF& box) {
    const double mm = device->logicalDpiX() / 25.4;
    Placement at;
    const QRectF inner = box.adjusted(kMargin * mm, kMargin * mm, -kMargin * mm, -kMargin * mm);
    at.text = inner;
    if (validEan13(l.ean)) {
        const double h = std::min(12.0, info.label.height() * 0.22) * mm;
        const double w = std::min(inner.width(), 38.0 * mm);
        at.code = QRectF(inner.right() - w, inner.bottom() - h, w, h);
        at.text.setBottom(at.code.top() - 0.5 * mm);
    }
    return at;
}

// The label's text in the largest type that fits its place; nullptr when it fits only in type
// whose small letters are lower than the law allows (0.9 mm on small packages).
std::unique_ptr<QTextDocument> layOut(QPagedPaintDevice* device, const Label& l, const QDate& day,
                                      const LayoutInfo& info, const QRectF& text) {
    const double mm = device->logicalDpiX() / 25.4;
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(device);
    doc->setDocumentMargin(0);
    doc->setHtml(labelHtml(l, day, info.table));
    for (double size = info.label.height() >= 50 ? 8.0 : 6.5;; size -= 0.25) {
        QFont f(u"DejaVu Sans"_s);
        f.setPointSizeF(size);
        if (QFontMetricsF(f, device).xHeight() < kMinXHeight * mm) return nullptr;
        doc->setDefaultFont(f);
        doc->setTextWidth(text.width());
        if (doc->size().height() <= text.height()) return doc;
    }
}

void paintOne(QPainter& p, QPagedPaintDevice* device, const Label& l, const QDate& day, const LayoutInfo& info,
              const QRectF& box) {
    const Placement at = place(device, l, info, box);
    if (!at.code.isEmpty()) paintEan(p, l.ean, at.code);
    const std::unique_ptr<QTextDocument> doc = layOut(device, l, day, info, at.text);
    if (!doc) return;  // refused by checkLabelsFit before painting began
    p.save();
    p.translate(at.text.topLeft());
    doc->drawContents(&p, QRectF(0, 0, at.text.width(), at.text.height()));
    p.restore();
}

}  // namespace

void setUpPage(QPagedPaintDevice* device, LabelLayout layout) {
    const LayoutInfo& info = layoutInfo(layout);
    // A page size is portrait; a wide label is that page turned.
    const bool wide = info.page.width() > info.page.height();
    const QSizeF portrait = wide ? info.page.transposed() : info.page;
    const QPageSize size = layout == LabelLayout::A4x24
                               ? QPageSize(QPageSize::A4)
                               : QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device->setPageLayout(QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void checkLabelsFit(QPagedPaintDevice* device, const std::vector<Label>& labels, const QDate& day, LabelLayout layout) {
    const LayoutInfo& info = layoutInfo(layout);
    const double mm = device->logicalDpiX() / 25.4;
    const QRectF box(0, 0, info.label.width() * mm, info.label.height() * mm);
    QSet<QString> seen;
    for (const Label& l : labels) {
        if (seen.contains(l.indeks)) continue;
        seen.insert(l.indeks);
        if (!layOut(device, l, day, info, place(device, l, info, box).text))
            throw store::Refusal(u"Etykieta wyrobu „%1” nie mieści się czytelnym pismem na etykiecie %2 "
                                 "(małe litery muszą mieć co najmniej 0,9 mm) - wybierz większy rozmiar etykiety !!!"_s
                                     .arg(l.nazwa, QString::fromUtf8(info.nazwa)));
    }
}

void paintLabels(QPagedPaintDevice* device, const std::vector<Label>& labels, const QDate& day, LabelLayout layout) {
    const LayoutInfo& info = layoutInfo(layout);
    checkLabelsFit(device, labels, day, layout);
    QPainter p(device);
    if (!p.isActive()) throw store::DbError(u"Nie można rozpocząć wydruku etykiet"_s);
    const double mm = device->logicalDpiX() / 25.4;
    // The sheet's labels are centred on the page.
    const double left = (info.page.width() - info.columns * info.label.width()) / 2;
    const double top = (info.page.height() - info.rows * info.label.height()) / 2;
    for (size_t i = 0; i < labels.size(); ++i) {
        const int at = static_cast<int>(i % static_cast<size_t>(info.perPage()));
        if (i > 0 && at == 0) device->newPage();
        const int col = at % info.columns, row = at / info.columns;
        const QRectF box((left + col * info.label.width()) * mm, (top + row * info.label.height()) * mm,
                         info.label.width() * mm, info.label.height() * mm);
        paintOne(p, device, labels[i], day, info, box);
    }
}

void writeLabelsPdf(const std::vector<Label>& labels, const QDate& day, const QString& path, LabelLayout layout) {
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) throw store::DbError(u"Nie można zapisać pliku %1"_s.arg(path));
    }
    try {
        QPdfWriter pdf(path);
        pdf.setResolution(300);
        pdf.setCreator(u"Rogal"_s);
        pdf.setTitle(labels.empty() ? u"Etykiety"_s : u"Etykieta: "_s + labels.front().nazwa);
        setUpPage(&pdf, layout);
        paintLabels(&pdf, labels, day, layout);
    } catch (...) {
        QFile::remove(path);  // no half-made file is left behind
        throw;
    }
}

}  // namespace labels
