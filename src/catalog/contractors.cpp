#include "catalog/contractors.h"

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

QString s(const char* utf8) { return QString::fromUtf8(utf8); }
QString quoted(const QString& id) { return QLatin1Char('"') + id + QLatin1Char('"'); }

const store::Table& kontrah() { return store::declaredTable(store::Alias::Tarn, QStringLiteral("kontrah")); }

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
        {QStringLiteral("kkod"), QStringLiteral("skrót kontrahenta")},
        {QStringLiteral("nazwa1"), QStringLiteral("pierwsza linia nazwy kontrahenta")},
        {QStringLiteral("nazwa2"), QStringLiteral("druga linia nazwy kontrahenta")},
        {QStringLiteral("nazwa3"), QStringLiteral("trzecia linia nazwy kontrahenta")},
        {QStringLiteral("ulica"), QStringLiteral("ulica")},
        {QStringLiteral("kod"), QStringLiteral("kod pocztowy")},
        {QStringLiteral("miasto"), QStringLiteral("miejscowość")},
        {QStringLiteral("telef1"), QStringLiteral("telefon")},
        {QStringLiteral("telef2"), QStringLiteral("tel. kom.")},
        {QStringLiteral("telef3"), QStringLiteral("fax")},
        {QStringLiteral("nip"), QStringLiteral("NIP")},
        {QStringLiteral("regon"), QStringLiteral("REGON")},
        {QStringLiteral("bank"), QStringLiteral("bank")},
        {QStringLiteral("konto"), QStringLiteral("konto")},
        {QStringLiteral("uwaga1"), QStringLiteral("uwagi")},
        {QStringLiteral("uwaga2"), QStringLiteral("uwagi")},
        {QStringLiteral("osoba"), QStringLiteral("osoba odbierająca")},
        {QStringLiteral("kkn"), QStringLiteral("konto należności")},
        {QStringLiteral("kkz"), QStringLiteral("konto zobowiązań")},
        {QStringLiteral("bkod"), QStringLiteral("rachunek bankowy")},
        {QStringLiteral("ile_dni"), QStringLiteral("ile dni")},
        {QStringLiteral("rabat"), QStringLiteral("rabat")},
        {QStringLiteral("nazwaodbc"), QStringLiteral("nazwa ODBC")},
        {QStringLiteral("isqlserw"), QStringLiteral("serwer bazy")},
        {QStringLiteral("isqlbaza"), QStringLiteral("baza danych")},
        {QStringLiteral("isqluser"), QStringLiteral("nazwa użytkownika")},
        {QStringLiteral("isqlpass"), QStringLiteral("hasło użytkownika")},
    };
    return captions.value(column.toLower(), column);
}

std::optional<store::Refusal> checkContractorWidths(const Contractor& k, const QStringList& columns) {
    const store::Table& t = kontrah();
    for (const QString& name : columns) {
        const store::Column* c = t.column(name);
        if (!c) continue;
        if (std::optional<store::Refusal> r = store::widthRefusal(*c, k.value(name), captionOf(c->name))) return r;
    }
    return std::nullopt;
}

// Writes the listed columns: a new row, or the contractor's row by row key.
qint64 writeColumns(const Contractor& k, const QStringList& columns) {
    const store::Table& t = kontrah();
    QStringList names, marks, sets;
    QVariantMap params;
    for (int i = 0; i < columns.size(); ++i) {
        const store::Column* c = t.column(columns.at(i));
        if (!c) throw store::DbError(QStringLiteral("Tabela kontrah nie ma kolumny %1").arg(columns.at(i)));
        const QString mark = QStringLiteral(":p%1").arg(i);
        names << quoted(c->name);
        marks << mark;
        sets << quoted(c->name) + QStringLiteral(" = ") + mark;
        params.insert(mark, k.value(c->name));
    }
    if (k.isNew()) {
        QSqlQuery q = store::exec(QStringLiteral("INSERT INTO tarn.kontrah (%1) VALUES (%2)")
                                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                  params);
        return q.lastInsertId().toLongLong();
    }
    // The row is found by its row key and its number: a row deleted meanwhile (whose row key a new row
    // may have taken) is never overwritten, and the change is refused rather than lost silently.
    params.insert(QStringLiteral(":rid"), k.rowKey);
    params.insert(QStringLiteral(":numer"), k.value(QStringLiteral("numer")));
    QSqlQuery q = store::exec(
        QStringLiteral("UPDATE tarn.kontrah SET %1 WHERE id_w = :rid AND numer = :numer").arg(sets.join(QStringLiteral(", "))),
        params);
    if (q.numRowsAffected() < 1) throw store::Refusal(s(kMsgKontrahentUsuniety));
    return k.rowKey;
}

