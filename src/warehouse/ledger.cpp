#include "warehouse/ledger.h"

#include "warehouse/open_lots.h"
#include "base/helpers.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace warehouse {

using store::DbError;

namespace {

// ---------------------------------------------------------------------------------------------
// Prepared statements of the ledger, kept for the life of the attached databases: posting runs
// a handful of short look-ups per row, and preparing them each time would cost more than the
// look-ups themselves. A close hook drops them before the company or scratch database goes.

// The open lots: the newest row of each lot of the product, when its balance is above 0.
const char* kOpenLotsSelect =
    "SELECT h.partia, h.stanpartii, h.stanprzed, h.ilosc, h.stanpo, h.fifo, h.id, h.indeks, h.tkod, h.nazwa "
    "FROM (SELECT partia AS p, max(id) AS mid FROM tarn.historia WHERE indeks = :indeks AND partia <> '' "
    "GROUP BY partia) n "
    "CROSS JOIN tarn.historia h ON h.indeks = :indeks AND h.partia = n.p AND h.id = n.mid "
    "WHERE h.stanpartii > 0 ";

enum class Sql {
    MaxId,
    LotNewest,
    LotMaxFifo,
    ProductNewest,
    ProductMaxFifo,
    Insert,
    Product,
    UpdateStock,
    UpdateStockPrice,
    RowsOfPosition,
    DeletePosition,
    RowsOfDocument,
    DeleteDocument,
    ProductNewestId,
    KeptUpTo,
    KeptOpenLots,
    KeepStep,
    KeptSet,
    KeptInsert,
    LotKeep,
    LotKeepInsert,
    LotForget,
    ProductLotsForget,
    ProductLotsList,
};

const char* sqlText(Sql s) {
    switch (s) {
    case Sql::MaxId:
        return "SELECT max(id) FROM tarn.historia";
    case Sql::LotNewest:
        return "SELECT stanpartii, fifo, id FROM tarn.historia WHERE indeks = :indeks AND partia = :partia "
               "ORDER BY id DESC LIMIT 1";
    case Sql::LotMaxFifo:
        // "fifo + 0": read through the lot's own index (indeks, partia), never by walking every
        // row of the product in the index of its lot numbers.
        return "SELECT max(fifo + 0) FROM tarn.historia WHERE indeks = :indeks AND partia = :partia";
    case Sql::ProductNewest:
        return "SELECT id, typ, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, nrdok, partia, stanpartii, data, fifo "
               "FROM tarn.historia WHERE indeks = :indeks ORDER BY id DESC LIMIT 1";
    case Sql::ProductMaxFifo:
        // The highest lot number of a product, one seek in the index of (indeks, fifo): every lot
        // (and the rows without a lot) carries a number that never falls from one of its rows to
        // the next, so the highest of all its rows is the highest of its lots' newest rows.
        return "SELECT max(fifo) FROM tarn.historia WHERE indeks = :indeks";
    case Sql::Insert:
        return "INSERT INTO tarn.historia (id, typ, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, nrdok, partia, "
               "stanpartii, data, fifo) VALUES (:id, :typ, :indeks, :tkod, :nazwa, :stanprzed, :ilosc, :stanpo, :nrdok, "
               ":partia, :stanpartii, :data, :fifo)";
    case Sql::Product:
        return "SELECT stan, zwrot, stany, rodzaj, tkod, nazwa, zaokragl FROM tarn.towary WHERE indeks = :indeks "
               "LIMIT 1";
    case Sql::UpdateStock:
        return "UPDATE tarn.towary SET stan = :stan, zwrot = :zwrot WHERE indeks = :indeks";
    case Sql::UpdateStockPrice:
        return "UPDATE tarn.towary SET stan = :stan, zwrot = :zwrot, cena_zak = :cena WHERE indeks = :indeks";
    case Sql::RowsOfPosition:
        // "indeks || ''": the document's rows are found through (nrdok, typ), never through all
        // the rows of the product (an expression keeps the planner off the index of indeks).
        return "SELECT id, ilosc, stanprzed, partia FROM tarn.historia WHERE nrdok = :nrdok AND typ = :typ "
               "AND indeks || '' = :indeks ORDER BY id";
    case Sql::DeletePosition:
        return "DELETE FROM tarn.historia WHERE nrdok = :nrdok AND typ = :typ AND indeks || '' = :indeks";
    case Sql::RowsOfDocument:
        return "SELECT indeks, ilosc, partia FROM tarn.historia WHERE nrdok = :nrdok AND typ = :typ ORDER BY id";
    case Sql::DeleteDocument:
        return "DELETE FROM tarn.historia WHERE nrdok = :nrdok AND typ = :typ";
    case Sql::ProductNewestId:
        return "SELECT max(id) FROM tarn.historia WHERE indeks = :indeks";
    case Sql::KeptUpTo:
        return "SELECT ostatni FROM tarn.partie_tow WHERE indeks = :indeks";
    case Sql::KeptOpenLots:
        // The kept open lots with their newest rows, oldest first: one seek per open lot.
        return "SELECT h.partia, h.stanpartii, h.stanprzed, h.ilosc, h.stanpo, h.fifo, h.id "
               "FROM tarn.partie_otw o CROSS JOIN tarn.historia h ON h.id = o.id "
               "WHERE o.indeks = :indeks AND h.stanpartii > 0 ORDER BY h.fifo, h.id";
    case Sql::KeepStep:
        // A product in step up to its row before this one stays in step with this one.
        return "UPDATE tarn.partie_tow SET ostatni = :id WHERE indeks = :indeks AND ostatni = "
               "COALESCE((SELECT max(id) FROM tarn.historia WHERE indeks = :indeks AND id < :id), 0)";
    case Sql::KeptSet:
        return "UPDATE tarn.partie_tow SET ostatni = :ostatni WHERE indeks = :indeks";
    case Sql::KeptInsert:
        return "INSERT INTO tarn.partie_tow (indeks, ostatni) VALUES (:indeks, :ostatni)";
    case Sql::LotKeep:
        return "UPDATE tarn.partie_otw SET id = :id WHERE indeks = :indeks AND partia = :partia";
    case Sql::LotKeepInsert:
        return "INSERT INTO tarn.partie_otw (indeks, partia, id) VALUES (:indeks, :partia, :id)";
    case Sql::LotForget:
        return "DELETE FROM tarn.partie_otw WHERE indeks = :indeks AND partia = :partia";
    case Sql::ProductLotsForget:
        return "DELETE FROM tarn.partie_otw WHERE indeks = :indeks";
    case Sql::ProductLotsList: {
        static const std::string text = std::string("INSERT INTO tarn.partie_otw (indeks, partia, id) SELECT o.indeks, "
                                                    "o.partia, o.id FROM (") +
                                        kOpenLotsSelect + ") o";
        return text.c_str();
    }
    }
    return "";
}

std::map<Sql, QSqlQuery>& statements() {
    static std::map<Sql, QSqlQuery> cache;
    static const bool hooked = [] {
        for (store::Alias a : {store::Alias::Tarn, store::Alias::Tarntmp})
            store::Db::addCloseHook(a, [] { cache.clear(); });
        return true;
    }();
    (void)hooked;
    return cache;
}

// The prepared statement, ready for binding; a SELECT must be finished (done) after reading, so
// that no read stays open outside the transaction.
QSqlQuery& statement(Sql s) {
    auto& cache = statements();
    auto it = cache.find(s);
    if (it == cache.end()) it = cache.emplace(s, store::prepare(QString::fromLatin1(sqlText(s)))).first;
    return it->second;
}

void bind(QSqlQuery& q, const char* name, const QVariant& v) { q.bindValue(QString::fromLatin1(name), v); }

void execute(QSqlQuery& q) {
    if (!q.exec()) store::raise(q, q.lastQuery());
}

struct Done {
    QSqlQuery& q;
    ~Done() { q.finish(); }
};

double number(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// ---------------------------------------------------------------------------------------------

struct Product {
    double stan = 0;
    double zwrot = 0;
    QString stany;
    QString rodzaj;
    QString tkod;
    QString nazwa;
    int zaokragl = 0;
};

std::optional<Product> findProduct(const QString& indeks) {
    QSqlQuery& q = statement(Sql::Product);
    bind(q, ":indeks", indeks);
    execute(q);
    Done done{q};
    if (!q.next()) return std::nullopt;
    Product p;
    p.stan = number(q.value(0));
    p.zwrot = number(q.value(1));
    p.stany = q.value(2).toString().trimmed().toUpper();
    p.rodzaj = q.value(3).toString().trimmed().toUpper();
    p.tkod = q.value(4).toString();
    p.nazwa = q.value(5).toString();
    p.zaokragl = q.value(6).toInt();
    return p;
}

// A posting needs its product: an unknown one stops the document's operation.
Product readProduct(const QString& indeks) {
    std::optional<Product> p = findProduct(indeks);
    if (!p) throw DbError(u"Brak w bazie danych towaru o indeksie: %1 !!!"_s.arg(indeks));
    return *p;
}

void writeStock(const QString& indeks, double stan, double zwrot, const std::optional<double>& cenaZak) {
    QSqlQuery& q = statement(cenaZak ? Sql::UpdateStockPrice : Sql::UpdateStock);
    bind(q, ":stan", roundQuantity(stan));
    bind(q, ":zwrot", roundQuantity(zwrot));
    if (cenaZak) bind(q, ":cena", *cenaZak);
    bind(q, ":indeks", indeks);
    execute(q);
}

qint64 nextId() {
    QSqlQuery& q = statement(Sql::MaxId);
    execute(q);
    Done done{q};
    return (q.next() && !q.value(0).isNull()) ? q.value(0).toLongLong() + 1 : 1;
}

qint64 productMaxFifo(const QString& indeks) {
    QSqlQuery& q = statement(Sql::ProductMaxFifo);
    bind(q, ":indeks", indeks);
    execute(q);
    Done done{q};
    return (q.next() && !q.value(0).isNull()) ? q.value(0).toLongLong() : 0;
}

// ---------------------------------------------------------------------------------------------
// The open lots kept beside the ledger (partie_otw, partie_tow). A product is in step while the
// ledger row its list was last brought up to is still its newest; every row written below keeps
// it so, a removal brings the lots it touched up to date, and a product out of step (its rows
// written or changed elsewhere: an import, a change of every row) is listed again from the
// ledger before its lots are read. The caller holds the transaction.

qint64 productNewestId(const QString& indeks) {
    QSqlQuery& q = statement(Sql::ProductNewestId);
    bind(q, ":indeks", indeks);
    execute(q);
    Done done{q};
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool keptInStep(const QString& indeks) {
    std::optional<qint64> upTo;
    {
        QSqlQuery& q = statement(Sql::KeptUpTo);
        bind(q, ":indeks", indeks);
        execute(q);
        Done done{q};
        if (q.next()) upTo = q.value(0).toLongLong();
    }
    return upTo && *upTo == productNewestId(indeks);
}

void setKeptUpTo(const QString& indeks, qint64 ostatni) {
    QSqlQuery& q = statement(Sql::KeptSet);
    bind(q, ":ostatni", ostatni);
    bind(q, ":indeks", indeks);
    execute(q);
    if (q.numRowsAffected() > 0) return;
    QSqlQuery& i = statement(Sql::KeptInsert);
    bind(i, ":indeks", indeks);
    bind(i, ":ostatni", ostatni);
    execute(i);
}

// The lot's entry follows its newest row: listed with it while its balance is above 0.
void keepLot(const QString& indeks, const QString& partia, std::optional<qint64> newest, double balance) {
    if (newest && balance > 0) {
        QSqlQuery& q = statement(Sql::LotKeep);
        bind(q, ":id", *newest);
        bind(q, ":indeks", indeks);
        bind(q, ":partia", partia);
        execute(q);
        if (q.numRowsAffected() > 0) return;
        QSqlQuery& i = statement(Sql::LotKeepInsert);
        bind(i, ":indeks", indeks);
        bind(i, ":partia", partia);
        bind(i, ":id", *newest);
        execute(i);
        return;
    }
    QSqlQuery& d = statement(Sql::LotForget);
    bind(d, ":indeks", indeks);
    bind(d, ":partia", partia);
    execute(d);
}

// Lists the product's open lots again from its ledger rows.
void relistProduct(const QString& indeks) {
    QSqlQuery& d = statement(Sql::ProductLotsForget);
    bind(d, ":indeks", indeks);
    execute(d);
    QSqlQuery& i = statement(Sql::ProductLotsList);
    bind(i, ":indeks", indeks);
    execute(i);
    setKeptUpTo(indeks, productNewestId(indeks));
}

// The product's open lots, oldest first, from the kept list.
template <typename F>
void readKeptOpenLots(const QString& indeks, F&& each) {
    if (!keptInStep(indeks)) relistProduct(indeks);
    QSqlQuery& q = statement(Sql::KeptOpenLots);
    bind(q, ":indeks", indeks);
    execute(q);
    Done done{q};
    while (q.next()) each(q);
}

// Rows of a product about to be removed: whether its list was in step, and the lots they touch.
struct Removal {
    QString indeks;
    QStringList lots;
    bool inStep = false;
};

Removal removalOf(const QString& indeks) { return {indeks, {}, keptInStep(indeks)}; }

void noteLot(Removal& r, const QString& partia) {
    if (!partia.trimmed().isEmpty() && !r.lots.contains(partia)) r.lots << partia;
}

// After the removal: the touched lots follow their newest remaining rows.
void afterRemoval(const Removal& r) {
    if (!r.inStep) return;
    for (const QString& partia : r.lots) {
        std::optional<qint64> newest;
        double balance = 0;
        {
            QSqlQuery& q = statement(Sql::LotNewest);
            bind(q, ":indeks", r.indeks);
            bind(q, ":partia", partia);
            execute(q);
            Done done{q};
            if (q.next()) {
                balance = number(q.value(0));
                newest = q.value(2).toLongLong();
            }
        }
        keepLot(r.indeks, partia, newest, balance);
    }
    setKeptUpTo(r.indeks, productNewestId(r.indeks));
}

void insertRow(const LedgerRow& r) {
    // Bound by position (the placeholders are in column order): the insert runs once per row, also
    // a thousand times in one consumption.
    QSqlQuery& q = statement(Sql::Insert);
    const QVariant values[] = {r.id,     r.typ,    r.indeks, r.tkod,       r.nazwa,
                               r.stanprzed, r.ilosc, r.stanpo, r.nrdok,     r.partia,
                               r.stanpartii, r.data.toString(Qt::ISODate), r.fifo};
    for (int i = 0; i < 13; ++i) q.bindValue(i, values[i]);
    execute(q);
    // The kept open lots follow the row, in the same transaction.
    if (!r.partia.isEmpty()) keepLot(r.indeks, r.partia, r.id, r.stanpartii);
    QSqlQuery& k = statement(Sql::KeepStep);
    bind(k, ":id", r.id);
    bind(k, ":indeks", r.indeks);
    execute(k);
}

// Every ledger row carries the working date of its document.
void requireDate(const QDate& data, const QString& t, const QString& nrdok, const QString& indeks) {
    if (!data.isValid())
        throw store::DbError(u"Ruch magazynowy bez daty (%1 %2, %3) !!!"_s.arg(t, nrdok, indeks));
}

// The posting itself; the caller holds the transaction.
LedgerRow writeRow(const LedgerEntry& e) {
    LedgerRow r;
    static_cast<LedgerEntry&>(r) = e;
    r.partia = e.partia.trimmed().isEmpty() ? QString(QLatin1String("")) : e.partia;
    r.ilosc = roundQuantity(e.ilosc);
    r.stanprzed = roundQuantity(e.stanprzed);
    r.stanpo = roundQuantity(e.stanpo);
    requireDate(e.data, e.typ, e.nrdok, e.indeks);
    r.id = nextId();

    double previous = 0;
    if (!r.partia.isEmpty()) {
        qint64 lotFifo = 0;
        bool known = false;
        {
            QSqlQuery& q = statement(Sql::LotNewest);
            bind(q, ":indeks", r.indeks);
            bind(q, ":partia", r.partia);
            execute(q);
            Done done{q};
            if (q.next()) {
                known = true;
                previous = number(q.value(0));
                lotFifo = q.value(1).toLongLong();
            }
        }
        if (known && lotFifo <= 0) {
            // Rows of older data without a number on the newest row: the lot's highest number.
            QSqlQuery& q = statement(Sql::LotMaxFifo);
            bind(q, ":indeks", r.indeks);
            bind(q, ":partia", r.partia);
            execute(q);
            Done done{q};
            if (q.next()) lotFifo = q.value(0).toLongLong();
        }
        r.fifo = lotFifo > 0 ? lotFifo : productMaxFifo(r.indeks) + 1;
    } else {
        QSqlQuery& q = statement(Sql::ProductNewest);
        bind(q, ":indeks", r.indeks);
        execute(q);
        Done done{q};
        if (q.next()) previous = number(q.value(10));
        const qint64 highest = productMaxFifo(r.indeks);
        r.fifo = highest > 0 ? highest : highest + 1;
    }
    r.stanpartii = roundQuantity(previous + r.ilosc);
    insertRow(r);
    return r;
}

bool isYes(const QString& stany) { return stany.trimmed().compare(QLatin1String("TAK"), Qt::CaseInsensitive) == 0; }

// The posting of a movement with the product read; the caller holds the transaction.
Posting postWithProduct(const Movement& m, const Product& p, double stockChange) {
    Posting out;
    out.stan = p.stan;
    const bool stock = stockFollows(m.typ, m.ilosc, p.rodzaj, p.stany);
    const bool row = stock || m.typ == typ::ZA;
    if (row) {
        LedgerEntry e;
        e.typ = m.typ;
        e.indeks = m.indeks;
        e.tkod = p.tkod;
        e.nazwa = p.nazwa;
        e.nrdok = m.nrdok;
        e.partia = m.partia;
        e.ilosc = m.ilosc;
        e.stanprzed = m.stanprzed.value_or(p.stan);
        e.stanpo = roundQuantity(e.stanprzed) + roundQuantity(m.ilosc);
        e.data = m.data;
        out.row = writeRow(e);
        out.written = true;
    }
    if (stock) {
        out.stan = roundQuantity(p.stan + stockChange);
        writeStock(m.indeks, out.stan, p.zwrot + m.zwrot, m.cenaZak);
        out.stockChanged = true;
    }
    return out;
}

LedgerRow rowFrom(const QSqlQuery& q) {
    LedgerRow r;
    r.id = q.value(0).toLongLong();
    r.typ = q.value(1).toString();
    r.indeks = q.value(2).toString();
    r.tkod = q.value(3).toString();
    r.nazwa = q.value(4).toString();
    r.stanprzed = number(q.value(5));
    r.ilosc = number(q.value(6));
    r.stanpo = number(q.value(7));
    r.nrdok = q.value(8).toString();
    r.partia = q.value(9).toString();
    r.stanpartii = number(q.value(10));
    r.data = QDate::fromString(q.value(11).toString(), Qt::ISODate);
    r.fifo = q.value(12).toLongLong();
    return r;
}

}  // namespace

QStringList postingLookupStatements() {
    QStringList out;
    for (Sql s : {Sql::MaxId, Sql::LotNewest, Sql::LotMaxFifo, Sql::ProductNewest, Sql::ProductMaxFifo, Sql::Product,
                  Sql::RowsOfPosition, Sql::DeletePosition, Sql::RowsOfDocument, Sql::DeleteDocument,
                  Sql::ProductNewestId, Sql::KeptUpTo, Sql::KeptOpenLots, Sql::KeepStep, Sql::KeptSet, Sql::LotKeep,
                  Sql::LotForget, Sql::ProductLotsForget, Sql::ProductLotsList})
        out << QString::fromLatin1(sqlText(s));
    out << openLotsQuery();
    return out;
}

QStringList movementTypeLabels() {
    return {u"ZA - ZAKUP"_s,
            u"ZK - ZAKUP-KOREKTA"_s,
            u"PR - PROTOKÓŁ ROZBIEŻNOŚCI"_s,
            u"ZP - ZLECENIE PRODUKCYJNE"_s,
            u"FA - FAKTURA VAT SPRZEDAŻ"_s,
            u"FK - FAKTURA VAT SPRZEDAŻ - KOREKTA"_s,
            u"DD - DOWÓD DOSTAWY"_s,
            u"WW - WYDANIE WEWNĘTRZNE"_s};
}

double roundQuantity(double value) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e14) return value;  // a double holds no ten-thousandths there
    // The shortest decimal text that reads back as this value: the number as it was written.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t dot = s.find('.');
    if (dot == std::string_view::npos || s.size() - dot - 1 <= 4) return value;
    long long units = 0;
    for (std::size_t i = 0; i < dot; ++i) units = units * 10 + (s[i] - '0');
    for (std::size_t i = dot + 1; i < dot + 5; ++i) units = units * 10 + (s[i] - '0');
    const std::string_view rest = s.substr(dot + 5);
    bool up = false;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        const bool beyondHalf = rest.substr(1).find_first_not_of('0') != std::string_view::npos;
        up = beyondHalf || (units % 2 == 1);
    }
    if (up) ++units;
    if (units == 0) return 0.0;
    const double r = static_cast<double>(units) / 10000.0;
    return value < 0 ? -r : r;
}

