// The numbering forms driven with keys: TForm4 saving counters and the year, the series list
// TForma147 with its editor TForma148 and their refusals, the duplicate warning TForma149, and the
// gap check TForma150 from its main-window command.
#include "print/forms/print_dialog.h"
#include "print/main_printouts.h"
#include "print/printing.h"
#include "shell/forms/duplicate_warning.h"
#include "shell/forms/gap_check.h"
#include "shell/forms/numbering_commands.h"
#include "shell/forms/numbering_form.h"
#include "shell/forms/series_editor.h"
#include "shell/forms/series_list.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "support/fixture.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace shell;
using namespace base;
using store::exec;
using store::scalar;
using test_support::retype;

namespace {

struct Box {
    ui::MessageKind kind;
    QString title;
    QString text;
};

// With ROGAL_GRAB_DIR set, the forms are saved as pictures there (to look at their layout).
void grabIfAsked(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("ROGAL_GRAB_DIR");
    // The picture is named after the given form name with .png; nothing is saved when the variable
    // is unset or empty.
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".png"));
}

class NumberingFormsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        ui::setMessageHandler([this](ui::MessageKind k, const QString& title, const QString& text) {
            // Every box is recorded in order. The returned answer_ is the reply to questions, so
            // tests set it to false to decline a deletion.
            boxes_.push_back({k, title, text});
            return answer_;
        });
        // One counter row: dowod 12, fa 31, korekta 4 and the year stored as text.
        exec(u"INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, kierowca, koszt, receptura, "
            "ciasto, dowod, sygnatura, fa, korekta, prd, ww, protokol, zakup, kp, kw, bp, bw, transakcja, rok) VALUES "
            "(10001, 20001, 30001, 40001, 50001, 60001, 70001, 80001, 1, 1, 12, 1, 31, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
            "'2026')"_s);
        // The FA and KOR SYSTEM series carry the same numbers as numery's fa and korekta, 31 and
        // 4; FA MC with 7 is an extra series.
        exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 31, 'SYSTEM'), "
                            "('KOR', 4, 'SYSTEM'), ('FA', 7, 'MC')"_s);
        run().rok = 2026;
        // This user is not the administrator, so the year field is read-only.
        run().uzytkownik = u"ANNA"_s;
    }
    void TearDown() override {
        ui::setMessageHandler({});
        // Clears the user so the next test starts without it.
        run().uzytkownik.clear();
    }

    template <class F>
    static F* show(F* f) {
        f->show();
        QApplication::setActiveWindow(f);  // the offscreen platform does not activate it by itself
        (void)QTest::qWaitForWindowExposed(f);
        return f;
    }
    // The form of that class opened by `opener` (window-modal), made active.
    template <class F>
    static F* opened(QWidget* opener) {
        // Searches all descendants of the opener and returns the first visible form of class F, or
        // nullptr if there is none.
        for (F* f : opener->findChildren<F*>())
            if (f->isVisible()) {  // a closed one may wait for its deletion
                QApplication::setActiveWindow(f);
                (void)QTest::qWaitForWindowExposed(f);
                return f;
            }
        return nullptr;
    }
    // Waits until the form has closed (QTRY_VERIFY would only return from the test, silently).
    template <class F>
    static bool closes(const QPointer<F>& f) {
        // Waits up to 2000 ms and is true once the form is deleted (the QPointer is null) or
        // hidden.
        return QTest::qWaitFor([&] { return f.isNull() || !f->isVisible(); }, 2000);
    }
    static QString captionOf(QWidget* form, QWidget* field) {
        // The caption is the label whose buddy is the field; a field with no such label gives an
        // empty string.
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->buddy() == field) return l->text();
        return {};
    }
    qint64 counter(const char* column) const {
        // Reads one column of the single numery row as a 64-bit integer.
        return scalar(u"SELECT %1 FROM tarn.numery"_s.arg(QLatin1String(column))).toLongLong();
    }

    std::vector<Box> boxes_;
    // True by default, so question boxes are accepted.
    bool answer_ = true;
};

