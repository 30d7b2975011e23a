#include "demo/days.h"

#include "delivery/approval.h"
#include "delivery/generation.h"
#include "delivery/note.h"
#include "delivery/notes.h"
#include "demo/generator.h"
#include "demo/ksef_day.h"
#include "demo/payments_day.h"
#include "demo/production_day.h"
#include "demo/release_day.h"
#include "demo/warehouse_day.h"
#include "invoices/invoices.h"
#include "orders/routes.h"
#include "orders/standing_orders.h"
#include "base/run_state.h"
#include "shell/startup.h"
#include "base/system_of_work.h"
#include "shell/years.h"
#include "base/config.h"
#include "base/startup_checks.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace demo {
namespace {

// What a document step works with on its day.
struct Day {
    QDate date;
    orders::OrderSet orders;  // the standing-order table of the day
    gen::Rng& r;              // the day's own random source
    QStringList notes;        // what the steps did, for the report
};

// One document step of a working day; `run` stays empty while the program cannot make the
// step's documents, and the step is then reported as not run.
struct DocumentStep {
    QString name;
    std::function<void(Day&)> run;
    QString id{};  // the short name a run chooses its steps by; the name when empty
    QString key() const { return id.isEmpty() ? name : id; }
};

std::vector<qint64> numbers(const QString& sql, const QVariantMap& params = {}) {
    std::vector<qint64> out;
    QSqlQuery q = store::exec(sql, params);
    while (q.next()) out.push_back(q.value(0).toLongLong());
    return out;
}

// The notes of the day still to approve, in list order.
std::vector<qint64> notesToApprove(const QDate& date) {
    delivery::NoteListFilter f;
    f.mode = delivery::ListMode::ToApprove;
    f.from = date;
    f.to = date;
    return delivery::listedNotes(f, date, 0);
}

// The morning run: every group of the day's standing orders becomes a note, in one transaction.
// A day that has its notes already keeps them (only missing groups are made).
void generateFromOrders(Day& day) {
    const base::Konfig k = base::readKonfig();
    delivery::GenerationRequest req;
    // Every order row counts: the demo's standing orders stand as the office keeps them.
    req.data = day.date;
    req.orderSet = day.orders;
    req.onlyAccepted = false;
    req.trasy = delivery::NoteSettings::read().trasy;
    req.vvat = k.vvat();
    const delivery::GenerationResult r = delivery::generateNotes(req, delivery::ExistingNotes::OnlyMissing);
    day.notes << u"z zamówień %1 dowodów (%2 pozycji)"_s.arg(r.notes.size()).arg(r.lines);
}

// A few notes typed by hand: shops picked at random, three to six finished goods each, priced by
// the contractor price rule, now and then a return.
void typeByHand(Day& day) {
    const delivery::NoteSettings settings = delivery::NoteSettings::read();
    const std::vector<qint64> shops = numbers(u"SELECT numer FROM tarn.kontrah WHERE wlasny = 1 ORDER BY numer"_s);
    QStringList goods;
    {
        QSqlQuery q = store::exec(u"SELECT indeks FROM tarn.towary WHERE rodzaj = 'G' ORDER BY indeks"_s);
        while (q.next()) goods << q.value(0).toString();
    }
    const std::vector<qint64> routes =
        numbers(u"SELECT numer FROM tarn.trasy WHERE data = :d ORDER BY numer"_s, {{u"d"_s, orders::dateParam(day.date)}});
    if (shops.empty() || goods.isEmpty() || (settings.trasy && routes.empty())) return;
    const int count = day.r.between(2, 4);
    for (int n = 0; n < count; ++n) {
        const std::optional<delivery::ContractorForNote> k = delivery::contractorForNote(day.r.pick(shops));
        if (!k) continue;
        delivery::NoteEntry entry(settings);
        entry.setContractor(*k);
        if (settings.trasy) entry.note().header.trasa = static_cast<int>(day.r.pick(routes));
        const int lines = day.r.between(3, 6);
        for (int i = 0; i < lines; ++i) {
            const QString indeks = goods.at(static_cast<qsizetype>(day.r.below(static_cast<quint32>(goods.size()))));
            if (entry.hasProduct(indeks)) continue;
            const std::optional<delivery::ProductForNote> p = delivery::productForNote(indeks);
            if (!p) continue;
            delivery::LineInput in;
            in.ilosc = day.r.between(5, 40);
            in.zwrot = day.r.chance(0.2) ? day.r.between(1, 3) : 0;
            in.odswiezCene = true;
            entry.addLine(*p, in);
        }
        if (entry.note().lines.empty()) continue;
        delivery::saveNewNote(entry.note(), {day.date, std::nullopt});
    }
    day.notes << u"wpisanych ręcznie %1"_s.arg(count);
}

// Returns the drivers brought back: on about one line in ten of the day's notes, one to three
// pieces, entered through the note's specyfikacja before it is approved.
void enterReturns(Day& day) {
    int changed = 0;
    for (qint64 numer : notesToApprove(day.date)) {
        const std::optional<delivery::Note> note = delivery::loadNote(numer);
        if (!note) continue;
        for (const delivery::NoteLine& l : note->lines) {
            if (l.ilosc < 4 || l.zwrot > 0 || !day.r.chance(0.1)) continue;
            delivery::SavedLineInput in;
            in.ilosc = l.ilosc;
            in.zwrot = day.r.between(1, 3);
            in.cena = l.cenaN;
            delivery::changeSpecyfikacjaLine(numer, l.rowKey, in);
            ++changed;
        }
    }
    day.notes << u"zwroty na %1 pozycjach"_s.arg(changed);
}

// Approving every note of the day in list order. A note that cannot be approved (a product under
// stock control without stock, a raw material without its lot) is left for the office and the
// run goes on with the next one.
void approveAll(Day& day) {
    std::vector<qint64> todo = notesToApprove(day.date);
    int approved = 0;
    QStringList left;
    while (!todo.empty()) {
        const delivery::ApproveAllResult r = delivery::approveAll(todo, day.date);
        approved += static_cast<int>(r.approved.size());
        if (!r.stoppedAt) break;
        left << QString::number(*r.stoppedAt);
        std::erase_if(todo, [&](qint64 n) {
            return n == *r.stoppedAt || std::find(r.approved.begin(), r.approved.end(), n) != r.approved.end();
        });
    }
    day.notes << u"zatwierdzonych %1"_s.arg(approved);
    if (!left.isEmpty()) day.notes << u"niezatwierdzone (brak stanu lub partii): %1"_s.arg(left.join(u", "_s));
}

// Invoices of the day. On Saturdays every contractor with approved notes of the week not yet
// invoiced (the chains: payers first) is billed from its notes; on other days a shop or two gets
// a hand-typed invoice of goods, and now and then an earlier invoice of the month is corrected
// (a hand-typed line lowered by one). A refusal (stock short, say) leaves that document for the
// office and the run goes on.
void makeInvoices(Day& day) {
    const invoices::InvoiceSettings settings = invoices::InvoiceSettings::read();
    int fromNotes = 0, byHand = 0, corrections = 0;
    QStringList refused;
    auto attempt = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const store::Refusal& r) {
            refused << r.message().section(u'\n', 0, 0);
        }
    };
    if (day.date.dayOfWeek() == Qt::Saturday) {
        const std::vector<qint64> buyers = numbers(
            u"SELECT DISTINCT CASE WHEN platnik > 0 THEN platnik ELSE nr_kontr END FROM tarn.dok_dowod "
            "WHERE zatwierdz = 1 AND (wystawiony IS NULL OR wystawiony = 0) AND data >= :od AND data <= :do "
            "ORDER BY 1"_s,
            {{u":od"_s, day.date.addDays(-6).toString(Qt::ISODate)}, {u":do"_s, day.date.toString(Qt::ISODate)}});
        for (qint64 buyer : buyers) {
            const QVariant note = store::scalar(
                u"SELECT MIN(numer) FROM tarn.dok_dowod WHERE zatwierdz = 1 AND (wystawiony IS NULL OR wystawiony = 0) "
                "AND (nr_kontr = :k OR platnik = :k) AND data >= :od AND data <= :do"_s,
                {{u":k"_s, buyer}, {u":od"_s, day.date.addDays(-6).toString(Qt::ISODate)},
                 {u":do"_s, day.date.toString(Qt::ISODate)}});
            if (note.isNull()) continue;
            attempt([&] {
                invoices::InvoiceEntry e = invoices::InvoiceEntry::fromNotes(settings, day.date, note.toLongLong(), true,
                                                                             day.date.addDays(-6), day.date);
                if (!e.hasBuyer()) return;
                e.fillFromNotes();
                if (e.invoice().lines.empty()) return;
                invoices::saveInvoice(e);
                ++fromNotes;
            });
        }
    }
    const std::vector<qint64> shops = numbers(u"SELECT numer FROM tarn.kontrah WHERE wlasny = 1 ORDER BY numer"_s);
    const std::vector<qint64> goods =
        numbers(u"SELECT CAST(indeks AS INTEGER) FROM tarn.towary WHERE rodzaj IN ('T', 'G') "
                "AND (stany IS NULL OR stany <> 'TAK' OR stan >= 20) ORDER BY indeks"_s);
    if (!shops.empty() && !goods.empty()) {
        const int count = day.r.between(0, 2);
        for (int i = 0; i < count; ++i) {
            attempt([&] {
                invoices::InvoiceEntry e = invoices::InvoiceEntry::newInvoice(settings, day.date);
                const std::optional<invoices::Buyer> b = invoices::buyerOf(day.r.pick(shops));
                if (!b) return;
                e.setBuyer(*b);
                const int lines = day.r.between(1, 4);
                for (int l = 0; l < lines; ++l) {
                    const QString indeks = u"%1"_s.arg(day.r.pick(goods), 5, 10, QLatin1Char('0'));
                    const std::optional<invoices::ProductForInvoice> p = invoices::productForInvoice(indeks);
                    if (!p || p->rodzaj == u"S"_s) continue;
                    if (std::any_of(e.invoice().lines.begin(), e.invoice().lines.end(),
                                    [&](const invoices::InvoiceLine& x) { return x.nrTowar == indeks; }))
                        continue;
                    const size_t at = e.addProduct(*p);
                    e.changeLine(at, {double(day.r.between(1, 20)), {}, 0});
                }
                if (e.invoice().lines.empty()) return;
                invoices::saveInvoice(e);
                ++byHand;
            });
        }
    }
    if (day.r.between(0, 3) == 0) {
        const std::vector<qint64> candidates = numbers(
            u"SELECT f.numer FROM tarn.dok_fakt f WHERE f.korekta = 'FA' AND f.jestdok = 0 AND f.data_w >= :od "
            "AND EXISTS (SELECT 1 FROM tarn.poz_fakt p WHERE p.nr_fa = f.numer AND p.korekta = 'FA' AND p.ilosc > 1) "
            "ORDER BY f.numer"_s,
            {{u":od"_s, day.date.addDays(-30).toString(Qt::ISODate)}});
        if (!candidates.empty()) {
            attempt([&] {
                invoices::CorrectionStart c =
                    invoices::startCorrection(day.r.pick(candidates), u"FA"_s, settings, day.date);
                auto& lines = c.entry.invoice().lines;
                for (size_t i = 0; i < lines.size(); ++i) {
                    if (lines[i].ilosc <= 1) continue;
                    lines[i].ilosc -= 1;
                    break;
                }
                invoices::saveInvoice(c.entry);
                ++corrections;
            });
        }
    }
    day.notes << u"faktur z dowodów %1, faktur ręcznych %2, korekt %3"_s.arg(fromNotes).arg(byHand).arg(corrections);
    if (!refused.isEmpty()) day.notes << u"faktury odrzucone: %1"_s.arg(refused.join(u"; "_s));
}