LedgerRow ZapiszDoHistorii(const LedgerEntry& entry) {
    store::Transaction tx;
    LedgerRow r = writeRow(entry);
    tx.commit();
    return r;
}

namespace {

// Whether the rows being reversed changed the stock when they were posted. Every type but ZA
// writes its row only together with the stock change, so its rows say so whatever the product's
// stock control is today; a ZA row is written for every kind and changed the stock by the kind
// alone.
bool postedWithStock(const QString& t, double ilosc, const QString& rodzaj) {
    return t != typ::ZA || stockFollows(t, ilosc, rodzaj, u"TAK"_s);
}

}  // namespace

bool stockFollows(const QString& t, double ilosc, const QString& rodzaj, const QString& stany) {
    const QString kind = rodzaj.trimmed().toUpper();
    if (t == typ::ZA) return kind != QLatin1String("G");
    if (t == typ::PR) return true;
    if (t == typ::ZP) {
        if (!isYes(stany)) return false;
        return ilosc < 0 || kind == QLatin1String("G") || kind == QLatin1String("P");
    }
    return isYes(stany);
}

Posting postMovement(const Movement& m) {
    store::Transaction tx;
    const Product p = readProduct(m.indeks);
    Posting out = postWithProduct(m, p, m.zmianaStanu.value_or(m.ilosc));
    tx.commit();
    return out;
}

