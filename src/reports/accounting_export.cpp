/*
 * Builds the text file the accounting program imports from sales invoices, purchase invoices or
 * cash and bank reports, and marks the exported documents. runExport writes an INFO header, then
 * hands each document to exportSale, exportPurchase or exportReport. Each one reads its row and
 * skips a missing document, or one already exported unless options.again is set. Otherwise it
 * writes contractor blocks and a Dokument block with its postings, plus a VAT register for
 * invoices, into one ExportText. The finished lines are saved as Windows-1250 with CR LF, and only
 * then are the written documents marked, in one transaction. postingScheme previews a sale's
 * postings, and runExportCommand drives an export from the command line.
 */
#include "reports/accounting_export.h"

#include "reports/invoice_lines.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "invoices/invoice.h"
#include "invoices/invoices.h"
#include "invoices/register.h"
#include "payments/transactions.h"
#include "warehouse/purchase.h"
#include "store/aliases.h"
#include "store/codepages.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/transaction.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Added to a contractor's number to form the id of its Kontrahent block and its party block; a
// contractor that is not found is written with number 0, so its id is this value alone.
constexpr qint64 kContractorIdOffset = 65535;
// The eksport value that marks a document as exported: each exporter tests for it, and
// markExported passes it to the owners.
const QString kTak = u"TAK"_s;

// Reads the first ten characters of a stored date or timestamp as an ISO date and writes them back
// as yyyy-MM-dd; text that does not parse gives an empty string, which the file carries as an
// empty value.
QString dateText(const QVariant& v) {
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString();
}

// ---- the file being built -----------------------------------------------------------------

// Lines of the export; each document's lines are checked against Windows-1250 as they are added.
class ExportText {
public:
    // The locale is copied and used by amount() for every amount in the file.
    explicit ExportText(const NumberLocale& locale) : locale_(locale) {}

    // open and close write a block header and its closing brace at a given tab depth; the braces
    // nest only as far as the callers pair them.
    void open(int tabs, const QString& text) { add(QString(tabs, u'\t') + text); }
    void close(int tabs) { add(QString(tabs, u'\t') + u"}"_s); }
    // Trims the value, so its leading and trailing blanks vanish; a line that must keep them goes
    // through raw().
    void text(int tabs, const QString& name, const QString& value) { add(QString(tabs, u'\t') + name + u" ="_s + value.trimmed()); }
    // A value written exactly as given (a description ending in "\ ").
    void raw(int tabs, const QString& line) { add(QString(tabs, u'\t') + line); }
    // Amounts go through general() with the export's locale, while ids and counts are written with
    // QString::number and no locale.
    void amount(int tabs, const QString& name, double value) { add(QString(tabs, u'\t') + name + u" ="_s + general(value, locale_)); }
    void number(int tabs, const QString& name, qint64 value) { add(QString(tabs, u'\t') + name + u" ="_s + QString::number(value)); }
    // The register block opens with three blanks and a tab.
    void registerOpen() { add(u"   \t"_s + u"Rejestr{"_s); }

    // Starts a document: characters Windows-1250 cannot hold are collected under its label.
    void beginDocument(const QString& label) {
        label_ = label;
        // Clearing here makes replacedOfDocument() report only the current document's characters;
        // runExport reads it right after each exporter returns.
        replaced_.clear();
    }
    QString replacedOfDocument() const { return replaced_; }
    const QStringList& lines() const { return lines_; }
    qsizetype size() const { return lines_.size(); }
    // Drops every line added after the first n; runExport uses it to take back whatever a document
    // that was not written had added.
    void truncate(qsizetype n) {
        while (lines_.size() > n) lines_.removeLast();
    }

private:
    // Each character is tried against Windows-1250 on its own. An unencodable one is recorded once
    // per document, NUL is never recorded, and the line is stored unchanged, because encoding
    // happens only when the file's bytes are built.
    void add(const QString& line) {
        for (const QChar c : line) {
            bool ok = false;
            store::fromUnicode(c.unicode(), store::CodePage::Windows1250, &ok);
            if (!ok && c.unicode() != 0 && !replaced_.contains(c)) replaced_ += c;
        }
        lines_ << line;
    }

    NumberLocale locale_;
    QStringList lines_;
    QString label_;
    QString replaced_;
};

// ---- what documents read ---------------------------------------------------------------------

struct Contractor {
    // Stays false when kontrah has no row for the number; the exporters then write the contractor
    // with number 0.
    bool found = false;
    qint64 numer = 0;
    QString kkod, nazwa, miasto, ulica, kod, nip, kkn, kkz;
};

// Caches one Contractor per number for a whole run, misses included, so each number is queried at
// most once; std::map keeps the returned references valid while later lookups insert.
class Contractors {
public:
    const Contractor& get(qint64 numer) {
        auto it = cache_.find(numer);
        if (it != cache_.end()) return it->second;
        Contractor c;
        // When several rows share the number, the one with the lowest id_w is taken.
        QSqlQuery q = store::exec(u"SELECT kkod, nazwa1, nazwa2, miasto, ulica, kod, nip, kkn, kkz FROM tarn.kontrah "
                                  "WHERE numer = :n ORDER BY id_w"_s,
                                  {{u":n"_s, numer}});
        if (q.next()) {
            c.found = true;
            c.numer = numer;
            c.kkod = q.value(0).toString().trimmed();
            // The name is nazwa1 and nazwa2, each trimmed, joined with no separator.
            c.nazwa = q.value(1).toString().trimmed() + q.value(2).toString().trimmed();
            c.miasto = q.value(3).toString().trimmed();
            c.ulica = q.value(4).toString().trimmed();
            c.kod = q.value(5).toString().trimmed();
            c.nip = q.value(6).toString().trimmed();
            c.kkn = q.value(7).toString().trimmed();
            c.kkz = q.value(8).toString().trimmed();
        }
        return cache_.emplace(numer, c).first->second;
    }

private:
    std::map<qint64, Contractor> cache_;
};

