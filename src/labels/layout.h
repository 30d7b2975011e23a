#pragma once
// The sizes labels are printed in: one label per page of a label printer (58×40, 100×50,
// 100×70 mm) or an A4 sheet of 24 labels (3 × 8 of 70×37 mm); the installation's choice is kept
// in konfig.ini (ETYKIETY/ROZMIAR).
#include <QSizeF>
#include <QString>
#include <vector>

namespace labels {

enum class LabelLayout { L58x40, L100x50, L100x70, A4x24 };

struct LayoutInfo {
    LabelLayout layout;
    const char* kod;    // as kept in the settings
    const char* nazwa;  // as the print form offers it
    QSizeF label;       // millimetres
    QSizeF page;        // millimetres
    int columns = 1;
    int rows = 1;
    // The full nutrition table fits; small labels carry it as one paragraph.
    bool table = true;
    int perPage() const { return columns * rows; }
};

const std::vector<LayoutInfo>& layouts();
const LayoutInfo& layoutInfo(LabelLayout l);

// The size chosen for this installation (100×70 when none was chosen).
LabelLayout readLabelLayout();
void writeLabelLayout(LabelLayout l);

}  // namespace labels
