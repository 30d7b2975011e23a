/*
 * Builds an invoice in memory and edits it before it is stored. A factory (newInvoice, fromNotes,
 * existing or correctionOf) makes the InvoiceEntry. setBuyer and setPeriod then fill the header,
 * and fillFromNotes or fillFromStandingOrder add lines. Both fills end in applyOption, which
 * reprices the lines. Its PriceApplication may set askUser with special-price proposals; the
 * caller later passes the chosen ones to applySpecialPrices. Line edits go through lineRefusal,
 * which asks warehouse checks whether a line may change. totals, toPay and checkSavable read the
 * finished state. The tarn tables are read through store::exec with bound parameters.
 */
#include "invoices/invoice.h"

#include "base/config.h"
#include "base/helpers.h"
#include "catalog/special_prices.h"
#include "delivery/notes.h"
#include "invoices/invoices.h"
#include "invoices/money.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/other_year.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace invoices {

namespace {

QString msg(const char* utf8) { return QString::fromUtf8(utf8); }

// The money figures need only the unit price, the quantity and the VAT group of a line.
MoneyLine moneyOf(const InvoiceLine& l) { return {l.cenaJ, l.ilosc, l.vat}; }

std::vector<MoneyLine> moneyOf(const std::vector<InvoiceLine>& lines) {
    std::vector<MoneyLine> out;
    out.reserve(lines.size());
    for (const InvoiceLine& l : lines) out.push_back(moneyOf(l));
    return out;
}

InvoiceLine lineOf(const ProductForInvoice& p) {
    InvoiceLine l;
    l.nrTowar = p.indeks;
    l.nzwTowar = p.nazwa;
    l.sww = p.sww;
    // Products of kind "G" are billed in their jm unit; any other kind uses jmZ.
    l.jm = p.rodzaj == u"G"_s ? p.jm : p.jmZ;
    l.cenaJ = p.cenaSp;
    l.cenaKat = p.cenaSp;
    l.vat = p.grPod;
    l.rodzaj = p.rodzaj;
    l.tskrot = p.tkod;
    // kOriginInvoice marks the line as typed on the invoice, not taken from a note. zmiany makes
    // checkSavable test it for a missing batch.
    l.typd = QString::fromLatin1(kOriginInvoice);
    l.zmiany = true;
    return l;
}

}  // namespace

QStringList paymentMethodNames() {
    return {u"GOTÓWKA"_s, u"PRZELEW"_s, u"POBRANIE"_s, u"DAROWIZNA"_s, u"ZAPŁACONO GOTÓWKĄ"_s, u"KOMPENSATA"_s};
}
QStringList transportNames() { return {u"WŁASNY"_s, u"OBCY"_s}; }

// opcRabat 2 gives Discount and 3 gives Catalogue. Any other value, including the 1 that
// newInvoice and fromNotes set, gives Special.
PriceOption InvoiceHeader::priceOption() const {
    if (opcRabat == 2) return PriceOption::Discount;
    if (opcRabat == 3) return PriceOption::Catalogue;
    return PriceOption::Special;
}

InvoiceSettings InvoiceSettings::read() {
    const base::Konfig k = base::readKonfig();
    InvoiceSettings s;
    s.cenysp = k.flag(u"cenysp"_s);
    s.fatekst = k.text(u"fatekst"_s);
    s.sepstand = k.text(u"sepstand"_s);
    // Only the first character of the trimmed, upper-cased search setting is kept. An empty
    // setting leaves szukaj at its default.
    const QString sz = k.szukaj().trimmed().toUpper();
    if (!sz.isEmpty()) s.szukaj = sz.at(0);
    s.zwrotyfa = k.flag(u"zwrotyfa"_s);
    s.cenydd = k.flag(u"cenydd"_s);
    s.ddokres = k.flag(u"ddokres"_s);
    s.ceny = k.flag(u"ceny"_s);
    s.stdokres = k.number(u"stdokres"_s);
    s.vvat = k.vvat();
    return s;
}

QString InvoiceSettings::defaultSeries() const {
    const QString s = sepstand.trimmed();
    // A blank or whitespace-only sepstand falls back to the system series.
    return s.isEmpty() ? QString::fromLatin1(base::kSeriesSystem) : s;
}

