// The contractor forms driven with keys: the chooser filters as the user types and hands the whole
// chosen contractor to its caller (Enter or F10), inactive contractors are not offered, a caller's
// refusal keeps it open (the salesman's editor, mode 11); the catalogue adds an own point of sale
// through the editor (refusals name and focus their field, the bank comes from the bank list),
// deletes after the question naming the contractor, finds by NIP; the editor refuses a NIP of
// letters and asks about another's code and a wrong check digit; the bank list deletes an unused
// account; the editor filled with a real shop shows every caption whole.
#include "catalog/contractors.h"
#include "catalog/forms/bank_editor.h"
#include "catalog/forms/bank_list.h"
#include "catalog/forms/commands.h"
#include "catalog/forms/contractor_editor.h"
#include "catalog/forms/contractor_list.h"
#include "catalog/forms/contractor_nip_search.h"
#include "catalog/forms/contractor_salesman_editor.h"
#include "catalog_fixture.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using catalog_test::CatalogTest;
using test_support::activate;
using test_support::typeKeys;

namespace {

// Adds a contractor in Kraków with prices on (czy_ceny 1), active unless aktywny is 0. wlasny 1 is
// an ordinary contractor and 0 an own point of sale, as the ordinary and own lists read them.
void addContractor(qint64 numer, const char* kkod, const char* nazwa1, const char* nip, int aktywny = 1, int wlasny = 1) {
    test_support::addContractor(numer, QString::fromUtf8(kkod), QString::fromUtf8(nazwa1),
                                {{u"nip"_s, QString::fromUtf8(nip)},
                                 {u"aktywny"_s, aktywny},
                                 {u"wlasny"_s, wlasny},
                                 {u"miasto"_s, u"Kraków"_s},
                                 {u"czy_ceny"_s, 1}});
}

// Each test starts with five contractors: 10001, 10002 and 10004 active and ordinary, 10003
// inactive, and 10005 an own point of sale without a NIP. The kontr counter is moved to 10006, the
// next free number, so a new contractor gets 10006 and the counter then reads 10007. caller_ is
// the visible parent the forms open over.
class ContractorFormsTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        // The global run state is copied before szukaj and czyfraza are changed, and TearDown puts
        // it back so no later test inherits them. With szukaj 'N' the lists search and sort by
        // name, as the chooser's label and row order show; the deletion test switches to 'I' and
        // gets numeric order.
        saved_ = base::run();
        base::run().szukaj = QLatin1Char('N');
        base::run().czyfraza = false;
        addContractor(10001, "SPOLEM", "PSS Społem Kraków", "676-000-11-22");
        addContractor(10002, "ZABKA", "Sklep Żabka", "123-456-78-90");
        addContractor(10003, "SKLEPNA", "Sklep nieaktywny", "123-999-00-00", 0);
        addContractor(10004, "LEW", "Sklep Lewiatan", "991-234-56-78");
        addContractor(10005, "PW1", "Sklep firmowy Rynek", "", 1, 0);
        setCounter("kontr", 10006);
        caller_ = new QWidget;
        caller_->resize(300, 200);
        caller_->show();
    }
    void TearDown() override {
        // Deleting caller_ first also deletes, by Qt's parent rule, any form still parented to it,
        // before the run state is restored.
        delete caller_;
        base::run() = saved_;
    }
    // The contractor chooser as the documents of the other subsystems open it.
    TForm2* chooser(int mode, int which, ui::ChooserCallback onChosen) {
        // Registers the catalogue's commands, then opens the lent contractor chooser. which picks
        // ordinary, own or all contractors and mode picks the document the chooser serves;
        // together they decide the rows offered. The qobject_cast gives null if the opened form is
        // not a TForm2.
        catalog::registerCommands();
        return qobject_cast<TForm2*>(ui::openLentChooser(ui::lent::kContractors, caller_, mode, std::move(onChosen),
                                                         {{u"which"_s, which}}));
    }
    // Collects numer of each row in display order, so comparisons check the order as well as which
    // rows are there.
    static QList<qint64> shown(const ui::ListForm* list) {
        QList<qint64> out;
        for (int i = 0; i < list->rowCount(); ++i) out << list->rows().value(i, u"numer"_s).toLongLong();
        return out;
    }

    // messages_ records each box as "title|text". boxes_ and answer_ are references into it and
    // are declared after it, so messages_ is built before they bind.
    test_support::MessageBoxes messages_;  // answers questions with answer_
    QStringList& boxes_ = messages_.shown;
    bool& answer_ = messages_.answer;
    QWidget* caller_ = nullptr;
    base::RunState saved_;
};

