/*
 * Holds the rules of a delivery note and the in-memory entry of a new one. stateOf and makeNew
 * read and reset header flags, and NoteSettings::read copies configuration flags.
 * computeLineValues derives a line's gross price, net, VAT and gross values by one of four rules,
 * and entryTotals and generationTotals sum the lines into VAT buckets. NoteEntry keeps one Note in
 * memory: addLine, changeLine, changePrice and fetchStandingOrder build or rework lines through
 * fill and computeLineValues, using catalogue reads and contractor prices, and totals() sums the
 * result. Nothing here writes the note.
 */
#include "delivery/note.h"

#include "catalog/products.h"
#include "catalog/special_prices.h"
#include "delivery/note_rows.h"
#include "orders/standing_orders.h"
#include "base/helpers.h"
#include "base/config.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace delivery {

using base::vatRate;
using base::roundText2;
using base::Zaokraglij;

NoteState stateOf(const NoteHeader& h) {
    // Invoiced is checked first, so a header with both flags set counts as Invoiced.
    if (h.wystawiony) return NoteState::Invoiced;
    if (h.zatwierdz) return NoteState::Approved;
    return NoteState::New;
}

void makeNew(NoteHeader& h, const QDate& data) {
    h.data = data;
    h.zatwierdz = false;
    h.wystawiony = false;
    h.wplacono = 0;
    h.nrFa.clear();
    h.sygnatura = 0;
    h.termin = QDate();
    h.sposob = 0;
    h.plDd = false;
}

NoteSettings NoteSettings::read() {
    const base::Konfig k = base::readKonfig();
    NoteSettings s;
    s.trasy = k.flag(u"trasy"_s);
    s.cenysp = k.flag(u"cenysp"_s);
    s.kodowanie = k.flag(u"kodowanie"_s);
    s.sortekran = k.flag(u"sortekran"_s);
    s.sortlp = k.flag(u"sortlp"_s);
    s.ddzwrot = k.flag(u"ddzwrot"_s);
    // Approved notes are locked only for "TAK", compared case-insensitively after trimming.
    s.approvedLocked = k.stany().trimmed().compare("TAK"_L1, Qt::CaseInsensitive) == 0;
    const QString szukaj = k.szukaj().trimmed().toUpper();
    // Only the first character of szukaj is kept; an empty value gives 'K'.
    s.szukaj = szukaj.isEmpty() ? QLatin1Char('K') : szukaj.at(0);
    s.offset = k.number(u"offset"_s);
    s.vvat = k.vvat();
    return s;
}

// ---- pricing ---------------------------------------------------------------------------------

void computeLineValues(NoteLine& l, LineRule rule) {
    // The division by 100 below means v is a percentage, taken for the line's VAT code.
    const int v = vatRate(l.vat);
    // Copy rounds the price with roundText2, while the other rules use Zaokraglij.
    if (rule == LineRule::Copy) {
        const double p = roundText2(l.cenaN);
        l.cenaB = v > 0 ? roundText2(p + p * v / 100) : p;
        l.wrtN = p * l.suma;
        l.kwotaVat = roundText2(p * l.suma * v / 100);
        l.wrtB = l.wrtN + l.kwotaVat;
        return;
    }
    const double p = Zaokraglij(l.cenaN, 2);
    if (rule == LineRule::Specyfikacja)
        l.cenaB = v > 0 ? p + p * v / 100 : p;
    else
        l.cenaB = v > 0 ? roundText2(p + p * v / 100) : p;
    if (rule == LineRule::Generation) {
        // With p 3.83, ilosc 60 and v 5: wrtN is 229.80, kwotaVat is 11.49 and wrtB is 241.29.
        l.wrtN = roundText2(p * l.ilosc);
        l.kwotaVat = v >= 1 ? roundText2(l.wrtN * v / 100) : 0.0;
        l.wrtB = roundText2(l.wrtN + l.kwotaVat);
        return;
    }
    // Entry and Specyfikacja leave the net and gross values unrounded; only the VAT amount is
    // rounded.
    l.wrtN = l.suma * p;
    l.kwotaVat = roundText2(l.wrtN * v / 100);
    l.wrtB = l.wrtN + l.kwotaVat;
}

double contractorLinePrice(qint64 nrKontr, const QString& indeks, double basePrice, double rabat) {
    return catalog::contractorPrice(nrKontr, indeks, basePrice, rabat);
}

// ---- totals ---------------------------------------------------------------------------------

double billedPrice(double cenaN, bool cenysp) { return cenysp ? cenaN : Zaokraglij(cenaN, 2); }

// With cenaN 3.828 and suma 10, the billed net is 38.30 without cenysp and 38.28 with it.
double billedNet(const NoteLine& l, bool cenysp) { return roundText2(billedPrice(l.cenaN, cenysp) * l.suma); }