int WyodrebnijPartie(const QString& indeks) {
    store::Transaction tx;
    if (!keptInStep(indeks)) relistProduct(indeks);
    store::exec(u"DELETE FROM tarntmp.stanpartii"_s);
    QSqlQuery q = store::exec(
        u"INSERT INTO tarntmp.stanpartii (id, indeks, tkod, nazwa, stanprzed, ilosc, stanpo, partia, stanpartii) "
        "SELECT h.fifo, h.indeks, h.tkod, h.nazwa, h.stanprzed, h.ilosc, h.stanpo, h.partia, h.stanpartii "
        "FROM tarn.partie_otw o CROSS JOIN tarn.historia h ON h.id = o.id "
        "WHERE o.indeks = :indeks AND h.stanpartii > 0"_s,
        {{u"indeks"_s, indeks}});
    const int n = q.numRowsAffected();
    tx.commit();
    return n;
}

std::vector<OpenLot> openLots(const QString& indeks) {
    std::vector<OpenLot> lots;
    const auto read = [&](const QSqlQuery& q) {
        OpenLot l;
        l.partia = q.value(0).toString();
        l.stanpartii = number(q.value(1));
        l.stanprzed = number(q.value(2));
        l.ilosc = number(q.value(3));
        l.stanpo = number(q.value(4));
        l.fifo = q.value(5).toLongLong();
        l.id = q.value(6).toLongLong();
        lots.push_back(l);
    };
    if (keptInStep(indeks)) {
        QSqlQuery& q = statement(Sql::KeptOpenLots);
        bind(q, ":indeks", indeks);
        execute(q);
        Done done{q};
        while (q.next()) read(q);
        return lots;
    }
    // Out of step: listed again under the write lock.
    store::Transaction tx;
    readKeptOpenLots(indeks, read);
    tx.commit();
    return lots;
}

