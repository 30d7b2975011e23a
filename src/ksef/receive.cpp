// The receiving of suppliers' invoices: reading FA(3), the inbox and the synchronisation by the
// high-water mark.
#include "ksef/receive.h"

#include "base/helpers.h"
#include "ksef/crypto.h"
#include "ksef/settings.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace ksef {

using namespace store;

// Table definitions of the receiving side, all under the Tarn alias; storeInvoice, storeMark, the
// inbox query and the consistency check below read and write these columns by name, so a renamed
// or resized column has to change there too (for example the 240 cut of `powod` in setAside and of
// `nazwa_spr` in storeInvoice).
TableList receiveTables() {
    return {
        // Suppliers' invoices received from the national system: the KSeF number, the XML as
        // received (`xml`, byte for byte) with its SHA-256 (`skrot`, Base64), what the list shows
        // (seller, number, dates, amounts, currency, kind, the corrected invoice's KSeF number),
        // the state ("nowa", "zakup", "odlozona") with the reason of an invoice set aside and the
        // purchase (`pozycja_r`) an invoice was taken into.
        {Alias::Tarn, u"ksef_odebrane"_s,
         {C("nr_ksef", 36), M("xml"), C("skrot", 44), C("nip_spr", 10), C("nazwa_spr", 240), C("numer", 100),
          D("data_wyst"), C("data_przyj", 40), C("waluta", 3), C("rodzaj", 10), N("netto", 14, 2), N("vat", 14, 2),
          N("brutto", 14, 2), C("nr_kor", 36), C("stan", 10), C("powod", 240), Key("pozycja_r"), C("pobrano", 24)},
         {I({"nr_ksef"}, true), I({"data_wyst"}), I({"stan"}), I({"pozycja_r"}), I({"nr_kor"})}},
        // The high-water mark of the synchronisation of each kind of subject ("Subject2": the
        // company as the buyer): the permanent-storage date up to which everything is stored.
        {Alias::Tarn, u"ksef_znacznik"_s, {C("podmiot", 20), C("znacznik", 40), C("zmieniono", 24)}, {I({"podmiot"}, true)}},
        // The products a supplier's invoice lines were taken as: the supplier's NIP, what the line
        // is known by ("gtin", "indeks" or "nazwa") and its value, and the product's index.
        {Alias::Tarn, u"ksef_mapa"_s, {C("nip", 10), C("rodzaj", 6), C("klucz", 200), C("indeks", 5)},
         {I({"nip", "rodzaj", "klucz"}, true)}},
    };
}

