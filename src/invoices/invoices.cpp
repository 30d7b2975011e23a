/*
 * Saves, reads, changes, deletes, corrects, copies and checks sales invoices and their
 * corrections, kept as headers in tarn.dok_fakt, lines in tarn.poz_fakt and claimed delivery notes
 * in tarn.dok_fakt_dd. Headers and lines are read through fixed column lists whose order must
 * match headerOf and lineOf, and are written through named placeholders built from the same lists.
 * Each document's stock movements live in tarn.historia under a key of ledgerType (FA or FK) and
 * ledgerNumber (numer/issue year). saveInvoice, copyInvoices and deleteInvoice post or take back
 * those movements in the same store::Transaction as the rows, and checkConsistency recomputes
 * totals and expected movements from the lines to compare them with what is stored.
 */
#include "invoices/invoices.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "documents/row_keys.h"
#include "invoices/ksef_store.h"
#include "invoices/money.h"
#include "store/connection.h"
#include "store/other_year.h"
#include "store/transaction.h"
#include "delivery/notes.h"
#include "warehouse/ledger.h"
#include "warehouse/ledger_check.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace invoices {

namespace {

// Turns the UTF-8 message constants into QString for store::Refusal and the returned refusal
// texts.
QString msg(const char* utf8) { return QString::fromUtf8(utf8); }
// fa() and kor() give the two korekta values that tell an invoice from a correction; every query
// filtering on korekta binds one of them.
QString fa() { return QString::fromLatin1(kKindInvoice); }
QString kor() { return QString::fromLatin1(kKindCorrection); }
// An invalid date is bound as a null QVariant, so the column gets NULL; a valid one goes as ISO
// yyyy-MM-dd text.
QVariant date(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
// Only the first 10 characters are parsed, so a stored value that carries a time part still reads
// as its date.
QDate dateOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

// headerOf reads these columns by position, so adding or moving one needs the same change there
// and in headerParams, whose keys must equal ":" plus each name here for insertHeader's statement.
const QString kHeaderColumns =
    u"id_w, numer, nr_str, nrdlasep, separator, korekta, oryginal, jestdok, nr_kontr, nzw_kontr, nzw_kontr2, nip, "
    "kkod, bid, bkod, data_w, data_r, data_s1, data_s2, termin, ile_dni, sposob, transport, rabat, opc_rabat, pl_dd, "
    "wartosc, wplacono, wplata_dd, nt22, nt07, nt05, nt03, nt00, ntzw, ntn, vat22, vat7, vat5, vat3, info, info2, "
    "eksport"_s;
// lineOf reads these by position too; insertLines appends nr_fa and korekta after them, and
// checkConsistency expects those two right after the last column of this list.
const QString kLineColumns =
    u"id_w, nr_towar, nzw_towar, sww, jm, ilosc, cena_j, cena_kat, vat, wrt_netto, kwota_vat, wrt_brutto, rodzaj, "
    "zwrot, tskrot, typd, partia"_s;

// Each call of v returns the next column and advances the index, so the statements must stay in
// kHeaderColumns order. netto is not a column: it is rebuilt as the sum of the seven net buckets
// rounded to 2 places, e.g. nt22 100 and nt07 50 give netto 150.
InvoiceHeader headerOf(const QSqlQuery& q) {
    InvoiceHeader h;
    int i = 0;
    auto v = [&]() { return q.value(i++); };
    h.rowKey = v().toLongLong();
    h.numer = v().toLongLong();
    h.nrStr = v().toString();
    h.nrdlasep = v().toLongLong();
    h.separator = v().toString();
    // Trimmed so comparisons with fa() and kor() do not depend on padding stored in the column.
    h.korekta = v().toString().trimmed();
    h.oryginal = v().toString();
    h.jestdok = v().toInt();
    h.nrKontr = v().toLongLong();
    h.nzwKontr = v().toString();
    h.nzwKontr2 = v().toString();
    h.nip = v().toString();
    h.kkod = v().toString();
    h.bid = v().toLongLong();
    h.bkod = v().toString();
    h.dataW = dateOf(v());
    h.dataR = dateOf(v());
    h.dataS1 = dateOf(v());
    h.dataS2 = dateOf(v());
    h.termin = dateOf(v());
    h.ileDni = v().toInt();
    h.sposob = v().toInt();
    h.transport = v().toInt();
    h.rabat = v().toDouble();
    h.opcRabat = v().toInt();
    h.plDd = v().toInt() != 0;
    h.totals.wartosc = v().toDouble();
    h.wplacono = v().toDouble();
    h.wplataDd = v().toDouble();
    h.totals.nt22 = v().toDouble();
    h.totals.nt07 = v().toDouble();
    h.totals.nt05 = v().toDouble();
    h.totals.nt03 = v().toDouble();
    h.totals.nt00 = v().toDouble();
    h.totals.ntzw = v().toDouble();
    h.totals.ntn = v().toDouble();
    h.totals.vat22 = v().toDouble();
    h.totals.vat7 = v().toDouble();
    h.totals.vat5 = v().toDouble();
    h.totals.vat3 = v().toDouble();
    h.info = v().toString();
    h.info2 = v().toString();
    h.eksport = v().toString();
    const VatTotals& t = h.totals;
    h.totals.netto = base::Zaokraglij(t.nt22 + t.nt07 + t.nt05 + t.nt03 + t.nt00 + t.ntzw + t.ntn, 2);
    return h;
}

// Same positional reading as headerOf, in kLineColumns order; typd is trimmed for the same
// comparison reason as korekta.
InvoiceLine lineOf(const QSqlQuery& q) {
    InvoiceLine l;
    int i = 0;
    auto v = [&]() { return q.value(i++); };
    l.rowKey = v().toLongLong();
    l.nrTowar = v().toString();
    l.nzwTowar = v().toString();
    l.sww = v().toString();
    l.jm = v().toString();
    l.ilosc = v().toDouble();
    l.cenaJ = v().toDouble();
    l.cenaKat = v().toDouble();
    l.vat = v().toString();
    l.wrtNetto = v().toDouble();
    l.kwotaVat = v().toDouble();
    l.wrtBrutto = v().toDouble();
    l.rodzaj = v().toString();
    l.zwrot = v().toDouble();
    l.tskrot = v().toString();
    l.typd = v().toString().trimmed();
    l.partia = v().toString();
    return l;
}

// Keeps only price, quantity and VAT rate, the inputs invoiceTotals, correctionTotals and
// lineFigures work from.
std::vector<MoneyLine> moneyOf(const std::vector<InvoiceLine>& lines) {
    std::vector<MoneyLine> out;
    for (const InvoiceLine& l : lines) out.push_back({l.cenaJ, l.ilosc, l.vat});
    return out;
}

// Starts from base::totalsParams for the amount columns and adds the rest; netto is left out
// because kHeaderColumns has no such column.
QVariantMap headerParams(const InvoiceHeader& h) {
    QVariantMap p = base::totalsParams(h.totals);
    p.insert(u":id_w"_s, h.rowKey);
    p.insert(u":numer"_s, h.numer);
    p.insert(u":nr_str"_s, h.nrStr);
    p.insert(u":nrdlasep"_s, h.nrdlasep);
    p.insert(u":separator"_s, h.separator);
    p.insert(u":korekta"_s, h.korekta);
    p.insert(u":oryginal"_s, h.oryginal);
    p.insert(u":jestdok"_s, h.jestdok);
    p.insert(u":nr_kontr"_s, h.nrKontr);
    p.insert(u":nzw_kontr"_s, h.nzwKontr);
    p.insert(u":nzw_kontr2"_s, h.nzwKontr2);
    p.insert(u":nip"_s, h.nip);
    p.insert(u":kkod"_s, h.kkod);
    p.insert(u":bid"_s, h.bid);
    p.insert(u":bkod"_s, h.bkod);
    p.insert(u":data_w"_s, date(h.dataW));
    p.insert(u":data_r"_s, date(h.dataR));
    p.insert(u":data_s1"_s, date(h.dataS1));
    p.insert(u":data_s2"_s, date(h.dataS2));
    p.insert(u":termin"_s, date(h.termin));
    p.insert(u":ile_dni"_s, h.ileDni);
    p.insert(u":sposob"_s, h.sposob);
    p.insert(u":transport"_s, h.transport);
    p.insert(u":rabat"_s, h.rabat);
    p.insert(u":opc_rabat"_s, h.opcRabat);
    p.insert(u":pl_dd"_s, h.plDd ? 1 : 0);
    p.insert(u":wplacono"_s, h.wplacono);
    p.insert(u":wplata_dd"_s, h.wplataDd);
    p.insert(u":info"_s, h.info);
    p.insert(u":info2"_s, h.info2);
    p.insert(u":eksport"_s, h.eksport);
    return p;
}

// Turns "id_w, numer" into ":id_w, :numer"; the split needs exactly ", " between names, as both
// column lists have.
QString placeholders(const QString& columns) {
    QStringList out;
    for (const QString& c : columns.split(u", "_s)) out << u":"_s + c;
    return out.join(u", "_s);
}

// The row is stored under h.rowKey, which the caller has already drawn or kept from the stored
// header.
void insertHeader(const InvoiceHeader& h) {
    store::exec(u"INSERT INTO tarn.dok_fakt ("_s + kHeaderColumns + u") VALUES ("_s + placeholders(kHeaderColumns) + u")"_s,
                headerParams(h));
}

// The statement is prepared once and run per line. Each line gets a fresh key from RowKeys and the
// key is written back into the caller's vector, so afterwards the lines carry their stored ids.
void insertLines(qint64 numer, const QString& korekta, std::vector<InvoiceLine>& lines) {
    documents::RowKeys keys(u"tarn.poz_fakt"_s);
    const QString cols = kLineColumns + u", nr_fa, korekta"_s;
    QSqlQuery q = store::prepare(u"INSERT INTO tarn.poz_fakt ("_s + cols + u") VALUES ("_s + placeholders(cols) + u")"_s);
    for (InvoiceLine& l : lines) {
        l.rowKey = keys.next();
        store::run(q, {{u":id_w"_s, l.rowKey}, {u":nr_towar"_s, l.nrTowar}, {u":nzw_towar"_s, l.nzwTowar},
                       {u":sww"_s, l.sww}, {u":jm"_s, l.jm}, {u":ilosc"_s, l.ilosc}, {u":cena_j"_s, l.cenaJ},
                       {u":cena_kat"_s, l.cenaKat}, {u":vat"_s, l.vat}, {u":wrt_netto"_s, l.wrtNetto},
                       {u":kwota_vat"_s, l.kwotaVat}, {u":wrt_brutto"_s, l.wrtBrutto}, {u":rodzaj"_s, l.rodzaj},
                       {u":zwrot"_s, l.zwrot}, {u":tskrot"_s, l.tskrot}, {u":typd"_s, l.typd},
                       {u":partia"_s, l.partia}, {u":nr_fa"_s, numer}, {u":korekta"_s, korekta}});
    }
}

// controlled is true when towary.stany reads TAK (spaces and case ignored); stan is the product's
// current stock.
struct ProductState {
    bool controlled = false;
    double stan = 0;
};
// An unknown product gives the defaults: not controlled, stock 0, so its lines never post.
ProductState productState(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT stany, stan FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}});
    if (!q.next()) return {};
    return {q.value(0).toString().trimmed().toUpper() == u"TAK"_s, q.value(1).toDouble()};
}