void relistOpenLots() {
    store::Transaction tx;
    store::exec(u"DELETE FROM tarn.partie_otw"_s);
    store::exec(u"DELETE FROM tarn.partie_tow"_s);
    store::exec(u"INSERT INTO tarn.partie_otw (indeks, partia, id) SELECT h.indeks, h.partia, h.id FROM "
                "(SELECT indeks AS i, partia AS p, max(id) AS mid FROM tarn.historia WHERE partia <> '' "
                "GROUP BY indeks, partia) n CROSS JOIN tarn.historia h ON h.id = n.mid AND h.indeks = n.i "
                "AND h.partia = n.p WHERE h.stanpartii > 0"_s);
    store::exec(u"INSERT INTO tarn.partie_tow (indeks, ostatni) SELECT indeks, max(id) FROM tarn.historia "
                "GROUP BY indeks"_s);
    tx.commit();
}

QString openLotsQuery() { return QLatin1String(kOpenLotsSelect) + u"ORDER BY h.id DESC"_s; }

double stanPartii(const QString& indeks, const QString& partia) {
    if (partia.trimmed().isEmpty()) return 0;
    QSqlQuery& q = statement(Sql::LotNewest);
    bind(q, ":indeks", indeks);
    bind(q, ":partia", partia);
    execute(q);
    Done done{q};
    return q.next() ? number(q.value(0)) : 0.0;
}