// The contractor's receivables (kkn) or payables (kkz) account: the account, "K", the number.
QString contractorAccount(const QString& account, qint64 numer) { return account.trimmed() + u"K"_s + QString::number(numer); }

// Writes the top-level Kontrahent block that the Dokument's party block refers to through the same
// id.
void writeContractor(ExportText& t, const Contractor& c) {
    t.open(0, u"Kontrahent{"_s);
    t.number(1, u"id"_s, c.numer + kContractorIdOffset);
    t.text(1, u"kod"_s, c.kkod);
    t.text(1, u"nazwa"_s, c.nazwa);
    t.text(1, u"miejscowosc"_s, c.miasto);
    t.text(1, u"ulica"_s, c.ulica);
    t.text(1, u"kodpocz"_s, c.kod);
    t.text(1, u"nip"_s, c.nip);
    t.close(0);
}

// The buyer's or seller's block inside a Dokument; khid repeats the id of the contractor's
// Kontrahent block, and fk_ident is written empty.
void writeParty(ExportText& t, const QString& heading, const Contractor& c) {
    t.open(1, heading);
    t.number(2, u"khid"_s, c.numer + kContractorIdOffset);
    t.text(2, u"fk_ident"_s, {});
    t.text(2, u"khkod"_s, c.kkod);
    t.text(2, u"khnazwa"_s, c.nazwa);
    t.text(2, u"khadres"_s, c.ulica);
    t.text(2, u"khmiasto"_s, c.miasto);
    t.text(2, u"khkodpocz"_s, c.kod);
    t.text(2, u"khnip"_s, c.nip);
    t.close(1);
}

// The file header, written once per run before any document: the program name with the running
// version, fixed template and branch values, and a Kontrahent block with id 1 whose fields are all
// empty.
void writeInfo(ExportText& t) {
    t.open(0, u"INFO{"_s);
    t.raw(1, u"Nazwa programu =Rogal "_s + base::run().wersja);
    t.raw(1, u"Wersja szablonu =3"_s);
    t.raw(1, u"dane_z_oddzialu =1"_s);
    t.open(1, u"Kontrahent{"_s);
    t.raw(2, u"id =1"_s);
    for (const char* f : {"kod", "nazwa", "miejscowosc", "ulica", "kodpocz", "rejon", "nip", "tel1", "tel2", "fax"})
        t.text(2, QString::fromLatin1(f), {});
    // Written raw so that the blank after "=" stays; text() would trim the empty value and end the
    // line at "=".
    t.raw(2, u"email = "_s);
    t.close(1);
    t.close(0);
}

// imbalance() tests strona against "WN" only, so any other value counts as MA.
struct Posting {
    QString strona;  // "WN" or "MA"
    double kwota = 0;
    QString konto;
    QString opis;
    QString numerDok;
    qint64 pozycja = 0;
};

// IdDlaRozliczen counts 1, 2, ... within one call, that is within one document; Pozycja is 0 for
// invoices and the transaction index for reports.
void writePostings(ExportText& t, const std::vector<Posting>& postings) {
    int n = 0;
    for (const Posting& p : postings) {
        t.open(1, u"Zapis{"_s);
        t.raw(2, u"strona ="_s + p.strona);
        t.amount(2, u"kwota"_s, p.kwota);
        t.text(2, u"konto"_s, p.konto);
        t.number(2, u"IdDlaRozliczen"_s, ++n);
        t.raw(2, u"opis ="_s + p.opis);
        t.raw(2, u"NumerDok ="_s + p.numerDok);
        t.number(2, u"Pozycja"_s, p.pozycja);
        t.raw(2, u"ZapisRownolegly =0"_s);
        t.close(1);
    }
}

// The difference of the Winien and Ma totals, in whole grosze; empty when they agree.
QString imbalance(const std::vector<Posting>& postings, const NumberLocale& locale) {
    // Example: WN 123.00 against MA 100.00 and 23.004 differs by -0.004, which rounds to 0.00, so
    // no imbalance is reported.
    double wn = 0, ma = 0;
    for (const Posting& p : postings) (p.strona == u"WN"_s ? wn : ma) += p.kwota;
    if (base::Zaokraglij(wn - ma, 2) == 0) return {};
    return u"WN "_s + grouped(wn, 0, 2, locale) + u" MA "_s + grouped(ma, 0, 2, locale);
}

// ---- kinds of lines ----------------------------------------------------------------------------

struct KindLine {
    QString rodzaj;
    QString nazwa;
    double amount = 0;  // what the line adds to its kind's amount
};


struct KindSums {
    QString description;                       // the labels of the kinds present, in label order
    std::map<QString, double> amount;          // kind -> sum of the line amounts
    std::map<QString, QString> names;          // kind -> name list
};

// The name list of a kind: one line gives its name; more give the first n - 1 names, at most
// three, each followed by "\".
QString nameList(const QStringList& names) {
    // Example: a single line A gives "A"; lines A and B give "A\"; five lines A to E give
    // "A\B\C\", because the loop stops at n - 1 and at three.
    if (names.size() == 1) return names.first().trimmed();
    QString out;
    for (qsizetype i = 0; i < names.size() - 1 && i < 3; ++i) out += names.at(i).trimmed() + u"\\"_s;
    return out;
}

KindSums kindSums(const std::vector<KindLine>& lines, const std::vector<std::pair<QString, QString>>& labels) {
    KindSums s;
    std::map<QString, QStringList> names;
    for (const KindLine& l : lines) {
        s.amount[l.rodzaj] += l.amount;
        names[l.rodzaj] << l.nazwa;
    }
    for (const auto& [kind, label] : labels)
        if (names.count(kind)) s.description += label;
    for (const auto& [kind, list] : names) s.names[kind] = nameList(list);
    return s;
}

