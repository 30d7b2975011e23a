#pragma once
// Drawing food labels on a printer or a PDF file: each label's text (ingredients with allergens
// in bold, DejaVu Sans for the Polish letters) shrunk until it fits its label, and the product's
// EAN-13 drawn as bars with Qt's own painting when it has a valid one.
#include "labels/label.h"
#include "labels/layout.h"

#include <QDate>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace labels {

// Sets the device's page to the layout's page without margins.
void setUpPage(QPagedPaintDevice* device, LabelLayout layout);
// Paints the labels one after another, a new page when the page is full.
void paintLabels(QPagedPaintDevice* device, const std::vector<Label>& labels, const QDate& day, LabelLayout layout);
// The labels as a PDF file; store::DbError when it cannot be written.
void writeLabelsPdf(const std::vector<Label>& labels, const QDate& day, const QString& path, LabelLayout layout);

}  // namespace labels