namespace {

double number(const QString& s) { return s.trimmed().toDouble(); }

// Converts to UTC before formatting, so marks and timestamps stored by this file are in one zone
// and compare as text; midnight in Warsaw in winter (UTC+1) becomes 23:00:00.000Z of the day
// before.
QString isoUtc(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

// Accepts a time with or without milliseconds; an empty or unreadable string gives an invalid
// QDateTime, which callers get back unchanged.
QDateTime parseTime(const QString& s) {
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    return t;
}

}  // namespace

// Reads the XML as a stream while keeping the stack of open element names in `path`; text is
// routed by its own element name and its parent's, a line is added to `inv.lines` when its
// FaWiersz closes, and DodatkowyOpis notes are gathered and applied to lines only after the whole
// document is read.
ReceivedInvoice readReceived(const QByteArray& xml) {
    ReceivedInvoice inv;
    QXmlStreamReader r(xml);
    QStringList path;
    ReceivedLine line;
    // One DodatkowyOpis entry: the invoice line it refers to (0 when none is given), its key and
    // its value.
    struct Note {
        int row = 0;
        QString key, value;
    } note;
    std::vector<Note> notes;
    // Set only for an Fa element that is a direct child of the root (path of two names), so an
    // element with that name deeper in the tree does not make the document count as FA(3).
    bool sawFa = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            // The line is reset at each FaWiersz start so fields a later line leaves out are not
            // carried over from the line before.
            if (path.last() == u"FaWiersz"_s) line = ReceivedLine{};
            if (path.last() == u"DodatkowyOpis"_s) note = Note{};
            if (path.last() == u"Fa"_s && path.size() == 2) sawFa = true;
        } else if (r.isEndElement()) {
            // Popping at each end keeps `path` equal to the open elements; the line and the note
            // are stored as filled at the moment their element closes.
            const QString name = path.takeLast();
            if (name == u"FaWiersz"_s) inv.lines.push_back(line);
            if (name == u"DodatkowyOpis"_s) notes.push_back(note);
        } else if (r.isCharacters() && !r.isWhitespace() && !path.isEmpty()) {
            const QString name = path.last();
            const QString text = r.text().toString().trimmed();
            // `path.value` gives an empty string when only one element is open, so the parent
            // comparisons below simply fail at the root.
            const QString parent = path.value(path.size() - 2);
            // Podmiot1 is looked for anywhere in the path, so any text inside the seller block is
            // handled here and never reaches the later branches, even when its element name
            // matches one of them.
            if (path.contains(u"Podmiot1"_s)) {
                if (name == u"NIP"_s && parent == u"DaneIdentyfikacyjne"_s) inv.sellerNip = text;
                if (name == u"Nazwa"_s && parent == u"DaneIdentyfikacyjne"_s) inv.sellerName = text;
                if (parent == u"Adres"_s && name == u"AdresL1"_s) inv.sellerAddress1 = text;
                if (parent == u"Adres"_s && name == u"AdresL2"_s) inv.sellerAddress2 = text;
                if (parent == u"Adres"_s && name == u"KodKraju"_s) inv.sellerCountry = text;
            } else if (path.contains(u"Podmiot2"_s)) {
                if (name == u"NIP"_s && parent == u"DaneIdentyfikacyjne"_s) inv.buyerNip = text;
            } else if (parent == u"FaWiersz"_s) {
                if (name == u"NrWierszaFa"_s) line.nr = text.toInt();
                else if (name == u"P_7"_s) line.name = text;
                else if (name == u"Indeks"_s) line.index = text;
                else if (name == u"GTIN"_s) line.gtin = text;
                else if (name == u"P_8A"_s) line.unit = text;
                else if (name == u"P_8B"_s) line.quantity = number(text);
                else if (name == u"P_9A"_s) line.price = number(text);
                else if (name == u"P_10"_s) line.discount = number(text);
                else if (name == u"P_11"_s) line.net = number(text);
                else if (name == u"P_12"_s) line.rate = text;
                else if (name == u"StanPrzed"_s) line.before = text == u"1"_s;
            } else if (parent == u"DodatkowyOpis"_s) {
                if (name == u"NrWiersza"_s) note.row = text.toInt();
                if (name == u"Klucz"_s) note.key = text;
                if (name == u"Wartosc"_s) note.value = text;
            } else if (parent == u"DaneFaKorygowanej"_s) {
                if (name == u"NrKSeFFaKorygowanej"_s) inv.correctedKsef = text;
                if (name == u"NrFaKorygowanej"_s) inv.correctedNumber = text;
            } else if (parent == u"TerminPlatnosci"_s && name == u"Termin"_s) {
                inv.paymentDue = QDate::fromString(text, Qt::ISODate);
            } else if (parent == u"Platnosc"_s && name == u"FormaPlatnosci"_s) {
                inv.paymentForm = text.toInt();
            } else if (parent == u"Fa"_s) {
                if (name == u"KodWaluty"_s) inv.currency = text;
                else if (name == u"P_1"_s) inv.issueDate = QDate::fromString(text, Qt::ISODate);
                else if (name == u"P_2"_s) inv.number = text;
                else if (name == u"RodzajFaktury"_s) inv.kind = text;
                else if (name == u"P_15"_s) inv.gross = number(text);
                else if (name.startsWith(u"P_13_"_s)) inv.net += number(text);
                // P_14_xW are the VAT of a foreign-currency invoice converted to zloty: not summed.
                else if (name.startsWith(u"P_14_"_s) && !name.endsWith(u'W')) inv.vat += number(text);
            }
        }
    }
    // The invoice is refused when the XML is malformed, has no Fa under the root, or lacks the
    // seller's NIP or the invoice number; the parser's message is appended only for malformed XML.
    if (r.hasError() || !sawFa || inv.sellerNip.isEmpty() || inv.number.isEmpty())
        throw Refusal(u"Faktura z KSeF nie jest czytelną e-fakturą FA(3)%1"_s.arg(
            r.hasError() ? u": "_s + r.errorString() : QString()));
    // Passed through base::roundText2 once, after all parts are summed, rather than after each
    // addition.
    inv.net = base::roundText2(inv.net);
    inv.vat = base::roundText2(inv.vat);
    // Notes are applied after all lines are read, so their position in the XML does not matter: a
    // note with row 2 and key "Partia" sets the lot of every line numbered 2, a later note for the
    // same row overwrites it, and a note without a row is skipped.
    for (const Note& n : notes)
        if (n.row > 0 && n.key.contains(u"parti"_s, Qt::CaseInsensitive))
            for (ReceivedLine& l : inv.lines)
                if (l.nr == n.row) l.lot = n.value;
    return inv;
}

