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
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".png"));
}

class NumberingFormsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        ui::setMessageHandler([this](ui::MessageKind k, const QString& title, const QString& text) {
            boxes_.push_back({k, title, text});
            return answer_;
        });
        exec(QStringLiteral(
            "INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, kierowca, koszt, receptura, "
            "ciasto, dowod, sygnatura, fa, korekta, prd, ww, protokol, zakup, kp, kw, bp, bw, transakcja, rok) VALUES "
            "(10001, 20001, 30001, 40001, 50001, 60001, 70001, 80001, 1, 1, 12, 1, 31, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
            "'2026')"));
        exec(QStringLiteral("INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 31, 'SYSTEM'), "
                            "('KOR', 4, 'SYSTEM'), ('FA', 7, 'MC')"));
        run().rok = 2026;
        run().uzytkownik = QStringLiteral("ANNA");
    }
    void TearDown() override {
        ui::setMessageHandler({});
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
        return QTest::qWaitFor([&] { return f.isNull() || !f->isVisible(); }, 2000);
    }
    static QString captionOf(QWidget* form, QWidget* field) {
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->buddy() == field) return l->text();
        return {};
    }
    qint64 counter(const char* column) const {
        return scalar(QStringLiteral("SELECT %1 FROM tarn.numery").arg(QLatin1String(column))).toLongLong();
    }

    std::vector<Box> boxes_;
    bool answer_ = true;
};

TEST_F(NumberingFormsTest, Form4ShowsEveryCounterAndF6SavesTheChangedOnesAndTheYear) {
    QPointer<TForm4> f = show(new TForm4);
    grabIfAsked(f, "TForm4");
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Numery:"));
    for (const Counter& c : kCounters) {
        QLineEdit* e = f->field(QString::fromLatin1(c.column));
        ASSERT_TRUE(e) << c.column;
        EXPECT_EQ(e->isEnabled(), c.editable) << c.column;
        EXPECT_EQ(captionOf(f, e), c.label().replace(QLatin1String("\r\n"), QLatin1String("\n"))) << c.column;
    }
    for (const char* disabled : {"fa", "korekta", "kierowca", "koszt", "towar"})
        EXPECT_FALSE(f->field(QString::fromLatin1(disabled))->isEnabled()) << disabled;
    EXPECT_EQ(f->field(QStringLiteral("dowod"))->text(), QStringLiteral("12"));
    EXPECT_EQ(f->field(QStringLiteral("fa"))->text(), QStringLiteral("31"));
    QLineEdit* rok = f->field(QStringLiteral("rok"));
    EXPECT_EQ(captionOf(f, rok), QStringLiteral("Otwarty rok obrachunkowy:"));
    EXPECT_EQ(rok->text(), QStringLiteral("2026"));
    EXPECT_TRUE(rok->isReadOnly());  // not the administrator

    // Tab walks the enabled fields in order; typed digits replace the counter; F6 saves and closes.
    f->field(QStringLiteral("kontr"))->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->field(QStringLiteral("receptura")));  // towar, kierowca, koszt skipped
    retype(f->field(QStringLiteral("dowod")), QStringLiteral("50x"));
    EXPECT_EQ(f->field(QStringLiteral("dowod"))->text(), QStringLiteral("50"));  // digits only
    {  // meanwhile another workstation draws a production-order number
        store::Transaction tx;
        drawNumber(QStringLiteral("prd"));
        tx.commit();
    }
    QTest::keyClick(f->field(QStringLiteral("dowod")), Qt::Key_F6);
    ASSERT_TRUE(closes(f));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(counter("dowod"), 50);
    EXPECT_EQ(counter("prd"), 2);  // not set back by the form
    EXPECT_EQ(run().rok, 2026);
    delete f;
}

