/*
 * Catalogue operations on tarn.towary: the table of kinds, reading rows into Product, new indeks
 * numbers, checks and saving, deletion guarded by a list of tables that name a product, the list
 * query, and the editor's actions on prices and recipes. saveProduct runs checkProduct, fills
 * defaults and checks widths of the kind's editedColumns only. Then, in one transaction, it draws
 * the number again for a new product and writes the row. On request it also rewrites the
 * contractors' special prices of a finished good in that same transaction. Reads by indeks take
 * the lowest id_w when several rows match.
 */
#include "catalog/products.h"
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
#include <QSqlRecord>
#include <set>

using namespace Qt::StringLiterals;

namespace catalog {
namespace {

// Turns the UTF-8 message constants, which hold Polish letters, into QString.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

const store::Table& towary() { return store::declaredTable(store::Alias::Tarn, u"towary"_s); }

// Every column of the query is copied by name into Product except id_w, which becomes rowKey. The
// fields held therefore follow whatever the SELECT returns.
Product recordFrom(const QSqlQuery& q) {
    Product p;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        if (name == QLatin1String("id_w"))
            p.rowKey = q.value(i).toLongLong();
        else
            p.set(name, q.value(i));
    }
    return p;
}

double num(const Product& p, const char* column) { return p.value(QString::fromLatin1(column)).toDouble(); }
QString txt(const Product& p, const char* column) { return p.text(QString::fromLatin1(column)); }
bool blank(const Product& p, const char* column) { return txt(p, column).trimmed().isEmpty(); }

// The caption of a column in the width messages.
QString captionOf(const QString& column) {
    static const QHash<QString, QString> captions{
        {u"indeks"_s, u"indeks"_s},
        {u"tkod"_s, u"skrót towaru"_s},
        {u"nazwa"_s, u"nazwa towaru"_s},
        {u"sww"_s, u"PKWiU"_s},
        {u"jm"_s, u"J.M."_s},
        {u"jm_z"_s, u"jednostka zamienna"_s},
        {u"ile_jm"_s, u"przelicznik jednostek"_s},
        {u"zaokragl"_s, u"zaokrąglenie"_s},
        {u"gr_pod"_s, u"grupa podatkowa"_s},
        {u"lokacja"_s, u"kategoria"_s},
        {u"zdjecie"_s, u"zdjęcie"_s},
        {u"tks"_s, u"konto sprzedaży"_s},
        {u"tkz"_s, u"konto zakupu"_s},
        {u"nzw_rec"_s, u"nazwa receptury"_s},
        {u"cena_zak"_s, u"cena zakupu"_s},
        {u"marza"_s, u"marża"_s},
        {u"cena_sp"_s, u"cena sprzedaży"_s},
        {u"cena_b"_s, u"cena brutto"_s},
        {u"MARZA_S"_s, u"marża detaliczna"_s},
        {u"cena_bs"_s, u"cena detaliczna brutto"_s},
        {u"cena_ns"_s, u"cena detaliczna netto"_s},
        {u"waga"_s, u"waga"_s},
        {u"trwalosc"_s, u"przydatność (dni)"_s},
        {u"nr_rec"_s, u"numer receptury"_s},
        {u"stacja1"_s, u"stacja dozująca"_s},
        {u"stacja2"_s, u"podstacja dozująca"_s},
        {u"tol_doz"_s, u"tolerancja dozowania"_s},
    };
    // A column with no caption in the table is named by its own column name.
    return captions.value(column, column);
}



// Replaces this product's special price for each contractor with wlasny = 0: first a delete, then
// one inserted row per such contractor, in id_w order. The caller must hold a transaction, because
// between the two statements those contractors have no price for the product.
void assignShopPriceInTransaction(const QString& indeks, double cenaNs) {
    const QVariantMap params{{u":i"_s, indeks}, {u":c"_s, cenaNs}};
    store::exec(u"DELETE FROM tarn.cennikspec WHERE nr_towaru = :i AND nr_kontrah IN "
                               "(SELECT numer FROM tarn.kontrah WHERE wlasny = 0)"_s,
                {{u":i"_s, indeks}});
    store::exec(u"INSERT INTO tarn.cennikspec (nr_kontrah, nr_towaru, cena) "
                               "SELECT numer, :i, :c FROM tarn.kontrah WHERE wlasny = 0 ORDER BY id_w"_s,
                params);
}

}  // namespace

