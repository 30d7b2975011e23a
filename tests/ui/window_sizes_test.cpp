// Every window fits a 1366 x 768 laptop screen: the main window, every form its menu, toolbar and
// drop-downs open, what F4 opens in each of those lists, and the report previews. A window fits
// when its layout can be as small as the largest window (its minimum size) and it opens no
// larger; and it shows its title and every column heading of its grids whole.
#include "catalog/catalog_fixture.h"
#include "shell/forms/login_form.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/main_window.h"
#include "base/run_state.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/lent_forms.h"
#include "ui/list_form.h"
#include "ui/report_preview.h"
#include "ui/whole_texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QSize kLargest(ui::kLargestWindowWidth, ui::kLargestWindowHeight);

bool fits(const QSize& s) { return s.width() <= kLargest.width() && s.height() <= kLargest.height(); }

// What a window must show whole: every column heading of its grids and its title in the title bar.
void expectWholeTexts(QWidget* w, const QString& name) {
    const int titleNeeds = std::min(ui::titleBarWidth(w, w->windowTitle()), ui::largestWindowSize(w).width());
    if (w->isVisible()) {
        EXPECT_GE(w->width(), titleNeeds) << name.toStdString() << ": the title needs " << titleNeeds;
    }
    for (QHeaderView* h : w->findChildren<QHeaderView*>()) {
        if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(w)) continue;
        const int last = h->logicalIndex(h->count() - 1);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
            if (i == last && h->stretchLastSection()) continue;
            // A column sized to its contents follows them, not its heading; a stretched one must
            // still show its heading whole in a narrow window.
            if (h->sectionResizeMode(i) == QHeaderView::ResizeToContents) continue;
            const QString heading = h->model() ? h->model()->headerData(i, Qt::Horizontal).toString() : QString();
            if (heading.isEmpty()) continue;
            EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i)) << name.toStdString() << ": heading \""
                                                                << heading.toStdString() << "\" cut";
        }
    }
}

void expectFits(QWidget* w, const QString& how) {
    const QString name = how + u" -> "_s + w->metaObject()->className() + u" \""_s + w->windowTitle() + u'"';
    expectWholeTexts(w, name);
    EXPECT_TRUE(fits(w->minimumSizeHint())) << name.toStdString() << ": minimum " << w->minimumSizeHint().width() << "x"
                                            << w->minimumSizeHint().height();
    EXPECT_TRUE(fits(w->minimumSize())) << name.toStdString();
    EXPECT_TRUE(fits(w->size())) << name.toStdString() << ": opened " << w->width() << "x" << w->height();
}

QSet<QWidget*> shownWindows() {
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out.insert(w);
    return out;
}

