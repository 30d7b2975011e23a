/*
 * Maintains the point-of-sale system's product groups, each product's local link to a group, VAT
 * letter and EAN, and the sending of product data to the own shops or to an exchange workbook. The
 * group functions write the remote grupy table. addGroup and moveGroup wrap their statements in
 * one RemoteTransaction. Product data flows from productRecord to sendProduct. sendProduct opens
 * each checked point's database, has writeAtPoint insert or update the product and reprice its
 * "ZS" positions, and closes the connection. A failure at one point is logged and not thrown, so
 * the remaining points are still tried.
 */
#include "pos_link/pos_products.h"
#include "catalog/products.h"

#include "base/helpers.h"
#include "base/vat.h"
#include "pos_link/connection.h"
#include "print/xlsx_matrix.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace pos_link {

// ---- groups ------------------------------------------------------------------------------------

std::vector<PosGroup> listGroups(const QSqlDatabase& main) {
    std::vector<PosGroup> out;
    // Sorted by orderG and then by id. moveGroup works on indexes into this list, so the caller
    // must pass the list in this order.
    for (const QVariantMap& r : rrows(main, u"SELECT id, idGrupy, nazwa, nrZdjecia, orderG FROM grupy ORDER BY orderG, id"_s))
        out.push_back({r.value(u"id"_s).toLongLong(), r.value(u"idGrupy"_s).toLongLong(),
                       r.value(u"nazwa"_s).toString().trimmed(), r.value(u"nrZdjecia"_s).toString().trimmed(),
                       r.value(u"orderG"_s).toLongLong()});
    return out;
}

// The checks run in this order, and each Refusal names the field at fault. The group it returns
// has id and orderG 0; addGroup fills both.
PosGroup groupFromFields(const QString& idGrupy, const QString& nazwa, const QString& nrZdjecia) {
    if (idGrupy.trimmed().isEmpty()) throw store::Refusal(QString::fromUtf8(kMsgBrakNadrzednej), u"idGrupy"_s);
    if (nazwa.trimmed().isEmpty()) throw store::Refusal(QString::fromUtf8(kMsgBrakNazwyGrupy), u"nazwa"_s);
    bool ok = false;
    const qint64 parent = idGrupy.trimmed().toLongLong(&ok);
    if (!ok) throw store::Refusal(u"Numer grupy nadrzędnej musi być liczbą całkowitą !"_s, u"idGrupy"_s);
    if (nazwa.trimmed().size() > 50) throw store::Refusal(u"Nazwa grupy może mieć najwyżej 50 znaków !"_s, u"nazwa"_s);
    if (nrZdjecia.trimmed().size() > 20)
        throw store::Refusal(u"Numer pliku może mieć najwyżej 20 znaków !"_s, u"nrZdjecia"_s);
    PosGroup g;
    g.idGrupy = parent;
    g.nazwa = nazwa.trimmed();
    g.nrZdjecia = nrZdjecia.trimmed();
    return g;
}

PosGroup addGroup(const QSqlDatabase& main, PosGroup g) {
    RemoteTransaction tx(main);
    // The new id is the counter plus 1. The UPDATE below matches only while the counter still
    // holds the value read, so a concurrent change affects 0 rows and throws before commit.
    const QVariant last = rscalar(main, u"SELECT numer FROM numery WHERE nazwa = 'id'"_s);
    if (!last.isValid() || last.isNull())
        throw store::Refusal(u"W bazie systemu Novix brakuje licznika grup (wiersz \"id\" tabeli numery) !"_s);
    g.id = last.toLongLong() + 1;
    QSqlQuery bump = rexec(main, u"UPDATE numery SET numer = :nowy WHERE nazwa = 'id' AND numer = :stary"_s,
                           {{u":nowy"_s, g.id}, {u":stary"_s, last}});
    if (bump.numRowsAffected() != 1) throw store::DbError(u"Licznik grup zmienił się w trakcie zapisu - spróbuj ponownie"_s);
    // Puts the new group last. On an empty table MAX gives NULL, which reads as 0, so orderG
    // becomes 1.
    g.orderG = rscalar(main, u"SELECT MAX(orderG) FROM grupy"_s).toLongLong() + 1;
    rexec(main, u"INSERT INTO grupy (id, idGrupy, nazwa, nrZdjecia, orderG) VALUES (:id, :p, :n, :z, :o)"_s,
          {{u":id"_s, g.id}, {u":p"_s, g.idGrupy}, {u":n"_s, g.nazwa}, {u":z"_s, g.nrZdjecia}, {u":o"_s, g.orderG}});
    tx.commit();
    return g;
}

