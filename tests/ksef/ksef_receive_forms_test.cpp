// The inbox of suppliers' invoices in the program, by keys: reached from the main menu, F2 fetches
// with progress, the filters, F3 shows an invoice readably, F7 sets one aside with a reason, F5
// takes one into the purchase editor opened filled, and the list says which purchase it became.
#include "ksef/receive_fixture.h"

#include "ksef/forms/receive_forms.h"
#include "ksef/settings.h"
#include "support/child.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "warehouse/forms/purchase_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace ksef_test;

namespace {

template <typename T>
T* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

class KsefReceiveFormsTest : public ReceiveFixture {
protected:
    void SetUp() override {
        ReceiveFixture::SetUp();
        ui::withdrawAllForms();
        ksef::forms::registerReceiveCommands();
        ksef::Connection c;
        c.environment = u"inny"_s;
        c.address = standIn.baseUrl();
        c.caFile = standIn.caFile();
        c.nip = QString::fromLatin1(kSellerNip);
        ksef::saveConnection(c, QString::fromLatin1(kToken));
        // The invoices are asked for in the connection's context, whatever the seller's data say.
        store::exec(u"UPDATE tarn.ksef_firma SET nip = '9510002356'"_s);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        ui::withdrawAllForms();
    }
    // The row of the list whose column has the value; -1 when none.
    static int rowOf(ksef::forms::TfKsefOdebrane* f, const QString& field, const QString& value) {
        return f->locate(field, value) ? f->grid()->currentIndex().row() : -1;
    }
    test_support::MessageBoxes boxes{true};
};

TEST_F(KsefReceiveFormsTest, TheInboxFetchesFiltersShowsSetsAsideAndTakesAnInvoiceIntoThePurchaseEditor) {
    receive.add(supplierXml(millInvoice(u"FV 101/2026"_s, {flour(500), yeast(10), sugar(100)})));
    SupplierInvoice eur = millInvoice(u"INV-7"_s, {flour(10)});
    eur.currency = u"EUR"_s;
    receive.add(supplierXml(eur));
    SupplierInvoice dairy = millInvoice(u"M/55/2026"_s, {flour(10)});
    dairy.sellerNip = QString::fromLatin1(kDairy);
    dairy.sellerName = u"Mleczarnia Łąkowa"_s;
    receive.add(supplierXml(dairy));

    ASSERT_TRUE(ui::isLent(QString::fromLatin1(ui::lent::kKsefInbox)));
    ui::openLent(QString::fromLatin1(ui::lent::kKsefInbox), nullptr);
    auto* f = shown<ksef::forms::TfKsefOdebrane>();
    ASSERT_TRUE(f);
    test_support::activate(f);
    EXPECT_EQ(f->rowCount(), 0);
    QTest::keyClick(f, Qt::Key_F2);  // "Pobierz faktury zakupu z KSeF"
    EXPECT_EQ(f->rowCount(), 3);
    EXPECT_TRUE(f->status()->text().startsWith(u"Pobrano nowych faktur: 3"_s)) << f->status()->text().toStdString();
    test_support::shot(f, u"TfKsefOdebrane"_s);

    // The invoice in euro cannot be taken: the Polish reason, then it is set aside.
    ASSERT_GE(rowOf(f, u"numer"_s, u"INV-7"_s), 0);
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.last().contains(u"w walucie EUR"_s)) << boxes.shown.last().toStdString();
    test_support::retype(f->reason(), u"w euro - do księgowej"_s);
    QTest::keyClick(f, Qt::Key_F7);
    ASSERT_GE(rowOf(f, u"numer"_s, u"INV-7"_s), 0);
    EXPECT_EQ(f->current(u"stan"_s).toString(), u"odłożona: w euro - do księgowej"_s);
    f->stateFilter()->setCurrentIndex(1);  // nowe
    EXPECT_EQ(f->rowCount(), 2);

    // F3: the invoice laid out with its lines.
    ASSERT_GE(rowOf(f, u"numer"_s, u"FV 101/2026"_s), 0);
    QTest::keyClick(f, Qt::Key_F3);
    auto* view = shown<ksef::forms::TfKsefPodglad>();
    ASSERT_TRUE(view);
    const QString text = view->view()->toPlainText();
    EXPECT_TRUE(text.contains(u"Mąka pszenna typ 650"_s) && text.contains(u"Cukier biały"_s) && text.contains(u"7770001128"_s))
        << text.toStdString();
    test_support::shot(view, u"TfKsefPodglad"_s);
    view->close();
    test_support::activate(f);

    // F5: the lines matched, the yeast chosen by hand, the purchase editor filled.
    QTest::keyClick(f, Qt::Key_F5);
    auto* match = shown<ksef::forms::TfKsefDopasowanie>();
    ASSERT_TRUE(match) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_EQ(match->grid()->rowCount(), 3);
    EXPECT_EQ(match->grid()->item(1, 6)->text(), u"— brak —"_s);
    match->chooseFor(1, u"35002"_s);
    EXPECT_EQ(match->grid()->item(1, 7)->text(), u"5 kg"_s);
    test_support::shot(match, u"TfKsefDopasowanie"_s);
    test_support::activate(match);
    QTest::keyClick(match, Qt::Key_F6);
    auto* editor = shown<TForm25>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->headerAccepted());
    EXPECT_EQ(editor->numerEdit()->text(), u"FV 101/2026"_s);
    ASSERT_EQ(editor->purchase().lines.size(), 3u);
    test_support::shot(editor, u"TForm25_z_KSeF"_s);
    fillReceipt(editor->purchase());
    test_support::activate(editor);
    QTest::keyClick(editor, Qt::Key_F6);
    EXPECT_FALSE(shown<TForm25>());
    EXPECT_FALSE(shown<ksef::forms::TfKsefDopasowanie>());
    f->stateFilter()->setCurrentIndex(0);
    ASSERT_GE(rowOf(f, u"numer"_s, u"FV 101/2026"_s), 0);
    EXPECT_EQ(f->current(u"stan"_s).toString(), u"przyjęta do zakupu 17/2026"_s);
    EXPECT_EQ(test_support::count(u"dok_zak"_s), 1);
    test_support::shot(f, u"TfKsefOdebrane_po"_s);
    expectClean();
}

// A stand-in with a few suppliers' invoices for a walk through the real program: run as
// "--child ksef-odbior-serwer NIP TOKEN SECONDS", it prints its address and CA file and serves.
[[maybe_unused]] test_support::ChildMode walkServer("ksef-odbior-serwer", [](const QStringList& args) {
    StandIn standIn;
    ReceiveStandIn receive(standIn);
    standIn.addToken(args.value(0), args.value(1));
    SupplierInvoice mill = millInvoice(u"FV 101/2026"_s, {flour(500), yeast(10), sugar(100)});
    SupplierInvoice eur = millInvoice(u"INV-7"_s, {flour(10)});
    eur.currency = u"EUR"_s;
    SupplierInvoice dairy = millInvoice(u"M/55/2026"_s, {flour(10)});
    dairy.sellerNip = QString::fromLatin1(kDairy);
    dairy.sellerName = u"Mleczarnia Łąkowa"_s;
    for (SupplierInvoice* inv : {&mill, &eur, &dairy}) {
        inv->buyerNip = args.value(0);
        receive.add(supplierXml(*inv));
    }
    std::printf("%s %s\n", qPrintable(standIn.baseUrl()), qPrintable(standIn.caFile()));
    std::fflush(stdout);
    QThread::sleep(static_cast<unsigned long>(args.value(2).toInt()));
    return 0;
});

}  // namespace
