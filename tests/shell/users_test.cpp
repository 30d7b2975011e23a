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

using namespace Qt::StringLiterals;

using namespace shell;

namespace {

// The helpers write rows either directly with SQL or through addUser, so tests can set up states
// that the editor would not produce.
class UsersTest : public test_support::StoreTest {
protected:
    // A row as an older installation left it: the password as typed.
    static void insertPlain(const QString& nazwa, const QString& haslo, const QString& imie = u"Stary"_s,
                            const char* right = nullptr) {
        // With a right given, ", <right>" is added to the columns and ", 1" to the values, setting
        // that one right. haslo is bound unchanged, with no hashing, and nazwisko is always
        // 'Import'.
        store::exec(u"INSERT INTO tarn.uzytkownicy (nazwa, haslo, imie, nazwisko%1) VALUES (:n, :h, :i, 'Import'%2)"_s
                        .arg(right ? u", "_s + QLatin1String(right) : QString(), right ? u", 1"_s : QString()),
                    {{u"n"_s, nazwa}, {u"h"_s, haslo}, {u"i"_s, imie}});
    }
    static QString storedPassword(const QString& nazwa) {
        // Reads the haslo column exactly as stored, whether hash or plain text.
        return store::scalar(u"SELECT haslo FROM tarn.uzytkownicy WHERE nazwa = :n"_s, {{u"n"_s, nazwa}})
            .toString();
    }
    static int userCount() { return store::scalar(u"SELECT COUNT(*) FROM tarn.uzytkownicy"_s).toInt(); }

    // Sets true at the slot of each given column name; for example {"nume"} sets slot 0 only.
    static Rights rightsOf(std::initializer_list<const char*> columns) {
        Rights r{};
        for (const char* c : columns) r[static_cast<size_t>(rightIndex(QLatin1String(c)))] = true;
        return r;
    }
    // Adds the user through addUser with the fixed names "Jan Kowalski" that fullName checks, and
    // returns the new row's id.
    static qint64 add(const QString& nazwa, const QString& haslo, Rights r = {}) {
        UserData u;
        u.nazwa = nazwa;
        u.haslo = haslo;
        u.imie = u"Jan"_s;
        u.nazwisko = u"Kowalski"_s;
        u.rights = r;
        return addUser(u);
    }
};

// The first 4 columns come before the rights, and column 4+i holds right i, as a Logical column.
TEST(UsersTable, RightsAreTheTwentySixColumnsOfTheUserTableInOrder) {
    const store::Table* t = store::findTable(store::Alias::Tarn, u"uzytkownicy"_s);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->columns.size(), 4u + kRightCount);
    for (int i = 0; i < kRightCount; ++i) {
        EXPECT_EQ(t->columns[static_cast<size_t>(4 + i)].name, QLatin1String(kRights[static_cast<size_t>(i)].column));
        EXPECT_EQ(t->columns[static_cast<size_t>(4 + i)].kind, store::Kind::Logical);
        EXPECT_EQ(rightIndex(QLatin1String(kRights[static_cast<size_t>(i)].column)), i);
    }
    EXPECT_EQ(QLatin1String(kRights.front().column), QLatin1String("nume"));
    EXPECT_EQ(QLatin1String(kRights.back().column), QLatin1String("inde"));
    EXPECT_EQ(kRights[2].caption(), u"Użytkownicy systemu"_s);
    EXPECT_EQ(kRights[23].caption(), u"Zamknięcie / Otwarcie roku"_s);
    // An unknown column name gives -1.
    EXPECT_EQ(rightIndex(u"xxxx"), -1);
    // A hash (97 characters with the interactive limits) fits the password column.
    EXPECT_GE(t->column(u"haslo"_s)->width, 120);
}

