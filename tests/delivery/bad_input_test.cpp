// Bad entries in the number fields of the delivery-note windows: the line form of a note being
// typed ("Ilość wydana:", "Ilość zwrócona:"), its price change ("F8 - CENA") and the line form of
// the "Specyfikacja" window of a saved note. Each is refused with its message and the cursor back in the
// field, nothing changes; a line of quantity 0 is asked about first.
#include "delivery/forms/note_entry.h"
#include "delivery/forms/note_line_editor.h"
#include "delivery/forms/note_specyfikacja.h"
#include "delivery/notes.h"
#include "delivery_fixture.h"
#include "support/bad_input.h"
#include "support/widgets.h"
#include "store/connection.h"
#include "ui/fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QPointer>
#include <QTest>

using namespace delivery_test;
using namespace Qt::StringLiterals;
using test_support::BadEntry;

namespace {

class NoteBadInputTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        addContractor(10001, u"LIPA"_s, u"Sklep Pod Lipą"_s);
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb wiejski"_s, 3.25, u"5"_s});
        main_.resize(900, 600);
        main_.show();
        // entry_ is parented to main_, so main_ would delete it too; TearDown deletes it first,
        // and because it is a QPointer it turns null if the form is already gone, where delete
        // does nothing.
        entry_ = new TForm11(&main_);
        entry_->pickContractor(10001);
        entry_->entry().addLine(*delivery::productForNote(u"20001"_s), {25, 2, true});
        entry_->linesChanged(0);
        entry_->show();
        // The line form the chosen contractor opens for the first line is not wanted here.
        QApplication::processEvents();
        // Closes every other visible top-level window, which removes the line form opened for the
        // first line; main_ and the note form stay.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main_ && w != entry_ && w->isVisible()) w->close();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete entry_;
        DeliveryTest::TearDown();
    }
    const delivery::NoteLine& line() const { return entry_->note().lines.at(0); }

    QWidget main_;
    QPointer<TForm11> entry_;
};

TEST_F(NoteBadInputTest, TheLineFormRefusesQuantitiesThatAreNotOneAndKeepsTheLine) {
    // Each message box shown is recorded in boxes.shown as its title and text joined by "|", as
    // the comparison in the zero-quantity test shows.
    test_support::MessageBoxes boxes;
    for (const QString& field : {u"ilosc"_s, u"zwrot"_s})
        for (const BadEntry& bad : test_support::badPositiveNumbers()) {
            // A new form for each bad entry, so each attempt starts from the line's stored values
            // and not from what the last one left in the field.
            auto* form = new TForm12(entry_, entry_->entry(), 0);
            form->show();
            // F6 is the key the form accepts on; the refusal has to happen there.
            test_support::expectRefused(form, field, bad, boxes, Qt::Key_F6);
            delete form;
            // Both quantities are checked after each entry, so a refusal in one field that still
            // wrote the other would show.
            EXPECT_EQ(line().ilosc, 25) << field.toStdString() << " " << bad.typed.toStdString();
            EXPECT_EQ(line().zwrot, 2);
        }
}

TEST_F(NoteBadInputTest, ThePriceChangeRefusesANegativePriceInsteadOfDroppingItsSign) {
    test_support::MessageBoxes boxes;
    std::vector<BadEntry> bad = test_support::badPositiveNumbers();
    // "-1.50" expects the negative-value message; if the sign were dropped, 1.50 would be accepted
    // as a price and cenaN would change.
    bad.push_back({u"-1.50"_s, QString::fromUtf8(ui::kMsgWartoscUjemna)});
    const double before = line().cenaN;
    for (const BadEntry& b : bad) {
        auto* form = new TfDDZmianaCenyPozycji(entry_, entry_->entry(), 0);
        form->show();
        test_support::expectRefused(form, u"cena"_s, b, boxes, Qt::Key_F6);
        delete form;
        EXPECT_EQ(line().cenaN, before) << b.typed.toStdString();
    }
}

TEST_F(NoteBadInputTest, ALineOfQuantityZeroIsAskedAboutAndKeptOnlyWhenConfirmed) {
    // Runs twice: first the question is answered no, then yes.
    for (const bool confirmed : {false, true}) {
        test_support::MessageBoxes boxes(confirmed);
        QPointer<TForm12> form = new TForm12(entry_, entry_->entry(), 0);
        // With WA_DeleteOnClose a confirmed form deletes itself on closing, and the QPointer then
        // reads null, which the wait below looks for.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        test_support::activate(form);
        test_support::retype(form->findChild<QLineEdit*>(u"ilosc"_s), u"0"_s);
        test_support::retype(form->findChild<QLineEdit*>(u"zwrot"_s), u"0"_s);
        QTest::keyClick(form, Qt::Key_F6);
        // Exactly one box: the question about quantity 0, with no refusal before it.
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.first(), u"UWAGA !!!|"_s + QString::fromUtf8(ui::kMsgZerowaIlosc));
        if (confirmed) {
            // The form closes through the event loop, so the test waits up to one second for it to
            // be gone before reading the line.
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 1000));
            EXPECT_EQ(line().ilosc, 0);
            EXPECT_EQ(line().zwrot, 0);
        } else {
            // When refused, the form stays open and the line keeps 25, so the test deletes the
            // form itself.
            EXPECT_TRUE(form && form->isVisible());
            EXPECT_EQ(line().ilosc, 25);
            delete form;
        }
    }
}

TEST_F(NoteBadInputTest, TheSavedNotesLineFormRefusesTheSameEntries) {
    test_support::MessageBoxes boxes;
    // Saved with ilosc 10 and zwrot 1; its row from tarn.poz_dowod and id_w are handed to TForm14
    // as the line being edited.
    const qint64 numer = saveNote(10001, {{u"20001"_s, 10, 1}});
    QSqlQuery q = store::exec(u"SELECT * FROM tarn.poz_dowod WHERE nr_dowodu = :n"_s, {{u":n"_s, numer}});
    ASSERT_TRUE(q.next());
    const QSqlRecord record = q.record();
    for (const QString& field : {u"ilosc"_s, u"zwrot"_s, u"cena"_s})
        for (const BadEntry& bad : test_support::badPositiveNumbers()) {
            auto* form = new TForm14(&main_, numer, record.value(u"id_w"_s).toLongLong(), record);
            form->show();
            form->findChild<QCheckBox*>(u"odswiez"_s)->setChecked(false);  // the price is typed
            test_support::expectRefused(form, field, bad, boxes, Qt::Key_F6);
            delete form;
        }
    // After all refused attempts the stored ilosc is still the 10 it was saved with.
    EXPECT_EQ(value(u"SELECT ilosc FROM tarn.poz_dowod WHERE nr_dowodu = :n"_s, {{u":n"_s, numer}}).toDouble(), 10);
}

}  // namespace
