/*
 * Builds stocktaking documents in memory, saves them with their book and counted quantities, and
 * posts the differences to the stock ledger. A document starts either from startStocktaking, which
 * takes a warehouse's products with their book stock as the count, or empty. Lines are added with
 * addStocktakingLine and recounted with changeStocktakingCount. saveStocktaking writes the header,
 * the lines and the BO movements in one transaction. openStock uses the same save to record
 * opening counts, while loadStocktaking, the register SQL and the printout read saved documents
 * back.
 */
#include "warehouse/stocktaking.h"

#include "base/run_state.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"
#include "warehouse/ledger_check.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

QString text(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }

// Column positions follow kProductSelect. The book quantity is rounded; the purchase price is kept
// as read.
StocktakingLine productLine(const QSqlQuery& q) {
    StocktakingLine l;
    l.indeks = text(q, 0);
    l.tkod = text(q, 1);
    l.nazwa = text(q, 2);
    l.jm = text(q, 3);
    l.ilosc_s = roundQuantity(q.value(4).toDouble());
    l.cena = q.value(5).toDouble();
    l.stany = text(q, 6);
    return l;
}

// Callers append their own WHERE and ORDER BY, which is why the text ends with a space.
const QString kProductSelect = u"SELECT indeks, tkod, nazwa, jm, stan, cena_zak, stany FROM tarn.towary "_s;

}  // namespace

// A fixed list of five warehouses. The name is what documents store; rodzaj is the product kind
// that selects the warehouse's goods.
const std::vector<Warehouse>& warehouses() {
    static const std::vector<Warehouse> list{{u"Wyroby gotowe"_s, u"G"_s},
                                             {u"Surowce"_s, u"S"_s},
                                             {u"Półprodukty"_s, u"P"_s},
                                             {u"Opakowania"_s, u"O"_s},
                                             {u"Towary"_s, u"T"_s}};
    return list;
}

// An unknown name gives an empty kind, and startStocktaking then loads no products.
QString kindOfWarehouse(const QString& magazyn) {
    for (const Warehouse& w : warehouses())
        if (w.name == magazyn.trimmed()) return w.rodzaj;
    return {};
}

// Counted minus book: book 10 and counted 12 give 2; book 10 and counted 7 give -3.
double StocktakingLine::roznica() const { return roundQuantity(pstanpo - pstanprzed); }

// Returns positions sorted by tkod without moving the lines. The sort is stable, so equal codes
// keep their entry order. Saving and printing both go through it.
std::vector<size_t> Stocktaking::byCode() const {
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return lines[a].tkod < lines[b].tkod; });
    return order;
}

// Each line's value is rounded before it is added, and the sum is rounded again. saveStocktaking
// writes this figure to the header.
double Stocktaking::total() const {
    double sum = 0;
    for (const StocktakingLine& l : lines) sum += roundQuantity(l.wartosc);
    return roundQuantity(sum);
}

// A blank lot matches any lot, so the first line of the product is returned. Only the arguments
// are trimmed before comparing.
std::optional<size_t> Stocktaking::find(const QString& indeks, const QString& partia) const {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].indeks == indeks.trimmed() && (partia.trimmed().isEmpty() || lines[i].partia == partia.trimmed()))
            return i;
    return std::nullopt;
}

Stocktaking startStocktaking(const QString& magazyn, const QDate& data) {
    Stocktaking doc;
    doc.data = data;
    doc.magazyn = magazyn;
    const QString kind = kindOfWarehouse(magazyn);
    // Raw materials are counted per lot, so their document starts empty and its lines come through
    // addStocktakingLine.
    if (kind.isEmpty() || kind == u"S"_s) return doc;
    QSqlQuery q = store::exec(kProductSelect + u"WHERE rodzaj = :r ORDER BY tkod"_s, {{u"r"_s, kind}});
    while (q.next()) {
        StocktakingLine l = productLine(q);
        // Each line starts with its count equal to book stock, so an untouched line has a zero
        // difference.
        l.ilosc_f = l.pstanprzed = l.pstanpo = l.ilosc_s;
        l.wartosc = roundQuantity(l.ilosc_s * l.cena);
        doc.lines.push_back(l);
    }
    return doc;
}