// ---- the inbox ---------------------------------------------------------------------------------

QString stateText(const QString& stan, const QString& purchaseNr, const QString& reason) {
    // Same wording as the CASE expression in inboxQuery; any state other than the two checked,
    // including an unknown one, reads as "nowa".
    if (stan == kStanZakup) return u"przyjęta do zakupu %1"_s.arg(purchaseNr);
    if (stan == kStanOdlozona) return reason.isEmpty() ? u"odłożona"_s : u"odłożona: %1"_s.arg(reason);
    return u"nowa"_s;
}

// Each filter is added only when given: an empty state or an invalid date leaves it out, and all
// three absent give the whole inbox; dates are bound as ISO text, which orders the same way as the
// dates.
InboxQuery inboxQuery(const QString& stan, const QDate& from, const QDate& to) {
    InboxQuery q;
    QStringList where;
    if (!stan.isEmpty()) {
        where << u"o.stan = :stan"_s;
        q.params.insert(u":stan"_s, stan);
    }
    if (from.isValid()) {
        where << u"o.data_wyst >= :od"_s;
        q.params.insert(u":od"_s, from.toString(Qt::ISODate));
    }
    if (to.isValid()) {
        where << u"o.data_wyst <= :do"_s;
        q.params.insert(u":do"_s, to.toString(Qt::ISODate));
    }
    // The CASE repeats stateText in SQL; for an invoice taken into purchase it shows the
    // purchase's nr_str and falls back to the bare pozycja_r when no dok_zak row has it, while
    // kod_stanu keeps the raw state for the caller.
    q.sql = u"SELECT o.nr_ksef, o.nazwa_spr AS dostawca, o.nip_spr, o.numer, o.data_wyst, substr(o.data_przyj, 1, 10) AS data_przyj, "
            "o.netto, o.vat, o.brutto, o.waluta, "
            "CASE o.stan WHEN 'zakup' THEN 'przyjęta do zakupu ' || COALESCE((SELECT z.nr_str FROM tarn.dok_zak z "
            "WHERE z.pozycja_r = o.pozycja_r LIMIT 1), o.pozycja_r) "
            "WHEN 'odlozona' THEN 'odłożona' || CASE WHEN COALESCE(o.powod, '') = '' THEN '' ELSE ': ' || o.powod END "
            "ELSE 'nowa' END AS stan, o.stan AS kod_stanu FROM tarn.ksef_odebrane o"_s;
    if (!where.isEmpty()) q.sql += u" WHERE "_s + where.join(u" AND "_s);
    // Newest issue date first; id_w breaks ties between invoices issued the same day.
    q.sql += u" ORDER BY o.data_wyst DESC, o.id_w DESC"_s;
    return q;
}

// The bytes as stored at download, which are the bytes the `skrot` hash was taken of.
QByteArray receivedXml(const QString& ksefNumber) {
    return store::scalar(u"SELECT xml FROM tarn.ksef_odebrane WHERE nr_ksef = :k"_s, {{u":k"_s, ksefNumber}}).toByteArray();
}

