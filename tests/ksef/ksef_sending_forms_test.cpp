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
#include "invoices/invoice_printout.h"
#include "invoices/ksef_qr.h"
#include "ksef/crypto.h"
#include "ksef/forms/ksef_forms.h"
#include "ksef/offline_issue.h"
#include "ksef/sender.h"
#include "ksef/settings.h"
#include "store/connection.h"
#include "support/widgets.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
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

using ksef_test::kToken;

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
    // The connection stored as the window would store it, at the stand-in.
    void storeConnection(bool sendAfterSave = false, const QString& offlineCertificate = {}, const QString& password = {}) {
        ksef::Connection c;
        c.environment = u"inny"_s;
        c.address = standIn.baseUrl();
        c.caFile = standIn.caFile();
        c.nip = QString::fromLatin1(kSellerNip);
        c.sendAfterSave = sendAfterSave;
        c.offlineCertificate = offlineCertificate;
        ksef::saveConnection(c, QString::fromLatin1(kToken), password);
    }
    std::vector<invoices::SaveResult> someInvoices(int n) {
        std::vector<invoices::SaveResult> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(typedInvoice(kBuyer, {{u"20001"_s, 1.0 + i + 10 * counter_++}, {u"20002"_s, 1}}));
            invoices::ksef::makeEInvoice(out.back().numer, u"FA"_s);
        }
        return out;
    }
    TForm17* openRegister() {
        auto* reg = new TForm17(nullptr);
        reg->setAttribute(Qt::WA_DeleteOnClose);
        reg->show();
        activate(reg);
        return reg;
    }
    static QAction* menuAction(QWidget* reg, const char* name) {
        auto* b = reg->findChild<QPushButton*>(u"ksef"_s);
        return b && b->menu() ? b->menu()->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    }
    // The register's sending column of a document.
    static QString shownState(TForm17* reg, qint64 numer) {
        for (int r = 0; r < reg->rowCount(); ++r)
            if (reg->rows().value(r, u"numer"_s).toLongLong() == numer) return reg->rows().value(r, u"wysylka"_s).toString();
        return u"(nie ma w rejestrze)"_s;
    }
    ksef_test::StandIn standIn;
    int counter_ = 0;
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

// The register's sending column: "do wysłania", "wysłana", "KSeF nr …", "odrzucona: …",
// "offline do …" - empty before the company chose where to send.
TEST_F(KsefSendingFormsTest, TheRegistersColumnShowsEachDocumentsSendingState) {
    const auto invs = someInvoices(5);
    base::run().dataPracy = kDzien;
    {
        TForm17* reg = openRegister();
        bool headed = false;
        for (int c = 0; c < reg->grid()->model()->columnCount(); ++c)
            headed = headed || reg->grid()->model()->headerData(c, Qt::Horizontal).toString() == u"Wysyłka KSeF"_s;
        EXPECT_TRUE(headed) << "the column is shown";
        EXPECT_EQ(shownState(reg, invs[0].numer), QString()) << "no sending chosen yet";
        reg->close();
    }
    storeConnection();
    const ksef::SendSettings s = ksef::companySendSettings();
    ksef::sendOne(s, invs[0].numer, u"FA"_s);
    ksef_test::Faults f;
    f.reject450 = {invs[1].nrStr};
    standIn.setFaults(f);
    ksef::sendOne(s, invs[1].numer, u"FA"_s);
    standIn.setFaults({});
    ksef::issueOffline(invs[2].numer, u"FA"_s);
    // Sent, its number not read yet (a run killed while it polled).
    store::exec(u"INSERT INTO tarn.ksef_wysylka (nr_fa, korekta, stan, sesja, nr_ref, skrot, proby, kod) "
                "VALUES (:n, 'FA', 'wyslana', '20260302-SB-0000000001-AB', '', '', 1, 0)"_s,
                {{u":n"_s, invs[3].numer}});

    TForm17* reg = openRegister();
    const QString number = invoices::ksef::storedEInvoice(invs[0].numer, u"FA"_s)->ksefNumber;
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(shownState(reg, invs[0].numer), u"KSeF nr "_s + number);
    EXPECT_TRUE(shownState(reg, invs[1].numer).startsWith(u"odrzucona: Błąd weryfikacji semantyki dokumentu faktury"_s))
        << shownState(reg, invs[1].numer).toStdString();
    EXPECT_TRUE(shownState(reg, invs[1].numer).endsWith(u"(kod 450)"_s)) << shownState(reg, invs[1].numer).toStdString();
    EXPECT_EQ(shownState(reg, invs[2].numer), u"offline do "_s + ksef::offlineDeadline(kDzien).toString(u"dd-MM-yyyy"_s));
    EXPECT_EQ(shownState(reg, invs[3].numer), u"wysłana"_s);
    EXPECT_EQ(shownState(reg, invs[4].numer), u"do wysłania"_s);
    // The register and the sender say the same.
    for (const auto& inv : invs) EXPECT_EQ(shownState(reg, inv.numer), ksef::sendingStatus(inv.numer, u"FA"_s));
    test_support::shot(reg, u"TForm17_wysylka"_s);
    reg->close();
}

