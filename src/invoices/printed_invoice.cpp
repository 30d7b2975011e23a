/*
 * Reads a stored invoice or correction from the company database so it can be printed, and
 * computes the figures the printout shows. readPrintedInvoice fills the header and the buyer
 * (first from the header, then from the contractor's record) and the lines. For a correction it
 * also searches this year and earlier years for the corrected invoice. For an invoice it collects
 * the bank and the delivery notes. lineTable, differenceOf, vatRows and kindAmounts then turn
 * those lines into per-line figures, bucket totals, a rate table and sums per kind, all through
 * money.h, so the printed figures follow the stored rules.
 */
#include "invoices/printed_invoice.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "invoices/money.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/other_year.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace invoices {

namespace {

// Only the first ten characters are parsed as an ISO date. Text that does not parse gives an
// invalid QDate, which printedDate turns into an empty string.
QDate dateOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

// The lines of a document in the company database behind `alias` ("tarn", or another year's).
std::vector<PrintedLine> linesOf(const QString& alias, qint64 numer, const QString& korekta) {
    // The alias is joined into the SQL, so the same query reads this year's tables or another
    // year's. Ordering by id_w keeps the lines in stored order.
    QSqlQuery q = store::exec(u"SELECT id_w, nr_towar, nzw_towar, sww, jm, vat, rodzaj, tskrot, ilosc, cena_j, zwrot "
                              "FROM "_s + alias + u".poz_fakt WHERE nr_fa = :n AND korekta = :k ORDER BY id_w"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta}});
    std::vector<PrintedLine> out;
    while (q.next()) {
        PrintedLine l;
        l.rowKey = q.value(0).toLongLong();
        l.nrTowar = q.value(1).toString();
        l.nzwTowar = q.value(2).toString();
        l.sww = q.value(3).toString();
        l.jm = q.value(4).toString();
        l.vat = q.value(5).toString();
        l.rodzaj = q.value(6).toString();
        l.tskrot = q.value(7).toString();
        l.ilosc = q.value(8).toDouble();
        l.cenaJ = q.value(9).toDouble();
        l.zwrot = q.value(10).toDouble();
        out.push_back(std::move(l));
    }
    return out;
}

// The header, and the buyer as the header stores it.
PrintedHeader headerOf(qint64 numer, const QString& korekta, PrintedBuyer& b) {
    QSqlQuery q = store::exec(
        u"SELECT numer, nr_str, korekta, oryginal, nr_kontr, bid, data_w, data_s1, data_s2, termin, sposob, transport, "
        "rabat, pl_dd, wartosc, wplacono, vat22, vat7, vat5, vat3, info, info2, nzw_kontr, nzw_kontr2, nip, kkod "
        "FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k ORDER BY id_w LIMIT 1"_s,
        {{u":n"_s, numer}, {u":k"_s, korekta}});
    // A missing header row is refused, so every caller gets either a full header or a Refusal.
    if (!q.next()) throw store::Refusal(QString::fromUtf8(kMsgBrakDokumentu));
    PrintedHeader h;
    h.numer = q.value(0).toLongLong();
    // nr_str is trimmed here because the trimmed value is what the delivery-note query below
    // matches on.
    h.nrStr = q.value(1).toString().trimmed();
    h.korekta = q.value(2).toString().trimmed();
    h.oryginal = q.value(3).toString().trimmed();
    h.nrKontr = q.value(4).toLongLong();
    h.bid = q.value(5).toLongLong();
    h.dataW = dateOf(q.value(6));
    h.dataS1 = dateOf(q.value(7));
    h.dataS2 = dateOf(q.value(8));
    h.termin = dateOf(q.value(9));
    h.sposob = q.value(10).toInt();
    h.transport = q.value(11).toInt();
    h.rabat = q.value(12).toDouble();
    h.plDd = q.value(13).toInt() != 0;
    h.wartosc = q.value(14).toDouble();
    h.wplacono = q.value(15).toDouble();
    h.vat22 = q.value(16).toDouble();
    h.vat7 = q.value(17).toDouble();
    h.vat5 = q.value(18).toDouble();
    h.vat3 = q.value(19).toDouble();
    h.info = q.value(20).toString();
    h.info2 = q.value(21).toString();
    b.nazwa1 = q.value(22).toString();
    b.nazwa2 = q.value(23).toString();
    b.nip = q.value(24).toString();
    b.kkod = q.value(25).toString();
    return h;
}

