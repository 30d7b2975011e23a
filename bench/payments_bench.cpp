// The register of unsettled documents over a year of a bakery's documents: 4,000 invoices and
// corrections, 90,000 delivery notes (a tenth of them paid by note), 1,500 purchases and 200
// hand-entered documents. Opened (every row and column read, as the grid does) and filtered by
// contractor code, kind, document type, bank, due-date range and overdue rows, each under 300 ms.
// Prints the figures; exits 1 when a limit is missed.
#include "payments/register.h"
#include "demo_root.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"
#include "grid_rows.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The fixed day passed to every registerQuery call as the current date, so the timed queries give
// the same rows on every run whatever the machine's clock says.
const QDate kToday(2026, 12, 15);

// Builds, executes and fully reads the register query three times, returning the best wall time in
// ms; *cpu gets the best processor time, which may come from a different run, and *rows the row
// count of the last run.
double timeRegister(const payments::RegisterFilter& f, int* rows, double* cpu) {
    // Starting at 1e9 lets the first run's figure replace it through std::min.
    double best = 1e9;
    *cpu = 1e9;
    // Best of three, so a run slowed by a cold cache or other work on the machine does not decide
    // the result.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const double c0 = bench::cpuMs();
        // Building the SQL from the filter is inside the timed span, as it is when the grid opens.
        const payments::RegisterQuery rq = payments::registerQuery(f, kToday);
        QSqlQuery q = store::exec(rq.sql, rq.params);
        *rows = bench::readEveryCell(q);
        best = std::min(best, bench::ms(t));
        *cpu = std::min(*cpu, bench::cpuMs() - c0);
    }
    return best;
}

// Maps a counter to an ISO date in 2026 that wraps every 350 days, e.g. i = 364 gives 364 % 350 =
// 14, so 2026-01-15; the latest possible date is 2026-12-16.
QString day(int i) { return QDate(2026, 1, 1).addDays(i % 350).toString(Qt::ISODate); }

