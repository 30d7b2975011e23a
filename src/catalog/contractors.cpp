/*
 * Implements the contractor catalogue over tarn.kontrah. It builds the list query from the
 * declared columns and the chosen filters, and reads a contractor by number, taking the row with
 * the lowest id_w when several share it. It fills a new contractor's defaults, checks and saves
 * edits in one transaction, and deletes a contractor only when contractorUses finds nothing naming
 * it. newContractor only proposes a number; saveContractor draws it again inside its transaction,
 * so the number written can differ from the one first shown. The payer list and payerName share
 * one SQL name expression, kPayerName.
 */
#include "catalog/contractors.h"
#include "base/record_write.h"
#include "catalog/belongings.h"

#include "catalog/tables.h"
#include "base/helpers.h"
#include "base/numbering.h"
#include "store/catalogue.h"
#include "store/collation.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {
namespace {

// The message constants are UTF-8 char arrays holding Polish letters, so they are converted with
// fromUtf8 before they go into a Refusal.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
// Double quotes keep a column name exactly as declared, mixed case included (nazwaODBC, iSQLserw),
// instead of letting it be folded as an unquoted identifier.
QString quoted(const QString& id) { return QLatin1Char('"') + id + QLatin1Char('"'); }

// The declared schema of tarn.kontrah; the width checks and base::writeRecord both take their
// columns from it.
const store::Table& kontrah() { return store::declaredTable(store::Alias::Tarn, u"kontrah"_s); }

// Copies every result column into the record by name, except id_w, which goes to rowKey so the row
// key travels apart from the column values.
Contractor recordFrom(const QSqlQuery& q) {
    Contractor k;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        if (name == QLatin1String("id_w"))
            k.rowKey = q.value(i).toLongLong();
        else
            k.set(name, q.value(i));
    }
    return k;
}

// The caption of a column in the width messages.
QString captionOf(const QString& column) {
    static const QHash<QString, QString> captions{
        {u"kkod"_s, u"skrót kontrahenta"_s},
        {u"nazwa1"_s, u"pierwsza linia nazwy kontrahenta"_s},
        {u"nazwa2"_s, u"druga linia nazwy kontrahenta"_s},
        {u"nazwa3"_s, u"trzecia linia nazwy kontrahenta"_s},
        {u"ulica"_s, u"ulica"_s},
        {u"kod"_s, u"kod pocztowy"_s},
        {u"miasto"_s, u"miejscowość"_s},
        {u"telef1"_s, u"telefon"_s},
        {u"telef2"_s, u"tel. kom."_s},
        {u"telef3"_s, u"fax"_s},
        {u"nip"_s, u"NIP"_s},
        {u"regon"_s, u"REGON"_s},
        {u"bank"_s, u"bank"_s},
        {u"konto"_s, u"konto"_s},
        {u"uwaga1"_s, u"uwagi"_s},
        {u"uwaga2"_s, u"uwagi"_s},
        {u"osoba"_s, u"osoba odbierająca"_s},
        {u"kkn"_s, u"konto należności"_s},
        {u"kkz"_s, u"konto zobowiązań"_s},
        {u"bkod"_s, u"rachunek bankowy"_s},
        {u"ile_dni"_s, u"ile dni"_s},
        {u"rabat"_s, u"rabat"_s},
        {u"nazwaodbc"_s, u"nazwa ODBC"_s},
        {u"isqlserw"_s, u"serwer bazy"_s},
        {u"isqlbaza"_s, u"baza danych"_s},
        {u"isqluser"_s, u"nazwa użytkownika"_s},
        {u"isqlpass"_s, u"hasło użytkownika"_s},
    };
    // The lookup lower-cases the column, so a mixed-case declared name still finds its caption; a
    // column without an entry falls back to its own name, e.g. "numer" stays "numer".
    return captions.value(column.toLower(), column);
}

// Walks the given columns in order and returns the first width refusal; a name the declared table
// does not have is skipped. The caption is looked up by the declared spelling c->name.
std::optional<store::Refusal> checkContractorWidths(const Contractor& k, const QStringList& columns) {
    const store::Table& t = kontrah();
    for (const QString& name : columns) {
        const store::Column* c = t.column(name);
        if (!c) continue;
        if (std::optional<store::Refusal> r = store::widthRefusal(*c, k.value(name), captionOf(c->name))) return r;
    }
    return std::nullopt;
}