std::optional<StocktakingLine> stocktakingProduct(const QString& indeks) {
    QSqlQuery q = store::exec(kProductSelect + u"WHERE indeks = :i"_s, {{u"i"_s, indeks}});
    if (!q.next()) return std::nullopt;
    return productLine(q);
}

size_t addStocktakingLine(Stocktaking& doc, StocktakingLine product, const QString& partia, double lotBalance,
                          double count) {
    // Only the raw-materials warehouse keeps a lot; elsewhere a given lot is dropped. A
    // raw-material line without a lot is refused, naming the partia field.
    const bool surowce = kindOfWarehouse(doc.magazyn) == u"S"_s;
    const QString lot = surowce ? partia.trimmed() : QString();
    if (surowce && lot.isEmpty()) throw store::Refusal(kMsgPartiaINW, u"partia"_s);
    // A product may appear once per lot. In other warehouses, where the lot is empty, that means
    // once per document.
    for (const StocktakingLine& l : doc.lines)
        if (l.indeks == product.indeks && l.partia == lot) throw store::Refusal(kMsgPozycjaInwIstnieje);
    product.partia = lot;
    // The book quantity is the given lot balance for lot lines and the product's stan otherwise.
    // Example: lot balance 4.5 and count 6 give roznica 1.5 and a value of 6 × cena.
    product.pstanprzed = lot.isEmpty() ? product.ilosc_s : roundQuantity(lotBalance);
    product.ilosc_f = product.pstanpo = roundQuantity(count);
    product.wartosc = roundQuantity(product.ilosc_f * product.cena);
    doc.lines.push_back(product);
    return doc.lines.size() - 1;
}

// at() throws on a bad position. The book quantity is left as it was.
void changeStocktakingCount(Stocktaking& doc, size_t position, double count) {
    StocktakingLine& l = doc.lines.at(position);
    l.ilosc_f = l.pstanpo = roundQuantity(count);
    l.wartosc = roundQuantity(l.ilosc_f * l.cena);
}

qint64 saveStocktaking(Stocktaking& doc) {
    if (doc.lines.empty()) throw store::Refusal(u"Dokument nie zawiera pozycji !!!"_s);
    store::Transaction tx;
    // The number is the highest id plus one, drawn inside the same transaction as every write that
    // uses it.
    const qint64 id = store::scalar(u"SELECT COALESCE(MAX(id), 0) + 1 FROM tarn.dok_inw"_s).toLongLong();
    const std::vector<size_t> order = doc.byCode();
    for (size_t i : order) {
        const StocktakingLine& l = doc.lines[i];
        store::exec(u"INSERT INTO tarn.poz_inw (id_inw, indeks, tkod, nazwa, jm, ilosc_s, ilosc_f, cena, wartosc, "
                    "stany, pstanprzed, pstanpo, partia) VALUES (:id, :i, :k, :n, :jm, :s, :f, :c, :w, :st, :pp, :po, :p)"_s,
                    {{u"id"_s, id},
                     {u"i"_s, l.indeks},
                     {u"k"_s, l.tkod},
                     {u"n"_s, l.nazwa},
                     {u"jm"_s, l.jm},
                     {u"s"_s, l.ilosc_s},
                     {u"f"_s, l.ilosc_f},
                     {u"c"_s, l.cena},
                     {u"w"_s, l.wartosc},
                     {u"st"_s, l.stany},
                     {u"pp"_s, l.pstanprzed},
                     {u"po"_s, l.pstanpo},
                     {u"p"_s, l.partia}});
    }
    const double total = doc.total();
    // The document is saved already approved, with its date used for both data and data_z.
    store::exec(u"INSERT INTO tarn.dok_inw (id, data, magazyn, wartosc, zatw, data_z, przez) "
                "VALUES (:id, :d, :m, :w, :z, :d, :p)"_s,
                {{u"id"_s, id}, {u"d"_s, doc.data}, {u"m"_s, doc.magazyn}, {u"w"_s, total}, {u"z"_s, true},
                 {u"p"_s, doc.przez}});
    const QString nrdok = QString::number(id);
    for (size_t i : order) {
        const StocktakingLine& l = doc.lines[i];
        // Only products with stany TAK get a ledger row; the others are saved as lines but leave
        // stock alone. The movement carries the working date, not the document's date.
        if (l.stany.trimmed().toUpper() != u"TAK"_s) continue;
        // The count replaces the book quantity as it stood when the position was made; the stock
        // before is read now, inside this transaction.
        postMovement({.typ = typ::BO, .indeks = l.indeks, .nrdok = nrdok, .partia = l.partia,
                      .ilosc = roundQuantity(l.pstanpo - l.pstanprzed), .data = base::workingDate()});
    }
    // id and wartosc are set only after the commit, so a save that throws leaves the document
    // unsaved.
    tx.commit();
    doc.id = id;
    doc.wartosc = total;
    return id;
}