std::optional<Buyer> buyerOf(qint64 nrKontr) {
    QSqlQuery q = store::exec(
        u"SELECT numer, nazwa1, nazwa2, nip, kkod, bid, bkod, ile_dni, sposob, transport, rabat, pl_dd "
        "FROM tarn.kontrah WHERE numer = :n"_s,
        {{u":n"_s, nrKontr}});
    // An unknown contractor number gives nullopt rather than an empty buyer.
    if (!q.next()) return std::nullopt;
    Buyer b;
    b.numer = q.value(0).toLongLong();
    b.nazwa1 = q.value(1).toString();
    b.nazwa2 = q.value(2).toString();
    b.nip = q.value(3).toString();
    b.kkod = q.value(4).toString();
    b.bid = q.value(5).toLongLong();
    b.bkod = q.value(6).toString();
    b.ileDni = q.value(7).toInt();
    b.sposob = q.value(8).toInt();
    b.transport = q.value(9).toInt();
    b.rabat = q.value(10).toDouble();
    b.plDd = q.value(11).toInt() != 0;
    return b;
}

namespace {

const QString kProductColumns =
    u"indeks, nazwa, tkod, sww, jm, jm_z, gr_pod, rodzaj, stany, cena_sp, ile_jm, stan"_s;

ProductForInvoice productRow(const QSqlQuery& q) {
    ProductForInvoice p;
    p.indeks = q.value(0).toString();
    p.nazwa = q.value(1).toString();
    p.tkod = q.value(2).toString();
    p.sww = q.value(3).toString();
    p.jm = q.value(4).toString();
    p.jmZ = q.value(5).toString();
    p.grPod = q.value(6).toString();
    p.rodzaj = q.value(7).toString();
    p.stany = q.value(8).toString();
    p.cenaSp = q.value(9).toDouble();
    p.ileJm = q.value(10).toDouble();
    // A product with ileJm 0 counts as 1 per unit. Otherwise a standing order multiplied by it
    // would give a zero quantity.
    if (p.ileJm == 0) p.ileJm = 1;
    p.stan = q.value(11).toDouble();
    return p;
}

// The products of many lines read in one statement (a chain's month names each product once).
std::map<QString, ProductForInvoice> productsForInvoice(const std::set<QString>& indeksy) {
    std::map<QString, ProductForInvoice> out;
    if (indeksy.empty()) return out;
    QStringList names;
    QVariantMap params;
    for (const QString& i : indeksy) {
        // Each index gets its own bound parameter, :i0, :i1 and so on, so no index text is spliced
        // into the SQL.
        const QString name = u":i%1"_s.arg(names.size());
        names << name;
        params.insert(name, i);
    }
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.towary WHERE indeks IN (%2) ORDER BY id_w"_s.arg(kProductColumns,
                                                                                                    names.join(u", "_s)),
                              params);
    while (q.next()) out.emplace(q.value(0).toString(), productRow(q));  // the first row of an index
    return out;
}

}  // namespace

std::optional<ProductForInvoice> productForInvoice(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s.arg(kProductColumns),
                              {{u":i"_s, indeks}});
    if (!q.next()) return std::nullopt;
    return productRow(q);
}

// ---- starting ---------------------------------------------------------------------------------

InvoiceEntry InvoiceEntry::newInvoice(const InvoiceSettings& settings, const QDate& workingDate) {
    InvoiceEntry e(settings);
    e.mode_ = EntryMode::New;
    e.workingDate_ = workingDate;
    InvoiceHeader& h = e.invoice_.header;
    // All five dates start at the working date; later steps move the sale period and the due date.
    h.dataW = h.dataR = h.dataS1 = h.dataS2 = h.termin = workingDate;
    h.opcRabat = 1;
    h.info = settings.fatekst;
    h.separator = settings.defaultSeries();
    return e;
}

InvoiceEntry InvoiceEntry::fromNotes(const InvoiceSettings& settings, const QDate& workingDate, qint64 currentNote,
                                     bool collective, std::optional<QDate> from, std::optional<QDate> to) {
    // A collective invoice needs both ends of the date range; a single-note one may have neither.
    if (collective && (!from || !to)) throw store::Refusal(msg(kMsgBrakZakresuDat));
    const std::optional<delivery::NoteHeader> note = delivery::loadHeader(currentNote);
    if (!note) throw store::Refusal(msg(delivery::kMsgBrakDowodu));
    // Only a single-note invoice is refused for a note already invoiced. A collective fill skips
    // taken notes through its own filter.
    if (!collective && note->wystawiony) throw store::Refusal(msg(kMsgNotaZafakturowana));
    InvoiceEntry e = newInvoice(settings, workingDate);
    e.mode_ = EntryMode::FromNotes;
    e.source_ = {currentNote, collective};
    // The payer, when set, is billed instead of the note's contractor.
    const qint64 buyer = note->platnik > 0 ? note->platnik : note->nrKontr;
    if (const std::optional<Buyer> b = buyerOf(buyer)) e.setBuyer(*b);
    else e.invoice_.header.nrKontr = buyer;
    InvoiceHeader& h = e.invoice_.header;
    // Without a range, the sale period is the note's own date on both ends.
    h.dataS1 = from.value_or(note->data);
    h.dataS2 = to.value_or(note->data);
    // The due date is the working date plus the buyer's days, e.g. 14 days after the working date.
    // ileDni stays 0 when the buyer was not found.
    h.termin = workingDate.addDays(h.ileDni);
    // This resets to 1 (Special) even when setBuyer just chose Discount for a buyer with a
    // discount.
    h.opcRabat = 1;
    return e;
}