void changeGroup(const QSqlDatabase& main, const PosGroup& g) {
    rexec(main, u"UPDATE grupy SET idGrupy = :p, nazwa = :n, nrZdjecia = :z, orderG = :o WHERE id = :id"_s,
          {{u":id"_s, g.id}, {u":p"_s, g.idGrupy}, {u":n"_s, g.nazwa}, {u":z"_s, g.nrZdjecia}, {u":o"_s, g.orderG}});
}

void deleteGroup(const QSqlDatabase& main, qint64 id) {
    rexec(main, u"DELETE FROM grupy WHERE id = :id"_s, {{u":id"_s, id}});
}

// Swaps the orderG of the group at index and its neighbour at index+direction. When either index
// is outside the list, it writes nothing and returns 0; otherwise it returns the moved group's id.
qint64 moveGroup(const QSqlDatabase& main, const std::vector<PosGroup>& groups, int index, int direction) {
    const int other = index + direction;
    if (index < 0 || other < 0 || index >= int(groups.size()) || other >= int(groups.size())) return 0;
    const PosGroup& a = groups[size_t(index)];
    const PosGroup& b = groups[size_t(other)];
    RemoteTransaction tx(main);
    const QString sql = u"UPDATE grupy SET orderG = :o WHERE id = :id"_s;
    rexec(main, sql, {{u":o"_s, b.orderG}, {u":id"_s, a.id}});
    rexec(main, sql, {{u":o"_s, a.orderG}, {u":id"_s, b.id}});
    tx.commit();
    return a.id;
}

// ---- a product's link ------------------------------------------------------------------------------

int vatLetterOfCode(const QString& gr_pod) {
    // The five known buckets map to the letter positions A to E; any other bucket falls back to 0,
    // which is A.
    switch (base::bucketOf(gr_pod)) {
    case base::VatBucket::B22: return 0;
    case base::VatBucket::B07: return 1;
    case base::VatBucket::B05: return 2;
    case base::VatBucket::B03: return 3;
    case base::VatBucket::B00: return 4;
    default: return 0;
    }
}

// A value outside 0..6 is shown as 'A' rather than a letter past G.
QString vatLetter(int vatDR) { return QString(QChar(u'A' + (vatDR >= 0 && vatDR <= 6 ? vatDR : 0))); }

ProductLink loadProductLink(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT idGrupy, grupaT, vatDR, ean FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}});
    if (!q.next()) throw store::Refusal(u"Tego towaru nie ma już w bazie danych !"_s);
    return {indeks, q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toInt(),
            q.value(3).toString().trimmed()};
}

void saveProductLink(const ProductLink& l) {
    // All checks come before the transaction. A false result from setPosData means the product row
    // no longer exists.
    if (l.ean.trimmed().size() > 20) throw store::Refusal(u"Kod PLU/Ean może mieć najwyżej 20 znaków !"_s, u"ean"_s);
    if (l.grupaT.size() > 50) throw store::Refusal(u"Nazwa grupy może mieć najwyżej 50 znaków !"_s);
    if (l.vatDR < 0 || l.vatDR > 6) throw store::Refusal(u"Wybierz stawkę VAT od A do G !"_s);
    store::Transaction tx;
    if (!catalog::setPosData(l.indeks, l.idGrupy, l.grupaT, l.vatDR, l.ean.trimmed())) throw store::Refusal(u"Tego towaru nie ma już w bazie danych !"_s);
    tx.commit();
}

// ---- sending to the shops --------------------------------------------------------------------------

