/*
 * Builds the printed forms of a stored VAT invoice or correction: a fixed-width text copy, a cash
 * receipt (KP), an HTML report form, and the buyer's total debt. Each entry point reads the
 * configuration (Settings::read) and the stored invoice (readPrintedInvoice) itself. For the text
 * copy, InvoiceWriter::write runs the sections in a fixed order and picks which ones appear from
 * the settings, the document kind and the copy number. Line figures come from lineTable and
 * differenceOf, which the HTML report also uses, so paper and screen show the same amounts. With
 * `update` set, the first text copy also writes each line's net, VAT and gross back to poz_fakt in
 * one transaction.
 */
#include "invoices/invoice_printout.h"

#include "print/party_boxes.h"

#include "base/amount_in_words.h"
#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "catalog/products.h"
#include "invoices/ksef_qr.h"
#include "invoices/ksef_store.h"
#include "invoices/printed_invoice.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace invoices {

namespace {

using base::Centruj;
using base::formatNumber;
using base::Wypelnij;

// Cut to the width, then padded on the right.
QString field(const QString& s, int width) { return Wypelnij(u"P"_s, s.left(width), width); }
// Pads with Wypelnij's "L" mode instead of "P", and unlike field it does not cut the text to the
// width first.
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
// A negative count gives an empty string instead of reaching the QString constructor.
QString repeat(QChar c, int n) { return QString(std::max(n, 0), c); }
// Every money column of the text printout is eight characters wide with two decimals, so the
// columns line up from row to row.
QString money(double v) { return formatNumber(v, 8, 2); }

// "Slownie: " + the words of an amount, or "Slownie: MINUS: " + the words of its absolute value.
QString inWords(const QString& prefix, double amount) {
    // The amount is rounded before its sign is tested, so a value such as -0.004 counts as zero
    // and gets no "MINUS: ". KwotaSlownie only ever receives the non-negative value.
    const double a = base::Zaokraglij(amount, 2);
    return a < 0 ? prefix + u"MINUS: "_s + base::KwotaSlownie(-a) : prefix + base::KwotaSlownie(a);
}

// Indexed by the stored `sposob`, in the same order as paymentMethodNames, so index 1 prints
// "PRZELEW".
const char* const kSposoby[] = {"GOTÓWKA", "PRZELEW", "POBRANIE", "DAROWIZNA", "ZAPŁACONO GOTÓWKĄ", "KOMPENSATA"};

QString paymentMethod(int sposob) {
    // A code outside 0..5 prints an empty method instead of reading past the table.
    return sposob >= 0 && sposob < 6 ? QString::fromUtf8(kSposoby[sposob]) : QString();
}

// What the invoice printouts read of the configuration.
struct Settings {
    // Configuration flags read by their column names. Every printout call reads them again, so a
    // changed setting shows on the next copy.
    bool czyskrot, kodowanie, cenysp, przerwa, okopia, wysuwfa, wysuwdd, update, dowody, rozldd, opak, czydekret;
    QChar szukaj;
    int vvat;
    QString miasto, reklama;
    QStringList firma;
    QString vatn1, vatkn1, swg, sm, st, so;

    static Settings read() {
        const base::Konfig k = base::readKonfig();
        Settings s{};
        // Texts read through `t` are trimmed. reklama and the six firma lines are kept as stored,
        // so their own spacing reaches the paper.
        const auto f = [&k](const char* c) { return k.flag(QString::fromLatin1(c)); };
        const auto t = [&k](const char* c) { return k.text(QString::fromLatin1(c)).trimmed(); };
        s.czyskrot = f("czyskrot");
        s.kodowanie = f("kodowanie");
        s.cenysp = f("cenysp");
        s.przerwa = f("przerwa");
        s.okopia = f("okopia");
        s.wysuwfa = f("wysuwfa");
        s.wysuwdd = f("wysuwdd");
        s.update = f("update");
        s.dowody = f("dowody");
        s.rozldd = f("rozldd");
        s.opak = f("opak");
        s.czydekret = f("czydekret");
        const QString szukaj = k.szukaj().trimmed().toUpper();
        // A blank search setting falls back to 'K', and only the first character counts. Any
        // letter other than 'K' makes the lines print the index instead of the product code.
        s.szukaj = szukaj.isEmpty() ? u'K' : szukaj.at(0);
        s.vvat = k.vvat();
        s.miasto = t("miasto");
        s.reklama = k.text(u"reklama"_s);
        // firma1 to firma6 fill s.firma in order. Readers use value(), which returns an empty
        // string for a missing line.
        for (int i = 1; i <= 6; ++i) s.firma << k.text(u"firma%1"_s.arg(i));
        s.vatn1 = t("vatn1");
        s.vatkn1 = t("vatkn1");
        s.swg = t("swg");
        s.sm = t("sm");
        s.st = t("st");
        s.so = t("so");
        return s;
    }
};

// The code and name a line is printed with: the product code (or index) and name, or the
// buyer's own code and name with `kodowanie` (each where the buyer has one).
struct Naming {
    QString code, name;
};
Naming namingOf(const PrintedLine& l, const Settings& s, qint64 buyer) {
    // With `szukaj` 'K' the printed code is the product code tskrot, otherwise the index nrTowar.
    // The name starts as the line's own name.
    Naming n{s.szukaj == u'K' ? l.tskrot : l.nrTowar, l.nzwTowar};
    if (s.kodowanie) {
        // One contractorCode lookup per printed line. Code and name are replaced independently, so
        // a buyer with its own name but no own code keeps the product code beside its own name.
        const catalog::ContractorCode own = catalog::contractorCode(buyer, l.nrTowar);
        if (!own.kod.trimmed().isEmpty()) n.code = own.kod;
        if (!own.nazwa.trimmed().isEmpty()) n.name = own.nazwa;
    }
    return n;
}

// Writes one copy of the text printout. It holds only references, so the file, job, settings,
// options and invoice must outlive it, as they do inside DrukujFaktureVat2. w_ is the scheme's
// extra width, added to the name column and to every full-width rule so the frame grows with it.
class InvoiceWriter {
public:
    InvoiceWriter(print::TextFile& f, const print::PrintJob& job, const Settings& s, const InvoicePrintOptions& o,
                  const PrintedInvoice& inv)
        : f_(f), job_(job), s_(s), o_(o), inv_(inv), h_(inv.header), w_(job.scheme.wypelnij) {}