QString openStockQuestion() {
    return u"Kontrola stanów magazynowych została włączona.\n\nCzy otworzyć stany magazynowe ? Dla każdego magazynu "
           "zostanie zapisana inwentaryzacja otwarcia: towary objęte kontrolą stanów, które nie mają jeszcze historii "
           "stanów, ze stanem faktycznym równym obecnemu.\nDokumenty wcześniejsze pozostaną bez zapisów w historii, "
           "a kolejne będą już zmieniać stany."_s;
}

// Saves one opening stocktaking per warehouse that has controlled products without a control
// start. Warehouses with none add no document. Returns the numbers in warehouse order.
std::vector<qint64> openStock(const QDate& data, const QString& przez) {
    std::vector<qint64> ids;
    store::Transaction tx;
    const std::map<QString, ControlStart> starts = stockControlStarts();
    for (const Warehouse& w : warehouses()) {
        Stocktaking doc;
        doc.data = data;
        doc.magazyn = w.name;
        doc.przez = przez;
        QSqlQuery q = store::exec(kProductSelect + u"WHERE rodzaj = :r AND UPPER(TRIM(stany)) = 'TAK' ORDER BY tkod"_s,
                                  {{u"r"_s, w.rodzaj}});
        while (q.next()) {
            StocktakingLine l = productLine(q);
            if (starts.count(l.indeks)) continue;  // already followed by its documents
            // Count equals book, so each line posts a zero difference.
            l.ilosc_f = l.pstanprzed = l.pstanpo = l.ilosc_s;
            l.wartosc = roundQuantity(l.ilosc_s * l.cena);
            doc.lines.push_back(l);
        }
        if (!doc.lines.empty()) ids.push_back(saveStocktaking(doc));
    }
    tx.commit();
    return ids;
}

// Quantities come back as stored, without rounding. The date is taken from the first 10 characters
// of the stored value. A header with no lines gives a document without lines.
std::optional<Stocktaking> loadStocktaking(qint64 id) {
    QSqlQuery h = store::exec(u"SELECT id, data, magazyn, wartosc, przez FROM tarn.dok_inw WHERE id = :id"_s,
                              {{u"id"_s, id}});
    if (!h.next()) return std::nullopt;
    Stocktaking doc;
    doc.id = h.value(0).toLongLong();
    doc.data = QDate::fromString(h.value(1).toString().left(10), Qt::ISODate);
    doc.magazyn = text(h, 2);
    doc.wartosc = h.value(3).toDouble();
    doc.przez = text(h, 4);
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, nazwa, jm, ilosc_s, ilosc_f, cena, wartosc, stany, pstanprzed, "
                              "pstanpo, partia FROM tarn.poz_inw WHERE id_inw = :id ORDER BY id_w"_s,
                              {{u"id"_s, id}});
    while (q.next()) {
        StocktakingLine l;
        l.indeks = text(q, 0);
        l.tkod = text(q, 1);
        l.nazwa = text(q, 2);
        l.jm = text(q, 3);
        l.ilosc_s = q.value(4).toDouble();
        l.ilosc_f = q.value(5).toDouble();
        l.cena = q.value(6).toDouble();
        l.wartosc = q.value(7).toDouble();
        l.stany = text(q, 8);
        l.pstanprzed = q.value(9).toDouble();
        l.pstanpo = q.value(10).toDouble();
        l.partia = text(q, 11);
        doc.lines.push_back(l);
    }
    return doc;
}