TEST_F(ContractorFormsTest, ChooserFiltersAsTypedAndHandsTheWholeContractorToItsCaller) {
    QSqlRecord chosen;
    // The callback gets the chosen record and returns true to accept it, which lets the chooser
    // close.
    QPointer<TForm2> list = chooser(catalog::contractor_mode::kDeliveryNote, catalog::kContractorsOrdinary, [&](const QSqlRecord& r) {
        chosen = r;
        return true;
    });
    activate(list);
    EXPECT_EQ(list->windowTitle(), u"WYBIERZ POZYCJĘ !!! - Katalog kontrahentów"_s);
    EXPECT_EQ(list->searchLabel()->text(), u"Szukaj wg nazwy:"_s);
    EXPECT_FALSE(list->deleteButton()->isVisible());
    EXPECT_TRUE(list->chooseButton()->isEnabled());
    // Ordered by name; the inactive contractor and the own point of sale are not offered.
    EXPECT_EQ(shown(list), (QList<qint64>{10001, 10004, 10002}));
    // Keys typed into the grid go to the search edit and filter case aside: "sklep ż" keeps only
    // Sklep Żabka. Backspace leaves "sklep ", which matches Lewiatan and Żabka in name order.
    typeKeys(list->grid(), u"sklep ż"_s);
    EXPECT_EQ(list->searchEdit()->text(), u"sklep ż"_s);
    EXPECT_EQ(shown(list), QList<qint64>{10002});
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    EXPECT_EQ(shown(list), (QList<qint64>{10004, 10002}));
    // The current row starts at the first, 10004, so Down moves to 10002 before Enter chooses it.
    QTest::keyClick(list->grid(), Qt::Key_Down);
    QTest::keyClick(list->grid(), Qt::Key_Return);
    // The chooser is destroyed through the event loop after choosing, so the test waits up to 2000
    // ms for the QPointer to clear rather than checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(chosen.value(u"numer"_s).toLongLong(), 10002);
    EXPECT_EQ(chosen.value(u"nip"_s).toString(), u"123-456-78-90"_s);  // the whole row
    EXPECT_EQ(chosen.value(u"miasto"_s).toString(), u"Kraków"_s);

    // F10 chooses as Enter does; the own points of sale for an internal release.
    list = chooser(catalog::contractor_mode::kInternalRelease, catalog::kContractorsOwn, [&](const QSqlRecord& r) {
        chosen = r;
        return true;
    });
    activate(list);
    EXPECT_EQ(list->windowTitle(), u"WYBIERZ POZYCJĘ !!! - Katalog własnych punktów sprzedaży"_s);
    // Only 10005 has wlasny 0. F10 takes the first row, which is current when the list opens.
    EXPECT_EQ(shown(list), QList<qint64>{10005});
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(chosen.value(u"kkod"_s).toString(), u"PW1"_s);
}

