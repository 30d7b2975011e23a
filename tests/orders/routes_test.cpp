// Routes and drivers: the route check of a new working day (asked once, pastes the template,
// nothing asked on a day already pasted, also through the change of the working date), pasting
// and copying the template in one transaction, the route form's checks, the shared id counter of
// drivers and sales representatives, deletions of drivers, representatives and routes refused
// while other data names them, and the commission bands.
#include "orders/forms/commands.h"
#include "orders/routes.h"
#include "orders_fixture.h"
#include "base/run_state.h"
#include "base/startup_steps.h"
#include "shell/years.h"
#include "store/connection.h"
#include "ui/messages.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

using namespace orders;
using orders_test::OrdersTest;

namespace {

const QDate kMonday(2026, 5, 4);
const QDate kTuesday(2026, 5, 5);

// Reads the routes of one day as "numer nazwa", ordered by number. The date goes through
// dateParam, the form the code under test uses for dates.
QStringList routesOf(const QDate& d) {
    QSqlQuery q = store::exec(u"SELECT numer, nazwa, data FROM tarn.trasy WHERE data = :d ORDER BY numer"_s,
                              {{u":d"_s, dateParam(d)}});
    QStringList out;
    while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return out;
}

class RoutesTest : public OrdersTest {
protected:
    // Setting trasy to 1 switches the route check on. The template then holds two routes dated
    // Monday, so Tuesday starts with none.
    void SetUp() override {
        OrdersTest::SetUp();
        setKonfig("trasy", 1);
        addRoute(u"trasytmp"_s, 1, kMonday, u"PÓŁNOC"_s);
        addRoute(u"trasytmp"_s, 2, kMonday, u"ŚRÓDMIEŚCIE"_s);
    }
    // Answers the question with `answer` and records it.
    std::function<bool(const QString&, const QString&)> asker(bool answer) {
        // Every asker made by one fixture appends to the same asked_, so counts add up across
        // calls in a test.
        return [this, answer](const QString& title, const QString& text) {
            asked_ << title + QLatin1Char('|') + text;
            return answer;
        };
    }
    QStringList asked_;
};

TEST_F(RoutesTest, RouteCheckOnANewDayAsksOnceAndPastesTheTemplate) {
    // Tuesday has no routes and the answer is yes, so the check asks and then pastes.
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::Pasted);
    ASSERT_EQ(asked_.size(), 1);
    EXPECT_EQ(asked_[0], u"BRAK TRAS !!!|W katalogu tras stwierdzono brak wpisów na dzień: 05-05-2026 !\n"
                                        "Czy chcesz wkleić teraz bazę tras ?"_s);
    EXPECT_EQ(routesOf(kTuesday), (QStringList{u"1 PÓŁNOC"_s, u"2 ŚRÓDMIEŚCIE"_s}));
    // The template keeps its rows, now dated with the pasted day.
    EXPECT_EQ(count(u"trasytmp"_s, u"data = '2026-05-05'"_s), 2);

    // The day is pasted now: the check neither asks nor pastes a second time.
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::NotNeeded);
    // asked_ still holds only the first question, which shows that NotNeeded is returned without
    // asking.
    EXPECT_EQ(asked_.size(), 1);
    // The table holds only Tuesday's two pasted rows, so nothing was pasted twice.
    EXPECT_EQ(count(u"trasy"_s), 2);
}

TEST_F(RoutesTest, RouteCheckLeavesTheDayAloneWhenDeclinedUnusedOrTheTemplateIsEmpty) {
    // A "no" asks once, returns Declined and writes nothing.
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(false)), RouteCheck::Declined);
    EXPECT_EQ(count(u"trasy"_s), 0);

    // With trasy set to 0 the check returns NotNeeded without asking. The question counted in
    // asked_ is still the one from the declined call.
    setKonfig("trasy", 0);
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::NotNeeded);
    EXPECT_EQ(asked_.size(), 1);

    setKonfig("trasy", 1);
    // With an empty template the check returns EmptyTemplate and the day keeps no routes.
    store::exec(u"DELETE FROM tarn.trasytmp"_s);
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::EmptyTemplate);
    EXPECT_EQ(count(u"trasy"_s), 0);
}

