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

using namespace orders;
using orders_test::OrdersTest;

namespace {

const QDate kMonday(2026, 5, 4);
const QDate kTuesday(2026, 5, 5);

QStringList routesOf(const QDate& d) {
    QSqlQuery q = store::exec(QStringLiteral("SELECT numer, nazwa, data FROM tarn.trasy WHERE data = :d ORDER BY numer"),
                              {{QStringLiteral(":d"), dateParam(d)}});
    QStringList out;
    while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return out;
}

class RoutesTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        setKonfig("trasy", 1);
        addRoute(QStringLiteral("trasytmp"), 1, kMonday, QStringLiteral("PÓŁNOC"));
        addRoute(QStringLiteral("trasytmp"), 2, kMonday, QStringLiteral("ŚRÓDMIEŚCIE"));
    }
    // Answers the question with `answer` and records it.
    std::function<bool(const QString&, const QString&)> asker(bool answer) {
        return [this, answer](const QString& title, const QString& text) {
            asked_ << title + QLatin1Char('|') + text;
            return answer;
        };
    }
    QStringList asked_;
};

TEST_F(RoutesTest, RouteCheckOnANewDayAsksOnceAndPastesTheTemplate) {
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::Pasted);
    ASSERT_EQ(asked_.size(), 1);
    EXPECT_EQ(asked_[0], QStringLiteral("BRAK TRAS !!!|W katalogu tras stwierdzono brak wpisów na dzień: 05-05-2026 !\n"
                                        "Czy chcesz wkleić teraz bazę tras ?"));
    EXPECT_EQ(routesOf(kTuesday), (QStringList{QStringLiteral("1 PÓŁNOC"), QStringLiteral("2 ŚRÓDMIEŚCIE")}));
    // The template keeps its rows, now dated with the pasted day.
    EXPECT_EQ(count(QStringLiteral("trasytmp"), QStringLiteral("data = '2026-05-05'")), 2);

    // The day is pasted now: the check neither asks nor pastes a second time.
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::NotNeeded);
    EXPECT_EQ(asked_.size(), 1);
    EXPECT_EQ(count(QStringLiteral("trasy")), 2);
}

TEST_F(RoutesTest, RouteCheckLeavesTheDayAloneWhenDeclinedUnusedOrTheTemplateIsEmpty) {
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(false)), RouteCheck::Declined);
    EXPECT_EQ(count(QStringLiteral("trasy")), 0);

    setKonfig("trasy", 0);
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::NotNeeded);
    EXPECT_EQ(asked_.size(), 1);

    setKonfig("trasy", 1);
    store::exec(QStringLiteral("DELETE FROM tarn.trasytmp"));
    EXPECT_EQ(SprawdzTrasy(kTuesday, asker(true)), RouteCheck::EmptyTemplate);
    EXPECT_EQ(count(QStringLiteral("trasy")), 0);
}

TEST_F(RoutesTest, ANewWorkingDateRunsTheInstalledRouteCheckWithItsMessages) {
    QStringList boxes;
    ui::setMessageHandler([&](ui::MessageKind, const QString& title, const QString& text) {
        boxes << title + QLatin1Char('|') + text;
        return true;
    });
    installRouteCheck();
    base::StartupHost host;
    host.ask = asker(true);
    shell::ZmienDatePracy(kTuesday, host);
    EXPECT_EQ(asked_.size(), 1);
    EXPECT_EQ(routesOf(kTuesday).size(), 2);
    EXPECT_TRUE(boxes.contains(QStringLiteral("Informacja|Wklejanie tras zakończono pomyślnie !!!"))) << boxes.join(u'\n').toStdString();

    // Another new day with an empty template: the question, then the template's message.
    store::exec(QStringLiteral("DELETE FROM tarn.trasytmp"));
    boxes.clear();
    shell::ZmienDatePracy(kTuesday.addDays(1), host);
    EXPECT_EQ(asked_.size(), 2);
    EXPECT_TRUE(boxes.contains(QStringLiteral("UWAGA !!!|Brak tras w pamięci !"))) << boxes.join(u'\n').toStdString();
}

