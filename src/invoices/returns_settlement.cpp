/*
 * Settles a buyer's returned products against the buyer's earlier invoices and prints the
 * suggestion. AutoKorekta gathers the returned products by product, reads the buyer's FA lines
 * holding each one newest first, and lets allocateReturn split the quantity across them. The
 * results go to the scratch tables zwrotyfatmp1 and zwrotyfatmp2. DrukujRozliczenieZwrotow prints
 * whatever zwrotyfatmp2 holds, so AutoKorekta has to run first for the printout to match the
 * invoice. returnsProducer wraps the printout for a print job.
 */
#include "invoices/returns_settlement.h"

#include "base/config.h"
#include "base/helpers.h"
#include "invoices/printed_invoice.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace invoices {

namespace {

// field cuts the text to its width before padding it with base::Wypelnij, so a long name cannot
// push the columns out of line; right pads without cutting.
QString field(const QString& s, int width) { return base::Wypelnij(u"P"_s, s.left(width), width); }
QString right(const QString& s, int width) { return base::Wypelnij(u"L"_s, s, width); }

// The products in the order they first appear, each with its quantities summed.
std::vector<ReturnedProduct> byProduct(const std::vector<ReturnedProduct>& rows) {
    std::vector<ReturnedProduct> out;
    for (const ReturnedProduct& r : rows) {
        // A linear search for each row; the first row of a product keeps its code and name, and
        // later rows only add their quantity.
        auto it = std::find_if(out.begin(), out.end(), [&](const ReturnedProduct& x) { return x.indeks == r.indeks; });
        if (it == out.end())
            out.push_back(r);
        else
            it->zwrot += r.zwrot;
    }
    return out;
}

std::vector<HoldingLine> holdingLines(qint64 buyer, const QString& indeks) {
    // Only the buyer's invoices of kind FA count, never corrections. The order is the one
    // allocateReturn needs: newest issue date, then highest number, then line order.
    QSqlQuery q = store::exec(u"SELECT f.nr_str, f.data_w, p.ilosc FROM tarn.poz_fakt p "
                              "JOIN tarn.dok_fakt f ON f.numer = p.nr_fa AND f.korekta = p.korekta "
                              "WHERE f.nr_kontr = :k AND f.korekta = 'FA' AND p.nr_towar = :i "
                              "ORDER BY f.data_w DESC, f.numer DESC, p.id_w"_s,
                              {{u":k"_s, buyer}, {u":i"_s, indeks}});
    std::vector<HoldingLine> out;
    while (q.next())
        out.push_back({q.value(0).toString().trimmed(), QDate::fromString(q.value(1).toString().left(10), Qt::ISODate),
                       q.value(2).toDouble()});
    return out;
}

}  // namespace

std::vector<ReturnAllocation> allocateReturn(double returned, const std::vector<HoldingLine>& newestFirst) {
    std::vector<ReturnAllocation> out;
    double allocated = 0;
    for (const HoldingLine& l : newestFirst) {
        if (l.ilosc <= 0) continue;
        const double remaining = base::Zaokraglij(returned - allocated, 4);
        if (remaining <= 0) break;
        const double take = std::min(l.ilosc, remaining);
        out.push_back({l.nrStr, l.dataW, l.ilosc, take, remaining});
        allocated += take;
        if (l.ilosc >= remaining) break;
    }
    return out;
}

