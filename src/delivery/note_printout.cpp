/*
 * Writes delivery notes as plain text for print jobs. noteProducer and seriesProducer return
 * closures that read the configuration into Settings, open a print::TextFile at the job's path and
 * drive a NoteWriter. NoteWriter::write lays out one copy in this order: the date, the seller and
 * buyer boxes, the number and heading, the item rows, the returns, the totals and VAT table,
 * packaging, signatures and the footer. NoteWriter keeps only references to the file, job,
 * settings and options, so they must outlive it; both producers hold them on the stack for the
 * whole call. Note data comes from rows::header and rows::lines, and party data from tarn.kontrah.
 */
#include "delivery/note_printout.h"

#include "catalog/products.h"
#include "delivery/note_rows.h"
#include "delivery/notes.h"
#include "delivery/packaging.h"
#include "print/party_boxes.h"
#include "base/vat.h"
#include "base/amount_in_words.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace delivery {

namespace {

using base::Centruj;
using base::formatNumber;
using base::roundText2;
using base::Wypelnij;

// Cut to the width, then padded on the right.
QString field(const QString& s, int width) { return Wypelnij(u"P"_s, s.left(width), width); }
// Unlike field, the text is not cut to the width first, so a longer text keeps its full length.
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
// A negative count gives an empty rule.
QString dashes(int n) { return QString(std::max(n, 0), u'-'); }

// What the printout reads of the configuration.
struct Settings {
    // Each flag is read by its own name through Konfig::flag; drukZam comes from a separate
    // reader.
    bool trasy, okopia, skrotdd, zwrotydd, zeradd, czyskrot, przerwa, kodowanie, cenysp, wysuwdd, drukZam;
    QChar szukaj;
    int vvat;
    QStringList firma;
    QString reklama;

    // Read once per print job, so a configuration change takes effect at the next job.
    static Settings read() {
        const base::Konfig k = base::readKonfig();
        Settings s{};
        const auto f = [&k](const char* c) { return k.flag(QString::fromLatin1(c)); };
        s.trasy = f("trasy");
        s.okopia = f("okopia");
        s.skrotdd = f("skrotdd");
        s.zwrotydd = f("zwrotydd");
        s.zeradd = f("zeradd");
        s.czyskrot = f("czyskrot");
        s.przerwa = f("przerwa");
        s.kodowanie = f("kodowanie");
        s.cenysp = f("cenysp");
        s.wysuwdd = f("wysuwdd");
        s.drukZam = base::readDdDrukZam();
        const QString szukaj = k.szukaj().trimmed().toUpper();
        // A blank setting falls back to 'K'; in write, 'K' prints the product's tskrot as the
        // code, and any other letter prints nrWyrobu.
        s.szukaj = szukaj.isEmpty() ? u'K' : szukaj.at(0);
        s.vvat = k.vvat();
        // firma1 to firma6 fill the default seller box in Party order: three name rows, postcode
        // and city, street, NIP.
        for (int i = 1; i <= 6; ++i) s.firma << k.text(u"firma%1"_s.arg(i));
        s.reklama = k.text(u"reklama"_s);
        return s;
    }
};

struct Party {
    QString nazwa1, nazwa2, nazwa3, kodMiasto, ulica, nip;
};

struct Buyer : Party {
    qint64 numer = 0;
    QString kkod, osoba;
    // czyCeny starts true, so a buyer with no kontrah row still gets prices printed.
    bool czyCeny = true, czyOpak = false;
    qint64 sprzedawca = 0;
};

// When no kontrah row matches, the Buyer comes back with only numer set, empty texts and the
// default flags.
Buyer buyerOf(qint64 numer) {
    Buyer b;
    b.numer = numer;
    QSqlQuery q = store::exec(u"SELECT nazwa1, nazwa2, nazwa3, kod, miasto, ulica, nip, kkod, osoba, czy_ceny, czy_opak, "
                              "sprzedawca FROM tarn.kontrah WHERE numer = :k LIMIT 1"_s,
                              {{u":k"_s, numer}});
    if (!q.next()) return b;
    b.nazwa1 = q.value(0).toString();
    b.nazwa2 = q.value(1).toString();
    b.nazwa3 = q.value(2).toString();
    // Trimming the joined text means an empty postcode or city leaves no stray space.
    b.kodMiasto = (q.value(3).toString().trimmed() + u" "_s + q.value(4).toString().trimmed()).trimmed();
    b.ulica = q.value(5).toString();
    b.nip = q.value(6).toString();
    b.kkod = q.value(7).toString();
    b.osoba = q.value(8).toString();
    b.czyCeny = q.value(9).toInt() != 0;
    b.czyOpak = q.value(10).toInt() != 0;
    b.sprzedawca = q.value(11).toLongLong();
    return b;
}

// A quantity: whole quantities without decimals unless `zeradd`.
QString quantity(double q, bool zeradd) {
    // A value within 0.00005 of an integer counts as whole: with zeradd off, 3.00001 prints with
    // no decimals, while 3.5 prints with two.
    const bool whole = std::fabs(q - std::round(q)) < 0.00005;
    return formatNumber(q, 8, (whole && !zeradd) ? 0 : 2);
}

// The lines in the printed order: by name, by ordinal or by product code.
std::vector<NoteLine> printedLines(qint64 numer, const NotePrintOptions& o) {
    std::vector<NoteLine> lines = rows::lines(numer);
    // The sort is stable, so lines with equal keys keep the id_w order that rows::lines returns.
    // sortByName wins over sortByLp, and a line without lp sorts as 0, ahead of lp 1.
    std::stable_sort(lines.begin(), lines.end(), [&o](const NoteLine& a, const NoteLine& b) {
        if (o.sortByName) return a.nzwWyrobu < b.nzwWyrobu;
        if (o.sortByLp) return a.lp.value_or(0) < b.lp.value_or(0);
        return a.tskrot < b.tskrot;
    });
    std::vector<NoteLine> out;
    for (NoteLine& l : lines)
        if (l.ilosc + l.zwrot > 0) out.push_back(std::move(l));
    return out;
}

// Keeps only references to the file, job, settings and options, and keeps no state between calls
// to write.
class NoteWriter {
public:
    NoteWriter(print::TextFile& f, const print::PrintJob& job, const Settings& s, const NotePrintOptions& o)
        : f_(f), job_(job), s_(s), o_(o) {}