// ---- kinds ---------------------------------------------------------------------------------

const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> k{
        {'G', "Wyroby gotowe", "Katalog wyrobów gotowych", "WYROBY GOTOWE", "wyrob", EditorKind::FinishedGood},
        {'P', "Półprodukty - produkcja w toku", "Katalog półproduktów (przeznaczonych do dalszej produkcji)",
         "PÓŁPRODUKTY - PRODUKCJA W TOKU....", "polprodukt", EditorKind::SemiProduct},
        {'S', "Surowce / Materiały", "Katalog surowców / materiałów", "SUROWCE / MATERIAŁY", "surowiec",
         EditorKind::Material},
        {'O', "Opakowania", "Katalog opakowań", "OPAKOWANIA", "opakowanie", EditorKind::Material},
        {'T', "Towary", "Katalog towarów", "TOWARY", "towar", EditorKind::Material},
    };
    return k;
}

const KindInfo* kindInfo(QChar kind) {
    for (const KindInfo& k : kinds())
        if (kind == QLatin1Char(k.code)) return &k;
    return nullptr;
}

QString listCaption(QChar kind) {
    const KindInfo* k = kindInfo(kind);
    return k ? k->captionText() : u"Słownik asortymentowy"_s;
}

// ---- reading -------------------------------------------------------------------------------

std::optional<Product> readProduct(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT * FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                              {{u":i"_s, indeks}});
    if (!q.next()) return std::nullopt;
    return recordFrom(q);
}

QSqlRecord productRow(const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT * FROM tarn.towary WHERE indeks = :i ORDER BY id_w LIMIT 1"_s,
                              {{u":i"_s, indeks}});
    if (!q.next()) return {};
    return q.record();
}