// Binds numer to :n and reads the single value as an int; a null or unconvertible result reads as
// 0, i.e. no rows.
int countWhere(const QString& sql, qint64 numer) {
    return store::scalar(sql, {{u":n"_s, numer}}).toInt();
}

}  // namespace

// ---- which contractors ---------------------------------------------------------------------

QString contractorListCaption(int which) {
    // Only kContractorsOwn gets the point-of-sale caption; kContractorsOrdinary and
    // kContractorsAll both get the general one.
    return which == kContractorsOwn ? u"Katalog własnych punktów sprzedaży"_s : u"Katalog kontrahentów"_s;
}

QString contractorSearchColumn(SearchField f) {
    switch (f) {
    case SearchField::Nazwa: return u"nazwa1"_s;
    case SearchField::Indeks: return u"numer"_s;
    // Kod leaves the switch, so "kkod" below serves both Kod and any value outside the enum.
    case SearchField::Kod: break;
    }
    return u"kkod"_s;
}

// Example: which 0 (own), mode kPurchase, order Nazwa gives WHERE COALESCE(wlasny, 0) = :wlasny
// AND COALESCE(dostawca, 0) <> 0 AND COALESCE(aktywny, 0) <> 0, with :wlasny bound to 0, ordered
// by the name expression of nazwa1 and then numer.
ListQuery contractorListQuery(int which, int mode, SearchField order) {
    ListQuery q;
    QStringList columns, where;
    for (const store::Column& c : contractorColumns()) columns << quoted(c.name);
    if (which != kContractorsAll) {
        where << u"COALESCE(wlasny, 0) = :wlasny"_s;
        q.params.insert(u":wlasny"_s, which);
    }
    if (mode == contractor_mode::kPurchase) where << u"COALESCE(dostawca, 0) <> 0"_s;
    // Every mode except the catalogue filters to active rows, so the purchase mode gets both the
    // supplier and the active filter.
    if (mode != contractor_mode::kCatalogue) where << u"COALESCE(aktywny, 0) <> 0"_s;
    // The number is unique enough to need no tie-break. Any other field is ordered through
    // store::orderByName and then by numer, so equal names or codes keep a fixed order.
    const QString by = order == SearchField::Indeks ? u"numer"_s
                                                     : store::orderByName(contractorSearchColumn(order)) + u", numer"_s;
    q.sql = u"SELECT %1 FROM tarn.kontrah%2 ORDER BY %3"_s
                .arg(columns.join(u", "_s),
                     where.isEmpty() ? QString() : u" WHERE "_s + where.join(u" AND "_s), by);
    return q;
}

// ---- reading -------------------------------------------------------------------------------

std::optional<Contractor> readContractor(qint64 numer) {
    // ORDER BY id_w LIMIT 1 picks the same row that contractorRow and payerName read when several
    // rows share a number.
    QSqlQuery q = store::exec(u"SELECT * FROM tarn.kontrah WHERE numer = :n ORDER BY id_w LIMIT 1"_s,
                              {{u":n"_s, numer}});
    if (!q.next()) return std::nullopt;
    return recordFrom(q);
}

// Same query as readContractor, but it hands back the raw record, id_w included; the record is
// empty when no row matches.
QSqlRecord contractorRow(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT * FROM tarn.kontrah WHERE numer = :n ORDER BY id_w LIMIT 1"_s,
                              {{u":n"_s, numer}});
    if (!q.next()) return {};
    return q.record();
}

bool contractorExists(qint64 numer) {
    // Counts every row with the number, not just the first, so any duplicate still counts as
    // existing.
    return countWhere(u"SELECT COUNT(*) FROM tarn.kontrah WHERE numer = :n"_s, numer) > 0;
}

// ---- editing -------------------------------------------------------------------------------