    // Writes the copy; returns the gross total of the printout.
    double write(const std::optional<double>& debt);

private:
    void heading();
    void boxes();
    LineTable table(const std::vector<PrintedLine>& lines);
    void vatTable(const std::vector<VatRow>& rows, bool differences, double net, double vat, double gross);
    double invoiceTotals(const LineTable& t);
    double difference(const LineTable& jest, const LineTable& winno);
    void postingScheme();
    void notes();
    void debtBlock(double debt);
    double packaging(double gross);
    void settlementWithNotes(double toPay);
    void footer();

    print::TextFile& f_;
    const print::PrintJob& job_;
    const Settings& s_;
    const InvoicePrintOptions& o_;
    const PrintedInvoice& inv_;
    const PrintedHeader& h_;
    const int w_;
};

void InvoiceWriter::heading() {
    const print::Scheme& sc = job_.scheme;
    // The seller's city and the sale period, then the issue date, each right-aligned in 78
    // columns.
    f_.line(sc.normal() + right(s_.miasto + u", data dostawy   OD: "_s + printedDate(h_.dataS1) + u" DO: "_s +
                                    printedDate(h_.dataS2),
                                78));
    f_.line();
    f_.line(right(u"Data wystawienia: "_s + printedDate(h_.dataW), 78));
    f_.line();
}

void InvoiceWriter::boxes() {
    const PrintedBuyer& b = inv_.buyer;
    f_.line(u"+-S P R Z E D A W C A----------------+  +-N A B Y W C A----------------------+"_s);
    // A name longer than its box goes on in the next row rather than being cut; a street that
    // names its own kind ("os. ...", "Rynek") gets no "ul. " in front.
    const std::vector<print::BoxRow> rows{
        {s_.firma.value(0), b.nazwa1, {}},
        {s_.firma.value(1), b.nazwa2, {}},
        {s_.firma.value(2), b.nazwa3, {}},
        {s_.firma.value(3), b.kod.trimmed() + u" "_s + b.miasto.trimmed(), {}},
        {s_.firma.value(4), b.ulica, print::streetHasKind(b.ulica) ? QString() : u"ul. "_s},
        {s_.firma.value(5), b.nip, u"NIP: "_s}};
    // The seller half of each pair reads firma positions 0..5 through value(), so a missing seller
    // line prints as an empty half of the row.
    for (const QString& r : print::boxRows(rows)) f_.line(r);
    f_.line(u"+------------------------------------+  +------------------------------------+"_s);
}

// Prints the column heading and one row per line. Returns the table so its totals feed the VAT
// table and, for a correction, the difference.
LineTable InvoiceWriter::table(const std::vector<PrintedLine>& lines) {
    const print::Scheme& sc = job_.scheme;
    const QString pad(w_, u' ');
    // The rule width 133 + w_ grows with the name column, which is 37 + w_ wide in each row.
    f_.line(sc.waski() + repeat(u'-', 133 + w_));
    f_.line(u"|"_s + QString(49, u' ') + pad +
            u"                    |         |Cena  netto|  Wartosc   |Podatek   VAT |  Wartosc  |"_s);
    f_.line(u"|Lp Kod      PKWiU          Nazwa  towaru / usługi"_s + pad +
            u"                 Jm |  Ilosc  |( bez VAT )|  netto     |%       Kwota |  brutto   |"_s);
    f_.line(repeat(u'-', 50 + w_ + 83));

    // lineTable decides the order (by name with sortByName) and each line's price, net, VAT and
    // gross. invoiceReportHtml calls it with the same arguments, so paper and report agree.
    const LineTable t = lineTable(lines, o_.sortByName, s_.cenysp, s_.vvat);
    int n = 0;
    for (const FiguredLine& r : t.rows) {
        const PrintedLine& l = *r.line;
        const Naming nm = namingOf(l, s_, h_.nrKontr);
        // Lp counts printed rows in table order, not stored positions. The price keeps three
        // decimals with cenysp; amounts always have two.
        f_.line(u" "_s + formatNumber(++n, 2, 0) + u" "_s + field(nm.code, 8) + u" "_s + field(l.sww, 14) + u" "_s +
                field(nm.name, 37 + w_) + u"  "_s + field(l.jm, 4) + u" "_s + formatNumber(l.ilosc, 8, 2) + u"    "_s +
                formatNumber(r.price, 8, s_.cenysp ? 3 : 2) + u"     "_s + money(r.net) + u"  "_s + field(l.vat, 2) +
                u"     "_s + formatNumber(r.vat, 6, 2) + u"    "_s + money(r.gross));
        // With `przerwa` a blank line separates rows. The test on n leaves no blank line after the
        // last row, so the closing rule follows it directly.
        if (s_.przerwa && n < static_cast<int>(t.rows.size())) f_.line();
    }
    return t;
}

// The VAT table: the buckets with a net above 0 (with a net other than 0 for the differences of
// a correction) and the document's totals.
void InvoiceWriter::vatTable(const std::vector<VatRow>& rows, bool differences, double net, double vat, double gross) {
    f_.line(u"        Kwota netto  Stawka VAT  Kwota podatku VAT  Kwota brutto"_s);
    for (const VatRow& r : rows) {
        // An invoice lists only buckets with a net of at least 0.005, so a 0.00 or negative bucket
        // is left out. A correction's differences list any bucket that moved by 0.005 or more
        // either way: -12.50 on one rate and 0.00 on another shows only the first.
        const bool shown = differences ? std::fabs(r.net) >= 0.005 : r.net >= 0.005;
        if (!shown) continue;
        f_.line(u"           "_s + money(r.net) + u"      "_s + r.label + u"            "_s + formatNumber(r.vat, 6, 2) +
                u"         "_s + money(r.gross));
    }
    // The Razem row prints the totals passed in, not a sum of the rows shown, so buckets hidden
    // above still count in it.
    f_.line(u" Razem:    "_s + money(net) + QString(20, u' ') + formatNumber(vat, 6, 2) + QString(9, u' ') + money(gross));
}

double InvoiceWriter::invoiceTotals(const LineTable& t) {
    const print::Scheme& sc = job_.scheme;
    const double gross = t.gross();
    // The amount left to pay is the gross less `wplacono`, rounded to two decimals. A gross of
    // 123.40 with 23.40 paid leaves 100.00, and the words below spell 100.00, not the gross.
    const double remaining = base::Zaokraglij(gross - h_.wplacono, 2);
    f_.line(QString(w_, u' ') + right(u"Razem faktura ->"_s, 76) + formatNumber(t.totals.netto, 29, 2) + u" NETTO !"_s);
    // The discount note switches to the normal scheme first. Narrow print is set again after the
    // payment lines whether or not this block ran.
    if (h_.rabat > 0) {
        f_.line(sc.normal());
        f_.line(u"Zastosowano rabat w wysokosci: "_s + formatNumber(h_.rabat, 4, 1) + u" %"_s);
    }
    f_.line();
    f_.line(sc.podwojny() + u"   Wartość dokumentu: "_s + money(gross) + u" ,- złotych."_s);
    f_.line(sc.podwojny() + u"            Wpłacono: "_s + money(h_.wplacono) + u" ,- złotych."_s);
    f_.line(sc.podwojny() + u"Pozostaje do zapłaty: "_s + money(remaining) + u" ,- złotych."_s);
    f_.line(sc.waski());
    f_.line(inWords(u"  Slownie: "_s, remaining));
    f_.line();
    // Returns the gross, not the remaining amount. The caller uses it as the printout's total and
    // as the base of the packaging deposit.
    return gross;
}

double InvoiceWriter::difference(const LineTable& jest, const LineTable& winno) {
    const print::Scheme& sc = job_.scheme;
    // differenceOf gives the change from the JEST table to the WINNO BYĆ table. Its gross picks
    // the heading, so an unchanged correction (0.00) prints as POWIĘKSZENIE.
    const Difference diff = differenceOf(jest, winno, s_.cenysp, s_.vvat);
    const base::VatTotals& d = diff.totals;
    const double vat = diff.vat;
    const double gross = diff.gross;
    f_.line();
    f_.line(sc.normal() + (gross >= 0 ? u"POWIĘKSZENIE"_s : u"POMNIEJSZENIE"_s));
    f_.line(u"VAT:    "_s + money(vat));
    f_.line(u"NETTO:  "_s + money(d.netto));
    f_.line(u"BRUTTO: "_s + money(gross));
    f_.line(sc.normal());
    f_.line();
    vatTable(vatRows(d, s_.vvat), true, d.netto, vat, gross);
    f_.line();
    // Words of the difference's gross: a reduction of 50.00 prints "Slownie: MINUS: " followed by
    // the words for 50.00.
    f_.line(inWords(u"Slownie: "_s, gross));
    // The total returned is the difference itself, negative for a reduction, and that is what the
    // printout reports to its caller.
    return gross;
}

// The posting scheme: one debit of the document value to the buyer's account, one credit per
// product kind, and one credit for VAT.
void InvoiceWriter::postingScheme() {
    f_.line(u"DEKRETACJA:"_s);
    f_.line(u"==========="_s);
    f_.line(u"KONTO                        Winien             MA"_s);
    f_.line(repeat(u'-', 50));
    const QString kkn = inv_.buyer.kkn.trimmed();
    // The debit account is kkn, then "K", then the buyer number: kkn "201" and buyer 57 give
    // "201K57". With a blank kkn the account column stays empty but the amount still prints.
    f_.line(field(kkn.isEmpty() ? QString() : kkn + u"K"_s + QString::number(h_.nrKontr), 25) +
            right(money(h_.wartosc), 10));
    // credits adds up every credit as printed, for the RAZEM row.
    double credits = 0;
    const auto credit = [&](const QString& account, double amount) {
        f_.line(field(account, 25) + right(money(amount), 25));
        credits += amount;
    };
    for (const KindAmount& k : kindAmounts(inv_, s_.cenysp)) {
        // Kind G posts to swg, S to sm, T to st, and any other kind to so.
        const QString account = k.kind == u'G' ? s_.swg : k.kind == u'S' ? s_.sm : k.kind == u'T' ? s_.st : s_.so;
        credit(account, k.amount);
    }
    // The VAT credit is the header's four VAT buckets added and rounded. Corrections post it to
    // vatkn1, invoices to vatn1.
    credit(h_.isCorrection() ? s_.vatkn1 : s_.vatn1, base::Zaokraglij(h_.vat22 + h_.vat7 + h_.vat5 + h_.vat3, 2));
    f_.line(repeat(u'-', 49));
    // RAZEM shows the debit value beside the sum of the printed credits; the two are printed, not
    // compared.
    f_.line(u"              RAZEM:"_s + right(money(h_.wartosc), 15) + u"   "_s +
            right(money(base::Zaokraglij(credits, 2)), 12));
}

void InvoiceWriter::notes() {
    // With no notes nothing is printed, not even the heading.
    if (inv_.notes.empty()) return;
    f_.line(u"Faktura zbiorcza na podstawie dowodów o numerach:"_s);
    QStringList numbers;
    for (qint64 n : inv_.notes) numbers << QString::number(n);
    // 23 numbers a line; everything from the 47th on stays on the third line.
    const QStringList lines[] = {numbers.mid(0, 23), numbers.mid(23, 23), numbers.mid(46)};
    // 50 notes print as lines of 23, 23 and 4 numbers; 60 notes print as 23, 23 and 14, since the
    // third line takes all the rest.
    for (int i = 0; i < 3; ++i) {
        if (lines[i].isEmpty()) break;
        // A line ends with a comma only when the next line has numbers, so the three lines read as
        // one list.
        const bool more = i < 2 && !lines[i + 1].isEmpty();
        f_.line(lines[i].join(u", "_s) + (more ? u","_s : QString()));
    }
    f_.line();
}

void InvoiceWriter::debtBlock(double debt) {
    f_.line(repeat(u'*', 50));
    // The debt is rounded to two decimals and printed with formatGeneral, not the fixed-width
    // money format.
    f_.line(u"Łączne zadłużenie kontrahenta: "_s + base::formatGeneral(base::Zaokraglij(debt, 2)) + u" ,- złotych."_s);
    f_.line(repeat(u'*', 50));
}

// The packaging settlement; returns the amount to pay (the document gross plus the deposit).
double InvoiceWriter::packaging(double gross) {
    const QString pad(w_, u' ');
    f_.line(u"Rozliczenie OPAKOWAN ZWROTNYCH:"_s);
    f_.line();
    f_.line(u"-------------------------------                                               Ilosc      Ilosc     Ilosc"_s);
    f_.line(u"Lp  Kod        PKWiU        Nazwa  opakowania "_s + pad +
            u"                        Jm      wydana     zwrocona  razem      Cena         Wartosc"_s);
    f_.line(repeat(u'-', 46 + w_ + 84));
    // Only lines that report isPackaging are listed. They are held by pointer into the invoice's
    // lines, which live for the whole write.
    std::vector<const PrintedLine*> rows;
    for (const PrintedLine& l : inv_.lines)
        if (l.isPackaging()) rows.push_back(&l);
    // Without sortByName the comparator always returns false, so stable_sort keeps the stored
    // order. With it, names compare by Polish collation.
    std::stable_sort(rows.begin(), rows.end(), [this](const PrintedLine* a, const PrintedLine* b) {
        return o_.sortByName && store::comparePolish(a->nzwTowar, b->nzwTowar) < 0;
    });
    double deposit = 0;
    int n = 0;
    for (const PrintedLine* l : rows) {
        // Unlike namingOf, the buyer's own name is used only when the buyer also has its own code,
        // and then the name column narrows from 40 + w_ to 37 + w_.
        QString code = s_.szukaj == u'K' ? l->tskrot : l->nrTowar;
        QString name = field(l->nzwTowar, 40 + w_);
        if (s_.kodowanie) {
            const catalog::ContractorCode own = catalog::contractorCode(h_.nrKontr, l->nrTowar);
            if (!own.kod.trimmed().isEmpty()) {
                code = own.kod;
                name = field(own.nazwa.trimmed().isEmpty() ? l->nzwTowar : own.nazwa, 37 + w_);
            }
        }
        // Each value is rounded to two decimals before it is added, so the deposit equals the sum
        // of the printed values.
        const double value = base::roundText2(l->cenaJ * l->ilosc);
        deposit += value;
        // The issued column adds the returned quantity back. ilosc 8 with zwrot 2 prints 10
        // issued, 2 returned and 8 in total, and at a price of 1.50 a value of 12.00.
        f_.line(u" "_s + formatNumber(++n, 2, 0) + u" "_s + field(code, 8) + u" "_s + field(l->sww, 14) + u" "_s + name +
                u"  "_s + field(l->jm, 4) + u" "_s + money(l->ilosc + l->zwrot) + u"   "_s + money(l->zwrot) + u"   "_s +
                money(l->ilosc) + u"   "_s + money(l->cenaJ) + u"      "_s + money(value));
    }
    deposit = base::Zaokraglij(deposit, 2);
    // The amount to pay is the document gross plus the deposit: 100.00 and a 12.00 deposit give
    // 112.00, which the settlement with notes then uses.
    const double toPay = base::Zaokraglij(gross + deposit, 2);
    f_.line(repeat(u'-', 58 + w_ + 72));
    f_.line(u"Razem kaucja: "_s + money(deposit));
    f_.line();
    f_.line(u"OGÓŁEM DO ZAPŁATY: "_s + money(toPay));
    f_.line(inWords(u"Slownie: "_s, toPay));
    f_.line(repeat(u'-', 38));
    return toPay;
}

void InvoiceWriter::settlementWithNotes(double toPay) {
    // Starts from toPay, which already includes the deposit when the packaging block ran. 112.00
    // to pay with 80.00 paid against the notes leaves 32.00.
    const double remaining = base::Zaokraglij(toPay - h_.wplacono, 2);
    f_.line();
    // The heading is padded with '-' out to 130 columns, matching the closing line.
    f_.line(Wypelnij(u"P"_s, u"----[ ROZLICZENIE Z DOWODAMI DOSTAW: ]"_s, 130, u'-'));
    f_.line();
    f_.line(u"Dokonano wpłaty na podstawie dowodów dostaw: "_s + money(h_.wplacono));
    f_.line();
    f_.line(u", pozostaje do zapłaty: "_s + money(remaining) + u" ,- złotych"_s);
    f_.line(inWords(u"Slownie: "_s, remaining));
    f_.line();
    f_.line(Wypelnij(u"P"_s, u"----[ Dokonując powyższej wpłaty, proszę powołać się na niniejszy dokument !!! ]"_s, 130, u'-'));
}

void InvoiceWriter::footer() {
    const print::Scheme& sc = job_.scheme;
    // Once the national system numbered the invoice, its KSeF number goes on the paper too (the
    // text printout carries no verification code to put it under).
    if (const std::optional<ksef::EInvoice> e = ksef::storedEInvoice(h_.numer, h_.korekta); e && !e->ksefNumber.isEmpty()) {
        f_.line();
        f_.line(u"Numer KSeF: "_s + e->ksefNumber);
    }
    f_.line();
    f_.line(u"   Bedac uprawnionym do otrzymania"_s);
    f_.line(u"   faktury, potwierdzam jej odbiór"_s);
    f_.line(u"          wraz z towarem"_s);
    f_.line(u" "_s);
    // The buyer's receiving person and the issuer given in the options are each centred in 34
    // columns above the two dotted signature lines.
    f_.line(u"   "_s + field(Centruj(inv_.buyer.osoba.trimmed(), 34), 34) + QString(57, u' ') +
            field(Centruj(o_.osoba.trimmed(), 34), 34));
    f_.line(u"   "_s + repeat(u'.', 31) + QString(68, u' ') + repeat(u'.', 31));
    f_.line(field(QString(11, u' ') + u"Imie i nazwisko"_s, 126 - 17) + u"Wystawil /podpis/"_s);
    // The advertising line is centred across the full printout width, which grows with w_.
    f_.line(Centruj(s_.reklama, 133 + w_));
    f_.line(sc.waski() + repeat(u'-', 133 + w_));
    f_.line(u"Program >> ROGAL << v. "_s + base::run().wersja + u"   "_s + QString(w_, u' ') +
            u"oprogramowanie dla piekarń i cukierni"_s);
    // With wysuwfa a form feed ends the copy, so the next copy starts on a fresh page.
    f_.line(sc.normal() + (s_.wysuwfa ? u"\f"_s : QString()));
}

// Runs the sections in order: heading, parties, number, info and payment, transport, line tables,
// totals, then the optional posting scheme, note list, debt, packaging and settlement, then the
// footer.
double InvoiceWriter::write(const std::optional<double>& debt) {
    const print::Scheme& sc = job_.scheme;
    const bool kor = h_.isCorrection();
    heading();
    boxes();
    f_.line(sc.podwojny());
    if (kor) {
        f_.line(u"      FAKTURA VAT /korekta/ NR: "_s + h_.nrStr);
        // The corrected invoice's date comes from the original read with this one; without an
        // original, an invalid QDate is passed to printedDate.
        f_.line(sc.normal() + u"..do Faktury VAT nr: "_s + h_.oryginal + u", z dnia: "_s +
                printedDate(inv_.original ? inv_.original->dataW : QDate()));
    } else {
        f_.line(u"            FAKTURA VAT NR: "_s + h_.nrStr);
    }
    f_.line(sc.normal());
    // With okopia the first copy is marked ORYGINAŁ and every later copy KOPIA.
    if (s_.okopia) f_.line(Centruj(job_.copy > 1 ? u"KOPIA"_s : u"ORYGINAŁ"_s, 79));
    if (!h_.info.trimmed().isEmpty()) f_.line(u"Info 1: "_s + h_.info.trimmed());
    if (!h_.info2.trimmed().isEmpty()) f_.line(u"Info 2: "_s + h_.info2.trimmed());
    f_.line(u"Sposób zaplaty: "_s + paymentMethod(h_.sposob) + u" Termin zaplaty: "_s + printedDate(h_.termin));
    // The bank line needs a payment method other than GOTÓWKA (sposob 0), a bank on the invoice
    // (bid above 0), and the bank found when the invoice was read.
    if (h_.sposob > 0 && h_.bid > 0 && inv_.bank) {
        f_.line(repeat(u'*', 78));
        f_.line(sc.waski() + u"BANK: "_s + inv_.bank->first.trimmed() + u", konto: "_s + inv_.bank->second.trimmed());
        f_.line(sc.normal() + repeat(u'*', 78));
    }
    // transport 1 prints OBCY; 0 or any other value prints WŁASNY.
    const QString transport = u"Srodek transportu: "_s + (h_.transport == 1 ? u"OBCY"_s : u"WŁASNY"_s);
    // The buyer's code (with czyskrot) or number is right-aligned into the columns of 78 left over
    // after the transport text.
    f_.line(transport + right(u"Kontrahent: "_s + (s_.czyskrot ? inv_.buyer.kkod.trimmed() : QString::number(h_.nrKontr)),
                              78 - static_cast<int>(transport.size())));

    LineTable jest;
    if (kor) {
        f_.line();
        f_.line(u"JEST:"_s);
        // A correction whose original was not read gets an empty JEST table. The static vector
        // keeps the reference valid for the whole call.
        static const std::vector<PrintedLine> none;
        jest = table(inv_.original ? inv_.original->lines : none);
        f_.line(repeat(u'=', 133 + w_));
        vatTable(vatRows(jest.totals, s_.vvat), false, jest.totals.netto, jest.totals.vatTotal(), jest.gross());
        f_.line(sc.normal());
        f_.line(u"WINNO BYĆ:"_s);
    }
    const LineTable winno = table(inv_.lines);
    // Only the first copy writes figures back, and only with `update`. Each WINNO BYĆ row gets its
    // printed net and gross, all in one transaction; JEST rows of a correction are never written.
    if (s_.update && job_.copy == 1) {
        store::Transaction tx;
        for (const FiguredLine& r : winno.rows) {
            const int rate = base::vatRate(r.line->vat);
            // kwota_vat is recomputed as rate × net / 100 rounded to two decimals, not taken from
            // the row's printed VAT: a net of 100.00 at rate 23 stores 23.00.
            store::exec(u"UPDATE tarn.poz_fakt SET wrt_netto = :n, kwota_vat = :v, wrt_brutto = :b WHERE id_w = :k"_s,
                        {{u":n"_s, r.net},
                         {u":v"_s, base::roundText2(rate * r.net / 100)},
                         {u":b"_s, r.gross},
                         {u":k"_s, r.line->rowKey}});
        }
        tx.commit();
    }
    f_.line(repeat(u'=', 133 + w_));

    double total = 0;
    // A correction prints the WINNO BYĆ VAT table and then the difference, whose gross becomes the
    // total. An invoice prints its totals first and its VAT table after them.
    if (kor) {
        vatTable(vatRows(winno.totals, s_.vvat), false, winno.totals.netto, winno.totals.vatTotal(), winno.gross());
        total = difference(jest, winno);
    } else {
        total = invoiceTotals(winno);
        vatTable(vatRows(winno.totals, s_.vvat), false, winno.totals.netto, winno.totals.vatTotal(), winno.gross());
        f_.line(repeat(u'-', 133 + w_));
    }
    // The posting scheme appears only on the second copy, and only when copies are marked (okopia)
    // and czydekret is set.
    if (s_.okopia && s_.czydekret && job_.copy == 2) {
        f_.line();
        postingScheme();
        f_.line();
    }
    if (!kor && s_.dowody) notes();
    if (debt) debtBlock(*debt);
    double toPay = total;
    // Packaging needs opak in the settings and czyOpak on the buyer. It changes only toPay, which
    // the settlement below uses; the returned total stays the gross.
    if (!kor && s_.opak && inv_.buyer.czyOpak) toPay = packaging(total);
    // The settlement with notes needs an invoice that lists notes, with dowody, the invoice's
    // pl_dd and rozldd all set.
    if (!kor && !inv_.notes.empty() && s_.dowody && h_.plDd && s_.rozldd) settlementWithNotes(toPay);
    footer();
    // The returned total is the gross or the correction's difference, never the amount that
    // includes the deposit.
    return total;
}

}  // namespace