// What the header does not store of the buyer, from the contractor's record.
void completeBuyer(PrintedBuyer& b, qint64 nrKontr) {
    QSqlQuery q = store::exec(u"SELECT nazwa3, kod, miasto, ulica, osoba, kkn, czy_opak FROM tarn.kontrah "
                              "WHERE numer = :k ORDER BY id_w LIMIT 1"_s,
                              {{u":k"_s, nrKontr}});
    // If there is no contractor record, the buyer keeps only what the header stores and the
    // remaining fields stay empty.
    if (q.next()) {
        b.nazwa3 = q.value(0).toString();
        b.kod = q.value(1).toString();
        b.miasto = q.value(2).toString();
        b.ulica = q.value(3).toString();
        b.osoba = q.value(4).toString();
        b.kkn = q.value(5).toString();
        b.czyOpak = q.value(6).toInt() != 0;
    }
}

std::optional<CorrectedInvoice> originalIn(const QString& alias, const QString& nrStr) {
    // The corrected invoice is the one with the correction's `oryginal` as its nr_str and the
    // plain invoice marker as its korekta. Its lines are read from the same database alias.
    QSqlQuery q = store::exec(u"SELECT numer, data_w FROM "_s + alias +
                                  u".dok_fakt WHERE nr_str = :s AND korekta = :k ORDER BY id_w LIMIT 1"_s,
                              {{u":s"_s, nrStr}, {u":k"_s, QString::fromLatin1(kKorektaFa)}});
    if (!q.next()) return std::nullopt;
    CorrectedInvoice c;
    c.numer = q.value(0).toLongLong();
    c.dataW = dateOf(q.value(1));
    c.lines = linesOf(alias, c.numer, QString::fromLatin1(kKorektaFa));
    return c;
}

// The corrected invoice: in this year's database, else in the database of the year its number
// names ("17/2025"), else in one of the five years before the correction's.
std::optional<CorrectedInvoice> originalOf(const PrintedHeader& h) {
    // For example, with oryginal "17/2023" and a correction dated in 2025, the years tried after
    // this one are 2023, 2024, 2022, 2021 and 2020. If the part after the last slash is not a
    // number, only the five preceding years are tried.
    if (std::optional<CorrectedInvoice> here = originalIn(u"tarn"_s, h.oryginal)) return here;
    std::vector<int> years;
    bool ok = false;
    const int named = h.oryginal.section(u'/', -1).trimmed().toInt(&ok);
    if (ok && named > 1900 && named < h.dataW.year()) years.push_back(named);
    for (int y = h.dataW.year() - 1; y >= h.dataW.year() - 5; --y)
        if (y != named) years.push_back(y);
    for (int year : years) {
        const store::OtherYear other(base::run().firma, year);
        // A year whose company database does not exist is skipped, not treated as an error.
        if (!other.exists()) continue;
        if (std::optional<CorrectedInvoice> there = originalIn(other.alias(), h.oryginal)) return there;
    }
    return std::nullopt;
}

}  // namespace

QString printedDate(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }

PrintedInvoice readPrintedInvoice(qint64 numer, const QString& korekta) {
    try {
        PrintedInvoice inv;
        // headerOf may throw Refusal. It also fills the buyer's name, NIP and kkod, which
        // completeBuyer then extends.
        inv.header = headerOf(numer, korekta, inv.buyer);
        const PrintedHeader& h = inv.header;
        completeBuyer(inv.buyer, h.nrKontr);
        inv.lines = linesOf(u"tarn"_s, numer, korekta);
        if (h.isCorrection()) inv.original = originalOf(h);
        // The bank name and account are looked up only when the header names a bank id above zero.
        // Otherwise `bank` stays empty.
        if (h.bid > 0) {
            QSqlQuery b = store::exec(u"SELECT bnazwa, bkonto FROM tarn.banki WHERE id = :b ORDER BY id_w LIMIT 1"_s,
                                      {{u":b"_s, h.bid}});
            if (b.next()) inv.bank = std::pair{b.value(0).toString(), b.value(1).toString()};
        }
        // Delivery notes are collected only for an invoice that has a number; a correction gets
        // none.
        if (!h.isCorrection() && !h.nrStr.isEmpty()) {
            QSqlQuery n = store::exec(u"SELECT numer FROM tarn.dok_dowod WHERE nr_fa = :s ORDER BY numer"_s,
                                      {{u":s"_s, h.nrStr}});
            while (n.next()) inv.notes.push_back(n.value(0).toLongLong());
        }
        return inv;
    } catch (const store::Refusal&) {
        throw;
    } catch (const store::DbError& e) {
        throw store::Refusal(QString::fromUtf8(kMsgBladOdczytuTabeli) + e.message());
    }
}