TEST_F(RoutesTest, ANewWorkingDateRunsTheInstalledRouteCheckWithItsMessages) {
    QStringList boxes;
    ui::setMessageHandler([&](ui::MessageKind, const QString& title, const QString& text) {
        boxes << title + QLatin1Char('|') + text;
        return true;
    });
    // The route check is added to the start-up steps, which the fixture restores in TearDown.
    installRouteCheck();
    base::StartupHost host;
    host.ask = asker(true);
    // Changing the working date runs the installed check. It asks through host.ask and reports
    // through the ui message handler.
    shell::ZmienDatePracy(kTuesday, host);
    EXPECT_EQ(asked_.size(), 1);
    EXPECT_EQ(routesOf(kTuesday).size(), 2);
    EXPECT_TRUE(boxes.contains(u"Informacja|Wklejanie tras zakończono pomyślnie !!!"_s)) << boxes.join(u'\n').toStdString();

    // Another new day with an empty template: the question, then the template's message.
    store::exec(u"DELETE FROM tarn.trasytmp"_s);
    boxes.clear();
    // Wednesday is another day without routes, so the question comes again before the
    // empty-template message.
    shell::ZmienDatePracy(kTuesday.addDays(1), host);
    EXPECT_EQ(asked_.size(), 2);
    EXPECT_TRUE(boxes.contains(u"UWAGA !!!|Brak tras w pamięci !"_s)) << boxes.join(u'\n').toStdString();
}

TEST_F(RoutesTest, PastingReplacesTheDayWholeOrNotAtAll) {
    // Tuesday's old route 7 must disappear on pasting, while the Monday route with the same number
    // must stay.
    addRoute(u"trasy"_s, 7, kTuesday, u"STARA"_s);
    addRoute(u"trasy"_s, 7, kMonday, u"INNY DZIEŃ"_s);
    EXPECT_EQ(WklejTrasy(kTuesday), PasteResult::Pasted);
    EXPECT_EQ(routesOf(kTuesday), (QStringList{u"1 PÓŁNOC"_s, u"2 ŚRÓDMIEŚCIE"_s}));
    EXPECT_EQ(routesOf(kMonday), QStringList{u"7 INNY DZIEŃ"_s});

    // A paste that fails half-way leaves the day's plan as it was (no day without routes).
    addRoute(u"trasytmp"_s, 3, kMonday, u"ZACHÓD"_s);
    store::exec(u"CREATE TEMP TRIGGER fail_route BEFORE INSERT ON tarn.trasy WHEN NEW.numer = 3 "
                               "BEGIN SELECT RAISE(ABORT, 'awaria'); END"_s);
    EXPECT_THROW(WklejTrasy(kTuesday), store::DbError);
    // Tuesday still holds only the earlier routes 1 and 2, so the delete and the inserts were
    // rolled back together.
    EXPECT_EQ(routesOf(kTuesday), (QStringList{u"1 PÓŁNOC"_s, u"2 ŚRÓDMIEŚCIE"_s}));
    // The trigger is dropped so that the later statements of this test insert freely.
    store::exec(u"DROP TRIGGER temp.fail_route"_s);

    store::exec(u"DELETE FROM tarn.trasytmp"_s);
    // With an empty template the paste returns EmptyTemplate and leaves Tuesday's two routes in
    // place.
    EXPECT_EQ(WklejTrasy(kTuesday), PasteResult::EmptyTemplate);
    EXPECT_EQ(routesOf(kTuesday).size(), 2);
}