// ---- the invoice printout --------------------------------------------------------------

InvoicePrinted DrukujFaktureVat2(const print::PrintJob& job, qint64 numer, const QString& korekta,
                                 const InvoicePrintOptions& options) {
    // Each copy reads the configuration and the invoice again, so every copy reflects the database
    // at the time it is printed.
    const Settings s = Settings::read();
    const PrintedInvoice inv = readPrintedInvoice(numer, korekta);
    InvoicePrinted out;
    out.copy = job.copy;
    std::optional<double> debt;
    if (options.debt) {
        // The debt is optional. A database error while summing it only adds the kMsgBladZadluzenia
        // warning, and the copy prints without the debt block.
        try {
            debt = buyerDebt(inv.header.nrKontr);
        } catch (const store::DbError&) {
            out.warnings << QString::fromUtf8(kMsgBladZadluzenia);
        }
    }
    print::TextFile f(job.path, job.copy > 1);
    InvoiceWriter w(f, job, s, options, inv);
    out.total = w.write(debt);
    f.close();
    return out;
}

print::Producer invoiceProducer(qint64 numer, const QString& korekta, const InvoicePrintOptions& options,
                                std::function<void(const InvoicePrinted&)> printed) {
    // The producer captures its arguments by value, so it can run after the caller's variables are
    // gone. The callback is skipped when empty.
    return [numer, korekta, options, printed](const print::PrintJob& job) {
        const InvoicePrinted p = DrukujFaktureVat2(job, numer, korekta, options);
        if (printed) printed(p);
    };
}

