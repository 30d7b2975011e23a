// The product list filtering as the user types, on 20,000 raw materials: the list's own query
// read once into memory (as the list grid's model reads it), the search index built, then every
// keystroke of a typed text (and the Backspaces back to nothing) filters the loaded rows, for
// each search field and both search modes. Prints the time of opening and the mean and worst
// time per keystroke; for comparison also a re-query of the table per keystroke. Without display.
#include "catalog/list_search.h"
#include "demo_root.h"
#include "catalog/products.h"
#include "store/aliases.h"
#include "store/connection.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kProducts = 20000;

void fillProducts() {
    store::Transaction tx;
    // Twenty name stems with Polish letters, numbered; twenty categories.
    store::exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1), "
        "s(k, nazwa, kod) AS (VALUES (0, 'Mąka pszenna typ 650', 'MP'), (1, 'Mąka żytnia typ 720', 'MZ'), "
        "(2, 'Drożdże piekarskie', 'DR'), (3, 'Sól warzona', 'SO'), (4, 'Cukier biały', 'CU'), "
        "(5, 'Masło extra', 'MA'), (6, 'Margaryna piekarnicza', 'MG'), (7, 'Jaja kurze', 'JA'), "
        "(8, 'Mleko w proszku', 'ML'), (9, 'Słonecznik łuskany', 'SL'), (10, 'Siemię lniane', 'SI'), "
        "(11, 'Sezam biały', 'SE'), (12, 'Mak niebieski', 'MK'), (13, 'Rodzynki', 'RO'), "
        "(14, 'Kminek', 'KM'), (15, 'Polepszacz', 'PO'), (16, 'Zakwas żytni', 'ZA'), "
        "(17, 'Śliwki suszone', 'SW'), (18, 'Ser twarogowy', 'ST'), (19, 'Czekolada gorzka', 'CZ')) "
        "INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, jm, gr_pod, stan, cena_zak, cena_sp, waga, lokacja) "
        "SELECT printf('%05d', 30001 + i), 'S', s.kod || (i / 20), s.nazwa || ' nr ' || (i / 20), 'kg', '5', "
        "i % 97 * 1.25, 1.5 + i % 13, 2.0 + i % 17, 0, 'Kategoria ' || (i % 20) FROM n JOIN s ON s.k = i % 20"_s
                    .arg(kProducts));
    tx.commit();
}

struct Loaded {
    QSqlRecord fields;
    std::vector<QVariant> values;
    int rows = 0;
    QVariant value(int row, int field) const {
        return values[static_cast<size_t>(row) * static_cast<size_t>(fields.count()) + static_cast<size_t>(field)];
    }
};

// Reads the list's query as the grid's model does: once, every row, forward only.
Loaded load() {
    const catalog::ListQuery lq = catalog::productListQuery(QLatin1Char('S'), 0, 3);
    QSqlQuery q(store::Db::database());
    q.setForwardOnly(true);
    q.prepare(lq.sql);
    for (auto it = lq.params.cbegin(); it != lq.params.cend(); ++it) q.bindValue(it.key(), it.value());
    if (!q.exec()) store::raise(q, lq.sql);
    Loaded l;
    l.fields = q.record();
    while (q.next()) {
        for (int i = 0; i < l.fields.count(); ++i) l.values.push_back(q.value(i));
        ++l.rows;
    }
    return l;
}

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

struct Figures {
    double mean = 0, worst = 0;
    int keystrokes = 0;
};

// Types the text key by key, then removes it with Backspace; each keystroke filters the rows.
Figures typeAndErase(const Loaded& l, catalog::SearchField field, bool phrase, const QString& text) {
    catalog::ListSearch search;
    const int col = l.fields.indexOf(catalog::productSearchColumn(field));
    const int cat = l.fields.indexOf(u"lokacja"_s);
    std::vector<QString> values, cats;
    for (int r = 0; r < l.rows; ++r) {
        values.push_back(l.value(r, col).toString());
        cats.push_back(l.value(r, cat).toString());
    }
    search.setRows(values, cats);
    std::vector<QString> steps;
    for (int i = 1; i <= text.size(); ++i) steps.push_back(text.left(i));
    for (int i = static_cast<int>(text.size()) - 1; i >= 0; --i) steps.push_back(text.left(i));
    Figures f;
    double total = 0;
    volatile size_t sink = 0;
    for (const QString& s : steps) {
        QElapsedTimer t;
        t.start();
        search.setFilter(s, phrase);
        const std::vector<int> shown = search.matching();
        sink = sink + shown.size();
        const double d = ms(t);
        total += d;
        f.worst = std::max(f.worst, d);
        ++f.keystrokes;
    }
    f.mean = total / f.keystrokes;
    return f;
}

// The old way: the whole result queried again for each keystroke (ASCII upper-casing only).
Figures requery(const QString& text) {
    Figures f;
    double total = 0;
    for (int i = 1; i <= text.size(); ++i) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(store::Db::database());
        q.setForwardOnly(true);
        q.prepare(u"SELECT indeks, tkod, nazwa, stan, jm, cena_sp, cena_zak, gr_pod, waga, rodzaj, lokacja, "
                                 "zdjecie FROM tarn.towary WHERE rodzaj = 'S' AND UPPER(nazwa) LIKE :t ORDER BY nazwa, indeks"_s);
        q.bindValue(u":t"_s, QLatin1Char('%') + text.left(i).toUpper() + QLatin1Char('%'));
        q.exec();
        std::vector<QVariant> values;
        while (q.next())
            for (int c = 0; c < 12; ++c) values.push_back(q.value(c));
        const double d = ms(t);
        total += d;
        f.worst = std::max(f.worst, d);
        ++f.keystrokes;
    }
    f.mean = total / f.keystrokes;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::openDemoCompany(dir.path());
    fillProducts();

    QElapsedTimer t;
    t.start();
    const Loaded l = load();
    std::printf("product list: %d products loaded in %.1f ms (opening the list, once)\n", l.rows, ms(t));

    struct Run {
        const char* name;
        catalog::SearchField field;
        bool phrase;
        const char* text;
    };
    const Run runs[] = {
        {"name, beginning", catalog::SearchField::Nazwa, false, "MĄKA ŻYTNIA TYP 720 NR 12"},
        {"name, anywhere ", catalog::SearchField::Nazwa, true, "ŻYTNIA TYP 720 NR 12"},
        {"code, beginning", catalog::SearchField::Kod, false, "MZ12"},
        {"code, anywhere ", catalog::SearchField::Kod, true, "Z12"},
        {"index, beginning", catalog::SearchField::Indeks, false, "31234"},
    };
    double worst = 0;
    for (const Run& r : runs) {
        const Figures f = typeAndErase(l, r.field, r.phrase, QString::fromUtf8(r.text));
        worst = std::max(worst, f.worst);
        std::printf("filter as typed, %-16s: %2d keystrokes, mean %.2f ms, worst %.2f ms per keystroke\n", r.name,
                    f.keystrokes, f.mean, f.worst);
    }
    const Figures old = requery(u"SLONECZNIK"_s);
    std::printf("for comparison, re-query per keystroke: mean %.2f ms, worst %.2f ms\n", old.mean, old.worst);
    std::printf("worst keystroke %.2f ms: %s (limit 100 ms)\n", worst, worst < 100.0 ? "PASS" : "FAIL");
    store::Db::shutdown();
    return worst < 100.0 ? 0 : 1;
}