    // One copy of the note; heading "ORYGINAŁ", "KOPIA" or none.
    void write(qint64 numer, const QString& heading);

private:
    void boxes(const Buyer& b);
    void columnHeads(int name, int p, int q);
    void furtherItems(const NoteHeader& h, const std::vector<NoteLine>& lines);
    void vatTable(const base::VatTotals& t);
    void packaging(const Buyer& b);
    void signatures(const Buyer& b);

    print::TextFile& f_;
    const print::PrintJob& job_;
    const Settings& s_;
    const NotePrintOptions& o_;
};

void NoteWriter::boxes(const Buyer& b) {
    // QStringList::value yields an empty string past the end, so fewer than six firma texts leave
    // the lower rows blank.
    Party seller{s_.firma.value(0), s_.firma.value(1), s_.firma.value(2), s_.firma.value(3), s_.firma.value(4),
                 s_.firma.value(5)};
    // A buyer with its own sprzedawca swaps the configured firm for that contractor's name and
    // address, sliced down to Party.
    if (b.sprzedawca > 0) {
        const Buyer other = buyerOf(b.sprzedawca);
        seller = static_cast<const Party&>(other);
    }
    f_.line(u"+-S P R Z E D A W C A----------------+  +-N A B Y W C A----------------------+"_s);
    // A name longer than its box goes on in the next row rather than being cut; a street that
    // names its own kind ("os. ...", "Rynek") gets no "ul. " in front.
    std::vector<print::BoxRow> rows{{seller.nazwa1, b.nazwa1, {}}, {seller.nazwa2, b.nazwa2, {}}, {seller.nazwa3, b.nazwa3, {}}};
    // With skrotdd the boxes keep only the three name rows.
    if (!s_.skrotdd) {
        rows.push_back({seller.kodMiasto, b.kodMiasto, {}});
        rows.push_back({seller.ulica, b.ulica, print::streetHasKind(b.ulica) ? QString() : u"ul. "_s});
        rows.push_back({seller.nip, b.nip, u"NIP: "_s});
    }
    for (const QString& r : print::boxRows(rows)) f_.line(r);
    f_.line(u"+------------------------------------+  +------------------------------------+"_s);
}

// The two head lines. `name` is the width of the name column, `q` the column of the separator
// before the quantities, `p` the column where the price columns begin.
void NoteWriter::columnHeads(int name, int p, int q) {
    const QString tail = u"|Cena  netto|  Wartość   |  Wartość  | ZWROT |ZAMÓW.|"_s;
    // upper is q+1 wide before the quantity heads. Both branches pad to exactly p: with returns,
    // q+1+9+1+9+1+9 = q+30, and without them, q+1+9 = q+10, which matches p in write.
    QString upper = u"|"_s + QString(q - 1, u' ') + u"|"_s;
    QString lower;
    if (s_.zwrotydd) {
        upper += QString(9, u' ') + u"|"_s + QString(9, u' ') + u"|"_s + QString(9, u' ');
        lower = u"|Lp Kod      "_s + field(u"Nazwa  towaru / usługi"_s, name + 2) + u"Jm |"_s +
                u" Wydanie |  Zwrot  |  Razem  "_s;
    } else {
        upper += QString(9, u' ');
        lower = u"|Lp Kod      PKWiU          "_s + field(u"Nazwa  towaru / usługi"_s, name + 2) + u"Jm |"_s +
                u"  Ilość  "_s;
    }
    // This checks the width arithmetic in debug builds only; a change to any literal above must
    // keep both lines at p characters.
    Q_ASSERT(upper.size() == p && lower.size() == p);
    f_.line(upper + tail);
    f_.line(lower + u"|( bez VAT )|  netto     |  brutto   |"_s);
}

void NoteWriter::furtherItems(const NoteHeader& h, const std::vector<NoteLine>& lines) {
    // Lists the products on the contractor's special price list (cennikspec) that the note lacks,
    // ordered by name when sortByName is set and otherwise by tkod, with indeks breaking ties.
    QSqlQuery q = store::exec(u"SELECT DISTINCT t.indeks, t.tkod, t.nazwa FROM tarn.cennikspec c "
                              "JOIN tarn.towary t ON t.indeks = c.nr_towaru WHERE c.nr_kontrah = :k "
                              "ORDER BY %1, t.indeks"_s.arg(o_.sortByName ? u"t.nazwa"_s : u"t.tkod"_s),
                              {{u":k"_s, h.nrKontr}});
    const QString first = u"Pozostałe pozycje zamówienia:               "_s;
    bool any = false;
    while (q.next()) {
        const QString indeks = q.value(0).toString();
        // Products are matched to note lines by comparing indeks with nrWyrobu as text.
        if (std::any_of(lines.begin(), lines.end(), [&](const NoteLine& l) { return l.nrWyrobu == indeks; })) continue;
        // Only the first row carries the label; later rows are indented by its width so the codes
        // line up.
        f_.line((any ? QString(first.size(), u' ') : first) + field(q.value(1).toString(), 8) +
                field(q.value(2).toString(), 32) + u" [..............]"_s);
        any = true;
    }
}

void NoteWriter::vatTable(const base::VatTotals& t) {
    f_.line(u"        Kwota netto  Stawka VAT  Kwota podatku VAT  Kwota brutto"_s);
    // The 7% bucket is labelled " 8" when the configured rate is 8, and the 22% bucket shows
    // whatever rate r22 holds.
    const base::VatRates r = base::VatRates::of(s_.vvat);
    // Each row's gross is the rounded sum of net and VAT, not a separately stored figure.
    const auto row = [this](const QString& lead, double net, const QString& label, double vat) {
        f_.line(lead + formatNumber(net, 8, 2) + right(label, 8) + right(base::formatFixed(vat, 2), 23) +
                right(formatNumber(roundText2(net + vat), 8, 2), 14));
    };
    const QString lead(11, u' ');
    const struct {
        double net;
        QString label;
        double vat;
    } rates[] = {{t.nt03, u" 3"_s, t.vat3},
                 {t.nt05, u" 5"_s, t.vat5},
                 {t.nt07, r.r07 == 8 ? u" 8"_s : u" 7"_s, t.vat7},
                 {t.nt22, QString::number(r.r22), t.vat22},
                 {t.nt00, u" 0"_s, 0},
                 {t.ntzw, u"ZW"_s, 0},
                 {t.ntn, u" N"_s, 0}};
    // Only buckets with a positive net get a row; the Razem row is always printed, using vatTotal.
    for (const auto& x : rates)
        if (x.net > 0) row(lead, x.net, x.label, x.vat);
    row(u" Razem:    "_s, t.netto, QString(), t.vatTotal());
}

void NoteWriter::packaging(const Buyer& b) {
    f_.line(u"------------------------------[ ROZLICZENIE OPAKOWAŃ  (STAN BIEŻĄCY !!!) ]---------------------"_s);
    // Four centred boxes, 12, 13, 12 and 12 wide, with two spaces between them.
    const auto boxes = [](const QString& a, const QString& b2, const QString& c, const QString& d) {
        return Centruj(a, 12).leftJustified(12) + u"  "_s + Centruj(b2, 13).leftJustified(13) + u"  "_s +
               Centruj(c, 12).leftJustified(12) + u"  "_s + Centruj(d, 12).leftJustified(12);
    };
    f_.line(field(u"Kod"_s, 9) + field(u"Nazwa opakowania"_s, 31) + boxes(u"Stan przed"_s, u"Wydano"_s, u"Zwrócono"_s, u"Stan po"_s));
    f_.line(QString(40, u' ') + boxes(u"(B.O.)"_s, QString(), QString(), u"(B.Z.)"_s));
    // Only the first box is filled, with the row's current bz balance; the other three are printed
    // as empty brackets.
    for (const PackagingRow& r : packagingOf(b.numer))
        f_.line(field(r.tkod, 9) + field(r.nazwa, 31) + u"["_s + right(quantity(r.bz, false).trimmed(), 10) +
                u"]  [           ]  [          ]  [          ]"_s);
    f_.line(dashes(95));
}

void NoteWriter::signatures(const Buyer& b) {
    constexpr int kRight = 47;
    // The buyer's contact person is centred in the left half and the issuing person from the
    // options from column 47; trailing spaces are chopped so a blank issuer leaves no padding.
    QString names = field(u"   "_s + Centruj(b.osoba.trimmed(), 31), kRight) + Centruj(o_.osoba.trimmed(), 31);
    while (names.endsWith(u' ')) names.chop(1);
    f_.line(names);
    f_.line(field(u"   ..............................."_s, kRight) + u"..............................."_s);
    f_.line(field(u"              Odebrał"_s, kRight) + u"       Wystawil /podpis/"_s);
}

// Throws DbError when the note header is missing; the buyer is then looked up by the header's
// nrKontr.
void NoteWriter::write(qint64 numer, const QString& heading) {
    const std::optional<NoteHeader> found = rows::header(numer);
    if (!found) throw store::DbError(QString::fromUtf8(kMsgBrakDowodu));
    const NoteHeader& h = *found;
    const Buyer b = buyerOf(h.nrKontr);
    const print::Scheme& sc = job_.scheme;
    const int w = sc.wypelnij;

    f_.line(sc.normal() + right(u"Data wystawienia: "_s + h.data.toString(u"dd-MM-yyyy"_s), 78));
    f_.line();
    boxes(b);
    f_.line(sc.podwojny() + u"          DOWÓD DOSTAWY NR: "_s + QString::number(h.numer) + sc.normal());
    // The copy heading line appears only with okopia, so a single note printed without okopia
    // carries no heading at all.
    if (s_.okopia) {
        f_.line(Centruj(heading, 79));
        f_.line();
    }
    const QString info = h.info.trimmed();
    if (!info.isEmpty()) f_.line(u"Inf.: "_s + info);
    const QString route = s_.trasy ? u"Trasa numer: "_s + QString::number(h.trasa) : QString();
    // The Kontrahent text is right-aligned in the room the route text leaves within 78 columns,
    // and shows kkod with czyskrot, or the contractor number otherwise.
    f_.line(route + right(u"Kontrahent: "_s + (s_.czyskrot ? b.kkod.trimmed() : QString::number(h.nrKontr)),
                          78 - static_cast<int>(route.size())));

    // The columns: the name is 37 + wypelnij wide (32 + wypelnij with the returns columns), so a
    // line is as long as the rule, 133 + wypelnij.
    const int name = (s_.zwrotydd ? 32 : 37) + w;
    // Example with wypelnij 0: without returns, name 37, q 70 and p 80; with returns, name 32, q
    // 50 and p 80. Either way p = 80 + wypelnij.
    const int q = (s_.zwrotydd ? 13 : 28) + name + 5;  // the separator before the quantities
    const int p = q + (s_.zwrotydd ? 30 : 10);          // where the prices begin
    f_.line(sc.waski() + dashes(sc.fullWidth()));
    columnHeads(name, p, q);
    f_.line(dashes(sc.fullWidth()));

    const std::vector<NoteLine> lines = printedLines(numer, o_);
    // For a buyer with czyCeny off, every price, net and gross is printed as zero, while the
    // quantities stay.
    const bool prices = b.czyCeny;
    // One printed row: the quantity columns given, the price and the two values.
    const auto row = [&](int lp, const NoteLine& l, const QString& code, const QString& nazwa, const QString& quantities,
                         double price, double net, double gross) {
        QString line = u" "_s + formatNumber(lp, 2, 0) + u" "_s + field(code, 8) + u" "_s;
        // The PKWiU (sww) column appears only without the returns columns, which matches the
        // column heads.
        if (!s_.zwrotydd) line += field(l.sww, 14) + u" "_s;
        line += field(nazwa, name) + u" "_s + field(l.jm, 4) + u" "_s + quantities;
        // cenysp prints the unit price with three decimals instead of two.
        line += u" "_s + right(prices ? formatNumber(price, 8, s_.cenysp ? 3 : 2) : formatNumber(0, 8, 2), 10) + u"  "_s +
                right(formatNumber(prices ? net : 0.0, 8, 2), 11) + u" "_s + formatNumber(prices ? gross : 0.0, 8, 2) +
                u"    [.......|......]"_s;
        f_.line(line);
    };
    const auto grossOf = [](const NoteLine& l, double net) {
        const int rate = base::vatRate(l.vat);
        // Rates below 1 add no VAT. Example at rate 8: net 12.50 gives VAT 1.00 and gross 13.50.
        return roundText2(net + (rate >= 1 ? roundText2(net * rate / 100) : 0.0));
    };
    // The billed figures of a line: its net is what the note's totals take (the billed price times
    // the billed quantity).
    struct Printed {
        const NoteLine* line;
        QString code, nazwa;
        double price, billedNet, printedNet;
    };
    std::vector<Printed> printed;
    for (const NoteLine& l : lines) {
        QString code = s_.szukaj == u'K' ? l.tskrot : l.nrWyrobu;
        QString nazwa = l.nzwWyrobu;
        // With kodowanie, the contractor's own code and name replace the product's, each only when
        // non-blank.
        if (s_.kodowanie) {
            const catalog::ContractorCode own = catalog::contractorCode(h.nrKontr, l.nrWyrobu);
            if (!own.kod.trimmed().isEmpty()) code = own.kod;
            if (!own.nazwa.trimmed().isEmpty()) nazwa = own.nazwa;
        }
        const double price = billedPrice(l.cenaN, s_.cenysp);
        const double billed = billedNet(l, s_.cenysp);
        // Without the returns columns the delivered quantity is printed and valued; the returns
        // follow below, so that the lines still add up to what the note bills.
        const double shown = s_.zwrotydd ? billed : roundText2(price * l.ilosc);
        printed.push_back({&l, code, nazwa, price, billed, shown});
    }
    int n = 0;
    for (const Printed& pr : printed) {
        const NoteLine& l = *pr.line;
        const QString quantities = s_.zwrotydd ? right(quantity(l.ilosc, s_.zeradd), 9) + u" "_s +
                                                     right(quantity(l.zwrot, s_.zeradd), 9) + u" "_s +
                                                     right(quantity(l.suma, s_.zeradd), 9)
                                               : right(quantity(l.ilosc, s_.zeradd), 9);
        row(++n, l, pr.code, pr.nazwa, quantities, pr.price, pr.printedNet, grossOf(l, pr.printedNet));
        // przerwa puts a blank line between rows but none after the last.
        if (s_.przerwa && n < static_cast<int>(printed.size())) f_.line();
    }
    if (!s_.zwrotydd) {
        // The returns of a note printed by delivered quantities: each returned line with the
        // returned quantity and the value it takes off (delivered value less billed value).
        bool any = false;
        int r = 0;
        for (const Printed& pr : printed) {
            const NoteLine& l = *pr.line;
            // A line is skipped when it has no return and its printed and billed nets agree within
            // half a grosz; a line with a value gap but no return is still listed.
            if (std::fabs(l.zwrot) < 0.00005 && std::fabs(pr.printedNet - pr.billedNet) < 0.005) continue;
            if (!any) {
                f_.line(dashes(sc.fullWidth()));
                f_.line(u"ZWROTY:"_s);
                any = true;
            }
            // Example: printed 25.00 and billed 20.00 give off = -5.00, shown beside the negated
            // returned quantity.
            const double off = roundText2(pr.billedNet - pr.printedNet);
            const double offGross = roundText2(grossOf(l, pr.billedNet) - grossOf(l, pr.printedNet));
            row(++r, l, pr.code, pr.nazwa, right(quantity(-l.zwrot, s_.zeradd), 9), pr.price, off, offGross);
        }
    }
    // The totals are the note's own: what it bills and what an invoice takes from it.
    const base::VatTotals t = h.totals;

    f_.line(dashes(sc.fullWidth()));
    // Right-aligned to end 26 columns past p, under the net value column.
    f_.line(right(u"Razem netto:       "_s + formatNumber(b.czyCeny ? t.netto : 0.0, 8, 2) + u",-"_s, p + 26));
    if (s_.drukZam) furtherItems(h, lines);
    if (b.czyCeny) {
        f_.line();
        // Negative totals are written in words as "MINUS" followed by the absolute value.
        f_.line(sc.podwojny() + formatNumber(t.wartosc, 8, 2) + u" ,- złotych."_s + sc.normal());
        if (!s_.skrotdd) {
            f_.line(t.wartosc < 0 ? u"Slownie: MINUS: "_s + base::KwotaSlownie(-t.wartosc)
                                  : u"Slownie: "_s + base::KwotaSlownie(t.wartosc));
            f_.line();
            vatTable(t);
            f_.line(dashes(sc.fullWidth()));
        }
    }
    if (b.czyOpak) packaging(b);
    if (!s_.skrotdd) {
        f_.line(u"   Bedac uprawnionym do otrzymania"_s);
        f_.line(u"  dokumentu potwierdzam jego odbiór"_s);
        f_.line(u"          wraz z towarem"_s);
    }
    signatures(b);
    if (!s_.skrotdd) {
        f_.line(s_.reklama);
        f_.line();
        f_.line(dashes(133));
        f_.line(u"Program >> ROGAL << v. "_s + base::run().wersja +
                u" - oprogramowanie dla piekarń i cukierni"_s);
    }
    // wysuwdd ends the note with a form feed.
    f_.line(sc.normal() + (s_.wysuwdd ? u"\f"_s : QString()));
}

}  // namespace

