// The company forms driven with keys: the company list TForma125 with its editor TForma126
// (a duplicate short name refused on F6, a new company saved, a name changed, the open company
// not deleted), the company chooser, the working-date form TForm33 and the year forms.
#include "shell/companies.h"
#include "shell/forms/company_chooser.h"
#include "shell/forms/company_editor.h"
#include "shell/forms/company_list.h"
#include "shell/forms/working_date.h"
#include "shell/forms/year_closing.h"
#include "shell/forms/year_opening.h"
#include "base/run_state.h"
#include "shell/years.h"
#include "store/aliases.h"
#include "base/config.h"
#include "store/connection.h"
#include "store/paths.h"
#include "base/startup_checks.h"
#include "support/fixture.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace shell;
using namespace base;
using store::exec;
using store::scalar;

namespace {

// One message passed to the handler set in SetUp, kept so that tests can check its kind, title and
// text.
struct Box {
    ui::MessageKind kind;
    QString title;
    QString text;
};

class CompanyFormsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        run() = RunState{};
        run().firma = u"DEMO"_s;
        run().rok = 2026;
        exec(u"INSERT INTO konfig.firmy (id, skrot, nazwa) VALUES (1, 'DEMO', 'Piekarnia Demo'), "
                            "(2, 'PIEK', 'Piekarnia Kowalski')"_s);
        // Every message goes here instead of to a dialog. The box is recorded and answer_ is
        // returned; tests set answer_ to false to decline a question.
        ui::setMessageHandler([this](ui::MessageKind k, const QString& title, const QString& text) {
            boxes_.push_back({k, title, text});
            return answer_;
        });
    }
    void TearDown() override {
        // A failed assertion may leave a form open: it must not take the next test's keys.
        QList<QPointer<QWidget>> left;
        // Pointers are collected first because deleting one window can delete others with it.
        // Their QPointer then turns null, and deleting null does nothing.
        for (QWidget* w : QApplication::topLevelWidgets()) left << w;
        for (const QPointer<QWidget>& w : left) delete w.data();
        // The handler captures this fixture, so it is removed before the fixture goes away.
        ui::setMessageHandler({});
    }
    // The captions of the grid's shown columns, left to right.
    static QStringList headers(QTableView* grid) {
        // Walks the header in visual order and maps each place to its logical column, skipping
        // hidden ones, so the captions come out as the user sees them.
        QStringList out;
        QHeaderView* h = grid->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                out << grid->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return out;
    }

    template <class F>
    static F* show(F* form) {
        // The form is shown, activated and waited on until exposed, so that key clicks reach it.
        // The result of the wait is not checked.
        form->show();
        QApplication::setActiveWindow(form);  // the offscreen platform does not activate it by itself
        (void)QTest::qWaitForWindowExposed(form);
        return form;
    }
    // Opens the editor with a key of the list and returns it.
    static TForma126* openEditor(TForma125* list, Qt::Key key) {
        // The editor is looked up among the list's children, so only an editor made with the list
        // as its parent is found. A key that opens none gives nullptr.
        QTest::keyClick(list->grid(), key);
        auto* ed = list->findChild<TForma126*>();
        return ed ? show(ed) : nullptr;
    }
    static int companies() { return scalar(u"SELECT COUNT(*) FROM konfig.firmy"_s).toInt(); }

    std::vector<Box> boxes_;
    bool answer_ = true;
};

TEST_F(CompanyFormsTest, F6RefusesADuplicateShortNameThenSavesANewCompany) {
    std::unique_ptr<TForma125> list(show(new TForma125));
    EXPECT_EQ(list->windowTitle(), u"Lista zarejestrowanych podmiotów gospodarczych"_s);
    // SetUp registered DEMO and PIEK, hence two rows.
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(headers(list->grid()), (QStringList{u"Skrót"_s, u"Pełna nazwa firmy"_s}));

    QPointer<TForma126> ed = openEditor(list.get(), Qt::Key_F4);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->windowTitle(), u"Wprowadzanie / Aktualizacja danych firmy"_s);
    // The editor offers 3, the id after 1 and 2.
    EXPECT_EQ(ed->numer()->text(), u"3"_s);
    ASSERT_EQ(QApplication::focusWidget(), ed->skrot());
    QTest::keyClicks(ed->skrot(), u"piek"_s);
    // The field upper-cases what is typed, so piek shows as PIEK.
    EXPECT_EQ(ed->skrot()->text(), u"PIEK"_s);
    QTest::keyClick(ed->skrot(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ed->nazwa());
    QTest::keyClicks(ed->nazwa(), u"Druga piekarnia"_s);
    QTest::keyClick(ed->nazwa(), Qt::Key_F6);
    // F6 with the clashing PIEK shows one box and saves nothing. The editor stays open with focus
    // back on skrot.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, kFirmaIstniejeMessage);
    ASSERT_TRUE(ed);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ed->skrot());
    EXPECT_EQ(companies(), 2);

    // The short name selected after the refusal is replaced by typing.
    QTest::keyClicks(ed->skrot(), u"nowa"_s);
    QTest::keyClick(ed->skrot(), Qt::Key_F6);
    // A saved editor closes and is deleted, which nulls the QPointer. No further box means there
    // was no refusal this time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(scalar(u"SELECT id || '|' || nazwa FROM konfig.firmy WHERE skrot = 'NOWA'"_s).toString(),
              u"3|Druga piekarnia"_s);
    EXPECT_TRUE(QFile::exists(
        store::databaseFileIn(store::Alias::Tarn, store::Paths::companyYearDir(u"NOWA"_s, 2026))));
    // The list reloads with the new company and makes its row current.
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->current(u"skrot"_s).toString(), u"NOWA"_s);
}