// Builds an HTML view from the parsed invoice; every text taken from the XML is escaped, amounts
// have two decimals, quantities keep up to ten significant digits (1.5 stays 1.5) and a zero
// discount is left blank.
QString readableInvoice(const ReceivedInvoice& inv) {
    auto money = [](double v) { return QString::number(v, 'f', 2); };
    auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString h;
    h += u"<h3>%1 nr %2</h3>"_s.arg(inv.isCorrection() ? u"Faktura korygująca"_s : u"Faktura"_s, esc(inv.number));
    h += u"<p>Numer KSeF: <b>%1</b><br>Data wystawienia: %2"_s.arg(esc(inv.ksefNumber), inv.issueDate.toString(u"dd-MM-yyyy"_s));
    if (inv.paymentDue.isValid()) h += u"<br>Termin płatności: %1"_s.arg(inv.paymentDue.toString(u"dd-MM-yyyy"_s));
    if (inv.isCorrection())
        h += u"<br>Korygowana faktura: %1 (KSeF %2)"_s.arg(esc(inv.correctedNumber), esc(inv.correctedKsef));
    h += u"</p><p><b>Sprzedawca:</b> %1<br>%2 %3<br>NIP %4</p><p><b>Nabywca:</b> NIP %5</p>"_s.arg(
        esc(inv.sellerName), esc(inv.sellerAddress1), esc(inv.sellerAddress2), esc(inv.sellerNip), esc(inv.buyerNip));
    h += u"<table border=1 cellspacing=0 cellpadding=2><tr><th>Lp.</th><th>Nazwa</th><th>Indeks</th><th>GTIN</th>"
         "<th>J.m.</th><th>Ilość</th><th>Cena netto</th><th>Rabat</th><th>Wartość netto</th><th>VAT</th></tr>"_s;
    // Eleven placeholders need two arg calls: the first fills the lowest six, %1 to %6, and the
    // second fills what is left, %7 to %11.
    for (const ReceivedLine& l : inv.lines)
        h += u"<tr><td>%1%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td align=right>%7</td><td align=right>%8</td>"
             "<td align=right>%9</td><td align=right>%10</td><td>%11</td></tr>"_s.arg(QString::number(l.nr),
                                                                               l.before ? u" (przed)"_s : QString(),
                                                                               esc(l.name), esc(l.index), esc(l.gtin), esc(l.unit))
                 .arg(QString::number(l.quantity, 'g', 10), QString::number(l.price, 'f', 2),
                      l.discount != 0 ? money(l.discount) : QString(), money(l.net), esc(l.rate));
    h += u"</table><p>Netto: <b>%1</b> &nbsp; VAT: <b>%2</b> &nbsp; Brutto: <b>%3</b> %4</p>"_s.arg(
        money(inv.net), money(inv.vat), money(inv.gross), esc(inv.currency));
    return h;
}

// Reads and writes in one transaction; a missing invoice or one taken into purchase is refused, a
// blank reason sets the invoice back to "nowa" and clears the reason, any other reason marks it
// "odlozona" with runs of whitespace collapsed and the text cut to the column's 240 characters.
void setAside(const QString& ksefNumber, const QString& reason) {
    Transaction tx;
    const QString stan = store::scalar(u"SELECT stan FROM tarn.ksef_odebrane WHERE nr_ksef = :k"_s, {{u":k"_s, ksefNumber}})
                             .toString()
                             .trimmed();
    if (stan.isEmpty()) throw Refusal(u"Brak faktury o numerze KSeF %1 w odebranych"_s.arg(ksefNumber));
    if (stan == kStanZakup) throw Refusal(u"Faktura %1 jest już przyjęta do zakupu; nie można jej odłożyć"_s.arg(ksefNumber));
    store::exec(u"UPDATE tarn.ksef_odebrane SET stan = :s, powod = :p WHERE nr_ksef = :k"_s,
                {{u":s"_s, reason.trimmed().isEmpty() ? kStanNowa : kStanOdlozona},
                 {u":p"_s, reason.simplified().left(240)},
                 {u":k"_s, ksefNumber}});
    tx.commit();
}

// The KSeF number of the received invoice taken into purchase `pozycjaR`; empty when there is
// none.
QString purchaseKsefNumber(qint64 pozycjaR) {
    return store::scalar(u"SELECT nr_ksef FROM tarn.ksef_odebrane WHERE pozycja_r = :p AND stan = 'zakup'"_s,
                         {{u":p"_s, pozycjaR}})
        .toString()
        .trimmed();
}