TEST(UsersTable, AdministratorHasAFixedThirteenLetterPassword) {
    // Only the length and the upper case are asserted, so the test does not depend on the letters
    // themselves.
    ASSERT_EQ(std::strlen(kAdminPassword), 13u);
    for (const char* p = kAdminPassword; *p; ++p) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(*p)));
    const QString pw = QString::fromLatin1(kAdminPassword);
    // Spaces around the name or the password still match, but case is not folded and a 12-letter
    // prefix fails.
    EXPECT_TRUE(isAdministrator(u" ADMINISTRATOR "_s, pw + QLatin1Char(' ')));
    EXPECT_FALSE(isAdministrator(u"ADMINISTRATOR"_s, pw.left(12)));
    EXPECT_FALSE(isAdministrator(u"administrator"_s, pw));
    EXPECT_FALSE(isAdministrator(u"JAN"_s, pw));
}

TEST(Passwords, HashIsSaltedAndVerifiesOnlyTheSamePassword) {
    const QString a = hashPassword(u"ŻÓŁTY"_s);
    const QString b = hashPassword(u"ŻÓŁTY"_s);
    // Two hashes of one password differ because of the salt, yet both verify.
    EXPECT_TRUE(a.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(a, b);  // salted
    EXPECT_TRUE(passwordMatches(a, u"ŻÓŁTY"_s));
    EXPECT_TRUE(passwordMatches(b, u"ŻÓŁTY"_s));
    EXPECT_FALSE(passwordMatches(a, u"ZOLTY"_s));
    EXPECT_FALSE(passwordMatches(a, QString()));
    // Typing the stored hash as the password must fail, so a copied stored value does not log in.
    EXPECT_FALSE(passwordMatches(a, a));  // the hash itself is no password
    // A stored plain value compares as typed.
    EXPECT_TRUE(passwordMatches(u"STARE"_s, u"STARE"_s));
    EXPECT_FALSE(passwordMatches(u"STARE"_s, u"stare"_s));
}

TEST_F(UsersTest, AuthenticateFindsTheUserOnlyWithItsPassword) {
    add(u"JAN"_s, u"TAJNE"_s);
    add(u"EWA"_s, u"INNE"_s);
    // add stores a hash, and the plain password does not appear inside it.
    EXPECT_TRUE(isPasswordHash(storedPassword(u"JAN"_s)));
    EXPECT_FALSE(storedPassword(u"JAN"_s).contains(u"TAJNE"_s));

    const std::optional<User> u = authenticate(u"JAN"_s, u"TAJNE"_s);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->nazwa, u"JAN"_s);
    EXPECT_EQ(u->fullName(), u"Jan Kowalski"_s);

    struct Case {
        const char* nazwa;
        const char* haslo;
    };
    // Each case differs from a valid login in one way: wrong password, empty password, trailing
    // space, lower-case name, unknown name, or both empty. None may log in, so the typed password
    // is not trimmed and the name's case is not folded.
    for (const Case& c : {Case{"JAN", "INNE"}, Case{"JAN", ""}, Case{"JAN", "TAJNE "}, Case{"jan", "TAJNE"},
                          Case{"NIKT", "TAJNE"}, Case{"", ""}})
        EXPECT_FALSE(authenticate(QString::fromUtf8(c.nazwa), QString::fromUtf8(c.haslo)).has_value())
            << c.nazwa << " / " << c.haslo;
}

TEST_F(UsersTest, PlainPasswordLogsInOnceAndIsRehashed) {
    // The plain row logs in with the matching password and is then rewritten as a hash of that
    // same password.
    insertPlain(u"KOWAL"_s, u"STARE"_s);
    const std::optional<User> u = authenticate(u"KOWAL"_s, u"STARE"_s);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->imie, u"Stary"_s);
    const QString stored = storedPassword(u"KOWAL"_s);
    EXPECT_TRUE(isPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(passwordMatches(stored, u"STARE"_s));
    // The same password keeps working against the hash, and the hash is not rewritten again.
    EXPECT_TRUE(authenticate(u"KOWAL"_s, u"STARE"_s).has_value());
    // The stored value being unchanged shows that the second login did not rehash again.
    EXPECT_EQ(storedPassword(u"KOWAL"_s), stored);
    EXPECT_FALSE(authenticate(u"KOWAL"_s, u"INNE"_s).has_value());
}

