// Taking a supplier's invoice into a purchase: matching, units, totals, and the one save.
#include "ksef/receive_purchase.h"

#include "base/helpers.h"
#include "catalog/contractors.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace ksef {

using warehouse::Purchase;
using warehouse::PurchaseLine;

namespace {

double r2(double v) { return base::roundText2(v); }

// Two decimals with a decimal comma, so 12.5 is shown as "12,50".
QString amount(double v) { return QString::number(r2(v), 'f', 2).replace(u'.', u','); }

// Keeps only the digits, so "PL 777-000-11-22" becomes "7770001122", the form in which seller NIPs
// are compared and remembered.
QString digits(const QString& s) {
    QString out;
    for (const QChar c : s)
        if (c.isDigit()) out += c;
    return out;
}

// Compares units loosely: "Szt." and " szt" both give "szt".
QString unitKey(const QString& u) {
    QString s = u.trimmed().toLower();
    while (s.endsWith(u'.')) s.chop(1);
    return s;
}

// The key a line is known by for its supplier: its GTIN, else its index, else its name.
std::pair<QString, QString> keyOf(const ReceivedLine& l) {
    if (!l.gtin.trimmed().isEmpty()) return {u"gtin"_s, l.gtin.trimmed()};
    if (!l.index.trimmed().isEmpty()) return {u"indeks"_s, l.index.trimmed()};
    // The name is simplified, lowercased and cut to 200 characters, so spacing or case differences
    // between invoices still give the same key.
    return {u"nazwa"_s, l.name.simplified().toLower().left(200)};
}

// The purchase's VAT code of the line's rate.
QString vatCode(const QString& rate) {
    const QString r = rate.trimmed().toLower();
    // Every rate that starts with "0" (such as "0 KR") becomes "0". "zw" becomes "ZW", "np…" and
    // "oo" become "N", and any other rate, such as "23", passes through lowercased.
    if (r.startsWith(u"0"_s)) return u"0"_s;
    if (r == u"zw"_s) return u"ZW"_s;
    if (r.startsWith(u"np"_s) || r == u"oo"_s) return u"N"_s;
    return r;
}

// Takes the first purchase type of the product kind whose document type is raw material, goods or
// packaging. The result -1 means the kind is not bought; fillLine turns this into a problem, and
// purchaseOf compares the types of all lines.
int typeOfKind(const QString& rodzaj) {
    for (const warehouse::PurchaseType& t : warehouse::purchaseTypes())
        if (t.rodzaj == rodzaj && (t.typDok == warehouse::typdok::Surowiec || t.typDok == warehouse::typdok::Towar ||
                                   t.typDok == warehouse::typdok::Opakowanie))
            return t.typDok;
    return -1;
}

QString kindName(const QString& rodzaj) {
    if (rodzaj == u"S"_s) return u"surowiec"_s;
    if (rodzaj == u"T"_s) return u"towar"_s;
    if (rodzaj == u"O"_s) return u"opakowanie"_s;
    // Any kind other than S, T or O is named as the company's own product.
    return u"wyrób własny"_s;
}

QString lineLabel(const TakeLine& l) { return u"Pozycja %1 faktury („%2”)"_s.arg(l.source.nr).arg(l.source.name); }

// Fills the product's data of a line and works out quantity, price and problem.
void fillLine(TakeLine& l, const QString& indeks) {
    l.indeks = indeks.trimmed();
    // The problem is cleared first because the same line is filled again when a person chooses
    // another product.
    l.problem.clear();
    l.grPod = vatCode(l.source.rate);
    QSqlQuery q = store::exec(u"SELECT tkod, nazwa, jm, jm_z, ile_jm, rodzaj FROM tarn.towary WHERE indeks = :i"_s,
                              {{u":i"_s, l.indeks}});
    // An empty index or one with no product leaves the line without a product and with a problem.
    // The quantity and price are not worked out.
    if (l.indeks.isEmpty() || !q.next()) {
        l.indeks.clear();
        l.problem = u"%1 nie ma przypisanego towaru – wybierz go z kartoteki"_s.arg(lineLabel(l));
        return;
    }
    l.kod = q.value(0).toString().trimmed();
    l.nazwa = q.value(1).toString().trimmed();
    l.jm = q.value(2).toString().trimmed();
    const QString jmZ = q.value(3).toString().trimmed();
    const double ileJm = q.value(4).toDouble();
    l.rodzaj = q.value(5).toString().trimmed();
    const QString unit = unitKey(l.source.unit);
    // An invoice line with no unit is taken to be in the product's own unit.
    if (unit.isEmpty() || unit == unitKey(l.jm)) {
        l.ilosc = l.source.quantity;
    } else if (!jmZ.isEmpty() && unit == unitKey(jmZ) && ileJm > 0) {
        // Example: a product kept in "op" with jm_z "szt" and ile_jm 12, invoiced as 24 szt, gives
        // 2 op.
        l.ilosc = l.source.quantity / ileJm;  // 1 jm = ile_jm jm_z
    } else {
        // A unit that matches neither unit of the product gets quantity 0 and a problem. The price
        // is left as it was.
        l.ilosc = 0;
        l.problem = u"%1 jest w jednostce „%2”, a towar %3 „%4” jest w „%5”%6 – nie można przeliczyć ilości. "
                    "Przyjmij tę pozycję ręcznie albo uzupełnij jednostkę zakupu w kartotece towaru."_s
                        .arg(lineLabel(l), l.source.unit, l.kod, l.nazwa, l.jm,
                             jmZ.isEmpty() || unitKey(jmZ) == unitKey(l.jm) ? QString() : u" i „%1”"_s.arg(jmZ));
        return;
    }
    // The price per product unit is the line's net value after discount divided by the converted
    // quantity: a net of 240 for 2 op gives 120.
    l.cena = l.ilosc != 0 ? l.source.net / l.ilosc : 0;
    // A product whose kind is not bought keeps its data but carries a problem, which later blocks
    // the save.
    if (typeOfKind(l.rodzaj) < 0)
        l.problem = u"%1: %2 „%3” to %4, którego się nie kupuje"_s.arg(lineLabel(l), l.kod, l.nazwa, kindName(l.rodzaj));
}

// Looks up the product chosen earlier for this seller and line key. `by` is set to the key kind
// (gtin, indeks or nazwa) only when a product is found.
QString remembered(const QString& nip, const ReceivedLine& line, QString* by) {
    const auto [kind, key] = keyOf(line);
    const QString indeks = store::scalar(u"SELECT indeks FROM tarn.ksef_mapa WHERE nip = :n AND rodzaj = :r AND klucz = :k"_s,
                                         {{u":n"_s, nip}, {u":r"_s, kind}, {u":k"_s, key}})
                               .toString()
                               .trimmed();
    if (!indeks.isEmpty()) *by = kind;
    return indeks;
}

// A product to propose for a line nothing was remembered for: the one with its GTIN, else the one
// of its name among the products bought.
QString proposal(const ReceivedLine& line) {
    // The GTIN is matched against the EAN of products that are bought; when several match, the
    // lowest id_w wins. With no GTIN match, the lowercased name is compared exactly.
    if (!line.gtin.trimmed().isEmpty()) {
        const QString i = store::scalar(u"SELECT indeks FROM tarn.towary WHERE trim(ean) = :e AND rodzaj IN ('S', 'T', 'O') "
                                        "ORDER BY id_w LIMIT 1"_s,
                                        {{u":e"_s, line.gtin.trimmed()}})
                              .toString()
                              .trimmed();
        if (!i.isEmpty()) return i;
    }
    return store::scalar(u"SELECT indeks FROM tarn.towary WHERE lower(trim(nazwa)) = :n AND rodzaj IN ('S', 'T', 'O') "
                         "ORDER BY id_w LIMIT 1"_s,
                         {{u":n"_s, line.name.simplified().toLower()}})
        .toString()
        .trimmed();
}

struct InboxRow {
    QString stan;
    qint64 pozycjaR = 0;
    QString nrStr;
};

std::optional<InboxRow> inboxRow(const QString& ksefNumber) {
    // The subquery adds the purchase's document number for a taken invoice. When no purchase row
    // matches, it gives null and nrStr ends up empty.
    QSqlQuery q = store::exec(u"SELECT o.stan, o.pozycja_r, (SELECT z.nr_str FROM tarn.dok_zak z WHERE z.pozycja_r = o.pozycja_r "
                              "LIMIT 1) FROM tarn.ksef_odebrane o WHERE o.nr_ksef = :k"_s,
                              {{u":k"_s, ksefNumber}});
    // No inbox row for the KSeF number gives nullopt, which each caller turns into a refusal.
    if (!q.next()) return std::nullopt;
    return InboxRow{q.value(0).toString().trimmed(), q.value(1).toLongLong(), q.value(2).toString().trimmed()};
}

void refuseTaken(const QString& ksefNumber, const QString& number, const InboxRow& row) {
    // Only the "zakup" state is refused, so an invoice set aside can still be taken. The message
    // falls back to the purchase's pozycja_r when the document number is empty.
    if (row.stan == kStanZakup)
        throw store::Refusal(u"Faktura %1 (KSeF %2) jest już przyjęta do zakupu %3"_s.arg(
            number, ksefNumber, row.nrStr.isEmpty() ? QString::number(row.pozycjaR) : row.nrStr));
}

// Lines of one product added together: the purchase holds a product once.
std::vector<PurchaseLine> mergedLines(const TakeDraft& d, bool after, const QDate& receipt) {
    // With `after` true it takes the lines as they are now (source.before false); with false it
    // takes a correction's lines as they were. Lines are merged by product index.
    std::vector<PurchaseLine> out;
    std::map<QString, size_t> at;
    std::map<QString, double> nets;
    for (const TakeLine& l : d.lines) {
        // Skipped lines are ignored. Any other selected line that has a problem refuses the whole
        // document.
        if (l.source.before == after || l.skipped) continue;
        if (!l.problem.isEmpty()) throw store::Refusal(l.problem);
        const auto it = at.find(l.indeks);
        if (it != at.end()) {
            PurchaseLine& p = out[it->second];
            if (p.grPod != l.grPod)
                throw store::Refusal(u"%1 to ten sam towar %2 co inna pozycja, ale w innej stawce VAT (%3 i %4) – "
                                     "przyjmij fakturę ręcznie"_s.arg(lineLabel(l), l.kod, p.grPod, l.grPod));
            p.ilosc += l.ilosc;
            nets[l.indeks] += l.source.net;
            // The merged price is the summed net over the summed quantity. Lines of 2 units for 10
            // and 3 units for 18 give 5 units at 28 / 5 = 5.6.
            p.cena = p.ilosc != 0 ? nets[l.indeks] / p.ilosc : 0;
            // The first non-empty lot number among the merged lines is kept.
            if (p.partia.isEmpty()) p.partia = l.source.lot;
            continue;
        }
        PurchaseLine p;
        p.indeks = l.indeks;
        p.kod = l.kod;
        p.nzwTowar = l.nazwa;
        p.jm = l.jm;
        p.rodzaj = l.rodzaj;
        p.grPod = l.grPod;
        p.ilosc = l.ilosc;
        p.cena = l.cena;
        p.partia = l.source.lot;
        // Each product's current stock and default expiry date (counted from the receipt date) are
        // read once, when the product first appears.
        p.stan = store::scalar(u"SELECT stan FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, l.indeks}}).toDouble();
        p.dataw = warehouse::defaultExpiry(l.indeks, receipt);
        nets[l.indeks] = l.source.net;
        at[l.indeks] = out.size();
        out.push_back(p);
    }
    // Value, tax and gross are worked out after merging, once per product from its merged price
    // and quantity.
    for (PurchaseLine& p : out) {
        const warehouse::PositionMoney m = warehouse::positionMoney(p.cena, p.ilosc, p.grPod);
        p.wartosc = m.wartosc;
        p.podatek = m.podatek;
        p.brutto = m.brutto;
    }
    return out;
}

// Saves each usable line's product under the seller's NIP and the line key, so remembered()
// proposes it next time. A matching row is updated, and a new row is inserted only when none was
// updated. Lines without a product, skipped lines and lines with a problem are not saved;
// before-lines of a correction are saved too.
void rememberLines(const TakeDraft& d) {
    const QString nip = digits(d.invoice.sellerNip);
    for (const TakeLine& l : d.lines) {
        if (l.indeks.isEmpty() || l.skipped || !l.problem.isEmpty()) continue;
        const auto [kind, key] = keyOf(l.source);
        const QVariantMap params{{u":n"_s, nip}, {u":r"_s, kind}, {u":k"_s, key}, {u":i"_s, l.indeks}};
        if (store::exec(u"UPDATE tarn.ksef_mapa SET indeks = :i WHERE nip = :n AND rodzaj = :r AND klucz = :k"_s, params)
                .numRowsAffected() == 0)
            store::exec(u"INSERT INTO tarn.ksef_mapa (nip, rodzaj, klucz, indeks) VALUES (:n, :r, :k, :i)"_s, params);
    }
}

void markTaken(const QString& ksefNumber, qint64 pozycjaR) {
    // Clearing the reason drops any earlier set-aside reason once the invoice is taken.
    store::exec(u"UPDATE tarn.ksef_odebrane SET stan = 'zakup', powod = '', pozycja_r = :p WHERE nr_ksef = :k"_s,
                {{u":p"_s, pozycjaR}, {u":k"_s, ksefNumber}});
}

// The invoice's state read again inside the save's transaction: the second of two is refused.
void claim(const TakeDraft& d) {
    const std::optional<InboxRow> row = inboxRow(d.ksefNumber);
    // Also refused when the invoice is no longer in the inbox.
    if (!row) throw store::Refusal(u"Brak faktury o numerze KSeF %1 w odebranych"_s.arg(d.ksefNumber));
    refuseTaken(d.ksefNumber, d.invoice.number, *row);
}

void refuseDifference(const TotalsCheck& c, bool acceptDifference) {
    // Totals that disagree pass only when the difference is accepted. The refusal carries the
    // field "roznica".
    if (!c.agree() && !acceptDifference)
        throw store::Refusal(u"Sumy dokumentu zakupu nie zgadzają się z fakturą z KSeF.\n%1\n"
                             "Popraw pozycje albo zaakceptuj różnicę."_s.arg(c.difference()),
                             u"roznica"_s);
}

}  // namespace

// Runs its checks in order: the invoice is in the inbox, it is not taken yet, it is in PLN, and
// for a correction the corrected invoice is already taken. Then it finds or drafts the supplier
// and matches each line. Nothing is written; the draft is saved later by takeIntoPurchase or
// takeCorrection.
TakeDraft prepareTakeover(const QString& ksefNumber) {
    const std::optional<InboxRow> row = inboxRow(ksefNumber);
    if (!row) throw store::Refusal(u"Brak faktury o numerze KSeF %1 w odebranych"_s.arg(ksefNumber));
    TakeDraft d;
    d.ksefNumber = ksefNumber;
    d.invoice = readReceived(receivedXml(ksefNumber));
    // The inbox's KSeF number is used for the invoice, whatever the XML held.
    d.invoice.ksefNumber = ksefNumber;
    refuseTaken(ksefNumber, d.invoice.number, *row);
    if (d.invoice.currency.trimmed().toUpper() != u"PLN"_s)
        throw store::Refusal(u"Faktura %1 od %2 jest wystawiona w walucie %3. Do zakupu przyjmuje się z KSeF tylko faktury "
                             "w złotych (PLN) – wprowadź ją ręcznie, przeliczając kwoty po kursie."_s.arg(
                                 d.invoice.number, d.invoice.sellerName, d.invoice.currency));
    if (d.invoice.isCorrection()) {
        const std::optional<InboxRow> original = inboxRow(d.invoice.correctedKsef);
        if (!original || original->stan != kStanZakup)
            throw store::Refusal(u"Faktura korygowana %1 (KSeF %2) nie została przyjęta do zakupu – najpierw przyjmij ją, "
                                 "potem tę korektę"_s.arg(d.invoice.correctedNumber, d.invoice.correctedKsef));
        // The correction is applied to the purchase the original invoice was taken into.
        d.corrected = original->pozycjaR;
    }
    const QString nip = digits(d.invoice.sellerNip);
    // The stored NIP is normalised in SQL (with "PL", dashes and spaces removed) to compare with
    // the digits-only seller NIP. Among several contractors, one marked as a supplier comes first,
    // then the lowest number; 0 means none.
    d.supplier = store::scalar(u"SELECT numer FROM tarn.kontrah WHERE replace(replace(replace(upper(nip), 'PL', ''), '-', ''), ' ', '') = :n "
                               "ORDER BY dostawca DESC, numer LIMIT 1"_s,
                               {{u":n"_s, nip}})
                     .toLongLong();
    if (d.supplier == 0) {
        // The new contractor is only drafted here; takeIntoPurchase checks and saves it inside its
        // transaction.
        catalog::Contractor k = catalog::newContractor(catalog::kContractorsOrdinary);
        QString code;
        // The code is the uppercase letters and digits of the name, cut to 8; a name with none
        // gives the first 8 digits of the NIP.
        for (const QChar c : d.invoice.sellerName.toUpper())
            if (c.isLetterOrNumber()) code += c;
        k.set(u"kkod"_s, code.isEmpty() ? nip.left(8) : code.left(8));
        k.set(u"nazwa1"_s, d.invoice.sellerName.left(50));
        k.set(u"nazwa2"_s, d.invoice.sellerName.mid(50, 50));
        k.set(u"ulica"_s, d.invoice.sellerAddress1.left(40));
        const QString town = d.invoice.sellerAddress2.simplified();
        // Example: "00-950 Warszawa" has '-' as its third character and is longer than 7, so kod
        // is "00-950" and miasto is "Warszawa".
        if (town.size() > 7 && town.at(2) == u'-') {
            k.set(u"kod"_s, town.left(6));
            k.set(u"miasto"_s, town.mid(7).left(30));
        } else {
            k.set(u"miasto"_s, town.left(30));
        }
        k.set(u"nip"_s, nip);
        k.set(u"dostawca"_s, 1);
        k.set(u"sposob"_s, 1);
        // Payment days run from the issue date to the due date; with no due date the draft uses
        // 14.
        k.set(u"ile_dni"_s, d.invoice.paymentDue.isValid() ? d.invoice.issueDate.daysTo(d.invoice.paymentDue) : 14);
        d.newSupplier = k;
    }
    for (const ReceivedLine& src : d.invoice.lines) {
        TakeLine l;
        l.source = src;
        QString by;
        // A remembered product comes first, then a proposal. matchedBy stays empty when fillLine
        // finds no product for the index.
        QString indeks = remembered(nip, src, &by);
        if (indeks.isEmpty()) {
            indeks = proposal(src);
            if (!indeks.isEmpty()) by = u"propozycja"_s;
        }
        fillLine(l, indeks);
        l.matchedBy = l.indeks.isEmpty() ? QString() : by;
        d.lines.push_back(l);
    }
    return d;
}

void skipLine(TakeDraft& d, size_t line, bool skip) {
    // An index past the end is ignored.
    if (line < d.lines.size()) d.lines[line].skipped = skip;
}

void chooseProduct(TakeDraft& d, size_t line, const QString& indeks) {
    if (line >= d.lines.size()) return;
    // Choosing a product also brings back a skipped line, and fills the line again with its units
    // and price.
    d.lines[line].skipped = false;
    fillLine(d.lines[line], indeks);
    d.lines[line].matchedBy = d.lines[line].indeks.isEmpty() ? QString() : u"wybrany"_s;
}

Purchase purchaseOf(const TakeDraft& d, const QDate& workingDate) {
    Purchase p;
    warehouse::PurchaseHeader& h = p.header;
    h.numer = d.invoice.number.left(25);
    h.dataW = d.invoice.issueDate;
    h.dataR = workingDate;
    // With no due date the payment date is the issue date, so ileDni is 0. FormaPlatnosci 1 (cash)
    // gives sposob 0 and every other form gives 1.
    h.termin = d.invoice.paymentDue.isValid() ? d.invoice.paymentDue : d.invoice.issueDate;
    h.ileDni = static_cast<int>(h.dataW.daysTo(h.termin));
    h.sposob = d.invoice.paymentForm == 1 ? 0 : 1;
    h.typdz = warehouse::typdz::Szczegolowo;
    const catalog::Contractor k =
        d.supplier ? catalog::readContractor(d.supplier).value_or(catalog::Contractor{}) : d.newSupplier;
    h.nrKontr = d.supplier;
    h.kkod = k.text(u"kkod"_s).trimmed();
    h.nzwKontr = k.text(u"nazwa1"_s).trimmed();
    h.nzwKontr2 = k.text(u"nazwa2"_s).trimmed();
    h.nip = k.text(u"nip"_s).trimmed();
    h.bid = k.value(u"bid"_s).toLongLong();
    h.bkod = k.text(u"bkod"_s).trimmed();
    std::vector<PurchaseLine> lines = mergedLines(d, true, workingDate);
    if (lines.empty()) throw store::Refusal(warehouse::kMsgBrakPozycji);
    // The document type comes from the first merged line's kind. The loop below checks the
    // invoice's own lines, so a refusal names the invoice position.
    h.typDok = typeOfKind(lines.front().rodzaj);
    for (const TakeLine& l : d.lines)
        if (!l.source.before && !l.skipped && typeOfKind(l.rodzaj) != h.typDok)
            throw store::Refusal(u"%1 to %2, a pierwsza pozycja to %3; dokument zakupu ma jeden rodzaj – przyjmij "
                                 "fakturę ręcznie dwoma dokumentami"_s.arg(lineLabel(l), kindName(l.rodzaj),
                                                                          kindName(lines.front().rodzaj)));
    for (PurchaseLine& l : lines) p.putLine(l, true);
    h.totals = warehouse::detailedTotals(p.lines);
    return p;
}

bool TotalsCheck::agree() const {
    // Each total may differ by less than half a grosz.
    return std::abs(netto - fNetto) < 0.005 && std::abs(podatek - fVat) < 0.005 && std::abs(brutto - fBrutto) < 0.005;
}

QString TotalsCheck::difference() const {
    return u"Różnica względem faktury: netto %1 zł, VAT %2 zł, brutto %3 zł"_s.arg(amount(netto - fNetto), amount(podatek - fVat),
                                                                                amount(brutto - fBrutto));
}

TotalsCheck checkTotals(const warehouse::PurchaseTotals& t, const ReceivedInvoice& inv) {
    // The purchase's totals come first, then the invoice's, in the order of TotalsCheck's fields.
    return {t.netto, t.podatek, t.brutto, inv.net, inv.vat, inv.gross};
}

qint64 takeIntoPurchase(const TakeDraft& d, Purchase& p, const QString& user, const QDate& workingDate, bool acceptDifference) {
    // A correction goes its own way; the given purchase is not used.
    if (d.invoice.isCorrection()) return takeCorrection(d, user, workingDate, acceptDifference);
    const bool lotBox = warehouse::hasLotBox(p.header.typDok);
    for (PurchaseLine& l : p.lines) {
        try {
            // Each line is accepted for the document's type and lot setting. A refusal is given
            // again with the product name and its original field.
            warehouse::acceptPosition(l, lotBox);
        } catch (const store::Refusal& r) {
            throw store::Refusal(u"Pozycja „%1”: %2"_s.arg(l.nzwTowar, r.text()), r.field);
        }
    }
    // Totals are worked out again after acceptance, which receives each line by reference. The
    // totals check runs before any write.
    p.header.totals = warehouse::detailedTotals(p.lines);
    refuseDifference(checkTotals(p.header.totals, d.invoice), acceptDifference);
    store::Transaction tx;
    // All writes below happen in one transaction that is committed only at the end: the claim, the
    // new supplier, the remembered products, the purchase and the inbox state.
    claim(d);
    if (p.header.nrKontr == 0) {
        catalog::Contractor k = d.newSupplier;
        if (const std::optional<store::Refusal> bad = catalog::checkContractor(k)) throw *bad;
        p.header.nrKontr = catalog::saveContractor(k);
    }
    rememberLines(d);
    warehouse::savePurchase(p, user, workingDate);
    markTaken(d.ksefNumber, p.header.pozycjaR);
    tx.commit();
    return p.header.pozycjaR;
}

qint64 takeCorrection(const TakeDraft& d, const QString& user, const QDate& workingDate, bool acceptDifference) {
    // `corrected` was set by prepareTakeover to the original invoice's purchase.
    const Purchase original = warehouse::loadPurchase(d.corrected);
    const std::vector<PurchaseLine> after = mergedLines(d, true, workingDate);
    const std::vector<PurchaseLine> before = mergedLines(d, false, workingDate);
    std::vector<warehouse::CorrectedLine> corrections;
    auto correct = [&](const QString& indeks, double ilosc, double cena) {
        const PurchaseLine* line = original.find(indeks);
        if (!line)
            throw store::Refusal(u"Towaru %1 korekty nie ma na dokumencie zakupu %2 – przyjmij korektę ręcznie"_s.arg(
                indeks, original.header.nrStr));
        // The new gross price is derived from the new net price at the original line's VAT rate.
        corrections.push_back({*line, warehouse::correctPosition(*line, ilosc, cena, warehouse::grossFromNet(cena, line->grPod), false)});
    };
    // Every product on the invoice's after-lines is corrected to its new quantity and price. A
    // product missing from the original purchase refuses the correction.
    for (const PurchaseLine& a : after) correct(a.indeks, a.ilosc, a.cena);
    for (const PurchaseLine& b : before) {
        bool kept = false;
        for (const PurchaseLine& a : after) kept = kept || a.indeks == b.indeks;
        // A product found only among the before-lines is corrected to zero quantity and zero
        // price.
        if (!kept) correct(b.indeks, 0, 0);
    }
    const warehouse::PurchaseTotals diff = warehouse::correctionDifferences(corrections);
    // The differences the corrections make are compared with the correction invoice's totals
    // before anything is written.
    refuseDifference(checkTotals(diff, d.invoice), acceptDifference);
    store::Transaction tx;
    claim(d);
    rememberLines(d);
    warehouse::CorrectionHeader ch;
    ch.numer = d.invoice.number.left(25);
    ch.dataW = d.invoice.issueDate;
    ch.dataR = workingDate;
    ch.bid = original.header.bid;
    ch.bkod = original.header.bkod;
    const warehouse::PurchaseHeader h = warehouse::saveCorrection(original, corrections, ch, user, workingDate);
    markTaken(d.ksefNumber, h.pozycjaR);
    tx.commit();
    return h.pozycjaR;
}

}  // namespace ksef
