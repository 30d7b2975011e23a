/*
 * Keeps a list of documents in tarntmp.dokumenty and prints the total quantity of each product
 * over the whole list. addDocument adds one delivery note or invoice at a time. listRouteNotes
 * replaces the list with every note of a day, optionally for one route, and returns the route
 * heading. documentTotals reads each listed document's lines, counting an invoice together with
 * its corrections through countedLines, and sums the quantities by catalogue name and code.
 * documentTotalsProducer prints those sums under the day and the optional route heading. The list
 * lives in the database, so it stays until it is removed or cleared.
 */
#include "reports/document_totals.h"

#include "base/helpers.h"
#include "invoices/invoice.h"
#include "invoices/invoices.h"
#include "reports/invoice_lines.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <map>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString kFa = QString::fromLatin1(invoices::kKindInvoice);
const QString kKor = QString::fromLatin1(invoices::kKindCorrection);

QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }

void appendToList(const QString& rodzaj, qint64 numer) {
    store::exec(u"INSERT INTO tarntmp.dokumenty (rodzaj, numer) VALUES (:r, :n)"_s, {{u":r"_s, rodzaj}, {u":n"_s, numer}});
}

// Returns the row with the highest id_w, which addDocument takes to be the one it has just
// inserted. An empty list gives a default ListedDocument.
ListedDocument lastListed() {
    QSqlQuery q = store::exec(u"SELECT id_w, rodzaj, numer FROM tarntmp.dokumenty ORDER BY id_w DESC LIMIT 1"_s);
    if (!q.next()) return {};
    return {q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toLongLong()};
}

// The lines of one listed document: code, name as stored and quantity.
void addLinesOf(const ListedDocument& d, bool cenysp, std::vector<TotalRow>& out) {
    // A note contributes each line's suma as its quantity; notes have no corrections.
    if (d.rodzaj == kListNote) {
        QSqlQuery q = store::exec(u"SELECT nr_wyrobu, nzw_wyrobu, suma FROM tarn.poz_dowod WHERE nr_dowodu = :n ORDER BY id_w"_s,
                                  {{u":n"_s, d.numer}});
        while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
        return;
    }
    // An invoice with the change of every correction of it: 10 corrected to 8 counts 10 and -2.
    QSqlQuery h = store::exec(u"SELECT nr_str, data_w FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k ORDER BY id_w LIMIT 1"_s,
                              {{u":n"_s, d.numer}, {u":k"_s, kFa}});
    if (!h.next()) return;  // deleted since it was listed
    const QString nrStr = h.value(0).toString().trimmed();
    std::vector<CountedLine> lines =
        countedLines(d.numer, kFa, QString(), QDate::fromString(h.value(1).toString().left(10), Qt::ISODate), cenysp);
    // Adds the corrections of this invoice in number order, each read with its own number,
    // original and issue date.
    QSqlQuery c = store::exec(u"SELECT numer, oryginal, data_w FROM tarn.dok_fakt WHERE korekta = :k AND TRIM(oryginal) = :o "
                              "ORDER BY numer"_s,
                              {{u":k"_s, kKor}, {u":o"_s, nrStr}});
    while (c.next())
        for (const CountedLine& l : countedLines(c.value(0).toLongLong(), kKor, c.value(1).toString(),
                                                 QDate::fromString(c.value(2).toString().left(10), Qt::ISODate), cenysp))
            lines.push_back(l);
    for (const CountedLine& l : lines) out.push_back({l.nrTowar, l.nzwTowar, l.ilosc});
}

}  // namespace

std::vector<ListedDocument> listedDocuments() {
    QSqlQuery q = store::exec(u"SELECT id_w, rodzaj, numer FROM tarntmp.dokumenty ORDER BY id_w"_s);
    std::vector<ListedDocument> out;
    while (q.next()) out.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toLongLong()});
    return out;
}

bool validDocumentKind(const QString& kind) {
    const QString k = kind.trimmed();
    // An empty kind passes this check, but addDocument itself accepts only F or D.
    return k.isEmpty() || k == u"F"_s || k == u"D"_s;
}

ListedDocument addDocument(const QString& kind, const QString& number, int year) {
    const QString k = kind.trimmed();
    if (k != u"F"_s && k != u"D"_s) throw store::Refusal(kMsgTylkoFLubD, u"rodzaj"_s);
    const QString typed = number.trimmed();
    // One Refusal object, naming the numer_dok field, serves every not-found case below.
    const store::Refusal notFound(kMsgBrakDokumentu, u"numer_dok"_s);
    if (typed.isEmpty()) throw notFound;
    QVariant numer;
    if (k == u"D"_s) {
        bool ok = false;
        const qint64 n = typed.toLongLong(&ok);
        // A note number that is not an integer is reported as not found.
        if (!ok) throw notFound;
        numer = store::scalar(u"SELECT numer FROM tarn.dok_dowod WHERE numer = :n ORDER BY id_w LIMIT 1"_s, {{u":n"_s, n}});
    } else {
        numer = store::scalar(u"SELECT numer FROM tarn.dok_fakt WHERE TRIM(nr_str) = :s AND korekta = :k ORDER BY id_w LIMIT 1"_s,
                              {{u":s"_s, typed + u"/"_s + QString::number(year)}, {u":k"_s, kFa}});
    }
    // An invalid or NULL value means that no row matched.
    if (!numer.isValid() || numer.isNull()) throw notFound;
    // Nothing here rejects a document that is already on the list; each entry adds its lines to
    // the totals.
    appendToList(k == u"D"_s ? kListNote : kListInvoice, numer.toLongLong());
    return lastListed();
}

