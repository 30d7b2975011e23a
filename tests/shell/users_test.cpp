// Users and rights: the login check against salted hashes (and the one-time rehash of a plain
// password left by an older installation), the reading of rights by the first 15 characters of
// the name, the editor's refusals, a change that keeps the password, and deletion.
#include "shell/users.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "support/fixture.h"

#include <QSqlQuery>
#include <cctype>
#include <cstring>

using namespace shell;

namespace {

class UsersTest : public test_support::StoreTest {
protected:
    // A row as an older installation left it: the password as typed.
    static void insertPlain(const QString& nazwa, const QString& haslo, const QString& imie = QStringLiteral("Stary"),
                            const char* right = nullptr) {
        store::exec(QStringLiteral("INSERT INTO tarn.uzytkownicy (nazwa, haslo, imie, nazwisko%1) VALUES (:n, :h, :i, 'Import'%2)")
                        .arg(right ? QStringLiteral(", ") + QLatin1String(right) : QString(), right ? QStringLiteral(", 1") : QString()),
                    {{QStringLiteral("n"), nazwa}, {QStringLiteral("h"), haslo}, {QStringLiteral("i"), imie}});
    }
    static QString storedPassword(const QString& nazwa) {
        return store::scalar(QStringLiteral("SELECT haslo FROM tarn.uzytkownicy WHERE nazwa = :n"), {{QStringLiteral("n"), nazwa}})
            .toString();
    }
    static int userCount() { return store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.uzytkownicy")).toInt(); }

    static Rights rightsOf(std::initializer_list<const char*> columns) {
        Rights r{};
        for (const char* c : columns) r[static_cast<size_t>(rightIndex(QLatin1String(c)))] = true;
        return r;
    }
    static qint64 add(const QString& nazwa, const QString& haslo, Rights r = {}) {
        UserData u;
        u.nazwa = nazwa;
        u.haslo = haslo;
        u.imie = QStringLiteral("Jan");
        u.nazwisko = QStringLiteral("Kowalski");
        u.rights = r;
        return addUser(u);
    }
};

TEST(UsersTable, RightsAreTheTwentySixColumnsOfTheUserTableInOrder) {
    const store::Table* t = store::findTable(store::Alias::Tarn, QStringLiteral("uzytkownicy"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->columns.size(), 4u + kRightCount);
    for (int i = 0; i < kRightCount; ++i) {
        EXPECT_EQ(t->columns[static_cast<size_t>(4 + i)].name, QLatin1String(kRights[static_cast<size_t>(i)].column));
        EXPECT_EQ(t->columns[static_cast<size_t>(4 + i)].kind, store::Kind::Logical);
        EXPECT_EQ(rightIndex(QLatin1String(kRights[static_cast<size_t>(i)].column)), i);
    }
    EXPECT_EQ(QLatin1String(kRights.front().column), QLatin1String("nume"));
    EXPECT_EQ(QLatin1String(kRights.back().column), QLatin1String("inde"));
    EXPECT_EQ(kRights[2].caption(), QStringLiteral("Użytkownicy systemu"));
    EXPECT_EQ(kRights[23].caption(), QStringLiteral("Zamknięcie / Otwarcie roku"));
    EXPECT_EQ(rightIndex(u"xxxx"), -1);
    // A hash (97 characters with the interactive limits) fits the password column.
    EXPECT_GE(t->column(QStringLiteral("haslo"))->width, 120);
}

TEST(UsersTable, AdministratorHasAFixedThirteenLetterPassword) {
    ASSERT_EQ(std::strlen(kAdminPassword), 13u);
    for (const char* p = kAdminPassword; *p; ++p) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(*p)));
    const QString pw = QString::fromLatin1(kAdminPassword);
    EXPECT_TRUE(isAdministrator(QStringLiteral(" ADMINISTRATOR "), pw + QLatin1Char(' ')));
    EXPECT_FALSE(isAdministrator(QStringLiteral("ADMINISTRATOR"), pw.left(12)));
    EXPECT_FALSE(isAdministrator(QStringLiteral("administrator"), pw));
    EXPECT_FALSE(isAdministrator(QStringLiteral("JAN"), pw));
}

TEST(Passwords, HashIsSaltedAndVerifiesOnlyTheSamePassword) {
    const QString a = hashPassword(QStringLiteral("ŻÓŁTY"));
    const QString b = hashPassword(QStringLiteral("ŻÓŁTY"));
    EXPECT_TRUE(a.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(a, b);  // salted
    EXPECT_TRUE(passwordMatches(a, QStringLiteral("ŻÓŁTY")));
    EXPECT_TRUE(passwordMatches(b, QStringLiteral("ŻÓŁTY")));
    EXPECT_FALSE(passwordMatches(a, QStringLiteral("ZOLTY")));
    EXPECT_FALSE(passwordMatches(a, QString()));
    EXPECT_FALSE(passwordMatches(a, a));  // the hash itself is no password
    // A stored plain value compares as typed.
    EXPECT_TRUE(passwordMatches(QStringLiteral("STARE"), QStringLiteral("STARE")));
    EXPECT_FALSE(passwordMatches(QStringLiteral("STARE"), QStringLiteral("stare")));
}

TEST_F(UsersTest, AuthenticateFindsTheUserOnlyWithItsPassword) {
    add(QStringLiteral("JAN"), QStringLiteral("TAJNE"));
    add(QStringLiteral("EWA"), QStringLiteral("INNE"));
    EXPECT_TRUE(isPasswordHash(storedPassword(QStringLiteral("JAN"))));
    EXPECT_FALSE(storedPassword(QStringLiteral("JAN")).contains(QStringLiteral("TAJNE")));

    const std::optional<User> u = authenticate(QStringLiteral("JAN"), QStringLiteral("TAJNE"));
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->nazwa, QStringLiteral("JAN"));
    EXPECT_EQ(u->fullName(), QStringLiteral("Jan Kowalski"));

    struct Case {
        const char* nazwa;
        const char* haslo;
    };
    for (const Case& c : {Case{"JAN", "INNE"}, Case{"JAN", ""}, Case{"JAN", "TAJNE "}, Case{"jan", "TAJNE"},
                          Case{"NIKT", "TAJNE"}, Case{"", ""}})
        EXPECT_FALSE(authenticate(QString::fromUtf8(c.nazwa), QString::fromUtf8(c.haslo)).has_value())
            << c.nazwa << " / " << c.haslo;
}

TEST_F(UsersTest, PlainPasswordLogsInOnceAndIsRehashed) {
    insertPlain(QStringLiteral("KOWAL"), QStringLiteral("STARE"));
    const std::optional<User> u = authenticate(QStringLiteral("KOWAL"), QStringLiteral("STARE"));
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->imie, QStringLiteral("Stary"));
    const QString stored = storedPassword(QStringLiteral("KOWAL"));
    EXPECT_TRUE(isPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(passwordMatches(stored, QStringLiteral("STARE")));
    // The same password keeps working against the hash, and the hash is not rewritten again.
    EXPECT_TRUE(authenticate(QStringLiteral("KOWAL"), QStringLiteral("STARE")).has_value());
    EXPECT_EQ(storedPassword(QStringLiteral("KOWAL")), stored);
    EXPECT_FALSE(authenticate(QStringLiteral("KOWAL"), QStringLiteral("INNE")).has_value());
}

TEST_F(UsersTest, PlainPasswordWithAWrongPasswordNeitherLogsInNorIsRehashed) {
    insertPlain(QStringLiteral("KOWAL"), QStringLiteral("STARE"));
    EXPECT_FALSE(authenticate(QStringLiteral("KOWAL"), QStringLiteral("ZLE")).has_value());
    EXPECT_FALSE(authenticate(QStringLiteral("KOWAL"), QString()).has_value());
    EXPECT_EQ(storedPassword(QStringLiteral("KOWAL")), QStringLiteral("STARE"));
}

TEST_F(UsersTest, OfTwoRowsWithOneNameThePasswordPicksTheRow) {
    // Rows are found by name; an older table may hold the same name twice.
    insertPlain(QStringLiteral("JAN"), QStringLiteral("PIERWSZE"), QStringLiteral("Pierwszy"));
    insertPlain(QStringLiteral("JAN"), QStringLiteral("DRUGIE"), QStringLiteral("Drugi"));
    const std::optional<User> u = authenticate(QStringLiteral("JAN"), QStringLiteral("DRUGIE"));
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->imie, QStringLiteral("Drugi"));
    // Only the row that logged in was rehashed.
    QSqlQuery q = store::exec(QStringLiteral("SELECT imie, haslo FROM tarn.uzytkownicy ORDER BY id_w"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("PIERWSZE"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(isPasswordHash(q.value(1).toString()));
}

TEST_F(UsersTest, RightsAreReadByTheFirstFifteenCharactersOfTheName) {
    const Rights r = rightsOf({"nume", "dowo", "fakt", "inde"});
    add(QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("X"), r);
    add(QStringLiteral("EWA"), QStringLiteral("X"), rightsOf({"konf"}));
    EXPECT_EQ(readRights(QStringLiteral("ABCDEFGHIJKLMNO")), r);
    EXPECT_EQ(readRights(QStringLiteral("ABCDEFGHIJKLMNOPQR")), r);
    EXPECT_EQ(readRights(QStringLiteral("EWA")), rightsOf({"konf"}));
    EXPECT_THROW(readRights(QStringLiteral("NIKT")), RightsError);
}

TEST_F(UsersTest, ANameOverFifteenCharactersLogsInButItsRightsCannotBeRead) {
    insertPlain(QStringLiteral("DLUGANAZWAUZYTKO"), QStringLiteral("HASLO"), QStringLiteral("Długi"), "dowo");
    ASSERT_TRUE(authenticate(QStringLiteral("DLUGANAZWAUZYTKO"), QStringLiteral("HASLO")).has_value());
    try {
        readRights(QStringLiteral("DLUGANAZWAUZYTKO"));
        FAIL() << "the rights of a 16-character name must not be found";
    } catch (const RightsError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Błąd inicjowania uprawnień !!!"));
    }
}

TEST_F(UsersTest, EachRightIsSavedInItsOwnColumn) {
    const qint64 id = add(QStringLiteral("JAN"), QStringLiteral("X"));
    UserData u = *loadUser(id);
    for (int i = 0; i < kRightCount; ++i) {
        u.rights = Rights{};
        u.rights[static_cast<size_t>(i)] = true;
        changeUser(id, u);
        QSqlQuery q = store::exec(QStringLiteral("SELECT * FROM tarn.uzytkownicy WHERE id_w = :id"), {{QStringLiteral("id"), id}});
        ASSERT_TRUE(q.next());
        for (int j = 0; j < kRightCount; ++j)
            EXPECT_EQ(q.value(QLatin1String(kRights[static_cast<size_t>(j)].column)).toInt(), i == j ? 1 : 0)
                << "right " << i << " column " << kRights[static_cast<size_t>(j)].column;
        EXPECT_EQ(readRights(QStringLiteral("JAN")), u.rights);
        EXPECT_EQ(userRights(id), u.rights);
    }
}

TEST_F(UsersTest, TheEditorsRefusalsSaveNothing) {
    add(QStringLiteral("JAN"), QStringLiteral("X"));
    struct Case {
        const char* nazwa;
        const char* message;
    };
    const Case cases[] = {
        {"JAN", "Podana nazwa użytkownika już istnieje !!!"},
        {"jan", "Podana nazwa użytkownika już istnieje !!!"},  // names are upper case
        {" JAN ", "Podana nazwa użytkownika już istnieje !!!"},
        {"ABCDEFGHIJKLMNOP", "Nazwa użytkownika może mieć najwyżej 15 znaków !!!"},
        {"", "Podaj nazwę użytkownika !!!"},
        {"   ", "Podaj nazwę użytkownika !!!"},
    };
    for (const Case& c : cases) {
        try {
            add(QString::fromUtf8(c.nazwa), QStringLiteral("Y"));
            ADD_FAILURE() << "accepted '" << c.nazwa << "'";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.nazwa;
        }
    }
    EXPECT_EQ(userCount(), 1);
    // A first name longer than its column is refused, not cut.
    UserData u;
    u.nazwa = QStringLiteral("EWA");
    u.imie = QString(21, QLatin1Char('A'));
    EXPECT_THROW(addUser(u), store::Refusal);
    EXPECT_EQ(userCount(), 1);
    // Fifteen characters are allowed; the name is stored trimmed and upper case.
    add(QStringLiteral(" abcdefghijklmno "), QStringLiteral("Y"));
    EXPECT_TRUE(authenticate(QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("Y")).has_value());
}

TEST_F(UsersTest, AChangeWithAnEmptyPasswordKeepsTheStoredOne) {
    const qint64 id = add(QStringLiteral("JAN"), QStringLiteral("TAJNE"), rightsOf({"nume"}));
    const QString before = storedPassword(QStringLiteral("JAN"));

    UserData u = *loadUser(id);
    EXPECT_TRUE(u.haslo.isEmpty());  // the editor never gets the stored password
    EXPECT_EQ(u.nazwa, QStringLiteral("JAN"));
    u.nazwa = QStringLiteral("INNY");  // the name of an existing user does not change
    u.imie = QStringLiteral("Janusz");
    u.rights = rightsOf({"plat", "zest"});
    changeUser(id, u);
    EXPECT_EQ(storedPassword(QStringLiteral("JAN")), before);
    const std::optional<User> logged = authenticate(QStringLiteral("JAN"), QStringLiteral("TAJNE"));
    ASSERT_TRUE(logged.has_value());
    EXPECT_EQ(logged->imie, QStringLiteral("Janusz"));
    EXPECT_EQ(readRights(QStringLiteral("JAN")), rightsOf({"plat", "zest"}));

    u.haslo = QStringLiteral("NOWE");
    changeUser(id, u);
    EXPECT_TRUE(isPasswordHash(storedPassword(QStringLiteral("JAN"))));
    EXPECT_FALSE(authenticate(QStringLiteral("JAN"), QStringLiteral("TAJNE")).has_value());
    EXPECT_TRUE(authenticate(QStringLiteral("JAN"), QStringLiteral("NOWE")).has_value());
}

TEST_F(UsersTest, DeleteRemovesOnlyThatRow) {
    const qint64 jan = add(QStringLiteral("JAN"), QStringLiteral("X"));
    add(QStringLiteral("EWA"), QStringLiteral("Y"));
    deleteUser(jan);
    EXPECT_EQ(userCount(), 1);
    EXPECT_FALSE(loadUser(jan).has_value());
    EXPECT_EQ(userRights(jan), Rights{});
    EXPECT_FALSE(authenticate(QStringLiteral("JAN"), QStringLiteral("X")).has_value());
    EXPECT_THROW(readRights(QStringLiteral("JAN")), RightsError);
    EXPECT_TRUE(authenticate(QStringLiteral("EWA"), QStringLiteral("Y")).has_value());
}

}  // namespace
