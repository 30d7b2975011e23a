/*
 * Checks the delivery-note invariants on the database and adds one Polish line to the report for
 * each violation found. The checks are independent queries: lines whose note does not exist, note
 * numbers used twice, and the `dowod` and `sygnatura` counters compared with the highest values in
 * use. The last check reconciles the stock ledger. It gathers each note's DD rows per product as a
 * count and a quantity, keeps the newest row id per note and reads each note's approval flag. It
 * then sums the lines of every note that has rows and compares the two product by product. All
 * maps are keyed by the `ledgerNumber` text, so note numbers and `nrdok` match.
 */
#include "delivery/consistency.h"

#include "delivery/notes.h"
#include "store/connection.h"
#include "warehouse/ledger_check.h"

#include <QSqlQuery>
#include <map>

using namespace Qt::StringLiterals;

namespace delivery {

namespace {

// Quantities compared as the ledger carries them, in ten-thousandths.
qint64 units(double q) { return qRound64(q * 10000); }

// An empty `dok_dowod` gives a null max and nothing is reported. A null counter counts as 1. The
// counter must be strictly above the highest value, so a counter of 120 against a highest of 120
// is reported, while 121 passes.
void counterAbove(store::CheckReport& report, const QString& counter, const QString& column, const QString& what) {
    const QVariant highest = store::scalar(u"SELECT max(%1) FROM tarn.dok_dowod"_s.arg(column));
    if (highest.isNull()) return;
    const QVariant next = store::scalar(u"SELECT %1 FROM tarn.numery LIMIT 1"_s.arg(counter));
    const qint64 n = next.isNull() ? 1 : next.toLongLong();
    if (n <= highest.toLongLong())
        report.add(u"numery: licznik %1 = %2 nie jest większy od najwyższego %3 w dok_dowod (%4)"_s.arg(
            counter, QString::number(n), what, highest.toString()));
}

}  // namespace

void checkConsistency(store::CheckReport& report) {
    // Lines without their note.
    {
        QSqlQuery q = store::exec(u"SELECT p.id_w, p.nr_dowodu FROM tarn.poz_dowod p WHERE NOT EXISTS "
                                  "(SELECT 1 FROM tarn.dok_dowod d WHERE d.numer = p.nr_dowodu) ORDER BY p.id_w"_s);
        while (q.next())
            report.add(u"poz_dowod: pozycja id_w %1 należy do nieistniejącego dowodu dostawy nr %2"_s.arg(
                q.value(0).toString(), q.value(1).toString()));
    }
    // Note numbers used twice.
    {
        QSqlQuery q = store::exec(u"SELECT numer, COUNT(*) FROM tarn.dok_dowod GROUP BY numer HAVING COUNT(*) > 1 "
                                  "ORDER BY numer"_s);
        while (q.next())
            report.add(u"dok_dowod: numer %1 występuje %2 razy"_s.arg(q.value(0).toString(), q.value(1).toString()));
    }
    counterAbove(report, u"dowod"_s, u"numer"_s, u"numeru dowodu"_s);
    counterAbove(report, u"sygnatura"_s, u"sygnatura"_s, u"sygnatury"_s);

    // The DD rows of the ledger against the notes: rows of a note that does not exist or is not
    // approved; for a note with rows, per product, the rows equal its lines (count and quantity)
    // for every product that has rows or is under stock control.
    std::map<QString, std::map<QString, std::pair<int, qint64>>> ledger;  // nrdok -> indeks -> (rows, -ilosc)
    std::map<QString, qint64> lastRow;  // nrdok -> its newest row
    {
        QSqlQuery q = store::exec(u"SELECT nrdok, indeks, ilosc, id FROM tarn.historia WHERE typ = :typ ORDER BY id"_s,
                                  {{u":typ"_s, ledgerType()}});
        while (q.next()) {
            // The rows are read in id order, so the last assignment leaves each note's highest id.
            lastRow[q.value(0).toString()] = q.value(3).toLongLong();
            auto& e = ledger[q.value(0).toString()][q.value(1).toString()];
            ++e.first;
            // The ledger quantity is negated so it compares with the line quantity: a row with
            // ilosc -2.5 adds 25000, the same as a line of 2.5.
            e.second -= units(q.value(2).toDouble());
        }
    }
    // With no DD rows there is nothing to reconcile, so the notes and lines are not read.
    if (ledger.empty()) return;
    // A product switched under stock control after a note was approved has no rows in it.
    const std::map<QString, warehouse::ControlStart> starts = warehouse::stockControlStarts();
    std::map<QString, bool> approved;  // nrdok -> zatwierdz
    {
        QSqlQuery q = store::exec(u"SELECT numer, zatwierdz FROM tarn.dok_dowod"_s);
        while (q.next()) approved[ledgerNumber(q.value(0).toLongLong())] = q.value(1).toInt() != 0;
    }
    std::map<QString, std::map<QString, std::pair<int, qint64>>> stockLines;  // of notes with rows
    {
        QSqlQuery q = store::exec(u"SELECT p.nr_dowodu, p.nr_wyrobu, p.ilosc, t.stany FROM tarn.poz_dowod p "
                                  "LEFT JOIN tarn.towary t ON t.indeks = p.nr_wyrobu ORDER BY p.id_w"_s);
        while (q.next()) {
            const QString nrdok = ledgerNumber(q.value(0).toLongLong());
            const auto l = ledger.find(nrdok);
            // Lines of notes without DD rows are skipped; only notes that have rows are compared.
            if (l == ledger.end()) continue;
            const QString indeks = q.value(1).toString();
            // Only a trimmed, case-insensitive "TAK" counts as controlled. A product missing from
            // `towary` gives null through the left join and counts as uncontrolled.
            const bool controlled = q.value(3).toString().trimmed().compare("TAK"_L1, Qt::CaseInsensitive) == 0;
            // A line is counted when its product was under control when the note's newest row was
            // posted, or when the ledger already has rows for that product. Other lines are left
            // out, so uncontrolled products without rows report nothing.
            if ((!controlled || !warehouse::postedUnderControl(starts, indeks, lastRow[nrdok], {})) && !l->second.count(indeks))
                continue;
            auto& e = stockLines[nrdok][indeks];
            ++e.first;
            e.second += units(q.value(2).toDouble());
        }
    }
    for (const auto& [nrdok, products] : ledger) {
        const auto a = approved.find(nrdok);
        // Rows of a missing or unapproved note are reported once for the whole note, and no
        // per-product comparison is made for it.
        if (a == approved.end()) {
            report.add(u"historia: zapisy DD dokumentu %1 - brak takiego dowodu dostawy w dok_dowod"_s.arg(nrdok));
            continue;
        }
        if (!a->second) {
            report.add(u"historia: zapisy DD dowodu dostawy nr %1, który nie jest zatwierdzony"_s.arg(nrdok));
            continue;
        }
        const auto& lines = stockLines[nrdok];
        std::map<QString, std::pair<int, qint64>> all = products;
        // emplace leaves existing ledger entries as they are. This only adds the products that
        // have lines but no rows, so the loop covers both sides.
        for (const auto& [indeks, e] : lines) all.emplace(indeks, std::pair<int, qint64>{0, 0});
        for (const auto& entry : all) {
            const QString& indeks = entry.first;
            const auto l = lines.find(indeks);
            const std::pair<int, qint64> want = l == lines.end() ? std::pair<int, qint64>{0, 0} : l->second;
            const auto r = products.find(indeks);
            const std::pair<int, qint64> have = r == products.end() ? std::pair<int, qint64>{0, 0} : r->second;
            // Both the count and the quantity must match. The message turns ten-thousandths back
            // into quantities, e.g. 25000 prints as 2.5.
            if (want != have)
                report.add(u"historia/poz_dowod: dowód dostawy nr %1, towar %2: %3 zapisów DD na %4 (pozycje: %5 na %6)"_s
                               .arg(nrdok, indeks, QString::number(have.first), QString::number(static_cast<double>(have.second) / 10000.0),
                                    QString::number(want.first), QString::number(static_cast<double>(want.second) / 10000.0)));
        }
    }
}

}  // namespace delivery