std::vector<LedgerRow> aktualizacja_stanow_surowca(const QString& indeks, double zapotrzebowanie,
                                                   const QString& nrdok, const QDate& data) {
    requireDate(data, typ::ZP, nrdok, indeks);
    std::vector<LedgerRow> rows;
    store::Transaction tx;
    const Product p = readProduct(indeks);
    double need = roundQuantity(base::Zaokraglij(zapotrzebowanie, p.zaokragl));
    if (!isYes(p.stany) || need <= 0) {
        tx.commit();
        return rows;
    }
    // The open lots, oldest first, as WyodrebnijPartie copies them; read straight from the
    // ledger so that the consumption writes the company database only (one file to commit) and
    // does not depend on the scratch table that other workstations fill too.
    struct Lot {
        QString partia;
        double balance;
        qint64 fifo;
    };
    std::vector<Lot> lots;
    readKeptOpenLots(indeks, [&](const QSqlQuery& q) {
        lots.push_back({q.value(0).toString(), number(q.value(1)), q.value(5).toLongLong()});
    });
    if (lots.empty()) {
        tx.commit();
        return rows;
    }

    // Inside this transaction nobody else writes the ledger, and the lots' balances and numbers
    // are those just copied: the rows are written straight, one key after another.
    qint64 id = nextId();
    double stan = p.stan;
    auto post = [&](Lot& lot, double take) {
        LedgerRow r;
        r.typ = typ::ZP;
        r.indeks = indeks;
        r.tkod = p.tkod;
        r.nazwa = p.nazwa;
        r.nrdok = nrdok;
        r.partia = lot.partia;
        r.ilosc = roundQuantity(-take);
        r.stanprzed = roundQuantity(stan);
        r.stanpo = roundQuantity(stan - take);
        r.data = data;
        if (lot.fifo > 0) {
            r.id = id++;
            r.stanpartii = roundQuantity(lot.balance - take);
            r.fifo = lot.fifo;
            insertRow(r);
        } else {
            // A lot of older data without its number: posted the long way, which numbers it.
            r = writeRow(r);
            id = r.id + 1;
        }
        lot.balance = r.stanpartii;
        stan = r.stanpo;
        rows.push_back(r);
    };
    for (Lot& lot : lots) {
        const double take = std::min(lot.balance, need);
        post(lot, take);
        need = roundQuantity(need - take);
        if (need <= 0) break;
    }
    // The lots did not cover the need: the rest goes against the newest open lot, so the stock
    // always falls by the whole requirement.
    if (need > 0) post(lots.back(), need);
    writeStock(indeks, stan, p.zwrot, std::nullopt);
    tx.commit();
    return rows;
}