TEST_F(CompanyFormsTest, F5ChangesOnlyTheFullName) {
    std::unique_ptr<TForma125> list(show(new TForma125));
    // Down moves to the second row, PIEK with id 2.
    QTest::keyClick(list->grid(), Qt::Key_Down);
    QPointer<TForma126> ed = openEditor(list.get(), Qt::Key_F5);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->numer()->text(), u"2"_s);
    EXPECT_EQ(ed->skrot()->text(), u"PIEK"_s);
    // For an existing company skrot is read-only and focus starts on nazwa. selectAll lets the
    // typed text replace the old name.
    EXPECT_TRUE(ed->skrot()->isReadOnly());
    ASSERT_EQ(QApplication::focusWidget(), ed->nazwa());
    ed->nazwa()->selectAll();
    QTest::keyClicks(ed->nazwa(), u"Kowalski i Syn"_s);
    QTest::keyClick(ed->nazwa(), Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(scalar(u"SELECT skrot || '|' || nazwa FROM konfig.firmy WHERE id = 2"_s).toString(),
              u"PIEK|Kowalski i Syn"_s);
    EXPECT_EQ(list->current(u"nazwa"_s).toString(), u"Kowalski i Syn"_s);
}

TEST_F(CompanyFormsTest, F9RefusesTheOpenCompanyAndDeletesAnotherAfterTheQuestion) {
    std::unique_ptr<TForma125> list(show(new TForma125));
    QTest::keyClick(list->grid(), Qt::Key_F9);  // DEMO, the open company
    ASSERT_EQ(boxes_.size(), 1u);
    // The open company gets a plain message, not a question, and nothing is deleted.
    EXPECT_NE(boxes_[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes_[0].text, kFirmaOtwartaMessage);
    EXPECT_EQ(companies(), 2);

    QTest::keyClick(list->grid(), Qt::Key_Down);
    // Declining the question keeps the row. The box's title and text are still checked.
    answer_ = false;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes_[1].title, u"UWAGA !!! - USUWANIE !!!"_s);
    EXPECT_EQ(boxes_[1].text, kUsunFirmeQuestion);
    EXPECT_EQ(companies(), 2);
    answer_ = true;
    // Answering yes deletes PIEK from the register and from the grid.
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_EQ(companies(), 1);
    EXPECT_EQ(list->rowCount(), 1);
}

TEST_F(CompanyFormsTest, TheChooserGivesTheChosenCompanysDirectoryOrAsksForAChoice) {
    std::unique_ptr<TfWyborPodmiotu> f(show(new TfWyborPodmiotu));
    EXPECT_EQ(f->windowTitle(), u"Wybór podmiotu"_s);
    // Only PIEK is offered, since DEMO is the open company.
    ASSERT_EQ(f->lista()->count(), 1);
    EXPECT_EQ(f->lista()->currentItem()->text(), u"PIEK"_s);
    // clearSelection leaves the current item in place. The refusal with Wybierz podmiot !
    // therefore shows the form goes by the selection, and it gives no result.
    f->lista()->clearSelection();
    f->zatwierdz()->click();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, u"Wybierz podmiot !"_s);
    EXPECT_TRUE(f->wynik().isEmpty());
    f->lista()->setCurrentRow(0);
    f->lista()->setFocus();
    // Return on the selected row accepts the dialog. wynik is PIEK's directory for run().rok 2026.
    QTest::keyClick(f->lista(), Qt::Key_Return);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(f->wynik(), store::Paths::companyYearDir(u"PIEK"_s, 2026));
}

class WorkingDateFormTest : public CompanyFormsTest {
protected:
    void SetUp() override {
        CompanyFormsTest::SetUp();
        base::Konfig k = base::readKonfig();
        // rlicznikaf 1 is saved and the MC counter of FA starts at 9. The working date is 24 March
        // 2026, after a last run on 20 March.
        k.set(u"rlicznikaf"_s, 1);
        base::saveKonfig(k);
        exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) VALUES ('FA', 9, 'MC')"_s);
        run().ostatnieUruchomienie = QDate(2026, 3, 20);
        run().dataPracy = QDate(2026, 3, 24);
        run().system = SystemPracy::Dzien;
    }
    static int mcNumber() { return scalar(u"SELECT numer FROM tarn.numery_fa WHERE separator = 'MC'"_s).toInt(); }
};