TEST_F(RoutesTest, CopyingADayReplacesTheTemplateAndAnEmptyDayLeavesItAlone) {
    // Tuesday has no routes yet, so there is nothing to copy and the template keeps its two rows.
    EXPECT_EQ(KopiujTrasy(kTuesday), CopyResult::NothingToCopy);
    EXPECT_EQ(count(u"trasytmp"_s), 2);

    addRoute(u"trasy"_s, 9, kTuesday, u"WSCHÓD"_s, 70003);
    // The copy replaces the template's rows with Tuesday's single route, which is why only one row
    // is read back.
    EXPECT_EQ(KopiujTrasy(kTuesday), CopyResult::Copied);
    QSqlQuery q = store::exec(u"SELECT numer, data, nazwa, godzina, kierowca, zmiana FROM tarn.trasytmp"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 9);
    // The copied row keeps the date of the day it came from.
    EXPECT_EQ(q.value(1).toString(), u"2026-05-05"_s);
    EXPECT_EQ(q.value(2).toString(), u"WSCHÓD"_s);
    EXPECT_EQ(q.value(4).toLongLong(), 70003);
    EXPECT_FALSE(q.next());
}

TEST_F(RoutesTest, TheRouteFormChecksBlanksInOrderAndKeepsNumbersUniquePerDay) {
    const struct {
        RouteFields fields;
        const char* message;
        const char* field;
    } refused[] = {
        {{u"  "_s, u"5"_s, QString(), QString(), QString()}, kMsgBrakNumeru, "numer"},
        {{u"5"_s, u" "_s, u"A"_s, u"1"_s, QString()}, kMsgBrakGodziny, "godzina"},
        {{u"5"_s, u"4"_s, u"   "_s, QString(), QString()}, kMsgBrakNazwy, "nazwa"},
        {{u"5"_s, u"4"_s, u"A"_s, QString(), QString()}, kMsgBrakKierowcy, "kierowca"},
        // A day has hours 0 to 23.
        {{u"5"_s, u"25"_s, u"A"_s, u"1"_s, QString()}, kMsgZlaGodzina, "godzina"},
        {{u"5"_s, u"24"_s, u"A"_s, u"1"_s, QString()}, kMsgZlaGodzina, "godzina"},
        {{u"5"_s, u"-1"_s, u"A"_s, u"1"_s, QString()}, kMsgZlaGodzina, "godzina"},
    };
    // In each case the refusal carries the message and the field it names. Blank fields are
    // checked in the order numer, godzina, nazwa, kierowca, so the first blank field decides the
    // case.
    for (const auto& c : refused) {
        try {
            orders::addRoute(kTuesday, c.fields);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << c.message;
        }
    }
    EXPECT_EQ(count(u"trasy"_s), 0);

    // The fields are numer, godzina, nazwa, kierowca and zmiana, in the order that loadRoute later
    // reads them back.
    const RouteFields five{u"5"_s, u"4.5"_s, u"RYNEK"_s, u"70001"_s,
                           u"2"_s};
    orders::addRoute(kTuesday, five);
    try {
        // The same number on the same day is refused. The Monday insert after it shows the check
        // is per day.
        orders::addRoute(kTuesday, five);
        ADD_FAILURE() << "the same number twice on one day";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgNumerIstnieje));
    }
    orders::addRoute(kMonday, five);  // the same number on another day
    EXPECT_EQ(count(u"trasy"_s, u"numer = 5"_s), 2);
    // The first and the last hour of the day.
    orders::addRoute(kTuesday, {u"6"_s, u"0"_s, u"NOC"_s, u"1"_s, {}});
    orders::addRoute(kTuesday, {u"7"_s, u"23"_s, u"WIECZÓR"_s, u"1"_s, {}});
    EXPECT_EQ(loadRoute(kTuesday, 7)->godzina, 23);

    // A change touches name, hour, driver and shift of that day's route only.
    changeRoute(kTuesday, {u"5"_s, u"6"_s, u"RYNEK NOWY"_s, u"70002"_s,
                           u"3"_s});
    const auto changed = loadRoute(kTuesday, 5);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->nazwa, u"RYNEK NOWY"_s);
    EXPECT_EQ(changed->godzina, 6);
    EXPECT_EQ(changed->kierowca, 70002);
    EXPECT_EQ(changed->zmiana, 3);
    EXPECT_EQ(loadRoute(kMonday, 5)->nazwa, u"RYNEK"_s);
}

