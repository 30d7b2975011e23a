/*
 * Handles purchase documents: header and position rows in dok_zak and poz_zak, their money
 * arithmetic, in-memory editing of positions, and saving, deleting and correcting them with ledger
 * postings. A Purchase is edited through putLine and removeLine, which carry roznica (what the
 * stored document posted) and the correction columns k. savePurchase then recomputes the totals,
 * rewrites header and positions in one transaction and reposts changed positions as ZA, reversing
 * removed ones first. A correction is a new Korekta header holding differences; its values are
 * written onto the original's positions, and the quantity change is posted as ZK.
 */
#include "warehouse/purchase.h"
#include "recipes/costing.h"
#include "catalog/products.h"

#include "base/helpers.h"
#include "base/numbering.h"
#include "base/vat.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "warehouse/ledger.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// All money in this file passes through this one rounding helper, so every amount is rounded the
// same way.
double r2(double v) { return base::roundText2(v); }
// The value is read as trimmed text, so a padded numeric string converts; text that is not a
// number gives 0.
double num(const QVariant& v) { return v.toString().trimmed().toDouble(); }
QDate date(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }
// An invalid date is bound as an empty QString instead of an ISO text.
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QString()); }

// The order matters: headerFrom reads these columns by position in this order, and headerParams
// must hold a :name for every entry.
const QString kHeaderColumns =
    u"numer, nr_kontr, kkod, nzw_kontr, nzw_kontr2, ile_dni, termin, data_w, data_r, sposob, typ_dok, "
    "pozycja_r, nt22, nt07, nt05, nt03, ntn, ntzw, nt00, vat22, vat07, vat05, vat03, br22, br07, br05, br03, "
    "netto, podatek, brutto, kto_n, kto_m, splacono, nip, nr_str, okres, typdz, bid, bkod"_s;

// loadLines reads these columns by position in this order. insertLines puts pozycja_r in front of
// them.
const QString kLineColumns =
    u"indeks, kod, nzw_towar, cena, ilosc, stan, gr_pod, jm, wartosc, podatek, brutto, partia, opakowanie, "
    "dataw, rodzaj, kilosc, kcena, kcena_b, kwartosc, kpodatek, kbrutto, kodbrutto, odbrutto"_s;

// For example, "numer, nr_kontr" becomes ":numer, :nr_kontr", which pairs with the binding keys in
// headerParams and insertLines.
QString placeholders(const QString& columns) {
    QStringList out;
    for (const QString& c : columns.split(u',')) out << u":"_s + c.trimmed();
    return out.join(u", "_s);
}

// For example, "numer, nr_kontr" becomes "numer = :numer, nr_kontr = :nr_kontr". The UPDATE
// therefore rewrites every header column, pozycja_r included, from the same bindings as its WHERE
// clause.
QString assignments(const QString& columns) {
    QStringList out;
    for (const QString& c : columns.split(u',')) out << c.trimmed() + u" = :"_s + c.trimmed();
    return out.join(u", "_s);
}

// h.numer is the document number as typed, while pozycjaR is the key that positions and the ledger
// refer to.
QVariantMap headerParams(const PurchaseHeader& h) {
    const PurchaseTotals& t = h.totals;
    return {{u":numer"_s, h.numer},       {u":nr_kontr"_s, h.nrKontr},     {u":kkod"_s, h.kkod},
            {u":nzw_kontr"_s, h.nzwKontr}, {u":nzw_kontr2"_s, h.nzwKontr2}, {u":ile_dni"_s, h.ileDni},
            {u":termin"_s, dateValue(h.termin)}, {u":data_w"_s, dateValue(h.dataW)},
            {u":data_r"_s, dateValue(h.dataR)}, {u":sposob"_s, h.sposob}, {u":typ_dok"_s, h.typDok},
            {u":pozycja_r"_s, h.pozycjaR}, {u":nt22"_s, t.nt22}, {u":nt07"_s, t.nt07}, {u":nt05"_s, t.nt05},
            {u":nt03"_s, t.nt03},         {u":ntn"_s, t.ntn},              {u":ntzw"_s, t.ntzw},
            {u":nt00"_s, t.nt00},         {u":vat22"_s, t.vat22},          {u":vat07"_s, t.vat07},
            {u":vat05"_s, t.vat05},       {u":vat03"_s, t.vat03},          {u":br22"_s, t.br22},
            {u":br07"_s, t.br07},         {u":br05"_s, t.br05},            {u":br03"_s, t.br03},
            {u":netto"_s, t.netto},       {u":podatek"_s, t.podatek},      {u":brutto"_s, t.brutto},
            {u":kto_n"_s, h.ktoN},        {u":kto_m"_s, h.ktoM},           {u":splacono"_s, h.splacono},
            {u":nip"_s, h.nip},           {u":nr_str"_s, h.nrStr},         {u":okres"_s, h.okres},
            {u":typdz"_s, h.typdz},       {u":bid"_s, h.bid},              {u":bkod"_s, h.bkod}};
}