// Salesman 70002 already has 10001 (share 3), the first row of the chooser that the editor's
// contractor button opens. Choosing it is refused with kMsgKontrahentNaLiscie and the chooser
// stays up. Typing "sklep l" then narrows the list to Lewiatan, and the editor takes that choice.
// Saving with F6 and no share is refused and focuses the share edit. "2,5", written with a decimal
// comma, is stored as 2.5.
TEST_F(ContractorFormsTest, SalesmanEditorRefusesAContractorAlreadyOnTheListAndSavesTheShare) {
    store::exec(u"INSERT INTO tarn.kontrhand (khandl, kindeks, procent) VALUES (70002, 10001, 3)"_s);
    auto* ed = new TForma120(caller_, catalog::Salesman{70002, u"Jan"_s, u"Kowalski"_s});
    QPointer<TForma120> guard = ed;
    ui::openModal(ed);
    activate(ed);
    ed->contractorButton()->click();
    // The chooser opens as a child of the editor, so findChild finds it.
    QPointer<TForm2> list = ed->findChild<TForm2*>();
    ASSERT_TRUE(list);
    activate(list);
    EXPECT_EQ(list->rows().value(0, u"numer"_s).toLongLong(), 10001);
    QTest::keyClick(list->grid(), Qt::Key_Return);
    EXPECT_EQ(boxes_, QStringList{u"UWAGA !!!|"_s + QString::fromUtf8(catalog::kMsgKontrahentNaLiscie)});
    ASSERT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    typeKeys(list->grid(), u"sklep l"_s);
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(ed->contractor(), 10004);
    EXPECT_TRUE(ed->contractorLabel()->text().contains(u"Sklep Lewiatan"_s));
    activate(ed);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), u"UWAGA !!!|"_s + QString::fromUtf8(catalog::kMsgProcentZero));
    EXPECT_TRUE(ed->shareEdit()->hasFocus());
    QApplication::processEvents();  // entering the field selected its text
    // Because the text is selected, the typed share replaces it instead of being added after it.
    typeKeys(ed->shareEdit(), u"2,5"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    // A save that succeeds closes and destroys the editor, which guard watches.
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 2000));
    EXPECT_DOUBLE_EQ(store::scalar(u"SELECT procent FROM tarn.kontrhand WHERE kindeks = 10004"_s).toDouble(), 2.5);
}

// Bank 1 gives the editor's bank button something to choose. Opened directly rather than as a
// chooser, the own-points list works as a catalogue: choosing is disabled and deleting is shown.
TEST_F(ContractorFormsTest, OwnPointsCatalogueAddsAPointThroughTheEditor) {
    store::exec(u"INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES "
                               "(1, 'PKO', 'PKO Bank Polski', '12 1020 2892 0000 5102 0123 4567')"_s);
    auto* list = new TForm2(caller_, catalog::kContractorsOwn);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(list->captionLabel()->text(), u"Katalog własnych punktów sprzedaży"_s);
    EXPECT_FALSE(list->chooseButton()->isEnabled());  // the catalogue chooses nothing
    EXPECT_TRUE(list->deleteButton()->isVisible());
    // F4 opens an empty editor numbered from the counter (10006), with aktywny and czy_ceny
    // ticked, dostawca not ticked, and cash payment. openEditor returns that editor.
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TForm3> ed = qobject_cast<TForm3*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    EXPECT_EQ(ed->edit(u"numer"_s)->text(), u"10006"_s);
    EXPECT_TRUE(ed->check(u"aktywny"_s)->isChecked());
    EXPECT_TRUE(ed->check(u"czy_ceny"_s)->isChecked());
    EXPECT_FALSE(ed->check(u"dostawca"_s)->isChecked());
    EXPECT_EQ(ed->paymentBox()->currentText(), u"GOTÓWKA"_s);
    // Each F6 shows one refusal, in a fixed order: code before name. Each refusal names and
    // focuses its field. boxes_.value(n) is the nth box shown.
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|"_s + QString::fromUtf8(catalog::kMsgBrakSkrotu));
    EXPECT_TRUE(ed->edit(u"kkod"_s)->hasFocus());
    typeKeys(ed->edit(u"kkod"_s), u"PW2"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), u"UWAGA !!!|"_s + QString::fromUtf8(catalog::kMsgBrakNazwy));
    EXPECT_TRUE(ed->edit(u"nazwa1"_s)->hasFocus());
    typeKeys(ed->edit(u"nazwa1"_s), u"Sklep firmowy Dworcowa"_s);
    // Index 1 of the payment box is stored as sposob 1, which is checked after the save.
    ed->paymentBox()->setCurrentIndex(1);  // PRZELEW
    ed->edit(u"ile_dni"_s)->setText(u"14"_s);

    // The bank list opens as the editor's child. Enter on its only row picks bank 1, and the label
    // shows the code and the name joined by " - ".
    ed->bankButton()->click();
    QPointer<TfBankiLista> banks = ed->findChild<TfBankiLista*>();
    ASSERT_TRUE(banks);
    activate(banks);
    QTest::keyClick(banks->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return banks.isNull(); }, 2000));
    EXPECT_EQ(ed->bankLabel()->text(), u"PKO - PKO Bank Polski"_s);

    activate(ed);
    // After the save the catalogue moves to the new row and shows its status. The counter has
    // moved from 10006 to 10007. The stored row has wlasny 0 from the own list, plus bid 1 and
    // bkod PKO copied from the chosen bank.
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(list->current(u"numer"_s).toLongLong(), 10006);
    EXPECT_EQ(list->statusLabel()->text(), u"AKTYWNY"_s);
    EXPECT_EQ(counter("kontr"), 10007);
    const catalog::Contractor k = *catalog::readContractor(10006);
    EXPECT_EQ(k.number(u"wlasny"_s), 0);
    EXPECT_EQ(k.text(u"nazwa1"_s), u"Sklep firmowy Dworcowa"_s);
    EXPECT_EQ(k.number(u"sposob"_s), 1);
    EXPECT_EQ(k.number(u"ile_dni"_s), 14);
    EXPECT_EQ(k.number(u"bid"_s), 1);
    EXPECT_EQ(k.text(u"bkod"_s), u"PKO"_s);
    delete list;
}