TEST_F(RoutesTest, PastingReplacesTheDayWholeOrNotAtAll) {
    addRoute(QStringLiteral("trasy"), 7, kTuesday, QStringLiteral("STARA"));
    addRoute(QStringLiteral("trasy"), 7, kMonday, QStringLiteral("INNY DZIEŃ"));
    EXPECT_EQ(WklejTrasy(kTuesday), PasteResult::Pasted);
    EXPECT_EQ(routesOf(kTuesday), (QStringList{QStringLiteral("1 PÓŁNOC"), QStringLiteral("2 ŚRÓDMIEŚCIE")}));
    EXPECT_EQ(routesOf(kMonday), QStringList{QStringLiteral("7 INNY DZIEŃ")});

    // A paste that fails half-way leaves the day's plan as it was (no day without routes).
    addRoute(QStringLiteral("trasytmp"), 3, kMonday, QStringLiteral("ZACHÓD"));
    store::exec(QStringLiteral("CREATE TEMP TRIGGER fail_route BEFORE INSERT ON tarn.trasy WHEN NEW.numer = 3 "
                               "BEGIN SELECT RAISE(ABORT, 'awaria'); END"));
    EXPECT_THROW(WklejTrasy(kTuesday), store::DbError);
    EXPECT_EQ(routesOf(kTuesday), (QStringList{QStringLiteral("1 PÓŁNOC"), QStringLiteral("2 ŚRÓDMIEŚCIE")}));
    store::exec(QStringLiteral("DROP TRIGGER temp.fail_route"));

    store::exec(QStringLiteral("DELETE FROM tarn.trasytmp"));
    EXPECT_EQ(WklejTrasy(kTuesday), PasteResult::EmptyTemplate);
    EXPECT_EQ(routesOf(kTuesday).size(), 2);
}

TEST_F(RoutesTest, CopyingADayReplacesTheTemplateAndAnEmptyDayLeavesItAlone) {
    EXPECT_EQ(KopiujTrasy(kTuesday), CopyResult::NothingToCopy);
    EXPECT_EQ(count(QStringLiteral("trasytmp")), 2);

    addRoute(QStringLiteral("trasy"), 9, kTuesday, QStringLiteral("WSCHÓD"), 70003);
    EXPECT_EQ(KopiujTrasy(kTuesday), CopyResult::Copied);
    QSqlQuery q = store::exec(QStringLiteral("SELECT numer, data, nazwa, godzina, kierowca, zmiana FROM tarn.trasytmp"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 9);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("2026-05-05"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("WSCHÓD"));
    EXPECT_EQ(q.value(4).toLongLong(), 70003);
    EXPECT_FALSE(q.next());
}

TEST_F(RoutesTest, TheRouteFormChecksBlanksInOrderAndKeepsNumbersUniquePerDay) {
    const struct {
        RouteFields fields;
        const char* message;
        const char* field;
    } refused[] = {
        {{QStringLiteral("  "), QStringLiteral("5"), QString(), QString(), QString()}, kMsgBrakNumeru, "numer"},
        {{QStringLiteral("5"), QStringLiteral(" "), QStringLiteral("A"), QStringLiteral("1"), QString()}, kMsgBrakGodziny, "godzina"},
        {{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("   "), QString(), QString()}, kMsgBrakNazwy, "nazwa"},
        {{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("A"), QString(), QString()}, kMsgBrakKierowcy, "kierowca"},
        // A day has hours 0 to 23.
        {{QStringLiteral("5"), QStringLiteral("25"), QStringLiteral("A"), QStringLiteral("1"), QString()}, kMsgZlaGodzina, "godzina"},
        {{QStringLiteral("5"), QStringLiteral("24"), QStringLiteral("A"), QStringLiteral("1"), QString()}, kMsgZlaGodzina, "godzina"},
        {{QStringLiteral("5"), QStringLiteral("-1"), QStringLiteral("A"), QStringLiteral("1"), QString()}, kMsgZlaGodzina, "godzina"},
    };
    for (const auto& c : refused) {
        try {
            orders::addRoute(kTuesday, c.fields);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << c.message;
        }
    }
    EXPECT_EQ(count(QStringLiteral("trasy")), 0);

    const RouteFields five{QStringLiteral("5"), QStringLiteral("4.5"), QStringLiteral("RYNEK"), QStringLiteral("70001"),
                           QStringLiteral("2")};
    orders::addRoute(kTuesday, five);
    try {
        orders::addRoute(kTuesday, five);
        ADD_FAILURE() << "the same number twice on one day";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(kMsgNumerIstnieje));
    }
    orders::addRoute(kMonday, five);  // the same number on another day
    EXPECT_EQ(count(QStringLiteral("trasy"), QStringLiteral("numer = 5")), 2);
    // The first and the last hour of the day.
    orders::addRoute(kTuesday, {QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("NOC"), QStringLiteral("1"), {}});
    orders::addRoute(kTuesday, {QStringLiteral("7"), QStringLiteral("23"), QStringLiteral("WIECZÓR"), QStringLiteral("1"), {}});
    EXPECT_EQ(loadRoute(kTuesday, 7)->godzina, 23);

    // A change touches name, hour, driver and shift of that day's route only.
    changeRoute(kTuesday, {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("RYNEK NOWY"), QStringLiteral("70002"),
                           QStringLiteral("3")});
    const auto changed = loadRoute(kTuesday, 5);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->nazwa, QStringLiteral("RYNEK NOWY"));
    EXPECT_EQ(changed->godzina, 6);
    EXPECT_EQ(changed->kierowca, 70002);
    EXPECT_EQ(changed->zmiana, 3);
    EXPECT_EQ(loadRoute(kMonday, 5)->nazwa, QStringLiteral("RYNEK"));
}