PurchaseHeader headerFrom(const QSqlQuery& q) {
    PurchaseHeader h;
    int i = 0;
    h.numer = q.value(i++).toString().trimmed();
    h.nrKontr = q.value(i++).toLongLong();
    h.kkod = q.value(i++).toString().trimmed();
    h.nzwKontr = q.value(i++).toString().trimmed();
    h.nzwKontr2 = q.value(i++).toString().trimmed();
    h.ileDni = q.value(i++).toInt();
    h.termin = date(q.value(i++));
    h.dataW = date(q.value(i++));
    h.dataR = date(q.value(i++));
    h.sposob = q.value(i++).toInt();
    h.typDok = q.value(i++).toInt();
    h.pozycjaR = q.value(i++).toLongLong();
    PurchaseTotals& t = h.totals;
    // The 18 pointers follow nt22 through brutto in exactly the order of kHeaderColumns, and the
    // running index i keeps the position in step.
    for (double* d : {&t.nt22, &t.nt07, &t.nt05, &t.nt03, &t.ntn, &t.ntzw, &t.nt00, &t.vat22, &t.vat07, &t.vat05,
                      &t.vat03, &t.br22, &t.br07, &t.br05, &t.br03, &t.netto, &t.podatek, &t.brutto})
        *d = num(q.value(i++));
    h.ktoN = q.value(i++).toString().trimmed();
    h.ktoM = q.value(i++).toString().trimmed();
    h.splacono = num(q.value(i++));
    h.nip = q.value(i++).toString().trimmed();
    h.nrStr = q.value(i++).toString().trimmed();
    h.okres = q.value(i++).toString().trimmed();
    h.typdz = q.value(i++).toInt();
    h.bid = q.value(i++).toLongLong();
    h.bkod = q.value(i++).toString().trimmed();
    return h;
}

void insertHeader(const PurchaseHeader& h) {
    store::exec(u"INSERT INTO tarn.dok_zak (%1) VALUES (%2)"_s.arg(kHeaderColumns, placeholders(kHeaderColumns)),
                headerParams(h));
}

std::vector<PurchaseLine> loadLines(qint64 pozycjaR) {
    std::vector<PurchaseLine> out;
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.poz_zak WHERE pozycja_r = :p ORDER BY id_w"_s.arg(kLineColumns),
                              {{u":p"_s, pozycjaR}});
    while (q.next()) {
        PurchaseLine l;
        int i = 0;
        l.indeks = q.value(i++).toString().trimmed();
        l.kod = q.value(i++).toString().trimmed();
        l.nzwTowar = q.value(i++).toString().trimmed();
        l.cena = num(q.value(i++));
        l.ilosc = num(q.value(i++));
        l.stan = num(q.value(i++));
        l.grPod = q.value(i++).toString().trimmed();
        l.jm = q.value(i++).toString().trimmed();
        l.wartosc = num(q.value(i++));
        l.podatek = num(q.value(i++));
        l.brutto = num(q.value(i++));
        l.partia = q.value(i++).toString().trimmed();
        l.opakowanie = q.value(i++).toString().trimmed();
        l.dataw = date(q.value(i++));
        l.rodzaj = q.value(i++).toString().trimmed();
        l.k.kilosc = num(q.value(i++));
        l.k.kcena = num(q.value(i++));
        l.k.kcenaB = num(q.value(i++));
        l.k.kwartosc = num(q.value(i++));
        l.k.kpodatek = num(q.value(i++));
        l.k.kbrutto = num(q.value(i++));
        l.k.kodbrutto = q.value(i++).toInt();
        // A loaded position counts as unchanged, and roznica is set to its stored quantity, which
        // is what the document has posted.
        l.zmiana = false;
        l.roznica = l.ilosc;
        out.push_back(l);
    }
    return out;
}