// ---- the buyer's debt ------------------------------------------------------------------

double buyerDebt(qint64 nrKontr) {
    // All four queries bind the buyer number as :k.
    const QVariantMap k{{u":k"_s, nrKontr}};
    const auto sum = [&k](const QString& sql) { return store::scalar(sql, k).toDouble(); };
    // COALESCE makes each query give 0 when nothing matches, so a buyer with no documents owes 0.
    // A positive result is owed by the buyer; overpaid corrections, overpaid notes and
    // hand-entered liabilities pull it down. An invoice with a negative balance is counted by
    // neither of the first two queries.
    double debt = 0;
    // Unpaid invoices and corrections, and what overpaid corrections owe the buyer.
    debt += sum(u"SELECT COALESCE(SUM(wartosc - wplacono), 0) FROM tarn.dok_fakt "
                "WHERE nr_kontr = :k AND wartosc - wplacono > 0"_s);
    debt += sum(u"SELECT COALESCE(SUM(wartosc - wplacono), 0) FROM tarn.dok_fakt "
                "WHERE nr_kontr = :k AND korekta = 'KOR' AND wartosc - wplacono < 0"_s);
    // The notes of a buyer who pays per note, unpaid and overpaid.
    debt += sum(u"SELECT COALESCE(SUM(wartosc - wplacono), 0) FROM tarn.dok_dowod "
                "WHERE nr_kontr = :k AND pl_dd = 1 AND wartosc - wplacono <> 0"_s);
    // Hand-entered receivables add to the debt; hand-entered liabilities are owed to the buyer.
    debt += sum(u"SELECT COALESCE(SUM(CASE WHEN rodzaj = 'ZOB' THEN splacono - wartosc ELSE wartosc - splacono END), 0) "
                "FROM tarn.platnosci WHERE nrkontr = :k AND wartosc - splacono > 0"_s);
    // A hand-entered receivable of 100 with 40 repaid adds 60. A ZOB row of 100 with 40 repaid
    // subtracts 60.
    return debt;
}