TEST_F(NumberingFormsTest, Form4ShowsEveryCounterAndF6SavesTheChangedOnesAndTheYear) {
    QPointer<TForm4> f = show(new TForm4);
    grabIfAsked(f, "TForm4");
    EXPECT_EQ(f->windowTitle(), u"Numery:"_s);
    // Every counter in kCounters has a field, enabled exactly when editable, and a caption equal
    // to its label with CRLF turned into LF.
    for (const Counter& c : kCounters) {
        QLineEdit* e = f->field(QString::fromLatin1(c.column));
        ASSERT_TRUE(e) << c.column;
        EXPECT_EQ(e->isEnabled(), c.editable) << c.column;
        EXPECT_EQ(captionOf(f, e), c.label().replace(QLatin1String("\r\n"), QLatin1String("\n"))) << c.column;
    }
    for (const char* disabled : {"fa", "korekta", "kierowca", "koszt", "towar"})
        EXPECT_FALSE(f->field(QString::fromLatin1(disabled))->isEnabled()) << disabled;
    EXPECT_EQ(f->field(u"dowod"_s)->text(), u"12"_s);
    EXPECT_EQ(f->field(u"fa"_s)->text(), u"31"_s);
    QLineEdit* rok = f->field(u"rok"_s);
    EXPECT_EQ(captionOf(f, rok), u"Otwarty rok obrachunkowy:"_s);
    EXPECT_EQ(rok->text(), u"2026"_s);
    EXPECT_TRUE(rok->isReadOnly());  // not the administrator

    // Tab walks the enabled fields in order; typed digits replace the counter; F6 saves and closes.
    f->field(u"kontr"_s)->setFocus();
    // Five Tabs from kontr go through wyrob, surowiec, opakowanie, polprodukt and land on
    // receptura, skipping the three disabled fields between.
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->field(u"receptura"_s));  // towar, kierowca, koszt skipped
    retype(f->field(u"dowod"_s), u"50x"_s);
    // The x is dropped because only digits are kept.
    EXPECT_EQ(f->field(u"dowod"_s)->text(), u"50"_s);  // digits only
    {  // meanwhile another workstation draws a production-order number
        // The draw is committed before F6, so prd goes from 1 to 2 in the table while the form
        // still shows 1.
        store::Transaction tx;
        drawNumber(u"prd"_s);
        tx.commit();
    }
    // F6 writes only the changed fields, so the prd drawn meanwhile is not overwritten with the 1
    // the form loaded.
    QTest::keyClick(f->field(u"dowod"_s), Qt::Key_F6);
    ASSERT_TRUE(closes(f));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(counter("dowod"), 50);
    EXPECT_EQ(counter("prd"), 2);  // not set back by the form
    EXPECT_EQ(run().rok, 2026);
    // Deleting through a null QPointer is a no-op, so this holds whether or not the form already
    // deleted itself.
    delete f;
}

TEST_F(NumberingFormsTest, TheAdministratorChangesTheYearAndF7Discards) {
    // The administrator's name makes the year editable.
    run().uzytkownik = u"ADMINISTRATOR"_s;
    QPointer<TForm4> f = show(new TForm4);
    QLineEdit* rok = f->field(u"rok"_s);
    EXPECT_FALSE(rok->isReadOnly());
    retype(rok, u"27"_s);
    QTest::keyClick(rok, Qt::Key_F6);  // not a year: refused, the form stays on the field
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), rok);
    retype(rok, u"2027"_s);
    QTest::keyClick(rok, Qt::Key_F6);
    ASSERT_TRUE(closes(f));
    // An accepted year updates both run().rok and the table row.
    EXPECT_EQ(run().rok, 2027);
    EXPECT_EQ(scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2027"_s);
    delete f;

    QPointer<TForm4> g = show(new TForm4);
    retype(g->field(u"kontr"_s), u"1"_s);
    // F7 closes without saving, so kontr keeps 10001.
    QTest::keyClick(g->field(u"kontr"_s), Qt::Key_F7);
    ASSERT_TRUE(closes(g));
    EXPECT_EQ(counter("kontr"), 10001);
    delete g;
}

TEST_F(NumberingFormsTest, AnEmptyTableGetsItsRowFromTheForm) {
    exec(u"DELETE FROM tarn.numery"_s);
    QPointer<TForm4> f = show(new TForm4);
    // With no row, the counter fields are empty and the year comes from run().rok.
    EXPECT_TRUE(f->field(u"dowod"_s)->text().isEmpty());
    EXPECT_EQ(f->field(u"rok"_s)->text(), u"2026"_s);  // the open year
    retype(f->field(u"dowod"_s), u"7"_s);
    QTest::keyClick(f->field(u"dowod"_s), Qt::Key_F6);
    ASSERT_TRUE(closes(f));
    EXPECT_TRUE(boxes_.empty());
    // F6 inserts exactly one row.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.numery"_s).toInt(), 1);
    EXPECT_EQ(counter("dowod"), 7);
    EXPECT_EQ(scalar(u"SELECT rok FROM tarn.numery"_s).toString(), u"2026"_s);
    delete f;
}