void insertLines(qint64 pozycjaR, const std::vector<PurchaseLine>& lines) {
    // The statement is prepared once and run for each position; odbrutto is always written as 0.
    QSqlQuery q = store::prepare(u"INSERT INTO tarn.poz_zak (pozycja_r, %1) VALUES (:pozycja_r, %2)"_s.arg(
        kLineColumns, placeholders(kLineColumns)));
    for (const PurchaseLine& l : lines) {
        store::run(q, {{u":pozycja_r"_s, pozycjaR}, {u":indeks"_s, l.indeks}, {u":kod"_s, l.kod},
                       {u":nzw_towar"_s, l.nzwTowar}, {u":cena"_s, l.cena}, {u":ilosc"_s, l.ilosc},
                       {u":stan"_s, l.stan}, {u":gr_pod"_s, l.grPod}, {u":jm"_s, l.jm}, {u":wartosc"_s, l.wartosc},
                       {u":podatek"_s, l.podatek}, {u":brutto"_s, l.brutto}, {u":partia"_s, l.partia},
                       {u":opakowanie"_s, l.opakowanie}, {u":dataw"_s, dateValue(l.dataw)}, {u":rodzaj"_s, l.rodzaj},
                       {u":kilosc"_s, l.k.kilosc}, {u":kcena"_s, l.k.kcena}, {u":kcena_b"_s, l.k.kcenaB},
                       {u":kwartosc"_s, l.k.kwartosc}, {u":kpodatek"_s, l.k.kpodatek},
                       {u":kbrutto"_s, l.k.kbrutto}, {u":kodbrutto"_s, l.k.kodbrutto}, {u":odbrutto"_s, 0}});
    }
}

// Adds one amount set to its bucket by the VAT code; `withVat` false adds the net only.
void addToBucket(PurchaseTotals& t, const QString& code, double net, double vat, double gross) {
    // Only the four rated buckets get VAT and gross. The 0, ZW and N buckets take the net only,
    // and None goes to no bucket, yet every case still adds all three amounts to the grand totals
    // below.
    switch (base::bucketOf(code)) {
    case base::VatBucket::B22: t.nt22 += net; t.vat22 += vat; t.br22 += gross; break;
    case base::VatBucket::B07: t.nt07 += net; t.vat07 += vat; t.br07 += gross; break;
    case base::VatBucket::B05: t.nt05 += net; t.vat05 += vat; t.br05 += gross; break;
    case base::VatBucket::B03: t.nt03 += net; t.vat03 += vat; t.br03 += gross; break;
    case base::VatBucket::B00: t.nt00 += net; break;
    case base::VatBucket::ZW: t.ntzw += net; break;
    case base::VatBucket::N: t.ntn += net; break;
    case base::VatBucket::None: break;
    }
    t.netto += net;
    t.podatek += vat;
    t.brutto += gross;
}

// The sums are rounded once at the end, which removes the floating-point residue that piles up
// from the repeated additions.
PurchaseTotals rounded(PurchaseTotals t) {
    for (double* d : {&t.nt22, &t.nt07, &t.nt05, &t.nt03, &t.ntn, &t.ntzw, &t.nt00, &t.vat22, &t.vat07, &t.vat05,
                      &t.vat03, &t.br22, &t.br07, &t.br05, &t.br03, &t.netto, &t.podatek, &t.brutto})
        *d = r2(*d);
    return t;
}

void updateSalePrices(const QString& indeks, double cena) {
    QSqlQuery q = store::exec(u"SELECT rodzaj, marza, gr_pod FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}});
    // For an unknown product or kind "G", the sale prices are left untouched.
    if (!q.next() || q.value(0).toString().trimmed() == u"G"_s) return;
    const SalePrices s = purchaseSalePrices(cena, num(q.value(1)), q.value(2).toString());
    catalog::setSalePricesFromPurchase(indeks, s.cenaB, s.cenaSp);
}

}  // namespace

const std::vector<PurchaseType>& purchaseTypes() {
    // Built once on the first call, so the reference returned stays valid for the rest of the run.
    static const std::vector<PurchaseType> types{
        {typdok::Surowiec, u"FAKTURA ZAKUPU - SUROWIEC"_s, u"S"_s},
        {typdok::Towar, u"FAKTURA ZAKUPU - TOWAR"_s, u"T"_s},
        {typdok::Przyjecie, u"PRZYJĘCIE ZEWNĘTRZNE"_s, u"S"_s},
        {typdok::Rachunek, u"RACHUNEK UPROSZCZONY"_s, u"S"_s},
        {typdok::Koszt, u"FAKTURA ZAKUPU - KOSZT"_s, QString()},
        {typdok::Opakowanie, u"FAKTURA ZAKUPU - OPAKOWANIE"_s, u"O"_s},
    };
    return types;
}

// Example with a rate of 8: cena 2.50 × ilosc 4 gives wartosc 10.00, podatek 0.80 and brutto
// 10.80. A rate below 1 gives no tax at all.
PositionMoney positionMoney(double cena, double ilosc, const QString& grPod) {
    PositionMoney m;
    m.wartosc = r2(cena * ilosc);
    const int rate = base::vatRate(grPod.trimmed());
    m.podatek = rate >= 1 ? r2(m.wartosc * rate / 100.0) : 0;
    m.brutto = r2(m.wartosc + m.podatek);
    return m;
}