// The order of these pairs fixes the order of the labels in the description and the order of the
// kind postings, both in a sale and in postingScheme.
const std::vector<std::pair<QString, QString>>& salesLabels() {
    static const std::vector<std::pair<QString, QString>> l{
        {u"G"_s, u"Wyr. gotowe \\ "_s}, {u"S"_s, u"Materiały \\ "_s}, {u"T"_s, u"Towary \\ "_s}, {u"O"_s, u"Opakowania \\ "_s}};
    return l;
}
// Costs come first; exportPurchase posts its kinds in this same K, S, O, T order as well.
const std::vector<std::pair<QString, QString>>& purchaseLabels() {
    static const std::vector<std::pair<QString, QString>> l{
        {u"K"_s, u"Koszty \\ "_s}, {u"S"_s, u"Materiały \\ "_s}, {u"O"_s, u"Opakowania \\ "_s}, {u"T"_s, u"Towary \\ "_s}};
    return l;
}

// The lines a sales document counts with (a correction: its change per line). Each adds its net as
// the invoice bills it, so the kind amounts and the VAT add up to the document's gross value, which
// the buyer's posting carries: recomputing from text-rounded prices would leave a line of 464 at
// 0.485 at 0.48 while the invoice bills it at 0.49, and the document would not balance.
std::vector<KindLine> salesKindLines(qint64 numer, const QString& korekta, const QString& oryginal, const QDate& dataW,
                                     bool cenysp) {
    std::vector<KindLine> out;
    for (const CountedLine& l : countedLines(numer, korekta, oryginal, dataW, cenysp))
        out.push_back({l.rodzaj, l.nzwTowar, l.net});
    return out;
}

struct Accounts {
    QString swg, sm, st, so, vatn1, vatkn1, zu, zm, zt, zo, vatn2, kRb, kRk;
    // Reads all thirteen accounts from the configuration, each trimmed; runExport reads them once
    // per run and postingScheme once per call. The braced initializer follows the member order, so
    // a new account must take the same place in both.
    static Accounts read() {
        const base::Konfig k = base::readKonfig();
        auto a = [&](const char* c) { return k.text(QString::fromLatin1(c)).trimmed(); };
        return {a("swg"), a("sm"), a("st"), a("so"), a("vatn1"), a("vatkn1"), a("zu"),
                a("zm"),  a("zt"), a("zo"), a("vatn2"), a("k_rb"), a("k_rk")};
    }
    // G, S and T have their own sales accounts; any other kind, O or one without a label, goes to
    // so.
    QString salesKind(const QString& kind) const {
        return kind == u"G"_s ? swg : kind == u"S"_s ? sm : kind == u"T"_s ? st : so;
    }
    // Likewise for purchases: K, S and T map to zu, zm and zt, and everything else to zo.
    QString purchaseKind(const QString& kind) const {
        return kind == u"K"_s ? zu : kind == u"S"_s ? zm : kind == u"T"_s ? zt : zo;
    }
};

// ---- the three kinds of document -----------------------------------------------------------------

struct Context {
    // References to the state of one runExport call that the exporters share: the file being
    // built, the contractor cache, the accounts, the options and the result that collects their
    // warnings.
    ExportText& t;
    Contractors& contractors;
    const Accounts& accounts;
    const ExportOptions& options;
    bool cenysp = false;
    ExportResult& result;
};

// written false means the document was skipped and added no lines; label names the document in the
// result's warning lists.
struct Written {
    bool written = false;
    QString label;
};

// Records two warnings under the document's label: totals that disagree at two decimals, and any
// posting whose account is blank after trimming.
void noteImbalance(Context& c, const QString& label, const std::vector<Posting>& postings) {
    const QString d = imbalance(postings, c.options.locale);
    if (!d.isEmpty()) c.result.unbalanced << label + u": "_s + d;
    // The accounting program refuses a posting without an account: the office has to fill in the
    // configuration's accounts before the file is of use.
    if (std::any_of(postings.begin(), postings.end(), [](const Posting& p) { return p.konto.trimmed().isEmpty(); }))
        c.result.withoutAccount << label;
}

