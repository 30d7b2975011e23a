// The demo bakery's deliveries: drivers and sales representatives, the route plan of the day
// (copied into the template, so every later day can paste it), the courses each contractor takes
// and the standing orders of the nine order tables, each written through the orders subsystem's
// operations (ids drawn from their counter, the route form's checks, the order lines added as
// the order screen adds them and the contractor-level values and acceptance set as it sets them).
#include "demo/generator.h"
#include "orders/routes.h"
#include "orders/standing_orders.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace demo::gen {
namespace {

const std::vector<QString>& districts() {
    static const std::vector<QString> v{u"CENTRUM"_s, u"OSIEDLA"_s, u"PÓŁNOC"_s, u"POŁUDNIE"_s, u"WSCHÓD"_s, u"ZACHÓD"_s};
    return v;
}

const std::vector<QString>& vans() {
    static const std::vector<QString> v{u"Renault Master"_s, u"Fiat Ducato"_s, u"Iveco Daily"_s, u"Mercedes Sprinter"_s,
                                            u"Volkswagen Crafter"_s, u"Ford Transit"_s, u"Peugeot Boxer"_s, u"Opel Movano"_s};
    return v;
}

QString plate(Rng& r) {
    static const char letters[] = "ACEFGHJKLMNPRSTUVWXY";
    QString s = u"PWR "_s;
    s += QString::number(r.between(1, 9));
    for (int i = 0; i < 3; ++i) s += QLatin1Char(letters[r.below(20)]);
    s += QString::number(r.below(10));
    return s;
}

orders::Person personOf(Rng& r, const QString& pojazd) {
    const Person who = person(r);
    orders::Person p;
    p.imie = who.imie;
    p.nazwisko = who.nazwisko;
    p.pojazd = pojazd;
    p.nrrej = plate(r);
    p.telefon1 = mobile(r);
    p.telefon2 = r.chance(0.4) ? mobile(r) : QString();
    // Commission bands: the fewer returns, the higher the commission.
    p.z1 = r.between(2, 4);
    p.p1 = 3;
    p.z2 = p.z1 + r.between(2, 4);
    p.p2 = 2;
    p.z3 = p.z2 + r.between(3, 6);
    p.p3 = 1;
    return p;
}

QString roman(int c) {
    static const char* r[] = {"I", "II", "III", "IV", "V", "VI"};
    return QString::fromLatin1(r[c - 1]);
}

QString areaName(int area) {
    const int n = static_cast<int>(towns().size());
    QString s = towns()[static_cast<size_t>(area % n)].trasa;
    if (area >= n) s += u" - "_s + districts()[static_cast<size_t>((area / n - 1) % 6)];
    return s;
}

// The route of a course that serves an area.
int routeFor(const Bakery& b, int kurs, int area) {
    const auto& list = b.routes[static_cast<size_t>(kurs - 1)];
    if (list.empty()) return 0;
    const int i = static_cast<int>(static_cast<qint64>(area) * static_cast<qint64>(list.size()) / b.size.trasyKurs1);
    return list[static_cast<size_t>(std::min(i, static_cast<int>(list.size()) - 1))].numer;
}

// Weighted choice of n distinct products among the candidates.
std::vector<int> choose(Rng& r, const std::vector<int>& candidates, std::vector<double> weights, int n) {
    std::vector<int> out;
    double total = 0;
    for (double w : weights) total += w;
    while (static_cast<int>(out.size()) < n && total > 1e-12) {
        double x = r.unit() * total;
        size_t chosen = candidates.size();
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (weights[i] <= 0) continue;
            chosen = i;  // the last one left, should rounding carry x past the end
            if (x < weights[i]) break;
            x -= weights[i];
        }
        if (chosen == candidates.size()) break;
        out.push_back(candidates[chosen]);
        total -= weights[chosen];
        weights[chosen] = 0;
    }
    return out;
}

double baseQuantity(Rng& r, const Product& p, double skala) {
    if (p.rodzaj == QLatin1Char('T')) return std::max(1.0, std::round(r.between(6, 24) * skala / 1.5));
    switch (p.kat) {
    case Kat::Bulka: return std::max(5.0, std::round(r.between(20, 120) * skala / 5) * 5);
    case Kat::Slodkie:
        // Cakes of half a kilogram go by a few pieces, doughnuts and buns by fives.
        if (p.waga >= 200) return std::max(1.0, std::round(r.between(2, 10) * skala));
        return std::max(5.0, std::round(r.between(5, 40) * skala / 5) * 5);
    case Kat::Ciasto: return std::max(0.5, std::round(r.between(1, 4) * skala * 2) / 2);
    default: return std::max(1.0, std::round(r.between(3, 25) * skala));
    }
}