// The point-of-sale link lends the window of an own point's connection settings: it gets the
// point's settings and hands the new ones back, which are saved with the point.
TEST_F(ContractorFormsTest, AnOwnPointsPosSettingsComeBackFromTheLentWindow) {
    // A new own point, not yet saved, with 10006 proposed. The inner block shows that the
    // point-of-sale button is disabled before anything is lent under kPosSettings; the stack
    // editor is destroyed at the end of the block.
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOwn);
    {
        TForm3 withoutLink(caller_, k);
        EXPECT_FALSE(withoutLink.posButton()->isEnabled());
    }
    catalog::PosConnection given;
    // The lent opener records the settings the editor passes under "settings", replies at once
    // through onDone with changed ones, and opens no window (it returns nullptr).
    ui::lendForm(ui::lent::kPosSettings, ui::FormOpener([&](const ui::FormRequest& r) -> QDialog* {
                     given = r.args.value(u"settings"_s).value<catalog::PosConnection>();
                     catalog::PosConnection saved = given;
                     saved.iODBC = 1;
                     saved.iSQLserw = u"KASA\\NOVIX"_s;
                     saved.iSQLbaza = u"SKLEP2"_s;
                     r.onDone(QVariant::fromValue(saved));
                     return nullptr;
                 }));
    // iSQLbaza "STARA" lets the test see that the editor hands over the contractor's current
    // settings.
    k.set(u"iSQLbaza"_s, u"STARA"_s);
    QPointer<TForm3> ed = new TForm3(caller_, k);
    ui::openModal(ed);
    activate(ed);
    ASSERT_TRUE(ed->posButton()->isEnabled());
    ed->posButton()->click();
    EXPECT_EQ(given.iSQLbaza, u"STARA"_s);
    typeKeys(ed->edit(u"kkod"_s), u"PW3"_s);
    typeKeys(ed->edit(u"nazwa1"_s), u"Sklep firmowy Rynek 2"_s);
    // Saving stores the returned settings with the point, which gets 10006, the counter's number;
    // posConnectionOf reads them back from the stored row. If the wait times out, the recorded
    // boxes show what held the editor open.
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000)) << boxes_.join(u'\n').toStdString();
    const catalog::PosConnection stored = catalog::posConnectionOf(*catalog::readContractor(10006));
    EXPECT_EQ(stored.iODBC, 1);
    EXPECT_EQ(stored.iSQLserw, u"KASA\\NOVIX"_s);
    EXPECT_EQ(stored.iSQLbaza, u"SKLEP2"_s);
}