Written exportSale(Context& c, const ExportDocument& d) {
    QSqlQuery q = store::exec(
        u"SELECT nr_str, korekta, oryginal, nr_kontr, data_w, data_s1, wartosc, wplacono, eksport, "
        "nt22, nt07, nt05, nt03, nt00, ntzw, ntn, vat22, vat7, vat5, vat3 "
        "FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k ORDER BY id_w LIMIT 1"_s,
        {{u":n"_s, d.numer}, {u":k"_s, d.korekta}});
    if (!q.next()) return {};
    if (!c.options.again && q.value(8).toString().trimmed() == kTak) return {};
    const QString nrStr = q.value(0).toString().trimmed();
    // A correction is recognised by korekta equal to invoices::kKindCorrection; this switches the
    // symbol to FKS and changes the name, NazwaKor and the VAT account.
    const bool correction = q.value(1).toString().trimmed() == QLatin1String(invoices::kKindCorrection);
    const QString oryginal = q.value(2).toString().trimmed();
    const qint64 nrKontr = q.value(3).toLongLong();
    const QDate dataW = QDate::fromString(q.value(4).toString().left(10), Qt::ISODate);
    const double wartosc = q.value(6).toDouble(), wplacono = q.value(7).toDouble();
    auto v = [&](int i) { return q.value(i).toDouble(); };
    const double nt22 = v(9), nt07 = v(10), nt05 = v(11), nt03 = v(12), nt00 = v(13), ntzw = v(14), ntn = v(15);
    const double vat22 = v(16), vat7 = v(17), vat5 = v(18), vat3 = v(19);
    const QString symbol = correction ? u"FKS"_s : u"FVS"_s;
    const QString label = symbol + u" "_s + nrStr;
    // Called before the document's first line so that unencodable characters are counted against
    // this label.
    c.t.beginDocument(label);

    const KindSums k = kindSums(salesKindLines(d.numer, d.korekta, oryginal, dataW, c.cenysp), salesLabels());
    // A copy rather than the cached entry, because numer is overwritten: it becomes 0 for a number
    // kontrah lacks, so the ids are the offset alone.
    Contractor buyer = c.contractors.get(nrKontr);
    buyer.numer = buyer.found ? nrKontr : 0;
    writeContractor(c.t, buyer);

    c.t.open(0, u"Dokument{"_s);
    c.t.text(1, u"kod"_s, nrStr);
    c.t.text(1, u"nazwa"_s, correction ? u"Faktura korygująca VAT"_s : u"Faktura VAT"_s);
    c.t.text(1, u"data"_s, dateText(q.value(4)));
    c.t.text(1, u"datasp"_s, dateText(q.value(5)));
    c.t.text(1, u"opis"_s, {});
    c.t.text(1, u"typ_dk"_s, symbol);
    // dozaplaty is what remains after payment: a gross of 100 with 40 paid gives 60, and
    // rozrachunek and wplaty both carry the 40.
    c.t.amount(1, u"dozaplaty"_s, wartosc - wplacono);
    c.t.amount(1, u"rozrachunek"_s, wplacono);
    c.t.amount(1, u"wplaty"_s, wplacono);
    writeParty(c.t, u"Dane nabywcy{"_s, buyer);
    c.t.amount(1, u"kwota"_s, wartosc);
    c.t.text(1, u"symbol FK"_s, symbol);
    c.t.text(1, u"obsluguj jak"_s, symbol);
    // For a correction NazwaKor names the corrected invoice; other invoices carry the fixed text
    // FVS.
    c.t.text(1, u"NazwaKor"_s, correction ? oryginal : u"FVS"_s);
    c.t.text(1, u"FK nazwa"_s, nrStr);
    c.t.raw(1, u"opis FK = "_s + k.description);

    std::vector<Posting> postings;
    // The buyer's account is its kkn with the document's contractor number, so the number stays in
    // the account even when the contractor was not found.
    postings.push_back({u"WN"_s, wartosc, contractorAccount(buyer.kkn, nrKontr), k.description, nrStr, 0});
    // One MA posting per kind present, in the order of salesLabels, each described by that kind's
    // name list.
    for (const auto& [kind, labelText] : salesLabels()) {
        Q_UNUSED(labelText);
        if (!k.amount.count(kind)) continue;
        postings.push_back({u"MA"_s, k.amount.at(kind), c.accounts.salesKind(kind), k.names.at(kind), nrStr, 0});
    }
    // The VAT posting carries the four rates' VAT together, so WN equals the MA total when the
    // kind nets and the VAT add up to wartosc.
    postings.push_back({u"MA"_s, vat22 + vat7 + vat5 + vat3, correction ? c.accounts.vatkn1 : c.accounts.vatn1, k.description,
                        nrStr, 0});
    writePostings(c.t, postings);
    noteImbalance(c, label, postings);

    c.t.registerOpen();
    c.t.text(2, u"okres"_s, dateText(q.value(5)));
    // Register slots 1 to 4 hold the rates 22, 7, 3 and 5 in that order, so the 5 and 3 columns
    // are read crosswise into slots 4 and 3; each slot's gross is its net plus its VAT.
    const double rates[4][2] = {{nt22, vat22}, {nt07, vat7}, {nt03, vat3}, {nt05, vat5}};
    const int stawki[4] = {22, 7, 3, 5};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        c.t.amount(2, u"brutto"_s + n, rates[i][0] + rates[i][1]);
        c.t.amount(2, u"netto"_s + n, rates[i][0]);
        c.t.amount(2, u"vat"_s + n, rates[i][1]);
        c.t.number(2, u"stawka"_s + n, stawki[i]);
    }
    c.t.amount(2, u"netto0"_s, nt00);
    c.t.amount(2, u"nettoWolne"_s, ntzw);
    c.t.amount(2, u"nettoNieop"_s, ntn);
    // The total net adds the zero-rated, exempt and not-subject nets to the four rated ones.
    c.t.amount(2, u"sumanetto"_s, nt22 + nt07 + nt05 + nt03 + ntn + nt00 + ntzw);
    c.t.amount(2, u"sumavat"_s, vat22 + vat7 + vat3 + vat5);
    c.t.amount(2, u"brutto"_s, wartosc);
    c.t.close(1);
    c.t.close(0);
    return {true, label};
}