// Whether a line of this document moves stock at all.
bool postsStock(const InvoiceLine& l) { return !l.fromNotes() && productState(l.nrTowar).controlled; }

// The quantity already posted for one product under one document key, with COALESCE giving 0 when
// there are no rows.
double ledgerSum(const QString& typ, const QString& nrdok, const QString& indeks) {
    return store::scalar(u"SELECT COALESCE(SUM(ilosc), 0) FROM tarn.historia WHERE typ = :t AND nrdok = :n AND indeks = :i"_s,
                         {{u":t"_s, typ}, {u":n"_s, nrdok}, {u":i"_s, indeks}})
        .toDouble();
}

// What a document's stock-posting lines should have moved, by product: an invoice takes its
// quantities out (-ilosc); a correction puts back original - corrected.
// `controlled` caches which products are kept in stock (filled as products are met).
std::map<QString, double> expectedMovement(const std::vector<InvoiceLine>& lines, const std::vector<InvoiceLine>* original,
                                           std::map<QString, bool>& controlled) {
    std::map<QString, double> out;
    // Lines taken from notes never count; each product's control flag is read once and then served
    // from the shared cache.
    auto kept = [&](const InvoiceLine& l) {
        if (l.fromNotes()) return false;
        auto it = controlled.find(l.nrTowar);
        if (it == controlled.end()) it = controlled.emplace(l.nrTowar, productState(l.nrTowar).controlled).first;
        return it->second;
    };
    // Invoice: a line of 5 pieces gives -5. Correction: original 5 and corrected 3 give +5 - 3 =
    // +2, so 2 come back. Products whose changes cancel stay in the map with 0.
    if (!original) {
        for (const InvoiceLine& l : lines)
            if (kept(l)) out[l.nrTowar] -= l.ilosc;
    } else {
        for (const InvoiceLine& l : *original)
            if (kept(l)) out[l.nrTowar] += l.ilosc;
        for (const InvoiceLine& l : lines)
            if (kept(l)) out[l.nrTowar] -= l.ilosc;
    }
    return out;
}