// ---- the cash receipt ------------------------------------------------------------------

void DrukujKP(const print::PrintJob& job, qint64 numer, const QString& korekta, double total) {
    const Settings s = Settings::read();
    const PrintedInvoice inv = readPrintedInvoice(numer, korekta);
    const PrintedHeader& h = inv.header;
    const PrintedBuyer& b = inv.buyer;
    const print::Scheme& sc = job.scheme;
    // The receipt is written as a single file, with no copy handling.
    print::TextFile f(job.path);
    f.line(sc.normal() + right(s.miasto + u", data dostawy   OD: "_s + printedDate(h.dataS1) + u" DO: "_s +
                                   printedDate(h.dataS2),
                               78));
    f.line(right(u"Data wystawienia: "_s + printedDate(h.dataW), 78));
    f.line();
    f.line(u"+-S P R Z E D A W C A----------------+  +-K O N T R A H E N T----------------+"_s);
    // Buyer lines are only cut to 36 columns by field, without the wrapping and the "ul. " prefix
    // of the invoice boxes.
    const QStringList buyer{b.nazwa1, b.nazwa2, b.nazwa3, b.kod.trimmed() + u" "_s + b.miasto.trimmed(), b.ulica, b.nip};
    for (int i = 0; i < 6; ++i) f.line(u"|"_s + field(s.firma.value(i), 36) + u"|  |"_s + field(buyer.value(i), 36) + u"|"_s);
    f.line(u"+------------------------------------+  +------------------------------------+"_s);
    f.line();
    f.line();
    // The sign of the rounded total picks the title: above 0 a payment receipt (WPLATY), 0 or
    // below a payout (WYPLATY). The amount line keeps the sign; the words use the absolute value
    // with no MINUS.
    const double t = base::Zaokraglij(total, 2);
    f.line(right(t > 0 ? u"D O W O D  W P L A T Y"_s : u"D O W O D  W Y P L A T Y"_s, 50));
    f.line(right(u"------------------------"_s, 50));
    f.line();
    f.line(u"tytulem zaplaty za FAKTURA VAT nr: "_s + h.nrStr);
    f.line(u"kwota faktury: "_s + money(t));
    f.line(repeat(u'-', 78));
    f.line(u"  Slownie: "_s + base::KwotaSlownie(std::fabs(t)));
    f.line(repeat(u'-', 78));
    f.line();
    f.line();
    f.line(u"Wystawil:            Kwote powyzsza wyplacilem:     Kwote powyzsza otrzymalem:"_s);
    f.line();
    f.line();
    f.line(u"..................   ..........................     .........................."_s);
    // With wysuwdd a form feed ends the receipt.
    if (s.wysuwdd) f.line(u"\f"_s);
    f.close();
}