// Checks every received invoice in storage order for three things: an invoice taken into purchase
// whose purchase no longer exists, a state other than the three known ones, and stored XML whose
// hash no longer matches `skrot`; then checks the synchronisation mark.
void checkReceiveConsistency(CheckReport& report) {
    QSqlQuery q = store::exec(u"SELECT o.nr_ksef, o.stan, o.pozycja_r, o.skrot, o.xml, "
                              "(SELECT COUNT(*) FROM tarn.dok_zak z WHERE z.pozycja_r = o.pozycja_r) "
                              "FROM tarn.ksef_odebrane o ORDER BY o.id_w"_s);
    while (q.next()) {
        const QString k = q.value(0).toString().trimmed();
        const QString stan = q.value(1).toString().trimmed();
        // Column 5 is the number of dok_zak rows with this invoice's pozycja_r; zero means the
        // purchase is gone.
        if (stan == kStanZakup && q.value(5).toLongLong() == 0)
            report.add(u"ksef_odebrane %1: faktura przyjęta do zakupu %2, którego nie ma"_s.arg(k).arg(q.value(2).toLongLong()));
        if (stan != kStanZakup && stan != kStanNowa && stan != kStanOdlozona)
            report.add(u"ksef_odebrane %1: nieznany stan \"%2\""_s.arg(k, stan));
        if (sha256Base64(q.value(4).toByteArray()) != q.value(3).toString().trimmed())
            report.add(u"ksef_odebrane %1: zapisany XML faktury nie zgadza się ze skrótem z KSeF"_s.arg(k));
    }
    const QString mark = receiveMark();
    // One hour of slack allows for clocks that differ a little; an empty mark, before any
    // synchronisation, is not checked.
    if (!mark.isEmpty() && parseTime(mark) > QDateTime::currentDateTimeUtc().addSecs(3600))
        report.add(u"ksef_znacznik: znacznik synchronizacji %1 jest w przyszłości"_s.arg(mark));
}

// ---- the synchronisation -----------------------------------------------------------------------

namespace {

// Used both as the subject type asked for in the list filters and as the key of the mark's row, so
// the stored mark always belongs to the same query.
const QString kSubject = u"Subject2"_s;

// What the system's metadata says of one invoice, used by both the page download and the export
// package.
struct Listed {
    QString ksef, hash;
    QString received;  // when the system gave the number: the invoice's date of receipt
    QString stored;    // its permanent-storage date
};

// Stores one invoice unless the inbox has it; true when stored. Runs inside the caller's
// transaction.
bool storeInvoice(const QByteArray& xml, const Listed& meta, const QString& now) {
    // An invoice already in the inbox is skipped without checking its hash, so a rerun over the
    // same range stores nothing twice.
    if (store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_odebrane WHERE nr_ksef = :k"_s, {{u":k"_s, meta.ksef}}).toLongLong() > 0)
        return false;
    const QString hash = sha256Base64(xml);
    // When the metadata gives a hash, the downloaded bytes must match it; the throw leaves the
    // caller's transaction uncommitted, so neither this invoice nor the mark stored with it is
    // kept.
    if (!meta.hash.isEmpty() && hash != meta.hash)
        throw ApiError(u"Faktura %1 pobrana z KSeF ma inny skrót niż podany w jej metadanych; nie została zapisana"_s.arg(meta.ksef),
                       200, 0);
    // readReceived throws a Refusal for an unreadable invoice, which stops the run in the same
    // way; a new invoice starts as "nowa" with no reason and pozycja_r 0.
    const ReceivedInvoice inv = readReceived(xml);
    store::exec(u"INSERT INTO tarn.ksef_odebrane (nr_ksef, xml, skrot, nip_spr, nazwa_spr, numer, data_wyst, data_przyj, "
                "waluta, rodzaj, netto, vat, brutto, nr_kor, stan, powod, pozycja_r, pobrano) VALUES (:k, :x, :h, :n, :nz, "
                ":nr, :dw, :dp, :w, :r, :nt, :v, :b, :kor, 'nowa', '', 0, :t)"_s,
                {{u":k"_s, meta.ksef}, {u":x"_s, xml}, {u":h"_s, hash}, {u":n"_s, inv.sellerNip}, {u":nz"_s, inv.sellerName.left(240)},
                 {u":nr"_s, inv.number.left(100)}, {u":dw"_s, inv.issueDate.toString(Qt::ISODate)}, {u":dp"_s, meta.received},
                 {u":w"_s, inv.currency}, {u":r"_s, inv.kind}, {u":nt"_s, inv.net}, {u":v"_s, inv.vat}, {u":b"_s, inv.gross},
                 {u":kor"_s, inv.correctedKsef}, {u":t"_s, now}});
    return true;
}

// Runs inside the caller's transaction, so the row is written once.
void storeMark(const QString& mark) {
    // Updates the subject's row and inserts it only when no row was changed; `zmieniono` records
    // when the mark moved, which lastSynchronised reads back.
    const QVariantMap params{{u":p"_s, kSubject}, {u":m"_s, mark}, {u":t"_s, isoUtc(QDateTime::currentDateTimeUtc())}};
    if (store::exec(u"UPDATE tarn.ksef_znacznik SET znacznik = :m, zmieniono = :t WHERE podmiot = :p"_s, params).numRowsAffected() == 0)
        store::exec(u"INSERT INTO tarn.ksef_znacznik (podmiot, znacznik, zmieniono) VALUES (:p, :m, :t)"_s, params);
}

// Checked before downloading, so invoices already stored are counted as `already` and never
// fetched again.
bool inInbox(const QString& ksef) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.ksef_odebrane WHERE nr_ksef = :k"_s, {{u":k"_s, ksef}}).toLongLong() > 0;
}

// The receipt date falls back to the permanent-storage date when the metadata has no
// acquisitionDate.
Listed listedOf(const QJsonObject& o) {
    return {o.value(u"ksefNumber"_s).toString(), o.value(u"invoiceHash"_s).toString(),
            o.value(u"acquisitionDate"_s).toString(o.value(u"permanentStorageDate"_s).toString()),
            o.value(u"permanentStorageDate"_s).toString()};
}

// Asks for the company-as-buyer invoices stored permanently from `from` on, limited to the
// system's high-water mark; without `to` the range is open-ended.
QJsonObject filters(const QString& from, const QString& to) {
    QJsonObject range{{u"dateType"_s, u"PermanentStorage"_s}, {u"from"_s, from}, {u"restrictToPermanentStorageHwmDate"_s, true}};
    if (!to.isEmpty()) range.insert(u"to"_s, to);
    return {{u"subjectType"_s, kSubject}, {u"dateRange"_s, range}};
}

// The files of a ZIP archive in memory, by name.
std::map<QString, QByteArray> unzip(const QByteArray& zip) {
    // Opens the archive from memory and reads every entry into a map keyed by name; a later entry
    // with a name already seen replaces the earlier one.
    zip_error_t err;
    zip_error_init(&err);
    // The last-but-one argument 0 tells libzip not to free the buffer, which still belongs to the
    // QByteArray `zip` and stays alive until this function returns.
    zip_source_t* src = zip_source_buffer_create(zip.constData(), static_cast<zip_uint64_t>(zip.size()), 0, &err);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    if (!z) {
        // libzip takes over the source only when the archive opens, so on failure the source is
        // freed here.
        if (src) zip_source_free(src);
        throw ApiError(u"Paczki faktur z KSeF nie można rozpakować"_s, 200, 0);
    }
    std::map<QString, QByteArray> out;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        // The buffer is left uninitialised, so any read shorter than the size given by stat,
        // including an entry that could not be opened (-1), is rejected rather than stored
        // half-filled.
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t read = f ? zip_fread(f, data.data(), st.size) : -1;
        if (f) zip_fclose(f);
        if (read != static_cast<zip_int64_t>(st.size)) {
            zip_close(z);
            throw ApiError(u"Plik %1 w paczce faktur z KSeF jest uszkodzony"_s.arg(QString::fromUtf8(st.name)), 200, 0);
        }
        out[QString::fromUtf8(st.name)] = data;
    }
    zip_close(z);
    return out;
}

}  // namespace