// Posts the stock of an invoice's or correction's lines: for every product whose lines changed,
// its earlier rows of this document are taken back (last-movement rule) and the product's
// lines posted again from their current quantities. Runs inside the caller's transaction.
void postStock(const QString& typ, const QString& nrdok, const QDate& data, const std::vector<InvoiceLine>& lines,
               const std::vector<InvoiceLine>& removed, const std::vector<InvoiceLine>* original) {
    // Only products with a changed line (zmiany) or a removed line are reposted; the rows of other
    // products stay as they are.
    std::set<QString> touched;
    for (const InvoiceLine& l : lines)
        if (l.zmiany && postsStock(l)) touched.insert(l.nrTowar);
    for (const InvoiceLine& l : removed)
        if (postsStock(l)) touched.insert(l.nrTowar);
    if (touched.empty()) return;
    std::map<QString, bool> controlled;
    // Expected movement covers all lines, not only touched ones, so the stock check below sees
    // each product's whole quantity.
    const std::map<QString, double> expected = expectedMovement(lines, original, controlled);
    // Checks first, so a refusal leaves nothing half-done inside the savepoints.
    for (const QString& indeks : touched) {
        // A product that already has rows of this document is refused unless this document holds
        // its newest movement; a product without such rows passes.
        if (!warehouse::productsOfDocument(typ, nrdok).contains(indeks) || warehouse::isNewestMovement(indeks, typ, nrdok)) {
        } else {
            throw store::Refusal(warehouse::kOdmowaPozycjiFaktury);
        }
        // stan already includes what this document posted, so that is taken out before the new
        // quantity is applied. E.g. stan 10, posted -4, want -7: 10 + 4 - 7 = 7, allowed; want -15
        // would give -1 and is refused. Movements into stock (want ≥ 0) are never refused here.
        const double posted = ledgerSum(typ, nrdok, indeks);
        const double want = expected.count(indeks) ? expected.at(indeks) : 0.0;
        const ProductState p = productState(indeks);
        if (want < 0 && p.stan - posted + want < -1e-9) throw store::Refusal(msg(kMsgBrakStanu));
    }
    // Only after every touched product passed its checks are the earlier rows taken back and new
    // ones posted; a failure still throws inside the caller's transaction.
    for (const QString& indeks : touched) {
        if (!warehouse::reversePosition(typ, nrdok, indeks)) throw store::Refusal(warehouse::kOdmowaPozycjiFaktury);
        if (!original) {
            for (const InvoiceLine& l : lines) {
                // Each line posts its own movement with its lot, so two lines of one product and
                // lot give two rows; zero quantities and lines from notes post nothing.
                if (l.nrTowar != indeks || l.fromNotes() || l.ilosc == 0) continue;
                warehouse::Movement m;
                m.typ = typ;
                m.indeks = indeks;
                m.nrdok = nrdok;
                m.partia = l.partia.trimmed();
                m.ilosc = -l.ilosc;
                m.data = data;
                warehouse::postMovement(m);
            }
        } else {
            // A correction posts each line's change only, against the lot of the line.
            std::map<QString, double> byLot;
            // E.g. original lot A 5; corrected lot A 3 and lot B 1: A gets +2 and B gets -1.
            // Changes under 1e-9 post nothing.
            for (const InvoiceLine& l : *original)
                if (l.nrTowar == indeks && !l.fromNotes()) byLot[l.partia.trimmed()] += l.ilosc;
            for (const InvoiceLine& l : lines)
                if (l.nrTowar == indeks && !l.fromNotes()) byLot[l.partia.trimmed()] -= l.ilosc;
            for (const auto& [partia, change] : byLot) {
                if (std::abs(change) < 1e-9) continue;
                warehouse::Movement m;
                m.typ = typ;
                m.indeks = indeks;
                m.nrdok = nrdok;
                m.partia = partia;
                m.ilosc = change;
                m.data = data;
                warehouse::postMovement(m);
            }
        }
    }
}

// schema lets the same query read another year's attached database by its alias; no row gives
// nullopt.
std::optional<InvoiceHeader> headerFrom(const QString& schema, qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT "_s + kHeaderColumns + u" FROM "_s + schema +
                                  u".dok_fakt WHERE numer = :n AND korekta = :k"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta}});
    if (!q.next()) return std::nullopt;
    return headerOf(q);
}

// Lines come back in id_w order, the order insertLines stored them.
std::vector<InvoiceLine> linesFrom(const QString& schema, qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT "_s + kLineColumns + u" FROM "_s + schema +
                                  u".poz_fakt WHERE nr_fa = :n AND korekta = :k ORDER BY id_w"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta}});
    std::vector<InvoiceLine> out;
    while (q.next()) out.push_back(lineOf(q));
    return out;
}

// Finds the invoice (never a correction) with this printed number in the current year, then loads
// its full header; nullopt when none.
std::optional<InvoiceHeader> invoiceByNrStr(const QString& nrStr) {
    const QVariant n = store::scalar(u"SELECT numer FROM tarn.dok_fakt WHERE nr_str = :s AND korekta = :k"_s,
                                     {{u":s"_s, nrStr}, {u":k"_s, fa()}});
    if (!n.isValid()) return std::nullopt;
    return loadHeader(n.toLongLong(), fa());
}

// Counts corrections whose oryginal names nrStr; exceptNumer leaves out one correction, as
// deleteInvoice needs when it deletes that correction.
bool correctionExists(const QString& nrStr, qint64 exceptNumer = 0) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.dok_fakt WHERE korekta = :k AND oryginal = :o AND numer <> :n"_s,
                         {{u":k"_s, kor()}, {u":o"_s, nrStr}, {u":n"_s, exceptNumer}})
               .toLongLong() > 0;
}

}  // namespace

// ---- ledger key -------------------------------------------------------------------------------

QString ledgerType(const QString& korekta) {
    // korekta is trimmed before the comparison, so a padded correction marker still maps to FK.
    return korekta.trimmed() == kor() ? warehouse::typ::FK : warehouse::typ::FA;
}
// Numer 57 issued in year 2023 gives "57/2023"; a change of the issue year changes the key, so
// callers move the ledger rows with renumberLedgerDocument.
QString ledgerNumber(qint64 numer, const QDate& dataW) { return u"%1/%2"_s.arg(numer).arg(dataW.year()); }
QString ledgerNumber(const InvoiceHeader& h) { return ledgerNumber(h.numer, h.dataW); }