print::Producer receiptProducer(qint64 numer, const QString& korekta, double total) {
    // The total is captured by value along with the number and kind.
    return [numer, korekta, total](const print::PrintJob& job) { DrukujKP(job, numer, korekta, total); };
}

// ---- the report form -------------------------------------------------------------------

namespace {

// Every text placed in the report is trimmed and HTML-escaped.
QString esc(const QString& s) { return s.trimmed().toHtmlEscaped(); }
// Grouped thousands with the given decimals and no fixed width, unlike the text printout's money
// columns.
QString num(double v, int decimals = 2) { return base::formatGrouped(v, 0, decimals); }

// The same rows, order and naming as the text table, as an HTML table.
QString linesHtml(const LineTable& t, const Settings& s, qint64 buyer) {
    // Every heading word whole: a heading of two words takes two rows, none is broken inside a word.
    QString h = u"<table class='lines' width='100%' cellspacing='0' cellpadding='3'>"
                "<tr><th nowrap>Lp</th><th nowrap>Kod</th><th nowrap>PKWiU</th><th width='30%'>Nazwa towaru / usługi</th>"
                "<th nowrap>Jm</th><th nowrap>Ilość</th><th nowrap>Cena<br>netto</th><th nowrap>Wartość<br>netto</th>"
                "<th nowrap>VAT<br>%</th><th nowrap>Kwota<br>VAT</th><th nowrap>Wartość<br>brutto</th></tr>"_s;
    int n = 0;
    for (const FiguredLine& r : t.rows) {
        const Naming nm = namingOf(*r.line, s, buyer);
        // QString::arg fills the lowest remaining markers, and its multi-string form takes at most
        // nine values. So %1 gets the number, %2..%9 the eight strings, and %10 and %11 come last;
        // moving a value between calls would shift the columns.
        h += u"<tr><td align='right'>%1</td><td>%2</td><td>%3</td><td class='name'>%4</td><td>%5</td><td align='right'>%6</td>"
             "<td align='right'>%7</td><td align='right'>%8</td><td align='center'>%9</td><td align='right'>%10</td>"
             "<td align='right'>%11</td></tr>"_s.arg(++n)
                 .arg(esc(nm.code), esc(r.line->sww), esc(nm.name), esc(r.line->jm), num(r.line->ilosc),
                      num(r.price, s.cenysp ? 3 : 2), num(r.net), esc(r.line->vat))
                 .arg(num(r.vat), num(r.gross));
    }
    return h + u"</table>"_s;
}

QString vatHtml(const std::vector<VatRow>& rows, bool differences, double net, double vat, double gross) {
    QString h = u"<table class='vat' cellspacing='0' cellpadding='3'><tr><th nowrap>Kwota netto</th><th nowrap>Stawka VAT</th>"
                "<th nowrap>Kwota podatku VAT</th><th nowrap>Kwota brutto</th></tr>"_s;
    for (const VatRow& r : rows) {
        // The same 0.005 rule as vatTable: positive buckets for an invoice, any sign for the
        // differences of a correction.
        if (differences ? std::fabs(r.net) < 0.005 : r.net < 0.005) continue;
        h += u"<tr><td align='right'>%1</td><td align='center'>%2</td><td align='right'>%3</td><td align='right'>%4</td></tr>"_s
                 .arg(num(r.net), esc(r.label), num(r.vat), num(r.gross));
    }
    h += u"<tr><td align='right'><b>%1</b></td><td align='center'><b>Razem</b></td><td align='right'><b>%2</b></td>"
         "<td align='right'><b>%3</b></td></tr></table>"_s.arg(num(net), num(vat), num(gross));
    return h;
}

QString wordsHtml(double amount) {
    const double a = base::Zaokraglij(amount, 2);
    // Uses KwotaSlowniePoPolsku rather than the text printout's KwotaSlownie, with the same
    // rounding before the sign test.
    return u"Słownie: "_s + (a < 0 ? u"MINUS: "_s + base::KwotaSlowniePoPolsku(-a) : base::KwotaSlowniePoPolsku(a));
}

}  // namespace

