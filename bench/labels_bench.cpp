// The food labels of the medium demo bakery: the labels of all 150 finished goods computed from
// their recipes (the data read once, then each label), and an A4 sheet of 24 labels written as a
// PDF. Limits: 150 labels under 200 ms, the sheet under 1 s. Prints the figures; exits 1 when a
// limit is missed.
#include "demo_root.h"
#include "labels/forms/label_printout.h"
#include "labels/label.h"
#include "timing.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The best of five runs (the machine is shared), with the processor time of that run.
double g_cpu = 0;
double timeIt(const std::function<void()>& f) { return bench::bestOf(5, f, &g_cpu); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QElapsedTimer g;
    g.start();
    bench::openMediumDemo(dir.path(), QDate(2026, 3, 9));
    std::printf("medium demo bakery laid down in %.0f ms\n", bench::ms(g));

    int made = 0, goods = 0;
    const double all = timeIt([&] {
        const labels::LabelData data = labels::LabelData::load();
        made = 0;
        goods = 0;
        for (const auto& [indeks, nazwa] : labels::finishedGoods(data)) {
            ++goods;
            if (labels::computeLabel(data, indeks).label) ++made;
        }
    });
    const double allCpu = g_cpu;
    std::printf("labels of %d finished goods (%d made): %.1f ms (processor %.1f ms), limit 200 ms\n", goods, made, all,
                allCpu);

    const labels::LabelData data = labels::LabelData::load();
    std::vector<labels::Label> sheet;
    const auto list = labels::finishedGoods(data);
    for (size_t i = 0; sheet.size() < 24 && i < list.size(); ++i)
        if (auto r = labels::computeLabel(data, list[i].first); r.label) sheet.push_back(*r.label);
    const QString pdf = dir.filePath(u"arkusz.pdf"_s);
    const double a4 = timeIt([&] { labels::writeLabelsPdf(sheet, QDate(2026, 3, 9), pdf, labels::LabelLayout::A4x24); });
    std::printf("A4 sheet of %zu labels as PDF: %.1f ms (processor %.1f ms, %lld bytes), limit 1000 ms\n", sheet.size(), a4,
                g_cpu, QFileInfo(pdf).size());
    const bool ok = goods == 150 && made == 150 && all < 200 && sheet.size() == 24 && a4 < 1000;
    std::printf("%s\n", ok ? "within the limits" : "LIMIT MISSED");
    return ok ? 0 : 1;
}
