#include "demo/warehouse_day.h"

#include "base/run_state.h"
#include "production/explosion.h"
#include "production/imports.h"
#include "production/orders.h"
#include "store/connection.h"
#include "store/errors.h"
#include "warehouse/ledger.h"
#include "warehouse/protocol.h"
#include "warehouse/purchase.h"
#include "warehouse/stocktaking.h"

#include <QSqlQuery>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace demo {
namespace {

struct RawMaterial {
    QString indeks, tkod, nazwa, jm, grPod;
    double cenaZak = 0, stan = 0;
    double used = 0;  // what left the stock over the last week
};

std::vector<RawMaterial> rawMaterials(const QDate& date) {
    std::vector<RawMaterial> out;
    QSqlQuery q = store::exec(
        u"SELECT t.indeks, t.tkod, t.nazwa, t.jm, t.gr_pod, t.cena_zak, t.stan, "
        // The week's movements are the newest of the raw material: read from its newest rows back
        // (a week is far fewer than 300 of them), never from every row the year left.
        "(SELECT -SUM(h.ilosc) FROM (SELECT ilosc, data FROM tarn.historia WHERE indeks = t.indeks "
        "ORDER BY id DESC LIMIT 300) h WHERE h.ilosc < 0 AND h.data >= :od) "
        "FROM tarn.towary t WHERE t.rodzaj = 'S' AND t.stany = 'TAK' ORDER BY t.indeks"_s,
        {{u":od"_s, date.addDays(-7).toString(Qt::ISODate)}});
    while (q.next())
        out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toDouble(),
                       q.value(6).toDouble(), q.value(7).toDouble()});
    return out;
}

struct Supplier {
    qint64 numer = 0;
    QString kkod, nazwa1, nazwa2, nip;
    int ileDni = 0;
};

std::vector<Supplier> suppliers() {
    std::vector<Supplier> out;
    QSqlQuery q = store::exec(
        u"SELECT numer, kkod, nazwa1, nazwa2, nip FROM tarn.kontrah WHERE COALESCE(dostawca, 0) <> 0 ORDER BY numer"_s);
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), 14});
    return out;
}

QString firstLine(const store::Refusal& r) { return r.message().section(u'\n', 0, 0).trimmed(); }

// Saves the day's purchases of one type, one document per supplier; returns how many were saved
// and the refusals (that supplier's document is left for the office).
std::pair<int, int> savePurchases(const QDate& date, gen::Rng& r, int typDok, const std::vector<Supplier>& from,
                                  std::map<size_t, std::vector<warehouse::PurchaseLine>>& bySupplier,
                                  QStringList& refused) {
    int saved = 0, lines = 0;
    for (auto& [at, positions] : bySupplier) {
        const Supplier& s = from[at];
        warehouse::Purchase p;
        p.header.numer = u"FV %1/%2/%3"_s.arg(r.between(100, 9999)).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.year());
        p.header.nrKontr = s.numer;
        p.header.kkod = s.kkod;
        p.header.nzwKontr = s.nazwa1;
        p.header.nzwKontr2 = s.nazwa2;
        p.header.nip = s.nip;
        p.header.dataW = date;
        p.header.dataR = date;
        p.header.ileDni = s.ileDni;
        p.header.termin = date.addDays(s.ileDni);
        p.header.sposob = 1;
        p.header.typDok = typDok;
        try {
            for (warehouse::PurchaseLine& l : positions) {
                warehouse::acceptPosition(l, warehouse::hasLotBox(typDok));
                p.putLine(l, true);
            }
            warehouse::savePurchase(p, base::run().uzytkownikOpis, date);
            ++saved;
            lines += static_cast<int>(positions.size());
        } catch (const store::Refusal& e) {
            refused << u"%1: %2"_s.arg(s.kkod, firstLine(e));
        }
    }
    return {saved, lines};
}

// A purchase position of a product at about its last price.
warehouse::PurchaseLine purchaseLine(const QSqlQuery& q, double ilosc, const QDate& date, gen::Rng& r) {
    warehouse::PurchaseLine l;
    l.indeks = q.value(0).toString().trimmed();
    l.kod = q.value(1).toString().trimmed();
    l.nzwTowar = q.value(2).toString().trimmed();
    l.jm = q.value(3).toString().trimmed();
    l.grPod = q.value(4).toString().trimmed().isEmpty() ? u"5"_s : q.value(4).toString().trimmed();
    const double base = q.value(5).toDouble() > 0 ? q.value(5).toDouble() : 1;
    l.cena = std::round(base * r.between(0.97, 1.04) * 100) / 100;
    l.stan = q.value(6).toDouble();
    l.ilosc = ilosc;
    l.dataw = date;
    l.rodzaj = q.value(7).toString().trimmed();
    return l;
}

}  // namespace