// The day's quantity from the base: rounded like the base, never below the smallest unit.
double dayQuantity(Rng& r, const Product& p, double base, double factor) {
    if (base <= 0) return 0;
    double v = base * factor * r.between(0.85, 1.15);
    if (p.rodzaj != QLatin1Char('G')) return std::max(1.0, std::round(v));
    switch (p.kat) {
    case Kat::Ciasto:
        if (factor > 1.2) v *= 1.3;  // cakes sell at the weekend
        return std::max(0.5, std::round(v * 2) / 2);
    case Kat::Bulka: return std::max(5.0, std::round(v / 5) * 5);
    case Kat::Slodkie:
        if (p.waga < 200) return std::max(5.0, std::round(v / 5) * 5);
        return std::max(1.0, std::round(v));
    default: return std::max(1.0, std::round(v));
    }
}

}  // namespace

void people(Bakery& b) {
    // Drivers and sales representatives draw their ids from one counter.
    for (int i = 0; i <= b.size.trasyKurs1; ++i) {
        orders::Person p = personOf(b.r, b.r.pick(vans()));
        b.drivers.push_back(orders::addPerson(orders::PersonTable::Kierowcy, p));
    }
    for (int i = 0; i < b.size.handlowcy; ++i) {
        orders::Person p = personOf(b.r, u"Skoda Octavia"_s);
        b.salesmen.push_back(orders::addPerson(orders::PersonTable::Handlowcy, p));
    }
    b.sum.kierowcy = static_cast<int>(b.drivers.size());
    b.sum.handlowcy = static_cast<int>(b.salesmen.size());
}

void routePlan(Bakery& b) {
    // Course 1 serves one area a route; later courses gather several areas; courses 4 to 6
    // (restaurants and hotels in the afternoon and evening) have one route each.
    const int perCourse[6] = {b.size.trasyKurs1, b.size.trasyKurs2, b.size.trasyKurs3, 1, 1, 1};
    const int hours[6] = {3, 9, 12, 15, 18, 20};
    const int shifts[6] = {3, 1, 1, 2, 2, 2};
    int numer = 1;
    for (int c = 0; c < 6; ++c) {
        for (int i = 0; i < perCourse[c]; ++i) {
            Route r;
            r.numer = numer++;
            r.kurs = c + 1;
            r.godzina = c == 0 ? hours[0] + i % 3 : hours[c];
            r.zmiana = shifts[c];
            r.kierowca = b.drivers[static_cast<size_t>(c == 0 ? i : (i + c) % b.size.trasyKurs1)];
            if (c == 0)
                r.nazwa = areaName(i);
            else if (perCourse[c] == 1)
                r.nazwa = u"KURS "_s + roman(c + 1) + u" - CAŁY REJON"_s;
            else
                r.nazwa = u"KURS "_s + roman(c + 1) + u" - STREFA "_s + QString::number(i + 1);
            r.nazwa = fit(r.nazwa, 30);
            // As typed into the route form.
            orders::addRoute(b.date, {QString::number(r.numer), QString::number(r.godzina), r.nazwa,
                                      QString::number(r.kierowca), QString::number(r.zmiana)});
            b.routes[static_cast<size_t>(c)].push_back(r);
            ++b.sum.trasy;
        }
    }
    // "Kopiuj trasy": the day's plan becomes the template every later day pastes.
    orders::KopiujTrasy(b.date);
}

// Which courses a contractor takes and the route of each; every course 2..6 is taken by at
// least one contractor that is open every day.
void courses(Bakery& b) {
    std::vector<size_t> buyers;
    for (size_t i = 0; i < b.contractors.size(); ++i)
        if (b.contractors[i].ordering()) buyers.push_back(i);
    for (size_t i : buyers) {
        Contractor& k = b.contractors[i];
        k.trasa[0] = routeFor(b, 1, k.area);
        const double p[6] = {1, 0.2, 0.06, 0.03, 0.02, 0.01};
        for (int c = 2; c <= 6; ++c)
            if (b.r.chance(p[c - 1])) k.trasa[static_cast<size_t>(c - 1)] = routeFor(b, c, k.area);
    }
    for (int c = 2; c <= 6 && !buyers.empty(); ++c) {
        Contractor& k = b.contractors[buyers[static_cast<size_t>(c - 2) % buyers.size()]];
        k.open.fill(true);
        k.trasa[static_cast<size_t>(c - 1)] = routeFor(b, c, k.area);
    }
}