// ---- reading ----------------------------------------------------------------------------------

std::optional<InvoiceHeader> loadHeader(qint64 numer, const QString& korekta) { return headerFrom(u"tarn"_s, numer, korekta); }
std::vector<InvoiceLine> loadLines(qint64 numer, const QString& korekta) { return linesFrom(u"tarn"_s, numer, korekta); }

// Reads header and lines from the given schema; no header gives nullopt without reading lines.
std::optional<Invoice> loadInvoiceFrom(const QString& alias, qint64 numer, const QString& korekta) {
    std::optional<InvoiceHeader> h = headerFrom(alias, numer, korekta);
    if (!h) return std::nullopt;
    return Invoice{*h, linesFrom(alias, numer, korekta)};
}
std::optional<Invoice> loadInvoice(qint64 numer, const QString& korekta) { return loadInvoiceFrom(u"tarn"_s, numer, korekta); }

// Each claimed note with what it had paid before the claim, which releaseNoteFromInvoice gets back
// when the claim is dropped.
std::vector<TakenNote> claimedNotes(qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT nr_dowodu, wplacono FROM tarn.dok_fakt_dd WHERE nr_fa = :n AND korekta = :k ORDER BY id_w"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta}});
    std::vector<TakenNote> out;
    while (q.next()) {
        TakenNote n;
        n.numer = q.value(0).toLongLong();
        n.wplaconoBefore = q.value(1).toDouble();
        out.push_back(n);
    }
    return out;
}

// ---- saving -----------------------------------------------------------------------------------

SaveResult saveInvoice(InvoiceEntry& entry) {
    // Order matters: checks, then the line split and totals, then within one transaction numbering
    // or reloading, stock, rows and notes; an earlier year's mark comes only after the commit.
    entry.checkSavable();
    Invoice& inv = entry.invoice();
    const bool correction = entry.isCorrection();
    const bool isNew = entry.isNew();
    if (correction && entry.original().header.numer == 0) throw store::Refusal(msg(kMsgBrakOryginalu));
    SaveResult result;

    std::vector<InvoiceLine> lines;
    // Lines that leave the document: deleted on screen, dropped at 0, set aside as returns. Their
    // earlier postings are taken back.
    std::vector<InvoiceLine> leaving = entry.removedLines();
    // Lines are copied by value, so inv.lines stays untouched until the save succeeds. On an
    // invoice a quantity of 0 or less leaves the document, and a negative one is also reported in
    // result.returns; corrections keep such lines.
    for (InvoiceLine l : inv.lines) {
        if (l.typd.trimmed().isEmpty()) l.typd = QString::fromLatin1(kOriginInvoice);
        if (!correction && l.ilosc <= 0) {
            if (l.ilosc < 0) result.returns.push_back(l);
            leaving.push_back(l);
            continue;
        }
        lines.push_back(l);
    }
    // Nothing left to save is refused before the transaction starts.
    if (lines.empty()) throw store::Refusal(msg(kMsgBrakPozycjiZapis), {}, msg(kTitleInformacja));

    InvoiceHeader h = inv.header;
    const InvoiceSettings& s = entry.settings();
    // Totals are always recomputed from the kept lines; a correction's totals are the difference
    // between the original's lines and the corrected ones.
    h.totals = correction ? correctionTotals(moneyOf(entry.original().lines), moneyOf(lines), s.cenysp, s.vvat)
                          : invoiceTotals(moneyOf(lines), s.cenysp, s.vvat);
    h.korekta = correction ? kor() : fa();
    // A missing dataR takes the issue date.
    if (!h.dataR.isValid()) h.dataR = h.dataW;
    {
        store::Transaction tx;
        std::optional<InvoiceHeader> stored;
        if (isNew) {
            // A new document draws its numer from the "korekta" or "fa" counter and its printed
            // number from the series and issue date; an empty separator from the draw keeps the
            // entry's own.
            h.numer = base::drawNumber(correction ? u"korekta"_s : u"fa"_s);
            const base::InvoiceNumber n = base::drawInvoiceNumber(h.korekta, h.separator, h.dataW);
            h.nrStr = n.nrStr;
            h.separator = n.separator.isEmpty() ? h.separator : n.separator;
            h.nrdlasep = n.nrdlasep;
            h.rowKey = documents::RowKeys(u"tarn.dok_fakt"_s).next();
        } else {
            // An edited document must still exist; its row key, printed number, correction mark
            // and export mark are kept from the stored row, so the entry cannot change them.
            stored = loadHeader(h.numer, h.korekta);
            if (!stored) throw store::Refusal(msg(kMsgBrakDokumentu));
            // An e-invoice issued in the national system is changed only by a correction; the XML
            // of one not yet issued no longer describes the document.
            ksef::refuseIfFrozen(h.numer, h.korekta);
            ksef::forgetXml(h.numer, h.korekta);
            h.rowKey = stored->rowKey;
            h.nrStr = stored->nrStr;
            h.jestdok = stored->jestdok;
            h.eksport = stored->eksport;
            // Payments registered meanwhile stay; only a change of what the notes paid is added.
            h.wplacono = base::Zaokraglij(stored->wplacono + (h.wplataDd - stored->wplataDd), 2);
            const QString oldKey = ledgerNumber(*stored), newKey = ledgerNumber(h);
            // The rows move to the new key before postStock, so postStock finds and takes back
            // this document's earlier rows under the key it uses.
            if (oldKey != newKey)
                warehouse::renumberLedgerDocument(ledgerType(h.korekta), oldKey, newKey);
        }
        const QString typ = ledgerType(h.korekta);
        const QString nrdok = ledgerNumber(h);
        // Stock is posted before the rows are rewritten; a correction passes the original's lines
        // so only the change against them moves stock.
        postStock(typ, nrdok, h.dataW, lines, leaving, correction ? &entry.original().lines : nullptr);

        if (isNew) {
            insertHeader(h);
        } else {
            // The header is replaced under the same row key; all lines are deleted and reinserted
            // with fresh keys.
            store::exec(u"DELETE FROM tarn.dok_fakt WHERE id_w = :id"_s, {{u":id"_s, h.rowKey}});
            insertHeader(h);
            store::exec(u"DELETE FROM tarn.poz_fakt WHERE nr_fa = :n AND korekta = :k"_s,
                        {{u":n"_s, h.numer}, {u":k"_s, h.korekta}});
        }
        insertLines(h.numer, h.korekta, lines);
        // The product's GTU code travels with the line, as the product was when the line was saved.
        store::exec(u"UPDATE tarn.poz_fakt SET gtu = (SELECT MAX(t.gtu) FROM tarn.towary t WHERE t.indeks = poz_fakt.nr_towar) "
                    "WHERE nr_fa = :n AND korekta = :k"_s,
                    {{u":n"_s, h.numer}, {u":k"_s, h.korekta}});
        // data_oryg is not in kHeaderColumns, so it is written by its own update.
        if (correction && entry.original().header.dataW.isValid())
            store::exec(u"UPDATE tarn.dok_fakt SET data_oryg = :d WHERE id_w = :id"_s,
                        {{u":d"_s, entry.original().header.dataW.toString(Qt::ISODate)}, {u":id"_s, h.rowKey}});

        // The notes are claimed only while no other invoice has claimed them.
        documents::RowKeys keys(u"tarn.dok_fakt_dd"_s);
        // When an edited invoice's note list was refilled, every claimed note not marked
        // ownAlready is released with its earlier payment restored and its claim row deleted.
        if (!isNew && entry.notesFilled()) {
            // Notes this invoice claimed that the new fill no longer takes are given up.
            std::set<qint64> kept;
            for (const TakenNote& n : entry.takenNotes())
                if (n.ownAlready) kept.insert(n.numer);
            for (const TakenNote& n : claimedNotes(h.numer, h.korekta)) {
                if (kept.count(n.numer)) continue;
                delivery::releaseNoteFromInvoice(n.numer, h.nrStr, n.wplaconoBefore);
                store::exec(u"DELETE FROM tarn.dok_fakt_dd WHERE nr_fa = :f AND korekta = :k AND nr_dowodu = :d"_s,
                            {{u":f"_s, h.numer}, {u":k"_s, h.korekta}, {u":d"_s, n.numer}});
            }
        }
        // A new claim needs a note that exists and is not yet invoiced (wystawiony NULL or 0); its
        // payment before the claim is stored so a later release can restore it, and a false result
        // from markNoteInvoiced refuses the same way.
        for (const TakenNote& n : entry.takenNotes()) {
            if (n.ownAlready) continue;
            const QVariant before = store::scalar(
                u"SELECT wplacono FROM tarn.dok_dowod WHERE numer = :n AND (wystawiony IS NULL OR wystawiony = 0)"_s,
                {{u":n"_s, n.numer}});
            if (!before.isValid()) throw store::Refusal(msg(kMsgNotaZafakturowana));
            if (!delivery::markNoteInvoiced(n.numer, h.nrStr)) throw store::Refusal(msg(kMsgNotaZafakturowana));
            store::exec(u"INSERT INTO tarn.dok_fakt_dd (id_w, nr_fa, korekta, nr_dowodu, wplacono) VALUES (:id, :f, :k, :d, :w)"_s,
                        {{u":id"_s, keys.next()}, {u":f"_s, h.numer}, {u":k"_s, h.korekta}, {u":d"_s, n.numer},
                         {u":w"_s, before.toDouble()}});
        }
        // An original in this year's database (originalYear 0) is marked as corrected in the same
        // transaction.
        if (correction && entry.originalYear() == 0)
            store::exec(u"UPDATE tarn.dok_fakt SET jestdok = 1 WHERE nr_str = :s AND korekta = :k"_s,
                        {{u":s"_s, h.oryginal}, {u":k"_s, fa()}});
        tx.commit();
    }
    // An original in an earlier year is marked only after the commit and only when no outer
    // transaction is active, as another year's database is opened outside one; a failed mark
    // returns false and leaves the save standing.
    if (correction && entry.originalYear() > 0 && !store::Transaction::active())
        markCorrectedInEarlierYear(entry.originalYear(), entry.original().header.numer);

    // Saved lines take roznica from their quantity, except correction lines from the document that
    // keep theirs; zmiany is cleared so the next save reposts only new changes.
    for (InvoiceLine& l : lines) {
        l.roznica = l.fromNotes() ? l.ilosc : (correction ? l.roznica : l.ilosc);
        l.zmiany = false;
    }
    // The entry now holds the saved header and only the kept lines, so lines that left the
    // document drop out of it.
    inv.header = h;
    inv.lines = lines;
    result.numer = h.numer;
    result.nrStr = h.nrStr;
    return result;
}