// Exports one purchase invoice, found by its register position pozycja_r, which documentsForExport
// returns as the document's number. As with sales, a missing row, or an already exported one when
// options.again is off, adds nothing.
Written exportPurchase(Context& c, const ExportDocument& d) {
    QSqlQuery q = store::exec(
        u"SELECT nr_str, numer, nr_kontr, pozycja_r, okres, data_r, data_w, brutto, splacono, eksport, typ_dok, "
        "br22, br07, br03, br05, nt22, nt07, nt03, nt05, vat22, vat07, vat03, vat05, nt00, ntzw, ntn, netto, podatek "
        "FROM tarn.dok_zak WHERE pozycja_r = :p ORDER BY id_w LIMIT 1"_s,
        {{u":p"_s, d.numer}});
    if (!q.next()) return {};
    if (!c.options.again && q.value(9).toString().trimmed() == kTak) return {};
    const QString nrStr = q.value(0).toString().trimmed();
    const qint64 nrKontr = q.value(2).toLongLong();
    const double brutto = q.value(7).toDouble(), splacono = q.value(8).toDouble();
    // When typ_dok is 3, lines with an empty kind are booked as costs, K.
    const bool costs = q.value(10).toInt() == 3;
    const QString label = u"FVZ "_s + nrStr;
    c.t.beginDocument(label);

    std::vector<KindLine> lines;
    QSqlQuery l = store::exec(u"SELECT rodzaj, nzw_towar, wartosc FROM tarn.poz_zak WHERE pozycja_r = :p ORDER BY id_w"_s,
                              {{u":p"_s, d.numer}});
    while (l.next()) {
        QString kind = l.value(0).toString().trimmed();
        // Cost positions come from the cost dictionary, which has no product kind: they are costs.
        if (kind.isEmpty() && costs) kind = u"K"_s;
        // A line counts at the net value the purchase stores and shows (500.5 kg at 2.59 is 1296.29
        // there), so the kind amounts and the VAT add up to the document's gross value; the
        // quantity times the price (1296.295) would leave the posting half a grosz out.
        lines.push_back({kind, l.value(1).toString(), l.value(2).toDouble()});
    }
    const KindSums k = kindSums(lines, purchaseLabels());
    Contractor seller = c.contractors.get(nrKontr);
    seller.numer = seller.found ? nrKontr : 0;
    writeContractor(c.t, seller);

    c.t.open(0, u"Dokument{"_s);
    c.t.raw(1, u"rodzaj_dok =zakupu"_s);
    c.t.text(1, u"kod"_s, nrStr);
    // kod_obcy is the purchase's own numer column, and serianr below is its register position.
    c.t.text(1, u"kod_obcy"_s, q.value(1).toString());
    c.t.text(1, u"nazwa"_s, u"Faktura VAT zakupu"_s);
    c.t.raw(1, u"seria =sFVZ"_s);
    c.t.number(1, u"serianr"_s, q.value(3).toLongLong());
    c.t.text(1, u"okres"_s, q.value(4).toString());
    c.t.text(1, u"data"_s, dateText(q.value(5)));
    c.t.text(1, u"datasp"_s, dateText(q.value(6)));
    c.t.text(1, u"opis"_s, {});
    c.t.raw(1, u"typ_dk =FVZ"_s);
    c.t.amount(1, u"dozaplaty"_s, brutto - splacono);
    c.t.amount(1, u"rozrachunek"_s, splacono);
    c.t.amount(1, u"wplaty"_s, splacono);
    writeParty(c.t, u"Dane sprzedawcy{"_s, seller);
    c.t.amount(1, u"kwota"_s, brutto);
    c.t.raw(1, u"symbol FK =FVZ1"_s);
    c.t.raw(1, u"obsluguj jak =FVZ"_s);
    c.t.raw(1, u"NazwaKor =[FVZ]"_s);
    c.t.text(1, u"FK nazwa"_s, nrStr + u" ["_s + nrStr + u"]"_s);
    c.t.text(1, u"Datawpl"_s, dateText(q.value(5)));
    c.t.raw(1, u"opis FK = "_s + k.description);
    c.t.raw(1, u"rejestr_vat =rZPV"_s);
    c.t.raw(1, u"nazwa_rejestru_vat =Zakup VAT"_s);

    std::vector<Posting> postings;
    // The mirror image of a sale: the gross goes MA to the seller's kkz account, the kind nets go
    // WN in the order K, S, T, O, and the VAT goes WN to vatn2.
    postings.push_back({u"MA"_s, brutto, contractorAccount(seller.kkz, nrKontr), k.description, nrStr, 0});
    for (const QString& kind : {u"K"_s, u"S"_s, u"T"_s, u"O"_s}) {
        if (!k.amount.count(kind)) continue;
        postings.push_back({u"WN"_s, k.amount.at(kind), c.accounts.purchaseKind(kind), k.names.at(kind), nrStr, 0});
    }
    // The VAT amount is the stored podatek column, the same value the register writes as sumavat.
    postings.push_back({u"WN"_s, q.value(27).toDouble(), c.accounts.vatn2, k.description, nrStr, 0});
    writePostings(c.t, postings);
    noteImbalance(c, label, postings);

    c.t.registerOpen();
    c.t.text(2, u"okres"_s, dateText(q.value(5)));
    const int stawki[4] = {22, 7, 3, 5};
    // Here the selected columns already run 22, 7, 3, 5 within each group of four, so offsets 11,
    // 15 and 19 plus i line up with the stawki slots.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        c.t.amount(2, u"brutto"_s + n, q.value(11 + i).toDouble());
        c.t.amount(2, u"netto"_s + n, q.value(15 + i).toDouble());
        c.t.amount(2, u"vat"_s + n, q.value(19 + i).toDouble());
        c.t.number(2, u"stawka"_s + n, stawki[i]);
    }
    c.t.amount(2, u"netto0"_s, q.value(23).toDouble());
    c.t.amount(2, u"nettoWolne"_s, q.value(24).toDouble());
    c.t.amount(2, u"nettoNieop"_s, q.value(25).toDouble());
    c.t.amount(2, u"sumanetto"_s, q.value(26).toDouble());
    c.t.amount(2, u"sumavat"_s, q.value(27).toDouble());
    c.t.amount(2, u"brutto"_s, brutto);
    c.t.close(1);
    c.t.close(0);
    return {true, label};
}