InvoiceEntry InvoiceEntry::existing(const InvoiceSettings& settings, qint64 numer, const QString& korekta) {
    const std::optional<Invoice> inv = loadInvoice(numer, korekta);
    if (!inv) throw store::Refusal(msg(kMsgBrakDokumentu));
    InvoiceEntry e(settings);
    e.mode_ = EntryMode::Existing;
    e.workingDate_ = inv->header.dataW;
    e.invoice_ = *inv;
    for (InvoiceLine& l : e.invoice_.lines) {
        // roznica keeps the stored quantity. lineRefusal, changeLine and removeLine compare
        // against it to tell stored, posted quantities from new ones.
        l.roznica = l.ilosc;
        l.zmiany = false;
    }
    if (inv->header.isCorrection()) {
        // A stored correction is shown against the invoice it corrects.
        const QVariant n = store::scalar(u"SELECT numer FROM tarn.dok_fakt WHERE nr_str = :s AND korekta = 'FA'"_s,
                                         {{u":s"_s, inv->header.oryginal}});
        if (n.isValid()) {
            e.original_ = *loadInvoice(n.toLongLong(), QString::fromLatin1(kKindInvoice));
        } else if (const std::optional<EarlierInvoice> o = findInEarlierYears(inv->header.oryginal, inv->header.dataW.year())) {
            store::OtherYear other(base::run().firma, o->year);
            e.original_ = *loadInvoiceFrom(other.alias(), o->numer, QString::fromLatin1(kKindInvoice));
            e.originalYear_ = o->year;
        }
    }
    return e;
}

InvoiceEntry InvoiceEntry::correctionOf(const InvoiceSettings& settings, const Invoice& original, int originalYear,
                                        const QDate& workingDate) {
    InvoiceEntry e(settings);
    // A positive originalYear means the original lives in an earlier year's store.
    e.mode_ = originalYear > 0 ? EntryMode::CorrectionEarlierYear : EntryMode::Correction;
    e.workingDate_ = workingDate;
    e.original_ = original;
    e.originalYear_ = originalYear;
    InvoiceHeader h = original.header;
    // Clearing the keys, number and payments lets the copied header be saved as a new document
    // that points back through oryginal.
    h.rowKey = 0;
    h.numer = 0;
    h.nrStr.clear();
    h.nrdlasep = 0;
    h.korekta = QString::fromLatin1(kKindCorrection);
    h.oryginal = original.header.nrStr;
    h.jestdok = 0;
    h.dataW = h.dataR = workingDate;
    h.wplacono = 0;
    h.wplataDd = 0;
    h.info2 = msg(kInfo2Korekta);
    h.eksport.clear();
    h.totals = {};
    h.separator = settings.defaultSeries();
    e.invoice_.header = h;
    for (InvoiceLine l : original.lines) {
        l.rowKey = 0;
        // Each copied line starts with roznica equal to its original quantity and is marked
        // changed, so correction totals start against the original.
        l.roznica = l.ilosc;
        l.zmiany = true;
        e.invoice_.lines.push_back(l);
    }
    return e;
}

// ---- buyer and period -------------------------------------------------------------------------

void InvoiceEntry::setBuyer(const Buyer& b) {
    InvoiceHeader& h = invoice_.header;
    h.nrKontr = b.numer;
    h.nzwKontr = b.nazwa1;
    h.nzwKontr2 = b.nazwa2;
    h.nip = b.nip;
    h.kkod = b.kkod;
    h.bid = b.bid;
    h.bkod = b.bkod;
    h.ileDni = b.ileDni;
    h.sposob = b.sposob;
    h.transport = b.transport;
    h.rabat = b.rabat;
    h.plDd = b.plDd;
    // The due date follows the header's issue date, not the working date.
    h.termin = h.dataW.addDays(b.ileDni);
    // A buyer with a discount switches to Discount; otherwise the current option is left as it is.
    if (b.rabat > 0) h.opcRabat = static_cast<int>(PriceOption::Discount);
}