TEST_F(RoutesTest, DriversAndSalesRepresentativesShareOneCounter) {
    // proposePersonId only reads the counter. addPerson takes the id and advances the counter,
    // which the two equal proposals after it show.
    EXPECT_EQ(proposePersonId(), 70001);
    Person driver;
    driver.nazwisko = u"Kowalski"_s;
    EXPECT_EQ(addPerson(PersonTable::Kierowcy, driver), 70001);
    // An add form that was cancelled only looked at the counter.
    EXPECT_EQ(proposePersonId(), 70002);
    EXPECT_EQ(proposePersonId(), 70002);
    Person rep;
    rep.nazwisko = u"Nowak"_s;
    rep.z1 = 5;
    rep.p1 = 2.5;
    EXPECT_EQ(addPerson(PersonTable::Handlowcy, rep), 70002);
    // After two adds the counter stands at 70003, one past the rep's 70002.
    EXPECT_EQ(store::scalar(u"SELECT kierowca FROM tarn.numery"_s).toLongLong(), 70003);
    const auto read = loadPerson(PersonTable::Handlowcy, 70002);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nazwisko, u"Nowak"_s);
    EXPECT_DOUBLE_EQ(read->p1, 2.5);
    // The id exists only among representatives, so loading it as a driver finds nothing.
    EXPECT_FALSE(loadPerson(PersonTable::Kierowcy, 70002));

    // A driver that no route names is deleted.
    deletePerson(PersonTable::Kierowcy, 70001);
    EXPECT_FALSE(loadPerson(PersonTable::Kierowcy, 70001));
    // Once the driver is deleted, driverName returns an empty pair.
    EXPECT_EQ(driverName(70001), (std::pair<QString, QString>{}));
}

