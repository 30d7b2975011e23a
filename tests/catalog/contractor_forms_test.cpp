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

using catalog_test::CatalogTest;
using test_support::activate;
using test_support::typeKeys;

namespace {

void addContractor(qint64 numer, const char* kkod, const char* nazwa1, const char* nip, int aktywny = 1, int wlasny = 1) {
    test_support::addContractor(numer, QString::fromUtf8(kkod), QString::fromUtf8(nazwa1),
                                {{QStringLiteral("nip"), QString::fromUtf8(nip)},
                                 {QStringLiteral("aktywny"), aktywny},
                                 {QStringLiteral("wlasny"), wlasny},
                                 {QStringLiteral("miasto"), QStringLiteral("Kraków")},
                                 {QStringLiteral("czy_ceny"), 1}});
}

class ContractorFormsTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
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
        delete caller_;
        base::run() = saved_;
    }
    // The contractor chooser as the documents of the other subsystems open it.
    TForm2* chooser(int mode, int which, ui::ChooserCallback onChosen) {
        catalog::registerCommands();
        return qobject_cast<TForm2*>(ui::openLentChooser(ui::lent::kContractors, caller_, mode, std::move(onChosen),
                                                         {{QStringLiteral("which"), which}}));
    }
    static QList<qint64> shown(const ui::ListForm* list) {
        QList<qint64> out;
        for (int i = 0; i < list->rowCount(); ++i) out << list->rows().value(i, QStringLiteral("numer")).toLongLong();
        return out;
    }

    test_support::MessageBoxes messages_;  // answers questions with answer_
    QStringList& boxes_ = messages_.shown;
    bool& answer_ = messages_.answer;
    QWidget* caller_ = nullptr;
    base::RunState saved_;
};

TEST_F(ContractorFormsTest, ChooserFiltersAsTypedAndHandsTheWholeContractorToItsCaller) {
    QSqlRecord chosen;
    QPointer<TForm2> list = chooser(catalog::contractor_mode::kDeliveryNote, catalog::kContractorsOrdinary, [&](const QSqlRecord& r) {
        chosen = r;
        return true;
    });
    activate(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("WYBIERZ POZYCJĘ !!! - Katalog kontrahentów"));
    EXPECT_EQ(list->searchLabel()->text(), QStringLiteral("Szukaj wg nazwy:"));
    EXPECT_FALSE(list->deleteButton()->isVisible());
    EXPECT_TRUE(list->chooseButton()->isEnabled());
    // Ordered by name; the inactive contractor and the own point of sale are not offered.
    EXPECT_EQ(shown(list), (QList<qint64>{10001, 10004, 10002}));
    typeKeys(list->grid(), QStringLiteral("sklep ż"));
    EXPECT_EQ(list->searchEdit()->text(), QStringLiteral("sklep ż"));
    EXPECT_EQ(shown(list), QList<qint64>{10002});
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    EXPECT_EQ(shown(list), (QList<qint64>{10004, 10002}));
    QTest::keyClick(list->grid(), Qt::Key_Down);
    QTest::keyClick(list->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(chosen.value(QStringLiteral("numer")).toLongLong(), 10002);
    EXPECT_EQ(chosen.value(QStringLiteral("nip")).toString(), QStringLiteral("123-456-78-90"));  // the whole row
    EXPECT_EQ(chosen.value(QStringLiteral("miasto")).toString(), QStringLiteral("Kraków"));

    // F10 chooses as Enter does; the own points of sale for an internal release.
    list = chooser(catalog::contractor_mode::kInternalRelease, catalog::kContractorsOwn, [&](const QSqlRecord& r) {
        chosen = r;
        return true;
    });
    activate(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("WYBIERZ POZYCJĘ !!! - Katalog własnych punktów sprzedaży"));
    EXPECT_EQ(shown(list), QList<qint64>{10005});
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(chosen.value(QStringLiteral("kkod")).toString(), QStringLiteral("PW1"));
}

TEST_F(ContractorFormsTest, SalesmanEditorRefusesAContractorAlreadyOnTheListAndSavesTheShare) {
    store::exec(QStringLiteral("INSERT INTO tarn.kontrhand (khandl, kindeks, procent) VALUES (70002, 10001, 3)"));
    auto* ed = new TForma120(caller_, catalog::Salesman{70002, QStringLiteral("Jan"), QStringLiteral("Kowalski")});
    QPointer<TForma120> guard = ed;
    ui::openModal(ed);
    activate(ed);
    ed->contractorButton()->click();
    QPointer<TForm2> list = ed->findChild<TForm2*>();
    ASSERT_TRUE(list);
    activate(list);
    EXPECT_EQ(list->rows().value(0, QStringLiteral("numer")).toLongLong(), 10001);
    QTest::keyClick(list->grid(), Qt::Key_Return);
    EXPECT_EQ(boxes_, QStringList{QStringLiteral("UWAGA !!!|") + QString::fromUtf8(catalog::kMsgKontrahentNaLiscie)});
    ASSERT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    typeKeys(list->grid(), QStringLiteral("sklep l"));
    QTest::keyClick(list->grid(), Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_EQ(ed->contractor(), 10004);
    EXPECT_TRUE(ed->contractorLabel()->text().contains(QStringLiteral("Sklep Lewiatan")));
    activate(ed);
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), QStringLiteral("UWAGA !!!|") + QString::fromUtf8(catalog::kMsgProcentZero));
    EXPECT_TRUE(ed->shareEdit()->hasFocus());
    QApplication::processEvents();  // entering the field selected its text
    typeKeys(ed->shareEdit(), QStringLiteral("2,5"));
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 2000));
    EXPECT_DOUBLE_EQ(store::scalar(QStringLiteral("SELECT procent FROM tarn.kontrhand WHERE kindeks = 10004")).toDouble(), 2.5);
}