QDate defaultExpiry(const QString& indeks, const QDate& receipt) {
    // An unknown product or a shelf life of 0 days gives an invalid date, and so does an invalid
    // receipt date.
    const int days = store::scalar(u"SELECT trwalosc FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks.trimmed()}}).toInt();
    return days > 0 && receipt.isValid() ? receipt.addDays(days) : QDate();
}

QString lotMergeQuestion(const PurchaseLine& line, const QString& postedPartia) {
    const QString lot = line.partia.trimmed();
    // An empty string means "ask nothing". That is the case when there is no lot, or when the lot
    // is the one this position already posted with a nonzero roznica, because its own quantity is
    // then already in the balance.
    if (lot.isEmpty() || (lot == postedPartia.trimmed() && line.roznica != 0)) return {};
    const double balance = stanPartii(line.indeks.trimmed(), lot);
    // A lot with a balance of 0 or less is treated as new, so nothing is asked.
    if (balance <= 0) return {};
    return u"Partia %1 jest już w magazynie (stan partii: %2 %3).\n\nCzy dopisać przyjmowaną ilość do tej partii ?\n"
           "(Anuluj - wróć i wpisz inny numer partii)"_s
        .arg(lot, base::formatGeneral(balance), line.jm.trimmed());
}

// The refusals come in this order: zero quantity, zero price, then the negative checks, then the
// VAT code. The lot and package are required only when lotBox is set. Only a position that passes
// gets its money recomputed.
void acceptPosition(PurchaseLine& line, bool lotBox) {
    if (line.ilosc == 0) throw store::Refusal(u"Wprowadź ilość !!!"_s, u"ilosc"_s);
    if (line.cena == 0) throw store::Refusal(u"Wprowadź cenę zakupu !!!"_s, u"cena"_s);
    if (line.ilosc < 0) throw store::Refusal(kMsgUjemnaIloscZakupu, u"ilosc"_s);
    if (line.cena < 0) throw store::Refusal(kMsgUjemnaCenaZakupu, u"cena"_s);
    if (line.grPod.trimmed().isEmpty())
        throw store::Refusal(u"Pole >> Stawka VAT << - musi być wypełnione !!!"_s, u"gr_pod"_s);
    if (lotBox && line.partia.trimmed().isEmpty())
        throw store::Refusal(u"Pole >> Numer partii << - musi być wypełnione !!!"_s, u"partia"_s);
    if (lotBox && line.opakowanie.trimmed().isEmpty())
        throw store::Refusal(u"Pole >> stan opakowania << - musi być wypełnione !!!"_s, u"opakowanie"_s);
    const PositionMoney m = positionMoney(line.cena, line.ilosc, line.grPod);
    line.wartosc = m.wartosc;
    line.podatek = m.podatek;
    line.brutto = m.brutto;
}

PurchaseTotals detailedTotals(const std::vector<PurchaseLine>& lines) {
    PurchaseTotals t;
    for (const PurchaseLine& l : lines) addToBucket(t, l.grPod, l.wartosc, l.podatek, l.brutto);
    return rounded(t);
}

// Rows 22 and 07 take their rates from VatRates::of(vvat), while rows 05 and 03 use fixed rates.
// Every other row yields no VAT.
double summaryVat(SummaryRow row, double net, int vvat) {
    const base::VatRates rates = base::VatRates::of(vvat);
    switch (row) {
    case SummaryRow::R22: return r2(net * rates.r22 / 100.0);
    case SummaryRow::R07: return r2(net * rates.r07 / 100.0);
    case SummaryRow::R05: return r2(net * 0.05);
    case SummaryRow::R03: return r2(net * 0.03);
    default: return 0;
    }
}

PurchaseTotals summaryTotals(const SummaryNets& n, int vvat) {
    PurchaseTotals t;
    // Rows without VAT columns pass null pointers, yet their net still enters the grand totals,
    // with VAT 0 and gross equal to the net.
    auto row = [&](SummaryRow r, double net, double& nt, double* vat, double* br) {
        const double v = summaryVat(r, net, vvat);
        const double g = r2(net + v);
        nt = net;
        if (vat) *vat = v;
        if (br) *br = g;
        t.netto += net;
        t.podatek += v;
        t.brutto += g;
    };
    row(SummaryRow::R22, n.n22, t.nt22, &t.vat22, &t.br22);
    row(SummaryRow::R07, n.n07, t.nt07, &t.vat07, &t.br07);
    row(SummaryRow::R05, n.n05, t.nt05, &t.vat05, &t.br05);
    row(SummaryRow::R03, n.n03, t.nt03, &t.vat03, &t.br03);
    row(SummaryRow::R00, n.n00, t.nt00, nullptr, nullptr);
    row(SummaryRow::N, n.nN, t.ntn, nullptr, nullptr);
    row(SummaryRow::ZW, n.nZW, t.ntzw, nullptr, nullptr);
    return rounded(t);
}

QString purchaseNrStr(qint64 pozycjaR, const QDate& dataR) {
    // For example, pozycjaR 42 gives "42/" followed by the year padded to four digits.
    return u"%1/%2"_s.arg(pozycjaR).arg(dataR.year(), 4, 10, QLatin1Char('0'));
}

QString purchaseOkres(const QDate& dataR) {
    // The month is not padded, so month 3 gives "3" plus the year and month 11 gives "11" plus the
    // year. The result is five or six characters long.
    return u"%1%2"_s.arg(dataR.month()).arg(dataR.year(), 4, 10, QLatin1Char('0'));
}

// Example: cenaZak 10, marza 20 and rate 8 give factor 1.08, cenaB = 12 × 1.08 = 12.96 and cenaSp
// = 12.96 / 1.08 = 12.00.
SalePrices purchaseSalePrices(double cenaZak, double marza, const QString& grPod) {
    const double factor = r2(1 + base::vatRate(grPod.trimmed()) / 100.0);
    SalePrices s;
    s.cenaB = r2((cenaZak + cenaZak * marza / 100.0) * factor);
    s.cenaSp = r2(s.cenaB / factor);
    return s;
}

void Purchase::removeLine(const QString& indeks) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const PurchaseLine& l) { return l.indeks == indeks; });
    if (it == lines.end()) return;
    // Only a position of a stored document that has posted something is kept in removed, so that
    // savePurchase can reverse it.
    if (!isNew() && it->roznica != 0) removed.push_back(*it);
    lines.erase(it);
}

