#include "ui/whole_texts.h"

#include "ui/form.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

namespace ui {

namespace {

const char* const kKept = "rogalHeadingsKept";

// Widens the sections that are narrower than their headings.
// A section whose width the header itself sets (stretched or sized to its contents) is left alone.
bool widthIsSet(const QHeaderView* h, int section) {
    if (h->isSectionHidden(section) || h->sectionSize(section) <= 0) return false;
    if (h->stretchLastSection() && h->visualIndex(section) == h->count() - 1 - h->hiddenSectionCount()) return false;
    const QHeaderView::ResizeMode m = h->sectionResizeMode(section);
    return m == QHeaderView::Interactive || m == QHeaderView::Fixed;
}

const char* const kStretchHeld = "rogalStretchHeld";

// A stretched section takes what the others leave; in a narrow window that may be less than its
// heading. It is then held at its heading's width (the grid scrolls sideways) and stretches again
// once the grid is wide enough for it.
QList<int> heldStretches(const QHeaderView* h) {
    QList<int> out;
    for (const QVariant& v : h->property(kStretchHeld).toList()) out << v.toInt();
    return out;
}

void setHeldStretches(QHeaderView* h, const QList<int>& sections) {
    QVariantList v;
    for (int s : sections) v << s;
    h->setProperty(kStretchHeld, v);
}

void holdNarrowStretch(QHeaderView* h, int section) {
    if (h->isSectionHidden(section) || h->sectionResizeMode(section) != QHeaderView::Stretch) return;
    const int need = h->sectionSizeHint(section);
    if (h->sectionSize(section) >= need || h->sectionSize(section) <= 0) return;
    QList<int> held = heldStretches(h);
    if (!held.contains(section)) held << section;
    setHeldStretches(h, held);
    h->setSectionResizeMode(section, QHeaderView::Interactive);
    h->resizeSection(section, need);
}

void releaseHeldStretches(QHeaderView* h) {
    QList<int> held = heldStretches(h);
    if (held.isEmpty()) return;
    int others = 0;
    for (int i = 0; i < h->count(); ++i)
        if (!h->isSectionHidden(i) && !held.contains(i)) others += h->sectionSize(i);
    int need = 0;
    for (int s : held) need += h->sectionSizeHint(s);
    if (others + need >= h->viewport()->width()) return;
    setHeldStretches(h, {});
    for (int s : held) h->setSectionResizeMode(s, QHeaderView::Stretch);
}

void widenSections(QHeaderView* header) {
    for (int i = 0; i < header->count(); ++i) {
        if (!widthIsSet(header, i)) {
            holdNarrowStretch(header, i);
            continue;
        }
        const int need = header->sectionSizeHint(i);
        if (header->sectionSize(i) < need) header->resizeSection(i, need);
    }
}

// The grid's width changes with its window: a held stretch may stretch again.
class StretchWatcher : public QObject {
public:
    explicit StretchWatcher(QHeaderView* h) : QObject(h), header_(h) { h->viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize && header_) releaseHeldStretches(header_);
        return false;
    }

private:
    QPointer<QHeaderView> header_;
};

class HeadingKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Polish && e->type() != QEvent::Show) return false;
        if (auto* h = qobject_cast<QHeaderView*>(watched); h && h->orientation() == Qt::Horizontal) {
            keepHeadingsWhole(h);
        } else if (auto* w = qobject_cast<QWidget*>(watched); w && e->type() == QEvent::Show && w->isWindow()) {
            // Every window with a title bar, whichever base it has (a message box sizes itself).
            const Qt::WindowType type = w->windowType();
            if ((type == Qt::Window || type == Qt::Dialog) && !qobject_cast<QMessageBox*>(w) &&
                !w->windowTitle().isEmpty())
                fitTitle(w);
        }
        return false;
    }
};

}  // namespace

void keepHeadingsWhole(QHeaderView* header) {
    if (!header) return;
    if (!header->property(kKept).toBool()) {
        header->setProperty(kKept, true);
        QPointer<QHeaderView> h = header;
        // A section set or dragged below its heading's width grows back (the resize emits this
        // signal again with the wider size, which needs nothing more).
        QObject::connect(header, &QHeaderView::sectionResized, header, [h](int section, int, int size) {
            if (!h) return;
            if (!widthIsSet(h, section)) {
                holdNarrowStretch(h, section);
                return;
            }
            const int need = h->sectionSizeHint(section);
            if (size < need) h->resizeSection(section, need);
        });
        // New columns (a model set or reset after the widths) are checked when they come.
        const auto recheck = [h] {
            if (h) widenSections(h);
        };
        QObject::connect(header, &QHeaderView::sectionCountChanged, header, recheck);
        new StretchWatcher(header);
        if (header->model()) {
            QObject::connect(header->model(), &QAbstractItemModel::headerDataChanged, header, recheck);
            QObject::connect(header->model(), &QAbstractItemModel::modelReset, header, recheck);
        }
    }
    widenSections(header);
}

void keepHeadingsWholeEverywhere() {
    static QPointer<HeadingKeeper> keeper;
    if (keeper || !qApp) return;
    keeper = new HeadingKeeper(qApp);
    qApp->installEventFilter(keeper);
}

int titleBarWidth(const QWidget* window, const QString& title) {
    QFont bold = window->font();
    bold.setBold(true);
    // The bar shows the program's name after the title ("Tytuł — Rogal v.3.0.6"), the window's
    // icon on the left, minimise, maximise and close on the right, within the frame.
    QString shown = title;
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && program != title) shown += QStringLiteral(" \u2014 ") + program;
    constexpr int kBarRoom = 130;
    return QFontMetrics(bold).horizontalAdvance(shown) + kBarRoom;
}

void fitTitle(QWidget* window) {
    const int need = std::min(titleBarWidth(window, window->windowTitle()), largestWindowSize(window).width());
    if (window->width() < need) window->resize(need, window->height());
}

void fitTitle(QMessageBox& box) {
    // The box works out its own size when it is shown, from its layout: a spacer as wide as the
    // title bar needs (less the box's margins) keeps it from coming out narrower.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins m = grid->contentsMargins();
    const int need = std::min(titleBarWidth(&box, box.windowTitle()), largestWindowSize(&box).width()) - m.left() - m.right();
    grid->addItem(new QSpacerItem(std::max(0, need), 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace ui
