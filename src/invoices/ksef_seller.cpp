// The seller's data of the e-invoices and the national system's address.
#include "invoices/ksef_seller.h"

#include "invoices/ksef_ids.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

// Takes the first row by id_w. With no row, the default Seller is returned, whose country is
// already PL. Every field is trimmed, so the checks in missingSellerData and the XML builder never
// see stray spaces.
Seller readSeller() {
    QSqlQuery q = store::exec(u"SELECT nip, nazwa, kraj, adres1, adres2, email, telefon, konto, bank, zwolnienie "
                              "FROM tarn.ksef_firma ORDER BY id_w"_s);
    Seller s;
    if (!q.next()) return s;
    s.nip = q.value(0).toString().trimmed();
    s.nazwa = q.value(1).toString().trimmed();
    s.kraj = q.value(2).toString().trimmed();
    // A blank stored country counts as PL, matching the struct's default, so an old row without a
    // country still yields a two-letter KodKraju.
    if (s.kraj.isEmpty()) s.kraj = u"PL"_s;
    s.adres1 = q.value(3).toString().trimmed();
    s.adres2 = q.value(4).toString().trimmed();
    s.email = q.value(5).toString().trimmed();
    s.telefon = q.value(6).toString().trimmed();
    s.konto = q.value(7).toString().trimmed();
    s.bank = q.value(8).toString().trimmed();
    s.zwolnienie = q.value(9).toString().trimmed();
    return s;
}

// Unlike saveSeller, which throws at the first bad field, this collects every gap in one list. For
// example, an empty name plus the country "POL" gives both "pełna nazwa sprzedawcy" and "kod kraju
// sprzedawcy".
QStringList missingSellerData(const Seller& s) {
    QStringList missing;
    // An empty NIP and an invalid NIP give different entries; the invalid one carries nipProblem's
    // reason in parentheses.
    if (s.nip.trimmed().isEmpty())
        missing << u"NIP sprzedawcy"_s;
    else if (!nipValid(s.nip))
        missing << u"poprawny NIP sprzedawcy (%1)"_s.arg(nipProblem(s.nip));
    if (s.nazwa.trimmed().isEmpty()) missing << u"pełna nazwa sprzedawcy"_s;
    if (s.adres1.trimmed().isEmpty()) missing << u"adres sprzedawcy"_s;
    if (s.kraj.trimmed().size() != 2) missing << u"kod kraju sprzedawcy"_s;
    return missing;
}

void saveSeller(const Seller& in) {
    // Works on a copy so the values can be normalised before they are checked. For example, the
    // account " pl61 1090-1014 " becomes "PL6110901014" (12 characters) and then passes the
    // 10-to-34 test.
    Seller s = in;
    s.nip = normaliseNip(s.nip);
    s.kraj = s.kraj.trimmed().toUpper();
    s.konto = s.konto.trimmed().remove(QLatin1Char(' ')).remove(QLatin1Char('-')).toUpper();
    if (const QString why = nipProblem(s.nip); !why.isEmpty())
        throw store::Refusal(u"Nieprawidłowy NIP sprzedawcy: %1 !"_s.arg(why), u"nip"_s);
    if (s.nazwa.trimmed().isEmpty()) throw store::Refusal(u"Podaj pełną nazwę sprzedawcy !"_s, u"nazwa"_s);
    // The country is matched after upper-casing, so "pl" is stored as "PL".
    static const QRegularExpression country(u"^[A-Z]{2}$"_s);
    if (!country.match(s.kraj).hasMatch())
        throw store::Refusal(u"Kod kraju to dwie litery (np. PL) !"_s, u"kraj"_s);
    if (s.adres1.trimmed().isEmpty()) throw store::Refusal(u"Podaj adres sprzedawcy (ulica i numer) !"_s, u"adres1"_s);
    // A non-empty e-mail is checked only for an "@". An empty one is allowed, and the XML then
    // leaves it out.
    if (!s.email.trimmed().isEmpty() && !s.email.contains(QLatin1Char('@')))
        throw store::Refusal(u"Nieprawidłowy adres e-mail !"_s, u"email"_s);
    static const QRegularExpression account(u"^[A-Z0-9]{10,34}$"_s);
    if (!s.konto.isEmpty() && !account.match(s.konto).hasMatch())
        throw store::Refusal(u"Numer rachunku bankowego to od 10 do 34 cyfr i liter !"_s, u"konto"_s);
    // Sixteen characters is also the length the XML builder cuts Telefon to.
    if (s.telefon.trimmed().size() > 16) throw store::Refusal(u"Numer telefonu może mieć najwyżej 16 znaków !"_s, u"telefon"_s);

    // Deleting every row before the insert keeps the table at the single row readSeller takes.
    // Both statements run in one transaction, committed after the insert.
    store::Transaction t;
    store::exec(u"DELETE FROM tarn.ksef_firma"_s);
    store::exec(u"INSERT INTO tarn.ksef_firma (nip, nazwa, kraj, adres1, adres2, email, telefon, konto, bank, zwolnienie) "
                "VALUES (:nip, :nazwa, :kraj, :a1, :a2, :email, :tel, :konto, :bank, :zw)"_s,
                {{u":nip"_s, s.nip}, {u":nazwa"_s, s.nazwa.trimmed()}, {u":kraj"_s, s.kraj},
                 {u":a1"_s, s.adres1.trimmed()}, {u":a2"_s, s.adres2.trimmed()}, {u":email"_s, s.email.trimmed()},
                 {u":tel"_s, s.telefon.trimmed()}, {u":konto"_s, s.konto}, {u":bank"_s, s.bank.trimmed()},
                 {u":zw"_s, s.zwolnienie.trimmed()}});
    t.commit();
}

// The address is checked and written before the seller. A refusal from either throws before this
// outer commit.
void saveSellerSettings(const Seller& s, const QString& address) {
    store::Transaction t;
    saveSystemAddress(address);
    saveSeller(s);
    t.commit();
}

QString systemAddress() {
    const QString a = store::scalar(u"SELECT adres FROM konfig.ksef_ustawienia ORDER BY id_w"_s).toString().trimmed();
    // An empty stored address falls back to the test environment's address.
    return a.isEmpty() ? QString::fromLatin1(kTestAddress) : a;
}

void saveSystemAddress(const QString& address) {
    const QString a = address.trimmed();
    if (!a.startsWith(u"https://"_s))
        throw store::Refusal(u"Adres systemu KSeF musi zaczynać się od https:// !"_s, u"adres"_s);
    store::Transaction t;
    // Same one-row rule as the seller table: every earlier setting is deleted before the insert.
    store::exec(u"DELETE FROM konfig.ksef_ustawienia"_s);
    store::exec(u"INSERT INTO konfig.ksef_ustawienia (adres) VALUES (:a)"_s, {{u":a"_s, a}});
    t.commit();
}

}  // namespace invoices::ksef