void Purchase::putLine(PurchaseLine line, bool isAdd) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const PurchaseLine& l) { return l.indeks == line.indeks; });
    if (isAdd) {
        if (it != lines.end()) throw store::Refusal(kMsgPozycjaIstnieje);
        // A position deleted on screen and added again keeps what the document had posted.
        auto gone = std::find_if(removed.begin(), removed.end(),
                                 [&](const PurchaseLine& l) { return l.indeks == line.indeks; });
        // A brand-new position has posted nothing, so roznica starts at 0 unless the position is
        // restored from removed.
        line.roznica = 0;
        if (gone != removed.end()) {
            line.roznica = gone->roznica;
            line.k = gone->k;
            removed.erase(gone);
        }
        line.zmiana = true;
        lines.push_back(line);
        return;
    }
    // Editing a position that is not in the list is refused with the same message as a duplicate
    // add.
    if (it == lines.end()) throw store::Refusal(kMsgPozycjaIstnieje);
    // An edit keeps what the stored position posted and its correction columns; only the typed
    // values are replaced.
    line.roznica = it->roznica;
    line.k = it->k;
    line.zmiana = true;
    *it = line;
}

const PurchaseLine* Purchase::find(const QString& indeks) const {
    for (const PurchaseLine& l : lines)
        if (l.indeks == indeks) return &l;
    return nullptr;
}

void acceptHeader(const PurchaseHeader& h) {
    // The contractor may be given either by number or by code; only when both are missing is the
    // header refused.
    if (h.nrKontr == 0 && h.kkod.isEmpty()) throw store::Refusal(kMsgBrakKontrahenta, u"kontrahent"_s);
    if (h.numer.trimmed().isEmpty()) throw store::Refusal(kMsgBrakNumeru, u"numer"_s);
}

std::optional<PurchaseHeader> loadPurchaseHeader(qint64 pozycjaR) {
    QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.dok_zak WHERE pozycja_r = :p"_s.arg(kHeaderColumns),
                              {{u":p"_s, pozycjaR}});
    if (!q.next()) return std::nullopt;
    return headerFrom(q);
}

Purchase loadPurchase(qint64 pozycjaR) {
    std::optional<PurchaseHeader> h = loadPurchaseHeader(pozycjaR);
    if (!h) throw store::Refusal(kMsgBrakDokumentuZakupu);
    Purchase p;
    p.header = *h;
    p.lines = loadLines(pozycjaR);
    return p;
}

