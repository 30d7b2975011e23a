// The sending of e-invoices from the program: the connection typed into "Połączenie z KSeF"
// (the token stored encrypted and never shown again, "Sprawdź połączenie" answering in Polish),
// and a period's invoices sent from "Wysyłka e-faktur do KSeF", reached from the main menu and
// from the invoice register's "E-faktura (KSeF)" menu, with a line for each invoice.
#include "ksef_fixture.h"
#include "ksef_standin.h"

#include "base/run_state.h"
#include "invoices/forms/commands.h"
#include "invoices/forms/invoice_register.h"
#include "invoices/ksef_store.h"
#include "ksef/forms/ksef_forms.h"
#include "ksef/sender.h"
#include "ksef/settings.h"
#include "store/connection.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using delivery_test::kDzien;
using test_support::activate;
using test_support::retype;

namespace {

constexpr char kToken[] = "20260101-EC-0123456789-ABCDEF0123-77|nip-5260250995|0f0e0d0c0b0a09080706050403020100";

template <typename T>
T* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

class KsefSendingFormsTest : public ksef_test::KsefTest {
protected:
    void SetUp() override {
        KsefTest::SetUp();
        saved_ = base::run();
        standIn.addToken(QString::fromLatin1(kSellerNip), QString::fromLatin1(kToken));
        ui::withdrawAllForms();
        invoices::registerCommands();
        ksef::forms::registerCommands();
        ui::setMessageHandler([this](ui::MessageKind, const QString&, const QString& text) {
            boxes << text;
            return true;
        });
    }
    void TearDown() override {
        base::run() = saved_;
        ui::setMessageHandler({});
        ui::withdrawAllForms();
    }
    // The connection typed into the window: an address by hand with its CA file, and the token.
    ksef::forms::TfKsefPolaczenie* typeConnection(const QString& token) {
        auto* f = new ksef::forms::TfKsefPolaczenie(nullptr);
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        activate(f);
        f->environment()->setCurrentIndex(f->environment()->count() - 1);  // "inny adres"
        retype(f->field(u"adres"_s), standIn.baseUrl());
        retype(f->field(u"ca"_s), standIn.caFile());
        retype(f->field(u"token"_s), token);
        return f;
    }
    ksef_test::StandIn standIn;
    QStringList boxes;
    base::RunState saved_;
};

TEST_F(KsefSendingFormsTest, TheConnectionIsCheckedAndSavedWithTheTokenNeverShownAgain) {
    QPointer<ksef::forms::TfKsefPolaczenie> f = typeConnection(u"zly-token"_s);
    EXPECT_EQ(f->field(u"nip"_s)->text(), QString::fromLatin1(kSellerNip)) << "the seller's NIP to start from";
    EXPECT_EQ(f->field(u"token"_s)->echoMode(), QLineEdit::Password);
    QTest::keyClick(f, Qt::Key_F5);  // "Sprawdź połączenie" with a wrong token
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes[0].contains(u"zly-token"_s));
    const QString refused = boxes[0];
    retype(f->field(u"token"_s), QString::fromLatin1(kToken));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_NE(boxes[1], refused) << boxes[1].toStdString();
    EXPECT_FALSE(boxes[1].contains(QString::fromLatin1(kToken)));
    test_support::shot(f, u"TfKsefPolaczenie"_s);
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_TRUE(!f || !f->isVisible());
    const ksef::Connection c = ksef::readConnection();
    EXPECT_EQ(c.environment, u"inny"_s);
    EXPECT_EQ(c.address, standIn.baseUrl());
    EXPECT_TRUE(c.hasToken);
    EXPECT_EQ(ksef::storedToken(), QString::fromLatin1(kToken));

    // Opened again, the window says a token is kept and never shows it.
    auto* again = new ksef::forms::TfKsefPolaczenie(nullptr);
    again->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_TRUE(again->field(u"token"_s)->text().isEmpty());
    EXPECT_TRUE(again->findChild<QLabel*>(u"stan_tokenu"_s)->text().startsWith(u"Token zapisany"_s));
    again->close();
}