VatTotals entryTotals(const std::vector<NoteLine>& lines, bool cenysp, int vvat) {
    base::VatTotalsBuilder b;
    for (const NoteLine& l : lines) b.addNet(l.vat, billedNet(l, cenysp));
    return b.finish(base::BucketVatRule::TextRounding, vvat);
}

VatTotals generationTotals(const std::vector<NoteLine>& lines, int vvat) {
    base::VatTotalsBuilder b;
    // Generation totals use ilosc rather than suma; on generated lines the two are equal because
    // zwrot is 0.
    for (const NoteLine& l : lines) b.addNet(l.vat, roundText2(Zaokraglij(l.cenaN, 2) * l.ilosc));
    return b.finish(base::BucketVatRule::Zaokraglij, vvat);
}

// ---- reading what a note copies ------------------------------------------------------------

std::optional<ContractorForNote> contractorForNote(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT numer, nazwa1, nazwa2, kkod, rabat, platnik, bid, bkod FROM tarn.kontrah "
                              "WHERE numer = :k LIMIT 1"_s,
                              {{u":k"_s, numer}});
    // No contractor row gives an empty result rather than a throw.
    if (!q.next()) return std::nullopt;
    ContractorForNote k;
    k.numer = q.value(0).toLongLong();
    k.nazwa1 = q.value(1).toString();
    k.nazwa2 = q.value(2).toString();
    k.kkod = q.value(3).toString();
    k.rabat = q.value(4).toDouble();
    k.platnik = q.value(5).toLongLong();
    k.bid = q.value(6).toLongLong();
    k.bkod = q.value(7).toString();
    return k;
}

// The column order must match the indexes read in productForNoteFrom.
QString rows::productForNoteColumns() { return u"indeks, nazwa, tkod, sww, jm_z, jm, gr_pod, rodzaj, cena_sp, ile_jm"_s; }

ProductForNote rows::productForNoteFrom(const QSqlQuery& q) {
    ProductForNote p;
    p.indeks = q.value(0).toString();
    p.nazwa = q.value(1).toString();
    p.tkod = q.value(2).toString();
    p.sww = q.value(3).toString();
    // When jm_z is blank, the sales unit falls back to jm.
    p.jmZ = q.value(4).toString().trimmed().isEmpty() ? q.value(5).toString() : q.value(4).toString();
    p.grPod = q.value(6).toString();
    p.rodzaj = q.value(7).toString().trimmed().toUpper();
    p.cenaSp = q.value(8).toDouble();
    const double ileJm = q.value(9).toDouble();
    // A factor of 0, a negative factor or a null column becomes 1, so scaling an order quantity
    // never zeroes it or flips its sign.
    p.ileJm = ileJm > 0 ? ileJm : 1.0;
    return p;
}

std::optional<ProductForNote> productForNote(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.towary WHERE indeks = :i LIMIT 1"_s.arg(rows::productForNoteColumns()),
                              {{u":i"_s, indeks}});
    if (!q.next()) return std::nullopt;
    return rows::productForNoteFrom(q);
}

QString contractorProductCode(qint64 nrKontr, const QString& indeks) {
    return catalog::contractorCode(nrKontr, indeks).kod;
}

// ---- entering a new note -------------------------------------------------------------------

NoteEntry::NoteEntry(const NoteSettings& settings) : settings_(settings) {}

void NoteEntry::setContractor(const ContractorForNote& k) {
    NoteHeader& h = note_.header;
    h.nrKontr = k.numer;
    h.nzwKontr = k.nazwa1;
    h.kkod = k.kkod;
    h.rabat = k.rabat;
    h.platnik = k.platnik;
    h.bid = k.bid;
    h.bkod = k.bkod;
}

bool NoteEntry::hasProduct(const QString& indeks) const {
    // Indexes are compared exactly, without trimming or case folding.
    return std::any_of(note_.lines.begin(), note_.lines.end(), [&](const NoteLine& l) { return l.nrWyrobu == indeks; });
}

void NoteEntry::checkProductFree(const QString& indeks) const {
    if (hasProduct(indeks)) throw store::Refusal(QString::fromUtf8(kMsgPozycjaJuzJest));
}

namespace {

// The next ordinal: one above the highest on the note (the number of lines + 1 while none was
// deleted), so a deletion never makes two lines share an ordinal.
int nextLp(const std::vector<NoteLine>& lines) {
    int lp = 0;
    // A line without an ordinal counts as 0.
    for (const NoteLine& l : lines) lp = std::max(lp, l.lp.value_or(0));
    return lp + 1;
}

NoteLine lineOf(const ProductForNote& p) {
    NoteLine l;
    l.nrWyrobu = p.indeks;
    l.tskrot = p.tkod;
    l.nzwWyrobu = p.nazwa;
    l.sww = p.sww;
    // The line starts at the unrounded catalogue price; the contractor price replaces it only in
    // fill with a refresh, or in fetchStandingOrder.
    l.cenaN = p.cenaSp;
    l.vat = p.grPod;
    l.jm = p.jmZ;
    return l;
}

}  // namespace