void removeListedDocument(qint64 id) {
    store::exec(u"DELETE FROM tarntmp.dokumenty WHERE id_w = :i"_s, {{u":i"_s, id}});
}

void clearDocumentList() { store::exec(u"DELETE FROM tarntmp.dokumenty"_s); }

RouteHeading listRouteNotes(int trasa, const QDate& day) {
    QVariantMap params{{u":d"_s, day.toString(Qt::ISODate)}};
    QString sql = u"SELECT r.numer, r.nazwa, r.godzina, k.imie, k.nazwisko, k.pojazd FROM tarn.trasy r "
                  "LEFT JOIN tarn.kierowcy k ON k.id = r.kierowca WHERE r.data = :d"_s;
    // A trasa of 0 takes every route of the day, both for the heading and for the notes.
    if (trasa != 0) {
        sql += u" AND r.numer = :t"_s;
        params.insert(u":t"_s, trasa);
    }
    QSqlQuery r = store::exec(sql + u" ORDER BY r.numer, r.id_w, k.id_w LIMIT 1"_s, params);
    // With no plan row for the filter, the Refusal is thrown before the list is touched, so the
    // list is left as it was.
    if (!r.next()) throw store::Refusal(kMsgBrakDanychFiltrow, u"trasa"_s);
    RouteHeading h;
    h.route = r.value(1).toString().trimmed() + u"       -> WYJAZD: "_s + dateText(day) + u"   O GODZ: "_s +
              base::formatGeneral(r.value(2).toDouble());
    h.driver = QStringList{r.value(3).toString().trimmed(), r.value(4).toString().trimmed(), r.value(5).toString().trimmed()}
                   .join(u' ');

    QString notes = u"INSERT INTO tarntmp.dokumenty (rodzaj, numer) SELECT :r, numer FROM tarn.dok_dowod WHERE data = :d"_s;
    if (trasa != 0) notes += u" AND trasa = :t"_s;
    params.insert(u":r"_s, kListNote);
    // Clearing and refilling happen in one transaction, so the list is replaced as a whole or not
    // at all.
    store::Transaction t;
    clearDocumentList();
    store::exec(notes + u" ORDER BY numer"_s, params);
    t.commit();
    return h;
}

std::vector<TotalRow> documentTotals() {
    // cenysp is read once and passed to countedLines for every invoice on the list.
    const bool cenysp = invoices::InvoiceSettings::read().cenysp;
    std::vector<TotalRow> lines;
    for (const ListedDocument& d : listedDocuments()) addLinesOf(d, cenysp, lines);
    // The catalogue name of each code among the products that are not raw materials.
    std::map<QString, QString> names;
    std::map<std::pair<QString, QString>, TotalRow> sums;  // (name, code)
    for (const TotalRow& l : lines) {
        auto it = names.find(l.code);
        if (it == names.end()) {
            const QVariant n = store::scalar(u"SELECT nazwa FROM tarn.towary WHERE indeks = :i AND COALESCE(rodzaj, '') <> :s "
                                             "ORDER BY id_w LIMIT 1"_s,
                                             {{u":i"_s, l.code}, {u":s"_s, u"S"_s}});
            it = names.emplace(l.code, n.isValid() ? n.toString() : QString()).first;
        }
        // The (name, code) key sorts the printed rows by name and then by code, and merges equal
        // codes across documents.
        TotalRow& s = sums[{it->second, l.code}];
        s.code = l.code;
        s.name = it->second;
        s.ilosc += l.ilosc;
    }
    std::vector<TotalRow> out;
    out.reserve(sums.size());
    for (auto& [key, row] : sums) out.push_back(row);
    return out;
}

print::Producer documentTotalsProducer(const QDate& day, const std::optional<RouteHeading>& route) {
    return [day, route](const print::PrintJob& job) {
        const std::vector<TotalRow> rows = documentTotals();
        print::TextFile f(job.path);
        f.line(job.scheme.normal() + u"W Y D A N I E  na dzien: "_s + dateText(day));
        if (route) {
            f.line(u"TRASA: "_s + route->route);
            f.line(u"KIEROWCA: "_s + route->driver);
        }
        f.line(QString(53, u'='));
        f.line();
        const QString rule = u"+"_s + QString(76, u'-') + u"+"_s;
        f.line(rule);
        f.line(u"|Indeks   | Nazwa wyrobu                                       | Ilość wyd.  |"_s);
        f.line(rule);
        for (const TotalRow& r : rows) {
            // The code fills nine characters, and the name is cut to 50 characters so it fits its
            // column.
            f.line(u"|"_s + base::Wypelnij(u"P"_s, r.code, 9) + u"| "_s + base::Wypelnij(u"P"_s, r.name.left(50), 50) + u" |"_s +
                   base::formatNumber(r.ilosc, 12, 2) + u" |"_s);
            f.line(rule);
        }
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

}  // namespace reports