QStringList paymentMethods() {
    // The list position is the value stored in sposob, so a new contractor's sposob 0 means
    // GOTÓWKA; likewise transport 0 means WŁASNY.
    return {u"GOTÓWKA"_s,   u"PRZELEW"_s,           u"POBRANIE"_s,
            u"DAROWIZNA"_s, u"ZAPŁACONO GOTÓWKĄ"_s, u"KOMPENSATA"_s};
}

QStringList transportMeans() { return {u"WŁASNY"_s, u"OBCY"_s}; }

Contractor newContractor(int which) {
    const qint64 numer = base::proposeNumber(u"kontr"_s);
    // Refusing here stops the editor before anything is typed; saveContractor repeats the check
    // with the number drawn at save time.
    if (contractorExists(numer)) throw store::Refusal(s(kMsgNumeracjaKontr));
    Contractor k;
    k.set(u"numer"_s, numer);
    // Any which other than kContractorsOwn, including kContractorsAll (3), gives
    // kContractorsOrdinary, so a new contractor's wlasny is 0 or 1.
    k.set(u"wlasny"_s, which == kContractorsOwn ? kContractorsOwn : kContractorsOrdinary);
    k.set(u"osoba"_s, QString());
    k.set(u"czy_ceny"_s, 1);
    k.set(u"czy_opak"_s, 0);
    k.set(u"pl_dd"_s, 0);
    k.set(u"dostawca"_s, 0);
    k.set(u"aktywny"_s, 1);
    k.set(u"sposob"_s, 0);
    k.set(u"transport"_s, 0);
    // Zeroes payer, seller and the remaining integer settings, including both connection flags
    // (ODBC and Windows NT authentication in PosConnection terms).
    for (const char* c : {"platnik", "sprzedawca", "bid", "ile_dni", "iODBC", "iUwierzyt"}) k.set(QString::fromLatin1(c), 0);
    k.set(u"rabat"_s, 0.0);
    return k;
}

std::optional<store::Refusal> checkContractor(const Contractor& k) {
    if (k.text(u"kkod"_s).trimmed().isEmpty()) return store::Refusal(s(kMsgBrakSkrotu), u"kkod"_s);
    if (k.text(u"nazwa1"_s).trimmed().isEmpty()) return store::Refusal(s(kMsgBrakNazwy), u"nazwa1"_s);
    // A discount outside 0-100 % would give negative or raised prices on every document.
    const double rabat = k.value(u"rabat"_s).toDouble();
    // Both bounds are inclusive: 0 and 100 pass, and a missing rabat reads as 0.
    if (rabat < 0 || rabat > 100) return store::Refusal(s(kMsgRabat), u"rabat"_s);
    // Documents and the accounting export print these numbers as typed.
    if (checkNip(k.text(u"nip"_s)) == NumberCheck::Malformed) return store::Refusal(s(kMsgNipZnaki), u"nip"_s);
    if (checkAccount(k.text(u"konto"_s)) == NumberCheck::Malformed) return store::Refusal(s(kMsgKontoZnaki), u"konto"_s);
    return checkContractorWidths(k, contractorEditedColumns());
}

QStringList contractorEditedColumns() {
    QStringList out;
    for (const store::Column& c : contractorColumns())
        if (c.name != QLatin1String("numer") && c.name != QLatin1String("wlasny")) out << c.name;
    return out;
}

qint64 saveContractor(Contractor& k) {
    if (std::optional<store::Refusal> r = checkContractor(k)) throw *r;
    QStringList columns = contractorEditedColumns();
    for (const QString& c : columns)
        if (!k.has(c)) k.set(c, QVariant());  // a column the editor left out is stored empty, never stale
    // Opened only after the checks and the filling of left-out columns; the counter redraw and the
    // row write share this transaction and are committed together.
    store::Transaction tx;
    if (k.isNew()) {
        // The proposed number goes in and the drawn one comes out; it can differ when another
        // workstation took the proposed number meanwhile, and it is written into k so the caller
        // sees it.
        const base::DrawnNumber d = base::redrawNumber(u"kontr"_s, k.value(u"numer"_s).toLongLong());
        if (contractorExists(d.number)) throw store::Refusal(s(kMsgNumeracjaKontr));
        k.set(u"numer"_s, d.number);
        // wlasny is normalised again as in newContractor, because the record may have come back
        // from the editor with another value.
        const int wlasny = k.value(u"wlasny"_s).toInt() == kContractorsOwn ? kContractorsOwn : kContractorsOrdinary;
        k.set(u"wlasny"_s, wlasny);
        columns << u"numer"_s << u"wlasny"_s;
    }
    // Writes the listed columns keyed by numer and returns the row key; kMsgKontrahentUsuniety is
    // the refusal when an edited row has disappeared.
    k.rowKey = base::writeRecord(kontrah(), k, columns, u"numer"_s, s(kMsgKontrahentUsuniety));
    tx.commit();
    return k.value(u"numer"_s).toLongLong();
}