double productStock(const QString& indeks) {
    return store::scalar(u"SELECT stan FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}}).toDouble();
}

bool productExists(const QString& indeks) {
    return store::scalar(u"SELECT COUNT(*) FROM tarn.towary WHERE indeks = :i"_s, {{u":i"_s, indeks}})
               .toInt() > 0;
}

// ---- new products --------------------------------------------------------------------------

QString formatIndeks(qint64 counter) {
    // The counter must fit five digits: 1 becomes "00001" and 99999 fits, while 0, negatives and
    // 100000 are refused.
    if (counter < 1 || counter > 99999)
        throw store::Refusal(u"Licznik numeracji (%1) nie mieści się w pięciu cyfrach indeksu !!! - Sprawdź "
                                     "numerologię !"_s
                          .arg(counter));
    return QString::number(counter).rightJustified(5, QLatin1Char('0'));
}

Product newProduct(QChar kind) {
    const KindInfo* k = kindInfo(kind);
    if (!k) throw store::DbError(u"Nieznany rodzaj asortymentu: %1"_s.arg(kind));
    // This number only fills the new product. saveProduct draws it again with base::redrawNumber
    // and stores the number that call returns.
    const QString indeks = formatIndeks(base::proposeNumber(QString::fromLatin1(k->counter)));
    // An indeks that is already in the table is refused with kMsgNumeracja instead of producing a
    // second row with the same indeks.
    if (productExists(indeks)) throw store::Refusal(s(kMsgNumeracja));
    Product p;
    p.set(u"indeks"_s, indeks);
    p.set(u"rodzaj"_s, QString(kind));
    p.set(u"gatunek"_s, 0);
    p.set(u"stan"_s, 0.0);
    // Only finished goods carry zwrot, as saveProduct does for a new 'G'.
    if (kind == QLatin1Char('G')) p.set(u"zwrot"_s, 0.0);
    const QString stany = base::readKonfig().stany().trimmed().toUpper();
    // A configured "TAK" is kept; any other configured value gives "NIE".
    p.set(u"stany"_s, stany == QLatin1String("TAK") ? stany : u"NIE"_s);
    p.set(u"ile_jm"_s, 1.0);
    p.set(u"zaokragl"_s, 0);
    return p;
}

// ---- checks and saving ---------------------------------------------------------------------

std::optional<store::Refusal> checkProduct(const Product& p) {
    // An empty rodzaj becomes a null QChar, which matches no kind, so it is refused here.
    const KindInfo* k = kindInfo(txt(p, "rodzaj").isEmpty() ? QChar() : txt(p, "rodzaj").at(0));
    if (!k) return store::Refusal(u"Nieznany rodzaj asortymentu !!!"_s);
    const QString tkod = u"tkod"_s, nazwa = u"nazwa"_s, grPod = u"gr_pod"_s;
    const QString bladTitle = s(kTitleBlad);
    const QString grMsg = u"Brak wprowadzonej grupy podatkowej !!! - Uzupełnij dane !!!"_s;
    switch (k->editor) {
    case EditorKind::FinishedGood:
    case EditorKind::SemiProduct:
        if (blank(p, "tkod")) return store::Refusal(u"Pole skrót towaru - musi być wypełnione !!!"_s, tkod);
        if (blank(p, "nazwa")) return store::Refusal(u"Pole nazwa towaru - musi być wypełnione !!!"_s, nazwa);
        // Every product keeps a VAT rate, the semi-product too: documents take it from here.
        if (blank(p, "gr_pod")) return store::Refusal(grMsg, grPod, bladTitle);
        // Semi-products stop here: only finished goods need a selling price other than 0.
        if (k->editor == EditorKind::SemiProduct) break;
        if (num(p, "cena_sp") == 0)
            return store::Refusal(u"Brak wprowadzonej ceny sprzedaży !!! - Uzupełnij dane !!!"_s,
                           u"cena_sp"_s, bladTitle);
        break;
    case EditorKind::Material:
        if (blank(p, "tkod")) return store::Refusal(u"Pole skrót - musi być wypełnione !!!"_s, tkod);
        if (blank(p, "nazwa")) return store::Refusal(u"Pole nazwa - musi być wypełnione !!!"_s, nazwa);
        if (blank(p, "gr_pod")) return store::Refusal(grMsg, grPod, bladTitle);
        break;
    }
    // Documents, recipes and the stock count quantities in this unit: a product never lacks one.
    if (blank(p, "jm")) return store::Refusal(s(kMsgBrakJm), u"jm"_s);
    return std::nullopt;
}

std::optional<store::Refusal> checkWidths(const Product& p, const QStringList& columns) {
    const store::Table& t = towary();
    for (auto it = p.values().cbegin(); it != p.values().cend(); ++it) {
        // With an empty list every held value is checked. Names are compared without regard to
        // case, and values whose column the declared table lacks are skipped.
        if (!columns.isEmpty() && !columns.contains(it.key(), Qt::CaseInsensitive)) continue;
        const store::Column* c = t.column(it.key());
        if (!c) continue;
        if (std::optional<store::Refusal> r = store::widthRefusal(*c, it.value(), captionOf(c->name))) return r;
    }
    return std::nullopt;
}

// The columns the editor writes for a kind: a shared base plus the kind's own. An unknown kind
// gets the base list alone.
QStringList editedColumns(QChar kind) {
    QStringList c{u"tkod"_s,   u"nazwa"_s,   u"sww"_s,
                  u"jm"_s,     u"jm_z"_s,    u"ile_jm"_s,
                  u"zaokragl"_s, u"gr_pod"_s, u"stany"_s,
                  u"lokacja"_s, u"cena_zak"_s, u"marza"_s,
                  u"cena_sp"_s};
    const KindInfo* k = kindInfo(kind);
    if (!k) return c;
    switch (k->editor) {
    case EditorKind::FinishedGood:
        c << u"gatunek"_s << u"waga"_s << u"trwalosc"_s << u"nr_rec"_s << u"nzw_rec"_s
          << u"cena_b"_s << u"MARZA_S"_s << u"cena_bs"_s
          << u"cena_ns"_s << u"tks"_s << u"zdjecie"_s << u"przechow"_s << u"netto"_s
          // the figures of the cost calculation, handed back into the editor
          << u"ilek1h"_s << u"kpr"_s << u"kr"_s << u"km"_s << u"kcj"_s;
        break;
    case EditorKind::SemiProduct:
        c << u"gatunek"_s << u"waga"_s << u"trwalosc"_s << u"nr_rec"_s << u"nzw_rec"_s
          << u"cena_b"_s;
        break;
    case EditorKind::Material:
        c << u"tks"_s << u"tkz"_s;
        // Only raw materials ('S') carry the dosing columns. 'O' and 'T' share the Material editor
        // without them.
        if (kind == QLatin1Char('S')) c << u"stacja1"_s << u"stacja2"_s << u"tol_doz"_s;
        break;
    }
    return c;
}

QString saveProduct(Product& p, bool assignShopPrices) {
    if (std::optional<store::Refusal> r = checkProduct(p)) throw *r;
    // checkProduct has already refused an empty or unknown rodzaj, so at(0) and k both exist here.
    const QChar kind = txt(p, "rodzaj").at(0);
    const KindInfo* k = kindInfo(kind);
    // Defaults: the exchange unit is the base unit, and a factor of 0 becomes 1.
    if (blank(p, "jm_z")) p.set(u"jm_z"_s, txt(p, "jm"));
    if (num(p, "ile_jm") == 0) p.set(u"ile_jm"_s, 1.0);
    QStringList columns = editedColumns(kind);
    // A product made here keeps at least a day.
    if (columns.contains(u"trwalosc"_s) && num(p, "trwalosc") < 1) p.set(u"trwalosc"_s, 1);
    // Only what the editor writes: a long value an import left in another column does not stop it.
    if (std::optional<store::Refusal> r = checkWidths(p, columns)) throw *r;

    for (const QString& c : columns)
        if (!p.has(c)) p.set(c, QVariant());  // a column the editor left out is stored empty, never stale
    store::Transaction tx;
    if (p.isNew()) {
        const QString counter = QString::fromLatin1(k->counter);
        // The proposed indeks is passed back as a number, so "00042" is passed as 42; the drawn
        // number is formatted again and checked for existence.
        const base::DrawnNumber d = base::redrawNumber(counter, txt(p, "indeks").toLongLong());
        const QString indeks = formatIndeks(d.number);
        if (productExists(indeks)) throw store::Refusal(s(kMsgNumeracja));
        p.set(u"indeks"_s, indeks);
        p.set(u"rodzaj"_s, QString(kind));
        if (!p.has(u"gatunek"_s) || p.value(u"gatunek"_s).isNull()) p.set(u"gatunek"_s, 0);
        p.set(u"stan"_s, 0.0);
        // A new row also writes indeks, rodzaj, stan (and gatunek and zwrot where they apply),
        // which editedColumns does not list.
        columns << u"indeks"_s << u"rodzaj"_s << u"stan"_s;
        if (!columns.contains(u"gatunek"_s)) columns << u"gatunek"_s;
        if (kind == QLatin1Char('G')) {
            p.set(u"zwrot"_s, 0.0);
            columns << u"zwrot"_s;
        }
    }
    // writeRecord gets indeks as the lookup column and the message for a row deleted meanwhile;
    // the key it returns becomes rowKey.
    p.rowKey = base::writeRecord(towary(), p, columns, u"indeks"_s, s(kMsgPozycjaUsunieta));
    const QString indeks = txt(p, "indeks");
    // The shop net price is spread to the contractors only for finished goods and only on request,
    // inside the same transaction as the save.
    if (assignShopPrices && kind == QLatin1Char('G')) assignShopPriceInTransaction(indeks, num(p, "cena_ns"));
    tx.commit();
    return indeks;
}

QString productLabel(const Product& p) {
    static const QHash<QChar, QString> nouns{{u'G', u"wyrób gotowy"_s},
                                             {u'P', u"półprodukt"_s},
                                             {u'S', u"surowiec"_s},
                                             {u'O', u"opakowanie"_s},
                                             {u'T', u"towar"_s}};
    const QString r = txt(p, "rodzaj");
    // An empty or unknown rodzaj is named "pozycja asortymentu".
    const QString noun = nouns.value(r.isEmpty() ? QChar() : r.at(0), u"pozycja asortymentu"_s);
    return u"%1 „%2” (kod %3, indeks %4)"_s.arg(noun, txt(p, "nazwa").trimmed(), txt(p, "tkod").trimmed(), txt(p, "indeks"));
}

QString productLabel(const QString& indeks) {
    const std::optional<Product> p = readProduct(indeks);
    return p ? productLabel(*p) : QString();
}

std::vector<Doubt> productDoubts(const Product& p) {
    // The product's own indeks is the excluded key, so only rows with another indeks count as
    // duplicates of its tkod.
    const QVariant other = recordWithCode({"tarn.towary", "indeks", "tkod"}, txt(p, "tkod"), txt(p, "indeks"));
    if (!other.isValid()) return {};
    // The other record's key is an indeks; it is read again to name that product in the question.
    return {{duplicateCodeQuestion(productLabel(other.toString())), u"tkod"_s}};
}

const std::vector<store::Use>& productUses() {
    static const std::vector<store::Use> uses = [] {
        // This first entry makes the product's own row count as a use while its stock is not zero.
        std::vector<store::Use> u{
            {u"tarn.towary"_s, u"indeks"_s, u"stan magazynowy różny od zera"_s, u"COALESCE(stan, 0) <> 0"_s},
            {u"tarn.historia"_s, u"indeks"_s, u"kartoteka magazynowa"_s},
            {u"tarn.poz_dowod"_s, u"nr_wyrobu"_s, u"dowody dostawy"_s},
            {u"tarn.poz_fakt"_s, u"nr_towar"_s, u"faktury VAT"_s},
            {u"tarn.poz_zak"_s, u"indeks"_s, u"dokumenty zakupu"_s},
            {u"tarn.poz_ww"_s, u"indeks_w"_s, u"wydania wewnętrzne"_s},
            {u"tarn.poz_prd"_s, u"indeks"_s, u"zlecenia produkcyjne"_s},
            {u"tarn.poz_prr"_s, u"indeks"_s, u"protokoły rozbieżności"_s},
            {u"tarn.poz_inw"_s, u"indeks"_s, u"inwentaryzacje"_s},
            {u"tarn.opakowania"_s, u"idopak"_s, u"rozliczenia opakowań"_s},
            {u"tarn.poz_rec"_s, u"nr_sur"_s, u"receptury"_s},
            {u"tarn.poz_rec_c"_s, u"nr_sur"_s, u"receptury ciast"_s},
            {u"tarn.cennikspec"_s, u"nr_towaru"_s, u"ceny specjalne"_s},
        };
        // One more entry per standing-order table listed in kOrderTables, each labelled with that
        // table's label.
        for (const OrderTable& o : kOrderTables)
            u.push_back({u"tarn."_s + QLatin1String(o.table), u"nr_towaru"_s,
                         u"zamówienia stałe "_s + QString::fromUtf8(o.label)});
        return u;
    }();
    return uses;
}

void deleteProduct(const QString& indeks) {
    store::Transaction tx;
    // Uses are checked inside the transaction, before anything is deleted.
    const std::vector<store::UseFound> found = store::usesOf(productUses(), indeks);
    if (!found.empty())
        throw store::Refusal(store::inUseText(u"Nie można usunąć: "_s + productLabel(indeks), found), {}, u"UWAGA !!!"_s);
    // What belongs to the product alone goes with it: the contractors' own codes of it and its
    // costs of the non-raw-material calculation.
    const QVariantMap i{{u":i"_s, indeks}};
    // The product's indeks is matched against the tkod column of tarn.kontrtow.
    store::exec(u"DELETE FROM tarn.kontrtow WHERE tkod = :i"_s, i);
    // Each registered belonging with a productDeleted callback removes its own rows before the
    // product row goes.
    for (const Belonging& b : belongings())
        if (b.productDeleted) b.productDeleted(indeks);
    store::exec(u"DELETE FROM tarn.towary WHERE indeks = :i"_s, i);
    tx.commit();
}

void setStockControlOfAllProducts(const QString& stany) {
    store::exec(u"UPDATE tarn.towary SET stany = :s"_s, {{u":s"_s, stany}});
}

// ---- list ----------------------------------------------------------------------------------

QString kindsShown(QChar kind, int mode) {
    // An unknown kind, the null QChar included, shows all five kinds.
    if (!kindInfo(kind)) return u"GPSOT"_s;
    QString k(kind);
    // Example: kind 'G' with mode 1 gives "GO", with mode 0 or 5 it gives "G", and kind 'O' always
    // stays "O".
    if (mode != 0 && mode != 5 && kind != QLatin1Char('O')) k += QLatin1Char('O');
    return k;
}

QString productOrderBy(int indeksTow) {
    // 1 orders by indeks, 2 by tkod and any other value by name; the last two break ties by
    // indeks.
    return indeksTow == 1   ? u"indeks"_s
           : indeksTow == 2 ? store::orderByName(u"tkod"_s) + u", indeks"_s
                            : store::orderByName(u"nazwa"_s) + u", indeks"_s;
}

ListQuery productListQuery(QChar kind, int mode, int indeksTow) {
    ListQuery q;
    const QString shown = kindsShown(kind, mode);
    QStringList marks;
    // Each kind letter is bound as its own parameter, so "GO" yields "rodzaj IN (:k0, :k1)".
    for (int i = 0; i < shown.size(); ++i) {
        const QString mark = u":k%1"_s.arg(i);
        marks << mark;
        q.params.insert(mark, QString(shown.at(i)));
    }
    const QString order = productOrderBy(indeksTow);
    q.sql = u"SELECT indeks, tkod, nazwa, stan, jm, cena_sp, cena_zak, gr_pod, waga, rodzaj, lokacja, zdjecie "
                           "FROM tarn.towary WHERE rodzaj IN (%1) ORDER BY %2"_s
                .arg(marks.join(u", "_s), order);
    return q;
}

int productListOrder() {
    const int o = base::readKonfig().number(u"indeks_tow"_s);
    // A configured value outside 1..3 falls back to 3, the ordering by name.
    return o >= 1 && o <= 3 ? o : 3;
}

QStringList categories() {
    QStringList out;
    QSqlQuery q = store::exec(u"SELECT DISTINCT lokacja FROM tarn.towary "
                                             "WHERE TRIM(COALESCE(lokacja, '')) <> '' ORDER BY %1"_s.arg(store::orderByName(u"lokacja"_s)));
    while (q.next()) out << q.value(0).toString();
    return out;
}

ContractorCode contractorCode(qint64 kkod, const QString& indeks) {
    QSqlQuery q = store::exec(u"SELECT n_tkod, n_tnazwa FROM tarn.kontrtow WHERE kkod = :k AND tkod = :i "
                                             "ORDER BY id_w LIMIT 1"_s,
                              {{u":k"_s, kkod}, {u":i"_s, indeks}});
    if (!q.next()) return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

std::map<std::pair<qint64, QString>, QString> contractorCodesOf(const std::vector<qint64>& contractors) {
    const std::set<qint64> wanted(contractors.begin(), contractors.end());
    std::map<std::pair<qint64, QString>, QString> out;
    // One pass over the table; the first row of a pair counts, as in contractorCode.
    QSqlQuery q = store::exec(u"SELECT kkod, tkod, n_tkod FROM tarn.kontrtow ORDER BY id_w"_s);
    // Rows of contractors not asked for are skipped. emplace leaves an existing pair untouched, so
    // with rows in id_w order the first code wins.
    while (q.next())
        if (wanted.count(q.value(0).toLongLong()))
            out.emplace(std::pair{q.value(0).toLongLong(), q.value(1).toString()}, q.value(2).toString());
    return out;
}

// ---- editor actions ------------------------------------------------------------------------

int assignShopPrice(const QString& indeks, double cenaNs) {
    store::Transaction tx;
    assignShopPriceInTransaction(indeks, cenaNs);
    // Counted in the same transaction as the insert, which adds one row per such contractor, so
    // this is the number of contractors given the price.
    const int n = store::scalar(u"SELECT COUNT(*) FROM tarn.kontrah WHERE wlasny = 0"_s).toInt();
    tx.commit();
    return n;
}

Accounts defaultAccounts(QChar kind, const base::Konfig& k) {
    const auto t = [&](const char* c) { return k.text(QString::fromLatin1(c)); };
    // A finished good has only a sales account; any kind not listed gives empty Accounts.
    switch (kind.toLatin1()) {
    case 'G': return {t("swg"), {}};
    case 'S': return {t("sm"), t("zm")};
    case 'O': return {t("so"), t("zo")};
    case 'T': return {t("st"), t("zt")};
    default: return {};
    }
}

// Sums over the recipe lines whose component is a raw material or semi-product: quantity / divisor
// * that component's cena_zak. Example: wskaznik 100, a line of 5 with sumuj 1 and a component
// price of 4 adds 5 / 100 * 4 = 0.20.
double materialPrice(qint64 nrRec, bool withUnitFactor) {
    if (nrRec == 0) throw store::Refusal(s(kMsgBrakReceptury));
    const QVariant wsk =
        store::scalar(u"SELECT wskaznik FROM tarn.receptury WHERE numer = :n ORDER BY id_w LIMIT 1"_s,
                      {{u":n"_s, nrRec}});
    // An invalid value means no recipe with this number; a wskaznik of 0 is refused separately
    // below.
    if (!wsk.isValid()) throw store::Refusal(s(kMsgBrakReceptury));
    const double wskaznik = wsk.toDouble();
    if (wskaznik == 0) throw store::Refusal(s(kMsgBrakKesow));
    QSqlQuery q = store::exec(
        u"SELECT l.nr_sur, l.ilosc_tmp, l.ile_jm, l.sumuj, l.ile_dod, "
                       "(SELECT t.cena_zak FROM tarn.towary t WHERE t.indeks = l.nr_sur ORDER BY t.id_w LIMIT 1) "
                       "FROM tarn.poz_rec l WHERE l.nr_rec = :n AND EXISTS (SELECT 1 FROM tarn.towary t "
                       "WHERE t.indeks = l.nr_sur AND t.rodzaj IN ('S', 'P')) ORDER BY l.id_w"_s,
        {{u":n"_s, nrRec}});
    double sum = 0;
    while (q.next()) {
        // A line with sumuj set is divided by the recipe's wskaznik, any other line by its own
        // ile_dod; a divisor of 0 is refused for that line.
        const double divisor = q.value(3).toInt() != 0 ? wskaznik : q.value(4).toDouble();
        if (divisor == 0)
            throw store::Refusal(u"W recepturze brak ilości wyrobu, na którą zużywa się składnik %1 - Sprawdź "
                                         "recepturę !!!"_s
                              .arg(q.value(0).toString()));
        // withUnitFactor multiplies the line's ilosc_tmp by its ile_jm before dividing.
        const double quantity = withUnitFactor ? q.value(1).toDouble() * q.value(2).toDouble() : q.value(1).toDouble();
        sum += quantity / divisor * q.value(5).toDouble();
    }
    return sum;
}

int updateRecipesFromMaterial(const Product& p) {
    const QString indeks = txt(p, "indeks");
    const QString jm = txt(p, "jm");
    // The same defaults as saveProduct: jm_z falls back to jm, and an ile_jm of 0 to 1.
    const QString jmZ = blank(p, "jm_z") ? jm : txt(p, "jm_z");
    const double ileJm = num(p, "ile_jm") == 0 ? 1.0 : num(p, "ile_jm");
    const int zaokragl = p.number(u"zaokragl"_s);
    int changed = 0;
    store::Transaction tx;
    for (const char* table : {"poz_rec", "poz_rec_c"}) {
        const QString t = QString::fromLatin1(table);
        QSqlQuery rows = store::exec(u"SELECT id_w, ilosc_tmp FROM tarn.%1 WHERE nr_sur = :i ORDER BY id_w"_s.arg(t),
                                     {{u":i"_s, indeks}});
        // The UPDATE is prepared once per table and run for each line found.
        QSqlQuery upd = store::prepare(
            u"UPDATE tarn.%1 SET nazw_sur = :nazwa, jm_p = :jm, jm_z = :jmz, ile_jm = :ile, "
                           "zaokragl = :zao, ilosc = :ilosc WHERE id_w = :rid"_s
                .arg(t));
        while (rows.next()) {
            store::run(upd, {{u":nazwa"_s, txt(p, "nazwa")},
                             {u":jm"_s, jm},
                             {u":jmz"_s, jmZ},
                             {u":ile"_s, ileJm},
                             {u":zao"_s, zaokragl},
                             {u":ilosc"_s, base::Zaokraglij(ileJm * rows.value(1).toDouble(), zaokragl)},
                             {u":rid"_s, rows.value(0)}});
            ++changed;
        }
    }
    // Both recipe tables are rewritten in one transaction; the count is the number of lines
    // rewritten in both.
    tx.commit();
    return changed;
}

void setSalePricesFromPurchase(const QString& indeks, double cenaB, double cenaSp) {
    // Runs without a transaction of its own and without checking that a row matched.
    store::exec(u"UPDATE tarn.towary SET cena_b = :b, cena_sp = :sp WHERE indeks = :i"_s,
                {{u":b"_s, cenaB}, {u":sp"_s, cenaSp}, {u":i"_s, indeks}});
}

bool setPosData(const QString& indeks, qint64 idGrupy, const QString& grupaT, int vatDR, const QString& ean) {
    // True only when exactly one row changed; no row with this indeks, or several rows, give
    // false.
    return store::exec(u"UPDATE tarn.towary SET idGrupy = :g, grupaT = :n, vatDR = :v, ean = :e WHERE indeks = :i"_s,
                       {{u":g"_s, idGrupy}, {u":n"_s, grupaT}, {u":v"_s, vatDR}, {u":e"_s, ean}, {u":i"_s, indeks}})
               .numRowsAffected() == 1;
}

}  // namespace catalog