// All four document kinds go in through one transaction committed at the end, so the 95,700
// inserts are not committed one by one.
void seed() {
    store::Transaction tx;
    QSqlQuery inv = store::prepare(
        u"INSERT INTO tarn.dok_fakt (numer, nr_str, korekta, nr_kontr, kkod, nzw_kontr, data_w, termin, sposob, bkod, "
        "wartosc, wplacono) VALUES (:n, :s, :kor, :k, :kk, :nz, :d, :t, :sp, :bk, :w, :p)"_s);
    for (int i = 1; i <= 4000; ++i) {
        // Every 25th invoice is a correction worth -40; the others are worth 100 to 499. Example i
        // = 12: an invoice worth 112, paid by bank (12 % 4 == 0, PKO) and unpaid (12 % 3 == 0).
        const bool kor = i % 25 == 0;
        const double w = kor ? -40.0 : 100.0 + i % 400;
        store::run(inv, {{u":n"_s, i}, {u":s"_s, u"%1/2026"_s.arg(i)}, {u":kor"_s, kor ? u"KOR"_s : u"FA"_s},
                         {u":k"_s, 10000 + i % 300}, {u":kk"_s, u"K%1"_s.arg(i % 300)},
                         {u":nz"_s, u"Kontrahent %1"_s.arg(i % 300)}, {u":d"_s, day(i)}, {u":t"_s, day(i + 14)},
                         {u":sp"_s, i % 4 == 0 ? 1 : 0}, {u":bk"_s, i % 4 == 0 ? u"PKO"_s : u""_s}, {u":w"_s, w},
                         {u":p"_s, i % 3 == 0 ? 0.0 : w}});
    }
    // Date and due date share :d. Each day index from i / 257 covers 257 consecutive notes, so the
    // 90,000 notes span days 0 to 350.
    QSqlQuery note = store::prepare(
        u"INSERT INTO tarn.dok_dowod (numer, data, nr_kontr, kkod, nzw_kontr, termin, sposob, pl_dd, wystawiony, "
        "wartosc, wplacono) VALUES (:n, :d, :k, :kk, :nz, :d, 0, :pl, :wy, :w, :p)"_s);
    for (int i = 1; i <= 90000; ++i) {
        // Only notes paid by note have pl_dd = 1; of those, every 20th number is left unpaid, so
        // 4,500 notes are open and all other notes are fully paid.
        const bool byNote = i % 10 == 0;
        store::run(note, {{u":n"_s, i}, {u":d"_s, day(i / 257)}, {u":k"_s, 10000 + i % 300},
                          {u":kk"_s, u"K%1"_s.arg(i % 300)}, {u":nz"_s, u"Kontrahent %1"_s.arg(i % 300)},
                          {u":pl"_s, byNote ? 1 : 0}, {u":wy"_s, byNote ? 0 : 1}, {u":w"_s, 55.5},
                          {u":p"_s, byNote && i % 20 == 0 ? 0.0 : 55.5}});
    }
    // Each purchase uses one of 40 supplier numbers from 20000 up, with its issue date also used
    // as the due date.
    QSqlQuery buy = store::prepare(
        u"INSERT INTO tarn.dok_zak (numer, nr_kontr, kkod, nzw_kontr, data_w, termin, sposob, pozycja_r, brutto, "
        "splacono, nr_str) VALUES (:numer, :k, :kk, :nz, :d, :d, 1, :n, 1000, :p, :s)"_s);
    for (int i = 1; i <= 1500; ++i)
        store::run(buy, {{u":numer"_s, u"FZ/%1"_s.arg(i)}, {u":k"_s, 20000 + i % 40}, {u":kk"_s, u"D%1"_s.arg(i % 40)},
                         {u":nz"_s, u"Dostawca %1"_s.arg(i % 40)}, {u":d"_s, day(i)}, {u":n"_s, i},
                         {u":p"_s, i % 5 == 0 ? 0.0 : (i % 50 == 0 ? 1015.0 : 1000.0)}, {u":s"_s, u"%1/2026"_s.arg(i)}});
    // Every hand-entered document is an unpaid 300, with the kind alternating: odd ids get NAL and
    // even ids ZOB.
    QSqlQuery hand = store::prepare(
        u"INSERT INTO tarn.platnosci (id, nrkontr, kkod, nazwa1, opis, ddata, wartosc, splacono, termin, sposob, rodzaj) "
        "VALUES (:id, :k, :kk, :nz, 'Czynsz', :d, 300, 0, :d, 0, :r)"_s);
    for (int i = 1; i <= 200; ++i)
        store::run(hand, {{u":id"_s, i}, {u":k"_s, 10000 + i % 300}, {u":kk"_s, u"K%1"_s.arg(i % 300)},
                          {u":nz"_s, u"Kontrahent %1"_s.arg(i % 300)}, {u":d"_s, day(i)},
                          {u":r"_s, i % 2 ? u"NAL"_s : u"ZOB"_s}});
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::openDemoCompany(dir.path());
    seed();

    struct Case {
        const char* name;
        payments::RegisterFilter f;
    };
    // Each filter sets one criterion and leaves the rest at their defaults, so each case measures
    // one kind of filtering on its own.
    payments::RegisterFilter byCode, receivables, notes, bank, range, overdue;
    byCode.kod = u"K12"_s;
    receivables.rodzaj = payments::KindFilter::Receivables;
    notes.typ = u"DOWD"_s;
    bank.bank = u"PKO"_s;
    range.terminOd = QDate(2026, 6, 1);
    range.terminDo = QDate(2026, 6, 30);
    overdue.overdue = true;
    // The empty filter is the register as opened, reading every unsettled row.
    const Case cases[] = {{"opened", {}},          {"code K12", byCode},   {"receivables", receivables},
                          {"notes (DOWD)", notes}, {"bank PKO", bank},     {"due in June", range},
                          {"overdue", overdue}};
    bool pass = true;
    for (const Case& c : cases) {
        int rows = 0;
        double cpu = 0;
        const double ms = timeRegister(c.f, &rows, &cpu);
        std::printf("register of unsettled documents, %-14s %5d rows in %6.1f ms (processor %6.1f ms; limit 300)\n",
                    c.name, rows, ms, cpu);
        // Only the wall time decides the result; the processor time is just printed.
        pass = pass && ms < 300;
    }
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    // Closed before returning, while the temporary directory holding the company file still
    // exists.
    store::Db::shutdown();
    return pass ? 0 : 1;
}
