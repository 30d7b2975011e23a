// Every delivery-note form, filled with a realistic day (long Polish names, four VAT rates, a
// dozen notes, routes in use, the administrator's buttons), fits a 1366x768 screen. With
// ROGAL_SHOTS=<dir> each form is also written there as a PNG to be looked at.
#include "delivery/forms/approval.h"
#include "delivery/forms/finalisation.h"
#include "delivery/forms/generation_form.h"
#include "delivery/forms/note_copy.h"
#include "delivery/forms/note_entry.h"
#include "delivery/forms/note_header_editor.h"
#include "delivery/forms/note_line_editor.h"
#include "delivery/forms/note_list.h"
#include "delivery/forms/note_specyfikacja.h"
#include "delivery/forms/packaging_register.h"
#include "delivery/notes.h"
#include "delivery/packaging.h"
#include "delivery_fixture.h"
#include "orders/standing_orders.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "support/widgets.h"
#include "ui/messages.h"

#include <QApplication>
#include <QTest>

using namespace delivery_test;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the screen-size check. Every message box is answered false, so no dialog waits for a
// click. The administrator flag is on so that the administrator's buttons are shown. Twelve notes
// on route 4 with four VAT codes fill the lists.
class NoteFormsLook : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        ui::setMessageHandler([](ui::MessageKind, const QString&, const QString&) { return false; });
        base::run().administrator = true;
        setKonfig("trasy", 1);
        addRoute(4);
        // The extra fields nazwa2 and pl_dd are set on the contractor so that its forms show the
        // fields they drive.
        addContractor(10001, u"LIPA"_s, u"Sklep Spożywczy \"Pod Lipą\" Grażyna Wójcik-Łęcka"_s, 5,
                      {{u"nazwa2"_s, u"ul. Piotrkowska 100"_s}, {u"pl_dd"_s, 1}});
        addContractor(10002, u"ZAK"_s, u"Bar Mleczny Żak"_s);
        addProduct({u"20001"_s, u"CHL"_s, u"Chleb wiejski krojony 600 g"_s, 3.25, u"5"_s});
        addProduct({u"20002"_s, u"BUL"_s, u"Bułka pszenna"_s, 0.45, u"5"_s});
        addProduct({u"20003"_s, u"DROZ"_s, u"Drożdżówka z serem"_s, 1.005, u"8"_s});
        addProduct({u"60001"_s, u"SOK"_s, u"Sok jabłkowy 1 l"_s, 4.10, u"23"_s, u"T"_s});
        addProduct({u"40001"_s, u"SKRZ"_s, u"Skrzynka plastikowa"_s, 0, u"23"_s, u"O"_s});
        // A packaging balance is given to 10001 so that the register form has a row.
        delivery::addPackaging(10001, u"40001"_s, 12, 0);
        // Odd i goes to 10002, even i to 10001, so each contractor gets six notes.
        for (int i = 0; i < 12; ++i)
            saveNote(i % 2 ? 10002 : 10001,
                     {{u"20001"_s, 10, 1}, {u"20002"_s, 30, 0}, {u"20003"_s, 5, 0}, {u"60001"_s, 2, 0}}, 4);
    }
    // The message handler is reset so that later tests do not inherit the auto-answer.
    void TearDown() override {
        ui::setMessageHandler({});
        DeliveryTest::TearDown();
    }
    // Measures frameGeometry, so the title bar and borders count toward the 1366 × 768 limit.
    // Waiting for exposure first lets the window manager settle the frame.
    static void shot(QWidget* w, const QString& name) {
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
        const QSize s = w->frameGeometry().size();
        EXPECT_LE(s.width(), 1366) << name.toStdString();
        EXPECT_LE(s.height(), 768) << name.toStdString();
        test_support::shot(w, name);
    }
};

TEST_F(NoteFormsLook, EveryFormFitsTheScreen) {
    QWidget main;
    main.resize(1366, 768);
    // Opens the entry form in from-order mode, with contractor, route and order set already
    // chosen.
    TForm11::FromOrder fo;
    fo.contractor = 10001;
    fo.route = 4;
    fo.set = *orders::orderSetOfTable(u"zamowienia"_s);
    auto* entry = new TForm11(&main, fo);
    entry->pickContractor(10001);
    for (const char* i : {"20001", "20002", "20003", "60001"})
        entry->entry().addLine(*delivery::productForNote(QString::fromLatin1(i)), {12, 1, true});
    entry->linesChanged(0);
    shot(entry, u"TForm11"_s);
    // The child forms are parented to the form that opens them and are deleted before it.
    auto* line = new TForm12(entry, entry->entry(), 0);
    shot(line, u"TForm12"_s);
    delete line;
    auto* cena = new TfDDZmianaCenyPozycji(entry, entry->entry(), 1);
    shot(cena, u"TfDDZmianaCenyPozycji"_s);
    delete cena;
    delete entry;

    auto* list = new TForm13(&main, delivery::ListMode::ToApprove);
    shot(list, u"TForm13_do_zatwierdzenia"_s);
    // The menu is given a source of note numbers that returns none, enough to lay it out.
    auto* menu = new TForma152(list, list->currentNote(), [] { return std::vector<qint64>{}; });
    shot(menu, u"TForma152"_s);
    delete menu;
    auto* appr = new TForm52(list, list->currentNote());
    shot(appr, u"TForm52"_s);
    delete appr;
    auto* hdr = new TForm68(list, list->currentNote());
    shot(hdr, u"TForm68"_s);
    delete hdr;
    auto* lista = new TForm42(list, list->currentNote());
    shot(lista, u"TForm42"_s);
    auto* l14 = new TForm14(lista, lista->numer(), lista->current(u"id_w"_s).toLongLong(), lista->currentRecord());
    shot(l14, u"TForm14"_s);
    delete l14;
    auto* l14a = new TForm14(lista, lista->numer(), std::nullopt);
    shot(l14a, u"TForm14_dodaj"_s);
    delete l14a;
    delete lista;
    auto* fin = new TForm46(list, list->currentNote());
    shot(fin, u"TForm46"_s);
    delete fin;
    delete list;
    // Every note is marked approved, with a signature and a route date, so the approved list shows
    // full rows.
    store::exec(u"UPDATE tarn.dok_dowod SET zatwierdz = 1, sygnatura = numer, data_trasy = data"_s);
    auto* list2 = new TForm13(&main, delivery::ListMode::Approved);
    shot(list2, u"TForm13_zatwierdzone"_s);
    delete list2;
    auto* copy = new TForm51(&main);
    shot(copy, u"TForm51"_s);
    delete copy;
    auto* gen = new TForm78(&main);
    shot(gen, u"TForm78"_s);
    delete gen;
    auto* reg = new TForma133(&main, 10001);
    shot(reg, u"TForma133"_s);
    auto* e134 = new TForma134(reg, 10001, u"40001"_s, u"SKRZ"_s, u"Skrzynka plastikowa"_s, 12, false);
    shot(e134, u"TForma134"_s);
    delete e134;
    delete reg;
}

}  // namespace
