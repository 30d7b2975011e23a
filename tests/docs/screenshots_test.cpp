// The pictures of the README: the main window of a small demo bakery with a day behind it, the
// day's approved delivery notes and the stock history, made offscreen at 1366 x 768 through the
// real forms (the F8 login and the main window's menu). ROGAL_README_SHOTS names the directory
// they go to (scripts/test.sh: docs/screenshots); without it they go to the build directory, so
// the test still shows that each window opens and draws.
#include "base/run_state.h"
#include "shell/forms/login_form.h"
#include "shell/forms/main_window.h"
#include "store/connection.h"
#include "support/fixture.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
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

TEST(ReadmeScreenshots, MainWindows) {
    test_support::TempRoot root(false);
    store::Db::shutdown();  // the demo is laid down by rogaldb on the root, as start.sh does
    QProcess demo;
    // The bakery's last two working days up to yesterday, as start.sh lays down its ten.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    demo.start(QStringLiteral(ROGALDB_EXE), {u"--root"_s, root.root(), u"demo"_s, u"DEMO"_s, u"--size"_s, u"small"_s,
                                             u"--days"_s, u"2"_s, u"--until"_s, yesterday.toString(Qt::ISODate)});
    ASSERT_TRUE(demo.waitForFinished(120000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().constData();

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

}  // namespace