// ---- figures ---------------------------------------------------------------------------

double LineTable::gross() const { return base::Zaokraglij(totals.netto + totals.vatTotal(), 2); }

LineTable lineTable(const std::vector<PrintedLine>& lines, bool sortByName, bool cenysp, int vvat) {
    LineTable t;
    for (const PrintedLine& l : lines)
        if (!l.isPackaging()) t.rows.push_back({&l});
    // The sort is stable, so lines with equal names or equal tskrot keep their stored id_w order.
    std::stable_sort(t.rows.begin(), t.rows.end(), [sortByName](const FiguredLine& a, const FiguredLine& b) {
        return sortByName ? store::comparePolish(a.line->nzwTowar, b.line->nzwTowar) < 0 : a.line->tskrot < b.line->tskrot;
    });
    std::vector<MoneyLine> money;
    for (FiguredLine& r : t.rows) {
        const MoneyLine m{r.line->cenaJ, r.line->ilosc, r.line->vat};
        const LineFigures f = lineFigures(m, cenysp);
        r.price = f.price;
        r.net = f.net;
        r.vat = f.vat;
        r.gross = f.gross;
        money.push_back(m);
    }
    // The totals come from the same line data and lineFigures rules as a save, so the printed
    // buckets equal the stored ones.
    t.totals = invoiceTotals(money, cenysp, vvat);
    return t;
}

Difference differenceOf(const LineTable& jest, const LineTable& winno, bool cenysp, int vvat) {
    std::vector<MoneyLine> a, b;
    for (const FiguredLine& r : jest.rows) a.push_back({r.line->cenaJ, r.line->ilosc, r.line->vat});
    for (const FiguredLine& r : winno.rows) b.push_back({r.line->cenaJ, r.line->ilosc, r.line->vat});
    Difference d;
    // correctionTotals subtracts its first argument from its second, so every figure is `winno`
    // minus `jest`. Gross is then that net difference plus the VAT difference.
    d.totals = correctionTotals(a, b, cenysp, vvat);
    d.vat = base::Zaokraglij(d.totals.vatTotal(), 2);
    d.gross = base::Zaokraglij(d.totals.netto + d.vat, 2);
    return d;
}

std::vector<VatRow> vatRows(const base::VatTotals& t, int vvat) {
    const base::VatRates r = base::VatRates::of(vvat);
    // Only the four taxed buckets carry VAT. The 0, ZW and N rows have a gross equal to their net.
    const auto taxed = [](const QString& label, double net, double vat) {
        return VatRow{label, net, vat, base::Zaokraglij(net + vat, 2)};
    };
    return {
        taxed(u" 3"_s, t.nt03, t.vat3),
        taxed(u" 5"_s, t.nt05, t.vat5),
        taxed(r.r07 == 8 ? u" 8"_s : u" 7"_s, t.nt07, t.vat7),
        taxed(QString::number(r.r22), t.nt22, t.vat22),
        {u" 0"_s, t.nt00, 0, t.nt00},
        {u"ZW"_s, t.ntzw, 0, t.ntzw},
        {u" N"_s, t.ntn, 0, t.ntn},
    };
}

std::vector<KindAmount> kindAmounts(const PrintedInvoice& inv, bool cenysp) {
    // `present` is set if any line of that kind exists on either side. A kind that appears only in
    // the original of a correction therefore still gets a row, with a negative amount.
    const auto sumOf = [cenysp](const std::vector<PrintedLine>& lines, QChar kind, bool& present) {
        double s = 0;
        for (const PrintedLine& l : lines)
            if (l.rodzaj.trimmed().toUpper() == QString(kind)) {
                present = true;
                s += lineFigures({l.cenaJ, l.ilosc, l.vat}, cenysp).net;
            }
        return s;
    };
    std::vector<KindAmount> out;
    for (const QChar kind : {u'G', u'S', u'T', u'O'}) {
        bool present = false;
        double amount = sumOf(inv.lines, kind, present);
        // For a correction the amount is the current lines' net minus the corrected invoice's net.
        // If the corrected invoice was not found, only the current lines are summed.
        if (inv.header.isCorrection() && inv.original) amount -= sumOf(inv.original->lines, kind, present);
        if (present) out.push_back({kind, base::Zaokraglij(amount, 2)});
    }
    return out;
}

}  // namespace invoices