TEST_F(RoutesTest, DriversAndSalesRepresentativesShareOneCounter) {
    EXPECT_EQ(proposePersonId(), 70001);
    Person driver;
    driver.nazwisko = QStringLiteral("Kowalski");
    EXPECT_EQ(addPerson(PersonTable::Kierowcy, driver), 70001);
    // An add form that was cancelled only looked at the counter.
    EXPECT_EQ(proposePersonId(), 70002);
    EXPECT_EQ(proposePersonId(), 70002);
    Person rep;
    rep.nazwisko = QStringLiteral("Nowak");
    rep.z1 = 5;
    rep.p1 = 2.5;
    EXPECT_EQ(addPerson(PersonTable::Handlowcy, rep), 70002);
    EXPECT_EQ(store::scalar(QStringLiteral("SELECT kierowca FROM tarn.numery")).toLongLong(), 70003);
    const auto read = loadPerson(PersonTable::Handlowcy, 70002);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nazwisko, QStringLiteral("Nowak"));
    EXPECT_DOUBLE_EQ(read->p1, 2.5);
    EXPECT_FALSE(loadPerson(PersonTable::Kierowcy, 70002));

    // A driver that no route names is deleted.
    deletePerson(PersonTable::Kierowcy, 70001);
    EXPECT_FALSE(loadPerson(PersonTable::Kierowcy, 70001));
    EXPECT_EQ(driverName(70001), (std::pair<QString, QString>{}));
}