void NoteEntry::fill(NoteLine& l, const LineInput& input, double basePrice) {
    l.ilosc = input.ilosc;
    l.zwrot = input.zwrot;
    // Delivering 12 and returning 2 bills 10.
    l.suma = l.ilosc - l.zwrot;
    // With kodowanie, the own code is looked up again on every fill and replaces the earlier one.
    if (settings_.kodowanie) l.tkod = contractorProductCode(note_.header.nrKontr, l.nrWyrobu);
    // Without a refresh the line keeps its current cenaN, which for a new line is cena_sp from
    // lineOf.
    if (input.odswiezCene) l.cenaN = contractorLinePrice(note_.header.nrKontr, l.nrWyrobu, basePrice, note_.header.rabat);
    computeLineValues(l, LineRule::Entry);
}

size_t NoteEntry::addLine(const ProductForNote& product, const LineInput& input) {
    // A blank index is refused before the duplicate check.
    if (product.indeks.trimmed().isEmpty()) throw store::Refusal(QString::fromUtf8(kMsgBrakWyrobu));
    checkProductFree(product.indeks);
    NoteLine l = lineOf(product);
    l.lp = nextLp(note_.lines);
    fill(l, input, product.cenaSp);
    note_.lines.push_back(std::move(l));
    return note_.lines.size() - 1;
}

void NoteEntry::changeLine(size_t position, const LineInput& input) {
    NoteLine& l = note_.lines.at(position);
    // With a refresh, the price starts from the catalogue's current cena_sp; the line's own price
    // is the base only when the product is no longer found.
    double base = l.cenaN;
    if (input.odswiezCene)
        if (const auto p = productForNote(l.nrWyrobu)) base = p->cenaSp;
    fill(l, input, base);
}

void NoteEntry::changePrice(size_t position, double cenaN) {
    // at() throws std::out_of_range for a bad position, whereas removeLine ignores one.
    NoteLine& l = note_.lines.at(position);
    l.cenaN = cenaN;
    computeLineValues(l, LineRule::Entry);
}

void NoteEntry::removeLine(size_t position) {
    if (position >= note_.lines.size()) return;
    // The later lines shift down one place, so positions the caller holds beyond this one now name
    // the next line.
    note_.lines.erase(note_.lines.begin() + static_cast<std::ptrdiff_t>(position));
}

OrderFetch NoteEntry::fetchStandingOrder(const orders::OrderSet& set, int kurs) {
    OrderFetch out;
    if (!orders::orderSetOfTable(set.table)) throw store::DbError(u"Nieznana tabela zamówień: "_s + set.table);
    // The course must be 1 to 6 before its column name is built for the SQL.
    if (kurs < 1 || kurs > 6) throw store::DbError(u"Błędny numer kursu: %1"_s.arg(kurs));
    // Course 1's quantity is in ilosc and the others in k2 to k6, so kurs 3 reads k3.
    const QString column = kurs == 1 ? u"ilosc"_s : u"k%1"_s.arg(kurs);
    // The table and column names come from the fixed lists above, never from input.
    QSqlQuery q = store::exec(u"SELECT nr_towaru, %1 FROM tarn.%2 WHERE nr_kontrah = :k AND %1 > 0 ORDER BY nr_towaru"_s
                                  .arg(column, set.table),
                              {{u":k"_s, note_.header.nrKontr}});
    // All order rows are collected before the loop runs its own catalogue queries through
    // productForNote.
    std::vector<std::pair<QString, double>> ordered;
    while (q.next()) ordered.emplace_back(q.value(0).toString(), q.value(1).toDouble());
    for (const auto& [indeks, quantity] : ordered) {
        // This check also sees lines added earlier in this loop, so a product listed twice in the
        // order table gives one line.
        if (hasProduct(indeks)) {
            out.alreadyOnNote << indeks;
            continue;
        }
        const std::optional<ProductForNote> p = productForNote(indeks);
        if (!p) {
            out.missingProducts << indeks;
            continue;
        }
        NoteLine l = lineOf(*p);
        l.lp = nextLp(note_.lines);
        // The quantity is scaled as in generation: 10 ordered with ile_jm 6 gives 60, with nothing
        // returned.
        l.ilosc = quantity * p->ileJm;
        l.suma = l.ilosc;
        l.zwrot = 0;
        // Unlike fill, this step always takes the own code and the contractor price, whatever
        // kodowanie is.
        l.tkod = contractorProductCode(note_.header.nrKontr, indeks);
        l.cenaN = contractorLinePrice(note_.header.nrKontr, indeks, p->cenaSp, note_.header.rabat);
        computeLineValues(l, LineRule::Entry);
        note_.lines.push_back(std::move(l));
        ++out.added;
    }
    return out;
}

// The totals follow the Entry rule, with cenysp and vvat taken from the settings the entry was
// built with.
VatTotals NoteEntry::totals() const { return entryTotals(note_.lines, settings_.cenysp, settings_.vvat); }

}  // namespace delivery