void savePurchase(Purchase& p, const QString& user, const QDate& workingDate) {
    PurchaseHeader& h = p.header;
    // Only a detailed document has positions. Any other document carries header totals that were
    // typed in.
    const bool detailed = h.typdz == typdz::Szczegolowo;
    if (detailed && p.lines.empty()) throw store::Refusal(kMsgBrakPozycji);
    // For a document that is not detailed, the loop runs over an empty vector, so no position is
    // checked.
    for (const PurchaseLine& l : detailed ? p.lines : std::vector<PurchaseLine>{}) {
        if (l.ilosc < 0) throw store::Refusal(kMsgUjemnaIloscZakupu);
        if (l.cena < 0) throw store::Refusal(kMsgUjemnaCenaZakupu);
    }
    // For a detailed document the totals are always recomputed from the positions, which overrides
    // any typed totals.
    if (detailed) h.totals = detailedTotals(p.lines);
    if (!detailed && h.totals.brutto == 0) throw store::Refusal(kMsgBrakKwot);
    // The date must be filled before nrStr and okres are derived from it further down.
    if (!h.dataR.isValid()) h.dataR = workingDate;

    store::Transaction tx;
    const bool isNew = p.isNew();
    std::map<QString, CorrectionColumns> kept;
    if (isNew) {
        h.pozycjaR = base::drawNumber(u"zakup"_s);
        h.ktoN = user;
    } else {
        // The stored header is re-read inside the transaction. A correction document is refused,
        // and the original creator is kept.
        const std::optional<PurchaseHeader> stored = loadPurchaseHeader(h.pozycjaR);
        if (!stored) throw store::Refusal(kMsgBrakDokumentuZakupu);
        if (stored->typdz == typdz::Korekta) throw store::Refusal(kMsgKorektaNieDoZmiany);
        h.ktoN = stored->ktoN;
        h.ktoM = user;
        // What a correction wrote on the positions stays with them.
        for (const PurchaseLine& l : loadLines(h.pozycjaR)) kept[l.indeks] = l.k;
    }
    h.nrStr = purchaseNrStr(h.pozycjaR, h.dataR);
    h.okres = purchaseOkres(h.dataR);
    if (isNew) {
        insertHeader(h);
    } else {
        store::exec(u"UPDATE tarn.dok_zak SET %1 WHERE pozycja_r = :pozycja_r"_s.arg(assignments(kHeaderColumns)),
                    headerParams(h));
    }
    if (detailed) {
        // The positions are deleted and reinserted just below, so the kept correction columns are
        // copied back first or they would be lost.
        for (PurchaseLine& l : p.lines)
            if (auto it = kept.find(l.indeks); it != kept.end()) l.k = it->second;
        store::exec(u"DELETE FROM tarn.poz_zak WHERE pozycja_r = :p"_s, {{u":p"_s, h.pozycjaR}});
        insertLines(h.pozycjaR, p.lines);
    }
    const QString nrdok = QString::number(h.pozycjaR);
    // A cost invoice posts nothing to the ledger; it only passes each position's price to
    // recipes::setCostPurchasePrice.
    if (detailed && h.typDok == typdok::Koszt) {
        for (const PurchaseLine& l : p.lines)
            recipes::setCostPurchasePrice(l.indeks, l.cena);
    } else if (detailed) {
        // Positions deleted on screen: what they posted is taken back now, under the rule.
        for (const PurchaseLine& l : p.removed)
            if (!reversePosition(typ::ZA, nrdok, l.indeks))
                throw store::Refusal(kOdmowaPozycjiZakupu);
        for (PurchaseLine& l : p.lines) {
            // A position that has not changed since loading is not reposted.
            if (!l.zmiana) continue;
            Movement m{.typ = typ::ZA, .indeks = l.indeks, .nrdok = nrdok, .partia = l.partia, .ilosc = l.ilosc,
                       .cenaZak = l.cena, .data = workingDate};
            const std::optional<Posting> posted = repostPosition(m);
            // One refused repost throws before commit, which abandons the whole save, including
            // positions already reposted.
            if (!posted) throw store::Refusal(kOdmowaPozycjiZakupu);
            // Sale prices are updated only when the repost actually changed stock.
            if (posted->stockChanged) updateSalePrices(l.indeks, l.cena);
        }
    }
    tx.commit();
    // After the commit, the in-memory state matches what is stored: each position has posted its
    // current quantity.
    for (PurchaseLine& l : p.lines) {
        l.roznica = l.ilosc;
        l.zmiana = false;
    }
    p.removed.clear();
}

