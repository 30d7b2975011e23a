/*
 * Handles internal releases, which are dok_ww headers with poz_ww lines. A ReleaseEntry collects
 * lines priced from the catalogue in memory, and saveRelease writes it in one transaction. A saved
 * release's lines are then edited in specyfikacja mode. Approval checks lots and stock and posts
 * WW ledger rows. New entries are valued by valueLine; saved ones are valued by
 * valueSpecyfikacjaLine, which rounds prices to 4 decimals. Lines are read and written through
 * lineRow's column map.
 */
#include "warehouse/release.h"
#include "store/row_map.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "catalog/special_prices.h"
#include "orders/standing_orders.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// An invalid date is bound as null. dateOf reads null back as an invalid date and keeps only the
// first 10 characters, the ISO date, of a stored value.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QDate dateOf(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }

// A release line, read by column name.
const store::RowMap<ReleaseLine>& lineRow() {
    using L = ReleaseLine;
    // Built once on first use, with `partia` trimmed when read. The order of the entries gives the
    // column list that insertLine's placeholders follow.
    static const store::RowMap<L> m{
        {"indeks_w", &L::indeks}, {"tkod", &L::tkod},      {"nazwa_w", &L::nazwa},    {"jm", &L::jm},
        {"sww", &L::sww},         {"vat", &L::vat},        {"ilosc_w", &L::iloscW},   {"zwrot", &L::zwrot},
        {"suma", &L::suma},       {"cena_j", &L::cenaJ},   {"cena_hb", &L::cenaHb},   {"cena_b", &L::cenaB},
        {"wrt_n", &L::wrtN},      {"wrt_b", &L::wrtB},     {"kwota_vat", &L::kwotaVat},
        {"partia", &L::partia, store::Trimmed},            {"stanpartii", &L::stanPartii}};
    return m;
}

void insertLine(qint64 numer, const ReleaseLine& l) {
    // The placeholders after :numer_d follow lineRow's order, so adding or moving an entry there
    // needs the same change here. Text is cut to 50, 4, 14 and 2 characters, and quantities go
    // through roundQuantity.
    store::exec(u"INSERT INTO tarn.poz_ww (numer_d, %1) VALUES (:numer_d, :indeks_w, :tkod, :nazwa_w, "
                ":jm, :sww, :vat, :ilosc_w, :zwrot, :suma, :cena_j, :cena_hb, :cena_b, :wrt_n, :wrt_b, :kwota_vat, "
                ":partia, :stanpartii)"_s.arg(lineRow().columns()),
                {{u":numer_d"_s, numer},
                 {u":indeks_w"_s, l.indeks},
                 {u":tkod"_s, l.tkod},
                 {u":nazwa_w"_s, l.nazwa.left(50)},
                 {u":jm"_s, l.jm.left(4)},
                 {u":sww"_s, l.sww.left(14)},
                 {u":vat"_s, l.vat.left(2)},
                 {u":ilosc_w"_s, roundQuantity(l.iloscW)},
                 {u":zwrot"_s, roundQuantity(l.zwrot)},
                 {u":suma"_s, roundQuantity(l.suma)},
                 {u":cena_j"_s, l.cenaJ},
                 {u":cena_hb"_s, l.cenaHb},
                 {u":cena_b"_s, l.cenaB},
                 {u":wrt_n"_s, l.wrtN},
                 {u":wrt_b"_s, l.wrtB},
                 {u":kwota_vat"_s, l.kwotaVat},
                 {u":partia"_s, l.partia},
                 {u":stanpartii"_s, roundQuantity(l.stanPartii)}});
}

void requireOpen(qint64 numer) {
    const std::optional<ReleaseHeader> h = readRelease(numer);
    // Refuses with kWWBrakDokumentu when no header with this number exists.
    if (!h) throw store::Refusal(kWWBrakDokumentu);
}

}  // namespace

// ---- lines ------------------------------------------------------------------------------------

double vatRate(const QString& vat) {
    // A code that is not a number, such as "ZW", gives rate 0, so the line carries no VAT and its
    // gross price equals its net price.
    bool ok = false;
    const double r = vat.trimmed().toDouble(&ok);
    return ok ? r : 0;
}

