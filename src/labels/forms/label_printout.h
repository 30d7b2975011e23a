#pragma once
// Drawing food labels on a printer or a PDF file: each label's text (ingredients with allergens
// in bold, DejaVu Sans for the Polish letters) shrunk until it fits its label, and the product's
// EAN-13 drawn as bars with Qt's own painting when it has a valid one. A label whose text would
// need type smaller than the law allows is refused rather than printed unreadable.
#include "labels/label.h"
#include "labels/layout.h"

#include <QDate>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace labels {

// Sets the device's page to the layout's page without margins.
void setUpPage(QPagedPaintDevice* device, LabelLayout layout);
// Refuses (store::Refusal naming the product and the size) a label whose text fits its size only
// in type smaller than the law allows (small letters under 0.9 mm high).
void checkLabelsFit(QPagedPaintDevice* device, const std::vector<Label>& labels, const QDate& day, LabelLayout layout);
// Paints the labels one after another, a new page when the page is full; checkLabelsFit first,
// so nothing is printed when one does not fit.
void paintLabels(QPagedPaintDevice* device, const std::vector<Label>& labels, const QDate& day, LabelLayout layout);
// The labels as a PDF file; store::DbError when it cannot be written.
void writeLabelsPdf(const std::vector<Label>& labels, const QDate& day, const QString& path, LabelLayout layout);

}  // namespace labels