int countWhere(const QString& sql, qint64 numer) {
    return store::scalar(sql, {{QStringLiteral(":n"), numer}}).toInt();
}

}  // namespace

// ---- which contractors ---------------------------------------------------------------------

QString contractorListCaption(int which) {
    return which == kContractorsOwn ? QStringLiteral("Katalog własnych punktów sprzedaży") : QStringLiteral("Katalog kontrahentów");
}

QString contractorSearchColumn(SearchField f) {
    switch (f) {
    case SearchField::Nazwa: return QStringLiteral("nazwa1");
    case SearchField::Indeks: return QStringLiteral("numer");
    case SearchField::Kod: break;
    }
    return QStringLiteral("kkod");
}

ListQuery contractorListQuery(int which, int mode, SearchField order) {
    ListQuery q;
    QStringList columns, where;
    for (const store::Column& c : contractorColumns()) columns << quoted(c.name);
    if (which != kContractorsAll) {
        where << QStringLiteral("COALESCE(wlasny, 0) = :wlasny");
        q.params.insert(QStringLiteral(":wlasny"), which);
    }
    if (mode == contractor_mode::kPurchase) where << QStringLiteral("COALESCE(dostawca, 0) <> 0");
    if (mode != contractor_mode::kCatalogue) where << QStringLiteral("COALESCE(aktywny, 0) <> 0");
    const QString by = order == SearchField::Indeks ? QStringLiteral("numer")
                                                     : store::orderByName(contractorSearchColumn(order)) + QStringLiteral(", numer");
    q.sql = QStringLiteral("SELECT %1 FROM tarn.kontrah%2 ORDER BY %3")
                .arg(columns.join(QStringLiteral(", ")),
                     where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")), by);
    return q;
}

// ---- reading -------------------------------------------------------------------------------

std::optional<Contractor> readContractor(qint64 numer) {
    QSqlQuery q = store::exec(QStringLiteral("SELECT * FROM tarn.kontrah WHERE numer = :n ORDER BY id_w LIMIT 1"),
                              {{QStringLiteral(":n"), numer}});
    if (!q.next()) return std::nullopt;
    return recordFrom(q);
}

QSqlRecord contractorRow(qint64 numer) {
    QSqlQuery q = store::exec(QStringLiteral("SELECT * FROM tarn.kontrah WHERE numer = :n ORDER BY id_w LIMIT 1"),
                              {{QStringLiteral(":n"), numer}});
    if (!q.next()) return {};
    return q.record();
}

bool contractorExists(qint64 numer) {
    return countWhere(QStringLiteral("SELECT COUNT(*) FROM tarn.kontrah WHERE numer = :n"), numer) > 0;
}

// ---- editing -------------------------------------------------------------------------------

QStringList paymentMethods() {
    return {QStringLiteral("GOTÓWKA"),   QStringLiteral("PRZELEW"),           QStringLiteral("POBRANIE"),
            QStringLiteral("DAROWIZNA"), QStringLiteral("ZAPŁACONO GOTÓWKĄ"), QStringLiteral("KOMPENSATA")};
}

QStringList transportMeans() { return {QStringLiteral("WŁASNY"), QStringLiteral("OBCY")}; }

Contractor newContractor(int which) {
    const qint64 numer = base::proposeNumber(QStringLiteral("kontr"));
    if (contractorExists(numer)) throw store::Refusal(s(kMsgNumeracjaKontr));
    Contractor k;
    k.set(QStringLiteral("numer"), numer);
    k.set(QStringLiteral("wlasny"), which == kContractorsOwn ? kContractorsOwn : kContractorsOrdinary);
    k.set(QStringLiteral("osoba"), QString());
    k.set(QStringLiteral("czy_ceny"), 1);
    k.set(QStringLiteral("czy_opak"), 0);
    k.set(QStringLiteral("pl_dd"), 0);
    k.set(QStringLiteral("dostawca"), 0);
    k.set(QStringLiteral("aktywny"), 1);
    k.set(QStringLiteral("sposob"), 0);
    k.set(QStringLiteral("transport"), 0);
    for (const char* c : {"platnik", "sprzedawca", "bid", "ile_dni", "iODBC", "iUwierzyt"}) k.set(QString::fromLatin1(c), 0);
    k.set(QStringLiteral("rabat"), 0.0);
    return k;
}

std::optional<store::Refusal> checkContractor(const Contractor& k) {
    if (k.text(QStringLiteral("kkod")).trimmed().isEmpty()) return store::Refusal(s(kMsgBrakSkrotu), QStringLiteral("kkod"));
    if (k.text(QStringLiteral("nazwa1")).trimmed().isEmpty()) return store::Refusal(s(kMsgBrakNazwy), QStringLiteral("nazwa1"));
    // A discount outside 0-100 % would give negative or raised prices on every document.
    const double rabat = k.value(QStringLiteral("rabat")).toDouble();
    if (rabat < 0 || rabat > 100) return store::Refusal(s(kMsgRabat), QStringLiteral("rabat"));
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
    store::Transaction tx;
    if (k.isNew()) {
        const base::DrawnNumber d = base::redrawNumber(QStringLiteral("kontr"), k.value(QStringLiteral("numer")).toLongLong());
        if (contractorExists(d.number)) throw store::Refusal(s(kMsgNumeracjaKontr));
        k.set(QStringLiteral("numer"), d.number);
        const int wlasny = k.value(QStringLiteral("wlasny")).toInt() == kContractorsOwn ? kContractorsOwn : kContractorsOrdinary;
        k.set(QStringLiteral("wlasny"), wlasny);
        columns << QStringLiteral("numer") << QStringLiteral("wlasny");
    }
    k.rowKey = writeColumns(k, columns);
    tx.commit();
    return k.value(QStringLiteral("numer")).toLongLong();
}

ContractorAccounts defaultContractorAccounts(const base::Konfig& konfig) {
    return {konfig.text(QStringLiteral("kkn")), konfig.text(QStringLiteral("kkz"))};
}

// ---- deleting ------------------------------------------------------------------------------

const std::vector<store::Use>& contractorUses() {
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

QStringList contractorReferences(qint64 numer) { return store::usesWords(store::usesOf(contractorUses(), numer)); }

QString contractorLabel(const Contractor& k) {
    return u"kontrahent „%1” (kod %2, indeks %3)"_s.arg(k.text(u"nazwa1"_s).trimmed(), k.text(u"kkod"_s).trimmed(),
                                                     QString::number(k.value(u"numer"_s).toLongLong()));
}

QString contractorLabel(qint64 numer) {
    const std::optional<Contractor> k = readContractor(numer);
    return k ? contractorLabel(*k) : QString();
}

std::vector<Doubt> contractorDoubts(const Contractor& k) {
    std::vector<Doubt> out;
    const QVariant other = recordWithCode({"tarn.kontrah", "numer", "kkod"}, k.text(u"kkod"_s), k.value(u"numer"_s).toLongLong());
    if (other.isValid()) out.push_back({duplicateCodeQuestion(contractorLabel(other.toLongLong())), u"kkod"_s});
    for (const Doubt& d : nipDoubts(k.text(u"nip"_s), u"nip"_s)) out.push_back(d);
    for (const Doubt& d : accountDoubts(k.text(u"konto"_s), u"konto"_s)) out.push_back(d);
    return out;
}

void deleteContractor(qint64 numer) {
    store::Transaction tx;
    const std::vector<store::UseFound> found = store::usesOf(contractorUses(), numer);
    if (!found.empty())
        throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + contractorLabel(numer), found) +
                          u" - Zamiast usuwać, oznacz go jako nieaktywnego."_s,
                      {}, u"UWAGA !!!"_s);
    const QVariantMap p{{QStringLiteral(":n"), numer}};
    store::exec(QStringLiteral("DELETE FROM tarn.cennikspec WHERE nr_kontrah = :n"), p);
    for (const OrderTable& o : kOrderTables)
        store::exec(QStringLiteral("DELETE FROM tarn.%1 WHERE nr_kontrah = :n").arg(QLatin1String(o.table)), p);
    store::exec(QStringLiteral("DELETE FROM tarn.kontrtow WHERE kkod = :n"), p);
    store::exec(QStringLiteral("DELETE FROM tarn.kontrhand WHERE kindeks = :n"), p);
    store::exec(QStringLiteral("DELETE FROM tarn.akonto WHERE nrkontr = :n"), p);
    store::exec(QStringLiteral("DELETE FROM tarn.opakowania WHERE idkontr = :n"), p);
    store::exec(QStringLiteral("DELETE FROM tarn.kontrah WHERE numer = :n"), p);
    tx.commit();
}