TEST_F(ContractorFormsTest, OwnPointsCatalogueAddsAPointThroughTheEditor) {
    store::exec(QStringLiteral("INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES "
                               "(1, 'PKO', 'PKO Bank Polski', '12 1020 2892 0000 5102 0123 4567')"));
    auto* list = new TForm2(caller_, catalog::kContractorsOwn);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(list->captionLabel()->text(), QStringLiteral("Katalog własnych punktów sprzedaży"));
    EXPECT_FALSE(list->chooseButton()->isEnabled());  // the catalogue chooses nothing
    EXPECT_TRUE(list->deleteButton()->isVisible());
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TForm3> ed = qobject_cast<TForm3*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    EXPECT_EQ(ed->edit(QStringLiteral("numer"))->text(), QStringLiteral("10006"));
    EXPECT_TRUE(ed->check(QStringLiteral("aktywny"))->isChecked());
    EXPECT_TRUE(ed->check(QStringLiteral("czy_ceny"))->isChecked());
    EXPECT_FALSE(ed->check(QStringLiteral("dostawca"))->isChecked());
    EXPECT_EQ(ed->paymentBox()->currentText(), QStringLiteral("GOTÓWKA"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), QStringLiteral("UWAGA !!!|") + QString::fromUtf8(catalog::kMsgBrakSkrotu));
    EXPECT_TRUE(ed->edit(QStringLiteral("kkod"))->hasFocus());
    typeKeys(ed->edit(QStringLiteral("kkod")), QStringLiteral("PW2"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), QStringLiteral("UWAGA !!!|") + QString::fromUtf8(catalog::kMsgBrakNazwy));
    EXPECT_TRUE(ed->edit(QStringLiteral("nazwa1"))->hasFocus());
    typeKeys(ed->edit(QStringLiteral("nazwa1")), QStringLiteral("Sklep firmowy Dworcowa"));
    ed->paymentBox()->setCurrentIndex(1);  // PRZELEW
    ed->edit(QStringLiteral("ile_dni"))->setText(QStringLiteral("14"));

    ed->bankButton()->click();
    QPointer<TfBankiLista> banks = ed->findChild<TfBankiLista*>();
    ASSERT_TRUE(banks);
    activate(banks);
    QTest::keyClick(banks->grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return banks.isNull(); }, 2000));
    EXPECT_EQ(ed->bankLabel()->text(), QStringLiteral("PKO - PKO Bank Polski"));

    activate(ed);
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000));
    EXPECT_EQ(list->current(QStringLiteral("numer")).toLongLong(), 10006);
    EXPECT_EQ(list->statusLabel()->text(), QStringLiteral("AKTYWNY"));
    EXPECT_EQ(counter("kontr"), 10007);
    const catalog::Contractor k = *catalog::readContractor(10006);
    EXPECT_EQ(k.number(QStringLiteral("wlasny")), 0);
    EXPECT_EQ(k.text(QStringLiteral("nazwa1")), QStringLiteral("Sklep firmowy Dworcowa"));
    EXPECT_EQ(k.number(QStringLiteral("sposob")), 1);
    EXPECT_EQ(k.number(QStringLiteral("ile_dni")), 14);
    EXPECT_EQ(k.number(QStringLiteral("bid")), 1);
    EXPECT_EQ(k.text(QStringLiteral("bkod")), QStringLiteral("PKO"));
    delete list;
}