TEST_F(NumberingFormsTest, SeriesListAddsChangesAndDeletesThroughTheEditor) {
    QPointer<TForm4> f = show(new TForm4);
    f->seriesFaButton()->setFocus();
    // Space on the focused FA series button opens TForma147 as a window-modal child of the
    // numbering form.
    QTest::keyClick(f->seriesFaButton(), Qt::Key_Space);
    QPointer<TForma147> list = opened<TForma147>(f);
    ASSERT_TRUE(list);
    EXPECT_EQ(QApplication::activeModalWidget(), list.data());  // the numbering form waits
    grabIfAsked(list, "TForma147");
    EXPECT_EQ(list->windowTitle(), u"Specyfikacja numeracji dokumentów FA-VAT"_s);
    EXPECT_EQ(list->rowCount(), 2);  // FA only
    const auto* model = list->grid()->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!list->grid()->isColumnHidden(c)) headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{u"Typ [dokum.]"_s, u"Kolejny numer [dokum.]"_s,
                                    u"Separator dzielący [dokum.]"_s}));

    // F4: a new series FA "SKL" from 1.
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TForma148> ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    grabIfAsked(ed, "TForma148");
    EXPECT_EQ(ed->windowTitle(), u"Dodanie / Modyfikacja danych"_s);
    EXPECT_EQ(QApplication::focusWidget(), ed->typ());
    QTest::keyClick(ed->typ(), Qt::Key_F6);  // nothing chosen
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.back().text, u"Określ typ dokumentu !!!"_s);
    // Down picks FA from the empty choice.
    QTest::keyClick(ed->typ(), Qt::Key_Down);
    EXPECT_EQ(ed->typ()->currentText(), u"FA"_s);
    QTest::keyClick(ed->typ(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ed->numer());
    QTest::keyClick(ed->numer(), Qt::Key_F6);  // no number
    EXPECT_EQ(boxes_.back().text, u"Numer dokumentu nie może być równy ZERO !!!"_s);
    EXPECT_EQ(QApplication::focusWidget(), ed->numer());
    QTest::keyClicks(ed->numer(), u"1"_s);
    QTest::keyClick(ed->numer(), Qt::Key_Tab);
    // Tab from the number goes to the separator field, which receives the typing.
    QTest::keyClicks(QApplication::focusWidget(), u"SKL"_s);
    QTest::keyClick(ed->separator(), Qt::Key_F6);
    ASSERT_TRUE(closes(ed));
    EXPECT_EQ(list->rowCount(), 3);
    // The new row is shown and becomes the current one.
    EXPECT_EQ(list->current(u"separator"_s).toString(), u"SKL"_s);

    // The same separator again is refused, the editor stays on the separator, nothing is added.
    boxes_.clear();
    QApplication::setActiveWindow(list);
    QTest::keyClick(list->grid(), Qt::Key_F4);
    ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    ed->typ()->setCurrentIndex(0);
    ed->numer()->setText(u"5"_s);
    ed->separator()->setText(u"SKL"_s);
    QTest::keyClick(ed->separator(), Qt::Key_F6);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.back().text, u"Taki separator dokumentu już istnieje !!!"_s);
    EXPECT_EQ(QApplication::focusWidget(), ed->separator());
    QTest::keyClick(ed->separator(), Qt::Key_F7);
    ASSERT_TRUE(closes(ed));
    // F7 closed the editor without adding, so there is still one SKL row.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM tarn.numery_fa WHERE separator = 'SKL'"_s).toInt(), 1);

    // F5 on SKL: only the number can be changed.
    QApplication::setActiveWindow(list);
    list->grid()->setFocus();
    QTest::keyClick(list->grid(), Qt::Key_F5);
    ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    EXPECT_FALSE(ed->typ()->isEnabled());
    EXPECT_TRUE(ed->separator()->isReadOnly());
    EXPECT_EQ(ed->separator()->text(), u"SKL"_s);
    EXPECT_EQ(QApplication::focusWidget(), ed->numer());
    // The editor opens with the number selected, so typing 40 replaces the 1.
    QTest::keyClicks(ed->numer(), u"40"_s);  // replaces the selected number
    QTest::keyClick(ed->numer(), Qt::Key_F6);
    ASSERT_TRUE(closes(ed));
    EXPECT_EQ(seriesCounter(u"FA"_s, u"SKL"_s), 40);
    EXPECT_EQ(list->current(u"numer"_s).toLongLong(), 40);

    // F9 on SYSTEM: refused before any question; on SKL: the question, then the row goes.
    boxes_.clear();
    QApplication::setActiveWindow(list);
    list->grid()->setFocus();
    // locate makes the first row with that separator current.
    ASSERT_TRUE(list->locate(u"separator"_s, u"SYSTEM"_s));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(boxes_[0].text, u"To jest ustawienie systemowe ! - Nie można usunąć tej pozycji !!!"_s);
    EXPECT_EQ(list->rowCount(), 3);
    ASSERT_TRUE(list->locate(u"separator"_s, u"SKL"_s));
    // Declining the question keeps the row; the next F9 is answered yes and deletes it.
    answer_ = false;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes_[1].title, u"UWAGA - USUWANIE !!!"_s);
    EXPECT_EQ(boxes_[1].text, u"Czy na pewno usunąć ten wpis z tabeli ?!"_s);
    EXPECT_EQ(list->rowCount(), 3);
    answer_ = true;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_EQ(list->rowCount(), 2);
    // The remaining FA series in their order; KOR is not listed.
    EXPECT_EQ(seriesOf(u"FA"_s), (QStringList{u"SYSTEM"_s, u"MC"_s}));

    QTest::keyClick(list->grid(), Qt::Key_Escape);
    ASSERT_TRUE(closes(list));
    // Deleting the numbering form also deletes its children.
    delete f;
}

