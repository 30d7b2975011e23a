// Import of a stock-ledger-sized dBase table: the generator of the test table (as .dbf and as
// the same rows in CSV) and the timing of our import. bench/dbf_import.sh runs it beside
// GDAL's ogr2ogr and the sqlite3 shell's .import.
//
//   dbf_import_bench generate ROWS OUT.dbf OUT.csv
//   dbf_import_bench import ROOT FILE.dbf [bare|catalogue]
//       bare: into a table of the same 13 columns without indexes (what .import fills);
//       catalogue: into the catalogue's historia with its indexes.
// The import prints "seconds rows".
#include "store/aliases.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/dbase.h"
#include "store/dbf_import.h"
#include "store/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace store;

namespace {

// The stock ledger's shape: 13 columns of C, N and D.
Table ledger(const QString& name) {
    // Both the generated .dbf fields and the bare target table come from this one column list, so
    // the writer's field positions 0 to 12 line up with the table's columns.
    return Table{Alias::Tarn,
                 name,
                 {N("id", 10), C("typ", 2), C("indeks", 5), C("tkod", 8), C("nazwa", 50), N("stanprzed", 14, 4),
                  N("ilosc", 14, 4), N("stanpo", 14, 4), C("nrdok", 25), C("partia", 20), N("stanpartii", 14, 4), D("data"),
                  N("fifo", 10)},
                 {}};
}

// Twelve product names, chosen by i % 12 and given a suffix of i % 97.
const char* const kNames[] = {"Chleb żytni razowy",  "Bułka kajzerka",        "Mąka pszenna typ 650", "Drożdże piekarskie",
                              "Sól kuchenna",        "Cukier biały",          "Pączek z różą",        "Chałka maślana",
                              "Rogal świętomarciński", "Ziarno słonecznika", "Masło extra 82%",     "Jaja kurze L"};
// Six document types, chosen by i % 6 for both typ and the nrdok prefix.
const char* const kTypes[] = {"ZA", "DD", "PR", "ZP", "FA", "WW"};

int generate(qint64 rows, const QString& dbfPath, const QString& csvPath) {
    const Table t = ledger(u"historia"_s);
    std::vector<dbase::FieldDef> defs;
    for (const Column& c : t.columns) defs.push_back({c.name, c.dbaseType(), c.width, c.decimals});
    // The .dbf writer is created before the CSV is opened. When the CSV cannot be opened, generate
    // returns 1 without calling finish.
    dbase::Writer w(dbfPath, defs);
    QFile csv(csvPath);
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QByteArray line;
    const QDate start(2026, 1, 1);
    // Rows are numbered from 1. With ROWS of 0 no record is written, though finish still runs.
    for (qint64 i = 1; i <= rows; ++i) {
        const QString name = QString::fromUtf8(kNames[i % 12]) + u" %1"_s.arg(i % 97);
        // indeks takes 500 values, 00001 to 00500; for example, i = 1 gives "00002".
        const QString indeks = u"%1"_s.arg(i % 500 + 1, 5, 10, QLatin1Char('0'));
        const QString tkod = u"T%1"_s.arg(i % 9000, 7, 10, QLatin1Char('0'));
        // Seven consecutive rows share a document number. For example, i = 14 gives kTypes[2] and
        // 14 / 7 + 1 = 3, so "PR/3/2026".
        const QString nrdok = u"%1/%2/2026"_s.arg(QLatin1String(kTypes[i % 6])).arg(i / 7 + 1);
        // Every third row has an empty batch.
        const QString partia = i % 3 == 0 ? QString() : u"P%1"_s.arg(i % 20000, 8, 10, QLatin1Char('0'));
        const double przed = static_cast<double>(i % 1000) + 0.25;
        // Odd rows receive and even rows release. For i = 2: before 2.25, quantity −2.125, after
        // 0.125. These fractions are exact in binary and fit four decimals, so the .dbf and the
        // CSV carry the same values.
        const double ilosc = (i % 2 ? 1 : -1) * (static_cast<double>(i % 50) + 0.125);
        const double po = przed + ilosc;
        const double stp = static_cast<double>(i % 300) + 0.5;
        const QDate data = start.addDays(i % 365);
        w.setInteger(0, i);
        w.setText(1, QLatin1String(kTypes[i % 6]));
        w.setText(2, indeks);
        w.setText(3, tkod);
        w.setText(4, name);
        w.setNumber(5, przed);
        w.setNumber(6, ilosc);
        w.setNumber(7, po);
        w.setText(8, nrdok);
        w.setText(9, partia);
        w.setNumber(10, stp);
        w.setDate(11, data);
        w.setInteger(12, i % 1000);
        w.appendRecord();
        line.clear();
        // The CSV line has the same 13 fields in the same order, with no header line. Only the
        // name is quoted and written as UTF-8, since it holds spaces and Polish letters.
        line += QByteArray::number(i) + ',' + kTypes[i % 6] + ',' + indeks.toLatin1() + ',' + tkod.toLatin1() + ",\"" +
                name.toUtf8() + "\"," + QByteArray::number(przed, 'f', 4) + ',' + QByteArray::number(ilosc, 'f', 4) + ',' +
                QByteArray::number(po, 'f', 4) + ',' + nrdok.toLatin1() + ',' + partia.toLatin1() + ',' +
                QByteArray::number(stp, 'f', 4) + ',' + data.toString(Qt::ISODate).toLatin1() + ',' +
                QByteArray::number(i % 1000) + '\n';
        csv.write(line);
    }
    w.finish();
    return 0;
}

int import(const QString& root, const QString& file, bool catalogue) {
    // Whatever lies under ROOT is deleted before the store is opened there.
    QDir(root).removeRecursively();
    Paths::setRoot(root);
    Db::open(true);
    Db::attach(Alias::Tarn, true);
    const Table bare = ledger(u"historia_bench"_s);
    const Table* target = &bare;
    // In catalogue mode the catalogue's own historia is used, and no table is created here. In
    // bare mode historia_bench is created in tarn.
    if (catalogue) {
        target = findTable(Alias::Tarn, u"historia"_s);
        if (!target) {
            std::fprintf(stderr, "the catalogue has no historia table\n");
            return 1;
        }
    } else {
        exec(createTableSql(bare, u"tarn"_s));
    }
    // Only importDbf is timed, not opening the store or creating the table.
    QElapsedTimer timer;
    timer.start();
    const DbfImportResult r = importDbf(file, *target);
    const double s = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const qint64 count = scalar(u"SELECT COUNT(*) FROM %1"_s.arg(target->qualified())).toLongLong();
    // A row count that differs from what the import reported fails the run with status 1 and
    // nothing on stdout.
    if (count != r.rows) {
        std::fprintf(stderr, "imported %lld rows, the table holds %lld\n", static_cast<long long>(r.rows),
                     static_cast<long long>(count));
        return 1;
    }
    std::printf("%.3f %lld\n", s, static_cast<long long>(r.rows));
    Db::shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments().mid(1);
    try {
        if (a.size() == 4 && a[0] == QLatin1String("generate")) return generate(a[1].toLongLong(), a[2], a[3]);
        // Any fourth argument other than "catalogue", or none at all, selects the bare table.
        if ((a.size() == 3 || a.size() == 4) && a[0] == QLatin1String("import"))
            return import(a[1], a[2], a.value(3) == QLatin1String("catalogue"));
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    // Any other argument list prints the usage and exits with 2.
    std::fprintf(stderr,
                 "usage: dbf_import_bench generate ROWS OUT.dbf OUT.csv\n"
                 "       dbf_import_bench import ROOT FILE.dbf [bare|catalogue]\n");
    return 2;
}