// The point-of-sale link lends the window of an own point's connection settings: it gets the
// point's settings and hands the new ones back, which are saved with the point.
TEST_F(ContractorFormsTest, AnOwnPointsPosSettingsComeBackFromTheLentWindow) {
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOwn);
    {
        TForm3 withoutLink(caller_, k);
        EXPECT_FALSE(withoutLink.posButton()->isEnabled());
    }
    catalog::PosConnection given;
    ui::lendForm(ui::lent::kPosSettings, ui::FormOpener([&](const ui::FormRequest& r) -> QDialog* {
                     given = r.args.value(QStringLiteral("settings")).value<catalog::PosConnection>();
                     catalog::PosConnection saved = given;
                     saved.iODBC = 1;
                     saved.iSQLserw = QStringLiteral("KASA\\NOVIX");
                     saved.iSQLbaza = QStringLiteral("SKLEP2");
                     r.onDone(QVariant::fromValue(saved));
                     return nullptr;
                 }));
    k.set(QStringLiteral("iSQLbaza"), QStringLiteral("STARA"));
    QPointer<TForm3> ed = new TForm3(caller_, k);
    ui::openModal(ed);
    activate(ed);
    ASSERT_TRUE(ed->posButton()->isEnabled());
    ed->posButton()->click();
    EXPECT_EQ(given.iSQLbaza, QStringLiteral("STARA"));
    typeKeys(ed->edit(QStringLiteral("kkod")), QStringLiteral("PW3"));
    typeKeys(ed->edit(QStringLiteral("nazwa1")), QStringLiteral("Sklep firmowy Rynek 2"));
    QTest::keyClick(ed, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull(); }, 2000)) << boxes_.join(u'\n').toStdString();
    const catalog::PosConnection stored = catalog::posConnectionOf(*catalog::readContractor(10006));
    EXPECT_EQ(stored.iODBC, 1);
    EXPECT_EQ(stored.iSQLserw, QStringLiteral("KASA\\NOVIX"));
    EXPECT_EQ(stored.iSQLbaza, QStringLiteral("SKLEP2"));
}

TEST_F(ContractorFormsTest, CatalogueDeletesAfterTheQuestionAndShowsInactiveInRed) {
    store::exec(QStringLiteral("INSERT INTO tarn.dok_fakt (numer, nr_kontr) VALUES (1, 10001)"));
    base::run().szukaj = QLatin1Char('I');
    auto* list = new TForm2(caller_, catalog::kContractorsOrdinary);
    ui::openModal(list);
    activate(list);
    EXPECT_EQ(shown(list), (QList<qint64>{10001, 10002, 10003, 10004}));
    ASSERT_TRUE(list->locate(QStringLiteral("numer"), 10003));
    EXPECT_EQ(list->statusLabel()->text(), QStringLiteral("NIEAKTYWNY"));
    const QModelIndex cell = list->grid()->model()->index(2, 0);
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xc0, 0x00, 0x00));
    EXPECT_FALSE(list->grid()->model()->index(0, 0).data(Qt::ForegroundRole).isValid());

    answer_ = false;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_TRUE(catalog::contractorExists(10003));
    answer_ = true;
    QTest::keyClick(list->grid(), Qt::Key_F9);
    // The question names the contractor it deletes.
    EXPECT_EQ(boxes_.value(0), QStringLiteral("UWAGA - USUWANIE DANYCH !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                              "Kontrahent „Sklep nieaktywny” (kod SKLEPNA, indeks 10003)"));
    EXPECT_FALSE(catalog::contractorExists(10003));
    EXPECT_EQ(shown(list), (QList<qint64>{10001, 10002, 10004}));

    // Named by an invoice: refused with the reason.
    ASSERT_TRUE(list->locate(QStringLiteral("numer"), 10001));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_TRUE(boxes_.last().startsWith(
        QStringLiteral("UWAGA !!!|Nie można usunąć: kontrahent „PSS Społem Kraków” (kod SPOLEM, indeks 10001) - występuje w danych:")));
    EXPECT_TRUE(boxes_.last().contains(QStringLiteral("faktury VAT")));
    EXPECT_TRUE(catalog::contractorExists(10001));
    delete list;
}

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
    typeKeys(nip->nipEdit(), QStringLiteral("123"));
    EXPECT_EQ(list->current(QStringLiteral("numer")).toLongLong(), 10002);  // not 10004, whose NIP only contains it
    EXPECT_TRUE(nip->foundLabel()->text().startsWith(QStringLiteral("Sklep Żabka")));
    typeKeys(nip->nipEdit(), QStringLiteral("x"));
    EXPECT_EQ(nip->foundLabel()->text(), QStringLiteral("Nie znaleziono kontrahenta !!!"));
    QTest::keyClick(nip->nipEdit(), Qt::Key_Backspace);
    QTest::keyClick(nip, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 2000));
    EXPECT_TRUE(nip.isNull());
    EXPECT_EQ(chosen.value(QStringLiteral("numer")).toLongLong(), 10002);
}