ContractorAccounts defaultContractorAccounts(const base::Konfig& konfig) {
    // Read from the configuration keys kkn and kkz, the same names as the contractor's account
    // columns.
    return {konfig.text(u"kkn"_s), konfig.text(u"kkz"_s)};
}

// ---- deleting ------------------------------------------------------------------------------

const std::vector<store::Use>& contractorUses() {
    // Each entry is a table, its column or columns joined by a bar, the words used in messages and
    // an optional condition. The advance and packaging entries count only non-zero balances, and
    // the last entry skips the contractor's own row (numer <> :key).
    static const std::vector<store::Use> uses{
        {u"tarn.dok_dowod"_s, u"nr_kontr|platnik"_s, u"dowody dostawy"_s},
        {u"tarn.dok_fakt"_s, u"nr_kontr"_s, u"faktury VAT"_s},
        {u"tarn.dok_zak"_s, u"nr_kontr"_s, u"dokumenty zakupu"_s},
        {u"tarn.dok_ww"_s, u"kod_k"_s, u"wydania wewnętrzne"_s},
        {u"tarn.platnosci"_s, u"nrkontr"_s, u"płatności"_s},
        {u"tarn.dok_trans"_s, u"kindeks"_s, u"transakcje kasowe i bankowe"_s},
        {u"tarn.utargi"_s, u"indeksp"_s, u"utargi"_s},
        {u"tarn.akonto"_s, u"nrkontr"_s, u"saldo aKonto"_s, u"COALESCE(kwota, 0) <> 0"_s},
        {u"tarn.opakowania"_s, u"idkontr"_s, u"saldo opakowań"_s, u"COALESCE(bz, 0) <> 0"_s},
        {u"tarn.kontrah"_s, u"platnik|sprzedawca"_s, u"płatnik lub sprzedawca innego kontrahenta"_s, u"numer <> :key"_s},
    };
    return uses;
}

// The words of the uses that name the number; an empty list when nothing does.
QStringList contractorReferences(qint64 numer) { return store::usesWords(store::usesOf(contractorUses(), numer)); }

QString contractorLabel(const Contractor& k) {
    // Name and code are trimmed so padded stored text does not spread inside the quotes.
    return u"kontrahent „%1” (kod %2, indeks %3)"_s.arg(k.text(u"nazwa1"_s).trimmed(), k.text(u"kkod"_s).trimmed(),
                                                     QString::number(k.value(u"numer"_s).toLongLong()));
}

QString contractorLabel(qint64 numer) {
    const std::optional<Contractor> k = readContractor(numer);
    // An empty string when no row has the number.
    return k ? contractorLabel(*k) : QString();
}

std::vector<Doubt> contractorDoubts(const Contractor& k) {
    std::vector<Doubt> out;
    // Looks for another kontrah row whose kkod matches while excluding this numer; when one
    // exists, its number labels the duplicate-code question.
    const QVariant other = recordWithCode({"tarn.kontrah", "numer", "kkod"}, k.text(u"kkod"_s), k.value(u"numer"_s).toLongLong());
    if (other.isValid()) out.push_back({duplicateCodeQuestion(contractorLabel(other.toLongLong())), u"kkod"_s});
    for (const Doubt& d : nipDoubts(k.text(u"nip"_s), u"nip"_s)) out.push_back(d);
    for (const Doubt& d : accountDoubts(k.text(u"konto"_s), u"konto"_s)) out.push_back(d);
    return out;
}

