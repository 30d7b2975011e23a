/*
 * Reads, checks, saves and deletes rows of tarn.banki, and lists where other tables name a bank.
 * Saving runs checkBank first, then draws the new id and writes the row in one transaction.
 * Deleting reads the row, searches bankUses inside the same transaction and refuses while any use
 * exists. Engine errors are rethrown through fail with a prefix naming the failed step, so callers
 * show message() as it stands.
 */
#include "catalog/banks.h"

#include "catalog/products.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {
namespace {

[[noreturn]] void fail(const char* prefix, const store::DbError& e) {
    // Keeps the statement text of the caught error and only prefixes its message.
    throw store::DbError(QString::fromUtf8(prefix) + e.message(), e.sql());
}

std::optional<store::Refusal> checkWidth(const QString& value, const char* column, const char* caption) {
    const store::Table* t = store::findTable(store::Alias::Tarn, u"banki"_s);
    const store::Column* c = t ? t->column(QString::fromLatin1(column)) : nullptr;
    // A column missing from the catalogue is not checked; the length is counted in QString UTF-16
    // code units.
    if (c && value.size() > c->width)
        return store::Refusal(u"Pole: %1 - może mieć najwyżej %2 znaków !!!"_s.arg(QString::fromUtf8(caption)).arg(c->width),
                       QString::fromLatin1(column));
    return std::nullopt;
}

}  // namespace

QString bankListSql() { return u"SELECT id, bkod, bnazwa, bkonto FROM tarn.banki ORDER BY id"_s; }

std::optional<Bank> readBank(qint64 id) {
    try {
        QSqlQuery q = store::exec(u"SELECT id, bkod, bnazwa, bkonto FROM tarn.banki WHERE id = :id ORDER BY id_w LIMIT 1"_s,
                                  {{u":id"_s, id}});
        if (!q.next()) return std::nullopt;
        return Bank{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    } catch (const store::DbError& e) {
        // fail never returns, so no value is needed after the catch.
        fail(kMsgBankRead, e);
    }
}

QString bankLabel(const Bank& b) {
    return u"bank „%1” (kod %2, konto %3)"_s.arg(b.bnazwa.trimmed(), b.bkod.trimmed(), b.bkonto.trimmed());
}

std::vector<Doubt> bankDoubts(const Bank& b) {
    std::vector<Doubt> out;
    // Looks for another row with this bkod (b.id is passed along); the label of that row goes into
    // the question.
    if (const QVariant other = recordWithCode({"tarn.banki", "id", "bkod"}, b.bkod, b.id); other.isValid())
        if (const std::optional<Bank> o = readBank(other.toLongLong()))
            out.push_back({duplicateCodeQuestion(bankLabel(*o)), u"bkod"_s});
    for (const Doubt& d : accountDoubts(b.bkonto, u"bkonto"_s)) out.push_back(d);
    return out;
}

const std::vector<store::Use>& bankUses() {
    static const std::vector<store::Use> uses{
        {u"tarn.kontrah"_s, u"bid"_s, u"kontrahenci"_s},
        {u"tarn.dok_dowod"_s, u"bid"_s, u"dowody dostawy"_s},
        {u"tarn.dok_fakt"_s, u"bid"_s, u"faktury VAT"_s},
        {u"tarn.dok_zak"_s, u"bid"_s, u"dokumenty zakupu"_s},
        {u"tarn.platnosci"_s, u"bid"_s, u"płatności"_s},
        {u"tarn.dok_trans"_s, u"bid"_s, u"transakcje kasowe i bankowe"_s},
    };
    return uses;
}

void deleteBank(qint64 id) {
    store::Transaction tx;
    const std::optional<Bank> b = readBank(id);
    // Returns quietly instead of refusing, so deleting the same id a second time does nothing.
    if (!b) return;  // deleted meanwhile
    const std::vector<store::UseFound> found = store::usesOf(bankUses(), id);
    // The refusal lists every use found and is thrown before the DELETE runs.
    if (!found.empty()) throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + bankLabel(*b), found), {}, u"UWAGA !!!"_s);
    store::exec(u"DELETE FROM tarn.banki WHERE id = :id"_s, {{u":id"_s, id}});
    tx.commit();
}

std::optional<store::Refusal> checkBank(const Bank& b) {
    // Transfers are made to this number: letters or a wrong number of digits are never stored.
    if (checkAccount(b.bkonto) == NumberCheck::Malformed) return store::Refusal(QString::fromUtf8(kMsgKontoZnaki), u"bkonto"_s);
    if (auto r = checkWidth(b.bkod, "bkod", "kod (skrót)")) return r;
    if (auto r = checkWidth(b.bnazwa, "bnazwa", "nazwa")) return r;
    return checkWidth(b.bkonto, "bkonto", "konto");
}

qint64 saveBank(Bank& b) {
    if (std::optional<store::Refusal> r = checkBank(b)) throw *r;
    const bool isNew = b.id == 0;
    // The transaction sits in an optional so that a failure while opening it can be rethrown with
    // the insert or update prefix.
    std::optional<store::Transaction> tx;
    try {
        tx.emplace();
    } catch (const store::DbError& e) {
        fail(isNew ? kMsgBankInsert : kMsgBankUpdate, e);
    }
    qint64 id = b.id;
    if (isNew) {
        try {
            // The next id is drawn inside the transaction: with rows 1, 2 and 5 a new bank gets 6,
            // and an empty table gives 1.
            id = store::scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.banki"_s).toLongLong();
        } catch (const store::DbError& e) {
            fail(kMsgBankId, e);
        }
    }
    const QVariantMap p{{u":id"_s, id},
                        {u":kod"_s, b.bkod},
                        {u":nazwa"_s, b.bnazwa},
                        {u":konto"_s, b.bkonto}};
    try {
        if (isNew)
            store::exec(u"INSERT INTO tarn.banki (id, bkod, bnazwa, bkonto) VALUES (:id, :kod, :nazwa, :konto)"_s, p);
        else
            store::exec(u"UPDATE tarn.banki SET bkod = :kod, bnazwa = :nazwa, bkonto = :konto WHERE id = :id"_s, p);
        tx->commit();
    } catch (const store::DbError& e) {
        fail(isNew ? kMsgBankInsert : kMsgBankUpdate, e);
    }
    // b.id is written only after the commit, so a failed save leaves the caller's record still
    // marked as new.
    b.id = id;
    return id;
}

}  // namespace catalog