// The editor filled with a real shop: every caption and button shows its whole text. With
// ROGAL_SHOTS set, the editor is saved there as contractor_editor.png.
TEST_F(ContractorFormsTest, EditorRefusesANipOfLettersAndAsksAboutAnotherContractorsCodeAndACheckDigit) {
    auto* ed = new TForm3(caller_, *catalog::readContractor(10002));
    ui::openModal(ed);
    activate(ed);
    ed->edit(QStringLiteral("nip"))->setText(QStringLiteral("abc-123"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(0), QStringLiteral("UWAGA !!!|") + QString::fromUtf8(catalog::kMsgNipZnaki));
    EXPECT_TRUE(ed->edit(QStringLiteral("nip"))->hasFocus());
    ed->edit(QStringLiteral("konto"))->setText(QStringLiteral("abc"));
    ed->edit(QStringLiteral("nip"))->setText(QStringLiteral("526-025-02-75"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(1), QStringLiteral("UWAGA !!!|") + QString::fromUtf8(catalog::kMsgKontoZnaki));
    EXPECT_TRUE(ed->edit(QStringLiteral("konto"))->hasFocus());
    ed->edit(QStringLiteral("konto"))->clear();
    // The code of PSS Społem: "no" leaves the editor open at the code, nothing saved.
    ed->edit(QStringLiteral("kkod"))->setText(QStringLiteral("SPOLEM"));
    answer_ = false;
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(2), QStringLiteral("UWAGA !!!|Taki kod już istnieje - kontrahent „PSS Społem Kraków” (kod SPOLEM, "
                                              "indeks 10001).\nZapisać mimo to?"));
    EXPECT_EQ(boxes_.size(), 3);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->edit(QStringLiteral("kkod"))->hasFocus());
    EXPECT_EQ(catalog::readContractor(10002)->text(QStringLiteral("kkod")), QStringLiteral("ZABKA"));
    // "Yes" to the code and to the check digit: saved as typed.
    answer_ = true;
    QPointer<TForm3> open = ed;
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_TRUE(boxes_.value(4).startsWith(QStringLiteral("UWAGA !!!|Numer NIP 526-025-02-75 ma błędną cyfrę kontrolną")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull() || !open->isVisible(); }, 2000));
    EXPECT_EQ(catalog::readContractor(10002)->text(QStringLiteral("kkod")), QStringLiteral("SPOLEM"));
    EXPECT_EQ(catalog::readContractor(10002)->text(QStringLiteral("nip")), QStringLiteral("526-025-02-75"));
    delete open;
}

TEST_F(ContractorFormsTest, BankListDeletesAnAccountNobodyUsesAndSaysWhereOneIsUsed) {
    store::exec(QStringLiteral("INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES "
                               "(1, 'PKO', 'PKO Bank Polski', '61 1090 1014 0000 0712 1981 2874'), (2, 'ING', 'ING', '')"));
    store::exec(QStringLiteral("UPDATE tarn.kontrah SET bid = 1 WHERE numer = 10001"));
    auto* list = new TfBankiLista(caller_);
    ui::openModal(list);
    activate(list);
    EXPECT_TRUE(list->deleteButton()->isVisible());
    ASSERT_TRUE(list->locate(QStringLiteral("id"), 1));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_EQ(boxes_[0], QStringLiteral("UWAGA - USUWANIE DANYCH !!!|Czy usunąć ten rekord z bazy danych ?\n\n"
                                        "Bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 0712 1981 2874)"));
    EXPECT_EQ(boxes_[1], QStringLiteral("UWAGA !!!|Nie można usunąć: bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 "
                                        "0712 1981 2874) - występuje w danych: kontrahenci (1) !!!"));
    EXPECT_EQ(list->rowCount(), 2);

    // The editor refuses an account of letters and asks about a code in use.
    QTest::keyClick(list->grid(), Qt::Key_F4);
    QPointer<TfBankiDane> ed = qobject_cast<TfBankiDane*>(list->openEditor());
    ASSERT_TRUE(ed);
    activate(ed);
    ed->kodEdit()->setText(QStringLiteral("pko"));
    ed->kontoEdit()->setText(QStringLiteral("abc"));
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_EQ(boxes_.value(2), QStringLiteral("UWAGA !!!|") + QString::fromUtf8(catalog::kMsgKontoZnaki));
    EXPECT_TRUE(ed->kontoEdit()->hasFocus());
    ed->kontoEdit()->clear();
    answer_ = false;
    QTest::keyClick(ed, Qt::Key_F6);
    EXPECT_TRUE(boxes_.value(3).startsWith(QStringLiteral("UWAGA !!!|Taki kod już istnieje - bank „PKO Bank Polski”")));
    EXPECT_TRUE(ed->kodEdit()->hasFocus());
    QTest::keyClick(ed, Qt::Key_F7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed.isNull() || !ed->isVisible(); }, 2000));
    EXPECT_EQ(list->rowCount(), 2);

    answer_ = true;
    activate(list);
    ASSERT_TRUE(list->locate(QStringLiteral("id"), 2));
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_FALSE(catalog::readBank(2).has_value());
    const QString dir = qEnvironmentVariable("ROGAL_SHOTS");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(list->grab().save(dir + QStringLiteral("/bank_list.png")));
    }
    delete list;
}