// The documents of a working day, in the order an office makes them.
const std::vector<DocumentStep>& documentSteps() {
    static const std::vector<DocumentStep> steps{
        {u"zakupy surowców z partiami, towarów i opakowań"_s,
         [](Day& d) {
             d.notes << buyRawMaterials(d.date, d.r, rawMaterialNeed(d.orders));
             d.notes << buyGoodsAndPackaging(d.date, d.r, d.orders.table);
         },
         u"zakupy"_s},
        {u"dowody dostawy z zamówień stałych (kursy 1-6)"_s, generateFromOrders, u"dd_z_zamowien"_s},
        // Production of the day's standing orders, stock updated (the products received).
        {u"zlecenia produkcyjne z zamówień stałych i aktualizacja stanów"_s,
         [](Day& d) { d.notes << produceFromStandingOrders(d.date, d.orders); }, u"produkcja"_s},
        {u"dowody dostawy wpisane ręcznie"_s, typeByHand, u"dd_reczne"_s},
        {u"zwroty na pozycjach dowodów dostawy"_s, enterReturns, u"zwroty"_s},
        {u"zatwierdzenie dowodów dostawy"_s, approveAll, u"dd_zatwierdzanie"_s},
        {u"faktury VAT z dowodów dostawy, ręczne i korekty"_s, makeInvoices, u"faktury"_s},
        {u"wydania wewnętrzne do własnych punktów sprzedaży"_s, [](Day& d) { d.notes << releaseToOwnShops(d.date, d.orders.table); }, u"ww"_s},
        // Payments in cash and by bank, the day's reports, the shops' takings.
        {u"płatności, raporty dobowe i utargi sklepów"_s, [](Day& d) { d.notes << paymentsOfTheDay(d.date, base::run().uzytkownik); }, u"platnosci"_s},
        {u"protokoły rozbieżności"_s, [](Day& d) { d.notes << protocolNowAndThen(d.date, d.r); }, u"protokoly"_s},
        {u"inwentaryzacja surowców na koniec miesiąca"_s, [](Day& d) { d.notes << monthlyStocktaking(d.date, d.r); }, u"inwentaryzacja"_s},
    };
    return steps;
}