TEST_F(RoutesTest, DriversSalesmenAndRoutesThatOtherDataNamesAreNotDeleted) {
    // Returns the refusal's message, and also checks that the refusal names no form field. It
    // returns "(deleted)" when the call succeeds.
    const auto refusal = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const store::Refusal& r) {
            EXPECT_TRUE(r.field.isEmpty());
            return r.message();
        }
        return u"(deleted)"_s;
    };
    Person driver;
    driver.imie = u"Jan"_s;
    driver.nazwisko = u"Kowalski"_s;
    // The counter is fresh, so d is 70001 and h is 70002, the indexes the messages show.
    const qint64 d = addPerson(PersonTable::Kierowcy, driver);
    Person rep;
    rep.nazwisko = u"Nowak"_s;
    const qint64 h = addPerson(PersonTable::Handlowcy, rep);
    const QVariantMap kd{{u":d"_s, d}};

    // The driver of a route of the plan, or of the template that is pasted into new days.
    addRoute(u"trasy"_s, 1, kMonday, u"PÓŁNOC"_s, d);
    addRoute(u"trasy"_s, 1, kTuesday, u"PÓŁNOC"_s, d);
    // Routes on Monday and Tuesday both name the driver, so the count is 2.
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Kierowcy, d); }),
              u"Nie można usunąć: kierowca Jan Kowalski (indeks 70001) - występuje w danych: trasy (2) !!!"_s);
    store::exec(u"UPDATE tarn.trasy SET kierowca = 0"_s);
    // The template's two rows from SetUp now name the driver and block the deletion on their own.
    store::exec(u"UPDATE tarn.trasytmp SET kierowca = :d"_s, kd);
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Kierowcy, d); }),
              u"Nie można usunąć: kierowca Jan Kowalski (indeks 70001) - występuje w danych: trasy w pamięci (2) !!!"_s);
    EXPECT_TRUE(loadPerson(PersonTable::Kierowcy, d));
    store::exec(u"UPDATE tarn.trasytmp SET kierowca = 0"_s);
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Kierowcy, d); }), u"(deleted)"_s);

    // The sales representative of a contractor.
    store::exec(u"INSERT INTO tarn.kontrhand (khandl, kindeks, procent) VALUES (:h, 10001, 5)"_s,
                {{u":h"_s, h}});
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Handlowcy, h); }),
              u"Nie można usunąć: handlowiec Nowak (indeks 70002) - występuje w danych: kontrahenci przypisani do "
                             "handlowca (1) !!!"_s);
    store::exec(u"DELETE FROM tarn.kontrhand"_s);
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Handlowcy, h); }), u"(deleted)"_s);

    // A route of the day: the day's delivery notes on it, and any standing order whose course it serves.
    const QString route1 = u"Nie można usunąć: trasa 1 „PÓŁNOC” z dnia 04-05-2026 - występuje w danych: "_s;
    store::exec(u"INSERT INTO tarn.dok_dowod (numer, trasa, data_trasy) VALUES (1, 1, :d)"_s,
                {{u":d"_s, dateParam(kMonday)}});
    store::exec(u"INSERT INTO tarn.dok_dowod (numer, trasa, data_trasy) VALUES (2, 1, :d)"_s,
                {{u":d"_s, dateParam(kTuesday)}});
    // Only the delivery note dated Monday counts. Tuesday's note uses the same route number but a
    // different day.
    EXPECT_EQ(refusal([] { deleteRoute(kMonday, 1); }), route1 + u"dowody dostawy tego dnia (1) !!!"_s);
    store::exec(u"DELETE FROM tarn.dok_dowod WHERE numer = 1"_s);
    // The weekly row names route 1 only in t3, and it still counts. The Friday row with route 2
    // does not count, so Friday shows one row.
    addOrder(u"zamowienia"_s, 10001, u"20001"_s, {1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0});
    addOrder(u"zamowienia5"_s, 10002, u"20001"_s, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
    addOrder(u"zamowienia5"_s, 10003, u"20001"_s, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0});
    EXPECT_EQ(refusal([] { deleteRoute(kMonday, 1); }),
              route1 + u"zamówienia stałe TYGODNIOWE (1), zamówienia stałe Piątek (1) !!!"_s);
    EXPECT_TRUE(loadRoute(kMonday, 1));
    store::exec(u"DELETE FROM tarn.zamowienia"_s);
    store::exec(u"DELETE FROM tarn.zamowienia5"_s);
    // Once the orders are gone the Monday route is deleted, while Tuesday's route 1 survives.
    EXPECT_EQ(refusal([] { deleteRoute(kMonday, 1); }), u"(deleted)"_s);
    EXPECT_FALSE(loadRoute(kMonday, 1));
    EXPECT_TRUE(loadRoute(kTuesday, 1));
}

TEST(CommissionBands, RateByReturnsShare) {
    Person p;
    p.z1 = 5;
    p.p1 = 10;
    p.z2 = 10;
    p.p2 = 5;
    p.z3 = 20;
    p.p3 = 2;
    const struct {
        double share, rate;
    } cases[] = {{0, 10}, {5, 10}, {5.01, 5}, {7, 5}, {10, 5}, {20, 2}, {25, 0}};
    // A share up to z1 gets p1, up to z2 gets p2, up to z3 gets p3, and above z3 the rate is 0.
    // For example, 5 gives 10, 5.01 gives 5 and 25 gives 0.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(commissionRate(p, c.share), c.rate) << c.share;
    // 14 is 7 percent of 200. A zero on either side gives a share of 0.
    EXPECT_DOUBLE_EQ(returnsShare(200, 14), 7);
    EXPECT_DOUBLE_EQ(returnsShare(0, 14), 0);
    EXPECT_DOUBLE_EQ(returnsShare(200, 0), 0);
    // 46.5 is 5 percent of 930, that is, of 1000 less 70.
    EXPECT_DOUBLE_EQ(commission(1000, 70, 5), 46.5);
}

}  // namespace
