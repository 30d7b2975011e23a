/*
 * Finds a contractor by name, code or number and keeps the contractor's own code and name for each
 * product in tarn.kontrtow. findContractor resolves the contractor, productCodesQuery lists its
 * rows, and saveProductCode updates or inserts one row per contractor and product inside a
 * transaction.
 */
#include "catalog/contractor_codes.h"

#include "store/catalogue.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {

QString contractorPrompt(SearchField f) {
    switch (f) {
    case SearchField::Nazwa: return u"Podaj nazwę kontrahenta:"_s;
    case SearchField::Indeks: return u"Podaj indeks kontrahenta:"_s;
    case SearchField::Kod: break;
    }
    // SearchField::Kod and any value outside the enum fall through to the code prompt.
    return u"Podaj kod kontrahenta:"_s;
}

std::optional<Contractor> findContractor(const QString& text, SearchField f) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (f == SearchField::Indeks) {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        // A text that is not a whole number, such as "12a", finds nothing instead of failing.
        if (!ok) return std::nullopt;
        return readContractor(n);
    }
    // Upper-cased here, not in SQL: SQLite's UPPER leaves the Polish letters alone.
    const QString column = contractorSearchColumn(f);
    const QString upper = t.toUpper();
    // Every row is read and filtered in C++, so the cost grows with the table; the first match in
    // id_w order wins.
    QSqlQuery q = store::exec(u"SELECT numer, %1 FROM tarn.kontrah ORDER BY id_w"_s.arg(column));
    while (q.next())
        if (q.value(1).toString().toUpper().contains(upper)) return readContractor(q.value(0).toLongLong());
    return std::nullopt;
}

ListQuery productCodesQuery(qint64 kontrahent) {
    return {u"SELECT t.indeks, t.nazwa, t.tkod, k.n_tkod, k.n_tnazwa FROM tarn.kontrtow k "
                           "JOIN tarn.towary t ON t.indeks = k.tkod "
                           "WHERE k.kkod = :k AND COALESCE(t.rodzaj, '') <> 'S' ORDER BY %1, t.indeks"_s.arg(store::orderByName(u"t.nazwa"_s)),
            {{u":k"_s, kontrahent}}};
}

void saveProductCode(const ProductCode& c) {
    // The product and width checks run before the transaction is opened.
    if (c.indeks.trimmed().isEmpty()) throw store::Refusal(QString::fromUtf8(kMsgWybierzWyrob));
    store::checkWidth(store::Alias::Tarn, u"kontrtow"_s, u"n_tkod"_s, c.kod, u"nowy kod"_s);
    store::checkWidth(store::Alias::Tarn, u"kontrtow"_s, u"n_tnazwa"_s, c.nazwa, u"nowa nazwa"_s);
    const QVariantMap p{{u":k"_s, c.kontrahent},
                        {u":t"_s, c.indeks},
                        {u":kod"_s, c.kod},
                        {u":nazwa"_s, c.nazwa}};
    store::Transaction tx;
    // The count and the update or insert run in one transaction, so this path never gives a
    // contractor and product pair a second row.
    const int n = store::scalar(u"SELECT COUNT(*) FROM tarn.kontrtow WHERE kkod = :k AND tkod = :t"_s,
                                {{u":k"_s, c.kontrahent}, {u":t"_s, c.indeks}})
                      .toInt();
    if (n > 0)
        store::exec(u"UPDATE tarn.kontrtow SET n_tkod = :kod, n_tnazwa = :nazwa WHERE kkod = :k AND tkod = :t"_s, p);
    else
        store::exec(u"INSERT INTO tarn.kontrtow (kkod, tkod, n_tkod, n_tnazwa) VALUES (:k, :t, :kod, :nazwa)"_s, p);
    tx.commit();
}

void deleteProductCode(qint64 kontrahent, const QString& indeks) {
    store::exec(u"DELETE FROM tarn.kontrtow WHERE kkod = :k AND tkod = :t"_s,
                {{u":k"_s, kontrahent}, {u":t"_s, indeks}});
}

}  // namespace catalog