PosProductRecord productRecord(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, nazwa, ean, cena_bs, idGrupy, gr_pod, vatDR FROM tarn.towary "
                              "WHERE indeks = :i"_s,
                              {{u":i"_s, indeks}});
    if (!q.next()) throw store::Refusal(u"Tego towaru nie ma już w bazie danych !"_s);
    PosProductRecord r;
    r.indeks = q.value(0).toString();
    // tkod and nazwa are sent in upper case. gr_pod goes into vat as a number (0 when it is not
    // numeric) and into vatSL as the raw text.
    r.tkod = q.value(1).toString().trimmed().toUpper();
    r.nazwa = q.value(2).toString().trimmed().toUpper();
    r.ean = q.value(3).toString().trimmed();
    r.cena_bs = q.value(4).toDouble();
    r.idGrupy = q.value(5).toLongLong();
    const QString gr = q.value(6).toString().trimmed();
    bool ok = false;
    r.vat = gr.toInt(&ok);
    if (!ok) r.vat = 0;
    r.vatSL = gr;
    r.vatDR = vatLetter(q.value(7).toInt());
    return r;
}

// wlasny = 0 selects the own shops; a numer above 0 narrows the list to that one shop.
std::vector<PosPoint> ownPoints(qint64 numer) {
    QString sql = u"SELECT numer, nazwa1, nazwaODBC, iODBC, iUwierzyt, iSQLserw, iSQLbaza, iSQLuser, iSQLpass "
                  "FROM tarn.kontrah WHERE wlasny = 0"_s;
    QVariantMap params;
    if (numer > 0) {
        sql += u" AND numer = :n"_s;
        params.insert(u":n"_s, numer);
    }
    QSqlQuery q = store::exec(sql + u" ORDER BY numer"_s, params);
    std::vector<PosPoint> out;
    while (q.next()) {
        PosPoint p;
        p.numer = q.value(0).toLongLong();
        p.nazwa = q.value(1).toString().trimmed();
        p.polaczenie = {q.value(2).toString(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toString(),
                        q.value(6).toString(), q.value(7).toString(), q.value(8).toString()};
        out.push_back(p);
    }
    return out;
}

namespace {

// The product's row and its "ZS" positions at one point, in one remote transaction.
void writeAtPoint(const QSqlDatabase& db, const PosProductRecord& p, const QString& punkt,
                  const std::function<void(const QString&)>& log) {
    // The same bindings serve the INSERT and the UPDATE of towary. A copy without :indeks, plus
    // :id and :wartosc, serves each position.
    const QVariantMap values{{u":indeks"_s, p.indeks}, {u":tkod"_s, p.tkod},     {u":nazwa"_s, p.nazwa},
                             {u":ean"_s, p.ean},       {u":cena"_s, p.cena_bs},  {u":grupa"_s, p.idGrupy},
                             {u":vat"_s, p.vat},       {u":vatSL"_s, p.vatSL},   {u":vatDR"_s, p.vatDR}};
    RemoteTransaction tx(db);
    // Declared outside the try so the final log line can tell an update from a new product.
    int present = 0;
    try {
        present = rscalar(db, u"SELECT count(*) ile FROM towary WHERE indeks = :indeks"_s,
                                    {{u":indeks"_s, p.indeks}}).toInt();
        if (present > 0) {
            log(u"Pozycja ["_s + p.nazwa.trimmed() + u"] - istnieje ! - Dokonuję zmiany danych !"_s);
            rexec(db, u"UPDATE towary SET tkod = :tkod, nazwa = :nazwa, ean = :ean, cena_bs = :cena, idGrupy = :grupa, "
                      "vat = :vat, vatSL = :vatSL, vatDR = :vatDR WHERE indeks = :indeks"_s,
                  values);
        } else {
            rexec(db, u"INSERT INTO towary (indeks, tkod, nazwa, ean, cena_bs, idGrupy, vat, vatSL, vatDR) "
                      "VALUES (:indeks, :tkod, :nazwa, :ean, :cena, :grupa, :vat, :vatSL, :vatDR)"_s,
                  values);
        }
    } catch (const store::DbError& e) {
        log(u"Błąd zapisu do tabeli [Towary]: "_s + e.message());
        return;  // the transaction rolls back
    }
    try {
        // The value of each "ZS" position at the new price, computed here (4 decimals).
        const QList<QVariantMap> positions = rrows(
            db, u"SELECT p.id, p.ilosc FROM pozycje p INNER JOIN Dokumenty d ON d.id = p.idDok "
                "WHERE d.typDok = 'ZS' AND p.indeks = :indeks"_s,
            {{u":indeks"_s, p.indeks}});
        QVariantMap v = values;
        v.remove(u":indeks"_s);
        for (const QVariantMap& pos : positions) {
            v.insert(u":id"_s, pos.value(u"id"_s));
            // The position's value is its quantity times the new price, rounded to 4 places; for
            // example 2.5 × 3.99 = 9.975.
            v.insert(u":wartosc"_s, base::Zaokraglij(pos.value(u"ilosc"_s).toDouble() * p.cena_bs, 4));
            rexec(db, u"UPDATE pozycje SET tkod = :tkod, nazwa = :nazwa, ean = :ean, cena_bs = :cena, idGrupy = :grupa, "
                      "vat = :vat, vatSL = :vatSL, vatDR = :vatDR, wartosc = :wartosc WHERE id = :id"_s,
                  v);
        }
        // The commit comes after the last position, so the product row and its positions change
        // together or not at all.
        tx.commit();
    } catch (const store::DbError& e) {
        log(u"Błąd zapisu do tabeli [Pozycje]: "_s + e.message());
        return;
    }
    log(u"Punkt: "_s + punkt + (present > 0 ? u" - Pozycja zaktualizowana !"_s : u" - Pozycja wysłana !"_s));
}

}  // namespace

void sendProduct(const PosProductRecord& product, const std::vector<PosPoint>& points,
                 const std::function<void(const QString&)>& log, const QString& connectionName) {
    // Walks the points from last to first and skips every point that is not checked.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (!it->zaznaczony) continue;
        const QString punkt = it->nazwa;
        log(u"Punkt: "_s + punkt + u"...próba połączenia..."_s);
        try {
            // A failed connection is logged here. writeAtPoint logs its own write errors, so only
            // connection errors reach this catch.
            QSqlDatabase db = openRemote(connectionName, shopSettings(it->polaczenie));
            log(u"Punkt: "_s + punkt + u" - Połączenie nawiązane !"_s);
            log(u"Punkt: "_s + punkt + u" - Wysyłanie pozycji..."_s);
            writeAtPoint(db, product, punkt, log);
        } catch (const store::DbError& e) {
            log(u"Punkt: "_s + punkt + u" Brak połączenia: "_s + e.message());
        }
        // Runs for every checked point, whether or not the connection or the writes succeeded, so
        // the name is free for the next point.
        closeRemote(connectionName);
        log(QString(48, u'-'));
        log(QString());
    }
}

