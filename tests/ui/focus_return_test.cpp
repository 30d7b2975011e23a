// The keys after a child window: whatever kind of window opened over a form - a chooser list, an
// editor, a print preview, a message box, a file dialog, a printer dialog, the period dialog -
// once it closes the form is the active window again with the cursor in the field it was in, so
// its F-keys act at once, without a click.
#include "support/widgets.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"
#include "ui/period_dialog.h"
#include "ui/report_preview.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SmallEditor : public ui::EditorForm {
public:
    explicit SmallEditor(QWidget* parent) : ui::EditorForm(parent, u"Edycja"_s) {}

protected:
    bool save() override { return true; }
};

// Closes the modal window that a blocking call (exec) opens, once it is up.
void closeModalWhenShown() {
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [attempt](int tries) {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QDialog*>(modal); d && d->isVisible()) {
            d->reject();
            return;
        }
        if (tries > 0) QTimer::singleShot(20, [attempt, tries] { (*attempt)(tries - 1); });
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(100); });
}

struct Kind {
    const char* name;
    // Opens the child over the form and closes it again as the user would.
    std::function<void(ui::Form* form)> openAndClose;
};

TEST(ChildWindows, TheOpenerHasTheKeysAndItsFieldBackAfterEveryKindOfChild) {
    const std::vector<Kind> kinds{
        {"chooser list (Esc)",
         [](ui::Form* form) {
             auto* list = new ui::ListForm(form, u"Lista"_s);
             QPointer<ui::ListForm> guard = list;
             ui::openChooser(list, 1, [](const QSqlRecord&) { return true; });
             test_support::activate(list);
             QTest::keyClick(list, Qt::Key_Escape);
             ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 1000));
         }},
        {"editor (F7)",
         [](ui::Form* form) {
             auto* editor = new SmallEditor(form);
             ui::openModal(editor);
             test_support::activate(editor);
             QTest::keyClick(editor, Qt::Key_F7);
         }},
        {"print preview (Esc)",
         [](ui::Form* form) {
             auto* doc = new QTextDocument;
             doc->setHtml(u"<p>Wydruk</p>"_s);
             auto* preview = new ui::ReportPreview(form, u"Podgląd"_s, doc);
             ui::openModal(preview);
             test_support::activate(preview);
             QTest::keyClick(preview, Qt::Key_Escape);
         }},
        {"message box",
         [](ui::Form* form) {
             closeModalWhenShown();
             QMessageBox::warning(form, u"UWAGA !!!"_s, u"Komunikat"_s);
         }},
        {"file dialog (a PDF's name)",
         [](ui::Form* form) {
             closeModalWhenShown();
             (void)QFileDialog::getSaveFileName(form, u"Zapisz PDF"_s, QString(), u"Dokument PDF (*.pdf)"_s, nullptr,
                                                QFileDialog::DontUseNativeDialog);
         }},
        {"printer dialog",
         [](ui::Form* form) {
             QPrinter printer;
             QPrintDialog dialog(&printer, form);
             closeModalWhenShown();
             dialog.exec();
         }},
        {"period dialog",
         [](ui::Form* form) {
             QDate od(2026, 1, 1), doDnia(2026, 1, 31);
             closeModalWhenShown();
             TfOkres::wybierz(form, od, doDnia);
         }},
    };
    for (const Kind& kind : kinds) {
        ui::Form form(nullptr, u"Dokument"_s);
        int added = 0;
        form.addKeyButton(u"F4 - Dodaj"_s, QKeySequence(Qt::Key_F4), [&] { ++added; });
        auto* first = new QLineEdit(&form);
        auto* second = new QLineEdit(&form);
        second->setObjectName(u"drugie"_s);
        form.body()->addWidget(first);
        form.body()->addWidget(second);
        form.show();
        test_support::activate(&form);
        second->setFocus();

        kind.openAndClose(&form);

        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, 1000))
            << kind.name << ": the active window is "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == second; }, 1000)) << kind.name;
        // The F-key as the window system delivers it: to the active window, no click first.
        QTest::keyClick(form.windowHandle(), Qt::Key_F4);
        EXPECT_EQ(added, 1) << kind.name;
    }
}

TEST(ChildWindows, AFieldTheProgramChoseWhileTheChildWasOpenKeepsTheCursor) {
    ui::Form form(nullptr, u"Dokument"_s);
    auto* first = new QLineEdit(&form);
    auto* quantity = new QLineEdit(&form);
    form.body()->addWidget(first);
    form.body()->addWidget(quantity);
    form.show();
    test_support::activate(&form);
    first->setFocus();
    // A chooser that, on its choice, puts the cursor on the quantity of its caller.
    auto* list = new ui::ListForm(&form, u"Lista"_s);
    QPointer<ui::ListForm> guard = list;
    ui::openModal(list);
    test_support::activate(list);
    quantity->setFocus();
    list->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == quantity; }, 1000));
}

}  // namespace