// What a day whose every step ran left for the office.
QStringList leftForTheOffice(const QDate& date) {
    const QVariantMap day{{u":d"_s, date.toString(Qt::ISODate)}};
    const struct {
        const char* what;
        const char* sql;
    } checks[] = {
        {"niezatwierdzone dowody dostawy", "SELECT COUNT(*) FROM tarn.dok_dowod WHERE data = :d AND COALESCE(zatwierdz, 0) = 0"},
        {"niezatwierdzone wydania wewnętrzne",
         "SELECT COUNT(*) FROM tarn.dok_ww WHERE data_w = :d AND upper(trim(COALESCE(zatwierdz, ''))) <> 'TAK'"},
        {"zlecenia produkcyjne bez aktualizacji stanów",
         "SELECT COUNT(*) FROM tarn.dok_prd WHERE data = :d AND upper(trim(COALESCE(stany, ''))) <> 'TAK'"},
    };
    QStringList left;
    for (const auto& c : checks)
        if (const int n = store::scalar(QString::fromUtf8(c.sql), day).toInt(); n > 0)
            left << u"%1: %2"_s.arg(QString::fromUtf8(c.what)).arg(n);
    return left;
}

// The office worker on a new working day answers the route question with OK (the day's plan is
// pasted from the template) and declines anything else the change of date asks.
bool answer(const QString& title, const QString&) { return title == QString::fromUtf8(orders::kTitleBrakTras); }

}  // namespace