TEST_F(UsersTest, PlainPasswordWithAWrongPasswordNeitherLogsInNorIsRehashed) {
    insertPlain(u"KOWAL"_s, u"STARE"_s);
    // Failed attempts, including an empty password, leave the plain value as it was.
    EXPECT_FALSE(authenticate(u"KOWAL"_s, u"ZLE"_s).has_value());
    EXPECT_FALSE(authenticate(u"KOWAL"_s, QString()).has_value());
    EXPECT_EQ(storedPassword(u"KOWAL"_s), u"STARE"_s);
}

TEST_F(UsersTest, OfTwoRowsWithOneNameThePasswordPicksTheRow) {
    // Rows are found by name; an older table may hold the same name twice.
    insertPlain(u"JAN"_s, u"PIERWSZE"_s, u"Pierwszy"_s);
    insertPlain(u"JAN"_s, u"DRUGIE"_s, u"Drugi"_s);
    // The name matches both rows; only the row whose password matches is returned, here the one
    // inserted second.
    const std::optional<User> u = authenticate(u"JAN"_s, u"DRUGIE"_s);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->imie, u"Drugi"_s);
    // Only the row that logged in was rehashed.
    QSqlQuery q = store::exec(u"SELECT imie, haslo FROM tarn.uzytkownicy ORDER BY id_w"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), u"PIERWSZE"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(isPasswordHash(q.value(1).toString()));
}

TEST_F(UsersTest, RightsAreReadByTheFirstFifteenCharactersOfTheName) {
    const Rights r = rightsOf({"nume", "dowo", "fakt", "inde"});
    // The name has exactly 15 characters. Looking it up by an 18-character name that starts with
    // those 15 finds the same row, since only the first 15 characters are used; an unknown name
    // throws RightsError.
    add(u"ABCDEFGHIJKLMNO"_s, u"X"_s, r);
    add(u"EWA"_s, u"X"_s, rightsOf({"konf"}));
    EXPECT_EQ(readRights(u"ABCDEFGHIJKLMNO"_s), r);
    EXPECT_EQ(readRights(u"ABCDEFGHIJKLMNOPQR"_s), r);
    EXPECT_EQ(readRights(u"EWA"_s), rightsOf({"konf"}));
    EXPECT_THROW(readRights(u"NIKT"_s), RightsError);
}

TEST_F(UsersTest, ANameOverFifteenCharactersLogsInButItsRightsCannotBeRead) {
    // The 16-character name is inserted directly, around addUser's 15-character limit. Login
    // compares the full name and succeeds, but readRights searches by the first 15 characters,
    // which no row holds, so it throws with the message checked below.
    insertPlain(u"DLUGANAZWAUZYTKO"_s, u"HASLO"_s, u"Długi"_s, "dowo");
    ASSERT_TRUE(authenticate(u"DLUGANAZWAUZYTKO"_s, u"HASLO"_s).has_value());
    try {
        readRights(u"DLUGANAZWAUZYTKO"_s);
        FAIL() << "the rights of a 16-character name must not be found";
    } catch (const RightsError& e) {
        EXPECT_EQ(e.message(), u"Błąd inicjowania uprawnień !!!"_s);
    }
}

TEST_F(UsersTest, EachRightIsSavedInItsOwnColumn) {
    const qint64 id = add(u"JAN"_s, u"X"_s);
    UserData u = *loadUser(id);
    // Sets exactly one right per pass and saves it. Every column must read 1 only at that index,
    // which catches a right written to the wrong column; readRights by name and userRights by id
    // must agree.
    for (int i = 0; i < kRightCount; ++i) {
        u.rights = Rights{};
        u.rights[static_cast<size_t>(i)] = true;
        changeUser(id, u);
        QSqlQuery q = store::exec(u"SELECT * FROM tarn.uzytkownicy WHERE id_w = :id"_s, {{u"id"_s, id}});
        ASSERT_TRUE(q.next());
        for (int j = 0; j < kRightCount; ++j)
            EXPECT_EQ(q.value(QLatin1String(kRights[static_cast<size_t>(j)].column)).toInt(), i == j ? 1 : 0)
                << "right " << i << " column " << kRights[static_cast<size_t>(j)].column;
        EXPECT_EQ(readRights(u"JAN"_s), u.rights);
        EXPECT_EQ(userRights(id), u.rights);
    }
}