void valueLine(ReleaseLine& l) {
    const double rate = vatRate(l.vat);
    // For example, cena_j 10.00 at "23" gives cena_b 12.30. With suma 3, wrt_n is 30, wrt_b 36.9
    // and kwota_vat 6.9, taken from the net value. Neither value is rounded.
    l.cenaB = rate > 0 ? base::roundText(l.cenaJ + l.cenaJ * rate / 100, 2) : l.cenaJ;
    l.wrtN = l.suma * l.cenaJ;
    l.wrtB = l.suma * l.cenaB;
    l.kwotaVat = base::roundText(l.wrtN * rate / 100, 2);
}

void valueSpecyfikacjaLine(ReleaseLine& l) {
    const double rate = vatRate(l.vat);
    // Unlike valueLine, the net price itself is rounded to 4 decimals and stored back, and the
    // gross price is rounded to 4 decimals rather than 2.
    l.cenaJ = base::Zaokraglij(l.cenaJ, 4);
    l.cenaB = base::Zaokraglij(rate > 0 ? l.cenaJ + l.cenaJ * rate / 100 : l.cenaJ, 4);
    l.wrtN = l.suma * l.cenaJ;
    l.wrtB = l.suma * l.cenaB;
    l.kwotaVat = base::Zaokraglij(l.cenaJ * l.suma * rate / 100, 2);
}

ReleaseLine lineForProduct(qint64 kodK, const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, nazwa, rodzaj, jm, jm_z, sww, gr_pod, cena_ns, cena_sp "
                              "FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                              {{u":i"_s, indeks}});
    // When an indeks repeats in the catalogue, only its first row by id_w is used.
    if (!q.next()) throw store::Refusal(kWWBrakIndeksu);
    ReleaseLine l;
    l.indeks = q.value(0).toString();
    l.tkod = q.value(1).toString();
    l.nazwa = q.value(2).toString();
    // Products of kind "G" take their unit from jm_z; all others take it from jm.
    const bool finished = q.value(3).toString().trimmed().toUpper() == "G"_L1;
    l.jm = (finished ? q.value(5) : q.value(4)).toString();
    l.sww = q.value(6).toString();
    l.vat = q.value(7).toString();
    l.cenaJ = q.value(8).toDouble();
    l.cenaHb = q.value(9).toDouble();
    // A special price for this recipient and product replaces cena_ns, rounded to 3 decimals,
    // before the line is valued.
    if (const std::optional<double> special = catalog::specialPrice(kodK, l.indeks))
        l.cenaJ = base::Zaokraglij(*special, 3);
    valueLine(l);
    return l;
}

// ---- a new release ---------------------------------------------------------------------------

ReleaseEntry::ReleaseEntry(const QDate& workingDate) : dataW(workingDate) {}

void ReleaseEntry::acceptHeader() const {
    // A recipient code of 0 or below counts as no recipient chosen.
    if (kodK <= 0) throw store::Refusal(kWWOdbiorca, {}, kWWInformacja);
}

size_t ReleaseEntry::addProduct(const QString& indeks) {
    // An indeks may appear only once on an entry. The returned index is the new line's place, as
    // used by setQuantities and removeLine.
    for (const ReleaseLine& l : lines_)
        if (l.indeks == indeks) throw store::Refusal(kWWPozycjaJuzJest);
    lines_.push_back(lineForProduct(kodK, indeks));
    return lines_.size() - 1;
}

void ReleaseEntry::setQuantities(size_t i, double issued, double returned) {
    ReleaseLine& l = lines_.at(i);
    l.iloscW = issued;
    l.zwrot = returned;
    // For example, 10 issued and 2 returned give suma 8, and the line's money is recomputed at
    // that quantity.
    l.suma = issued - returned;
    valueLine(l);
}