std::map<QString, double> rawMaterialNeed(const orders::OrderSet& set) {
    std::map<QString, double> need;
    const production::ImportSettings settings = production::importSettings();
    std::vector<production::OrderLine> lines;
    for (int zmiana = 1; zmiana <= 3; ++zmiana) {
        production::NewOrder o;
        o.addImport(production::fromStandingOrders(set, zmiana, settings), false);
        for (const production::EntryLine& l : o.lines) lines.push_back({l.indeks, l.tkod, l.nazwa, l.ilosc});
    }
    // Two rounds: the products, then the semi-products they take.
    for (int round = 0; round < 2 && !lines.empty(); ++round) {
        std::vector<production::OrderLine> semi;
        for (const production::Requirement& r : production::requirementPerIngredient(production::explode(lines))) {
            if (r.rodzaj_s == u"P"_s)
                semi.push_back({r.indeks_s, r.skod, r.nazwa_s, r.produkcja});
            else
                need[r.indeks_s.trimmed()] += r.produkcja;
        }
        lines = std::move(semi);
    }
    return need;
}

QStringList buyRawMaterials(const QDate& date, gen::Rng& r, const std::map<QString, double>& need) {
    const std::vector<Supplier> from = suppliers();
    if (from.empty()) return {u"zakupy: brak dostawców"_s};
    std::map<size_t, std::vector<warehouse::PurchaseLine>> bySupplier;
    const bool deliveryDay = date.dayOfWeek() == Qt::Monday || date.dayOfWeek() == Qt::Thursday;
    for (const RawMaterial& m : rawMaterials(date)) {
        const auto it = need.find(m.indeks);
        const double today = it == need.end() ? 0 : it->second;
        // A day's use: today's need, or the last week's average; a raw material nobody uses is
        // kept at a few sacks.
        const double daily = std::max({today, m.used / 6, 5.0});
        const double reorderAt = today + (deliveryDay ? 4 : 2) * daily;
        if (m.stan >= reorderAt) continue;
        warehouse::PurchaseLine l;
        l.indeks = m.indeks;
        l.kod = m.tkod;
        l.nzwTowar = m.nazwa;
        l.jm = m.jm;
        l.grPod = m.grPod.isEmpty() ? u"5"_s : m.grPod;
        l.ilosc = std::ceil((today + 6 * daily - std::max(m.stan, 0.0)) / 10) * 10;
        // The supplier's price wanders a few per cent around the last one.
        const double base = m.cenaZak > 0 ? m.cenaZak : 1;
        l.cena = std::round(base * r.between(0.97, 1.04) * 100) / 100;
        l.stan = m.stan;
        l.partia = u"L%1-%2"_s.arg(date.toString(u"yyMMdd"_s), m.indeks);
        l.opakowanie = u"dobry"_s;
        l.dataw = date;
        l.rodzaj = u"S"_s;
        // Each raw material has its own supplier.
        bySupplier[static_cast<size_t>(m.indeks.toLongLong()) % from.size()].push_back(l);
    }
    QStringList refused;
    const auto [saved, lines] = savePurchases(date, r, warehouse::typdok::Surowiec, from, bySupplier, refused);
    QStringList notes;
    if (saved > 0 || !refused.isEmpty()) notes << u"zakupów surowców %1 (%2 partii)"_s.arg(saved).arg(lines);
    if (!refused.isEmpty()) notes << u"zakupy odrzucone: %1"_s.arg(refused.join(u"; "_s));
    return notes;
}

