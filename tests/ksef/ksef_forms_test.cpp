// The e-invoice forms driven with keys: the seller's data refused field by field and saved; the
// register's status column and e-invoice menu (issued, KSeF number) with F5 and F9 refused for an
// issued invoice; the verification code on the invoice's report form decodes to its link.
#include "ksef_fixture.h"

#include "invoices/forms/commands.h"
#include "invoices/forms/invoice_form.h"
#include "invoices/forms/invoice_register.h"
#include "invoices/forms/ksef_forms.h"
#include "invoices/invoice_printout.h"
#include "invoices/ksef_qr.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace ksef_test;
using delivery_test::kDzien;

namespace {

template <class T>
T* window() {
    // Polls for up to 2 s for a visible top-level widget of type T; when several match, the last
    // one in the list is activated and returned.
    T* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
            return found != nullptr;
        },
        2000);
    if (found) test_support::activate(found);
    return found;
}

template <class T>
bool gone(const QPointer<T>& w) {
    // True when the widget has been deleted (the QPointer turns null) or hidden within 2 s.
    return QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 2000);
}

void expectFits(QWidget* w, const char* name) {
    // An ASSERT here ends only this helper, not the calling test.
    ASSERT_TRUE(w) << name;
    // Pending events are processed first, so the frame geometry is measured after queued show and
    // layout events.
    QApplication::processEvents();
    EXPECT_LE(w->frameGeometry().width(), ui::kLargestWindowWidth) << name;
    EXPECT_LE(w->frameGeometry().height(), ui::kLargestWindowHeight) << name;
    test_support::shot(w, QString::fromLatin1(name));
}

// What zbarimg reads from an image file.
QString decode(const QString& png) {
    QProcess z;
    z.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png});
    // Returns empty when zbarimg does not finish within 30 s; with --raw and -q the output is only
    // the decoded text, trimmed of its newline.
    if (!z.waitForFinished(30000)) return {};
    return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}

class KsefFormsTest : public KsefTest {
protected:
    void SetUp() override {
        KsefTest::SetUp();
        // Commands are registered before any form opens; main_ is the visible parent passed to
        // ui::openLent.
        invoices::registerCommands();
        main_ = new QWidget;
        main_->resize(400, 300);
        main_->show();
    }
    void TearDown() override {
        // Every visible window a test left open is closed before main_ is deleted and the lent
        // forms are withdrawn, so no form carries over into the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_ && w->isVisible()) w->close();
        delete main_;
        ui::withdrawAllForms();
        KsefTest::TearDown();
    }
    static void trigger(QWidget* form, const char* action) {
        // The e-invoice actions are in the menu of the push button named ksef; the action is found
        // by object name and triggered directly.
        auto* button = form->findChild<QPushButton*>(u"ksef"_s);
        ASSERT_TRUE(button);
        QAction* a = button->menu()->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_TRUE(a) << action;
        a->trigger();
    }
    QWidget* main_ = nullptr;
};

TEST_F(KsefFormsTest, SellerDataRefusedWithTheCursorInTheFieldThenSaved) {
    test_support::MessageBoxes boxes;
    ui::openLent(u"fv_ksef_sprzedawca"_s, main_);
    QPointer<TfDaneKsef> f = window<TfDaneKsef>();
    ASSERT_TRUE(f);
    expectFits(f, "TfDaneKsef");
    // The seller saved by the fixture as "PL 526-025-09-95" shows here as bare digits.
    EXPECT_EQ(f->field(u"nip"_s)->text(), QString::fromLatin1(kSellerNip));
    test_support::retype(f->field(u"nip"_s), u"526-025-09-94"_s);
    test_support::retype(f->field(u"nazwa"_s), u"Piekarnia Nowa"_s);
    // F6 saves. The wrong check digit gives exactly one message naming the normalised NIP, the
    // form stays open with the cursor in nip, and the changed name is not saved either.
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.first().contains(u"błędna cyfra kontrolna NIP 5260250994"_s)) << boxes.shown.first().toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->field(u"nip"_s)->hasFocus());
    EXPECT_EQ(invoices::ksef::readSeller().nazwa, u"Piekarnia Rogal Spółka z o.o."_s);  // nothing saved

    // A valid NIP typed with prefix and dashes, plus a system address; after F6 the form closes
    // and the NIP is stored as bare digits.
    test_support::retype(f->field(u"nip"_s), u"PL 111-111-11-11"_s);
    test_support::retype(f->field(u"adres"_s), u"https://ksef.mf.gov.pl/client-app/invoice"_s);
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_TRUE(gone(f)) << boxes.shown.join(u"\n"_s).toStdString();
    EXPECT_EQ(invoices::ksef::readSeller().nip, u"1111111111"_s);
    EXPECT_EQ(invoices::ksef::readSeller().nazwa, u"Piekarnia Nowa"_s);
    EXPECT_EQ(invoices::ksef::systemAddress(), u"https://ksef.mf.gov.pl/client-app/invoice"_s);
}

