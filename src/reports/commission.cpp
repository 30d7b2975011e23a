/*
 * Builds the five sales and commission printouts from the lines of approved delivery notes in a
 * period. commissionProducer returns a job that checks the request, reads the lines through
 * saleLines, writes the common heading and then one table chosen by mode, and ends the file with
 * "Koniec wydruku !". saleLines gives each line a driver from the route plan (driversOf), or in
 * salesman mode the representative's percentage. It drops lines outside the chosen person or
 * route. Each table groups lines in an ordered std::map keyed by a tuple, so its rows print sorted
 * by that key, and it adds them up through Sums.
 */
#include "reports/commission.h"

#include "base/helpers.h"
#include "orders/routes.h"
#include "store/connection.h"
#include "store/errors.h"

#include <QSqlQuery>
#include <map>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using base::formatNumber;
using base::Wypelnij;

// An invalid date prints as empty text.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }
// padded cuts the text to the width with left() before filling, so a long name never widens its
// column; right passes the whole text.
QString padded(const QString& s, int width) { return Wypelnij(u"P"_s, s.left(width), width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
// Only the first ten characters are parsed as an ISO date, so a value that carries a time part
// still yields its date.
QDate dateOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

bool salesman(CommissionMode m) { return m == CommissionMode::Salesman; }

// The driver of each (date, route) of the plan: the first row of the pair.
std::map<std::pair<QDate, int>, qint64> driversOf(const QDate& od, const QDate& to) {
    // emplace keeps the first entry for a key, and the rows come ordered by id_w. The earliest
    // plan row of a (date, route) pair therefore gives the driver even when the plan holds that
    // pair twice.
    std::map<std::pair<QDate, int>, qint64> out;
    QSqlQuery q = store::exec(u"SELECT data, numer, kierowca FROM tarn.trasy WHERE data >= :od AND data <= :do ORDER BY id_w"_s,
                              {{u":od"_s, od.toString(Qt::ISODate)}, {u":do"_s, to.toString(Qt::ISODate)}});
    while (q.next()) out.emplace(std::pair{dateOf(q.value(0)), q.value(1).toInt()}, q.value(2).toLongLong());
    return out;
}

// Quantities issued and returned, with their values at the net price. Example: a line with 10
// issued and 2 returned at 3.50 adds 35.00 to wydano and 7.00 to zwrocono.
struct Sums {
    double ilosc = 0, zwrot = 0, wydano = 0, zwrocono = 0;
    void add(const SaleLine& l) {
        ilosc += l.ilosc;
        zwrot += l.zwrot;
        wydano += l.ilosc * l.cenaN;
        zwrocono += l.zwrot * l.cenaN;
    }
};

void writeHead(print::TextFile& f, const print::Scheme& sc, const CommissionRequest& r) {
    // Both commission modes get the commission title; the detailed, balance and salesman printouts
    // get the sales title.
    const bool commission = r.mode == CommissionMode::DriverCommission || r.mode == CommissionMode::RouteCommission;
    f.line(sc.waski() + right((commission ? u"Zestawienie prowizji należnej za okres OD: "_s : u"Zestawienie sprzedaży za okres OD: "_s) +
                                  dateText(r.od) + u" DO: "_s + dateText(r.do_),
                              79));
    const QString by = salesman(r.mode) ? u"handlowcy"_s : r.mode == CommissionMode::RouteCommission ? u"trasy"_s : u"kierowcy"_s;
    f.line(right(u"      ...analiza wg "_s + by, 79));
    f.line(right(u"      ----------------------"_s, 79));
    // The route commission names only its route and returns, because it has no single person to
    // describe.
    if (r.mode == CommissionMode::RouteCommission) {
        f.line(u"Trasa nr: "_s + QString::number(r.route));
        return;
    }
    const orders::PersonTable table = salesman(r.mode) ? orders::PersonTable::Handlowcy : orders::PersonTable::Kierowcy;
    // When person is 0, or loadPerson finds no one, the four person lines are printed with empty
    // values.
    const std::optional<orders::Person> p = r.person > 0 ? orders::loadPerson(table, r.person) : std::nullopt;
    f.line(salesman(r.mode) ? u"HANDLOWIEC:"_s : u"KIEROWCA:"_s);
    f.line(salesman(r.mode) ? u"==========="_s : u"========="_s);
    f.line(u"     Indeks   : "_s + (p ? QString::number(p->id) : QString()));
    f.line(u"     Imię     : "_s + (p ? p->imie.trimmed() : QString()));
    f.line(u"     Nazwisko : "_s + (p ? p->nazwisko.trimmed() : QString()));
    f.line(u"     Pojazd   : "_s + (p ? p->pojazd.trimmed() : QString()));
}

void detailed(print::TextFile& f, const std::vector<SaleLine>& lines) {
    // Lines of the same product on the same date and route merge into one row across notes. The
    // map order sorts rows by date, then route, then code.
    std::map<std::tuple<QDate, int, QString, QString, QString>, Sums> rows;  // date, route, code, index, name
    for (const SaleLine& l : lines) rows[{l.data, l.trasa, l.tkod, l.indeks, l.nazwa}].add(l);
    const QString rule(126, u'=');
    f.line(rule);
    f.line(u"|   Data   |Tr|Indeks|  Kod   |            Nazwa             | Wydano | Zwrot  | Wart.wyd.| Wart.zw. | Różn. |  Różn.wart.|"_s);
    f.line(rule);
    double total = 0;
    for (const auto& [k, s] : rows) {
        const auto& [data, trasa, tkod, indeks, nazwa] = k;
        // The printed sum is the value issued minus the value returned, taken over all rows.
        total += s.wydano - s.zwrocono;
        f.line(u"|"_s + dateText(data) + u"|"_s + QString::asprintf("%2d", trasa) + u"|"_s + padded(indeks, 6) + u"|"_s + padded(tkod, 8) +
               u"|"_s + padded(nazwa, 30) + u"|"_s + formatNumber(s.ilosc, 8, 2) + u"|"_s + formatNumber(s.zwrot, 8, 2) + u"|"_s +
               formatNumber(s.wydano, 10, 2) + u"|"_s + formatNumber(s.zwrocono, 10, 2) + u"|"_s + formatNumber(s.ilosc - s.zwrot, 7, 2) +
               u"|"_s + formatNumber(s.wydano - s.zwrocono, 12, 2) + u"|"_s);
    }
    f.line(rule);
    f.line(u" S U M A:"_s + formatNumber(total, 12, 2));
}

void balance(print::TextFile& f, const std::vector<SaleLine>& lines) {
    std::map<std::tuple<int, QString, QString>, Sums> rows;
    // Without the date in the key, a product's lines on one route over the whole period become a
    // single row.
    for (const SaleLine& l : lines) rows[{l.trasa, l.tkod, l.nazwa}].add(l);
    const QString rule(119, u'=');
    f.line(rule);
    f.line(u"|Tr|  Kod   |            Nazwa             |  Wydano  |  Zwrot   | Wart.wyd.| Wart.zw. |  Różnica  | Różn.wart.|"_s);
    f.line(rule);
    // Only the values are totalled; t.ilosc and t.zwrot stay zero and are never printed.
    Sums t;
    for (const auto& [k, s] : rows) {
        const auto& [trasa, tkod, nazwa] = k;
        t.wydano += s.wydano;
        t.zwrocono += s.zwrocono;
        f.line(u"|"_s + QString::asprintf("%2d", trasa) + u"|"_s + padded(tkod, 8) + u"|"_s + padded(nazwa, 30) + u"|"_s +
               formatNumber(s.ilosc, 10, 2) + u"|"_s + formatNumber(s.zwrot, 10, 2) + u"|"_s + formatNumber(s.wydano, 10, 2) + u"|"_s +
               formatNumber(s.zwrocono, 10, 2) + u"|"_s + formatNumber(s.ilosc - s.zwrot, 11, 2) + u"|"_s +
               formatNumber(s.wydano - s.zwrocono, 11, 2) + u"|"_s);
    }
    f.line(rule);
    f.line(u"P O D S U M O W A N I E: |"_s + formatNumber(t.wydano, 10, 2) + u"|"_s + formatNumber(t.zwrocono, 10, 2) +
           u"|X X X X X X X|"_s + formatNumber(t.wydano - t.zwrocono, 12, 2));
}

void commissionTable(print::TextFile& f, const CommissionRequest& r, const std::vector<SaleLine>& lines) {
    const bool byRoute = r.mode == CommissionMode::RouteCommission;
    std::map<std::tuple<int, qint64, QString, QString>, Sums> rows;  // route, driver, code, name
    // Outside the route commission the driver part of the key is 0, so rows merge by route, code
    // and name whatever the driver. In the route commission each driver of the route gets rows of
    // his own.
    for (const SaleLine& l : lines) rows[{l.trasa, byRoute ? l.kierowca : 0, l.tkod, l.nazwa}].add(l);
    std::map<qint64, orders::Person> people;
    // Caches each driver by id so he is loaded once. An id that loadPerson does not find is cached
    // as a default-constructed Person.
    auto person = [&](qint64 id) -> const orders::Person& {
        auto it = people.find(id);
        if (it == people.end())
            it = people.emplace(id, orders::loadPerson(orders::PersonTable::Kierowcy, id).value_or(orders::Person{})).first;
        return it->second;
    };
    const QString rule(120, u'=');
    f.line(rule);
    f.line(byRoute ? u"|Kierowca|  Kod   |            Nazwa             |  Wydano  |  Zwrot   | Wart.wyd.| Wart.zw. |Zwr.%|Prow%| Prowizja|"_s
                   : u"|Tr|  Kod   |            Nazwa             |  Wydano  |  Zwrot   | Wart.wyd.| Wart.zw. |Zwr.%|Prow%| Prowizja|"_s);
    f.line(rule);
    Sums t;
    double sum = 0;
    // Starts at the chosen person, so with no rows the value-based line below uses that person.
    qint64 lastDriver = r.person;
    for (const auto& [k, s] : rows) {
        const auto& [trasa, driver, tkod, nazwa] = k;
        const qint64 who = byRoute ? driver : r.person;
        const orders::Person& p = person(who);
        // The return share and the rate are worked out per row, from that row's quantities and
        // person. Each row's commission is therefore independent, and the printed total is the sum
        // of the rows.
        const double share = orders::returnsShare(s.ilosc, s.zwrot);
        const double rate = orders::commissionRate(p, share);
        const double c = orders::commission(s.wydano, s.zwrocono, rate);
        t.wydano += s.wydano;
        t.zwrocono += s.zwrocono;
        sum += c;
        lastDriver = who;
        // In the route commission the first column holds the first initial, a dot and at most six
        // letters of the surname, fitted to eight characters. Otherwise it holds the route number.
        const QString first = byRoute ? padded(p.imie.trimmed().left(1) + u"."_s + p.nazwisko.trimmed().left(6), 8)
                                      : QString::asprintf("%2d", trasa);
        f.line(u"|"_s + first + u"|"_s + padded(tkod, 8) + u"|"_s + padded(nazwa, 30) + u"|"_s + formatNumber(s.ilosc, 10, 2) + u"|"_s +
               formatNumber(s.zwrot, 10, 2) + u"|"_s + formatNumber(s.wydano, 10, 2) + u"|"_s + formatNumber(s.zwrocono, 10, 2) +
               u"|"_s + formatNumber(share, 5, 1) + u"|"_s + formatNumber(rate, 5, 1) + u"|"_s + formatNumber(c, 9, 2) + u"|"_s);
    }
    f.line(rule);
    f.line(u"P O D S U M O W A N I E: |"_s + formatNumber(t.wydano, 10, 2) + u"|"_s + formatNumber(t.zwrocono, 10, 2) +
           u"|X X X X X X X X|"_s + formatNumber(sum, 9, 2));
    // The share by value and the commission it gives, with the bands of the (last row's) driver.
    const double valueShare = t.wydano > 0 && t.zwrocono > 0 ? t.zwrocono / t.wydano * 100 : 0;
    // Uses the person of the last row printed. In the route commission this may not be the driver
    // of the earlier rows.
    const double valueRate = orders::commissionRate(person(lastDriver), valueShare);
    f.line(u"| Zwrot [%] (względem wartości):   "_s + formatNumber(valueShare, 9, 2));
    f.line(u"| Prowizja  (względem wartości):   "_s + formatNumber(orders::commission(t.wydano, t.zwrocono, valueRate), 9, 2));
    f.line(rule);
    f.line(u"Prowizja wyliczona wg wzoru: (wartość wydania - wartosc zwrotu) * prowizja"_s);
}

void salesmanTable(print::TextFile& f, const std::vector<SaleLine>& lines) {
    struct Row {
        double sales = 0;
    };
    // Rows are keyed by contractor and percentage, and sales are (ilosc - zwrot) * cenaN. Example:
    // 10 issued and 2 returned at 5.00 give 40.00.
    std::map<std::pair<qint64, double>, Row> rows;
    for (const SaleLine& l : lines) rows[{l.kindeks, l.procent}].sales += (l.ilosc - l.zwrot) * l.cenaN;
    const QString rule(126, u'=');
    f.line(rule);
    f.line(u"|                             K O N T R A H E N T                              |   S P R Z E D A Ż   |   P R O W I Z J A   |"_s);
    f.line(u"| Indeks |   Kod     |                  Nazwa                                  |       [netto]       | [%]  |  [wartość]   |"_s);
    f.line(rule);
    double sales = 0, commission = 0;
    for (const auto& [k, row] : rows) {
        const auto& [kindeks, procent] = k;
        // Runs one query per row. A contractor missing from the catalogue prints with an empty
        // code and empty names.
        QSqlQuery q = store::exec(u"SELECT kkod, nazwa1, nazwa2 FROM tarn.kontrah WHERE numer = :n ORDER BY id_w LIMIT 1"_s,
                                  {{u":n"_s, kindeks}});
        const bool found = q.next();
        const QString kkod = found ? q.value(0).toString().trimmed() : QString();
        const QString names = found ? (q.value(1).toString().trimmed() + u" "_s + q.value(2).toString().trimmed()).trimmed() : QString();
        // Example: sales of 40.00 at a procent of 2.5 give a commission of 1.00.
        const double c = row.sales * procent / 100;
        sales += row.sales;
        commission += c;
        f.line(u"| "_s + padded(QString::number(kindeks), 7) + u"| "_s + padded(kkod, 10) + u"| "_s + padded(names, 56) + u"|"_s +
               formatNumber(row.sales, 13, 2) + u"        |"_s + formatNumber(procent, 6, 3) + u"|"_s + formatNumber(c, 11, 2) + u"   |"_s);
    }
    f.line(rule);
    f.line(u"S U M Y:"_s + QString(73, u' ') + formatNumber(sales, 13, 2) + u"        |      |"_s + formatNumber(commission, 11, 2) + u"   |"_s);
    f.line();
    f.line(u"Wartość sprzedaży jest obliczana na podstawie zatwierdzonych dowodów dostaw, pomniejszonych o zwroty !!!"_s);
}

}  // namespace

// The file number of a mode is its enumerator's value, for example 39 for DriverCommission.
int commissionKind(CommissionMode m) { return static_cast<int>(m); }

void checkCommissionRequest(const CommissionRequest& r) {
    switch (r.mode) {
    case CommissionMode::Salesman:
        if (r.person <= 0) throw store::Refusal(kMsgWybierzHandlowca);
        // A representative passes only if at least one kontrhand row links him to a contractor;
        // with none, his printout would have no lines.
        if (store::scalar(u"SELECT COUNT(*) FROM tarn.kontrhand WHERE khandl = :h"_s, {{u":h"_s, r.person}}).toLongLong() == 0)
            throw store::Refusal(kMsgBrakPowiazania);
        break;
    case CommissionMode::DriverCommission:
        if (r.person <= 0) throw store::Refusal(kMsgWybierzKierowce);
        break;
    case CommissionMode::RouteCommission:
        // Only the route refusal names a field ("trasa"); the other refusals name none.
        if (r.route <= 0) throw store::Refusal(kMsgPodajTrase, u"trasa"_s);
        break;
    // The detailed and balance printouts need no check. With no driver chosen, they cover every
    // driver.
    default: break;
    }
}

std::vector<SaleLine> saleLines(const CommissionRequest& r) {
    // Takes only approved notes (zatwierdz = 1) within the inclusive date range. The ordering by
    // date, route and line is the order in which the lines are returned.
    QSqlQuery q = store::exec(u"SELECT d.data, d.trasa, d.nr_kontr, p.nr_wyrobu, p.tskrot, p.nzw_wyrobu, p.ilosc, p.zwrot, p.cena_n "
                              "FROM tarn.dok_dowod d JOIN tarn.poz_dowod p ON p.nr_dowodu = d.numer "
                              "WHERE d.zatwierdz = 1 AND d.data >= :od AND d.data <= :do ORDER BY d.data, d.trasa, p.id_w"_s,
                              {{u":od"_s, r.od.toString(Qt::ISODate)}, {u":do"_s, r.do_.toString(Qt::ISODate)}});
    // Because of emplace, a contractor listed twice for the representative keeps the percentage
    // from his first kontrhand row.
    std::map<qint64, double> share;  // the representative's contractors and percentages
    if (salesman(r.mode)) {
        QSqlQuery s = store::exec(u"SELECT kindeks, procent FROM tarn.kontrhand WHERE khandl = :h ORDER BY id_w"_s, {{u":h"_s, r.person}});
        while (s.next()) share.emplace(s.value(0).toLongLong(), s.value(1).toDouble());
    }
    const auto drivers = driversOf(r.od, r.do_);
    std::vector<SaleLine> out;
    while (q.next()) {
        SaleLine l;
        l.data = dateOf(q.value(0));
        l.trasa = q.value(1).toInt();
        l.kindeks = q.value(2).toLongLong();
        l.indeks = q.value(3).toString().trimmed();
        l.tkod = q.value(4).toString().trimmed();
        l.nazwa = q.value(5).toString().trimmed();
        l.ilosc = q.value(6).toDouble();
        l.zwrot = q.value(7).toDouble();
        l.cenaN = q.value(8).toDouble();
        if (salesman(r.mode)) {
            const auto it = share.find(l.kindeks);
            // In salesman mode a line counts only when the note's contractor belongs to the
            // representative.
            if (it == share.end()) continue;
            l.procent = it->second;
        } else {
            const auto it = drivers.find({l.data, l.trasa});
            // A note whose (date, route) has no plan row gets driver 0. It is dropped when a
            // driver is chosen and kept when none is.
            l.kierowca = it == drivers.end() ? 0 : it->second;
            // The route commission filters by route alone, so every driver of that route is kept.
            if (r.mode == CommissionMode::RouteCommission && l.trasa != r.route) continue;
            if (r.mode != CommissionMode::RouteCommission && r.person > 0 && l.kierowca != r.person) continue;
        }
        out.push_back(l);
    }
    return out;
}

print::Producer commissionProducer(const CommissionRequest& r) {
    return [r](const print::PrintJob& job) {
        // The check runs inside the job, so a Refusal is thrown when the printout is produced,
        // before the file is opened.
        checkCommissionRequest(r);
        const std::vector<SaleLine> lines = saleLines(r);
        print::TextFile f(job.path);
        writeHead(f, job.scheme, r);
        // Each CommissionMode enumerator has a case here.
        switch (r.mode) {
        case CommissionMode::DriverDetailed: detailed(f, lines); break;
        case CommissionMode::DriverBalance: balance(f, lines); break;
        case CommissionMode::Salesman: salesmanTable(f, lines); break;
        case CommissionMode::DriverCommission:
        case CommissionMode::RouteCommission: commissionTable(f, r, lines); break;
        }
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

}  // namespace reports