void ReleaseEntry::removeLine(size_t i) {
    // An index past the end is ignored.
    if (i < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

double ReleaseEntry::grossTotal() const {
    double sum = 0;
    // The unrounded sum of suma × cena_b, the same figure as the lines' wrt_b added up.
    for (const ReleaseLine& l : lines_) sum += l.suma * l.cenaB;
    return sum;
}

int ReleaseEntry::fetchStandingOrders(const QString& table) {
    // The table must be one that orders::orderSetOfTable recognises before its name is put into
    // the SQL text.
    if (!orders::orderSetOfTable(table)) throw store::Refusal(kWWBladZamowien);
    // The table name comes from the fixed list of order tables, never from input.
    QSqlQuery q = store::exec(u"SELECT o.nr_towaru, o.ilosc, t.ile_jm FROM tarn.%1 o "
                              "JOIN tarn.towary t ON t.indeks = o.nr_towaru "
                              "WHERE o.nr_kontrah = :k ORDER BY o.id_w"_s.arg(table),
                              {{u":k"_s, kodK}});
    int rows = 0, added = 0;
    while (q.next()) {
        ++rows;
        const QString indeks = q.value(0).toString();
        bool present = false;
        // Products already on the entry are skipped; they are neither added twice nor have their
        // quantities summed.
        for (const ReleaseLine& l : lines_) present = present || l.indeks == indeks;
        if (present) continue;
        // ile_jm converts the ordered quantity into issued units, and 0 or below counts as 1. For
        // example, 3 ordered at ile_jm 12 give 36 issued.
        const double ileJm = q.value(2).toDouble() > 0 ? q.value(2).toDouble() : 1;
        ReleaseLine l = lineForProduct(kodK, indeks);
        l.iloscW = q.value(1).toDouble() * ileJm;
        l.zwrot = 0;
        l.suma = l.iloscW;
        valueLine(l);
        lines_.push_back(l);
        ++added;
    }
    // Only a table with no rows for this recipient is refused. If every row was already present, 0
    // is returned. orderTable is set only here, so saveRelease marks the last table fetched from.
    if (rows == 0) throw store::Refusal(kWWBrakZamowien, {}, u"Informacja !"_s);
    orderTable = table;
    return added;
}

// saveRelease draws its own number and does not take this one.
qint64 proposedReleaseNumber() { return base::proposeNumber(u"ww"_s); }

qint64 saveRelease(const ReleaseEntry& e) {
    e.acceptHeader();
    // Both checks run before the transaction opens, so a refusal writes nothing.
    if (e.lines().empty()) throw store::Refusal(kWWBrakPozycji, {}, kWWInformacja);
    store::Transaction tx;
    // A counter set back by hand would hand out a number in use: the next free one is taken.
    qint64 numer = base::drawNumber(u"ww"_s);
    while (readRelease(numer)) numer = base::drawNumber(u"ww"_s);
    // zatwierdz and przez start empty; readRelease treats anything other than "TAK" as not
    // approved.
    store::exec(u"INSERT INTO tarn.dok_ww (numer, kod_k, nazwa_k, data_w, zatwierdz, przez) "
                "VALUES (:numer, :kod_k, :nazwa_k, :data_w, '', '')"_s,
                {{u":numer"_s, numer},
                 {u":kod_k"_s, e.kodK},
                 {u":nazwa_k"_s, e.nazwaK.left(30)},
                 {u":data_w"_s, dateValue(e.dataW)}});
    for (const ReleaseLine& l : e.lines()) insertLine(numer, l);
    // When lines were taken from an order table, that recipient's rows there are marked dd 'PA'
    // and akc 'T' in the same transaction as the release.
    if (orders::orderSetOfTable(e.orderTable))
        store::exec(u"UPDATE tarn.%1 SET dd = 'PA', akc = 'T' WHERE nr_kontrah = :k"_s.arg(e.orderTable),
                    {{u":k"_s, e.kodK}});
    tx.commit();
    return numer;
}

// ---- saved releases --------------------------------------------------------------------------

std::optional<ReleaseHeader> readRelease(qint64 numer) {
    // If a number repeats, only the first header by id_w is read.
    QSqlQuery q = store::exec(u"SELECT numer, kod_k, nazwa_k, data_w, data_od, data_do, zatwierdz, przez, data_z "
                              "FROM tarn.dok_ww WHERE numer = :n ORDER BY id_w LIMIT 1"_s,
                              {{u":n"_s, numer}});
    if (!q.next()) return std::nullopt;
    ReleaseHeader h;
    h.numer = q.value(0).toLongLong();
    h.kodK = q.value(1).toLongLong();
    h.nazwaK = q.value(2).toString();
    h.dataW = dateOf(q.value(3));
    h.dataOd = dateOf(q.value(4));
    h.dataDo = dateOf(q.value(5));
    // The release counts as approved only when zatwierdz is "TAK", trimmed and in any case.
    h.zatwierdz = q.value(6).toString().trimmed().compare("TAK"_L1, Qt::CaseInsensitive) == 0;
    h.przez = q.value(7).toString();
    h.dataZ = dateOf(q.value(8));
    return h;
}

std::vector<ReleaseLine> readReleaseLines(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.poz_ww WHERE numer_d = :n ORDER BY id_w"_s.arg(lineRow().columns()),
                              {{u":n"_s, numer}});
    return lineRow().all(q);
}

void changeReleaseDate(qint64 numer, const QDate& dataW) {
    store::Transaction tx;
    // The existence check and the update run in the same transaction.
    if (!readRelease(numer)) throw store::Refusal(kWWBladAktualizacji);
    store::exec(u"UPDATE tarn.dok_ww SET data_w = :d WHERE numer = :n"_s,
                {{u":d"_s, dateValue(dataW)}, {u":n"_s, numer}});
    tx.commit();
}

void deleteRelease(qint64 numer) {
    store::Transaction tx;
    const std::optional<ReleaseHeader> h = readRelease(numer);
    if (!h) throw store::Refusal(kWWBrakDokumentu);
    // An approved release is refused; otherwise the lines are deleted before the header.
    if (h->zatwierdz) throw store::Refusal(kWWNieUsuwaj);
    store::exec(u"DELETE FROM tarn.poz_ww WHERE numer_d = :n"_s, {{u":n"_s, numer}});
    store::exec(u"DELETE FROM tarn.dok_ww WHERE numer = :n"_s, {{u":n"_s, numer}});
    tx.commit();
}

void addSpecyfikacjaLine(qint64 numer, ReleaseLine line) {
    store::Transaction tx;
    requireOpen(numer);
    if (store::scalar(u"SELECT 1 FROM tarn.poz_ww WHERE numer_d = :n AND indeks_w = :i LIMIT 1"_s,
                      {{u":n"_s, numer}, {u":i"_s, line.indeks}})
            .isValid())
        throw store::Refusal(kWWPozycjaJuzJest);
    // suma is recomputed from issued and returned, so whatever suma the caller passed is replaced.
    line.suma = line.iloscW - line.zwrot;
    valueSpecyfikacjaLine(line);
    insertLine(numer, line);
    tx.commit();
}

void changeSpecyfikacjaQuantities(qint64 numer, const QString& indeks, double issued, double returned) {
    store::Transaction tx;
    requireOpen(numer);
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.poz_ww WHERE numer_d = :n AND indeks_w = :i ORDER BY id_w LIMIT 1"_s
                                  .arg(lineRow().columns()),
                              {{u":n"_s, numer}, {u":i"_s, indeks}});
    // A line missing for this indeks is refused with kWWBrakIndeksu.
    std::optional<ReleaseLine> found = lineRow().one(q);
    if (!found) throw store::Refusal(kWWBrakIndeksu);
    ReleaseLine l = *found;
    l.iloscW = issued;
    l.zwrot = returned;
    l.suma = issued - returned;
    valueSpecyfikacjaLine(l);
    store::exec(u"UPDATE tarn.poz_ww SET ilosc_w = :w, zwrot = :z, suma = :s, cena_j = :cj, cena_b = :cb, "
                "wrt_n = :wn, wrt_b = :wb, kwota_vat = :kv WHERE numer_d = :n AND indeks_w = :i"_s,
                {{u":w"_s, roundQuantity(l.iloscW)},
                 {u":z"_s, roundQuantity(l.zwrot)},
                 {u":s"_s, roundQuantity(l.suma)},
                 {u":cj"_s, l.cenaJ},
                 {u":cb"_s, l.cenaB},
                 {u":wn"_s, l.wrtN},
                 {u":wb"_s, l.wrtB},
                 {u":kv"_s, l.kwotaVat},
                 {u":n"_s, numer},
                 {u":i"_s, indeks}});
    tx.commit();
}