QStringList documentStepNames() {
    QStringList names;
    for (const DocumentStep& s : documentSteps()) names << s.name;
    return names;
}

QStringList documentStepIds() {
    QStringList ids;
    for (const DocumentStep& s : documentSteps()) ids << s.key();
    return ids;
}

QDate resumeDate(const QDate& fresh) {
    const QVariant last = store::scalar(
        u"SELECT MAX(d) FROM (SELECT MAX(data) AS d FROM tarn.dok_dowod UNION ALL "
        "SELECT MAX(data_r) AS d FROM tarn.dok_zak) x"_s);
    const QDate d = QDate::fromString(last.toString().left(10), Qt::ISODate);
    return d.isValid() && d >= fresh ? d : fresh;
}

bool isWorkingDay(const QDate& d) { return d.isValid() && d.dayOfWeek() != Qt::Sunday; }

std::vector<QDate> workingDays(const QDate& first, int count) {
    std::vector<QDate> out;
    if (!first.isValid()) return out;
    for (QDate d = first; static_cast<int>(out.size()) < count && d.year() == first.year(); d = d.addDays(1))
        if (isWorkingDay(d)) out.push_back(d);
    return out;
}

std::vector<QDate> workingDaysUntil(const QDate& last, int count) {
    std::vector<QDate> out;
    if (!last.isValid()) return out;
    for (QDate d = last; static_cast<int>(out.size()) < count && d.year() == last.year(); d = d.addDays(-1))
        if (isWorkingDay(d)) out.insert(out.begin(), d);
    return out;
}