SalePeriod InvoiceEntry::proposedPeriod() const {
    const InvoiceHeader& h = invoice_.header;
    SalePeriod p;
    if (mode_ == EntryMode::FromNotes) {
        p.od = h.dataS1;
        p.doDnia = h.dataS2;
    } else {
        // Outside note mode the period reaches stdokres days back, e.g. 30 days back from the
        // working date through the working date.
        p.od = workingDate_.addDays(-settings_.stdokres);
        p.doDnia = workingDate_;
    }
    p.dataW = h.dataW.isValid() ? h.dataW : workingDate_;
    p.termin = p.dataW.addDays(h.ileDni);
    // The form preselects filling from notes.
    p.fill = AutoFill::Notes;
    return p;
}

void InvoiceEntry::setPeriod(const SalePeriod& p) {
    // A period starting in an earlier year than the issue date is refused, e.g. OD in December
    // with issue in the next January. The refusal points at the "od" field.
    if (p.od.isValid() && p.dataW.isValid() && p.od.year() < p.dataW.year())
        throw store::Refusal(msg(kMsgOkresRok), u"od"_s);
    InvoiceHeader& h = invoice_.header;
    h.dataS1 = p.od;
    h.dataS2 = p.doDnia;
    h.dataW = p.dataW;
    // The sale date follows the issue date.
    h.dataR = p.dataW;
    h.termin = p.termin;
}

// ---- filling ----------------------------------------------------------------------------------

