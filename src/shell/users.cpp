#include "shell/users.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <QStringList>
#include <sodium.h>

namespace shell {
namespace {

const QString kTable = QStringLiteral("tarn.uzytkownicy");

void initSodium() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw store::DbError(QStringLiteral("Nie można zainicjować biblioteki libsodium !!!"));
}

QString rightColumns() {
    QStringList cols;
    for (const Right& r : kRights) cols << QString::fromLatin1(r.column);
    return cols.join(QStringLiteral(", "));
}

Rights rightsOf(const QSqlQuery& q, int first) {
    Rights r{};
    for (int i = 0; i < kRightCount; ++i) r[static_cast<size_t>(i)] = q.value(first + i).toInt() != 0;
    return r;
}

void bindRights(QVariantMap& p, const Rights& r) {
    for (int i = 0; i < kRightCount; ++i)
        p.insert(QString::fromLatin1(kRights[static_cast<size_t>(i)].column), r[static_cast<size_t>(i)] ? 1 : 0);
}

// The first name and surname fit their columns (nothing is cut silently).
void checkNames(const UserData& u) {
    const QString table = QStringLiteral("uzytkownicy");
    store::checkWidth(store::Alias::Tarn, table, QStringLiteral("imie"), u.imie.trimmed(), QStringLiteral("imię"));
    store::checkWidth(store::Alias::Tarn, table, QStringLiteral("nazwisko"), u.nazwisko.trimmed(), QStringLiteral("nazwisko"));
}

}  // namespace

int rightIndex(QAnyStringView column) {
    for (int i = 0; i < kRightCount; ++i)
        if (QAnyStringView::compare(column, QLatin1StringView(kRights[static_cast<size_t>(i)].column), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isAdministrator(const QString& nazwa, const QString& haslo) {
    return nazwa.trimmed() == QLatin1String(base::kAdminName) && haslo.trimmed() == QLatin1String(kAdminPassword);
}

QString hashPassword(const QString& haslo) {
    initSodium();
    const QByteArray pw = haslo.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw store::DbError(QStringLiteral("Brak pamięci do zaszyfrowania hasła !!!"));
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
    QSqlQuery q = store::exec(QStringLiteral("SELECT id_w, haslo, imie, nazwisko FROM %1 WHERE nazwa = :nazwa ORDER BY id_w").arg(kTable),
                              {{QStringLiteral(":nazwa"), nazwa}});
    while (q.next()) {
        const QString stored = q.value(1).toString();
        if (!passwordMatches(stored, haslo)) continue;
        const qint64 id = q.value(0).toLongLong();
        const QVariant old = q.value(1);
        User u{nazwa, q.value(2).toString(), q.value(3).toString()};
        q.finish();
        if (!isPasswordHash(stored)) {
            // A plain password of an older installation: replace it by its hash now, unless it
            // was changed on another workstation since it was read.
            const QString hash = hashPassword(haslo);
            store::Transaction tx;
            store::exec(QStringLiteral("UPDATE %1 SET haslo = :hash WHERE id_w = :id "
                                       "AND (haslo = :old OR (haslo IS NULL AND :old_empty = 1))")
                            .arg(kTable),
                        {{QStringLiteral(":hash"), hash},
                         {QStringLiteral(":id"), id},
                         {QStringLiteral(":old"), old},
                         {QStringLiteral(":old_empty"), old.isNull() ? 1 : 0}});
            tx.commit();
        }
        return u;
    }
    return std::nullopt;
}

Rights readRights(const QString& nazwa) {
    QSqlQuery q = store::exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE nazwa = :nazwa ORDER BY id_w LIMIT 1").arg(rightColumns(), kTable),
        {{QStringLiteral(":nazwa"), nazwa.left(kUserNameLength)}});
    if (!q.next()) throw RightsError();
    return rightsOf(q, 0);
}

QString userListSql() {
    return QStringLiteral("SELECT id_w AS id, nazwa, imie, nazwisko FROM %1 ORDER BY nazwa, id_w").arg(kTable);
}

std::optional<UserData> loadUser(qint64 id) {
    QSqlQuery q = store::exec(QStringLiteral("SELECT nazwa, imie, nazwisko, %1 FROM %2 WHERE id_w = :id").arg(rightColumns(), kTable),
                              {{QStringLiteral(":id"), id}});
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
    const QString nazwa = input.nazwa.trimmed().toUpper();
    if (nazwa.isEmpty()) throw store::Refusal(QStringLiteral("Podaj nazwę użytkownika !!!"));
    if (nazwa.size() > kUserNameLength)
        throw store::Refusal(QStringLiteral("Nazwa użytkownika może mieć najwyżej %1 znaków !!!").arg(kUserNameLength));
    checkNames(input);
    const QString hash = hashPassword(input.haslo);  // before the write lock: it takes a while

    store::Transaction tx;
    if (store::scalar(QStringLiteral("SELECT 1 FROM %1 WHERE nazwa = :nazwa").arg(kTable), {{QStringLiteral(":nazwa"), nazwa}})
            .isValid())
        throw store::Refusal(QStringLiteral("Podana nazwa użytkownika już istnieje !!!"));
    QVariantMap p{{QStringLiteral("nazwa"), nazwa},
                  {QStringLiteral("haslo"), hash},
                  {QStringLiteral("imie"), input.imie.trimmed()},
                  {QStringLiteral("nazwisko"), input.nazwisko.trimmed()}};
    bindRights(p, input.rights);
    QStringList names, marks;
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        names << it.key();
        marks << QLatin1Char(':') + it.key();
    }
    QSqlQuery q = store::exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kTable, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        p);
    const qint64 id = q.lastInsertId().toLongLong();
    tx.commit();
    return id;
}

void changeUser(qint64 id, const UserData& input) {
    checkNames(input);
    QVariantMap p{{QStringLiteral("imie"), input.imie.trimmed()}, {QStringLiteral("nazwisko"), input.nazwisko.trimmed()}};
    bindRights(p, input.rights);
    if (!input.haslo.isEmpty()) p.insert(QStringLiteral("haslo"), hashPassword(input.haslo));
    QStringList sets;
    for (auto it = p.cbegin(); it != p.cend(); ++it) sets << it.key() + QStringLiteral(" = :") + it.key();
    p.insert(QStringLiteral("id"), id);
    store::exec(QStringLiteral("UPDATE %1 SET %2 WHERE id_w = :id").arg(kTable, sets.join(QStringLiteral(", "))), p);
}

void deleteUser(qint64 id) {
    store::exec(QStringLiteral("DELETE FROM %1 WHERE id_w = :id").arg(kTable), {{QStringLiteral(":id"), id}});
}

}  // namespace shell