// An invoice names 10001, so its deletion is refused. szukaj 'I' orders the catalogue by number,
// and catalogue mode also shows the inactive 10003.
TEST_F(ContractorFormsTest, CatalogueDeletesAfterTheQuestionAndShowsInactiveInRed) {
    store::exec(u"INSERT INTO tarn.dok_fakt (numer, nr_kontr) VALUES (1, 10001)"_s);
    base::run().szukaj = QLatin1Char('I');
    auto* list = new TForm2(caller_, catalog::kContractorsOrdinary);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(shown(list), (QList<qint64>{10001, 10002, 10003, 10004}));
    ASSERT_TRUE(list->locate(u"numer"_s, 10003));
    EXPECT_EQ(list->statusLabel()->text(), u"NIEAKTYWNY"_s);
    // Row 2 is 10003, drawn with a dark red foreground; row 0, the active 10001, has no foreground
    // role.
    const QModelIndex cell = list->grid()->model()->index(2, 0);
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xc0, 0x00, 0x00));
    EXPECT_FALSE(list->grid()->model()->index(0, 0).data(Qt::ForegroundRole).isValid());

    // Answering no leaves 10003 in place; the second F9, answered yes, deletes it. boxes_.value(0)
    // is the question of the declined first press; both presses ask the same text.
    answer_ = false;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_TRUE(catalog::contractorExists(10003));
    answer_ = true;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    // The question names the contractor it deletes.
    EXPECT_EQ(boxes_.value(0), u"UWAGA - USUWANIE DANYCH !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                              "Kontrahent „Sklep nieaktywny” (kod SKLEPNA, indeks 10003)"_s);
    EXPECT_FALSE(catalog::contractorExists(10003));
    EXPECT_EQ(shown(list), (QList<qint64>{10001, 10002, 10004}));

    // Named by an invoice: refused with the reason.
    ASSERT_TRUE(list->locate(u"numer"_s, 10001));
    // The refusal names the contractor and lists the data that use it, here the invoice, as
    // "faktury VAT".
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_TRUE(boxes_.last().startsWith(
        u"UWAGA !!!|Nie można usunąć: kontrahent „PSS Społem Kraków” (kod SPOLEM, indeks 10001) - występuje w danych:"_s));
    EXPECT_TRUE(boxes_.last().contains(u"faktury VAT"_s));
    EXPECT_TRUE(catalog::contractorExists(10001));
    delete list;
}

// All contractors, in invoice mode. F2 opens the NIP search, which moves the list's current row as
// the text is typed. "123x" matches nothing and the search says so; Backspace brings 10002 back,
// and F10 in the search window chooses it and closes both windows.
TEST_F(ContractorFormsTest, NipSearchMovesTheListToTheFirstContractorWhoseNipBeginsWithTheText) {
    QSqlRecord chosen;
    QPointer<TForm2> list = chooser(catalog::contractor_mode::kInvoice, catalog::kContractorsAll, [&](const QSqlRecord& r) {
        chosen = r;
        return true;
    });
    activate(list);
    QTest::keyClick(list->grid(), Qt::Key_F2);
    QPointer<TForma110> nip = list->nipSearch();
    ASSERT_TRUE(nip);
    activate(nip);
    typeKeys(nip->nipEdit(), u"123"_s);
    EXPECT_EQ(list->current(u"numer"_s).toLongLong(), 10002);  // not 10004, whose NIP only contains it
    EXPECT_TRUE(nip->foundLabel()->text().startsWith(u"Sklep Żabka"_s));
    typeKeys(nip->nipEdit(), u"x"_s);
    EXPECT_EQ(nip->foundLabel()->text(), u"Nie znaleziono kontrahenta !!!"_s);
    QTest::keyClick(nip->nipEdit(), Qt::Key_Backspace);
    QTest::keyClick(nip, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_TRUE(nip.isNull());
    EXPECT_EQ(chosen.value(u"numer"_s).toLongLong(), 10002);
}

// The editor filled with a real shop: every caption and button shows its whole text. With
// ROGAL_SHOTS set, the editor is saved there as contractor_editor.png.
TEST_F(ContractorFormsTest, EditorRefusesANipOfLettersAndAsksAboutAnotherContractorsCodeAndACheckDigit) {
    // Refusals are checked before questions: with a NIP of the right shape but a wrong check
    // digit, a lettered account is still refused first. With a code that belongs to 10001,
    // answering no shows only the code question, keeps the editor at the code and writes nothing.
    // Answering yes shows the code question again (box 3) and then the check-digit question (box
    // 4), and the record is saved as typed.
    auto* ed = new TForm3(caller_, *catalog::readContractor(10002));
    ui::openModal(ed);
    activate(ed);
    ed->edit(u"nip"_s)->setText(u"abc-123"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), u"UWAGA !!!|"_s + QString::fromUtf8(catalog::kMsgNipZnaki));
    EXPECT_TRUE(ed->edit(u"nip"_s)->hasFocus());
    ed->edit(u"konto"_s)->setText(u"abc"_s);
    ed->edit(u"nip"_s)->setText(u"526-025-02-75"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), u"UWAGA !!!|"_s + QString::fromUtf8(catalog::kMsgKontoZnaki));
    EXPECT_TRUE(ed->edit(u"konto"_s)->hasFocus());
    ed->edit(u"konto"_s)->clear();
    // The code of PSS Społem: "no" leaves the editor open at the code, nothing saved.
    ed->edit(u"kkod"_s)->setText(u"SPOLEM"_s);
    answer_ = false;
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(2), u"UWAGA !!!|Taki kod już istnieje - kontrahent „PSS Społem Kraków” (kod SPOLEM, "
                                              "indeks 10001).\nZapisać mimo to?"_s);
    EXPECT_EQ(boxes_.size(), 3);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->edit(u"kkod"_s)->hasFocus());
    EXPECT_EQ(catalog::readContractor(10002)->text(u"kkod"_s), u"ZABKA"_s);
    // "Yes" to the code and to the check digit: saved as typed.
    answer_ = true;
    QPointer<TForm3> open = ed;
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_TRUE(boxes_.value(4).startsWith(u"UWAGA !!!|Numer NIP 526-025-02-75 ma błędną cyfrę kontrolną"_s));
    // After saving, the editor may be hidden rather than destroyed, so the wait accepts either and
    // the test deletes it itself; delete on a cleared QPointer deletes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull() || !open->isVisible(); }, 2000));
    EXPECT_EQ(catalog::readContractor(10002)->text(u"kkod"_s), u"SPOLEM"_s);
    EXPECT_EQ(catalog::readContractor(10002)->text(u"nip"_s), u"526-025-02-75"_s);
    delete open;
}

