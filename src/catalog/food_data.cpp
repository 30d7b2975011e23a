/*
 * Keeps a product's label data in tarn.sur_etyk: allergen codes, cereal, traces, energy, six
 * nutrients per 100 g, unit weight and composition. Reading turns a row into FoodData with absent
 * numbers as empty optionals. checkFoodData validates codes, ranges and widths, and saveFoodData
 * normalises the allergen lists before it inserts or updates in one transaction. kColumns, kNames,
 * the Nutrient values and SELECT columns 7-12 share one order, so a single index serves all of
 * them.
 */
#include "catalog/food_data.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/schema.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

using namespace Qt::StringLiterals;

namespace catalog {

namespace {

// The index order must match Nutrient's values and the nutrient columns of kSelect.
const char* const kColumns[kNutrients] = {"tluszcz", "nasycone", "weglowod", "cukry", "bialko", "sol"};
const char* const kNames[kNutrients] = {"tłuszcz", "kwasy tłuszczowe nasycone", "węglowodany", "cukry", "białko",
                                         "sól"};

// A null or invalid value becomes nullopt, so an unfilled field stays distinct from 0.
std::optional<double> optional(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toDouble();
}

// nullopt is stored as a typed null double, so the column is written as NULL rather than 0.
QVariant stored(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }

// fromQuery reads these columns by position, so their order here fixes its indexes.
const QString kSelect =
    u"SELECT id_w, indeks, nazwa_et, alergeny, zboze, sladowe, energia, tluszcz, nasycone, weglowod, cukry, "
    "bialko, sol, waga_jm, sklad FROM tarn.sur_etyk"_s;

// Codes and names are trimmed; alergeny and sladowe are kept as stored and normalised only on
// save.
FoodData fromQuery(const QSqlQuery& q) {
    FoodData f;
    f.rowKey = q.value(0).toLongLong();
    f.indeks = q.value(1).toString().trimmed();
    f.nazwa_et = q.value(2).toString().trimmed();
    f.alergeny = q.value(3).toString();
    f.zboze = q.value(4).toString().trimmed();
    f.sladowe = q.value(5).toString();
    f.energia = optional(q.value(6));
    for (int i = 0; i < kNutrients; ++i) f.wartosci[i] = optional(q.value(7 + i));
    f.waga_jm = optional(q.value(13));
    f.sklad = q.value(14).toString().trimmed();
    return f;
}

}  // namespace

// The order of this list is the order in which allergenCodes returns codes and in which they are
// stored.
const std::vector<Allergen>& allergens() {
    static const std::vector<Allergen> all = {
        {"gluten", "Zboża zawierające gluten", "gluten"},
        {"skorupiaki", "Skorupiaki", "skorupiaki"},
        {"jaja", "Jaja", "jaja"},
        {"ryby", "Ryby", "ryby"},
        {"orzeszki", "Orzeszki ziemne (arachidowe)", "orzeszki ziemne"},
        {"soja", "Soja", "soja"},
        {"mleko", "Mleko (łącznie z laktozą)", "mleko"},
        {"orzechy", "Orzechy", "orzechy"},
        {"seler", "Seler", "seler"},
        {"gorczyca", "Gorczyca", "gorczyca"},
        {"sezam", "Nasiona sezamu", "sezam"},
        {"siarczyny", "Dwutlenek siarki i siarczyny", "dwutlenek siarki i siarczyny"},
        {"lubin", "Łubin", "łubin"},
        {"mieczaki", "Mięczaki", "mięczaki"},
    };
    return all;
}

// Case and surrounding blanks are ignored; an unknown code gives nullptr.
const Allergen* allergen(const QString& kod) {
    const QString k = kod.trimmed().toLower();
    for (const Allergen& a : allergens())
        if (k == QLatin1String(a.kod)) return &a;
    return nullptr;
}

// Returns the known codes in allergens() order, each once, and drops unknown ones: "mleko,
// GLUTEN,xyz,mleko" gives gluten, mleko.
QStringList allergenCodes(const QString& stored) {
    const QStringList given = stored.toLower().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList out;
    for (const Allergen& a : allergens())
        for (const QString& g : given)
            if (g.trimmed() == QLatin1String(a.kod)) {
                out << QString::fromLatin1(a.kod);
                break;
            }
    return out;
}

// Joining and filtering again normalises any list of codes to the stored form.
QString storedAllergens(const QStringList& codes) { return allergenCodes(codes.join(QLatin1Char(','))).join(QLatin1Char(',')); }

const char* nutrientColumn(Nutrient n) { return kColumns[static_cast<int>(n)]; }
QString nutrientName(Nutrient n) { return QString::fromUtf8(kNames[static_cast<int>(n)]); }

Energy energyOf(const FoodData& f) {
    // A given energia is in kJ and is converted to kcal by 4.184; otherwise both come from the
    // nutrients, missing ones as 0. Fat 10, carbohydrate 50 and protein 8 give 370 + 850 + 136 =
    // 1356 kJ and 90 + 200 + 32 = 322 kcal.
    if (f.energia) return {*f.energia, *f.energia / 4.184};
    const double fat = f.value(Nutrient::Tluszcz).value_or(0);
    const double carb = f.value(Nutrient::Weglowodany).value_or(0);
    const double prot = f.value(Nutrient::Bialko).value_or(0);
    return {37 * fat + 17 * carb + 17 * prot, 9 * fat + 4 * carb + 4 * prot};
}

std::optional<FoodData> readFoodData(const QString& indeks) {
    QSqlQuery q = store::exec(kSelect + u" WHERE indeks = :i"_s, {{u":i"_s, indeks.trimmed()}});
    if (!q.next()) return std::nullopt;
    return fromQuery(q);
}

std::map<QString, FoodData> readAllFoodData() {
    std::map<QString, FoodData> all;
    QSqlQuery q = store::exec(kSelect);
    while (q.next()) {
        FoodData f = fromQuery(q);
        // The map is keyed by the trimmed indeks; when two rows share one, the later row read
        // replaces the earlier.
        all[f.indeks] = f;
    }
    return all;
}

// The checks run in this order and the first failure is returned with the field to focus.
std::optional<store::Refusal> checkFoodData(const FoodData& f) {
    if (f.nazwa_et.trimmed().isEmpty())
        return store::Refusal(u"Pole nazwa na etykiecie - musi być wypełnione !!!"_s, u"nazwa_et"_s);
    for (const QString& field : {u"alergeny"_s, u"sladowe"_s}) {
        const QString text = field == QLatin1String("alergeny") ? f.alergeny : f.sladowe;
        // Every comma-separated part must be a known code; a part of blanks only is refused as
        // well.
        for (const QString& k : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!allergen(k)) return store::Refusal(u"Nieznany alergen „%1” !!!"_s.arg(k.trimmed()), field);
    }
    // Gluten is the only allergen that requires the cereal to be named.
    if (allergenCodes(f.alergeny).contains(u"gluten"_s) && f.zboze.trimmed().isEmpty())
        return store::Refusal(u"Podaj zboże zawierające gluten (np. pszenica, żyto) !!!"_s, u"zboze"_s);
    if (f.energia && (*f.energia < 0 || *f.energia > 4000))
        return store::Refusal(u"Wartość energetyczna musi mieścić się w granicach 0 - 4000 kJ !!!"_s, u"energia"_s);
    for (int i = 0; i < kNutrients; ++i)
        if (f.wartosci[i] && (*f.wartosci[i] < 0 || *f.wartosci[i] > 100))
            return store::Refusal(u"Pole %1 - wartość w 100 g musi mieścić się w granicach 0 - 100 g !!!"_s.arg(
                                      QString::fromUtf8(kNames[i])),
                                  QString::fromLatin1(kColumns[i]));
    // Applies only when both values are given; the 1e-9 margin keeps a part equal to its whole
    // from failing through rounding.
    const auto above = [&f](Nutrient part, Nutrient whole) {
        return f.value(part) && f.value(whole) && *f.value(part) > *f.value(whole) + 1e-9;
    };
    if (above(Nutrient::Nasycone, Nutrient::Tluszcz))
        return store::Refusal(u"Kwasy nasycone nie mogą przekraczać tłuszczu !!!"_s, u"nasycone"_s);
    if (above(Nutrient::Cukry, Nutrient::Weglowodany))
        return store::Refusal(u"Cukry nie mogą przekraczać węglowodanów !!!"_s, u"cukry"_s);
    if (f.waga_jm && *f.waga_jm <= 0)
        return store::Refusal(u"Waga jednostki musi być większa niż zero !!!"_s, u"waga_jm"_s);
    const store::Table& t = store::declaredTable(store::Alias::Tarn, u"sur_etyk"_s);
    for (const auto& [column, text] : {std::pair{u"nazwa_et"_s, f.nazwa_et}, std::pair{u"zboze"_s, f.zboze},
                                       std::pair{u"alergeny"_s, f.alergeny}, std::pair{u"sladowe"_s, f.sladowe}}) {
        const store::Column* c = t.column(column);
        // The width is compared with the text's QString length, i.e. in characters.
        if (c && text.size() > c->width)
            return store::Refusal(u"Tekst jest za długi (najwyżej %1 znaków) !!!"_s.arg(c->width), column);
    }
    return std::nullopt;
}

void saveFoodData(FoodData& f) {
    if (std::optional<store::Refusal> r = checkFoodData(f)) throw *r;
    // Written back into f, so the caller holds the normalised lists: lower case, known codes only,
    // each once, in allergens() order.
    f.alergeny = storedAllergens(f.alergeny.split(QLatin1Char(',')));
    f.sladowe = storedAllergens(f.sladowe.split(QLatin1Char(',')));
    QVariantMap p{{u":indeks"_s, f.indeks.trimmed()},
                  {u":nazwa_et"_s, f.nazwa_et.trimmed()},
                  {u":alergeny"_s, f.alergeny},
                  {u":zboze"_s, f.zboze.trimmed()},
                  {u":sladowe"_s, f.sladowe},
                  {u":energia"_s, stored(f.energia)},
                  {u":waga_jm"_s, stored(f.waga_jm)},
                  {u":sklad"_s, f.sklad.trimmed()}};
    for (int i = 0; i < kNutrients; ++i) p.insert(u":"_s + QString::fromLatin1(kColumns[i]), stored(f.wartosci[i]));
    store::Transaction tx;
    // A new record whose indeks already has a row takes that row's key, so the save becomes an
    // update instead of a second row.
    if (f.isNew()) {
        // A row written meanwhile by another workstation is the one changed.
        const QVariant existing =
            store::scalar(u"SELECT id_w FROM tarn.sur_etyk WHERE indeks = :i"_s, {{u":i"_s, f.indeks.trimmed()}});
        if (existing.isValid() && !existing.isNull()) f.rowKey = existing.toLongLong();
    }
    if (f.isNew()) {
        QSqlQuery q = store::exec(
            u"INSERT INTO tarn.sur_etyk (indeks, nazwa_et, alergeny, zboze, sladowe, energia, tluszcz, nasycone, "
            "weglowod, cukry, bialko, sol, waga_jm, sklad) VALUES (:indeks, :nazwa_et, :alergeny, :zboze, :sladowe, "
            ":energia, :tluszcz, :nasycone, :weglowod, :cukry, :bialko, :sol, :waga_jm, :sklad)"_s,
            p);
        // The new row key comes from the driver's last insert id and makes f no longer new.
        f.rowKey = q.lastInsertId().toLongLong();
    } else {
        // The update is keyed by id_w and rewrites indeks as well.
        p.insert(u":rid"_s, f.rowKey);
        store::exec(u"UPDATE tarn.sur_etyk SET indeks = :indeks, nazwa_et = :nazwa_et, alergeny = :alergeny, "
                    "zboze = :zboze, sladowe = :sladowe, energia = :energia, tluszcz = :tluszcz, nasycone = :nasycone, "
                    "weglowod = :weglowod, cukry = :cukry, bialko = :bialko, sol = :sol, waga_jm = :waga_jm, "
                    "sklad = :sklad WHERE id_w = :rid"_s,
                    p);
    }
    tx.commit();
}

std::optional<double> gramsPerUnit(const FoodData* f, const QString& jm) {
    // A positive waga_jm wins; otherwise kg and l count as 1000, g and ml as 1 and dag as 10. Any
    // other unit, such as "szt" without waga_jm, gives nullopt.
    if (f && f->waga_jm && *f->waga_jm > 0) return *f->waga_jm;
    const QString u = jm.trimmed().toLower();
    if (u == QLatin1String("kg") || u == QLatin1String("l")) return 1000.0;
    if (u == QLatin1String("g") || u == QLatin1String("ml")) return 1.0;
    if (u == QLatin1String("dag")) return 10.0;
    return std::nullopt;
}

QStringList missingFoodData(const FoodData* f, const QString& jm) {
    // A product without a row gets one item saying so. Energia is never listed, because energyOf
    // can derive it from the nutrients.
    if (!f) return {u"brak danych do etykiety"_s};
    QStringList out;
    if (f->nazwa_et.trimmed().isEmpty()) out << u"nazwa na etykiecie"_s;
    for (int i = 0; i < kNutrients; ++i)
        if (!f->wartosci[i]) out << QString::fromUtf8(kNames[i]);
    if (!gramsPerUnit(f, jm)) out << u"waga jednostki „%1”"_s.arg(jm.trimmed());
    return out;
}

}  // namespace catalog