// Exports one cash or bank report together with the transactions that point to it through numer_r.
// Unlike an invoice, it writes a Kontrahent block for every contractor those transactions name,
// and it has no party block and no VAT register.
Written exportReport(Context& c, const ExportDocument& d) {
    QSqlQuery q = store::exec(u"SELECT typ, data, osoba_n, przenies, obrwn, obrma, eksport FROM tarn.dok_raptr "
                              "WHERE numer = :n ORDER BY id_w LIMIT 1"_s,
                              {{u":n"_s, d.numer}});
    if (!q.next()) return {};
    if (!c.options.again && q.value(6).toString().trimmed() == kTak) return {};
    const bool bank = q.value(0).toString().trimmed().toUpper() == u"BANK"_s;
    const QString data = dateText(q.value(1));
    const QDate date = QDate::fromString(data, Qt::ISODate);
    // Example: bank report 12 dated in year Y gives "RB 12/Y" with Y padded to four digits; an
    // unreadable date leaves nothing after the slash.
    const QString code = (bank ? u"RB "_s : u"RK "_s) + QString::number(d.numer) + u"/"_s +
                         (date.isValid() ? QString::number(date.year()).rightJustified(4, u'0') : QString());
    const QString title = (bank ? u"rejestr BANK za dzień "_s : u"rejestr KASA za dzień "_s) + data;
    const double obrwn = q.value(4).toDouble(), obrma = q.value(5).toDouble();
    c.t.beginDocument(code);

    // The postings of the transactions, summed by (id, side, account, description): "WN" first.
    std::map<std::tuple<qint64, int, QString, QString>, double> sums;
    std::set<qint64> parties;
    QSqlQuery tr = store::exec(u"SELECT typ, kindeks, dtyp, data_w, numer, dwplata FROM tarn.dok_trans "
                               "WHERE numer_r = :n ORDER BY id, id_w"_s,
                               {{u":n"_s, d.numer}});
    // p numbers the transactions in query order and is part of every key, so no two rows share a
    // key. The map therefore only orders the postings by transaction, WN before MA, and p becomes
    // each posting's Pozycja.
    qint64 p = 0;
    while (tr.next()) {
        const QString typ = tr.value(0).toString().trimmed().toUpper();
        const qint64 kindeks = tr.value(1).toLongLong();
        parties.insert(kindeks);
        const Contractor& who = c.contractors.get(kindeks);
        // A transaction whose dtyp is DZAK settles a payable through kkz; every other one settles
        // a receivable through kkn.
        const bool payable = tr.value(2).toString().trimmed().toUpper() == u"DZAK"_s;
        const QString party = contractorAccount(payable ? who.kkz : who.kkn, kindeks);
        // Types starting with B go through the bank account k_rb, and all others through the cash
        // account k_rk.
        const QString money = typ.startsWith(u'B') ? c.accounts.kRb : c.accounts.kRk;
        // A receipt (KP or BP) debits the money account and credits the party; any other type does
        // the reverse. Example: a KP of 50 gives party MA 50 and cash WN 50.
        const bool receipt = typ == u"KP"_s || typ == u"BP"_s;
        const QString opis = dateText(tr.value(3)) + u"/"_s + QString::number(tr.value(4).toLongLong()) + u"/"_s + typ;
        const double kwota = tr.value(5).toDouble();
        // side 0 is "WN", 1 is "MA"
        sums[{p, receipt ? 1 : 0, party, opis}] += kwota;
        sums[{p, receipt ? 0 : 1, money, opis}] += kwota;
        ++p;
    }
    // Through the set, each contractor is written once, in ascending number, before the Dokument
    // block.
    for (qint64 kindeks : parties) {
        Contractor who = c.contractors.get(kindeks);
        who.numer = who.found ? kindeks : 0;
        writeContractor(c.t, who);
    }

    c.t.open(0, u"Dokument{"_s);
    c.t.text(1, u"symbol FK"_s, bank ? u"RB"_s : u"RK"_s);
    c.t.text(1, u"kod"_s, code);
    c.t.text(1, u"opis"_s, title);
    c.t.text(1, u"data"_s, data);
    c.t.text(1, u"datasp"_s, data);
    // kwota is the turnover difference without sign, SaldoZRK keeps the sign of WN minus MA, and
    // SaldoPRK carries przenies.
    c.t.amount(1, u"kwota"_s, std::fabs(obrwn - obrma));
    c.t.text(1, u"Sygnatura"_s, q.value(2).toString());
    c.t.amount(1, u"SaldoPRK"_s, q.value(3).toDouble());
    c.t.amount(1, u"SaldoZRK"_s, obrwn - obrma);
    c.t.text(1, u"KontoKasy"_s, bank ? c.accounts.kRb : c.accounts.kRk);
    c.t.text(1, u"obsluguj jak"_s, bank ? u"WB"_s : u"RK"_s);
    c.t.text(1, u"FK nazwa"_s, code);
    c.t.raw(1, u"opis FK ="_s + title);
    std::vector<Posting> postings;
    for (const auto& [key, kwota] : sums) {
        const auto& [id, side, konto, opis] = key;
        // A report posting's description also serves as its NumerDok.
        postings.push_back({side == 0 ? u"WN"_s : u"MA"_s, kwota, konto, opis, opis, id});
    }
    writePostings(c.t, postings);
    noteImbalance(c, code, postings);
    c.t.close(0);
    return {true, code};
}

// ---- marking -------------------------------------------------------------------------------------

// Each document is marked by its owner.
bool markExported(ExportMode mode, const ExportDocument& d) {
    // Each owner returns whether it set the mark; on a first export, runExport takes false to mean
    // that another workstation marked the document meanwhile. The final return covers only a value
    // outside the three modes.
    switch (mode) {
    case ExportMode::Sales: return invoices::markInvoiceExported(d.numer, d.korekta, kTak);
    case ExportMode::Purchases: return warehouse::markPurchaseExported(d.numer, kTak);
    case ExportMode::Reports: return payments::markReportExported(d.numer, kTak);
    }
    return false;
}

// The file's bytes: Windows-1250, every line ended by CR LF.
QByteArray encoded(const QStringList& lines) {
    // Every line, the last one included, ends in CR LF; store::encode turns each line into
    // Windows-1250 bytes.
    QByteArray out;
    for (const QString& l : lines) {
        out += store::encode(l, store::CodePage::Windows1250);
        out += "\r\n";
    }
    return out;
}