namespace {

// The notes of a collective invoice for the buyer, in one place for the fill and for the window
// that shows them before: approved, contractor or payer the buyer, and with `ddokres` dated from
// the day before "OD:" through "DO:". `available` says which notes are free to take.
QString collectiveWhere(QVariantMap& params, qint64 buyer, bool ddokres, const QDate& od, const QDate& doDnia) {
    QString where = u"d.zatwierdz = 1 AND (d.nr_kontr = :k OR d.platnik = :k)"_s;
    params.insert(u":k"_s, buyer);
    if (ddokres) {
        where += u" AND d.data >= :od AND d.data <= :do"_s;
        // OD is moved one day back, so with OD on the 5th, notes dated the 4th are included. The
        // bounds are ISO strings compared with the stored dates.
        params.insert(u":od"_s, od.addDays(-1).toString(Qt::ISODate));
        params.insert(u":do"_s, doDnia.toString(Qt::ISODate));
    }
    return where;
}

const QString kFreeNote = u"(d.wystawiony IS NULL OR d.wystawiony = 0)"_s;

bool listedHas(const std::vector<qint64>& listed, qint64 numer) {
    // An empty list means no list was given, so every note counts as listed.
    return listed.empty() || std::find(listed.begin(), listed.end(), numer) != listed.end();
}

// Only the first ten characters are read, so a stored "yyyy-MM-dd hh:mm…" value still parses as a
// date.
QDate storedDate(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

}  // namespace

std::vector<TakenNote> collectiveNotes(const InvoiceSettings& settings, qint64 currentNote, const QDate& from,
                                       const QDate& to, const std::vector<qint64>& listed) {
    if (!from.isValid() || !to.isValid()) throw store::Refusal(msg(kMsgBrakZakresuDat));
    const std::optional<delivery::NoteHeader> note = delivery::loadHeader(currentNote);
    if (!note) throw store::Refusal(msg(delivery::kMsgBrakDowodu));
    // The same payer-first rule as fromNotes, so the preview and the fill pick the same buyer.
    const qint64 buyer = note->platnik > 0 ? note->platnik : note->nrKontr;
    QVariantMap params;
    const QString where = collectiveWhere(params, buyer, settings.ddokres, from, to) + u" AND "_s + kFreeNote;
    QSqlQuery q = store::exec(u"SELECT d.numer, d.wplacono, d.data, d.wartosc, d.nr_kontr, d.kkod FROM tarn.dok_dowod d WHERE "_s +
                                  where + u" ORDER BY d.numer"_s,
                              params);
    std::vector<TakenNote> out;
    while (q.next()) {
        TakenNote n;
        n.numer = q.value(0).toLongLong();
        n.wplaconoBefore = q.value(1).toDouble();
        n.data = storedDate(q.value(2));
        n.wartosc = q.value(3).toDouble();
        n.nrKontr = q.value(4).toLongLong();
        n.kkod = q.value(5).toString();
        // offList flags notes the invoice will take though they were not in the list the user saw.
        n.offList = !listedHas(listed, n.numer);
        out.push_back(n);
    }
    return out;
}

QString collectiveRule(const InvoiceSettings& settings, const QDate& from, const QDate& to) {
    const QString who = u"Faktura zbiorcza obejmie wszystkie zatwierdzone, niezafakturowane dowody dostawy płatnika "
                        "zaznaczonego dowodu (jego własne i sklepów, za które płaci)"_s;
    const QString when = settings.ddokres && from.isValid() && to.isValid()
                             ? u" z datą wystawienia od %1 (dzień przed \"Data wystaw.\" filtra) do %2"_s.arg(
                                   from.addDays(-1).toString(u"dd-MM-yyyy"_s), to.toString(u"dd-MM-yyyy"_s))
                             : u" z każdą datą wystawienia"_s;
    return who + when +
           u". Wiążą tylko płatnik i filtr dat - pozostałe filtry listy (kod kontrahenta, numer, trasa, sygnatura, "
           "kod wyrobu, faktura, typ) nie zawężają faktury."_s;
}

PriceApplication InvoiceEntry::fillFromNotes() {
    // A correction is never filled from notes; the empty result asks nothing.
    if (isCorrection()) return {};
    const InvoiceHeader& h = invoice_.header;
    QString where;
    QVariantMap params;
    // A stored invoice keeps its own notes, with what they had paid before it.
    std::map<qint64, double> own;
    // For a stored invoice, the payment each of its notes had before this invoice is read from
    // claimedNotes. That value is used instead of the note's current wplacono.
    if (!isNew())
        for (const TakenNote& n : claimedNotes(h.numer, h.korekta)) own[n.numer] = n.wplaconoBefore;
    // Free notes, or the notes this stored invoice claimed already.
    QString available = kFreeNote;
    if (!own.empty()) {
        // The invoice's own notes, already marked invoiced under its number, stay available, so
        // filling again does not drop them.
        available = u"("_s + available + u" OR (d.wystawiony = 1 AND d.nr_fa = :own))"_s;
        params.insert(u":own"_s, h.nrStr);
    }
    // Only a single-note FromNotes entry reads just its note. Collective, new and stored entries
    // take every matching note of the buyer in the sale period.
    if (source_.collective || mode_ != EntryMode::FromNotes) {
        where = collectiveWhere(params, h.nrKontr, settings_.ddokres, h.dataS1, h.dataS2) + u" AND "_s + available;
    } else {
        where = u"d.numer = :n AND "_s + available;
        params.insert(u":n"_s, source_.currentNote);
    }
    QSqlQuery q = store::exec(u"SELECT d.numer, d.wplacono, p.nr_wyrobu, p.nzw_wyrobu, p.ilosc, p.zwrot, p.tskrot, p.cena_n, "
                              "d.data, d.wartosc, d.nr_kontr, d.kkod "
                              "FROM tarn.dok_dowod d JOIN tarn.poz_dowod p ON p.nr_dowodu = d.numer WHERE "_s +
                                  where + u" ORDER BY d.numer, p.id_w"_s,
                              params);
    // Earlier takings are discarded first. notesFilled_ is set even when the query returns no
    // rows.
    takenLines_.clear();
    takenNotes_.clear();
    notesFilled_ = true;
    std::set<qint64> seen;
    const int year = h.dataW.isValid() ? h.dataW.year() : workingDate_.year();
    // The provisional number is the invoice's own or a proposed one, giving marks like "R-57/"
    // followed by the year.
    const qint64 provisional = h.numer != 0 ? h.numer : base::proposeNumber(u"fa"_s);
    while (q.next()) {
        TakenNoteLine t;
        t.nrDowodu = q.value(0).toLongLong();
        const auto mine = own.find(t.nrDowodu);
        const double paid = mine != own.end() ? mine->second : q.value(1).toDouble();
        // A note's earlier payment is carried over only when the buyer has pl_dd.
        t.wplacono = h.plDd ? paid : 0.0;
        t.nrWyrobu = q.value(2).toString();
        t.nzwWyrobu = q.value(3).toString();
        const double ilosc = q.value(4).toDouble();
        t.zwrot = q.value(5).toDouble();
        // With zwrotyfa returns are netted: 10 delivered and 2 returned bill 8.
        t.ilosc = settings_.zwrotyfa ? ilosc - t.zwrot : ilosc;
        t.tskrot = q.value(6).toString();
        // Without cenydd the note price is ignored and the line later gets the catalogue price.
        t.cenaJ = settings_.cenydd ? q.value(7).toDouble() : 0.0;
        // The query yields one row per note line; seen keeps one TakenNote per note.
        if (seen.insert(t.nrDowodu).second) {
            TakenNote n;
            n.numer = t.nrDowodu;
            n.wplaconoBefore = paid;
            n.provisionalMark = u"R-%1/%2"_s.arg(provisional).arg(year);
            n.ownAlready = mine != own.end();
            n.data = storedDate(q.value(8));
            n.wartosc = q.value(9).toDouble();
            n.nrKontr = q.value(10).toLongLong();
            n.kkod = q.value(11).toString();
            n.offList = !listedHas(listed_, n.numer);
            takenNotes_.push_back(n);
        }
        takenLines_.push_back(t);
    }

    // Summed by product, name, code and price, in the order first met.
    struct Group {
        TakenNoteLine key;
        double ilosc = 0, zwrot = 0;
    };
    std::vector<Group> groups;
    for (const TakenNoteLine& t : takenLines_) {
        // Lines group on product, name, code and price. The same product at 4.00 and 4.50 stays as
        // two invoice lines.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.key.nrWyrobu == t.nrWyrobu && g.key.nzwWyrobu == t.nzwWyrobu && g.key.tskrot == t.tskrot &&
                   g.key.cenaJ == t.cenaJ;
        });
        if (it == groups.end()) {
            groups.push_back({t, 0, 0});
            it = groups.end() - 1;
        }
        it->ilosc += t.ilosc;
        it->zwrot += t.zwrot;
    }
    std::vector<InvoiceLine> lines;
    // Only lines not from notes survive, so filling again replaces the earlier note lines instead
    // of doubling them.
    for (const InvoiceLine& l : invoice_.lines)
        if (!l.fromNotes()) lines.push_back(l);
    std::set<QString> indeksy;
    for (const Group& g : groups) indeksy.insert(g.key.nrWyrobu);
    const std::map<QString, ProductForInvoice> products = productsForInvoice(indeksy);
    for (const Group& g : groups) {
        const auto pit = products.find(g.key.nrWyrobu);
        InvoiceLine l;
        l.nrTowar = g.key.nrWyrobu;
        l.nzwTowar = g.key.nzwWyrobu;
        l.tskrot = g.key.tskrot;
        // A product missing from towary keeps the note's name and code. sww, jm and VAT group stay
        // empty and cenaKat is 0.
        if (pit != products.end()) {
            const ProductForInvoice* p = &pit->second;
            l.nzwTowar = p->nazwa;
            l.sww = p->sww;
            l.jm = p->jmZ;
            l.vat = p->grPod;
            l.rodzaj = p->rodzaj;
            l.cenaKat = p->cenaSp;
        }
        l.cenaJ = settings_.cenydd ? g.key.cenaJ : l.cenaKat;
        l.ilosc = g.ilosc;
        l.zwrot = g.zwrot;
        // roznica is set to the quantity, so a filled line counts as holding its quantity.
        l.roznica = g.ilosc;
        l.zmiany = false;
        l.typd = QString::fromLatin1(kOriginNotes);
        lines.push_back(l);
    }
    invoice_.lines = std::move(lines);
    // The sale period is the span of the notes taken; lines typed by hand keep the period typed.
    if (!takenNotes_.empty()) {
        // The first note's date seeds both ends; invalid dates are skipped and cannot shrink the
        // span.
        QDate first = takenNotes_.front().data, last = first;
        for (const TakenNote& n : takenNotes_) {
            if (!n.data.isValid()) continue;
            if (!first.isValid() || n.data < first) first = n.data;
            if (!last.isValid() || n.data > last) last = n.data;
        }
        const bool typedLines = std::any_of(invoice_.lines.begin(), invoice_.lines.end(),
                                            [](const InvoiceLine& l) { return !l.fromNotes(); });
        InvoiceHeader& hh = invoice_.header;
        // Typed lines widen the span to include the period already set. Otherwise the period
        // becomes exactly the notes' first and last dates.
        if (typedLines && hh.dataS1.isValid() && hh.dataS2.isValid()) {
            first = std::min(first, hh.dataS1);
            last = std::max(last, hh.dataS2);
        }
        if (first.isValid() && last.isValid()) {
            hh.dataS1 = first;
            hh.dataS2 = last;
        }
    }
    double paid = 0;
    // With pl_dd, the notes' earlier payments, rounded to 2 decimals, become both wplataDd and
    // wplacono.
    for (const TakenNote& n : takenNotes_) paid += h.plDd ? n.wplaconoBefore : 0.0;
    invoice_.header.wplataDd = base::Zaokraglij(paid, 2);
    invoice_.header.wplacono = invoice_.header.wplataDd;
    // Every line is repriced; a Special option may return proposals for the user.
    return applyOption(std::nullopt);
}