TEST_F(KsefSendingFormsTest, TheRegistersMenuSendsThePeriodWithALineForEachInvoice) {
    typeConnection(QString::fromLatin1(kToken));
    QTest::keyClick(shown<ksef::forms::TfKsefPolaczenie>(), Qt::Key_F6);
    std::vector<invoices::SaveResult> invs;
    for (int i = 0; i < 3; ++i) {
        invs.push_back(typedInvoice(kBuyer, {{u"20001"_s, 1.0 + i}, {u"20002"_s, 1}}));
        invoices::ksef::makeEInvoice(invs.back().numer, u"FA"_s);
    }
    base::run().dataPracy = kDzien;
    const QString upoFile = QDir::temp().filePath(u"rogal_upo_test.xml"_s);
    EXPECT_THROW(ksef::forms::saveReceipt(invs[0].numer, u"FA"_s, invs[0].nrStr, upoFile), store::Refusal)
        << "no receipt before the sending";

    auto* reg = new TForm17(nullptr);
    reg->setAttribute(Qt::WA_DeleteOnClose);
    reg->show();
    activate(reg);
    auto* menuButton = reg->findChild<QPushButton*>(u"ksef"_s);
    ASSERT_TRUE(menuButton && menuButton->menu());
    QAction* send = menuButton->menu()->findChild<QAction*>(u"ksef_wyslij"_s);
    ASSERT_NE(send, nullptr) << "the register offers the sending";
    send->trigger();
    auto* w = shown<ksef::forms::TfKsefWysylka>();
    ASSERT_NE(w, nullptr);
    activate(w);
    QTest::keyClick(w, Qt::Key_F6);
    const QStringList lines = w->lines()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << w->lines()->toPlainText().toStdString() << w->summary()->text().toStdString();
    for (const QString& l : lines) EXPECT_TRUE(l.contains(u": KSeF nr "_s)) << l.toStdString();
    EXPECT_EQ(w->summary()->text(), u"Dokumentów: 3, z numerem KSeF: 3, bez numeru: 0"_s);
    test_support::shot(w, u"TfKsefWysylka"_s);
    for (const invoices::SaveResult& inv : invs)
        EXPECT_FALSE(invoices::ksef::storedEInvoice(inv.numer, u"FA"_s)->ksefNumber.isEmpty());

    // The receipt of a numbered invoice saved as received, and the log of its run.
    ksef::forms::saveReceipt(invs[1].numer, u"FA"_s, invs[1].nrStr, upoFile);
    QFile upo(upoFile);
    ASSERT_TRUE(upo.open(QIODevice::ReadOnly));
    EXPECT_EQ(upo.readAll(), *ksef::storedReceipt(invs[1].numer, u"FA"_s));
    upo.close();
    QFile::remove(upoFile);
    ASSERT_NE(menuButton->menu()->findChild<QAction*>(u"ksef_upo"_s), nullptr);
    ASSERT_NE(menuButton->menu()->findChild<QAction*>(u"ksef_historia"_s), nullptr);
    ksef::forms::TfKsefHistoria one(nullptr, invs[1].numer, u"FA"_s, invs[1].nrStr);
    ksef::forms::TfKsefHistoria all(nullptr, 0, {}, {});
    EXPECT_GE(one.rowCount(), 1) << "the requests that name the invoice's session";
    EXPECT_GT(all.rowCount(), one.rowCount()) << "every request of the runs";
    EXPECT_EQ(one.windowTitle(), u"Historia wysyłki do KSeF: "_s + invs[1].nrStr);

    // Sent again, the period has nothing left to send.
    const int sends = standIn.totalSends();
    QTest::keyClick(w, Qt::Key_F6);
    EXPECT_EQ(standIn.totalSends(), sends);
    EXPECT_TRUE(standIn.schemaProblems().isEmpty());
    w->close();
    reg->close();
}

}  // namespace