void deletePurchase(qint64 pozycjaR) {
    store::Transaction tx;
    const std::optional<PurchaseHeader> h = loadPurchaseHeader(pozycjaR);
    if (!h) throw store::Refusal(kMsgBrakDokumentuZakupu);
    // A correction keeps its values on the original's positions, so for a correction only its
    // header row is deleted here.
    if (h->typdz != typdz::Korekta) {
        // When the ledger refuses the reversal, nothing is deleted and the refusal propagates.
        if (!reverseDocument(typ::ZA, QString::number(pozycjaR))) throw store::Refusal(kOdmowaDokumentuZakupu);
        store::exec(u"DELETE FROM tarn.poz_zak WHERE pozycja_r = :p"_s, {{u":p"_s, pozycjaR}});
    }
    store::exec(u"DELETE FROM tarn.dok_zak WHERE pozycja_r = :p"_s, {{u":p"_s, pozycjaR}});
    tx.commit();
}

// ---------------------------------------------------------------------------------------------

Purchase loadForCorrection(const QString& kkod, const QString& numer) {
    if (kkod.trimmed().isEmpty()) throw store::Refusal(kMsgKorektaBrakKodu, u"kkod"_s);
    if (numer.trimmed().isEmpty()) throw store::Refusal(kMsgKorektaBrakNumeru, u"numer"_s);
    // The contractor's number is looked up by code, because purchase headers refer to the number.
    const QVariant nr = store::scalar(u"SELECT numer FROM tarn.kontrah WHERE kkod = :k"_s, {{u":k"_s, kkod.trimmed()}});
    if (!nr.isValid() || nr.isNull()) throw store::Refusal(kMsgKorektaBrakKontrahenta, u"kkod"_s);
    // Headers with typdz 9 are skipped, and the order puts the highest pozycja_r first when
    // several headers match.
    const QVariant pr = store::scalar(
        u"SELECT pozycja_r FROM tarn.dok_zak WHERE numer = :n AND nr_kontr = :k AND typdz <> 9 ORDER BY pozycja_r DESC"_s,
        {{u":n"_s, numer.trimmed()}, {u":k"_s, nr.toLongLong()}});
    if (!pr.isValid() || pr.isNull()) throw store::Refusal(kMsgBrakDokumentuZakupu, u"numer"_s);
    return loadPurchase(pr.toLongLong());
}

double grossFromNet(double net, const QString& grPod) {
    // Example: net 10 at rate 8 gives 10.8. The result is passed through base::Zaokraglij with 4.
    return base::Zaokraglij(net * (1 + base::vatRate(grPod.trimmed()) / 100.0), 4);
}

double netFromGross(double gross, const QString& grPod) {
    return base::Zaokraglij(gross / (1 + base::vatRate(grPod.trimmed()) / 100.0), 4);
}

CorrectionColumns correctPosition(const PurchaseLine& line, double kilosc, double kcena, double kcenaB,
                                  bool fromGross) {
    CorrectionColumns k;
    k.kilosc = kilosc;
    k.kcena = kcena;
    k.kcenaB = kcenaB;
    k.kodbrutto = fromGross ? 1 : 0;
    k.kwartosc = r2(kilosc * kcena);
    // A negative rate is clamped to 0 before it is used.
    const double rate = base::Zaokraglij(std::max(0, base::vatRate(line.grPod.trimmed())), 4);
    // With a gross price, gross comes from kcenaB and VAT is the difference from net. With a net
    // price, VAT comes from the rate. kodbrutto records which way was used.
    if (fromGross) {
        k.kbrutto = r2(kilosc * kcenaB);
        k.kpodatek = r2(k.kbrutto - k.kwartosc);
    } else {
        k.kpodatek = r2(k.kwartosc * rate / 100.0);
        k.kbrutto = r2(k.kwartosc + k.kpodatek);
    }
    // Example: a position with ilosc 5 and wartosc 50 that is corrected to 0 gets kilosc -5 and
    // kwartosc -50, and keeps its net price, from which a gross price is derived.
    if (k.kwartosc == 0) {
        // The position is cancelled: its own values go back, its prices stay.
        k.kilosc = -line.ilosc;
        k.kwartosc = -line.wartosc;
        k.kpodatek = -line.podatek;
        k.kbrutto = -line.brutto;
        k.kcena = line.cena;
        k.kcenaB = grossFromNet(line.cena, line.grPod);
    }
    return k;
}

PurchaseTotals correctionDifferences(const std::vector<CorrectedLine>& corrections) {
    PurchaseTotals t;
    for (const CorrectedLine& c : corrections) {
        // A negative corrected value, which marks a cancellation, counts as 0. Cancelling a
        // position worth 50 gives 0 − 50 = −50, and correcting it to 40 gives −10.
        const double net = std::max(0.0, c.k.kwartosc) - c.line.wartosc;
        const double vat = std::max(0.0, c.k.kpodatek) - c.line.podatek;
        const double gross = std::max(0.0, c.k.kbrutto) - c.line.brutto;
        // "N" counts in the totals only: the correction header has no N amount.
        if (base::bucketOf(c.line.grPod) == base::VatBucket::N) {
            t.netto += net;
            t.podatek += vat;
            t.brutto += gross;
        } else {
            addToBucket(t, c.line.grPod, net, vat, gross);
        }
    }
    return rounded(t);
}