std::pair<OrderFill, PriceApplication> InvoiceEntry::fillFromStandingOrder(const orders::OrderSet& set, int kurs) {
    OrderFill out;
    // Only a known order table and runs 1 to 6 are accepted. Run 1 reads column ilosc, and runs 2
    // to 6 read k2 to k6.
    if (!orders::orderSetOfTable(set.table)) throw store::DbError(u"Nieznana tabela zamówień: "_s + set.table);
    if (kurs < 1 || kurs > 6) throw store::DbError(u"Błędny numer kursu: %1"_s.arg(kurs));
    const QString column = kurs == 1 ? u"ilosc"_s : u"k%1"_s.arg(kurs);
    // Table and column names come from the fixed lists above, never from input.
    QSqlQuery q = store::exec(u"SELECT nr_towaru, %1 FROM tarn.%2 WHERE nr_kontrah = :k AND %1 > 0 ORDER BY id_w"_s
                                  .arg(column, set.table),
                              {{u":k"_s, invoice_.header.nrKontr}});
    std::vector<std::pair<QString, double>> ordered;
    while (q.next()) ordered.emplace_back(q.value(0).toString(), q.value(1).toDouble());
    for (const auto& [indeks, quantity] : ordered) {
        const std::optional<ProductForInvoice> p = productForInvoice(indeks);
        if (!p) {
            // Unknown products are listed in missingProducts and skipped; the rest are still
            // added.
            out.missingProducts << indeks;
            continue;
        }
        InvoiceLine l = lineOf(*p);
        // Ordered lines use jmZ whatever the product kind, unlike lineOf.
        l.jm = p->jmZ;
        // The order counts in packs: 3 ordered with ileJm 12 gives 36.
        l.ilosc = quantity * p->ileJm;
        // roznica 0 marks a new quantity that is not yet stored.
        l.roznica = 0;
        invoice_.lines.push_back(l);
        ++out.added;
    }
    return {out, applyOption(std::nullopt)};
}