// Sets jestdok on the invoice of that number in another year's database; a missing year or any
// store::DbError gives false instead of an exception.
bool markCorrectedInEarlierYear(int year, qint64 numer, int jestdok) {
    try {
        store::OtherYear other(base::run().firma, year, true);
        if (!other.exists()) return false;
        store::exec(u"UPDATE "_s + other.alias() + u".dok_fakt SET jestdok = :j WHERE numer = :n AND korekta = :k"_s,
                    {{u":j"_s, jestdok}, {u":n"_s, numer}, {u":k"_s, fa()}});
        return true;
    } catch (const store::DbError&) {
        return false;
    }
}

std::optional<EarlierInvoice> findInEarlierYears(const QString& nrStr, int beforeYear) {
    // Looks back at most five years, nearest first: beforeYear 2024 checks 2023 down to 2019, and
    // the first year with that printed number wins.
    for (int year = beforeYear - 1; year >= beforeYear - 5; --year) {
        store::OtherYear other(base::run().firma, year);
        if (!other.exists()) continue;
        const QVariant n = store::scalar(u"SELECT numer FROM "_s + other.alias() +
                                             u".dok_fakt WHERE nr_str = :s AND korekta = :k"_s,
                                         {{u":s"_s, nrStr}, {u":k"_s, fa()}});
        if (n.isValid()) return EarlierInvoice{year, n.toLongLong()};
    }
    return std::nullopt;
}

// ---- register ---------------------------------------------------------------------------------


void changeHeader(qint64 numer, const QString& korekta, const HeaderChange& c) {
    // One transaction covers the check, the update and the ledger move, so a refusal from
    // renumberLedgerDocument or ksef leaves the header unchanged.
    store::Transaction tx;
    const std::optional<InvoiceHeader> h = loadHeader(numer, korekta);
    if (!h) throw store::Refusal(msg(kMsgBrakDokumentu));
    ksef::refuseIfFrozen(numer, korekta);
    ksef::forgetXml(numer, korekta);
    const QString oldKey = ledgerNumber(*h), newKey = ledgerNumber(numer, c.dataW);
    // data_r is always set to the new issue date.
    store::exec(u"UPDATE tarn.dok_fakt SET data_w = :w, data_r = :w, data_s1 = :s1, data_s2 = :s2, termin = :t, "
                "sposob = :sp, transport = :tr WHERE id_w = :id"_s,
                {{u":w"_s, date(c.dataW)}, {u":s1"_s, date(c.dataS1)}, {u":s2"_s, date(c.dataS2)},
                 {u":t"_s, date(c.termin)}, {u":sp"_s, c.sposob}, {u":tr"_s, c.transport}, {u":id"_s, h->rowKey}});
    if (oldKey != newKey)
        warehouse::renumberLedgerDocument(ledgerType(korekta), oldKey, newKey);
    tx.commit();
}