// The products each contractor orders, with the base quantity of each of its courses.
void baseOrders(Bakery& b) {
    std::vector<int> goods, resale;
    std::vector<double> weights;
    for (size_t i = 0; i < b.products.size(); ++i) {
        if (b.products[i].rodzaj == QLatin1Char('G')) {
            goods.push_back(static_cast<int>(i));
            weights.push_back(b.products[i].popularity);
        } else if (b.products[i].rodzaj == QLatin1Char('T')) {
            resale.push_back(static_cast<int>(i));
        }
    }
    b.lines.assign(b.contractors.size(), {});
    for (size_t ci = 0; ci < b.contractors.size(); ++ci) {
        const Contractor& k = b.contractors[ci];
        if (!k.ordering()) continue;
        int n;
        double skala;
        std::vector<double> w = weights;
        if (k.own) {
            n = std::min(static_cast<int>(goods.size()), b.r.between(30, 60));
            skala = 1.5;
        } else {
            n = b.r.between(k.type->minLines, k.type->maxLines);
            skala = k.type->skala;
            if (k.type->sweet)
                for (size_t i = 0; i < goods.size(); ++i)
                    if (b.products[static_cast<size_t>(goods[i])].kat != Kat::Slodkie) w[i] *= 0.15;
        }
        n = std::min(n, static_cast<int>(goods.size()));
        std::vector<int> picked = choose(b.r, goods, w, n);
        if (k.own && !resale.empty()) {
            const std::vector<int> extra = choose(b.r, resale, std::vector<double>(resale.size(), 1.0),
                                                  std::min(static_cast<int>(resale.size()), b.r.between(2, 6)));
            picked.insert(picked.end(), extra.begin(), extra.end());
        }
        std::vector<OrderLine>& lines = b.lines[ci];
        for (int pi : picked) {
            OrderLine line{pi, {}};
            const Product& p = b.products[static_cast<size_t>(pi)];
            line.ilosc[0] = baseQuantity(b.r, p, skala);
            for (size_t c = 1; c < 6; ++c)
                if (k.trasa[c] > 0 && b.r.chance(0.5)) line.ilosc[c] = baseQuantity(b.r, p, skala * b.r.between(0.3, 0.6));
            lines.push_back(line);
        }
        // Every course the contractor takes has at least one product.
        for (size_t c = 1; c < 6; ++c) {
            if (k.trasa[c] == 0 || lines.empty()) continue;
            bool any = false;
            for (const OrderLine& l : lines) any = any || l.ilosc[c] > 0;
            if (!any) {
                OrderLine& l = lines.front();
                l.ilosc[c] = baseQuantity(b.r, b.products[static_cast<size_t>(l.product)], skala * 0.5);
            }
        }
    }
}

// The order screen of each order table: every contractor open on its days gets its lines, then
// its routes and document kind, and six in ten are accepted ("F6 - Zaznacz").
void standingOrders(Bakery& b) {
    // The weekly table is an ordinary weekday; the weekend one a Saturday; then Monday..Sunday.
    const struct {
        const char* table;
        double factor;
        std::vector<int> days;  // 0 Monday .. 6 Sunday: a contractor open on any of them orders
    } sets[] = {{"zamowienia", 1.0, {0, 1, 2, 3, 4}}, {"zamow_week", 1.3, {5, 6}}, {"zamowienia1", 0.9, {0}},
                {"zamowienia2", 1.0, {1}},            {"zamowienia3", 1.0, {2}},   {"zamowienia4", 1.05, {3}},
                {"zamowienia5", 1.25, {4}},           {"zamowienia6", 1.4, {5}},   {"zamowienia7", 0.7, {6}}};
    for (const auto& set : sets) {
        const orders::OrderSet os = *orders::orderSetOfTable(QString::fromLatin1(set.table));
        for (size_t ci = 0; ci < b.contractors.size(); ++ci) {
            const Contractor& k = b.contractors[ci];
            if (!k.ordering() || b.lines[ci].empty()) continue;
            bool open = false;
            for (int d : set.days) open = open || k.open[static_cast<size_t>(d)];
            if (!open) continue;
            const bool accepted = b.r.chance(0.6);
            std::vector<orders::OrderLine> lines;
            for (const OrderLine& l : b.lines[ci]) {
                const Product& p = b.products[static_cast<size_t>(l.product)];
                orders::OrderLine line{p.indeks, {}};
                for (size_t c = 0; c < 6; ++c) line.ilosc[c] = dayQuantity(b.r, p, l.ilosc[c], set.factor);
                lines.push_back(line);
            }
            orders::addLines(os, k.numer, lines);
            b.sum.zamowienia += static_cast<int>(lines.size());
            orders::saveContractorValues(os, k.numer, k.trasa, k.dd);
            if (accepted) orders::toggleAcceptance(os, k.numer);
        }
    }
}

}  // namespace demo::gen