TEST_F(NumberingFormsTest, TheAdministratorChangesTheYearAndF7Discards) {
    run().uzytkownik = QStringLiteral("ADMINISTRATOR");
    QPointer<TForm4> f = show(new TForm4);
    QLineEdit* rok = f->field(QStringLiteral("rok"));
    EXPECT_FALSE(rok->isReadOnly());
    retype(rok, QStringLiteral("27"));
    QTest::keyClick(rok, Qt::Key_F6);  // not a year: refused, the form stays on the field
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), rok);
    retype(rok, QStringLiteral("2027"));
    QTest::keyClick(rok, Qt::Key_F6);
    ASSERT_TRUE(closes(f));
    EXPECT_EQ(run().rok, 2027);
    EXPECT_EQ(scalar(QStringLiteral("SELECT rok FROM tarn.numery")).toString(), QStringLiteral("2027"));
    delete f;

    QPointer<TForm4> g = show(new TForm4);
    retype(g->field(QStringLiteral("kontr")), QStringLiteral("1"));
    QTest::keyClick(g->field(QStringLiteral("kontr")), Qt::Key_F7);
    ASSERT_TRUE(closes(g));
    EXPECT_EQ(counter("kontr"), 10001);
    delete g;
}

TEST_F(NumberingFormsTest, AnEmptyTableGetsItsRowFromTheForm) {
    exec(QStringLiteral("DELETE FROM tarn.numery"));
    QPointer<TForm4> f = show(new TForm4);
    EXPECT_TRUE(f->field(QStringLiteral("dowod"))->text().isEmpty());
    EXPECT_EQ(f->field(QStringLiteral("rok"))->text(), QStringLiteral("2026"));  // the open year
    retype(f->field(QStringLiteral("dowod")), QStringLiteral("7"));
    QTest::keyClick(f->field(QStringLiteral("dowod")), Qt::Key_F6);
    ASSERT_TRUE(closes(f));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.numery")).toInt(), 1);
    EXPECT_EQ(counter("dowod"), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT rok FROM tarn.numery")).toString(), QStringLiteral("2026"));
    delete f;
}

TEST_F(NumberingFormsTest, SeriesListAddsChangesAndDeletesThroughTheEditor) {
    QPointer<TForm4> f = show(new TForm4);
    f->seriesFaButton()->setFocus();
    QTest::keyClick(f->seriesFaButton(), Qt::Key_Space);
    QPointer<TForma147> list = opened<TForma147>(f);
    ASSERT_TRUE(list);
    EXPECT_EQ(QApplication::activeModalWidget(), list.data());  // the numbering form waits
    grabIfAsked(list, "TForma147");
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Specyfikacja numeracji dokumentów FA-VAT"));
    EXPECT_EQ(list->rowCount(), 2);  // FA only
    const auto* model = list->grid()->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!list->grid()->isColumnHidden(c)) headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Typ [dokum.]"), QStringLiteral("Kolejny numer [dokum.]"),
                                    QStringLiteral("Separator dzielący [dokum.]")}));

    // F4: a new series FA "SKL" from 1.
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TForma148> ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    grabIfAsked(ed, "TForma148");
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("Dodanie / Modyfikacja danych"));
    EXPECT_EQ(QApplication::focusWidget(), ed->typ());
    QTest::keyClick(ed->typ(), Qt::Key_F6);  // nothing chosen
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.back().text, QStringLiteral("Określ typ dokumentu !!!"));
    QTest::keyClick(ed->typ(), Qt::Key_Down);
    EXPECT_EQ(ed->typ()->currentText(), QStringLiteral("FA"));
    QTest::keyClick(ed->typ(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ed->numer());
    QTest::keyClick(ed->numer(), Qt::Key_F6);  // no number
    EXPECT_EQ(boxes_.back().text, QStringLiteral("Numer dokumentu nie może być równy ZERO !!!"));
    EXPECT_EQ(QApplication::focusWidget(), ed->numer());
    QTest::keyClicks(ed->numer(), QStringLiteral("1"));
    QTest::keyClick(ed->numer(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SKL"));
    QTest::keyClick(ed->separator(), Qt::Key_F6);
    ASSERT_TRUE(closes(ed));
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->current(QStringLiteral("separator")).toString(), QStringLiteral("SKL"));

    // The same separator again is refused, the editor stays on the separator, nothing is added.
    boxes_.clear();
    QApplication::setActiveWindow(list);
    QTest::keyClick(list->grid(), Qt::Key_F4);
    ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    ed->typ()->setCurrentIndex(0);
    ed->numer()->setText(QStringLiteral("5"));
    ed->separator()->setText(QStringLiteral("SKL"));
    QTest::keyClick(ed->separator(), Qt::Key_F6);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.back().text, QStringLiteral("Taki separator dokumentu już istnieje !!!"));
    EXPECT_EQ(QApplication::focusWidget(), ed->separator());
    QTest::keyClick(ed->separator(), Qt::Key_F7);
    ASSERT_TRUE(closes(ed));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.numery_fa WHERE separator = 'SKL'")).toInt(), 1);

    // F5 on SKL: only the number can be changed.
    QApplication::setActiveWindow(list);
    list->grid()->setFocus();
    QTest::keyClick(list->grid(), Qt::Key_F5);
    ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    EXPECT_FALSE(ed->typ()->isEnabled());
    EXPECT_TRUE(ed->separator()->isReadOnly());
    EXPECT_EQ(ed->separator()->text(), QStringLiteral("SKL"));
    EXPECT_EQ(QApplication::focusWidget(), ed->numer());
    QTest::keyClicks(ed->numer(), QStringLiteral("40"));  // replaces the selected number
    QTest::keyClick(ed->numer(), Qt::Key_F6);
    ASSERT_TRUE(closes(ed));
    EXPECT_EQ(seriesCounter(QStringLiteral("FA"), QStringLiteral("SKL")), 40);
    EXPECT_EQ(list->current(QStringLiteral("numer")).toLongLong(), 40);

    // F9 on SYSTEM: refused before any question; on SKL: the question, then the row goes.
    boxes_.clear();
    QApplication::setActiveWindow(list);
    list->grid()->setFocus();
    ASSERT_TRUE(list->locate(QStringLiteral("separator"), QStringLiteral("SYSTEM")));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(boxes_[0].text, QStringLiteral("To jest ustawienie systemowe ! - Nie można usunąć tej pozycji !!!"));
    EXPECT_EQ(list->rowCount(), 3);
    ASSERT_TRUE(list->locate(QStringLiteral("separator"), QStringLiteral("SKL")));
    answer_ = false;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes_[1].title, QStringLiteral("UWAGA - USUWANIE !!!"));
    EXPECT_EQ(boxes_[1].text, QStringLiteral("Czy na pewno usunąć ten wpis z tabeli ?!"));
    EXPECT_EQ(list->rowCount(), 3);
    answer_ = true;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(seriesOf(QStringLiteral("FA")), (QStringList{QStringLiteral("SYSTEM"), QStringLiteral("MC")}));

    QTest::keyClick(list->grid(), Qt::Key_Escape);
    ASSERT_TRUE(closes(list));
    delete f;
}