PurchaseHeader saveCorrection(const Purchase& original, const std::vector<CorrectedLine>& corrections,
                              const CorrectionHeader& ch, const QString& user, const QDate& workingDate) {
    if (corrections.empty()) throw store::Refusal(kMsgKorektaZaznacz);
    const PurchaseHeader& o = original.header;
    PurchaseHeader h;
    h.numer = ch.numer;
    h.nrKontr = o.nrKontr;
    h.kkod = o.kkod;
    h.nzwKontr = o.nzwKontr;
    h.nzwKontr2 = o.nzwKontr2;
    h.ileDni = o.ileDni;
    h.dataW = ch.dataW;
    // The due date is the correction's issue date plus the original's payment days.
    h.termin = ch.dataW.addDays(o.ileDni);
    h.dataR = ch.dataR.isValid() ? ch.dataR : workingDate;
    h.sposob = o.sposob;
    h.typDok = o.typDok;
    h.nip = o.nip;
    h.typdz = typdz::Korekta;
    h.bid = ch.bid;
    h.bkod = ch.bkod;
    h.ktoN = user;
    h.totals = correctionDifferences(corrections);
    // Marking the correction as paid sets splacono to the gross difference, which may be negative.
    h.splacono = ch.paid ? h.totals.brutto : 0;

    store::Transaction tx;
    // The check that the original still exists is made inside the transaction, before a number is
    // drawn.
    if (!loadPurchaseHeader(o.pozycjaR)) throw store::Refusal(kMsgBrakDokumentuZakupu);
    h.pozycjaR = base::drawNumber(u"zakup"_s);
    h.nrStr = purchaseNrStr(h.pozycjaR, h.dataR);
    h.okres = purchaseOkres(h.dataR);
    insertHeader(h);
    QSqlQuery q = store::prepare(
        u"UPDATE tarn.poz_zak SET kilosc = :kilosc, kcena = :kcena, kcena_b = :kcena_b, kwartosc = :kwartosc, "
        "kpodatek = :kpodatek, kbrutto = :kbrutto, kodbrutto = :kodbrutto, odbrutto = 0 "
        "WHERE pozycja_r = :p AND indeks = :i"_s);
    // Every original position is written. A position not in corrections gets all-zero correction
    // columns.
    for (const PurchaseLine& l : original.lines) {
        CorrectionColumns k{};
        for (const CorrectedLine& c : corrections)
            if (c.line.indeks == l.indeks) k = c.k;
        store::run(q, {{u":kilosc"_s, k.kilosc}, {u":kcena"_s, k.kcena}, {u":kcena_b"_s, k.kcenaB},
                       {u":kwartosc"_s, k.kwartosc}, {u":kpodatek"_s, k.kpodatek}, {u":kbrutto"_s, k.kbrutto},
                       {u":kodbrutto"_s, k.kodbrutto}, {u":p"_s, o.pozycjaR}, {u":i"_s, l.indeks}});
    }
    const QString nrdok = QString::number(o.pozycjaR);
    // A cost invoice's positions are costs, not stock: nothing to post.
    for (const CorrectedLine& c : o.typDok == typdok::Koszt ? std::vector<CorrectedLine>{} : corrections) {
        // Example: kilosc 3 against ilosc 5 posts −2. A cancellation has a negative kilosc that
        // counts as 0, so the whole quantity is withdrawn.
        const double change = std::max(0.0, c.k.kilosc) - c.line.ilosc;
        postMovement({.typ = typ::ZK, .indeks = c.line.indeks, .nrdok = nrdok, .partia = c.line.partia,
                      .ilosc = change, .data = workingDate});
    }
    tx.commit();
    return h;
}

bool markPurchaseExported(qint64 pozycjaR, const QString& tak) {
    // Returns true only when a row actually changed. A header already marked with the same value
    // gives false, and a NULL eksport counts as not yet marked.
    return store::exec(u"UPDATE tarn.dok_zak SET eksport = :tak WHERE pozycja_r = :n AND (eksport IS NULL OR eksport <> :tak)"_s,
                       {{u":tak"_s, tak}, {u":n"_s, pozycjaR}})
               .numRowsAffected() > 0;
}

}  // namespace warehouse
