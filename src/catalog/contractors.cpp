#include "catalog/contractors.h"

#include "catalog/tables.h"
#include "base/helpers.h"
#include "base/numbering.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QHash>
#include <QSqlQuery>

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

// The order tables of the standing orders (weekly, weekend and one per weekday).
const char* const kOrderTables[] = {"zamowienia",  "zamow_week",  "zamowienia1", "zamowienia2", "zamowienia3",
                                    "zamowienia4", "zamowienia5", "zamowienia6", "zamowienia7"};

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
                                                     : contractorSearchColumn(order) + QStringLiteral(", numer");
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

QStringList contractorReferences(qint64 numer) {
    struct Use {
        const char* sql;
        const char* words;
    };
    static const Use uses[] = {
        {"SELECT COUNT(*) FROM tarn.dok_dowod WHERE nr_kontr = :n OR platnik = :n", "dowody dostawy"},
        {"SELECT COUNT(*) FROM tarn.dok_fakt WHERE nr_kontr = :n", "faktury VAT"},
        {"SELECT COUNT(*) FROM tarn.dok_zak WHERE nr_kontr = :n", "dokumenty zakupu"},
        {"SELECT COUNT(*) FROM tarn.dok_ww WHERE kod_k = :n", "wydania wewnętrzne"},
        {"SELECT COUNT(*) FROM tarn.platnosci WHERE nrkontr = :n", "płatności"},
        {"SELECT COUNT(*) FROM tarn.dok_trans WHERE kindeks = :n", "transakcje kasowe i bankowe"},
        {"SELECT COUNT(*) FROM tarn.utargi WHERE indeksp = :n", "utargi"},
        {"SELECT COUNT(*) FROM tarn.akonto WHERE nrkontr = :n AND COALESCE(kwota, 0) <> 0", "saldo aKonto"},
        {"SELECT COUNT(*) FROM tarn.opakowania WHERE idkontr = :n AND COALESCE(bz, 0) <> 0", "saldo opakowań"},
        {"SELECT COUNT(*) FROM tarn.kontrah WHERE (platnik = :n OR sprzedawca = :n) AND numer <> :n",
         "płatnik lub sprzedawca innego kontrahenta"},
    };
    QStringList out;
    for (const Use& u : uses)
        if (countWhere(QString::fromLatin1(u.sql), numer) > 0) out << QString::fromUtf8(u.words);
    return out;
}

void deleteContractor(qint64 numer) {
    store::Transaction tx;
    const QStringList refs = contractorReferences(numer);
    if (!refs.isEmpty())
        throw store::Refusal(QStringLiteral("Tego kontrahenta nie można usunąć - występuje w danych: %1 !!! - Zamiast usuwać, "
                                     "oznacz go jako nieaktywnego.")
                          .arg(refs.join(QStringLiteral(", "))),
                      {}, QStringLiteral("UWAGA !!!"));
    const QVariantMap p{{QStringLiteral(":n"), numer}};
    store::exec(QStringLiteral("DELETE FROM tarn.cennikspec WHERE nr_kontrah = :n"), p);
    for (const char* t : kOrderTables)
        store::exec(QStringLiteral("DELETE FROM tarn.%1 WHERE nr_kontrah = :n").arg(QLatin1String(t)), p);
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
    return QStringLiteral("SELECT numer, %1 AS nazwa FROM tarn.kontrah ORDER BY nazwa, numer").arg(QLatin1String(kPayerName));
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