TEST_F(NumberingFormsTest, DuplicateWarningRebuildsTheNumberAfterTheSeriesListAndSavesAgain) {
    QWidget invoiceForm;
    show(&invoiceForm);
    int saves = 0;
    const DuplicateInvoiceNumber dup(u"FA"_s, u"MC"_s, u"7/3/2024"_s, QDate(2024, 3, 5));
    // pokaz opens the warning window-modal over invoiceForm and keeps the callback to run on F6.
    QPointer<TForma149> w = TForma149::pokaz(&invoiceForm, dup, [&] { ++saves; });
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    grabIfAsked(w, "TForma149");
    EXPECT_EQ(w->windowTitle(), u"UWAGA !!!"_s);
    EXPECT_EQ(QApplication::activeModalWidget(), w.data());
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(u"Stwierdzono niezgodność w numeracji wystawianego\ndokumentu !!!"_s));
    EXPECT_TRUE(texts.contains(u"Dokument o takim numerze już istnieje !!!"_s));
    EXPECT_EQ(w->typ()->text(), u"FA"_s);
    EXPECT_EQ(w->separator()->text(), u"MC"_s);
    EXPECT_EQ(w->numer()->text(), u"7/3/2024"_s);
    EXPECT_EQ(captionOf(w, w->numer()), u"Kolejny numer wg numerologii:"_s);

    // F5: the series list of FA; its counter of MC set to 9; leaving the list rebuilds the number.
    QTest::keyClick(w, Qt::Key_F5);
    QPointer<TForma147> list = opened<TForma147>(w);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->typ(), u"FA"_s);
    ASSERT_TRUE(list->locate(u"separator"_s, u"MC"_s));
    list->grid()->setFocus();
    // F5 on the MC series opens the editor with its number 7 selected, and the typed 9 replaces
    // it.
    QTest::keyClick(list->grid(), Qt::Key_F5);
    QPointer<TForma148> ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    QTest::keyClicks(ed->numer(), u"9"_s);
    QTest::keyClick(ed->numer(), Qt::Key_F6);
    ASSERT_TRUE(closes(ed));
    QApplication::setActiveWindow(list);
    QTest::keyClick(list->grid(), Qt::Key_Escape);
    ASSERT_TRUE(closes(list));
    // Leaving the list rebuilds the number from the series counter: the leading 7 becomes 9 and
    // the rest stays, 7/3/2024 to 9/3/2024.
    EXPECT_EQ(w->numer()->text(), u"9/3/2024"_s);
    // The save callback has not run yet.
    EXPECT_EQ(saves, 0);

    // F6 closes the warning and runs the invoice form's save again.
    QApplication::setActiveWindow(w);
    QTest::keyClick(w, Qt::Key_F6);
    ASSERT_TRUE(closes(w));
    EXPECT_EQ(saves, 1);

    // Esc only closes.
    QPointer<TForma149> again = TForma149::pokaz(&invoiceForm, dup, [&] { ++saves; });
    QApplication::setActiveWindow(again);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
    QTest::keyClick(again, Qt::Key_Escape);
    ASSERT_TRUE(closes(again));
    // Escape closes the warning without calling the callback.
    EXPECT_EQ(saves, 1);
}