// ---- prices -----------------------------------------------------------------------------------

PriceApplication InvoiceEntry::applyOption(std::optional<size_t> only) {
    PriceApplication out;
    const InvoiceHeader& h = invoice_.header;
    const PriceOption option = h.priceOption();
    std::map<std::pair<qint64, QString>, double> special;
    // The buyer's special prices are read only under the Special option.
    if (option == PriceOption::Special) special = catalog::specialPricesOf({h.nrKontr});
    for (size_t i = 0; i < invoice_.lines.size(); ++i) {
        // When only is set, just that line is repriced; changeLine uses this.
        if (only && *only != i) continue;
        InvoiceLine& l = invoice_.lines[i];
        // With cenydd, lines from notes keep the note's price under Discount and Special;
        // Catalogue still overrides it.
        const bool keepNotePrice = l.fromNotes() && settings_.cenydd;
        switch (option) {
        case PriceOption::Catalogue:
            l.cenaJ = l.cenaKat;
            break;
        case PriceOption::Discount:
            // Discount takes rabat percent off the catalogue price: 50.00 with rabat 10 gives
            // 45.00.
            if (!keepNotePrice) l.cenaJ = base::roundText2(l.cenaKat - l.cenaKat * h.rabat / 100);
            break;
        case PriceOption::Special:
            if (keepNotePrice) break;
            // Special does not change cenaJ here; it records the line, its current price and the
            // special price as a proposal.
            if (auto it = special.find({h.nrKontr, l.nrTowar}); it != special.end())
                out.proposals.push_back({i, l.nrTowar, l.nzwTowar, l.cenaJ, it->second});
            break;
        }
    }
    // The user is asked only when the ceny setting is on, proposals exist and the whole invoice
    // was repriced. Otherwise the proposals are applied at once and cleared.
    if (!out.proposals.empty() && settings_.ceny && !only) {
        out.askUser = true;
    } else {
        applySpecialPrices(out.proposals);
        out.proposals.clear();
    }
    return out;
}

PriceApplication InvoiceEntry::setPriceOption(PriceOption option) {
    invoice_.header.opcRabat = static_cast<int>(option);
    return applyOption(std::nullopt);
}

PriceApplication InvoiceEntry::recalculatePrices() { return applyOption(std::nullopt); }

void InvoiceEntry::applySpecialPrices(const std::vector<SpecialPriceProposal>& proposals) {
    for (const SpecialPriceProposal& p : proposals)
        if (p.position < invoice_.lines.size() && invoice_.lines[p.position].nrTowar == p.indeks)
            invoice_.lines[p.position].cenaJ = p.special;
}

// ---- lines ------------------------------------------------------------------------------------

size_t InvoiceEntry::addProduct(const ProductForInvoice& p) {
    invoice_.lines.push_back(lineOf(p));
    // Returns the new line's position, which callers pass to changeLine.
    return invoice_.lines.size() - 1;
}