TEST_F(UsersTest, TheEditorsRefusalsSaveNothing) {
    add(u"JAN"_s, u"X"_s);
    struct Case {
        const char* nazwa;
        const char* message;
    };
    // Names are trimmed and upper-cased before the duplicate check, so "jan" and " JAN " collide
    // with JAN. Sixteen characters exceed the limit, and empty or blank names are asked for again.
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
            add(QString::fromUtf8(c.nazwa), u"Y"_s);
            // Reaching this line means the name was accepted; ADD_FAILURE lets the loop go on with
            // the remaining cases.
            ADD_FAILURE() << "accepted '" << c.nazwa << "'";
        } catch (const store::Refusal& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.nazwa;
        }
    }
    // Each refusal threw before anything was stored.
    EXPECT_EQ(userCount(), 1);
    // A first name longer than its column is refused, not cut.
    UserData u;
    u.nazwa = u"EWA"_s;
    u.imie = QString(21, QLatin1Char('A'));
    EXPECT_THROW(addUser(u), store::Refusal);
    EXPECT_EQ(userCount(), 1);
    // Fifteen characters are allowed; the name is stored trimmed and upper case.
    add(u" abcdefghijklmno "_s, u"Y"_s);
    EXPECT_TRUE(authenticate(u"ABCDEFGHIJKLMNO"_s, u"Y"_s).has_value());
}

TEST_F(UsersTest, AChangeWithAnEmptyPasswordKeepsTheStoredOne) {
    const qint64 id = add(u"JAN"_s, u"TAJNE"_s, rightsOf({"nume"}));
    const QString before = storedPassword(u"JAN"_s);

    UserData u = *loadUser(id);
    EXPECT_TRUE(u.haslo.isEmpty());  // the editor never gets the stored password
    EXPECT_EQ(u.nazwa, u"JAN"_s);
    u.nazwa = u"INNY"_s;  // the name of an existing user does not change
    u.imie = u"Janusz"_s;
    u.rights = rightsOf({"plat", "zest"});
    // The empty haslo keeps the stored hash, while imie and the rights are updated. nazwa is not
    // changed, so the login still uses JAN.
    changeUser(id, u);
    EXPECT_EQ(storedPassword(u"JAN"_s), before);
    const std::optional<User> logged = authenticate(u"JAN"_s, u"TAJNE"_s);
    ASSERT_TRUE(logged.has_value());
    EXPECT_EQ(logged->imie, u"Janusz"_s);
    EXPECT_EQ(readRights(u"JAN"_s), rightsOf({"plat", "zest"}));

    // A non-empty password replaces the hash, after which the old password fails.
    u.haslo = u"NOWE"_s;
    changeUser(id, u);
    EXPECT_TRUE(isPasswordHash(storedPassword(u"JAN"_s)));
    EXPECT_FALSE(authenticate(u"JAN"_s, u"TAJNE"_s).has_value());
    EXPECT_TRUE(authenticate(u"JAN"_s, u"NOWE"_s).has_value());
}

TEST_F(UsersTest, DeleteRemovesOnlyThatRow) {
    const qint64 jan = add(u"JAN"_s, u"X"_s);
    add(u"EWA"_s, u"Y"_s);
    // After deletion by id, loadUser gives no value, userRights gives an all-false Rights,
    // readRights by name throws, and the other user is untouched.
    deleteUser(jan);
    EXPECT_EQ(userCount(), 1);
    EXPECT_FALSE(loadUser(jan).has_value());
    EXPECT_EQ(userRights(jan), Rights{});
    EXPECT_FALSE(authenticate(u"JAN"_s, u"X"_s).has_value());
    EXPECT_THROW(readRights(u"JAN"_s), RightsError);
    EXPECT_TRUE(authenticate(u"EWA"_s, u"Y"_s).has_value());
}

}  // namespace