// "Wyślij do KSeF" on the register's marked rows sends those alone; Esc while sending stops the run
// before its next session, leaving every document whole, and F6 again sends the rest once.
TEST_F(KsefSendingFormsTest, TheMarkedDocumentsAreSentAndEscStopsTheRunBetweenSessions) {
    storeConnection();
    const auto invs = someInvoices(4);
    base::run().dataPracy = kDzien;
    TForm17* reg = openRegister();
    QItemSelectionModel* sel = reg->grid()->selectionModel();
    std::vector<qint64> marked;
    for (int r = 0; r < reg->rowCount() && marked.size() < 3; ++r) {
        sel->select(reg->rows().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        marked.push_back(reg->rows().value(r, u"numer"_s).toLongLong());
    }
    ASSERT_NE(menuAction(reg, "ksef_wyslij"), nullptr);
    menuAction(reg, "ksef_wyslij")->trigger();
    auto* w = shown<ksef::forms::TfKsefWysylka>();
    ASSERT_NE(w, nullptr);
    activate(w);
    ASSERT_NE(w->chosenOption(), nullptr);
    EXPECT_TRUE(w->chosenOption()->isChecked()) << "several marked rows are what is sent";
    w->setSessionSize(1);
    // Esc as soon as the first invoice's outcome is shown.
    QObject::connect(w->progress(), &QProgressBar::valueChanged, w, [w](int v) {
        if (v == 1) QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(w, Qt::Key_F6);
    EXPECT_TRUE(w->isVisible()) << "Esc while sending stops the run, not the window";
    QStringList lines = w->lines()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << w->lines()->toPlainText().toStdString();
    EXPECT_EQ(lines.filter(u": KSeF nr "_s).size(), 1) << lines.join(u"\n"_s).toStdString();
    EXPECT_EQ(lines.filter(u": do wysłania"_s).size(), 2) << lines.join(u"\n"_s).toStdString();
    EXPECT_TRUE(w->summary()->text().contains(u"Wysyłka przerwana"_s)) << w->summary()->text().toStdString();
    EXPECT_EQ(w->progress()->value(), 3);
    test_support::shot(w, u"TfKsefWysylka_przerwana"_s);
    QObject::disconnect(w->progress(), nullptr, w, nullptr);

    QTest::keyClick(w, Qt::Key_F6);
    lines = w->lines()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(u": KSeF nr "_s).size(), 3) << lines.join(u"\n"_s).toStdString();
    for (const auto& inv : invs) {
        const bool chosen = std::find(marked.begin(), marked.end(), inv.numer) != marked.end();
        const QString hash = ksef::sha256Base64(invoices::ksef::storedEInvoice(inv.numer, u"FA"_s)->xml);
        EXPECT_EQ(standIn.sendsOf(hash), chosen ? 1 : 0) << inv.nrStr.toStdString();
    }
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w && w->isVisible());
    reg->close();
}

// With "send each invoice right after it is saved" a new invoice is numbered before it prints and
// its printout carries the number; when the system cannot be reached the saved invoice stays, to
// be sent, with the reason - or, with an offline certificate, it is issued offline and printed
// with KOD I over "OFFLINE" and KOD II labelled "CERTYFIKAT".
TEST_F(KsefSendingFormsTest, AnInvoiceIsSentRightAfterItIsSavedAndAFailureNeverLosesIt) {
    QTemporaryDir dir;
    const QString p12 = ksef_test::offlineCertificate(dir.path(), u"haslo-offline"_s);
    ASSERT_FALSE(p12.isEmpty());
    // The setting is typed into the connection window.
    ksef::forms::TfKsefPolaczenie* c = typeConnection(QString::fromLatin1(kToken));
    c->findChild<QCheckBox*>(u"po_zapisie"_s)->setChecked(true);
    QTest::keyClick(c, Qt::Key_F6);
    ASSERT_TRUE(ksef::readConnection().sendAfterSave);
    const auto finalise = [](qint64 numer) {
        QDialog* f = ui::openLent(QString::fromLatin1(ui::lent::kInvoiceFinalisation),
                                  ui::FormRequest{nullptr, 0, {{u"numer"_s, numer}, {u"korekta"_s, u"FA"_s}, {u"afterSave"_s, true}}, {}, {}});
        delete f;
    };

    const auto sent = someInvoices(1)[0];
    finalise(sent.numer);
    const QString number = invoices::ksef::storedEInvoice(sent.numer, u"FA"_s)->ksefNumber;
    ASSERT_FALSE(number.isEmpty()) << boxes.join(u"\n"_s).toStdString();
    EXPECT_TRUE(boxes.last().contains(u"KSeF nr "_s + number)) << boxes.last().toStdString();
    QTextDocument doc;
    doc.setHtml(invoices::invoiceReportHtml(sent.numer, u"FA"_s, {}));
    EXPECT_TRUE(doc.toPlainText().contains(number)) << "the number under the verification code";
    EXPECT_FALSE(doc.toPlainText().contains(u"CERTYFIKAT"_s));

    // The system out of reach: the invoice stays saved, to be sent, with the reason.
    ksef::Connection away = ksef::readConnection();
    away.address = u"https://127.0.0.1:9/v2"_s;
    ksef::saveConnection(away);
    const auto unsent = someInvoices(1)[0];
    finalise(unsent.numer);
    EXPECT_TRUE(boxes.last().contains(u"jest zapisana, ale nie została wysłana do KSeF"_s)) << boxes.last().toStdString();
    EXPECT_EQ(store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE numer = :n"_s, {{u":n"_s, unsent.numer}}).toInt(), 1);
    EXPECT_TRUE(ksef::sendingStatus(unsent.numer, u"FA"_s).startsWith(u"do wysłania ("_s)) << ksef::sendingStatus(unsent.numer, u"FA"_s).toStdString();
    EXPECT_TRUE(invoices::ksef::frozenRefusal(unsent.numer, u"FA"_s).isEmpty()) << "not issued: it may still be changed";

    // With an offline certificate it is issued offline instead.
    away.offlineCertificate = p12;
    ksef::saveConnection(away, {}, u"haslo-offline"_s);
    const auto offline = someInvoices(1)[0];
    finalise(offline.numer);
    const QString deadline = ksef::offlineDeadline(kDzien).toString(u"dd-MM-yyyy"_s);
    EXPECT_TRUE(boxes.last().contains(u"wystawiona w trybie offline"_s) && boxes.last().contains(deadline)) << boxes.last().toStdString();
    EXPECT_EQ(ksef::sendingStatus(offline.numer, u"FA"_s), u"offline do "_s + deadline);
    doc.setHtml(invoices::invoiceReportHtml(offline.numer, u"FA"_s, {}));
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(u"OFFLINE"_s) && text.contains(u"CERTYFIKAT"_s)) << text.toStdString();
    const invoices::ksef::Verification v = invoices::ksef::verificationOf(offline.numer, u"FA"_s);
    EXPECT_TRUE(v.certificateLink.contains(u"/certificate/Nip/5260250995/5260250995/01F20A5D352AE590/"_s)) << v.certificateLink.toStdString();
    EXPECT_FALSE(v.certificateLink.contains(u"/invoice/"_s)) << "beside the invoice path, not under it";
    // (An ECDSA signature differs each time it is made: the signed part of the link is compared.)
    EXPECT_TRUE(text.contains(v.certificateLink.section(u'/', 0, -2))) << text.toStdString();
    // Back online, the next run sends it with offlineMode and the printout gets its number.
    ksef::Connection back = ksef::readConnection();
    back.address = standIn.baseUrl();
    ksef::saveConnection(back);
    ksef::sendPeriod(ksef::companySendSettings(), kDzien, kDzien);
    const QString hash = ksef::sha256Base64(invoices::ksef::storedEInvoice(offline.numer, u"FA"_s)->xml);
    EXPECT_TRUE(standIn.sentOffline(hash));
    const QString offlineNumber = invoices::ksef::storedEInvoice(offline.numer, u"FA"_s)->ksefNumber;
    EXPECT_FALSE(offlineNumber.isEmpty());
    EXPECT_EQ(ksef::sendingStatus(unsent.numer, u"FA"_s).left(8), u"KSeF nr "_s);
    doc.setHtml(invoices::invoiceReportHtml(offline.numer, u"FA"_s, {}));
    EXPECT_TRUE(doc.toPlainText().contains(offlineNumber) && doc.toPlainText().contains(u"CERTYFIKAT"_s));
    EXPECT_TRUE(standIn.schemaProblems().isEmpty()) << standIn.schemaProblems().join(u"\n"_s).toStdString();
}

// The window's message about a missing token names the window's field, not the command line's
// --token-plik; the command line still names its option.
TEST_F(KsefSendingFormsTest, TheMissingTokenMessageOfTheWindowNamesTheWindow) {
    auto* f = typeConnection(QString());
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(u"Token KSeF"_s)) << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(u"--token-plik"_s)) << boxes[0].toStdString();
    f->close();
}

}  // namespace
