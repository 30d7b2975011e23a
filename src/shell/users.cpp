/*
 * Reads and writes tarn.uzytkownicy through store::exec and store::scalar, naming the right
 * columns from kRights, so the select list, the bound parameters and the Rights array all share
 * one order. Passwords are hashed with libsodium, which is initialised once per process on first
 * use; authenticate also accepts a plain stored value and replaces it by its hash. addUser checks
 * name uniqueness inside its transaction, while changeUser and deleteUser address a row by id_w.
 */
#include "shell/users.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <QStringList>
#include <sodium.h>

using namespace Qt::StringLiterals;

namespace shell {
namespace {

const QString kTable = u"tarn.uzytkownicy"_s;

void initSodium() {
    // A static local: sodium_init runs once, and a failed result is remembered, so every later
    // call throws too.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw store::DbError(u"Nie można zainicjować biblioteki libsodium !!!"_s);
}

// The 26 column names joined as "nume, konf, …, inde", used as a SELECT list.
QString rightColumns() {
    QStringList cols;
    for (const Right& r : kRights) cols << QString::fromLatin1(r.column);
    return cols.join(u", "_s);
}

Rights rightsOf(const QSqlQuery& q, int first) {
    Rights r{};
    // Column first + i becomes right i; any nonzero integer is true, and NULL converts to 0, so
    // false.
    for (int i = 0; i < kRightCount; ++i) r[static_cast<size_t>(i)] = q.value(first + i).toInt() != 0;
    return r;
}

void bindRights(QVariantMap& p, const Rights& r) {
    for (int i = 0; i < kRightCount; ++i)
        p.insert(QString::fromLatin1(kRights[static_cast<size_t>(i)].column), r[static_cast<size_t>(i)] ? 1 : 0);
}

// The first name and surname fit their columns (nothing is cut silently).
void checkNames(const UserData& u) {
    const QString table = u"uzytkownicy"_s;
    // The trimmed values are checked, the same ones addUser and changeUser write.
    store::checkWidth(store::Alias::Tarn, table, u"imie"_s, u.imie.trimmed(), u"imię"_s);
    store::checkWidth(store::Alias::Tarn, table, u"nazwisko"_s, u.nazwisko.trimmed(), u"nazwisko"_s);
}

}  // namespace

int rightIndex(QAnyStringView column) {
    // Case-insensitive linear search: "NUME" gives 0, "inde" gives 25.
    for (int i = 0; i < kRightCount; ++i)
        if (QAnyStringView::compare(column, QLatin1StringView(kRights[static_cast<size_t>(i)].column), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isAdministrator(const QString& nazwa, const QString& haslo) {
    // Both sides trimmed, then compared case-sensitively; no database read.
    return nazwa.trimmed() == QLatin1String(base::kAdminName) && haslo.trimmed() == QLatin1String(kAdminPassword);
}

bool anyUser() { return store::scalar(u"SELECT COUNT(*) FROM %1"_s.arg(kTable)).toLongLong() > 0; }

QString hashPassword(const QString& haslo) {
    initSodium();
    const QByteArray pw = haslo.toUtf8();
    // Sized to libsodium's longest hash string; the NUL-terminated ASCII result is read with
    // fromLatin1.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw store::DbError(u"Brak pamięci do zaszyfrowania hasła !!!"_s);
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool passwordMatches(const QString& stored, const QString& typed) {
    if (!isPasswordHash(stored)) return stored == typed;
    initSodium();
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

std::optional<User> authenticate(const QString& nazwa, const QString& haslo) {
    // Rows come in id_w order, so among rows with the same name the first whose password matches
    // wins; rows that do not match are skipped.
    QSqlQuery q = store::exec(u"SELECT id_w, haslo, imie, nazwisko FROM %1 WHERE nazwa = :nazwa ORDER BY id_w"_s.arg(kTable),
                              {{u":nazwa"_s, nazwa}});
    while (q.next()) {
        const QString stored = q.value(1).toString();
        if (!passwordMatches(stored, haslo)) continue;
        const qint64 id = q.value(0).toLongLong();
        // Keeps the stored value as read, NULL included, for the compare-and-set below.
        const QVariant old = q.value(1);
        User u{nazwa, q.value(2).toString(), q.value(3).toString()};
        // Releases the select before the write.
        q.finish();
        if (!isPasswordHash(stored)) {
            // A plain password of an older installation: replace it by its hash now, unless it
            // was changed on another workstation since it was read.
            const QString hash = hashPassword(haslo);
            store::Transaction tx;
            // Compare-and-set: when the password changed since it was read no row is updated and
            // nothing fails; the login still succeeds. NULL needs its own branch because NULL =
            // NULL is not true in SQL.
            store::exec(u"UPDATE %1 SET haslo = :hash WHERE id_w = :id "
                                       "AND (haslo = :old OR (haslo IS NULL AND :old_empty = 1))"_s
                            .arg(kTable),
                        {{u":hash"_s, hash},
                         {u":id"_s, id},
                         {u":old"_s, old},
                         {u":old_empty"_s, old.isNull() ? 1 : 0}});
            tx.commit();
        }
        return u;
    }
    return std::nullopt;
}

Rights readRights(const QString& nazwa) {
    QSqlQuery q = store::exec(
        u"SELECT %1 FROM %2 WHERE nazwa = :nazwa ORDER BY id_w LIMIT 1"_s.arg(rightColumns(), kTable),
        {{u":nazwa"_s, nazwa.left(kUserNameLength)}});
    if (!q.next()) throw RightsError();
    return rightsOf(q, 0);
}

QString userListSql() {
    return u"SELECT id_w AS id, nazwa, imie, nazwisko FROM %1 ORDER BY nazwa, id_w"_s.arg(kTable);
}

std::optional<UserData> loadUser(qint64 id) {
    QSqlQuery q = store::exec(u"SELECT nazwa, imie, nazwisko, %1 FROM %2 WHERE id_w = :id"_s.arg(rightColumns(), kTable),
                              {{u":id"_s, id}});
    if (!q.next()) return std::nullopt;
    UserData u;
    u.nazwa = q.value(0).toString();
    u.imie = q.value(1).toString();
    u.nazwisko = q.value(2).toString();
    u.rights = rightsOf(q, 3);
    return u;
}

Rights userRights(qint64 id) {
    const std::optional<UserData> u = loadUser(id);
    return u ? u->rights : Rights{};
}

qint64 addUser(const UserData& input) {
    // " jan " becomes "JAN"; the length limit applies after trimming.
    const QString nazwa = input.nazwa.trimmed().toUpper();
    if (nazwa.isEmpty()) throw store::Refusal(u"Podaj nazwę użytkownika !!!"_s);
    if (nazwa.size() > kUserNameLength)
        throw store::Refusal(u"Nazwa użytkownika może mieć najwyżej %1 znaków !!!"_s.arg(kUserNameLength));
    checkNames(input);
    const QString hash = hashPassword(input.haslo);  // before the write lock: it takes a while

    store::Transaction tx;
    // Checked after the transaction opened, so the check and the insert happen in one transaction.
    // No row gives an invalid QVariant.
    if (store::scalar(u"SELECT 1 FROM %1 WHERE nazwa = :nazwa"_s.arg(kTable), {{u":nazwa"_s, nazwa}})
            .isValid())
        throw store::Refusal(u"Podana nazwa użytkownika już istnieje !!!"_s);
    QVariantMap p{{u"nazwa"_s, nazwa},
                  {u"haslo"_s, hash},
                  {u"imie"_s, input.imie.trimmed()},
                  {u"nazwisko"_s, input.nazwisko.trimmed()}};
    bindRights(p, input.rights);
    QStringList names, marks;
    // QVariantMap iterates in key order; names and marks are filled in the same pass, so each
    // column pairs with its placeholder.
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        names << it.key();
        marks << QLatin1Char(':') + it.key();
    }
    QSqlQuery q = store::exec(
        u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(kTable, names.join(u", "_s), marks.join(u", "_s)),
        p);
    // The new id is read before commit, from the insert's own query.
    const qint64 id = q.lastInsertId().toLongLong();
    tx.commit();
    return id;
}

void changeUser(qint64 id, const UserData& input) {
    checkNames(input);
    QVariantMap p{{u"imie"_s, input.imie.trimmed()}, {u"nazwisko"_s, input.nazwisko.trimmed()}};
    bindRights(p, input.rights);
    // An empty password keeps the stored hash; `nazwa` is never put in the SET list, so a name
    // cannot change.
    if (!input.haslo.isEmpty()) p.insert(u"haslo"_s, hashPassword(input.haslo));
    QStringList sets;
    for (auto it = p.cbegin(); it != p.cend(); ++it) sets << it.key() + u" = :"_s + it.key();
    // Added after the SET list is built, so id appears only in the WHERE clause.
    p.insert(u"id"_s, id);
    store::exec(u"UPDATE %1 SET %2 WHERE id_w = :id"_s.arg(kTable, sets.join(u", "_s)), p);
}

void deleteUser(qint64 id) {
    store::exec(u"DELETE FROM %1 WHERE id_w = :id"_s.arg(kTable), {{u":id"_s, id}});
}

}  // namespace shell