TEST_F(KsefFormsTest, RegisterShowsTheStatusAndRefusesChangingAnIssuedInvoice) {
    const invoices::SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}});
    test_support::MessageBoxes boxes(true);
    ui::openLent(u"fv_rejestr"_s, main_);
    QPointer<TForm17> reg = window<TForm17>();
    ASSERT_TRUE(reg);
    ASSERT_TRUE(reg->locateDocument(inv.numer, u"FA"_s));
    expectFits(reg, "TForm17_ksef");
    // The invoice is located again before each read, so the status comes from its row.
    auto status = [&] {
        reg->locateDocument(inv.numer, u"FA"_s);
        return reg->current(u"ksef"_s).toString();
    };
    // A freshly typed invoice has no XML yet.
    EXPECT_EQ(status(), u"brak XML"_s);

    // Marking the invoice as issued shows one question, after which the status reads wystawiona.
    trigger(reg, "ksef_wystawiona");
    ASSERT_EQ(boxes.shown.size(), 1);  // the question
    EXPECT_EQ(status(), u"wystawiona"_s);

    // F5 and F9: refused with the message, nothing opens, nothing goes.
    boxes.shown.clear();
    test_support::activate(reg);
    // F5 and F9 each give one refusal message; waiting 2 s for a TForm15 finds none, and the
    // invoice table still holds one row.
    QTest::keyClick(reg, Qt::Key_F5);
    QTest::keyClick(reg, Qt::Key_F9);
    ASSERT_EQ(boxes.shown.size(), 2) << boxes.shown.join(u"\n"_s).toStdString();
    for (const QString& b : boxes.shown) EXPECT_TRUE(b.contains(u"nie można jej zmienić ani usunąć"_s)) << b.toStdString();
    EXPECT_FALSE(window<TForm15>());
    EXPECT_EQ(count(u"tarn.dok_fakt"_s), 1);

    // The KSeF number received.
    trigger(reg, "ksef_numer");
    QPointer<TfNumerKsef> n = window<TfNumerKsef>();
    ASSERT_TRUE(n);
    expectFits(n, "TfNumerKsef");
    // This is the same number with checksum 00 instead of the computed one, which is refused with
    // a message about the checksum; the number that ksefNumber builds for kDzien, the invoice's
    // day, is then accepted and closes the form.
    test_support::retype(n->numberField(), u"5260250995-20260302-0100001AF629-00"_s);
    QTest::keyClick(n, Qt::Key_F6);
    EXPECT_TRUE(boxes.shown.last().contains(u"suma kontrolna"_s)) << boxes.shown.last().toStdString();
    test_support::retype(n->numberField(), ksefNumber(kDzien));
    QTest::keyClick(n, Qt::Key_F6);
    ASSERT_TRUE(gone(n));
    // Once a KSeF number is stored, the status reads KSeF.
    EXPECT_EQ(status(), u"KSeF"_s);
}

TEST_F(KsefFormsTest, ReportFormCarriesTheVerificationCode) {
    const invoices::SaveResult inv = typedInvoice(kBuyer, {{u"20001"_s, 10}, {u"20002"_s, 1}});
    QTextDocument doc;
    // The report HTML is laid out 700 px wide, and its text must show OFFLINE and the verification
    // link.
    doc.setHtml(invoices::invoiceReportHtml(inv.numer, u"FA"_s, {}));
    doc.setTextWidth(700);
    const invoices::ksef::Verification v = invoices::ksef::verificationOf(inv.numer, u"FA"_s);
    EXPECT_TRUE(doc.toPlainText().contains(u"OFFLINE"_s));
    EXPECT_TRUE(doc.toPlainText().contains(v.link));
    // The page as it is drawn, twice the size: the code on it reads back as the link.
    QImage page(QSize(1400, static_cast<int>(doc.size().height() * 2) + 20), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.scale(2, 2);
        doc.drawContents(&p);
    }
    QTemporaryDir tmp;
    const QString png = tmp.filePath(u"raport.png"_s);
    ASSERT_TRUE(page.save(png));
    // When ROGAL_SHOTS names a directory, the page is also saved there.
    if (const QByteArray dir = qgetenv("ROGAL_SHOTS"); !dir.isEmpty()) page.save(QString::fromLocal8Bit(dir) + u"/raport_faktury.png"_s);
    // The decoded code must equal the link that verificationOf gives for the invoice.
    EXPECT_EQ(decode(png), v.link);
}

}  // namespace