// Bank 1 is used by 10001 and bank 2 by nothing. F9 on bank 1 asks first and then refuses, giving
// a row count for each kind of data: kontrahenci (1).
TEST_F(ContractorFormsTest, BankListDeletesAnAccountNobodyUsesAndSaysWhereOneIsUsed) {
    store::exec(u"INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES "
                               "(1, 'PKO', 'PKO Bank Polski', '61 1090 1014 0000 0712 1981 2874'), (2, 'ING', 'ING', '')"_s);
    store::exec(u"UPDATE tarn.kontrah SET bid = 1 WHERE numer = 10001"_s);
    auto* list = new TfBankiLista(caller_);
    ui::openModal(list);
    activate(list);
    EXPECT_TRUE(list->deleteButton()->isVisible());
    ASSERT_TRUE(list->locate(u"id"_s, 1));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_EQ(boxes_[0], u"UWAGA - USUWANIE DANYCH !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                        "Bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 0712 1981 2874)"_s);
    EXPECT_EQ(boxes_[1], u"UWAGA !!!|Nie można usunąć: bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 "
                                        "0712 1981 2874) - występuje w danych: kontrahenci (1) !!!"_s);
    EXPECT_EQ(list->rowCount(), 2);

    // The editor refuses an account of letters and asks about a code in use.
    QTest::keyClick(list->grid(), Qt::Key_F4);
    // A new bank with code "pko". The lettered account is refused first. With the account cleared,
    // the code counts as already used by PKO, case aside. Answered no, the focus returns to the
    // code, and F7 closes the editor with nothing added.
    QPointer<TfBankiDane> ed = qobject_cast<TfBankiDane*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    ed->kodEdit()->setText(u"pko"_s);
    ed->kontoEdit()->setText(u"abc"_s);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(2), u"UWAGA !!!|"_s + QString::fromUtf8(catalog::kMsgKontoZnaki));
    EXPECT_TRUE(ed->kontoEdit()->hasFocus());
    ed->kontoEdit()->clear();
    answer_ = false;
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_TRUE(boxes_.value(3).startsWith(u"UWAGA !!!|Taki kod już istnieje - bank „PKO Bank Polski”"_s));
    EXPECT_TRUE(ed->kodEdit()->hasFocus());
    QTest::keyClick(ed, Qt::Key_F7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull() || !ed->isVisible(); }, 2000));
    EXPECT_EQ(list->rowCount(), 2);

    // Bank 2 is unused, so answering yes deletes it from the list and from the table.
    answer_ = true;
    activate(list);
    ASSERT_TRUE(list->locate(u"id"_s, 2));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_FALSE(catalog::readBank(2).has_value());
    // When ROGAL_SHOTS is set, it names a folder where a picture of the list is saved.
    const QString dir = qEnvironmentVariable("ROGAL_SHOTS");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(list->grab().save(dir + u"/bank_list.png"_s));
    }
    delete list;
}