TEST_F(NumberingFormsTest, DuplicateWarningRebuildsTheNumberAfterTheSeriesListAndSavesAgain) {
    QWidget invoiceForm;
    show(&invoiceForm);
    int saves = 0;
    const DuplicateInvoiceNumber dup(QStringLiteral("FA"), QStringLiteral("MC"), QStringLiteral("7/3/2024"), QDate(2024, 3, 5));
    QPointer<TForma149> w = TForma149::pokaz(&invoiceForm, dup, [&] { ++saves; });
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    grabIfAsked(w, "TForma149");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("UWAGA !!!"));
    EXPECT_EQ(QApplication::activeModalWidget(), w.data());
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Stwierdzono niezgodność w numeracji wystawianego\ndokumentu !!!")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Dokument o takim numerze już istnieje !!!")));
    EXPECT_EQ(w->typ()->text(), QStringLiteral("FA"));
    EXPECT_EQ(w->separator()->text(), QStringLiteral("MC"));
    EXPECT_EQ(w->numer()->text(), QStringLiteral("7/3/2024"));
    EXPECT_EQ(captionOf(w, w->numer()), QStringLiteral("Kolejny numer wg numerologii:"));

    // F5: the series list of FA; its counter of MC set to 9; leaving the list rebuilds the number.
    QTest::keyClick(w, Qt::Key_F5);
    QPointer<TForma147> list = opened<TForma147>(w);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->typ(), QStringLiteral("FA"));
    ASSERT_TRUE(list->locate(QStringLiteral("separator"), QStringLiteral("MC")));
    list->grid()->setFocus();
    QTest::keyClick(list->grid(), Qt::Key_F5);
    QPointer<TForma148> ed = opened<TForma148>(list);
    ASSERT_TRUE(ed);
    QTest::keyClicks(ed->numer(), QStringLiteral("9"));
    QTest::keyClick(ed->numer(), Qt::Key_F6);
    ASSERT_TRUE(closes(ed));
    QApplication::setActiveWindow(list);
    QTest::keyClick(list->grid(), Qt::Key_Escape);
    ASSERT_TRUE(closes(list));
    EXPECT_EQ(w->numer()->text(), QStringLiteral("9/3/2024"));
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
    EXPECT_EQ(saves, 1);
}