// A path that is a directory is refused with its own DbError. QSaveFile writes to a temporary file
// and replaces the target only on commit, so a failed write leaves an existing file as it was.
void writeFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (info.isDir()) throw store::DbError(u"Nie można zapisać pliku eksportu: %1 jest katalogiem"_s.arg(QDir::toNativeSeparators(path)));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw store::DbError(u"Nie można utworzyć pliku eksportu %1: %2"_s.arg(QDir::toNativeSeparators(path), f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw store::DbError(u"Błąd zapisu pliku eksportu %1: %2"_s.arg(QDir::toNativeSeparators(path), f.errorString()));
}

}  // namespace

// The default file lies in store::Paths::root() with one name per mode, so the three kinds of
// export do not overwrite one another.
QString defaultExportFile(ExportMode mode) {
    const char* name = mode == ExportMode::Sales ? "eksportFVS.txt" : mode == ExportMode::Purchases ? "eksportFVZ.txt" : "eksportRT.txt";
    return store::Paths::root() + u"/"_s + QString::fromLatin1(name);
}

// Builds the whole file in memory, saves it, then marks. An exception from an exporter or from
// writeFile leaves nothing marked, because marking starts only after the file is saved.
ExportResult runExport(ExportMode mode, const std::vector<ExportDocument>& documents, const QString& path,
                       const ExportOptions& options, const ExportProgress& progress) {
    ExportResult result;
    ExportText text(options.locale);
    Contractors contractors;
    const Accounts accounts = Accounts::read();
    // cenysp is read once per run and passed to every sale's line counting.
    Context c{text, contractors, accounts, options, invoices::InvoiceSettings::read().cenysp, result};
    // Pointers into documents, which stays unchanged during the call, so they remain valid for the
    // marking.
    std::vector<const ExportDocument*> written;
    writeInfo(text);
    const int max = static_cast<int>(documents.size());
    int position = 0;
    {
        for (const ExportDocument& d : documents) {
            // When a progress callback is given, it receives the 1-based position and the total
            // before each document is exported.
            if (progress) progress(++position, max);
            const qsizetype before = text.size();
            const Written w = mode == ExportMode::Sales       ? exportSale(c, d)
                              : mode == ExportMode::Purchases ? exportPurchase(c, d)
                                                              : exportReport(c, d);
            if (!w.written) {
                // Whatever the exporter added since before is dropped when it reports the document
                // as not written.
                text.truncate(before);
                continue;
            }
            written.push_back(&d);
            if (!text.replacedOfDocument().isEmpty())
                result.replacedCharacters << w.label + u": "_s + text.replacedOfDocument();
        }
    }
    // Counts the documents in the file, whether or not they are marked afterwards.
    result.written = static_cast<int>(written.size());
    writeFile(path, encoded(text.lines()));

    // All marks are set in one transaction, and only when options.mark asks for it and at least
    // one document was written.
    if (options.mark && !written.empty()) {
        store::Transaction tx;
        for (const ExportDocument* d : written) {
            if (markExported(mode, *d)) {
                ++result.marked;
            } else if (!options.again) {
                result.markedMeanwhile << (mode == ExportMode::Sales ? d->korekta.trimmed() + u" "_s : QString()) +
                                              QString::number(d->numer);
            }
        }
        tx.commit();
    }
    return result;
}

// Lists the keys of the documents whose date lies between from and to, both optional and both
// inclusive, in the chosen table's order.
std::vector<ExportDocument> documentsForExport(ExportMode mode, const std::optional<QDate>& from, const std::optional<QDate>& to) {
    QString table, date, key, order;
    switch (mode) {
    case ExportMode::Sales: table = u"dok_fakt"_s, date = u"data_w"_s, key = u"numer, korekta"_s, order = u"data_w, numer, korekta"_s; break;
    case ExportMode::Purchases: table = u"dok_zak"_s, date = u"data_r"_s, key = u"pozycja_r"_s, order = u"pozycja_r"_s; break;
    case ExportMode::Reports: table = u"dok_raptr"_s, date = u"data"_s, key = u"numer"_s, order = u"numer"_s; break;
    }
    // WHERE 1 = 1 lets each optional bound be appended as an AND clause; the dates are bound as
    // ISO text.
    QString sql = u"SELECT "_s + key + u" FROM tarn."_s + table + u" WHERE 1 = 1"_s;
    QVariantMap params;
    if (from) {
        sql += u" AND "_s + date + u" >= :od"_s;
        params.insert(u":od"_s, from->toString(Qt::ISODate));
    }
    if (to) {
        sql += u" AND "_s + date + u" <= :do"_s;
        params.insert(u":do"_s, to->toString(Qt::ISODate));
    }
    QSqlQuery q = store::exec(sql + u" ORDER BY "_s + order, params);
    std::vector<ExportDocument> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), mode == ExportMode::Sales ? q.value(1).toString().trimmed() : QString()});
    return out;
}

// Joins the result's warnings, each kind under its heading, separated by blank lines; an empty
// string means there is nothing to report.
QString exportSummary(const ExportResult& r) {
    QStringList parts;
    if (!r.markedMeanwhile.isEmpty())
        parts << u"Dokumenty zaznaczone jako eksportowane w międzyczasie na innym stanowisku (są w pliku): "_s +
                     r.markedMeanwhile.join(u", "_s);
    if (!r.replacedCharacters.isEmpty())
        parts << u"Znaki spoza strony kodowej Windows-1250 zapisano jako \"?\":\n"_s + r.replacedCharacters.join(u"\n"_s);
    if (!r.unbalanced.isEmpty())
        parts << u"Dokumenty, których dekretacja się nie bilansuje:\n"_s + r.unbalanced.join(u"\n"_s);
    if (!r.withoutAccount.isEmpty()) {
        constexpr int kNamed = 10;
        // At most ten labels are named, followed by ", ..." when there are more, while the count
        // covers all of them.
        QString names = r.withoutAccount.mid(0, kNamed).join(u", "_s);
        if (r.withoutAccount.size() > kNamed) names += u", ..."_s;
        parts << u"Dekrety bez numeru konta - uzupełnij konta w konfiguracji programu i w kartotece kontrahentów "
                 "(dokumentów: %1): "_s.arg(r.withoutAccount.size()) + names;
    }
    return parts.join(u"\n\n"_s);
}