// ---- the exchange workbook -------------------------------------------------------------------------

QString productExchangePath() { return store::Paths::novix() + u"/WymianaDanych/towary.xlsx"_s; }

void exportProductsForPos(const QStringList& indeksy, const QString& path) {
    std::vector<QVariantList> rows;
    rows.reserve(size_t(indeksy.size()));
    // Prepared once and run again for each index. An index missing from the product table gives no
    // row.
    QSqlQuery q = store::prepare(u"SELECT indeks, tkod, ean, nazwa, cena_bs, gr_pod, zdjecie, jm FROM tarn.towary "
                                 "WHERE indeks = :i"_s);
    for (const QString& indeks : indeksy) {
        store::run(q, {{u":i"_s, indeks}});
        if (!q.next()) continue;
        const QString gr = q.value(5).toString().trimmed();
        bool ok = false;
        const int rate = gr.toInt(&ok);
        // The fifth column always holds -99. The VAT rate is parsed from gr_pod as in
        // productRecord, with 0 when it is not a number.
        rows.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                        q.value(3).toString().trimmed(), -99, q.value(4).toDouble(), ok ? rate : 0, gr,
                        q.value(6).toString().trimmed(), q.value(7).toString().trimmed()});
        // Frees the result before the query is run again for the next index.
        q.finish();
    }
    // Creates the target directory when it does not exist, so the workbook can be written there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    print::writeRowsWorkbook(path, rows);
}

}  // namespace pos_link
