// The consistency check on a year of a bakery's data: 90,000 delivery notes with 900,000 lines,
// 4,000 invoices with 40,000 lines and 300,000 ledger rows of 600 products, kept consistent (each
// ledger row continues its product, every stock equals its newest row, counters above numbers).
#include "maintenance/consistency.h"
#include "shell/login.h"
#include "base/run_state.h"
#include "shell/users.h"
#include "store/connection.h"
#include "store/install_source.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void fillAYear() {
    using store::exec;
    // The fill runs inside this one transaction and is committed only at the end, after the
    // counters are set.
    store::Transaction tx;
    // 600 products with indeks 20001 to 20600 (printf('%05d', 20000 + i) for i from 1 to 600),
    // every third one 'S' and the rest 'P'. Their stock starts at 0 and is set from the ledger
    // further down.
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
         u"INSERT INTO tarn.towary (indeks, tkod, nazwa, rodzaj, stany, stan, cena_sp) "
         u"SELECT printf('%05d', 20000 + i), 'K' || i, 'Wyrób piekarniczy nr ' || i, "
         u"CASE WHEN i % 3 = 0 THEN 'S' ELSE 'P' END, 'TAK', 0, 2.35 FROM n"_s);
    // 300 contractors numbered 10001 to 10300, the range every note and invoice below points into
    // through 10001 + i % 300.
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
         u"INSERT INTO tarn.kontrah (numer, kkod, nazwa1, miasto, aktywny) "
         u"SELECT 10000 + i, 'S' || i, 'Sklep spożywczy nr ' || i, 'Łódź', 1 FROM n"_s);
    // Note i falls on 2026-01-02 plus i / 300 days in integer division. Notes 1 to 299 share the
    // first day, and note 90000 lands 300 days later. Its signature equals its number.
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90000) "
         u"INSERT INTO tarn.dok_dowod (numer, nr_kontr, data, wartosc, sygnatura) "
         u"SELECT i, 10001 + i % 300, date('2026-01-02', '+' || (i / 300) || ' days'), 125.40, i FROM n"_s);
    // Line i (0 to 899,999) belongs to note 1 + i / 10, so each of the 90,000 notes gets ten
    // lines. Its product is 20001 + i % 600, which always hits an existing indeks.
    exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 899999) "
         u"INSERT INTO tarn.poz_dowod (nr_dowodu, nr_wyrobu, ilosc, cena_n) "
         u"SELECT 1 + i / 10, printf('%05d', 20001 + i % 600), 12, 2.35 FROM n"_s);
    // Each invoice header carries net 1500, VAT 75 and 1575 in all. These match its ten lines
    // below: 10 × 100 × 1.50 = 1500, and 5 % of that is 75.
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
         u"INSERT INTO tarn.dok_fakt (numer, korekta, nr_str, separator, nrdlasep, nr_kontr, data_w, nt05, vat5, wartosc) "
         u"SELECT i, 'FA', i || '/2026', 'SYSTEM', i, 10001 + i % 300, '2026-06-01', 1500, 75, 1575 FROM n"_s);
    // Ten lines of 100 at 1.50 (5 %) per invoice, taken from delivery notes (they post nothing).
    exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
         u"INSERT INTO tarn.poz_fakt (nr_fa, korekta, nr_towar, ilosc, cena_j, vat, typd) "
         u"SELECT 1 + i / 10, 'FA', printf('%05d', 20001 + i % 600), 100, 1.50, '5', 'DD' FROM n"_s);
    // Row i is movement k = (i - 1) / 600 + 1 of product p = (i - 1) % 600 + 1 (discrepancy protocols,
    // so that no delivery note owes its postings): receipts of 12 on odd
    // movements, releases of 10 on even ones, so the stock after k movements is
    // 12 * ceil(k / 2) - 10 * floor(k / 2).
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000), "
         u"m(i, p, k) AS (SELECT i, (i - 1) % 600 + 1, (i - 1) / 600 + 1 FROM n), "
         u"s(i, p, k, przed, po) AS (SELECT i, p, k, 12 * ((k - 1 + 1) / 2) - 10 * ((k - 1) / 2), "
         u"12 * ((k + 1) / 2) - 10 * (k / 2) FROM m) "
         u"INSERT INTO tarn.historia (id, typ, indeks, stanprzed, ilosc, stanpo, nrdok, partia, stanpartii, data, fifo) "
         u"SELECT i, 'PR', printf('%05d', 20000 + p), przed, po - przed, po, "
         u"k, '', po, '2026-06-01', 1 FROM s"_s);
    // Each product takes the stanpo of its ledger row with the highest id. For 300,000 rows over
    // 600 products that row is movement k = 500, so every stock becomes 12 × 250 − 10 × 250 = 500.
    exec(u"UPDATE tarn.towary SET stan = (SELECT h.stanpo FROM tarn.historia h WHERE h.indeks = towary.indeks "
         u"ORDER BY h.id DESC LIMIT 1)"_s);
    exec(u"DELETE FROM tarn.numery"_s);
    // The counters are replaced by one row, each above the highest number used. dowod and
    // sygnatura are 90001 against 90,000 notes, kontr is 20000 against 10300, and the product
    // counters are 30000 against 20600.
    exec(u"INSERT INTO tarn.numery (kontr, wyrob, polprodukt, surowiec, dowod, sygnatura) "
         u"VALUES (20000, 30000, 30000, 30000, 90001, 90001)"_s);
    // The FA invoice counter continues after invoice 4000. TRIM lets the type match whether or not
    // it is stored padded.
    exec(u"UPDATE tarn.numery_fa SET numer = 4001 WHERE TRIM(typ) = 'FA'"_s);
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    store::Paths::setRoot(dir.path());
    store::makeInstallSource(store::Paths::install(), u"3.0.6"_s);
    base::run().rok = 2026;
    // The company and its 2026 year are created and logged into as the administrator before the
    // fill, which writes straight into its tarn tables.
    shell::przygotujLogowanie();
    shell::pierwszeUruchomienie(u"PIEKARNIA"_s, u"C"_s, 2026);
    shell::zaloguj(u"PIEKARNIA"_s, QString::fromLatin1(base::kAdminName), QString::fromLatin1(shell::kAdminPassword),
                   2026, u"C"_s);
    QElapsedTimer fill;
    fill.start();
    fillAYear();
    std::printf("filled a year of data in %.1f s (90,000 delivery notes, 900,000 lines, 4,000 invoices, "
                "40,000 invoice lines, 300,000 ledger rows)\n",
                static_cast<double>(fill.elapsed()) / 1000.0);
    std::vector<double> ms;
    int violations = 0;
    // Three timed checks run. Only the first prints up to five of its violations, and the count
    // kept is that of the last run.
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const store::CheckReport r = maintenance::checkConsistency();
        // nsecsElapsed keeps fractions of a millisecond.
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        violations = static_cast<int>(r.violations.size());
        if (i == 0)
            for (qsizetype v = 0; v < std::min<qsizetype>(r.violations.size(), 5); ++v)
                std::printf("  %s\n", qPrintable(r.violations.at(v)));
    }
    // With three runs, the median is the second sorted value and the worst is the last.
    std::sort(ms.begin(), ms.end());
    std::printf("consistency check of a year: median %.0f ms, worst %.0f ms over %zu runs; violations %d "
                "(limit 10,000 ms)\n",
                ms[ms.size() / 2], ms.back(), ms.size(), violations);
    store::Db::shutdown();
    // The 10,000 ms limit is only printed; the exit status depends on the violation count alone.
    return violations == 0 ? 0 : 1;
}