// An editor holding every field of a busy shop. platnik 10001 is shown as its number and that
// contractor's name, bid 2 as the bank's code and name, rabat 3.5 with two decimals as "3.50", and
// sposob 1 as PRZELEW.
TEST_F(ContractorFormsTest, EditorShowsARealShopWithEveryCaptionWhole) {
    store::exec(u"INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES "
                               "(2, 'BS-WIEL', 'Bank Spółdzielczy w Wieliczce', '86 8619 0005 2001 0012 3456 0001')"_s);
    catalog::Contractor k = *catalog::readContractor(10002);
    const QVariantMap values{
        {u"kkod"_s, u"ŻABKA12"_s},
        {u"nazwa1"_s, u"Sklep Spożywczo-Przemysłowy"_s},
        {u"nazwa2"_s, u"„U Grażyny” Grażyna Wójcik-Łęcka"_s},
        {u"nazwa3"_s, u"Delikatesy i pieczywo"_s},
        {u"ulica"_s, u"ul. Źródlana 17/3"_s},
        {u"kod"_s, u"32-020"_s},
        {u"miasto"_s, u"Wieliczka"_s},
        {u"TELEF1"_s, u"12 278 44 19"_s},
        {u"TELEF2"_s, u"601 234 567"_s},
        {u"TELEF3"_s, u"12 278 44 20"_s},
        {u"regon"_s, u"356789012"_s},
        {u"bank"_s, u"Bank Pekao S.A. I O/Wieliczka"_s},
        {u"konto"_s, u"45 1240 4650 1111 0000 5432 1098"_s},
        {u"UWAGA1"_s, u"Dostawa do 5:30, wejście od podwórza."_s},
        {u"UWAGA2"_s, u"Skrzynki zwrotne co piątek."_s},
        {u"osoba"_s, u"Grażyna Wójcik-Łęcka"_s},
        {u"kkn"_s, u"201-2-1"_s},
        {u"kkz"_s, u"202-2-1"_s},
        {u"sposob"_s, 1},
        {u"ile_dni"_s, 14},
        {u"transport"_s, 0},
        {u"rabat"_s, 3.5},
        {u"platnik"_s, 10001},
        {u"bid"_s, 2},
        {u"bkod"_s, u"BS-WIEL"_s},
        {u"czy_opak"_s, 1},
        {u"pl_dd"_s, 1},
    };
    for (auto it = values.cbegin(); it != values.cend(); ++it) k.set(it.key(), it.value());
    auto* ed = new TForm3(caller_, k);
    ui::openModal(ed);
    activate(ed);
    // adjustSize and the event pass lay the form out before any width is measured.
    ed->adjustSize();
    QApplication::processEvents();
    EXPECT_EQ(ed->payerLabel()->text(), u"10001 - PSS Społem Kraków"_s);
    EXPECT_EQ(ed->bankLabel()->text(), u"BS-WIEL - Bank Spółdzielczy w Wieliczce"_s);
    EXPECT_EQ(ed->edit(u"rabat"_s)->text(), u"3.50"_s);
    EXPECT_EQ(ed->paymentBox()->currentText(), u"PRZELEW"_s);
    // Each width is compared with what its text needs. A visible, non-wrapping label needs at
    // least its minimum size hint. A button needs its text without the '&' mnemonic marks, which
    // Qt does not draw, plus 8 px. A filled line edit needs its text's advance.
    for (QLabel* l : ed->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || !l->isVisible() || l->wordWrap()) continue;
        EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
    }
    for (QAbstractButton* b : ed->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 8) << b->text().toStdString();
    }
    for (QLineEdit* e : ed->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || e->text().isEmpty()) continue;
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text())) << e->objectName().toStdString();
    }
    const QString dir = qEnvironmentVariable("ROGAL_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(ed->grab().save(dir + u"/contractor_editor.png"_s));
    }
    delete ed;
}

}  // namespace
