/*
 * Keeps the label sizes in one static table, looks a size up by its enum, and reads or writes the
 * installation's choice in konfig.ini under ETYKIETY/ROZMIAR by the size's `kod`.
 */
#include "labels/layout.h"

#include "base/config.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace labels {

const std::vector<LayoutInfo>& layouts() {
    static const std::vector<LayoutInfo> all = {
        {LabelLayout::L58x40, "58x40", "58 × 40 mm", {58, 40}, {58, 40}, 1, 1, false},
        {LabelLayout::L100x50, "100x50", "100 × 50 mm", {100, 50}, {100, 50}, 1, 1, true},
        {LabelLayout::L100x70, "100x70", "100 × 70 mm", {100, 70}, {100, 70}, 1, 1, true},
        {LabelLayout::A4x24, "A4x24", "arkusz A4, 24 etykiety 70 × 37 mm", {70, 37}, {210, 297}, 3, 8, false},
    };
    return all;
}

const LayoutInfo& layoutInfo(LabelLayout l) {
    for (const LayoutInfo& i : layouts())
        if (i.layout == l) return i;
    // A value not in the table falls back to the first entry, 58 × 40.
    return layouts().front();
}

LabelLayout readLabelLayout() {
    const QSettings ini(base::konfigIniPath(), QSettings::IniFormat);
    const QString kod = ini.value(u"ETYKIETY/ROZMIAR"_s).toString();
    for (const LayoutInfo& i : layouts())
        if (kod == QLatin1String(i.kod)) return i.layout;
    // A missing or unknown code gives 100 × 70, not the first entry.
    return LabelLayout::L100x70;
}

void writeLabelLayout(LabelLayout l) {
    QSettings ini(base::konfigIniPath(), QSettings::IniFormat);
    ini.setValue(u"ETYKIETY/ROZMIAR"_s, QString::fromLatin1(layoutInfo(l).kod));
    // Writes the file now, not when the settings object is destroyed.
    ini.sync();
}

}  // namespace labels