TEST_F(RoutesTest, DriversSalesmenAndRoutesThatOtherDataNamesAreNotDeleted) {
    const auto refusal = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const store::Refusal& r) {
            EXPECT_TRUE(r.field.isEmpty());
            return r.message();
        }
        return QStringLiteral("(deleted)");
    };
    Person driver;
    driver.imie = QStringLiteral("Jan");
    driver.nazwisko = QStringLiteral("Kowalski");
    const qint64 d = addPerson(PersonTable::Kierowcy, driver);
    Person rep;
    rep.nazwisko = QStringLiteral("Nowak");
    const qint64 h = addPerson(PersonTable::Handlowcy, rep);
    const QVariantMap kd{{QStringLiteral(":d"), d}};

    // The driver of a route of the plan, or of the template that is pasted into new days.
    addRoute(QStringLiteral("trasy"), 1, kMonday, QStringLiteral("PÓŁNOC"), d);
    addRoute(QStringLiteral("trasy"), 1, kTuesday, QStringLiteral("PÓŁNOC"), d);
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Kierowcy, d); }),
              QStringLiteral("Nie można usunąć: kierowca Jan Kowalski (indeks 70001) - występuje w danych: trasy (2) !!!"));
    store::exec(QStringLiteral("UPDATE tarn.trasy SET kierowca = 0"));
    store::exec(QStringLiteral("UPDATE tarn.trasytmp SET kierowca = :d"), kd);
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Kierowcy, d); }),
              QStringLiteral("Nie można usunąć: kierowca Jan Kowalski (indeks 70001) - występuje w danych: trasy w pamięci (2) !!!"));
    EXPECT_TRUE(loadPerson(PersonTable::Kierowcy, d));
    store::exec(QStringLiteral("UPDATE tarn.trasytmp SET kierowca = 0"));
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Kierowcy, d); }), QStringLiteral("(deleted)"));

    // The sales representative of a contractor.
    store::exec(QStringLiteral("INSERT INTO tarn.kontrhand (khandl, kindeks, procent) VALUES (:h, 10001, 5)"),
                {{QStringLiteral(":h"), h}});
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Handlowcy, h); }),
              QStringLiteral("Nie można usunąć: handlowiec Nowak (indeks 70002) - występuje w danych: kontrahenci przypisani do "
                             "handlowca (1) !!!"));
    store::exec(QStringLiteral("DELETE FROM tarn.kontrhand"));
    EXPECT_EQ(refusal([&] { deletePerson(PersonTable::Handlowcy, h); }), QStringLiteral("(deleted)"));

    // A route of the day: the day's delivery notes on it, and any standing order whose course it serves.
    const QString route1 = QStringLiteral("Nie można usunąć: trasa 1 „PÓŁNOC” z dnia 04-05-2026 - występuje w danych: ");
    store::exec(QStringLiteral("INSERT INTO tarn.dok_dowod (numer, trasa, data_trasy) VALUES (1, 1, :d)"),
                {{QStringLiteral(":d"), dateParam(kMonday)}});
    store::exec(QStringLiteral("INSERT INTO tarn.dok_dowod (numer, trasa, data_trasy) VALUES (2, 1, :d)"),
                {{QStringLiteral(":d"), dateParam(kTuesday)}});
    EXPECT_EQ(refusal([] { deleteRoute(kMonday, 1); }), route1 + QStringLiteral("dowody dostawy tego dnia (1) !!!"));
    store::exec(QStringLiteral("DELETE FROM tarn.dok_dowod WHERE numer = 1"));
    addOrder(QStringLiteral("zamowienia"), 10001, QStringLiteral("20001"), {1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0});
    addOrder(QStringLiteral("zamowienia5"), 10002, QStringLiteral("20001"), {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
    addOrder(QStringLiteral("zamowienia5"), 10003, QStringLiteral("20001"), {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0});
    EXPECT_EQ(refusal([] { deleteRoute(kMonday, 1); }),
              route1 + QStringLiteral("zamówienia stałe TYGODNIOWE (1), zamówienia stałe Piątek (1) !!!"));
    EXPECT_TRUE(loadRoute(kMonday, 1));
    store::exec(QStringLiteral("DELETE FROM tarn.zamowienia"));
    store::exec(QStringLiteral("DELETE FROM tarn.zamowienia5"));
    EXPECT_EQ(refusal([] { deleteRoute(kMonday, 1); }), QStringLiteral("(deleted)"));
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
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(commissionRate(p, c.share), c.rate) << c.share;
    EXPECT_DOUBLE_EQ(returnsShare(200, 14), 7);
    EXPECT_DOUBLE_EQ(returnsShare(0, 14), 0);
    EXPECT_DOUBLE_EQ(returnsShare(200, 0), 0);
    EXPECT_DOUBLE_EQ(commission(1000, 70, 5), 46.5);
}

}  // namespace
