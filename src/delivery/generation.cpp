/*
 * Turns the rows of a standing-order table into the delivery notes of one date inside a single
 * store::Transaction. readOrders splits each order row into one Ordered entry per course with a
 * positive quantity and route. groupsOf gathers those entries by contractor and route, or by
 * course, into Groups, and existingOf matches the groups against notes already stored for the
 * date. generateNotes builds every Note in memory from catalogue maps loaded once, draws one block
 * of numbers, writes the notes and commits only after the last write. notesAlreadyMade runs the
 * same reading and grouping without writing anything.
 */
#include "delivery/generation.h"

#include "catalog/products.h"
#include "catalog/special_prices.h"
#include "delivery/note_rows.h"
#include "store/errors.h"
#include "base/helpers.h"
#include "base/numbering.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace delivery {

namespace {

QString msg(const char* utf8) { return QString::fromUtf8(utf8); }

// One ordered quantity of a contractor, product and course with the route that serves it.
struct Ordered {
    qint64 kontrah = 0;
    QString towar;
    int trasa = 0;
    double ilosc = 0;
    // The course, 1 to 6, taken from the quantity column the entry came from.
    int kurs = 0;
};

// One future note: its key, and pointers into Scratch::ordered, which must outlive the group.
struct Group {
    GenerationGroup key;
    std::vector<const Ordered*> rows;
};

struct Scratch {
    std::vector<Ordered> ordered;
    std::map<qint64, QString> dd;  // the contractor's document kind (contractor-level value)
};

// The order table's quantities, contractor by contractor (then product), course by course.
Scratch readOrders(const GenerationRequest& r) {
    // A table name cannot be bound as a parameter, so it is checked against the known order tables
    // before it is pasted into the SQL.
    if (!orders::orderSetOfTable(r.orderSet.table)) throw store::DbError(u"Nieznana tabela zamówień: "_s + r.orderSet.table);
    // The table name comes from the fixed list of order tables, never from input.
    QSqlQuery q = store::exec(u"SELECT nr_kontrah, nr_towaru, ilosc, k2, k3, k4, k5, k6, t1, t2, t3, t4, t5, t6, dd "
                              "FROM tarn.%1 WHERE nr_kontrah IS NOT NULL AND nr_kontrah <> 0 "
                              "AND (:only = 0 OR akc = 'T') ORDER BY nr_kontrah, nr_towaru"_s
                                  .arg(r.orderSet.table),
                              {{u":only"_s, r.onlyAccepted ? 1 : 0}});
    Scratch s;
    while (q.next()) {
        const qint64 k = q.value(0).toLongLong();
        // emplace keeps the first dd read for a contractor, so later rows of the same contractor
        // do not change it.
        s.dd.emplace(k, q.value(14).toString().trimmed().toUpper());
        // Columns 2 to 7 are ilosc and k2 to k6, the quantities of courses 1 to 6. Columns 8 to 13
        // are t1 to t6, the route of each course, so index i pairs course i+1 with its route.
        for (int i = 0; i < 6; ++i) {
            // With routes in use, a course whose route column is 0 is dropped even when its
            // quantity is positive. Without routes every course counts as route 1, so only a
            // non-positive quantity drops it.
            const int trasa = r.trasy ? q.value(8 + i).toInt() : 1;
            const double ilosc = q.value(2 + i).toDouble();
            if (trasa > 0 && ilosc > 0) s.ordered.push_back({k, q.value(1).toString(), trasa, ilosc, i + 1});
        }
    }
    return s;
}

// The groups in order of contractor and route (or course), restricted as the form asks.
std::vector<Group> groupsOf(const Scratch& s, const GenerationRequest& r) {
    // The std::map keeps groups sorted by contractor and then route or course, which fixes the
    // order of the notes and so of their numbers.
    std::map<std::pair<qint64, int>, Group> groups;
    for (const Ordered& o : s.ordered) {
        if (r.kontrahent && o.kontrah != *r.kontrahent) continue;
        // The route filter is applied only when routes are in use; otherwise r.trasa is ignored.
        if (r.trasy && r.trasa && o.trasa != *r.trasa) continue;
        // Without routes the second key part is the course. A contractor ordering on courses 1 and
        // 3 gets two groups, (k,1) and (k,3), and both carry trasa 1.
        const std::pair<qint64, int> key{o.kontrah, r.trasy ? o.trasa : o.kurs};
        Group& g = groups[key];
        // This is assigned again for every row of the group, always with the same value for one
        // key.
        g.key = r.trasy ? GenerationGroup{o.kontrah, o.trasa, 0} : GenerationGroup{o.kontrah, 1, o.kurs};
        g.rows.push_back(&o);
    }
    std::vector<Group> out;
    for (auto& [key, g] : groups) out.push_back(std::move(g));
    return out;
}

// The notes of the date by (contractor, route).
std::map<std::pair<qint64, int>, std::vector<qint64>> notesOfDate(const QDate& data) {
    std::map<std::pair<qint64, int>, std::vector<qint64>> out;
    QSqlQuery q = store::exec(u"SELECT nr_kontr, trasa, numer FROM tarn.dok_dowod WHERE data = :data ORDER BY numer"_s,
                              {{u":data"_s, rows::dateValue(data)}});
    while (q.next()) out[{q.value(0).toLongLong(), q.value(1).toInt()}].push_back(q.value(2).toLongLong());
    return out;
}

std::vector<ExistingGroup> existingOf(const std::vector<Group>& groups, const QDate& data) {
    const auto notes = notesOfDate(data);
    std::vector<ExistingGroup> out;
    for (const Group& g : groups)
        if (const auto it = notes.find({g.key.kontrahent, g.key.trasa}); it != notes.end())
            out.push_back({g.key, it->second});
    return out;
}

struct Contractor {
    QString kkod, nazwa1, bkod;
    qint64 platnik = 0, bid = 0;
    double rabat = 0;
};

std::map<qint64, Contractor> contractors() {
    std::map<qint64, Contractor> out;
    QSqlQuery q = store::exec(u"SELECT numer, kkod, nazwa1, platnik, rabat, bid, bkod FROM tarn.kontrah"_s);
    // The Contractor fields are filled out of SELECT order: bkod from column 6, platnik from 3,
    // bid from 5 and rabat from 4.
    while (q.next())
        out.emplace(q.value(0).toLongLong(), Contractor{q.value(1).toString(), q.value(2).toString(),
                                                        q.value(6).toString(), q.value(3).toLongLong(),
                                                        q.value(5).toLongLong(), q.value(4).toDouble()});
    return out;
}

std::map<QString, ProductForNote> products() {
    std::map<QString, ProductForNote> out;
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.towary"_s.arg(rows::productForNoteColumns()));
    while (q.next()) {
        ProductForNote p = rows::productForNoteFrom(q);
        // emplace never replaces an entry, so a duplicate index keeps the first row read.
        out.emplace(p.indeks, std::move(p));  // the first row of an index counts
    }
    return out;
}

}  // namespace