// The stored mark of the company-as-buyer subject; empty before the first synchronisation.
QString receiveMark() {
    return store::scalar(u"SELECT znacznik FROM tarn.ksef_znacznik WHERE podmiot = :p"_s, {{u":p"_s, kSubject}}).toString().trimmed();
}

SendSettings receiveSettings(const QString& token) {
    // The invoices are asked for in the context the connection names: the company as the buyer.
    SendSettings s = companySendSettings(token);
    if (s.nip.isEmpty())
        throw Refusal(u"Brak NIP kontekstu KSeF: wpisz go w oknie \"Połączenie z KSeF\" albo w danych sprzedawcy do e-faktur"_s);
    return s;
}

// When the mark was last written; an invalid time when there has never been a synchronisation.
QDateTime lastSynchronised() {
    return parseTime(store::scalar(u"SELECT zmieniono FROM tarn.ksef_znacznik WHERE podmiot = :p"_s, {{u":p"_s, kSubject}})
                         .toString()
                         .trimmed());
}

// Downloads the invoices stored permanently since the mark, for one year: a short list is fetched
// invoice by invoice, a longer one is fetched as encrypted export packages, and the mark moves
// only together with the invoices it covers.
SyncResult synchronise(const SendSettings& settings, int year, const SyncProgress& progress) {
    SyncResult result;
    auto say = [&](const QString& line) {
        if (progress) progress(result.stored, result.found, line);
    };
    // Year bounds are Warsaw midnights, with UTC used when the system has no data for that zone.
    const QTimeZone warsaw("Europe/Warsaw");
    const QDateTime yearStart(QDate(year, 1, 1), QTime(0, 0), warsaw.isValid() ? warsaw : QTimeZone::utc());
    const QDateTime yearEnd(QDate(year + 1, 1, 1), QTime(0, 0), warsaw.isValid() ? warsaw : QTimeZone::utc());
    QString mark = receiveMark();
    // With no mark yet, the synchronisation starts at the beginning of the year.
    if (mark.isEmpty()) mark = isoUtc(yearStart);
    // The year's database holds what arrived in its year; a later year's invoices go to its own.
    const QString to = yearEnd <= QDateTime::currentDateTimeUtc() ? isoUtc(yearEnd) : QString();
    // For a finished year whose mark has already reached its end there is nothing to ask, and the
    // result is returned without logging in.
    if (!to.isEmpty() && parseTime(mark) >= yearEnd) {
        result.mark = mark;
        return result;
    }

    const QString run = u"pobieranie "_s + QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    Client client(settings.endpoint, databaseLog(run));
    say(u"Logowanie do KSeF…"_s);
    client.login(settings.nip, settings.token);
    // One timestamp for the whole run, written as `pobrano` of every invoice it stores.
    const QString now = isoUtc(QDateTime::currentDateTimeUtc());

    // The first page of the list says whether a few downloads do or an export is needed.
    say(u"Sprawdzanie nowych faktur od %1…"_s.arg(mark));
    // First page, oldest first, up to 250 entries; when it holds everything and no more than
    // kSingleDownloadLimit new invoices, they are downloaded one by one.
    const QJsonObject page = QJsonDocument::fromJson(
                                 client.request("POST", u"/invoices/query/metadata?sortOrder=Asc&pageOffset=0&pageSize=250"_s,
                                                QJsonDocument(filters(mark, to)).toJson(QJsonDocument::Compact))
                                     .body)
                                 .object();
    std::vector<Listed> fresh;
    for (const QJsonValue& v : page.value(u"invoices"_s).toArray()) {
        const Listed l = listedOf(v.toObject());
        if (inInbox(l.ksef)) ++result.already;
        else fresh.push_back(l);
    }
    const bool more = page.value(u"hasMore"_s).toBool() || page.value(u"isTruncated"_s).toBool();
    if (!more && static_cast<int>(fresh.size()) <= kSingleDownloadLimit) {
        result.found = static_cast<int>(fresh.size());
        const QString hwm = page.value(u"permanentStorageHwmDate"_s).toString();
        // Everything up to the system's mark is listed; the mark is stored with the last invoice.
        const QString newMark = !hwm.isEmpty() ? hwm : (fresh.empty() ? mark : fresh.back().stored);
        // With nothing new the mark is still written, so it can move up to the system's high-water
        // mark.
        if (fresh.empty()) {
            Transaction tx;
            storeMark(newMark);
            tx.commit();
        }
        // Each invoice is stored in its own transaction and the mark only with the last one, so a
        // failure part-way keeps the invoices already stored, leaves the old mark and lets the
        // next run list the rest again.
        for (size_t i = 0; i < fresh.size(); ++i) {
            const Listed& l = fresh[i];
            const Client::Answer a = client.request("GET", u"/invoices/ksef/"_s + l.ksef);
            Transaction tx;
            const bool stored = storeInvoice(a.body, l, now);
            if (i + 1 == fresh.size()) storeMark(newMark);
            tx.commit();
            // readReceived parses the invoice a second time only to word the progress line.
            if (stored) {
                ++result.stored;
                const ReceivedInvoice inv = readReceived(a.body);
                say(u"faktura %1 od %2: KSeF nr %3"_s.arg(inv.number, inv.sellerNip, l.ksef));
            }
        }
        result.mark = newMark;
        return result;
    }

    // A larger backlog: export packages, each stored in one transaction with the mark it reaches.
    result.viaExport = true;
    for (;;) {
        // A new key for each package, since each package's parts are decrypted with the key sent
        // when the export was requested.
        const Encryption enc = client.newEncryption();
        const QJsonObject body{{u"encryption"_s, enc.json}, {u"filters"_s, filters(mark, to)}};
        say(u"Przygotowanie paczki faktur od %1…"_s.arg(mark));
        const QString ref = QJsonDocument::fromJson(
                                client.request("POST", u"/invoices/exports"_s, QJsonDocument(body).toJson(QJsonDocument::Compact)).body)
                                .object()
                                .value(u"referenceNumber"_s)
                                .toString();
        QElapsedTimer waited;
        waited.start();
        QJsonObject status;
        for (;;) {
            status = QJsonDocument::fromJson(client.request("GET", u"/invoices/exports/"_s + ref).body).object();
            // Status 200 means the package is ready and 100 that it is still being prepared; any
            // other code fails the run, as does waiting longer than pollLimitMs.
            const int code = status.value(u"status"_s).toObject().value(u"code"_s).toInt();
            if (code == 200) break;
            if (code != 100)
                throw ApiError(u"KSeF nie przygotował paczki faktur: %1 (kod %2)"_s.arg(
                                   status.value(u"status"_s).toObject().value(u"description"_s).toString())
                                   .arg(code),
                               200, code);
            if (waited.elapsed() > settings.endpoint.pollLimitMs)
                throw ApiError(u"KSeF nie przygotował paczki faktur w oczekiwanym czasie; spróbuj później"_s, 200, code);
            QThread::msleep(static_cast<unsigned long>(settings.endpoint.pollPauseMs));
        }
        const QJsonObject package = status.value(u"package"_s).toObject();
        QByteArray zip;
        // Parts are joined in the order listed; each is checked against its encrypted hash before
        // decrypting and against its plain hash after, and the joined plaintext is read as one
        // ZIP.
        for (const QJsonValue& v : package.value(u"parts"_s).toArray()) {
            const QJsonObject part = v.toObject();
            const QByteArray cipher = client.download(QUrl(part.value(u"url"_s).toString()));
            if (sha256Base64(cipher) != part.value(u"encryptedPartHash"_s).toString())
                throw ApiError(u"Część paczki faktur z KSeF przyszła uszkodzona (skrót się nie zgadza)"_s, 200, 0);
            bool ok = false;
            const QByteArray plain = aesDecrypt(enc.key, enc.iv, cipher, &ok);
            if (!ok || sha256Base64(plain) != part.value(u"partHash"_s).toString())
                throw ApiError(u"Części paczki faktur z KSeF nie można odszyfrować"_s, 200, 0);
            zip += plain;
        }
        std::map<QString, QByteArray> files;
        if (!zip.isEmpty()) files = unzip(zip);
        std::vector<Listed> listed;
        // The invoice list comes from _metadata.json in the package; without it the list is empty
        // and only the mark moves.
        if (files.count(u"_metadata.json"_s))
            for (const QJsonValue& v :
                 QJsonDocument::fromJson(files[u"_metadata.json"_s]).object().value(u"invoices"_s).toArray())
                listed.push_back(listedOf(v.toObject()));
        const bool truncated = package.value(u"isTruncated"_s).toBool();
        // A truncated package reaches only its last storage date; a complete one reaches the
        // system's high-water mark; an empty value keeps the current mark.
        QString next = truncated ? package.value(u"lastPermanentStorageDate"_s).toString()
                                 : package.value(u"permanentStorageHwmDate"_s).toString();
        if (next.isEmpty()) next = mark;
        // Counted before storing, so `found` includes invoices whose storing later fails.
        for (const Listed& l : listed)
            if (!inInbox(l.ksef)) ++result.found;
        {
            // The whole package and its mark share one transaction: a missing invoice file, a
            // wrong hash or an unreadable invoice rolls back all of it, and the next run asks for
            // the same range again.
            Transaction tx;
            std::vector<std::pair<QString, QString>> lines;
            for (const Listed& l : listed) {
                const auto f = files.find(l.ksef + u".xml"_s);
                if (f == files.end())
                    throw ApiError(u"W paczce faktur z KSeF brak pliku faktury %1"_s.arg(l.ksef), 200, 0);
                if (storeInvoice(f->second, l, now)) {
                    ++result.stored;
                    lines.emplace_back(l.ksef, QString());
                } else {
                    ++result.already;
                }
            }
            storeMark(next);
            tx.commit();
            // Progress lines are given only after the commit, so no invoice is reported that a
            // rollback removed.
            for (const auto& [k, unused] : lines) say(u"faktura z paczki: KSeF nr %1"_s.arg(k));
        }
        // A truncated package that did not move the mark would ask for the same package forever.
        if (!truncated || parseTime(next) <= parseTime(mark)) {
            result.mark = next;
            return result;
        }
        // The next export starts from the mark just stored.
        mark = next;
    }
}

}  // namespace ksef