std::optional<LedgerRow> newestMovement(const QString& indeks) {
    QSqlQuery& q = statement(Sql::ProductNewest);
    bind(q, ":indeks", indeks);
    execute(q);
    Done done{q};
    if (!q.next()) return std::nullopt;
    return rowFrom(q);
}

bool isNewestMovement(const QString& indeks, const QString& t, const QString& nrdok) {
    const std::optional<LedgerRow> r = newestMovement(indeks);
    return r && r->typ == t && r->nrdok == nrdok;
}

QStringList productsOfDocument(const QString& t, const QString& nrdok) {
    QStringList out;
    QSqlQuery& q = statement(Sql::RowsOfDocument);
    bind(q, ":nrdok", nrdok);
    bind(q, ":typ", t);
    execute(q);
    Done done{q};
    while (q.next()) {
        const QString i = q.value(0).toString();
        if (!out.contains(i)) out << i;
    }
    return out;
}

QString SprawdzMozliwoscZmianyPozycji(const QString& nrdok, const QString& indeks) {
    return isNewestMovement(indeks, typ::ZA, nrdok) ? QString() : kOdmowaPozycjiZakupu;
}

bool SprawdzMozliwoscUsunieciaPozycji(const QString& nrdok, const QString& indeks) {
    return isNewestMovement(indeks, typ::ZA, nrdok);
}