// ---- payer chooser -------------------------------------------------------------------------

namespace {
const char kPayerName[] =
    "TRIM(TRIM(COALESCE(nazwa1, '')) || ' ' || TRIM(COALESCE(nazwa2, '')))";
}

QString payerListSql() {
    return u"SELECT numer, %1 AS nazwa FROM tarn.kontrah ORDER BY %2, numer"_s.arg(QLatin1String(kPayerName),
                                                                                 store::orderByName(u"nazwa"_s));
}

QString payerName(qint64 numer) {
    return store::scalar(QStringLiteral("SELECT %1 FROM tarn.kontrah WHERE numer = :n ORDER BY id_w LIMIT 1").arg(QLatin1String(kPayerName)),
                         {{QStringLiteral(":n"), numer}})
        .toString();
}

// ---- NIP search ----------------------------------------------------------------------------

bool nipBegins(const QString& nip, const QString& text) { return !text.isEmpty() && nip.startsWith(text, Qt::CaseSensitive); }

// ---- point-of-sale connection --------------------------------------------------------------

PosConnection posConnectionOf(const Contractor& k) {
    PosConnection c;
    c.nazwaODBC = k.text(QStringLiteral("nazwaODBC"));
    c.iODBC = k.number(QStringLiteral("iODBC"));
    c.iUwierzyt = k.number(QStringLiteral("iUwierzyt"));
    c.iSQLserw = k.text(QStringLiteral("iSQLserw"));
    c.iSQLbaza = k.text(QStringLiteral("iSQLbaza"));
    c.iSQLuser = k.text(QStringLiteral("iSQLuser"));
    c.iSQLpass = k.text(QStringLiteral("iSQLpass"));
    return c;
}

void setPosConnection(Contractor& k, const PosConnection& c) {
    k.set(QStringLiteral("nazwaODBC"), c.nazwaODBC);
    k.set(QStringLiteral("iODBC"), c.iODBC);
    k.set(QStringLiteral("iUwierzyt"), c.iUwierzyt);
    k.set(QStringLiteral("iSQLserw"), c.iSQLserw);
    k.set(QStringLiteral("iSQLbaza"), c.iSQLbaza);
    k.set(QStringLiteral("iSQLuser"), c.iSQLuser);
    k.set(QStringLiteral("iSQLpass"), c.iSQLpass);
}

}  // namespace catalog