QStringList buyGoodsAndPackaging(const QDate& date, gen::Rng& r, const QString& orderTable) {
    const std::vector<Supplier> from = suppliers();
    if (from.empty()) return {};
    // What the day's standing orders take of each stocked good and packaging (notes and the own
    // shops' releases alike), over the six courses.
    QSqlQuery q = store::exec(
        u"SELECT t.indeks, t.tkod, t.nazwa, t.jm, t.gr_pod, t.cena_zak, t.stan, t.rodzaj, "
        "COALESCE((SELECT SUM(COALESCE(z.ilosc, 0) + COALESCE(z.k2, 0) + COALESCE(z.k3, 0) + COALESCE(z.k4, 0) + "
        "COALESCE(z.k5, 0) + COALESCE(z.k6, 0)) FROM tarn.%1 z WHERE z.nr_towaru = t.indeks), 0) "
        "FROM tarn.towary t WHERE t.rodzaj IN ('T', 'O') AND upper(trim(t.stany)) = 'TAK' ORDER BY t.rodzaj, t.indeks"_s
            .arg(orderTable));
    // One purchase of goods and one of packaging per supplier.
    std::map<size_t, std::vector<warehouse::PurchaseLine>> goods, packaging;
    while (q.next()) {
        const double stan = q.value(6).toDouble(), today = q.value(8).toDouble();
        // Bought when the stock would not cover today and two days more; then for a week, and
        // what nobody orders is kept at a few pieces for the shops' invoices.
        const double daily = std::max(today, 5.0);
        if (stan >= today + 2 * daily) continue;
        const double ilosc = std::ceil((today + 6 * daily - std::max(stan, 0.0)) / 10) * 10;
        warehouse::PurchaseLine l = purchaseLine(q, ilosc, date, r);
        (l.rodzaj == u"O"_s ? packaging : goods)[static_cast<size_t>(l.indeks.toLongLong()) % from.size()].push_back(l);
    }
    QStringList refused;
    const auto [g, gl] = savePurchases(date, r, warehouse::typdok::Towar, from, goods, refused);
    const auto [o, ol] = savePurchases(date, r, warehouse::typdok::Opakowanie, from, packaging, refused);
    QStringList notes;
    if (g + o > 0) notes << u"zakupów towarów %1 (%2 pozycji), opakowań %3 (%4 pozycji)"_s.arg(g).arg(gl).arg(o).arg(ol);
    if (!refused.isEmpty()) notes << u"zakupy odrzucone: %1"_s.arg(refused.join(u"; "_s));
    return notes;
}

QStringList protocolNowAndThen(const QDate& date, gen::Rng& r) {
    // About one day in twelve a sack or a crate is found damaged.
    if (!r.chance(1.0 / 12)) return {};
    std::vector<RawMaterial> materials = rawMaterials(date);
    std::erase_if(materials, [](const RawMaterial& m) { return m.stan <= 5; });
    if (materials.empty()) return {};
    const RawMaterial& m = r.pick(materials);
    const std::vector<warehouse::OpenLot> lots = warehouse::openLots(m.indeks);
    if (lots.empty()) return {};
    const warehouse::OpenLot& lot = lots.back();
    std::optional<warehouse::ProtocolLine> line = warehouse::protocolLineFor(m.indeks);
    if (!line) return {};
    line->partia = lot.partia;
    line->stanpartii = lot.stanpartii;
    line->ilosc = -std::min(std::floor(lot.stanpartii / 2), double(r.between(1, 5)));
    if (line->ilosc == 0) return {};
    warehouse::Protocol p;
    p.data = date;
    p.powod = u"Uszkodzone opakowanie - towar do utylizacji"_s;
    p.lines.push_back(*line);
    try {
        const qint64 numer = warehouse::saveProtocol(p);
        return {u"protokół rozbieżności %1 (%2, partia %3)"_s.arg(numer).arg(m.nazwa, lot.partia)};
    } catch (const store::Refusal& e) {
        return {u"protokół odrzucony: %1"_s.arg(firstLine(e))};
    }
}

QStringList monthlyStocktaking(const QDate& date, gen::Rng& r) {
    // The last working day of the month (Sundays are not worked).
    QDate next = date.addDays(1);
    if (next.dayOfWeek() == Qt::Sunday) next = next.addDays(1);
    if (next.month() == date.month()) return {};
    warehouse::Stocktaking doc = warehouse::startStocktaking(warehouse::kSurowce, date);
    doc.przez = base::run().uzytkownikOpis;
    int differences = 0;
    for (const RawMaterial& m : rawMaterials(date)) {
        const std::optional<warehouse::StocktakingLine> product = warehouse::stocktakingProduct(m.indeks);
        if (!product) continue;
        for (const warehouse::OpenLot& lot : warehouse::openLots(m.indeks)) {
            // Most lots count as booked; one in ten is a little short.
            double count = lot.stanpartii;
            if (r.chance(0.1) && count >= 2) {
                count = std::round((count - r.between(0.1, 1.0)) * 100) / 100;
                ++differences;
            }
            warehouse::addStocktakingLine(doc, *product, lot.partia, lot.stanpartii, count);
        }
    }
    if (doc.lines.empty()) return {};
    try {
        const qint64 id = warehouse::saveStocktaking(doc);
        return {u"inwentaryzacja surowców nr %1 (%2 partii, różnic %3)"_s.arg(id).arg(doc.lines.size()).arg(differences)};
    } catch (const store::Refusal& e) {
        return {u"inwentaryzacja odrzucona: %1"_s.arg(firstLine(e))};
    }
}

}  // namespace demo