TEST_F(WorkingDateFormTest, F6SetsTheDateAndAsksAboutTheInvoiceCounter) {
    QPointer<TForm33> f = show(new TForm33);
    // WA_DeleteOnClose makes closing delete the form, which the QPointer then shows as null.
    f->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(f->windowTitle(), u"Data pracy:"_s);
    EXPECT_EQ(f->kalendarz()->selectedDate(), QDate(2026, 3, 24));
    ASSERT_TRUE(f->kalendarz()->hasFocus() || f->kalendarz()->isAncestorOf(QApplication::focusWidget()));
    // Two weeks on: Tuesday 7 April.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(f->kalendarz()->selectedDate(), QDate(2026, 4, 7));
    EXPECT_EQ(run().dataPracy, QDate(2026, 3, 24));  // nothing before F6
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 2000));
    // F6 stores the date. Moving from March to April asks one question, and answer_ true sets the
    // MC counter from 9 to 1.
    EXPECT_EQ(run().dataPracy, QDate(2026, 4, 7));
    EXPECT_EQ(run().tabelaZamowien, u"zamowienia2"_s);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes_[0].title, base::licznikFaQuestionTitle());
    EXPECT_EQ(mcNumber(), 1);
}

TEST_F(WorkingDateFormTest, F7CancelsAndEnterOnADaySaves) {
    QPointer<TForm33> f = show(new TForm33);
    f->setAttribute(Qt::WA_DeleteOnClose);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // F7 closes without saving: the working date stays 24 March and no box appears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 2000));
    EXPECT_EQ(run().dataPracy, QDate(2026, 3, 24));
    EXPECT_TRUE(boxes_.empty());

    f = show(new TForm33);
    f->setAttribute(Qt::WA_DeleteOnClose);
    // The new form starts again from 24 March, so Right gives 25 March.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // like a double click on the day
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 2000));
    EXPECT_EQ(run().dataPracy, QDate(2026, 3, 25));
    EXPECT_TRUE(boxes_.empty());  // same month: no question
    // No question was asked, so the counter keeps 9.
    EXPECT_EQ(mcNumber(), 9);
}

TEST_F(CompanyFormsTest, TheYearFormsCloseTheYearRefuseASecondClosingAndOpenAYear) {
    QPointer<TForma96> zam = show(new TForma96);
    zam->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(zam->windowTitle(), u"Zamknięcie roku"_s);
    // The closing form offers the year after run().rok 2026.
    EXPECT_EQ(zam->findChild<QLabel*>(u"nowyRok"_s)->text(), u"2027"_s);
    // Alt+Z closes the year: the form goes away, kNowyRokMessage is shown and run().rok becomes
    // 2027.
    QTest::keyClick(zam, Qt::Key_Z, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zam.isNull(); }, 5000));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, kNowyRokMessage);
    EXPECT_EQ(run().rok, 2027);

    QPointer<TForma97> otw = show(new TForma97);
    otw->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(otw->windowTitle(), u"Otwarcie roku poprzedniego"_s);
    ASSERT_EQ(otw->lata()->count(), 2);
    // Both years are listed, with 2026 current at the start.
    EXPECT_EQ(otw->lata()->currentItem()->text(), u"2026"_s);
    QTest::keyClick(otw->lata(), Qt::Key_Down);  // 2027, the open year
    QTest::keyClick(otw, Qt::Key_O, Qt::AltModifier);  // a mnemonic clicks after a short animation
    (void)QTest::qWaitFor([&] { return boxes_.size() >= 2u; }, 2000);
    ASSERT_EQ(boxes_.size(), 2u);
    // Choosing the open year 2027 is refused with kTenSamRokMessage, and the form stays.
    EXPECT_EQ(boxes_[1].text, kTenSamRokMessage);
    ASSERT_TRUE(otw);
    QTest::keyClick(otw->lata(), Qt::Key_Up);
    // Back on 2026, Alt+O opens it: the form closes with kRokOtwartyMessage and run().rok returns
    // to 2026.
    QTest::keyClick(otw, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return otw.isNull(); }, 2000));
    EXPECT_EQ(boxes_[2].text, kRokOtwartyMessage);
    EXPECT_EQ(run().rok, 2026);

    zam = show(new TForma96);
    zam->setAttribute(Qt::WA_DeleteOnClose);
    QTest::keyClick(zam, Qt::Key_Z, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return boxes_.size() >= 4u; }, 2000);
    ASSERT_EQ(boxes_.size(), 4u);
    // Closing 2026 a second time is refused with kRokZamknietyMessage. The year stays 2026 and the
    // form stays open, so it is closed by hand.
    EXPECT_EQ(boxes_[3].text, kRokZamknietyMessage);
    ASSERT_TRUE(zam);
    EXPECT_EQ(zam->windowTitle(), u"Zamknięcie roku"_s);
    EXPECT_EQ(run().rok, 2026);
    zam->close();
}

}  // namespace