void deleteSpecyfikacjaLine(qint64 numer, const QString& indeks) {
    // Deleting an indeks that is not on the release changes nothing.
    store::exec(u"DELETE FROM tarn.poz_ww WHERE numer_d = :n AND indeks_w = :i"_s,
                {{u":n"_s, numer}, {u":i"_s, indeks}});
}

// ---- approval -----------------------------------------------------------------------------

ReleaseApproval approveRelease(qint64 numer, const QString& przez, const QDate& workingDate) {
    store::Transaction tx;
    const std::optional<ReleaseHeader> h = readRelease(numer);
    // The missing and already-approved cases are returned as outcomes rather than thrown, and
    // nothing is written.
    if (!h) return {ReleaseApprovalOutcome::Missing, kWWBrakDokumentu, std::nullopt, 0};
    if (h->zatwierdz) return {ReleaseApprovalOutcome::AlreadyApproved, kWWJuzZatwierdzony, std::nullopt, 0};

    // The stock-controlled lines with their products as they stand inside this transaction; a line
    // whose product is gone from the catalogue is neither checked nor released.
    struct Controlled {
        ReleaseLine line;
        QString tkod, nazwa, rodzaj;
        double stan = 0;
    };
    std::vector<Controlled> controlled;
    for (const ReleaseLine& l : readReleaseLines(numer)) {
        QSqlQuery q = store::exec(u"SELECT tkod, nazwa, rodzaj, stany, stan FROM tarn.towary WHERE indeks = :i "
                                  "ORDER BY id_w LIMIT 1"_s,
                                  {{u":i"_s, l.indeks}});
        // Lines whose product has stany other than "TAK" are left out of the lot check, the stock
        // check and the posting.
        if (!q.next() || q.value(3).toString().trimmed().compare("TAK"_L1, Qt::CaseInsensitive) != 0) continue;
        controlled.push_back({l, q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed().toUpper(),
                              q.value(4).toDouble()});
    }
    // A raw material names a lot whose balance now covers the line: a lot agreed earlier and
    // consumed since then counts as missing and is agreed again.
    for (const Controlled& c : controlled) {
        if (c.rodzaj != "S"_L1) continue;
        const ReleaseLine& l = c.line;
        // For example, a raw-material line of 5 whose lot has 3 left asks for a lot agreement, and
        // a line with no lot always asks. Only the first such line is returned per call, before
        // any stock check.
        if (!l.partia.isEmpty() && roundQuantity(stanPartii(l.indeks, l.partia)) >= roundQuantity(l.suma)) continue;
        LotAgreementRequest lot;
        lot.dokument = LotAgreementDocument::InternalRelease;
        lot.numer = numer;
        lot.indeks = l.indeks;
        lot.tkod = c.tkod;
        lot.nazwa = c.nazwa;
        lot.ilosc = l.suma;
        lot.stan = c.stan;
        return {ReleaseApprovalOutcome::LotNeeded, kWWSurowiec, lot, 0};
    }
    // Each controlled line's suma is compared with its product's stan as read above, both rounded
    // by roundQuantity; the first shortfall stops approval with nothing written.
    for (const Controlled& c : controlled)
        if (roundQuantity(c.line.suma) > roundQuantity(c.stan))
            return {ReleaseApprovalOutcome::StockShort, kWWBrakStanu, std::nullopt, 0};

    ReleaseApproval r;
    for (const Controlled& c : controlled) {
        Movement m;
        m.typ = typ::WW;
        m.indeks = c.line.indeks;
        m.nrdok = QString::number(numer);
        m.partia = c.line.partia;
        // A release posts the negative of suma, with the returned quantity alongside. ledgerRows
        // counts only the movements that postMovement reports as written.
        m.ilosc = -c.line.suma;
        m.zwrot = c.line.zwrot;
        m.data = workingDate;
        if (postMovement(m).written) ++r.ledgerRows;
    }
    // The header is marked approved in the same transaction as the movements, with przez cut to 50
    // characters and the working date.
    store::exec(u"UPDATE tarn.dok_ww SET zatwierdz = 'TAK', przez = :przez, data_z = :data_z WHERE numer = :n"_s,
                {{u":przez"_s, przez.left(50)}, {u":data_z"_s, dateValue(workingDate)}, {u":n"_s, numer}});
    tx.commit();
    return r;
}

QString releaseListSql() {
    return u"SELECT numer, kod_k, nazwa_k, data_w, zatwierdz, przez, data_z FROM tarn.dok_ww ORDER BY numer DESC"_s;
}

QString releaseLinesSql() {
    return u"SELECT indeks_w, tkod, nazwa_w, ilosc_w, zwrot, suma, cena_b, wrt_b, partia FROM tarn.poz_ww "
           "WHERE numer_d = :n ORDER BY id_w"_s;
}

}  // namespace warehouse