// ---- deleting ---------------------------------------------------------------------------------

QString deletionRefusal(qint64 numer, const QString& korekta) {
    // Checks run in this order and the first failing one's message is returned; an empty string
    // means the document may be deleted.
    const std::optional<InvoiceHeader> h = loadHeader(numer, korekta);
    if (!h) return msg(kMsgBrakDokumentu);
    if (const QString frozen = ksef::frozenRefusal(numer, korekta); !frozen.isEmpty()) return frozen;
    const QString stock = warehouse::checkSalesDocumentDeletion(ledgerType(korekta), ledgerNumber(*h));
    if (!stock.isEmpty()) return stock;
    // An invoice marked as corrected, or one that a correction here names, is kept.
    if (!h->isCorrection() && (h->jestdok != 0 || correctionExists(h->nrStr))) return msg(kMsgMaKorekte);
    // Payments are found in dok_trans by FKOR or FVAT and the printed number.
    const qint64 payments = store::scalar(u"SELECT COUNT(*) FROM tarn.dok_trans WHERE dtyp = :t AND dnumer = :n"_s,
                                          {{u":t"_s, h->isCorrection() ? u"FKOR"_s : u"FVAT"_s}, {u":n"_s, h->nrStr}})
                                .toLongLong();
    if (payments > 0) return msg(kMsgMaPlatnosc);
    return {};
}

void deleteInvoice(qint64 numer, const QString& korekta) {
    // The refusal check runs inside the deletion's transaction; as deletionRefusal returns a
    // message when the header is missing, loadHeader finds one here.
    store::Transaction tx;
    const QString refusal = deletionRefusal(numer, korekta);
    if (!refusal.isEmpty()) throw store::Refusal(refusal);
    const InvoiceHeader h = *loadHeader(numer, korekta);
    const QString typ = ledgerType(korekta), nrdok = ledgerNumber(h);
    // Every product this document posted is taken back; any that cannot be is refused and the
    // transaction does not commit.
    for (const QString& indeks : warehouse::productsOfDocument(typ, nrdok))
        if (!warehouse::reversePosition(typ, nrdok, indeks)) throw store::Refusal(warehouse::kOdmowaDokumentuSprzedazy);
    store::exec(u"DELETE FROM tarn.poz_fakt WHERE nr_fa = :n AND korekta = :k"_s, {{u":n"_s, numer}, {u":k"_s, korekta}});
    // An invoice frees its claimed notes with their earlier payments; a correction hands notes
    // linked to its "-KOR" number back to the original and recomputes the original's mark without
    // counting itself.
    if (!h.isCorrection()) {
        for (const TakenNote& n : claimedNotes(numer, korekta))
            delivery::releaseNoteFromInvoice(n.numer, h.nrStr, n.wplaconoBefore);
        // Notes of an invoice saved before the claim list existed: freed, their paid amount kept.
        delivery::releaseNotesOfInvoice(h.nrStr);
    } else {
        delivery::moveNotesToInvoice(h.nrStr + u"-KOR"_s, h.oryginal);
        store::exec(u"UPDATE tarn.dok_fakt SET jestdok = :j WHERE nr_str = :o AND korekta = :k"_s,
                    {{u":j"_s, correctionExists(h.oryginal, numer) ? 1 : 0}, {u":o"_s, h.oryginal}, {u":k"_s, fa()}});
    }
    store::exec(u"DELETE FROM tarn.dok_fakt_dd WHERE nr_fa = :n AND korekta = :k"_s, {{u":n"_s, numer}, {u":k"_s, korekta}});
    ksef::forgetXml(numer, korekta);
    store::exec(u"DELETE FROM tarn.dok_fakt WHERE id_w = :id"_s, {{u":id"_s, h.rowKey}});
    // Both flags are read before the commit, from the same transaction's view of the rows.
    const bool originalHere = !h.isCorrection() || invoiceByNrStr(h.oryginal).has_value();
    const bool otherCorrection = h.isCorrection() && correctionExists(h.oryginal, numer);
    tx.commit();
    // The corrected invoice of an earlier year learns that its correction is gone.
    // (Another year's database is attached only outside a transaction.)
    if (!originalHere && !otherCorrection && !store::Transaction::active()) {
        // findInEarlierYears looks up to five years before this document's issue year for the
        // original's printed number.
        try {
            if (const std::optional<EarlierInvoice> e = findInEarlierYears(h.oryginal, h.dataW.year()))
                markCorrectedInEarlierYear(e->year, e->numer, 0);
        } catch (const store::DbError&) {
            // The deletion stands; that year's mark is only informative.
        }
    }
}

// ---- corrections ------------------------------------------------------------------------------

CorrectionStart startCorrection(qint64 numer, const QString& korekta, const InvoiceSettings& settings,
                                const QDate& workingDate) {
    // A correction of a correction is refused both by the argument and by the stored header.
    if (korekta.trimmed() == kor()) throw store::Refusal(msg(kMsgKorektaKorekty));
    const std::optional<Invoice> inv = loadInvoice(numer, korekta);
    if (!inv) throw store::Refusal(msg(kMsgBrakDokumentu));
    if (inv->header.isCorrection()) throw store::Refusal(msg(kMsgKorektaKorekty));
    // Year 0 tells correctionOf that the original lives in this year's database; an already
    // corrected invoice only yields a warning, not a refusal.
    CorrectionStart s{InvoiceEntry::correctionOf(settings, *inv, 0, workingDate), {}};
    if (inv->header.jestdok != 0 || correctionExists(inv->header.nrStr)) s.warning = msg(kMsgMaKorekte);
    return s;
}

CorrectionStart startEarlierYearCorrection(int year, const QString& numberText, const InvoiceSettings& settings,
                                           const QDate& workingDate) {
    // The year's database must exist and the number must parse as a nonzero integer before the
    // invoice is looked up there.
    store::OtherYear other(base::run().firma, year);
    if (!other.exists()) throw store::Refusal(msg(kMsgBrakRoku), u"rok"_s);
    bool ok = false;
    const qint64 numer = numberText.trimmed().toLongLong(&ok);
    if (!ok || numer == 0) throw store::Refusal(msg(kMsgZlyNumer), u"numer"_s);
    const std::optional<Invoice> inv = loadInvoiceFrom(other.alias(), numer, fa());
    if (!inv) throw store::Refusal(msg(kMsgBrakNumeru), u"numer"_s);
    CorrectionStart s{InvoiceEntry::correctionOf(settings, *inv, year, workingDate), {}};
    // Only the stored jestdok of that year's invoice is checked for an earlier correction.
    if (inv->header.jestdok != 0) s.warning = msg(kMsgMaKorekte);
    return s;
}