QString SprawdzMozliwoscUsunieciaDokumentu(const QString& nrdok) {
    for (const QString& indeks : productsOfDocument(typ::ZA, nrdok))
        if (!SprawdzMozliwoscUsunieciaPozycji(nrdok, indeks)) return kOdmowaDokumentuZakupu;
    return {};
}

QString SprawdzMozliwoscedycjiPozycji(const InvoiceLineState& line) {
    if (line.korekta || !line.stanyTak) return {};
    if (line.zDowodu) return kOdmowaPozycjiZDowodu;
    if (!line.posted) return {};
    return isNewestMovement(line.indeks, typ::FA, line.nrdok) ? QString() : kOdmowaPozycjiFaktury;
}

QString checkSalesDocumentDeletion(const QString& t, const QString& nrdok) {
    for (const QString& indeks : productsOfDocument(t, nrdok))
        if (!isNewestMovement(indeks, t, nrdok)) return kOdmowaDokumentuSprzedazy;
    return {};
}

bool reversePosition(const QString& t, const QString& nrdok, const QString& indeks) {
    store::Transaction tx;
    double posted = 0;
    bool any = false;
    Removal removal = removalOf(indeks);
    {
        QSqlQuery& q = statement(Sql::RowsOfPosition);
        bind(q, ":nrdok", nrdok);
        bind(q, ":typ", t);
        bind(q, ":indeks", indeks);
        execute(q);
        Done done{q};
        while (q.next()) {
            posted += number(q.value(1));
            noteLot(removal, q.value(3).toString());
            any = true;
        }
    }
    if (!any) {
        tx.commit();
        return true;
    }
    if (!isNewestMovement(indeks, t, nrdok)) return false;
    // A product removed from the catalogue has no stock left to correct; its rows still go.
    if (const std::optional<Product> p = findProduct(indeks); p && postedWithStock(t, posted, p->rodzaj))
        writeStock(indeks, p->stan - posted, p->zwrot, std::nullopt);
    QSqlQuery& d = statement(Sql::DeletePosition);
    bind(d, ":nrdok", nrdok);
    bind(d, ":typ", t);
    bind(d, ":indeks", indeks);
    execute(d);
    afterRemoval(removal);
    tx.commit();
    return true;
}