// Closes what opened since `before`, the newest first.
void closeNew(const QSet<QWidget*>& before) {
    for (int round = 0; round < 5; ++round) {
        const QSet<QWidget*> now = shownWindows() - before;
        if (now.isEmpty()) break;
        for (QWidget* w : now) {
            QPointer<QWidget> p = w;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
            if (p && !p->testAttribute(Qt::WA_DeleteOnClose)) p->hide();
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class WindowSizesTest : public catalog_test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        saved_ = base::run();
        base::run().dataPracy = QDate(2026, 3, 2);
    }
    void TearDown() override { base::run() = saved_; }
    base::RunState saved_;
    test_support::MessageBoxes boxes_{false};  // questions answered Cancel: nothing changes on the way
};

TEST_F(WindowSizesTest, EveryFormThatTheMenusOpenFitsALaptopScreen) {
    TForm1 main;
    expectFits(&main, u"main window"_s);
    {
        TForma100 login(&main);
        login.show();
        expectFits(&login, u"login"_s);
    }
    main.show();

    QStringList commands;
    for (const shell::MenuEntry& e : shell::mainMenu()) commands << e.command;
    for (const shell::ToolButton& t : shell::toolbarButtons()) commands << t.command;
    for (const shell::DropDownEntry& d : shell::dropDownEntries()) commands << d.command;
    commands.removeDuplicates();
    int opened = 0;
    for (const QString& command : std::as_const(commands)) {
        if (command.isEmpty() || command == u"koniec"_s || command == u"zmiana_firmy"_s || !ui::isLent(command)) continue;
        const QSet<QWidget*> before = shownWindows();
        ui::guarded(&main, [&] { ui::openLent(command, &main); });
        QApplication::processEvents();
        const QSet<QWidget*> windows = shownWindows() - before;
        for (QWidget* w : windows) {
            ++opened;
            expectFits(w, command);
            // What F4 of a list opens (an editor, or the chooser it starts with).
            auto* list = qobject_cast<ui::ListForm*>(w);
            if (!list || !list->addButton()->isVisible() || !list->addButton()->isEnabled()) continue;
            const QSet<QWidget*> withList = shownWindows();
            list->addButton()->click();
            QTest::qWait(20);  // a chooser that an editor opens at once
            for (QWidget* child : shownWindows() - withList) expectFits(child, command + u" F4"_s);
            closeNew(withList);
        }
        closeNew(before);
    }
    EXPECT_GT(opened, 25);  // the menus reach the forms of the program
}

// A message box of a short text under a long title is wide enough for the title bar.
TEST_F(WindowSizesTest, AMessageBoxShowsItsTitleWhole) {
    QMessageBox box(QMessageBox::Warning, u"UWAGA - Dodaj / Zmień pozycję na dziennym dowodzie dostawy"_s, u"Brak !"_s,
                    QMessageBox::Ok);
    ui::fitTitle(box);
    box.show();
    QApplication::processEvents();
    EXPECT_GE(box.width(), ui::titleBarWidth(&box, box.windowTitle()));
    box.hide();
}

// A stretched column takes what the others leave: in a narrow window it keeps its heading whole
// (the grid scrolls sideways) and in a wide one it stretches again.
TEST_F(WindowSizesTest, AStretchedColumnKeepsItsHeadingInANarrowWindow) {
    ui::keepHeadingsWholeEverywhere();  // as the program does when it starts
    QStandardItemModel model(3, 4);
    model.setHorizontalHeaderLabels({u"NR DOWODU"_s, u"KOD KONTRAHENTA"_s, u"NAZWA KONTRAHENTA"_s, u"WARTOŚĆ DOKUMENTU"_s});
    QTableView grid;
    grid.setModel(&model);
    QHeaderView* h = grid.horizontalHeader();
    h->setStretchLastSection(false);
    for (int i : {0, 1, 3}) h->resizeSection(i, 200);
    h->setSectionResizeMode(2, QHeaderView::Stretch);
    grid.resize(500, 200);
    grid.show();
    QApplication::processEvents();
    const int need = h->sectionSizeHint(2);
    EXPECT_GE(h->sectionSize(2), need) << "narrow";
    expectWholeTexts(&grid, u"narrow grid"_s);

    grid.resize(1300, 200);
    QApplication::processEvents();
    EXPECT_EQ(h->sectionResizeMode(2), QHeaderView::Stretch);
    EXPECT_GT(h->sectionSize(2), need + 100) << "wide: the column fills the grid again";

    grid.resize(450, 200);
    QApplication::processEvents();
    EXPECT_GE(h->sectionSize(2), need) << "narrow again";
}

TEST_F(WindowSizesTest, AReportPreviewOpensNoTallerThanTheScreen) {
    QWidget caller;
    caller.show();
    QString html;
    for (int i = 0; i < 200; ++i) html += u"<p>Wiersz %1</p>"_s.arg(i);
    QPointer<ui::ReportPreview> preview = ui::showReport(&caller, u"Asortyment"_s, html);
    ASSERT_TRUE(preview);
    expectFits(preview, u"report preview"_s);
    EXPECT_GT(preview->pageCount(), 1);
    // The keys below the pages stay inside the window.
    for (QPushButton* b : preview->findChildren<QPushButton*>())
        EXPECT_LE(b->mapTo(preview, QPoint(0, b->height())).y(), preview->height()) << b->text().toStdString();
    delete preview;
}

}  // namespace