// Each original line is paired with the first unused corrected line of the same product, the exact
// same price and the same trimmed lot; an unpaired original shows as removed (after 0), an
// unpaired corrected line as added (before 0).
std::vector<LineChangeFigures> correctionChanges(const std::vector<InvoiceLine>& original,
                                                 const std::vector<InvoiceLine>& corrected, bool cenysp) {
    std::vector<LineChangeFigures> out;
    std::vector<bool> used(corrected.size(), false);
    auto figures = [&](const InvoiceLine* before, const InvoiceLine* after) {
        // Descriptive fields come from the corrected line when there is one, else from the
        // original.
        const InvoiceLine& l = after ? *after : *before;
        LineChangeFigures f;
        f.nrTowar = l.nrTowar;
        f.nzwTowar = l.nzwTowar;
        f.jm = l.jm;
        f.vat = l.vat;
        f.partia = l.partia;
        f.cenaJ = l.cenaJ;
        const LineFigures a = before ? lineFigures({before->cenaJ, before->ilosc, before->vat}, cenysp) : LineFigures{};
        const LineFigures b = after ? lineFigures({after->cenaJ, after->ilosc, after->vat}, cenysp) : LineFigures{};
        f.iloscBefore = before ? before->ilosc : 0;
        f.iloscAfter = after ? after->ilosc : 0;
        // E.g. before 5 and after 3 give ilosc -2; net, VAT and gross are after minus before,
        // rounded to 2 places.
        f.ilosc = f.iloscAfter - f.iloscBefore;
        f.net = base::Zaokraglij(b.net - a.net, 2);
        f.vatAmount = base::Zaokraglij(b.vat - a.vat, 2);
        f.gross = base::Zaokraglij(b.gross - a.gross, 2);
        return f;
    };
    for (const InvoiceLine& o : original) {
        const InvoiceLine* match = nullptr;
        for (size_t i = 0; i < corrected.size(); ++i) {
            const InvoiceLine& c = corrected[i];
            if (!used[i] && c.nrTowar == o.nrTowar && c.cenaJ == o.cenaJ && c.partia.trimmed() == o.partia.trimmed()) {
                used[i] = true;
                match = &c;
                break;
            }
        }
        out.push_back(figures(&o, match));
    }
    for (size_t i = 0; i < corrected.size(); ++i)
        if (!used[i]) out.push_back(figures(nullptr, &corrected[i]));
    return out;
}

// ---- copying ----------------------------------------------------------------------------------

std::vector<CopySource> copySources() {
    // Only invoices are offered as sources, ordered by numer.
    QSqlQuery q = store::exec(u"SELECT numer, korekta, nr_str, data_w, nzw_kontr, nzw_kontr2, wartosc, nrdlasep "
                              "FROM tarn.dok_fakt WHERE korekta = :k ORDER BY numer"_s,
                              {{u":k"_s, fa()}});
    std::vector<CopySource> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString(), dateOf(q.value(3)),
                       q.value(4).toString(), q.value(5).toString(), q.value(6).toDouble(), q.value(7).toLongLong()});
    return out;
}

// Each source in from..to is copied in its own transaction; a store::DbError skips that copy, adds
// a message to failures and the loop goes on. to < from returns an empty result.
CopyResult copyInvoices(qint64 from, qint64 to, const QDate& workingDate) {
    CopyResult result;
    if (to < from) return result;
    const InvoiceSettings settings = InvoiceSettings::read();
    for (const CopySource& src : copySources()) {
        if (src.numer < from || src.numer > to) continue;
        try {
            store::Transaction tx;
            const std::optional<Invoice> inv = loadInvoice(src.numer, fa());
            if (!inv) throw store::DbError(u"Brak faktury numer: "_s + src.nrStr);
            InvoiceHeader h = inv->header;
            h.numer = base::drawNumber(u"fa"_s);
            const base::InvoiceNumber n = base::drawInvoiceNumber(fa(), settings.defaultSeries(), workingDate);
            h.nrStr = n.nrStr;
            h.separator = n.separator.isEmpty() ? settings.defaultSeries() : n.separator;
            h.nrdlasep = n.nrdlasep;
            // Every date becomes the working date and termin the working date plus ile_dni; links,
            // export mark, correction mark and payments are cleared, and no notes are claimed.
            h.dataW = h.dataS1 = h.dataS2 = h.dataR = workingDate;
            h.termin = workingDate.addDays(h.ileDni);
            h.oryginal.clear();
            h.eksport.clear();
            h.jestdok = 0;
            h.wplacono = 0;
            h.wplataDd = 0;
            h.rowKey = documents::RowKeys(u"tarn.dok_fakt"_s).next();
            std::vector<InvoiceLine> lines = inv->lines;
            for (InvoiceLine& l : lines) {
                // Every line counts as changed, so postStock posts each controlled product as for
                // a new invoice.
                l.zmiany = true;
                l.roznica = 0;
            }
            postStock(warehouse::typ::FA, ledgerNumber(h), workingDate, lines, {}, nullptr);
            insertHeader(h);
            insertLines(h.numer, fa(), lines);
            tx.commit();
            result.copied.push_back({h.numer, h.nrStr, {}});
        } catch (const store::DbError& e) {
            result.failures << u"Nie można skopiować faktury VAT nr: "_s + src.nrStr + u" z powodu: "_s + e.message();
        }
    }
    return result;
}

// ---- consistency ------------------------------------------------------------------------------