TEST_F(NumberingFormsTest, GapCheckFromTheMainWindowCommandFindsAndPrintsTheGaps) {
    for (const auto& [nr, date] : {std::pair{3, "2024-01-10"}, std::pair{4, "2024-01-12"}, std::pair{7, "2024-02-01"}})
        exec(QStringLiteral("INSERT INTO tarn.dok_fakt (numer, korekta, separator, nr_str, nrdlasep, data_w) "
                            "VALUES (:n, 'FA', 'SYSTEM', :s, :n, :d)"),
             {{QStringLiteral(":n"), nr}, {QStringLiteral(":s"), QStringLiteral("%1/2024").arg(nr)},
              {QStringLiteral(":d"), QString::fromLatin1(date)}});
    run().dataPracy = QDate(2024, 4, 15);
    base::insertDefaultPrinterSchemes();  // the first is a printer on LPT1
    QStringList started;
    const print::ProcessStarter previous = print::setProcessStarter([&](const QString& program, const QStringList& args, bool) {
        started << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        return true;
    });

    registerNumberingCommands();
    for (const char* c : {"numerologia", "braki_fa", "braki_kor"}) EXPECT_TRUE(ui::isLent(QString::fromLatin1(c))) << c;
    QMainWindow main;
    show(&main);
    ui::openLent(QStringLiteral("braki_fa"), &main);
    QPointer<TForma150> g = opened<TForma150>(&main);
    ASSERT_TRUE(g);
    grabIfAsked(g, "TForma150");
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Braki w numeracji dokumentów:"));
    EXPECT_EQ(g->typ()->text(), QStringLiteral("FA"));
    ASSERT_EQ(g->series()->count(), 2);
    EXPECT_EQ(g->series()->currentText(), QStringLiteral("SYSTEM"));  // the first preselected
    EXPECT_EQ(g->odJedynki()->text(), QStringLiteral("Dokumenty od numeru \"1\" ?"));
    QTest::keyClick(g->series(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), g->odJedynki());
    QTest::keyClick(g->odJedynki(), Qt::Key_Space);
    EXPECT_TRUE(g->odJedynki()->isChecked());

    // F2 runs the check and opens the print dialog for kind 29; its F2 prints on the first scheme.
    QTest::keyClick(g->odJedynki(), Qt::Key_F2);
    EXPECT_TRUE(boxes_.empty()) << (boxes_.empty() ? "" : boxes_[0].text.toStdString());
    std::vector<qint64> gaps;
    for (const Gap& gap : readGaps()) gaps.push_back(gap.nr);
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
    EXPECT_TRUE(file.readAll().contains("|     5   |      12-01-2024      |      01-02-2024      |"));
    ASSERT_EQ(started.size(), 1);  // sent to the first scheme's port through the print helper
    EXPECT_TRUE(started[0].contains(QStringLiteral("brakinr.txt"))) << started[0].toStdString();
    EXPECT_TRUE(g->isVisible());  // stays open for another series

    QApplication::setActiveWindow(g);
    QTest::keyClick(g, Qt::Key_Escape);
    ASSERT_TRUE(closes(g));
    print::setProcessStarter(previous);
}

}  // namespace