std::vector<ExistingGroup> notesAlreadyMade(const GenerationRequest& request) {
    return existingOf(groupsOf(readOrders(request), request), request.data);
}

GenerationResult generateNotes(const GenerationRequest& r, ExistingNotes existing, const GenerationProgress& progress) {
    // A contractor filter of zero or less is refused before anything is read.
    if (r.kontrahent && *r.kontrahent <= 0) throw store::Refusal(msg(kMsgWybierzKontrahenta));
    GenerationResult out;
    // The transaction opens before the reads; every throw below leaves before tx.commit().
    store::Transaction tx;
    const Scratch scratch = readOrders(r);
    const std::vector<Group> groups = groupsOf(scratch, r);
    std::set<std::pair<qint64, int>> made;
    for (const ExistingGroup& e : existingOf(groups, r.data)) made.insert({e.group.kontrahent, e.group.trasa});
    // With Refuse, one existing group stops the whole run before any note is built.
    if (!made.empty() && existing == ExistingNotes::Refuse) throw store::Refusal(msg(kMsgNieUtworzono));

    const std::map<qint64, Contractor> kontrah = contractors();
    const std::map<QString, ProductForNote> towary = products();
    std::vector<qint64> wanted;
    // A contractor appears here once per group, so it can be listed several times.
    for (const Group& g : groups) wanted.push_back(g.key.kontrahent);
    const auto special = catalog::specialPricesOf(wanted);
    const auto codes = catalog::contractorCodesOf(wanted);

    // The notes in memory first: their number is known before the counter is drawn once.
    std::vector<Note> notes;
    std::set<qint64> missing;
    for (const Group& g : groups) {
        const auto k = kontrah.find(g.key.kontrahent);
        // Groups whose contractor is no longer in kontrah are skipped. The set reports each such
        // contractor once.
        if (k == kontrah.end()) {
            missing.insert(g.key.kontrahent);
            continue;
        }
        // With MakeAgain, groups that already have notes fall through and get another note.
        if (made.count({g.key.kontrahent, g.key.trasa}) && existing == ExistingNotes::OnlyMissing) {
            out.leftOut.push_back(g.key);
            continue;
        }
        Note n;
        for (const Ordered* o : g.rows) {
            const auto p = towary.find(o->towar);
            if (p == towary.end() || p->second.rodzaj == "S"_L1) continue;  // raw materials give no line
            // The catalogue price is rounded to 3 decimals before contractorPrice applies the
            // discount or the special price.
            double price = base::Zaokraglij(p->second.cenaSp, 3);
            std::optional<double> sp;
            if (const auto s = special.find({g.key.kontrahent, o->towar}); s != special.end()) sp = s->second;
            price = catalog::contractorPrice(price, k->second.rabat, sp);
            NoteLine l;
            l.nrWyrobu = p->second.indeks;
            l.nzwWyrobu = p->second.nazwa;
            // The ordered quantity is scaled by the units factor. An order of 10 with ile_jm 6
            // gives ilosc and suma of 60.
            l.ilosc = l.suma = o->ilosc * p->second.ileJm;
            l.zwrot = 0;
            l.cenaN = price;
            l.vat = p->second.grPod;
            l.jm = p->second.jmZ;
            l.sww = p->second.sww;
            if (const auto c = codes.find({g.key.kontrahent, o->towar}); c != codes.end()) l.tkod = c->second;
            l.tskrot = p->second.tkod;
            computeLineValues(l, LineRule::Generation);
            n.lines.push_back(std::move(l));
        }
        // Every row of the group was skipped (a raw material or a product missing from the
        // catalogue), so the group gets no note.
        if (n.lines.empty()) {
            out.empty.push_back(g.key);
            continue;
        }
        NoteHeader& h = n.header;
        h.nrKontr = g.key.kontrahent;
        h.nzwKontr = k->second.nazwa1;
        h.kkod = k->second.kkod;
        h.rabat = k->second.rabat;
        h.data = r.data;
        // The route is 1 when routes are not in use, the same value existingOf matched on.
        h.trasa = r.trasy ? g.key.trasa : 1;
        h.platnik = k->second.platnik;
        h.bid = k->second.bid;
        h.bkod = k->second.bkod;
        const auto dd = scratch.dd.find(g.key.kontrahent);
        // The receipt status is used only when the contractor's dd is exactly "PA" after trimming
        // and upper-casing. Any other value, or no entry at all, gives an invoice.
        h.status = QString::fromLatin1(dd != scratch.dd.end() && dd->second == "PA"_L1 ? kStatusParagon : kStatusFaktura);
        h.totals = generationTotals(n.lines, r.vvat);
        notes.push_back(std::move(n));
    }
    out.missingContractors.assign(missing.begin(), missing.end());

    if (!notes.empty()) {
        // One draw covers the whole block. With 3 notes and a first number of 500, the notes get
        // 500, 501 and 502 in group order.
        qint64 numer = base::drawNumber(u"dowod"_s, static_cast<int>(notes.size()));
        rows::Writer w;
        int done = 0;
        for (Note& n : notes) {
            n.header.numer = numer++;
            w.insertHeader(n.header);
            for (NoteLine& l : n.lines) w.insertLine(n.header.numer, l);
            out.notes.push_back(n.header.numer);
            out.lines += static_cast<int>(n.lines.size());
            // A false from progress throws after some rows are written; the throw skips
            // tx.commit() below.
            if (progress && !progress(++done, static_cast<int>(notes.size())))
                throw store::Refusal(msg(kMsgPrzerwano));
        }
    }
    // The commit comes only after every header and line is written and the counter has been drawn.
    tx.commit();
    return out;
}

}  // namespace delivery