QString invoiceReportTitle(qint64 numer, const QString& korekta) {
    // The whole invoice is read to get its number and kind.
    const PrintedHeader h = readPrintedInvoice(numer, korekta).header;
    return (h.isCorrection() ? u"Faktura VAT korekta nr "_s : u"Faktura VAT nr "_s) + h.nrStr;
}

namespace {

// The verification code of the e-invoice (KOD I) with the KSeF number or "OFFLINE" under it. A
// document whose e-invoice cannot be made (the seller's data missing) is printed without it.
QString verificationHtml(qint64 numer, const QString& korekta) {
    try {
        // verificationOf throws store::Refusal when the e-invoice cannot be made; the report then
        // carries no code. Any other exception passes on to the caller.
        const ksef::Verification v = ksef::verificationOf(numer, korekta);
        // The PNG is embedded as a base64 data URI, so the HTML carries the image itself.
        QString html = u"<table cellpadding='2'><tr><td align='center'><img src='data:image/png;base64,%1' width='140' height='140'>"
                       "<br>%2</td><td valign='middle'>Kod weryfikacyjny e-faktury (KSeF):<br>%3</td></tr></table>"_s.arg(
                           QString::fromLatin1(v.png.toBase64()), esc(v.label), esc(v.link));
        // An invoice issued offline carries KOD II, which confirms its issuer, beside KOD I.
        if (!v.certificateLink.isEmpty())
            html += u"<table cellpadding='2'><tr><td align='center'><img src='data:image/png;base64,%1' width='140' height='140'>"
                    "<br>CERTYFIKAT</td><td valign='middle'>Kod potwierdzający wystawcę (certyfikat KSeF):<br>%2</td></tr></table>"_s.arg(
                        QString::fromLatin1(v.certificatePng.toBase64()), esc(v.certificateLink));
        else if (!v.certificateProblem.isEmpty())
            html += u"<p>CERTYFIKAT: kodu nie można utworzyć - %1</p>"_s.arg(esc(v.certificateProblem));
        return html;
    } catch (const store::Refusal&) {
        return {};
    }
}

}  // namespace