void checkConsistency(store::CheckReport& report) {
    // Gathers ksef problems, invoiced notes that name no invoice, then compares each document's
    // stored totals and ledger rows with what its lines give.
    const InvoiceSettings s = InvoiceSettings::read();
    for (const QString& problem : ksef::consistencyProblems()) report.add(problem);
    // Invoiced notes name an existing document.
    {
        QSqlQuery q = store::exec(
            u"SELECT d.numer, d.nr_fa FROM tarn.dok_dowod d WHERE d.wystawiony = 1 AND NOT EXISTS ("
            "SELECT 1 FROM tarn.dok_fakt f WHERE f.korekta = 'FA' AND f.nr_str = d.nr_fa)"_s);
        while (q.next())
            report.add(u"dok_dowod %1: zafakturowany dowód wskazuje nieistniejącą fakturę \"%2\""_s.arg(
                q.value(0).toLongLong()).arg(q.value(1).toString()));
    }
    // Every document, its lines and its ledger sums read at once.
    std::map<std::pair<qint64, QString>, Invoice> docs;
    // Lets a correction find its original by the printed number in oryginal.
    std::map<QString, qint64> invoiceByNumber;  // nr_str of an FA invoice -> numer
    {
        QSqlQuery q = store::exec(u"SELECT "_s + kHeaderColumns + u" FROM tarn.dok_fakt"_s);
        while (q.next()) {
            const InvoiceHeader h = headerOf(q);
            docs[{h.numer, h.korekta}].header = h;
            if (!h.isCorrection()) invoiceByNumber[h.nrStr] = h.numer;
        }
    }
    {
        QSqlQuery q = store::exec(u"SELECT "_s + kLineColumns + u", nr_fa, korekta FROM tarn.poz_fakt ORDER BY id_w"_s);
        // extra is the number of columns in kLineColumns (17 commas + 1... i.e. 17 names), so
        // nr_fa and korekta sit at positions 17 and 18; lines whose header is missing are ignored.
        const int extra = static_cast<int>(kLineColumns.count(u',')) + 1;
        while (q.next()) {
            auto it = docs.find({q.value(extra).toLongLong(), q.value(extra + 1).toString().trimmed()});
            if (it != docs.end()) it->second.lines.push_back(lineOf(q));
        }
    }
    std::map<std::pair<QString, QString>, std::map<QString, double>> ledger;  // (typ, nrdok) -> product -> sum
    std::map<std::pair<QString, QString>, qint64> lastRow;                     // (typ, nrdok) -> its newest row
    {
        // Per document key: the posted sum of each product and the newest history row id.
        QSqlQuery q = store::exec(u"SELECT typ, nrdok, indeks, SUM(ilosc), MAX(id) FROM tarn.historia WHERE typ IN ('FA', 'FK') "
                                  "GROUP BY typ, nrdok, indeks"_s);
        while (q.next()) {
            const std::pair<QString, QString> key{q.value(0).toString().trimmed(), q.value(1).toString()};
            ledger[key][q.value(2).toString()] = q.value(3).toDouble();
            // A key met for the first time starts at 0 before the max is taken.
            lastRow[key] = std::max(lastRow[key], q.value(4).toLongLong());
        }
    }
    // A product switched under stock control after an invoice was saved has no rows in it.
    const std::map<QString, warehouse::ControlStart> starts = warehouse::stockControlStarts();
    std::map<QString, bool> controlled;
    {
        QSqlQuery q = store::exec(u"SELECT indeks, stany FROM tarn.towary"_s);
        while (q.next()) controlled[q.value(0).toString()] = q.value(1).toString().trimmed().toUpper() == u"TAK"_s;
    }
    std::set<std::pair<QString, QString>> known;  // (typ, nrdok)
    // Totals match within half a cent.
    auto near = [](double a, double b) { return std::abs(a - b) < 0.005; };
    for (const auto& [key, inv] : docs) {
        const InvoiceHeader& h = inv.header;
        const bool correction = h.isCorrection();
        const Invoice* original = nullptr;
        if (correction)
            if (auto o = invoiceByNumber.find(h.oryginal); o != invoiceByNumber.end()) original = &docs.at({o->second, fa()});
        const QString typ = ledgerType(h.korekta), nrdok = ledgerNumber(h);
        known.insert({typ, nrdok});
        // A correction whose original is not in this database is skipped, but its key stays known
        // so its ledger rows are not reported as orphans.
        if (correction && !original) continue;  // the corrected invoice lives in another year's database
        const VatTotals t = correction ? correctionTotals(moneyOf(original->lines), moneyOf(inv.lines), s.cenysp, s.vvat)
                                       : invoiceTotals(moneyOf(inv.lines), s.cenysp, s.vvat);
        const VatTotals& st = h.totals;
        // All buckets and wartosc are compared; the report shows only the two wartosc figures.
        if (!near(t.nt22, st.nt22) || !near(t.nt07, st.nt07) || !near(t.nt05, st.nt05) || !near(t.nt03, st.nt03) ||
            !near(t.nt00, st.nt00) || !near(t.ntzw, st.ntzw) || !near(t.ntn, st.ntn) || !near(t.vat22, st.vat22) ||
            !near(t.vat7, st.vat7) || !near(t.vat5, st.vat5) || !near(t.vat3, st.vat3) || !near(t.wartosc, st.wartosc))
            report.add(u"dok_fakt %1 %2 (%3): kwoty nagłówka (%4) niezgodne z pozycjami (%5)"_s.arg(h.korekta)
                           .arg(h.numer)
                           .arg(h.nrStr)
                           .arg(st.wartosc, 0, 'f', 2)
                           .arg(t.wartosc, 0, 'f', 2));
        std::map<QString, double> expected = expectedMovement(inv.lines, correction ? &original->lines : nullptr, controlled);
        // A product with no rows for this document is dropped from the expectation unless
        // warehouse::postedUnderControl, given the document's newest row id and issue date, says
        // it should have posted.
        for (auto e = expected.begin(); e != expected.end();) {
            const auto posted = ledger.find({typ, nrdok});
            const bool hasRows = posted != ledger.end() && posted->second.count(e->first);
            const auto last = lastRow.find({typ, nrdok});
            if (!hasRows && !warehouse::postedUnderControl(starts, e->first, last == lastRow.end() ? 0 : last->second, h.dataW))
                e = expected.erase(e);
            else
                ++e;
        }
        // An empty map stands for a document with no ledger rows, so the comparison below needs no
        // special case.
        static const std::map<QString, double> kNone;
        const auto l = ledger.find({typ, nrdok});
        const std::map<QString, double>& actual = l != ledger.end() ? l->second : kNone;
        std::set<QString> products;
        for (const auto& [k, v] : expected) products.insert(k);
        for (const auto& [k, v] : actual) products.insert(k);
        // Every product either expected or posted is compared, so rows with no matching line are
        // reported too; differences up to 0.00005 pass.
        for (const QString& p : products) {
            const double e = expected.count(p) ? expected.at(p) : 0.0;
            const double a = actual.count(p) ? actual.at(p) : 0.0;
            if (std::abs(e - a) > 0.00005)
                report.add(u"historia %1 %2, towar %3: zapisano %4, pozycje dokumentu dają %5"_s.arg(typ, nrdok, p)
                               .arg(a)
                               .arg(e));
        }
    }
    // FA or FK ledger rows whose key matches no stored document are reported.
    for (const auto& [k, sums] : ledger)
        if (!known.count(k)) report.add(u"historia %1 %2: brak takiego dokumentu sprzedaży"_s.arg(k.first, k.second));
}

}  // namespace invoices