TEST_F(ContractorFormsTest, EditorShowsARealShopWithEveryCaptionWhole) {
    store::exec(QStringLiteral("INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES "
                               "(2, 'BS-WIEL', 'Bank Spółdzielczy w Wieliczce', '86 8619 0005 2001 0012 3456 0001')"));
    catalog::Contractor k = *catalog::readContractor(10002);
    const QVariantMap values{
        {QStringLiteral("kkod"), QStringLiteral("ŻABKA12")},
        {QStringLiteral("nazwa1"), QStringLiteral("Sklep Spożywczo-Przemysłowy")},
        {QStringLiteral("nazwa2"), QStringLiteral("„U Grażyny” Grażyna Wójcik-Łęcka")},
        {QStringLiteral("nazwa3"), QStringLiteral("Delikatesy i pieczywo")},
        {QStringLiteral("ulica"), QStringLiteral("ul. Źródlana 17/3")},
        {QStringLiteral("kod"), QStringLiteral("32-020")},
        {QStringLiteral("miasto"), QStringLiteral("Wieliczka")},
        {QStringLiteral("TELEF1"), QStringLiteral("12 278 44 19")},
        {QStringLiteral("TELEF2"), QStringLiteral("601 234 567")},
        {QStringLiteral("TELEF3"), QStringLiteral("12 278 44 20")},
        {QStringLiteral("regon"), QStringLiteral("356789012")},
        {QStringLiteral("bank"), QStringLiteral("Bank Pekao S.A. I O/Wieliczka")},
        {QStringLiteral("konto"), QStringLiteral("45 1240 4650 1111 0000 5432 1098")},
        {QStringLiteral("UWAGA1"), QStringLiteral("Dostawa do 5:30, wejście od podwórza.")},
        {QStringLiteral("UWAGA2"), QStringLiteral("Skrzynki zwrotne co piątek.")},
        {QStringLiteral("osoba"), QStringLiteral("Grażyna Wójcik-Łęcka")},
        {QStringLiteral("kkn"), QStringLiteral("201-2-1")},
        {QStringLiteral("kkz"), QStringLiteral("202-2-1")},
        {QStringLiteral("sposob"), 1},
        {QStringLiteral("ile_dni"), 14},
        {QStringLiteral("transport"), 0},
        {QStringLiteral("rabat"), 3.5},
        {QStringLiteral("platnik"), 10001},
        {QStringLiteral("bid"), 2},
        {QStringLiteral("bkod"), QStringLiteral("BS-WIEL")},
        {QStringLiteral("czy_opak"), 1},
        {QStringLiteral("pl_dd"), 1},
    };
    for (auto it = values.cbegin(); it != values.cend(); ++it) k.set(it.key(), it.value());
    auto* ed = new TForm3(caller_, k);
    ui::openModal(ed);
    activate(ed);
    ed->adjustSize();
    QApplication::processEvents();
    EXPECT_EQ(ed->payerLabel()->text(), QStringLiteral("10001 - PSS Społem Kraków"));
    EXPECT_EQ(ed->bankLabel()->text(), QStringLiteral("BS-WIEL - Bank Spółdzielczy w Wieliczce"));
    EXPECT_EQ(ed->edit(QStringLiteral("rabat"))->text(), QStringLiteral("3.50"));
    EXPECT_EQ(ed->paymentBox()->currentText(), QStringLiteral("PRZELEW"));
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
        EXPECT_TRUE(ed->grab().save(dir + QStringLiteral("/contractor_editor.png")));
    }
    delete ed;
}

}  // namespace