QString invoiceReportHtml(qint64 numer, const QString& korekta, const InvoicePrintOptions& o) {
    // Reads settings and the invoice like the text printout and shows the same tables and totals.
    // It has no copy mark, debt block, posting scheme or note settlement, and it writes nothing
    // back.
    const Settings s = Settings::read();
    const PrintedInvoice inv = readPrintedInvoice(numer, korekta);
    const PrintedHeader& h = inv.header;
    const PrintedBuyer& b = inv.buyer;
    const bool kor = h.isCorrection();

    QString html = u"<html><head><meta charset='utf-8'><style>"
                   "body { font-family: sans-serif; font-size: 9pt; } h1 { font-size: 15pt; margin: 0; }"
                   "table.lines th, table.vat th { background: #e8e8e8; border: 1px solid #888; font-size: 8pt; white-space: nowrap; }"
                   "table.lines td, table.vat td { border: 1px solid #bbb; white-space: nowrap; } td.name { white-space: normal; }"
                   "</style></head><body>"_s;
    html += u"<p align='right'>%1, data wystawienia: %2<br>Data dostawy od %3 do %4</p>"_s.arg(
        esc(s.miasto), printedDate(h.dataW), printedDate(h.dataS1), printedDate(h.dataS2));
    QStringList seller, buyer;
    // Blank seller and buyer lines are dropped, so the report has no empty rows, unlike the text
    // boxes.
    for (const QString& f : s.firma)
        if (!f.trimmed().isEmpty()) seller << esc(f);
    for (const QString& f : {b.nazwa1, b.nazwa2, b.nazwa3, b.kod.trimmed() + u" "_s + b.miasto.trimmed()})
        if (!f.trimmed().isEmpty()) buyer << esc(f);
    // The street goes through streetLine rather than the boxes' "ul. " rule.
    if (!b.ulica.trimmed().isEmpty()) buyer << esc(print::streetLine(b.ulica));
    if (!b.nip.trimmed().isEmpty()) buyer << u"NIP: "_s + esc(b.nip);
    html += u"<table width='100%' cellpadding='4'><tr><td width='50%' valign='top'><b>Sprzedawca</b><br>%1</td>"
            "<td width='50%' valign='top'><b>Nabywca</b><br>%2</td></tr></table>"_s.arg(seller.join(u"<br>"_s),
                                                                                      buyer.join(u"<br>"_s));
    html += u"<h1 align='center'>%1</h1>"_s.arg(kor ? u"FAKTURA VAT /korekta/ NR: "_s + esc(h.nrStr)
                                                   : u"FAKTURA VAT NR: "_s + esc(h.nrStr));
    if (kor)
        html += u"<p align='center'>do Faktury VAT nr: %1, z dnia: %2</p>"_s.arg(
            esc(h.oryginal), printedDate(inv.original ? inv.original->dataW : QDate()));
    QStringList info;
    if (!h.info.trimmed().isEmpty()) info << esc(h.info);
    if (!h.info2.trimmed().isEmpty()) info << esc(h.info2);
    info << u"Sposób zapłaty: %1, termin zapłaty: %2"_s.arg(paymentMethod(h.sposob), printedDate(h.termin));
    if (h.sposob > 0 && h.bid > 0 && inv.bank)
        info << u"Bank: %1, konto: %2"_s.arg(esc(inv.bank->first), esc(inv.bank->second));
    info << u"Środek transportu: %1"_s.arg(h.transport == 1 ? u"OBCY"_s : u"WŁASNY"_s);
    html += u"<p>"_s + info.join(u"<br>"_s) + u"</p>"_s;

    static const std::vector<PrintedLine> none;
    const LineTable winno = lineTable(inv.lines, o.sortByName, s.cenysp, s.vvat);
    if (kor) {
        // A correction without its original read gets an empty JEST table.
        const LineTable jest = lineTable(inv.original ? inv.original->lines : none, o.sortByName, s.cenysp, s.vvat);
        html += u"<p><b>JEST:</b></p>"_s + linesHtml(jest, s, h.nrKontr) + u"<br>"_s +
                vatHtml(vatRows(jest.totals, s.vvat), false, jest.totals.netto, jest.totals.vatTotal(), jest.gross());
        html += u"<p><b>WINNO BYĆ:</b></p>"_s + linesHtml(winno, s, h.nrKontr) + u"<br>"_s +
                vatHtml(vatRows(winno.totals, s.vvat), false, winno.totals.netto, winno.totals.vatTotal(), winno.gross());
        // The difference is computed from the same two tables shown above it, so its figures match
        // them.
        const Difference d = differenceOf(jest, winno, s.cenysp, s.vvat);
        html += u"<p><b>%1</b><br>VAT: %2<br>Netto: %3<br>Brutto: %4</p>"_s.arg(
            d.gross >= 0 ? u"POWIĘKSZENIE"_s : u"POMNIEJSZENIE"_s, num(d.vat), num(d.totals.netto), num(d.gross));
        html += vatHtml(vatRows(d.totals, s.vvat), true, d.totals.netto, d.vat, d.gross);
        html += u"<p>"_s + wordsHtml(d.gross) + u"</p>"_s;
    } else {
        const double gross = winno.gross();
        // The same rounded gross less `wplacono` as the text printout's totals.
        const double remaining = base::Zaokraglij(gross - h.wplacono, 2);
        html += linesHtml(winno, s, h.nrKontr) + u"<br>"_s +
                vatHtml(vatRows(winno.totals, s.vvat), false, winno.totals.netto, winno.totals.vatTotal(), gross);
        if (h.rabat > 0) html += u"<p>Zastosowano rabat w wysokości: %1 %</p>"_s.arg(num(h.rabat, 1));
        html += u"<p><b>Wartość dokumentu: %1 zł<br>Wpłacono: %2 zł<br>Pozostaje do zapłaty: %3 zł</b><br>%4</p>"_s.arg(
            num(gross), num(h.wplacono), num(remaining), wordsHtml(remaining));
        // The same values and deposit as the text printout, but rows stay in stored order, with no
        // sort and no contractor codes.
        if (s.opak && b.czyOpak) {
            double deposit = 0;
            QString rows;
            for (const PrintedLine& l : inv.lines) {
                if (!l.isPackaging()) continue;
                const double value = base::roundText2(l.cenaJ * l.ilosc);
                deposit += value;
                rows += u"<tr><td>%1</td><td align='right'>%2</td><td align='right'>%3</td><td align='right'>%4</td>"
                        "<td align='right'>%5</td><td align='right'>%6</td></tr>"_s.arg(esc(l.nzwTowar), num(l.ilosc + l.zwrot),
                                                                                     num(l.zwrot), num(l.ilosc), num(l.cenaJ),
                                                                                     num(value));
            }
            deposit = base::Zaokraglij(deposit, 2);
            html += u"<p><b>Rozliczenie opakowań zwrotnych:</b></p><table class='vat' cellspacing='0' cellpadding='3'>"
                    "<tr><th nowrap>Nazwa opakowania</th><th nowrap>Wydano</th><th nowrap>Zwrócono</th><th nowrap>Razem</th>"
                    "<th nowrap>Cena</th><th nowrap>Wartość</th></tr>"_s +
                    rows + u"</table><p>Razem kaucja: %1 zł<br><b>Ogółem do zapłaty: %2 zł</b><br>%3</p>"_s.arg(
                               num(deposit), num(base::Zaokraglij(gross + deposit, 2)),
                               wordsHtml(base::Zaokraglij(gross + deposit, 2)));
        }
        // Note numbers appear only on invoices, in one paragraph without the text printout's
        // 23-per-line split.
        if (s.dowody && !inv.notes.empty()) {
            QStringList n;
            for (qint64 x : inv.notes) n << QString::number(x);
            html += u"<p>Faktura zbiorcza na podstawie dowodów o numerach: %1</p>"_s.arg(n.join(u", "_s));
        }
    }
    // The verification code follows the totals for invoices and corrections alike.
    html += verificationHtml(numer, korekta);
    html += u"<br><br><table width='100%'><tr><td width='50%' align='center'>%1<br>...............................<br>"
            "Imię i nazwisko osoby upoważnionej do odbioru</td><td width='50%' align='center'>%2<br>"
            "...............................<br>Wystawił</td></tr></table>"_s.arg(esc(b.osoba), esc(o.osoba));
    // The advertising line appears only when it has text.
    if (!s.reklama.trimmed().isEmpty()) html += u"<p align='center'>%1</p>"_s.arg(esc(s.reklama));
    return html + u"</body></html>"_s;
}

}  // namespace invoices