TEST_F(NumberingFormsTest, GapCheckFromTheMainWindowCommandFindsAndPrintsTheGaps) {
    // Three FA invoices in the SYSTEM series, numbered 3, 4 and 7.
    for (const auto& [nr, date] : {std::pair{3, "2024-01-10"}, std::pair{4, "2024-01-12"}, std::pair{7, "2024-02-01"}})
        exec(u"INSERT INTO tarn.dok_fakt (numer, korekta, separator, nr_str, nrdlasep, data_w) "
                            "VALUES (:n, 'FA', 'SYSTEM', :s, :n, :d)"_s,
             {{u":n"_s, nr}, {u":s"_s, u"%1/2024"_s.arg(nr)},
              {u":d"_s, QString::fromLatin1(date)}});
    run().dataPracy = QDate(2024, 4, 15);
    base::insertDefaultPrinterSchemes();  // the first is a printer on LPT1
    QStringList started;
    // Records each command instead of starting it; the previous starter is put back at the end.
    const print::ProcessStarter previous = print::setProcessStarter([&](const QString& program, const QStringList& args, bool) {
        started << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        return true;
    });

    registerNumberingCommands();
    // Registration makes all three commands available to ui::openLent.
    for (const char* c : {"numerologia", "braki_fa", "braki_kor"}) EXPECT_TRUE(ui::isLent(QString::fromLatin1(c))) << c;
    QMainWindow main;
    show(&main);
    // main is the opener, so opened finds TForma150 among its children.
    ui::openLent(u"braki_fa"_s, &main);
    QPointer<TForma150> g = opened<TForma150>(&main);
    ASSERT_TRUE(g);
    grabIfAsked(g, "TForma150");
    EXPECT_EQ(g->windowTitle(), u"Braki w numeracji dokumentów:"_s);
    EXPECT_EQ(g->typ()->text(), u"FA"_s);
    // The two FA series, SYSTEM and MC.
    ASSERT_EQ(g->series()->count(), 2);
    EXPECT_EQ(g->series()->currentText(), u"SYSTEM"_s);  // the first preselected
    EXPECT_EQ(g->odJedynki()->text(), u"Dokumenty od numeru \"1\" ?"_s);
    QTest::keyClick(g->series(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), g->odJedynki());
    // Space ticks the box, so the check starts from number 1.
    QTest::keyClick(g->odJedynki(), Qt::Key_Space);
    EXPECT_TRUE(g->odJedynki()->isChecked());

    // F2 runs the check and opens the print dialog for kind 29; its F2 prints on the first scheme.
    QTest::keyClick(g->odJedynki(), Qt::Key_F2);
    EXPECT_TRUE(boxes_.empty()) << (boxes_.empty() ? "" : boxes_[0].text.toStdString());
    std::vector<qint64> gaps;
    for (const Gap& gap : readGaps()) gaps.push_back(gap.nr);
    // Counting from 1 with numbers 3, 4 and 7, the gaps are 1 and 2 before the first number and 5
    // and 6 between; nothing past 7 is reported.
    EXPECT_EQ(gaps, (std::vector<qint64>{1, 2, 5, 6}));
    QPointer<TForma91> dialog = opened<TForma91>(g);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind(), print::kBrakiNrKind);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.data());  // the gap check waits
    QTest::keyClick(dialog->schemeList(), Qt::Key_F2);
    ASSERT_TRUE(closes(dialog));
    EXPECT_TRUE(boxes_.empty()) << (boxes_.empty() ? "" : boxes_[0].text.toStdString());
    QFile file(print::pathOfKind(print::kBrakiNrKind));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line for gap 5 shows the dates of its neighbours, number 4 and number 7.
    EXPECT_TRUE(file.readAll().contains("|     5   |      12-01-2024      |      01-02-2024      |"));
    ASSERT_EQ(started.size(), 1);  // sent to the first scheme's port through the print helper
    EXPECT_TRUE(started[0].contains(u"brakinr.txt"_s)) << started[0].toStdString();
    EXPECT_TRUE(g->isVisible());  // stays open for another series

    QApplication::setActiveWindow(g);
    QTest::keyClick(g, Qt::Key_Escape);
    ASSERT_TRUE(closes(g));
    // Puts back the starter that was in place before this test.
    print::setProcessStarter(previous);
}

}  // namespace