// Computes the decree a sales invoice would get, as rows of account, Winien and Ma with their
// totals. It uses the same accounts, kind sums and VAT as exportSale, and returns nullopt when the
// invoice row is missing.
std::optional<PostingScheme> postingScheme(qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT oryginal, nr_kontr, data_w, wartosc, vat22, vat7, vat5, vat3 FROM tarn.dok_fakt "
                              "WHERE numer = :n AND korekta = :k ORDER BY id_w LIMIT 1"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta}});
    if (!q.next()) return std::nullopt;
    // Here the korekta argument is trimmed and tested, while exportSale tests the stored column.
    const bool correction = korekta.trimmed() == QLatin1String(invoices::kKindCorrection);
    const Accounts a = Accounts::read();
    Contractors contractors;
    const qint64 nrKontr = q.value(1).toLongLong();
    const KindSums k = kindSums(salesKindLines(numer, korekta, q.value(0).toString().trimmed(),
                                               QDate::fromString(q.value(2).toString().left(10), Qt::ISODate),
                                               invoices::InvoiceSettings::read().cenysp),
                                salesLabels());
    PostingScheme s;
    const double wartosc = q.value(3).toDouble();
    // For a contractor that is not found, kkn is empty, which leaves just "K" and the number.
    s.rows.push_back({contractorAccount(contractors.get(nrKontr).kkn, nrKontr), wartosc, 0});
    s.winien = wartosc;
    for (const auto& [kind, label] : salesLabels()) {
        Q_UNUSED(label);
        if (!k.amount.count(kind)) continue;
        s.rows.push_back({a.salesKind(kind), 0, k.amount.at(kind)});
        s.ma += k.amount.at(kind);
    }
    const double vat = q.value(4).toDouble() + q.value(5).toDouble() + q.value(6).toDouble() + q.value(7).toDouble();
    s.rows.push_back({correction ? a.vatkn1 : a.vatn1, 0, vat});
    s.ma += vat;
    return s;
}

// ---- the command line ------------------------------------------------------------------------------

int runExportCommand(const QStringList& argsIn, QString& out, QString& err) {
    // Options may appear anywhere and are removed as they are read; four positional arguments must
    // remain: company short name, year, kind and file. Returns 2 for a usage error, 1 when the
    // company's year cannot be opened and 0 after an export.
    QStringList args = argsIn;
    std::optional<QDate> from, to;
    ExportOptions options;
    for (qsizetype i = 0; i < args.size();) {
        const QString a = args.at(i);
        if (a == u"--ponownie"_s) {
            options.again = true;
            args.removeAt(i);
        } else if (a == u"--zaznacz"_s) {
            options.mark = true;
            args.removeAt(i);
        } else if (a == u"--od"_s || a == u"--do"_s) {
            // A missing value reads as an empty string, which fails to parse and is reported like
            // a malformed date.
            const QDate d = QDate::fromString(args.value(i + 1), u"yyyy-MM-dd"_s);
            if (!d.isValid()) {
                err = u"data opcji %1 musi mieć postać RRRR-MM-DD"_s.arg(a);
                return 2;
            }
            (a == u"--od"_s ? from : to) = d;
            // Removes both the option and its value, so i already points at the next argument.
            args.remove(i, 2);
        } else if (a.startsWith(u"--"_s)) {
            err = u"nieznana opcja %1"_s.arg(a);
            return 2;
        } else {
            ++i;
        }
    }
    if (args.size() != 4) {
        err = u"eksport wymaga skrótu firmy, roku, rodzaju (faktury, zakupy, raporty) i pliku"_s;
        return 2;
    }
    const QString skrot = args.at(0).trimmed().toUpper();
    const std::optional<int> year = base::commandYear(args.at(1));
    if (!year) {
        err = u"rok musi mieć cztery cyfry"_s;
        return 2;
    }
    const int rok = *year;
    const QString kind = args.at(2).trimmed().toLower();
    ExportMode mode;
    if (kind == u"faktury"_s) mode = ExportMode::Sales;
    else if (kind == u"zakupy"_s) mode = ExportMode::Purchases;
    else if (kind == u"raporty"_s) mode = ExportMode::Reports;
    else {
        err = u"nieznany rodzaj dokumentów \"%1\" (faktury, zakupy, raporty)"_s.arg(args.at(2));
        return 2;
    }
    // Checked before the database is opened; equal dates are allowed and select a single day.
    if (from && to && *from > *to) {
        err = u"data --od jest późniejsza niż --do"_s;
        return 2;
    }
    if (!base::openCompanyYear(skrot, rok)) {
        err = u"brak bazy firmy %1 z roku %2"_s.arg(skrot, QString::number(rok));
        return 1;
    }
    // A relative file name is made absolute against the working directory, and that absolute path
    // is what the output names.
    const QString path = QFileInfo(args.at(3)).absoluteFilePath();
    // The command line passes no progress callback.
    const ExportResult r = runExport(mode, documentsForExport(mode, from, to), path, options);
    out = u"%1: dokumentów w pliku: %2, zaznaczonych: %3"_s.arg(QDir::toNativeSeparators(path)).arg(r.written).arg(r.marked);
    const QString summary = exportSummary(r);
    if (!summary.isEmpty()) out += u"\n"_s + summary;
    return 0;
}

}  // namespace reports