std::vector<ReturnedProduct> noteReturns(const QString& nrStr) {
    QSqlQuery q = store::exec(u"SELECT p.nr_wyrobu, p.tskrot, p.nzw_wyrobu, p.zwrot FROM tarn.poz_dowod p "
                              "JOIN tarn.dok_dowod d ON d.numer = p.nr_dowodu WHERE d.nr_fa = :s AND p.zwrot > 0 "
                              "ORDER BY d.numer, p.id_w"_s,
                              {{u":s"_s, nrStr}});
    std::vector<ReturnedProduct> rows;
    while (q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    // Rows come ordered by note, then line, so byProduct keeps the products in the order they
    // first appear on the notes.
    return byProduct(rows);
}

bool AutoKorekta(qint64 numer, const std::vector<ReturnedProduct>& setAside) {
    try {
        const bool zwrotyfa = base::readKonfig().flag(u"zwrotyfa"_s);
        // With zwrotyfa on and nothing set aside, this returns before the scratch tables are
        // cleared, so they keep what an earlier run left there.
        if (zwrotyfa && setAside.empty()) return false;
        // The earliest FA row of the number gives the buyer and the printed number that the
        // delivery notes are linked by.
        QSqlQuery h = store::exec(u"SELECT nr_kontr, nr_str FROM tarn.dok_fakt WHERE numer = :n AND korekta = 'FA' "
                                  "ORDER BY id_w LIMIT 1"_s,
                                  {{u":n"_s, numer}});
        if (!h.next()) throw store::Refusal(QString::fromUtf8(kMsgBrakDokumentu));
        const qint64 buyer = h.value(0).toLongLong();
        const std::vector<ReturnedProduct> returned = zwrotyfa ? byProduct(setAside) : noteReturns(h.value(1).toString());
        store::Transaction tx;
        // Both scratch tables are emptied first so they hold only this invoice's returns.
        store::exec(u"DELETE FROM tarntmp.zwrotyfatmp1"_s);
        store::exec(u"DELETE FROM tarntmp.zwrotyfatmp2"_s);
        int rows = 0;
        for (const ReturnedProduct& r : returned) {
            if (r.zwrot <= 0) continue;
            const QVariantMap product{{u":i"_s, r.indeks}, {u":t"_s, r.tkod}, {u":n"_s, r.nazwa}};
            QVariantMap p = product;
            p.insert(u":z"_s, r.zwrot);
            store::exec(u"INSERT INTO tarntmp.zwrotyfatmp1 (indeks, tkod, nazwa, zwrot) VALUES (:i, :t, :n, :z)"_s, p);
            std::vector<ReturnAllocation> allocations = allocateReturn(r.zwrot, holdingLines(buyer, r.indeks));
            // A product that no invoice line holds still gets a row: no number, a NULL date,
            // quantity 0 and the whole return as roznica.
            if (allocations.empty()) allocations.push_back({QString(), QDate(), 0, 0, r.zwrot});
            for (const ReturnAllocation& a : allocations) {
                QVariantMap v = product;
                v.insert(u":z"_s, a.zwrot);
                v.insert(u":nf"_s, a.nrStr);
                v.insert(u":df"_s, a.dataW.isValid() ? QVariant(a.dataW.toString(Qt::ISODate)) : QVariant());
                v.insert(u":if"_s, a.iloscfa);
                v.insert(u":r"_s, a.roznica);
                store::exec(u"INSERT INTO tarntmp.zwrotyfatmp2 (indeks, tkod, nazwa, zwrot, numerfa, datafa, iloscfa, roznica) "
                            "VALUES (:i, :t, :n, :z, :nf, :df, :if, :r)"_s,
                            v);
                ++rows;
            }
        }
        tx.commit();
        return rows > 0;
    } catch (const store::Refusal&) {
        throw;
    } catch (const store::DbError& e) {
        throw store::Refusal(QString::fromUtf8(kMsgBladOdczytuTabeli) + e.message());
    }
}

void DrukujRozliczenieZwrotow(const print::PrintJob& job, qint64 numer) {
    // The header and buyer come from the stored invoice; readPrintedInvoice throws its own Refusal
    // when the document is gone.
    const PrintedInvoice inv = readPrintedInvoice(numer, QString::fromLatin1(kKorektaFa));
    const PrintedHeader& h = inv.header;
    struct Row {
        QString numerfa, datafa, tkod, nazwa;
        double zwrot, iloscfa, roznica;
        QDate issued;
    };
    std::vector<Row> rows;
    try {
        QSqlQuery q = store::exec(u"SELECT numerfa, datafa, tkod, nazwa, zwrot, iloscfa, roznica FROM tarntmp.zwrotyfatmp2 "
                                  "ORDER BY id_w"_s);
        while (q.next()) {
            const QDate issued = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
            rows.push_back({q.value(0).toString().trimmed(), printedDate(issued), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(),
                            issued});
        }
    } catch (const store::DbError& e) {
        throw store::Refusal(QString::fromUtf8(kMsgBladOdczytuTabeli) + e.message());
    }
    // The newest invoice first, the rows of one invoice together; the rows without an invoice last.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.issued > b.issued; });

    print::TextFile f(job.path);
    f.line(job.scheme.waski() + u"SUGEROWANE DOKUMENTY DLA ROZLICZENIA ZWROTÓW PRZY UŻYCIU FAKTUR KORYGUJĄCYCH:"_s);
    f.line(QString(77, u'='));
    f.line();
    const QString indent(12, u' ');
    f.line(u"Kontrahent: "_s + QString::number(h.nrKontr));
    f.line(indent + inv.buyer.kkod.trimmed());
    f.line(indent + inv.buyer.nazwa1.trimmed());
    f.line(indent + inv.buyer.nazwa2.trimmed());
    f.line();
    f.line(u"Dotyczy faktury nr: "_s + h.nrStr + u" z dnia: "_s + printedDate(h.dataW) +
           u"    Faktura zbiorcza za okres: "_s + printedDate(h.dataS1) + u" - "_s + printedDate(h.dataS2));
    f.line();
    const QString frame = u"+"_s + QString(128, u'-') + u"+"_s;
    f.line(frame);
    f.line(u"| Numer            | Data wyst. |   Kod    | Nazwa                                    |   Z W R O T    |  Ilość na  | Winno być  |"_s);
    f.line(u"| Fa VAT           |faktury  VAT|  wyrobu  | wyrobu                                   | do rozliczenia |   Fa VAT   | na fa-kor  |"_s);
    f.line(frame);
    const auto n = [](double v) { return base::formatNumber(v, 6, 2); };
    // The return column prints roznica, the quantity still unallocated before this line. The last
    // column prints the line's quantity minus what it takes: the 8 line taking 6 prints 6, 8 and
    // 2.
    for (const Row& r : rows)
        f.line(u"| "_s + field(r.numerfa, 17) + u"| "_s + field(r.datafa, 11) + u"| "_s + field(r.tkod, 9) + u"| "_s +
               field(r.nazwa, 41) + u"| "_s + right(n(r.roznica), 15) + u"| "_s + right(n(r.iloscfa), 11) + u"| "_s +
               right(n(r.iloscfa - r.zwrot), 11) + u"|"_s);
    f.line(frame);
    f.line();
    f.line(u"Koniec wydruku !"_s);
    f.close();
}

print::Producer returnsProducer(qint64 numer) {
    // numer is captured by value, so the producer can run after the caller has returned.
    return [numer](const print::PrintJob& job) { DrukujRozliczenieZwrotow(job, numer); };
}

}  // namespace invoices