// With a warehouse name the caller must bind :magazyn. An empty name lists all warehouses, newest
// first.
QString stocktakingRegisterSql(const QString& magazyn) {
    QString sql = u"SELECT id, data, magazyn, wartosc, przez FROM tarn.dok_inw "_s;
    if (!magazyn.isEmpty()) sql += u"WHERE magazyn = :magazyn "_s;
    return sql + u"ORDER BY id DESC"_s;
}

print::Producer stocktakingProducer(const Stocktaking& doc) {
    // The document is copied into the job. An unsaved one (id 0) prints a note in place of a
    // number.
    return [doc](const print::PrintJob& job) {
        const QString header =
            u"| Indeks |   Kod    |     Nazwa asortymentu               | Partia       | Stan księg. | Stan fakt.  |"
            "   Różnica   |     Cena     |     Wartość    |"_s;
        const QString rule(u"+"_s + QString(header.size() - 2, u'=') + u"+"_s);
        // Places the total under the value column, 18 characters from the end of the header.
        const int valueColumn = int(header.size()) - 18;
        const QString date = doc.data.toString(u"dd-MM-yyyy"_s);
        print::TextFile f(job.path);
        f.line(job.scheme.waski().left(1) + date);
        f.line(doc.id > 0 ? u"INWENTARYZACJA nr %1 z dnia %2"_s.arg(doc.id).arg(date)
                          : u"INWENTARYZACJA z dnia %1 - dokument nie zapisany"_s.arg(date));
        f.line(QString(53, u'='));
        f.line();
        f.line(u"MAGAZYN: "_s + doc.magazyn);
        f.line();
        f.line(rule);
        f.line(header);
        f.line(rule);
        double sum = 0;
        const auto qty = [](double v) { return QString::asprintf("%10.4f", v).rightJustified(11); };
        for (size_t i : doc.byCode()) {
            const StocktakingLine& l = doc.lines[i];
            // The printed value is computed again from count and price rather than taken from
            // wartosc. The sum rounds each line first, as total() does.
            const double value = l.ilosc_f * l.cena;
            sum += roundQuantity(value);
            f.line(u"| "_s + l.indeks.leftJustified(7, u' ', true) + u"| "_s + l.tkod.leftJustified(9, u' ', true) +
                   u"| "_s + l.nazwa.left(35).leftJustified(36) + u"| "_s + l.partia.left(12).leftJustified(13) + u"| "_s +
                   qty(l.pstanprzed) + u" | "_s + qty(l.ilosc_f) + u" | "_s + qty(l.roznica()) + u" | "_s +
                   QString::asprintf("%9.2f", l.cena).rightJustified(12) + u" | "_s +
                   QString::asprintf("%12.2f", value).rightJustified(15) + u"|"_s);
        }
        f.line(rule);
        f.line(QString(valueColumn, u' ') + u"| "_s + QString::asprintf("%.2f", roundQuantity(sum)).rightJustified(15) + u"|"_s);
        f.line(QString(valueColumn, u' ') + u"+================+"_s);
        f.line(u"Koniec zestawienia !"_s);
        f.close();
    };
}

}  // namespace warehouse