DayRunReport runDays(const DayRunOptions& options) {
    DayRunReport report;
    report.requested = std::max(options.days, 0);
    for (const DocumentStep& s : documentSteps())
        if (!s.run) report.notAvailable << s.name;
    const auto chosen = [&options](const DocumentStep& s) { return options.steps.isEmpty() || options.steps.contains(s.key()); };

    // The company's system of work decides the order table of each day.
    base::applyToRunState(base::readKonfig());
    // The days are worked by the administrator when nobody is logged in (rogaldb): the cash
    // reports, releases and purchases carry who made them.
    if (base::run().uzytkownik.trimmed().isEmpty()) {
        base::run().uzytkownik = QString::fromLatin1(base::kAdminName);
        base::run().uzytkownikOpis = u"Administrator"_s;
    }
    // The invoice series the program's start-up puts in place.
    base::SprawdzSeparatorFA(base::CheckHost{});
    // The e-invoices of the days need the seller's data and buyers' NIPs they accept.
    prepareEInvoiceData();
    base::StartupHost host;
    host.ask = answer;
    for (const QDate& date : workingDays(options.first, report.requested)) {
        const bool hadRoutes = orders::routeCount(date) > 0;
        shell::ZmienDatePracy(date, host);
        // The route check of the change of date, where the program's start-up does not hold it.
        orders::SprawdzTrasy(date, answer);
        DayReport day;
        day.date = date;
        day.weekday = base::weekdayOf(date).name;
        day.routes = orders::routeCount(date);
        day.routesPasted = !hadRoutes && day.routes > 0;
        const orders::OrderSet set = orders::orderSetInUse(base::run());
        day.orderTable = set.table;

        gen::Rng r(options.seed ^ static_cast<quint32>(date.toJulianDay() * 2654435761U));
        Day context{date, set, r, {}};
        for (const DocumentStep& s : documentSteps()) {
            if (!s.run || !chosen(s)) continue;
            s.run(context);
            day.done << s.name;
        }
        day.details = context.notes;
        if (options.steps.isEmpty()) day.left = leftForTheOffice(date);
        report.days.push_back(day);
    }
    return report;
}

}  // namespace demo
