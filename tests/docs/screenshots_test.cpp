// The pictures of the README: the main window of a small demo bakery with a day behind it, the
// day's approved delivery notes and the stock history, made offscreen at 1366 x 768 through the
// real forms (the F8 login and the main window's menu). ROGAL_README_SHOTS names the directory
// they go to (scripts/test.sh: docs/screenshots); without it they go to the build directory, so
// the test still shows that each window opens and draws.
#include "base/run_state.h"
#include "shell/forms/login_form.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/main_window.h"
#include "store/connection.h"
#include "support/fixture.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/lent_forms.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QAbstractItemView>
#include <QLabel>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString shotsDir() {
    const QString dir = qEnvironmentVariable("ROGAL_README_SHOTS");
    return dir.isEmpty() ? QDir::currentPath() + u"/readme_screenshots"_s : dir;
}

// Saves the window's picture and checks that it shows something (not one flat colour).
void save(QWidget* w, const QString& name) {
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    ASSERT_FALSE(img.isNull()) << name.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < img.height() && colours.size() < 20; y += 7)
        for (int x = 0; x < img.width() && colours.size() < 20; x += 7) colours.insert(img.pixel(x, y));
    EXPECT_GE(colours.size(), 20) << name.toStdString() << ": the window drew nothing";
    QDir().mkpath(shotsDir());
    EXPECT_TRUE(img.save(shotsDir() + u'/' + name + u".png"_s)) << name.toStdString();
}

// The newest window the main window opened.
QDialog* opened(const QWidget* mainWindow) {
    QDialog* last = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d != mainWindow) last = d;
    return last;
}

// Lays the demo bakery down on the root by rogaldb, as start.sh does: its last two working days
// up to yesterday (start.sh lays down ten).
void layDemo(const test_support::TempRoot& root) {
    store::Db::shutdown();
    QProcess demo;
    const QDate yesterday = QDate::currentDate().addDays(-1);
    demo.start(QStringLiteral(ROGALDB_EXE), {u"--root"_s, root.root(), u"demo"_s, u"DEMO"_s, u"--size"_s, u"small"_s,
                                             u"--days"_s, u"2"_s, u"--until"_s, yesterday.toString(Qt::ISODate)});
    ASSERT_TRUE(demo.waitForFinished(120000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().constData();
}

TEST(ReadmeScreenshots, MainWindows) {
    test_support::TempRoot root(false);
    ASSERT_NO_FATAL_FAILURE(layDemo(root));

    base::run() = base::RunState{};
    TForm1 w;
    TForma100 login(&w);
    login.pokaz();
    QTest::keyClick(login.nazwa(), Qt::Key_F8);
    ASSERT_TRUE(w.isVisible());
    // The office looks at the bakery's last working day.
    const QDate last = QDate::fromString(
        store::scalar(u"SELECT MAX(data) FROM tarn.dok_dowod"_s).toString().left(10), Qt::ISODate);
    if (last.isValid()) base::run().dataPracy = last;
    w.resize(1366, 768);
    save(&w, u"okno_glowne"_s);

    const struct {
        const char* menu;
        const char* file;
    } windows[] = {
        {"&Dokumenty|Dzienny dowód dostawy|Lista zatwierdzonych dokumentów", "dowody_dostawy"},
        {"&Zestawienia|&Historia stanów magazynowych", "historia_stanow"},
    };
    for (const auto& shot : windows) {
        QAction* a = w.action(QString::fromUtf8(shot.menu));
        ASSERT_NE(a, nullptr) << shot.menu;
        a->trigger();
        QDialog* d = opened(&w);
        ASSERT_NE(d, nullptr) << shot.menu;
        d->resize(std::max(d->width(), 1100), std::max(d->height(), 640));
        save(d, QString::fromLatin1(shot.file));
        d->close();
        QApplication::processEvents();
    }
    store::Db::shutdown();
}

// The texts a window shows that read as a stored date "yyyy-MM-dd": in its labels and fields and
// in the first rows of its grids, as the grid draws them.
QStringList storedDatesShown(QWidget* w) {
    static const QRegularExpression stored(uR"((^|[^0-9])(19|20)[0-9]{2}-[01][0-9]-[0-3][0-9]([^0-9]|$))"_s);
    QStringList out;
    const auto check = [&](const QString& where, const QString& text) {
        if (stored.match(text).hasMatch()) out << where + u": "_s + text;
    };
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w)) check(u"etykieta "_s + l->objectName(), l->text());
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->isVisibleTo(w)) check(u"pole "_s + e->objectName(), e->text());
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        if (!v->isVisibleTo(w) || !v->model()) continue;
        const auto* table = qobject_cast<QTableView*>(v);
        QAbstractItemModel* m = v->model();
        for (int r = 0; r < std::min(m->rowCount(), 30); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                if (table && table->isColumnHidden(c)) continue;
                const QModelIndex i = m->index(r, c);
                const QVariant value = m->data(i);
                auto* d = qobject_cast<QStyledItemDelegate*>(v->itemDelegateForIndex(i));
                check(u"siatka "_s + v->objectName() + u" kolumna "_s + m->headerData(c, Qt::Horizontal).toString(),
                      d ? d->displayText(value, v->locale()) : value.toString());
            }
    }
    return out;
}

// Every window the menus open on a bakery with its days behind it shows its dates as DD-MM-RRRR:
// the lists, their panels and the fields, never the stored "yyyy-MM-dd".
TEST(DatesOnScreen, EveryWindowOfTheMenusReadsDayMonthYear) {
    test_support::TempRoot root(false);
    ASSERT_NO_FATAL_FAILURE(layDemo(root));
    base::run() = base::RunState{};
    test_support::MessageBoxes boxes(false);  // questions answered Cancel: nothing changes on the way
    TForm1 main;
    TForma100 login(&main);
    login.pokaz();
    QTest::keyClick(login.nazwa(), Qt::Key_F8);
    ASSERT_TRUE(main.isVisible());
    const QDate last = QDate::fromString(
        store::scalar(u"SELECT MAX(data) FROM tarn.dok_dowod"_s).toString().left(10), Qt::ISODate);
    if (last.isValid()) base::run().dataPracy = last;

    QStringList commands;
    for (const shell::MenuEntry& e : shell::mainMenu()) commands << e.command;
    for (const shell::ToolButton& t : shell::toolbarButtons()) commands << t.command;
    commands.removeDuplicates();
    QStringList found;
    int looked = 0;
    for (const QString& command : std::as_const(commands)) {
        if (command.isEmpty() || command == u"koniec"_s || command == u"zmiana_firmy"_s || !ui::isLent(command)) continue;
        QSet<QWidget*> before;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible()) before.insert(t);
        ui::guarded(&main, [&] { ui::openLent(command, &main); });
        QApplication::processEvents();
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (!t->isVisible() || before.contains(t)) continue;
            ++looked;
            for (const QString& f : storedDatesShown(t)) found << command + u" -> "_s + t->windowTitle() + u": "_s + f;
        }
        for (int round = 0; round < 5; ++round) {
            bool closed = false;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && !before.contains(t)) {
                    if (auto* d = qobject_cast<QDialog*>(t)) d->reject();
                    else t->close();
                    closed = true;
                }
            QApplication::processEvents();
            if (!closed) break;
        }
    }
    EXPECT_GT(looked, 25);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    store::Db::shutdown();
}

}  // namespace
