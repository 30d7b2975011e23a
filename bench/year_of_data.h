/*
 * Fills the company schema with a year of generated rows so that the benchmarks measure a database
 * of realistic size. Each statement counts with a recursive n(i) and builds every column from i.
 * Products and contractors come first, and the notes, invoices and ledger rows draw their product
 * codes (20001..20600) and contractor numbers (10001..10300) from exactly those ranges.
 */
#pragma once
// A year of a bakery's data in the open company database, the database the start-up, backup and
// installer benchmarks measure on.
#include "store/connection.h"
#include "store/transaction.h"

#include <QString>

namespace bench {

// 600 products, 300 contractors; 300 working days of 300 delivery notes with 10 lines each;
// 4,000 invoices with 10 lines; 300,000 ledger rows.
inline void fillAYear() {
    using store::exec;
    // One transaction holds all seven inserts; it is committed only after the last of them.
    store::Transaction tx;
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                        "INSERT INTO tarn.towary (indeks, tkod, nazwa, rodzaj, stan, cena_sp) "
                        "SELECT printf('%05d', 20000 + i), 'K' || i, 'Wyrób piekarniczy nr ' || i, "
                        "CASE WHEN i % 3 = 0 THEN 'S' ELSE 'G' END, i * 1.5, 2.35 FROM n"));
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                        "INSERT INTO tarn.kontrah (numer, kkod, nazwa1, miasto, aktywny) "
                        "SELECT 10000 + i, 'S' || i, 'Sklep spożywczy nr ' || i, 'Łódź', 1 FROM n"));
    // The day is i / 300 days after the start and the contractor cycles through the 300 shops: i =
    // 301 gives one day later and contractor 10001 + 1 = 10002.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90000) "
                        "INSERT INTO tarn.dok_dowod (numer, nr_kontr, data, wartosc) "
                        "SELECT i, 10001 + i % 300, date('2026-01-02', '+' || (i / 300) || ' days'), 125.40 FROM n"));
    // Counting from 0 gives each note exactly ten lines: i = 0..9 go to note 1, and i = 899999
    // goes to note 90000.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 899999) "
                        "INSERT INTO tarn.poz_dowod (nr_dowodu, nr_wyrobu, ilosc, cena_n) "
                        "SELECT 1 + i / 10, printf('%05d', 20001 + i % 600), 12, 2.35 FROM n"));
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                        "INSERT INTO tarn.dok_fakt (numer, korekta, nr_str, separator, nrdlasep, nr_kontr, data_w, wartosc) "
                        "SELECT i, 'FA', i || '/2026', 'SYSTEM', i, 10001 + i % 300, '2026-06-01', 1500 FROM n"));
    // This counts from 0 for the same reason: 40,000 lines, ten for each of invoices 1..4000, with
    // the products cycling through all 600.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
                        "INSERT INTO tarn.poz_fakt (nr_fa, korekta, nr_towar, ilosc) "
                        "SELECT 1 + i / 10, 'FA', printf('%05d', 20001 + i % 600), 100 FROM n"));
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                        "INSERT INTO tarn.historia (id, typ, indeks, ilosc, stanpo, nrdok, partia, stanpartii, data, fifo) "
                        "SELECT i, 'DD', printf('%05d', 20001 + i % 600), -12, 100, i / 10, '', 0, '2026-06-01', 0 FROM n"));
    // Nothing is committed before this point.
    tx.commit();
}

}  // namespace bench