std::optional<Posting> repostPosition(const Movement& m) {
    store::Transaction tx;
    const Product p = readProduct(m.indeks);
    double posted = 0;
    std::optional<double> earlierBefore;
    Removal removal = removalOf(m.indeks);
    {
        QSqlQuery& q = statement(Sql::RowsOfPosition);
        bind(q, ":nrdok", m.nrdok);
        bind(q, ":typ", m.typ);
        bind(q, ":indeks", m.indeks);
        execute(q);
        Done done{q};
        while (q.next()) {
            posted += number(q.value(1));
            noteLot(removal, q.value(3).toString());
            if (!earlierBefore) earlierBefore = number(q.value(2));
        }
    }
    if (earlierBefore && !isNewestMovement(m.indeks, m.typ, m.nrdok)) return std::nullopt;
    if (earlierBefore) {
        QSqlQuery& d = statement(Sql::DeletePosition);
        bind(d, ":nrdok", m.nrdok);
        bind(d, ":typ", m.typ);
        bind(d, ":indeks", m.indeks);
        execute(d);
        afterRemoval(removal);
    }
    Movement again = m;
    if (!again.stanprzed && earlierBefore) again.stanprzed = earlierBefore;
    const double change = m.zmianaStanu.value_or(m.ilosc - posted);
    Posting out;
    if (roundQuantity(m.ilosc) == 0) {
        // Nothing left to post: the position's rows are gone, its stock is taken back.
        out.stan = p.stan;
        if (stockFollows(m.typ, posted, p.rodzaj, p.stany)) {
            out.stan = roundQuantity(p.stan + change);
            writeStock(m.indeks, out.stan, p.zwrot + m.zwrot, m.cenaZak);
            out.stockChanged = true;
        }
    } else {
        out = postWithProduct(again, p, change);
    }
    tx.commit();
    return out;
}

bool reverseDocument(const QString& t, const QString& nrdok) {
    store::Transaction tx;
    std::map<QString, double> posted;
    std::map<QString, Removal> removals;
    QStringList order;
    {
        QSqlQuery& q = statement(Sql::RowsOfDocument);
        bind(q, ":nrdok", nrdok);
        bind(q, ":typ", t);
        execute(q);
        Done done{q};
        while (q.next()) {
            const QString i = q.value(0).toString();
            if (!posted.count(i)) order << i;
            posted[i] += number(q.value(1));
            noteLot(removals[i], q.value(2).toString());
        }
    }
    for (auto& [i, r] : removals) {
        r.indeks = i;
        r.inStep = keptInStep(i);
    }
    for (const QString& indeks : order)
        if (!isNewestMovement(indeks, t, nrdok)) return false;
    for (const QString& indeks : order) {
        const double sum = posted[indeks];
        if (const std::optional<Product> p = findProduct(indeks); p && postedWithStock(t, sum, p->rodzaj))
            writeStock(indeks, p->stan - sum, p->zwrot, std::nullopt);
    }
    QSqlQuery& d = statement(Sql::DeleteDocument);
    bind(d, ":nrdok", nrdok);
    bind(d, ":typ", t);
    execute(d);
    for (const auto& [i, r] : removals) afterRemoval(r);
    tx.commit();
    return true;
}

void alignLotBalancesWithStock() {
    store::Transaction tx;
    store::exec(u"UPDATE tarn.historia SET stanpartii = stanpo"_s);
    relistOpenLots();
    tx.commit();
}

void renumberLedgerDocument(const QString& typ, const QString& oldNrdok, const QString& newNrdok) {
    store::exec(u"UPDATE tarn.historia SET nrdok = :new WHERE typ = :t AND nrdok = :old"_s,
                {{u":new"_s, newNrdok}, {u":t"_s, typ}, {u":old"_s, oldNrdok}});
}

void zeroStockBalances() { store::exec(u"UPDATE tarn.towary SET stan = 0"_s); }

QString ledgerProductsSql() {
    return u"SELECT indeks, tkod, nazwa FROM tarn.historia GROUP BY indeks, tkod, nazwa ORDER BY tkod, indeks"_s;
}

QString ledgerLotsSql() {
    return u"SELECT partia, indeks, tkod, nazwa FROM tarn.historia WHERE partia IS NOT NULL AND partia <> '' "
           "GROUP BY partia, indeks, tkod, nazwa ORDER BY tkod, partia"_s;
}

}  // namespace warehouse