// A job copy above 1 is passed to TextFile as its second argument and selects the "KOPIA" heading;
// copy 1 is headed "ORYGINAŁ".
print::Producer noteProducer(qint64 numer, const NotePrintOptions& options) {
    return [numer, options](const print::PrintJob& job) {
        const Settings s = Settings::read();
        print::TextFile f(job.path, job.copy > 1);
        NoteWriter w(f, job, s, options);
        w.write(numer, job.copy > 1 ? u"KOPIA"_s : u"ORYGINAŁ"_s);
        f.close();
    };
}

// All notes go into one file. With okopia each note is written twice, headed "ORYGINAŁ" then
// "KOPIA", and otherwise once with no heading. Each copy is followed by two blank lines.
print::Producer seriesProducer(const std::vector<qint64>& numbers, const NotePrintOptions& options) {
    return [numbers, options](const print::PrintJob& job) {
        const Settings s = Settings::read();
        print::TextFile f(job.path);
        NoteWriter w(f, job, s, options);
        for (qint64 numer : numbers) {
            for (const QString& heading : s.okopia ? QStringList{u"ORYGINAŁ"_s, u"KOPIA"_s} : QStringList{QString()}) {
                w.write(numer, heading);
                f.line();
                f.line();
            }
        }
        f.close();
    };
}

}  // namespace delivery