// Order matters: uses are checked inside the transaction, then dependent rows go, then each
// belonging's handler runs, and the kontrah row is deleted last.
void deleteContractor(qint64 numer) {
    store::Transaction tx;
    const std::vector<store::UseFound> found = store::usesOf(contractorUses(), numer);
    // The refusal names the contractor and what refers to it, adds the advice to mark it inactive
    // instead, and carries the title "UWAGA !!!".
    if (!found.empty())
        throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + contractorLabel(numer), found) +
                          u" - Zamiast usuwać, oznacz go jako nieaktywnego."_s,
                      {}, u"UWAGA !!!"_s);
    const QVariantMap p{{u":n"_s, numer}};
    store::exec(u"DELETE FROM tarn.cennikspec WHERE nr_kontrah = :n"_s, p);
    // kontrtow keeps the contractor's number in its kkod column, so it is matched against :n like
    // the others.
    store::exec(u"DELETE FROM tarn.kontrtow WHERE kkod = :n"_s, p);
    store::exec(u"DELETE FROM tarn.kontrhand WHERE kindeks = :n"_s, p);
    // Its standing orders, advance and packaging balance go with it, each by its owner.
    for (const Belonging& b : belongings())
        if (b.contractorDeleted) b.contractorDeleted(numer);
    store::exec(u"DELETE FROM tarn.kontrah WHERE numer = :n"_s, p);
    tx.commit();
}

// ---- payer chooser -------------------------------------------------------------------------

namespace {
// Each part is trimmed with null taken as empty, then the outer TRIM drops the joining space when
// a part is empty: nazwa1 "PSS " and a null nazwa2 give "PSS".
const char kPayerName[] =
    "TRIM(TRIM(COALESCE(nazwa1, '')) || ' ' || TRIM(COALESCE(nazwa2, '')))";
}

QString payerListSql() {
    // Orders by the computed nazwa alias through store::orderByName, then by numer.
    return u"SELECT numer, %1 AS nazwa FROM tarn.kontrah ORDER BY %2, numer"_s.arg(QLatin1String(kPayerName),
                                                                                 store::orderByName(u"nazwa"_s));
}

QString payerName(qint64 numer) {
    // Uses the same name expression and the same lowest-id_w row as readContractor; a null or
    // invalid result becomes an empty string.
    return store::scalar(u"SELECT %1 FROM tarn.kontrah WHERE numer = :n ORDER BY id_w LIMIT 1"_s.arg(QLatin1String(kPayerName)),
                         {{u":n"_s, numer}})
        .toString();
}

// ---- NIP search ----------------------------------------------------------------------------

bool nipBegins(const QString& nip, const QString& text) { return !text.isEmpty() && nip.startsWith(text, Qt::CaseSensitive); }

// ---- point-of-sale connection --------------------------------------------------------------

PosConnection posConnectionOf(const Contractor& k) {
    // Copies the seven connection fields out of the record; setPosConnection is its inverse.
    PosConnection c;
    c.nazwaODBC = k.text(u"nazwaODBC"_s);
    c.iODBC = k.number(u"iODBC"_s);
    c.iUwierzyt = k.number(u"iUwierzyt"_s);
    c.iSQLserw = k.text(u"iSQLserw"_s);
    c.iSQLbaza = k.text(u"iSQLbaza"_s);
    c.iSQLuser = k.text(u"iSQLuser"_s);
    c.iSQLpass = k.text(u"iSQLpass"_s);
    return c;
}

// Changes only the record; the values reach the database when the contractor is saved, as these
// columns are among the edited ones.
void setPosConnection(Contractor& k, const PosConnection& c) {
    k.set(u"nazwaODBC"_s, c.nazwaODBC);
    k.set(u"iODBC"_s, c.iODBC);
    k.set(u"iUwierzyt"_s, c.iUwierzyt);
    k.set(u"iSQLserw"_s, c.iSQLserw);
    k.set(u"iSQLbaza"_s, c.iSQLbaza);
    k.set(u"iSQLuser"_s, c.iSQLuser);
    k.set(u"iSQLpass"_s, c.iSQLpass);
}

}  // namespace catalog