QString InvoiceEntry::lineRefusal(size_t position, bool forDelete) const {
    // An empty invoice or an out-of-range position gets a message that differs for deleting and
    // editing.
    if (invoice_.lines.empty() || position >= invoice_.lines.size())
        return msg(forDelete ? kMsgBrakPozycjiUsun : kMsgBrakPozycjiEdycja);
    const InvoiceLine& l = invoice_.lines[position];
    const std::optional<ProductForInvoice> p = productForInvoice(l.nrTowar);
    warehouse::InvoiceLineState s;
    s.indeks = l.nrTowar;
    s.korekta = isCorrection();
    s.stanyTak = p && p->stockKept();
    s.zDowodu = l.fromNotes();
    // A line counts as posted when it is stored and holds a quantity.
    s.posted = !isNew() && l.rowKey != 0 && l.roznica != 0;
    s.nrdok = isNew() ? QString() : ledgerNumber(invoice_.header);
    // An empty string means the change is allowed; changeLine and removeLine throw any other text.
    return warehouse::SprawdzMozliwoscedycjiPozycji(s);
}

void InvoiceEntry::changeLine(size_t position, const LineChange& change) {
    const QString refusal = lineRefusal(position, false);
    if (!refusal.isEmpty()) throw store::Refusal(refusal);
    InvoiceLine& l = invoice_.lines[position];
    // Kind "S" lines need a batch, and the rise in quantity must fit its stock. With roznica 5, a
    // new 12 and stanpartii 6, the rise of 7 is refused.
    if (l.rodzaj.trimmed().toUpper() == u"S"_s) {
        if (change.partia.trimmed().isEmpty()) throw store::Refusal(msg(kMsgWybierzPartie), u"partia"_s);
        if (change.ilosc - l.roznica > change.stanpartii) throw store::Refusal(msg(kMsgPonadStanPartii), u"ilosc"_s);
    }
    l.ilosc = change.ilosc;
    l.partia = change.partia.trimmed();
    l.stanpartii = change.stanpartii;
    l.zmiany = true;
    // Only the edited line is repriced, and any special price is applied without asking.
    applyOption(position);
}

void InvoiceEntry::removeLine(size_t position) {
    const QString refusal = lineRefusal(position, true);
    if (!refusal.isEmpty()) throw store::Refusal(refusal);
    const InvoiceLine l = invoice_.lines[position];
    invoice_.lines.erase(invoice_.lines.begin() + static_cast<std::ptrdiff_t>(position));
    // Removed lines that held a quantity and were typed by hand go to removed_; removed note lines
    // are not kept.
    if (l.roznica != 0 && !l.fromNotes()) removed_.push_back(l);
}

// ---- money ------------------------------------------------------------------------------------

InvoiceEntry::GridFigures InvoiceEntry::gridFigures(size_t position) const {
    const InvoiceLine& l = invoice_.lines.at(position);
    const double price = billedPrice(l.cenaJ, settings_.cenysp);
    GridFigures f;
    f.net = base::roundText2(price * l.ilosc);
    // The VAT is the net times the rate, rounded, then divided by 100: a net of 100 at rate 23
    // gives 23.
    f.vat = base::roundText2(base::vatRate(l.vat) * f.net) / 100;
    f.gross = base::roundText2(f.net + f.vat);
    return f;
}

VatTotals InvoiceEntry::totals() const {
    // A correction's totals are computed against the original's lines, not the correction's lines
    // alone.
    if (isCorrection()) return correctionTotals(moneyOf(original_.lines), moneyOf(invoice_.lines), settings_.cenysp, settings_.vvat);
    return invoiceTotals(moneyOf(invoice_.lines), settings_.cenysp, settings_.vvat);
}

// The amount to pay is the gross total less what was paid, rounded to 2 decimals.
double InvoiceEntry::toPay() const { return base::Zaokraglij(totals().wartosc - invoice_.header.wplacono, 2); }

void InvoiceEntry::checkSavable() const {
    const InvoiceHeader& h = invoice_.header;
    if (h.nrKontr == 0) throw store::Refusal(msg(kMsgBrakKontrahenta));
    if (invoice_.lines.empty()) throw store::Refusal(msg(kMsgBrakPozycjiZapis), {}, msg(kTitleInformacja));
    if (h.separator.trimmed().isEmpty()) throw store::Refusal(msg(kMsgWybierzSeparator), u"separator"_s);
    // A hand-typed, changed kind "S" line whose quantity differs from the stored one cannot be
    // saved without a batch.
    for (const InvoiceLine& l : invoice_.lines)
        if (l.zmiany && !l.fromNotes() && l.rodzaj.trimmed().toUpper() == u"S"_s && l.partia.trimmed().isEmpty() &&
            l.ilosc != l.roznica)
            throw store::Refusal(msg(kMsgSurowiecBezPartii));
}

}  // namespace invoices
