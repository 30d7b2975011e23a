/*
 * Turns the product, recipe and food-data tables into a food label. LabelData::load reads all of
 * them once, and computeLabel runs a Builder over that data. piece gives the grams of each direct
 * ingredient in one piece, and semi resolves a semi-product into cached shares per gram. flatten
 * expands these down to raw materials for allergens and nutrients, and describe writes the nested
 * ingredient list. Each gap found on the way is added once to missing, and a label is returned
 * only while that list stays empty; the Label methods, labelText and labelHtml then format it with
 * decimal commas.
 */
#include "labels/label.h"

#include "base/config.h"
#include "base/helpers.h"
#include "store/collation.h"
#include "store/connection.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace labels {

using catalog::FoodData;
using catalog::Nutrient;

namespace {

// Semi-products within semi-products deeper than this are taken for a recipe that uses itself.
constexpr int kMaxDepth = 8;

// Only the decimal point changes: "2.50" becomes "2,50".
QString comma(const QString& number) { return QString(number).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Rounds with base::Zaokraglij before formatting to the same number of decimals.
QString fixed(double v, int decimals) { return comma(base::formatFixed(base::Zaokraglij(v, decimals), decimals)); }

// Grams of each ingredient (by index).
using Parts = std::map<QString, double>;

// Holds a reference to the LabelData, which must outlive the builder. missing collects the
// messages, and semis_ caches the resolved semi-products by index.
class Builder {
public:
    Builder(const LabelData& d) : d_(d) {}

    QStringList missing;

    const LabelData::Product* product(const QString& indeks) const {
        auto it = d_.products.find(indeks);
        return it == d_.products.end() ? nullptr : &it->second;
    }
    const FoodData* food(const QString& indeks) const {
        auto it = d_.food.find(indeks);
        return it == d_.food.end() ? nullptr : &it->second;
    }

    QString named(const LabelData::Product& p) const {
        // The first letter of rodzaj names the kind: P, G and T have their own words, and anything
        // else, empty included, is called surowiec.
        const QChar k = p.rodzaj.isEmpty() ? QChar() : p.rodzaj.at(0);
        const QString kind = k == u'P' ? u"półprodukt"_s : k == u'G' ? u"wyrób"_s : k == u'T' ? u"towar"_s : u"surowiec"_s;
        return u"%1 %2 „%3”"_s.arg(kind, p.indeks, p.nazwa);
    }

    void miss(const QString& what) {
        // A message already present is skipped, so a gap reached through several recipes is listed
        // once, in the order first met.
        if (!missing.contains(what)) missing << what;
    }

    // Grams of one unit of a recipe line's ingredient; nullopt (and a missing item) when unknown.
    std::optional<double> grams(const LabelData::Product& p, const QString& jm) {
        // An empty unit on the line falls back to the product's own jm, and the message names the
        // unit that was tried.
        const std::optional<double> g = catalog::gramsPerUnit(food(p.indeks), jm.trimmed().isEmpty() ? p.jm : jm);
        if (!g) miss(named(p) + u": waga jednostki „%1”"_s.arg((jm.trimmed().isEmpty() ? p.jm : jm).trimmed()));
        return g;
    }

    // The ingredients of one piece of a finished good.
    Parts piece(const LabelData::Product& g, double& weight) {
        Parts out;
        auto rit = d_.recipes.find(g.nr_rec);
        // nr_rec 0 means no recipe. weight is then left as passed in, which is 0 from
        // computeLabel.
        if (g.nr_rec == 0 || rit == d_.recipes.end()) {
            miss(named(g) + u": brak receptury"_s);
            return out;
        }
        const LabelData::Recipe& r = rit->second;
        // The product's own weight wins over the recipe weight. A weight of zero or less is
        // reported, but the parts are still computed.
        weight = g.waga > 0 ? g.waga : r.waga;
        if (weight <= 0) miss(named(g) + u": waga wyrobu"_s);
        if (r.lines.empty()) miss(named(g) + u": receptura „%1” nie ma składników"_s.arg(r.nazwa));
        Parts dough;
        double doughGrams = 0;
        for (const LabelData::Line& l : r.lines) {
            const LabelData::Product* p = line(l, g);
            if (!p) continue;
            const std::optional<double> unit = grams(*p, l.jm_p);
            if (!unit) continue;
            const double m = l.ilosc_tmp * *unit;
            // Lines with sumuj form a dough that is shared out by nawazka, the dough weight of one
            // piece. Example: 1000 g flour and 600 g water with nawazka 80 give 1000/1600×80 = 50
            // g and 30 g per piece.
            if (l.sumuj) {
                dough[p->indeks] += m;
                doughGrams += m;
            } else {
                // The other lines are counted per piece and divided by ile_dod when it is
                // positive, so 200 g of filling with ile_dod 10 gives 20 g.
                out[p->indeks] += m / (l.ile_dod > 0 ? l.ile_dod : 1);
            }
        }
        if (doughGrams > 0) {
            // Without a nawazka the dough lines add nothing to the parts; only the message is
            // recorded.
            if (r.nawazka <= 0)
                miss(named(g) + u": waga naważki receptury „%1”"_s.arg(r.nazwa));
            else
                for (const auto& [indeks, m] : dough) out[indeks] += m / doughGrams * r.nawazka;
        }
        return out;
    }

    // The ingredient of a line; nullptr for packaging and for an index not in the catalogue.
    const LabelData::Product* line(const LabelData::Line& l, const LabelData::Product& owner) {
        // nr_sur is trimmed to match the trimmed indexes stored by load.
        const LabelData::Product* p = product(l.nr_sur.trimmed());
        if (!p) {
            miss(named(owner) + u": składnik %1 nie istnieje w kartotece"_s.arg(l.nr_sur.trimmed()));
            return nullptr;
        }
        // Packaging lines (rodzaj "O") are skipped without a message.
        if (p->rodzaj == QLatin1String("O")) return nullptr;  // packaging is no ingredient
        return p;
    }

    // The share of each ingredient in one gram of a semi-product.
    const Parts& semi(const LabelData::Product& p, int depth) {
        auto c = semis_.find(p.indeks);
        // The cache holds failed resolutions too, so a semi-product's gaps are reported once and
        // later calls get its empty parts.
        if (c != semis_.end()) return c->second;
        Parts out;
        auto rit = d_.recipes.find(p.nr_rec);
        // Beyond kMaxDepth the recursion stops with no parts.
        if (depth > kMaxDepth) {
            miss(named(p) + u": receptura zawiera samą siebie"_s);
        } else if (p.nr_rec == 0 || rit == d_.recipes.end()) {
            miss(named(p) + u": brak receptury"_s);
        } else {
            double total = 0;
            for (const LabelData::Line& l : rit->second.lines) {
                const LabelData::Product* q = line(l, p);
                if (!q) continue;
                const std::optional<double> unit = grams(*q, l.jm_p);
                if (!unit) continue;
                out[q->indeks] += l.ilosc_tmp * *unit;
                total += l.ilosc_tmp * *unit;
            }
            if (total <= 0)
                miss(named(p) + u": receptura „%1” nie ma składników"_s.arg(rit->second.nazwa));
            else
                for (auto& [indeks, m] : out) m /= total;
            // Nested semi-products are resolved now, so that a circle is found here.
            for (const auto& [indeks, share] : out)
                if (const LabelData::Product* q = product(indeks); q && q->rodzaj == QLatin1String("P")) semi(*q, depth + 1);
        }
        // The parts are cached under the index whichever branch produced them.
        return semis_[p.indeks] = out;
    }

    // Raw materials (and goods) with their grams, semi-products taken apart.
    void flatten(const Parts& parts, double factor, Parts& raw, int depth) {
        // factor is the grams of the enclosing part. A semi-product of m grams passes m×factor to
        // its shares, so 40 g of a cream that is 0.3 sugar adds 12 g of sugar.
        for (const auto& [indeks, m] : parts) {
            const LabelData::Product* p = product(indeks);
            // An index missing from products is dropped here; line has already reported it.
            if (!p) continue;
            if (p->rodzaj == QLatin1String("P")) {
                // Past kMaxDepth the semi-product's grams are dropped from the totals.
                if (depth <= kMaxDepth) flatten(semi(*p, depth), m * factor, raw, depth + 1);
            } else {
                // The same raw material reached through several semi-products adds up to one
                // entry.
                raw[indeks] += m * factor;
            }
        }
    }

    // The ingredient list of the parts, heaviest first (equal weights by name).
    void describe(const Parts& parts, std::vector<Segment>& out, int depth) {
        std::vector<std::pair<QString, double>> sorted(parts.begin(), parts.end());
        // Weights within 1e-9 of each other count as equal. Ties go in Polish order of the label
        // name, and stable_sort keeps the map order beyond that.
        std::stable_sort(sorted.begin(), sorted.end(), [this](const auto& a, const auto& b) {
            if (std::abs(a.second - b.second) > 1e-9) return a.second > b.second;
            return store::comparePolish(labelName(a.first), labelName(b.first)) < 0;
        });
        bool first = true;
        for (const auto& [indeks, m] : sorted) {
            if (!first) out.push_back({u", "_s, false});
            first = false;
            const LabelData::Product* p = product(indeks);
            const FoodData* f = food(indeks);
            // A semi-product is written as its name followed by its own ingredients in
            // parentheses, in semi's share order. The name itself is never marked as an allergen.
            if (p && p->rodzaj == QLatin1String("P")) {
                out.push_back({labelName(indeks), false});
                out.push_back({u" ("_s, false});
                if (depth <= kMaxDepth) describe(semi(*p, depth), out, depth + 1);
                out.push_back({u")"_s, false});
                continue;
            }
            // A compound ingredient shows its allergens within its own list.
            out.push_back({labelName(indeks), f && f->sklad.isEmpty() && !catalog::allergenCodes(f->alergeny).isEmpty()});
            if (f && !f->sklad.isEmpty()) {
                out.push_back({u" ("_s, false});
                compound(f->sklad, out);
                out.push_back({u")"_s, false});
            }
        }
    }

    QString labelName(const QString& indeks) const {
        const FoodData* f = food(indeks);
        // The label name from the food data wins; otherwise the product name in lower case is
        // used, and an unknown index is shown as the index.
        if (f && !f->nazwa_et.isEmpty()) return f->nazwa_et;
        const LabelData::Product* p = product(indeks);
        return p ? p->nazwa.trimmed().toLower() : indeks;
    }

    // A bought compound ingredient's list: the words written in capitals are its allergens.
    static void compound(const QString& text, std::vector<Segment>& out) {
        // Only words of two or more Unicode upper-case letters match, so a single capital such as
        // a sentence start stays plain.
        static const QRegularExpression caps(u"\\b\\p{Lu}{2,}\\b"_s, QRegularExpression::UseUnicodePropertiesOption);
        qsizetype at = 0;
        for (auto it = caps.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The text between matches is kept as plain segments, so the segments join back to the
            // whole text.
            if (m.capturedStart() > at) out.push_back({text.mid(at, m.capturedStart() - at), false});
            out.push_back({m.captured(), true});
            at = m.capturedEnd();
        }
        if (at < text.size()) out.push_back({text.mid(at), false});
    }

private:
    const LabelData& d_;
    std::map<QString, Parts> semis_;
};

}  // namespace

// Products are keyed by trimmed index, so when two rows trim to the same index the last one read
// stays. rodzaj is upper-cased so that the single-letter checks match.
LabelData LabelData::load() {
    LabelData d;
    QSqlQuery q = store::exec(
        u"SELECT indeks, rodzaj, tkod, nazwa, jm, ean, przechow, waga, netto, nr_rec, trwalosc FROM tarn.towary"_s);
    while (q.next()) {
        Product p;
        p.indeks = q.value(0).toString().trimmed();
        p.rodzaj = q.value(1).toString().trimmed().toUpper();
        p.tkod = q.value(2).toString().trimmed();
        p.nazwa = q.value(3).toString().trimmed();
        p.jm = q.value(4).toString().trimmed();
        p.ean = q.value(5).toString().trimmed();
        p.przechow = q.value(6).toString().trimmed();
        p.waga = q.value(7).toDouble();
        p.netto = q.value(8).toDouble();
        p.nr_rec = q.value(9).toLongLong();
        p.trwalosc = q.value(10).toInt();
        d.products[p.indeks] = p;
    }
    d.food = catalog::readAllFoodData();
    QSqlQuery r = store::exec(u"SELECT numer, nazwa, waga, nawazka FROM tarn.receptury"_s);
    while (r.next()) {
        Recipe x;
        x.nazwa = r.value(1).toString().trimmed();
        x.waga = r.value(2).toDouble();
        x.nawazka = r.value(3).toDouble();
        d.recipes[r.value(0).toLongLong()] = x;
    }
    // ORDER BY id_w keeps each recipe's lines in stored order. Lines of a recipe not in receptury
    // are dropped.
    QSqlQuery l = store::exec(u"SELECT nr_rec, nr_sur, jm_p, ilosc_tmp, ile_dod, sumuj FROM tarn.poz_rec ORDER BY id_w"_s);
    while (l.next()) {
        auto it = d.recipes.find(l.value(0).toLongLong());
        if (it == d.recipes.end()) continue;
        it->second.lines.push_back(
            {l.value(1).toString().trimmed(), l.value(2).toString().trimmed(), l.value(3).toDouble(), l.value(4).toDouble(),
             l.value(5).toInt() != 0});
    }
    // Without the configuration the producer and address stay empty, which computeLabel reports as
    // missing.
    if (base::hasKonfig()) {
        const base::Konfig k = base::readKonfig();
        d.producent = k.text(u"firma1"_s).trimmed();
        QStringList address;
        // firma2 and firma3 are joined with ", ", and an empty one is left out.
        for (const char* c : {"firma2", "firma3"})
            if (!k.text(QLatin1String(c)).trimmed().isEmpty()) address << k.text(QLatin1String(c)).trimmed();
        d.adres = address.join(u", "_s);
    }
    return d;
}

LabelResult computeLabel(const LabelData& data, const QString& indeks) {
    LabelResult result;
    Builder b(data);
    // The index is trimmed, so padded input still finds the product.
    const LabelData::Product* g = b.product(indeks.trimmed());
    if (!g) {
        // Only this one message is returned, and no label.
        result.brakuje << u"Nie ma wyrobu o indeksie %1"_s.arg(indeks.trimmed());
        return result;
    }
    double weight = 0;
    const Parts parts = b.piece(*g, weight);
    Parts raw;
    // flatten from factor 1.0 gives the grams of every raw material in one piece.
    b.flatten(parts, 1.0, raw, 0);

    Label l;
    l.indeks = g->indeks;
    l.tkod = g->tkod;
    l.nazwa = g->nazwa;
    l.ean = g->ean;
    l.waga = weight;
    // Without its own netto the piece weight is used.
    l.netto = g->netto > 0 ? g->netto : weight;
    // The shelf life is at least one day.
    l.trwalosc = std::max(1, g->trwalosc);
    l.przechow = g->przechow;
    l.producent = data.producent;
    l.adres = data.adres;
    if (l.producent.isEmpty()) b.miss(u"dane firmy: nazwa producenta"_s);
    if (l.adres.isEmpty()) b.miss(u"dane firmy: adres producenta"_s);

    QSet<QString> has, may;
    double kj = 0, kcal = 0;
    double values[catalog::kNutrients] = {};
    for (const auto& [i, m] : raw) {
        const FoodData* f = b.food(i);
        const LabelData::Product* p = b.product(i);
        // The unit-weight message is dropped because grams has already judged the unit on the
        // recipe line.
        const QStringList what = catalog::missingFoodData(f, p ? p->jm : QString());
        // the unit is judged by the recipe line above
        QStringList data2;
        for (const QString& w : what)
            if (!w.startsWith(u"waga jednostki"_s)) data2 << w;
        // An ingredient with incomplete data adds nothing to the allergens or nutrients; its gaps
        // block the label in any case.
        if (!data2.isEmpty()) {
            b.miss((p ? b.named(*p) : i) + u": "_s + data2.join(u", "_s));
            continue;
        }
        for (const QString& c : catalog::allergenCodes(f->alergeny)) {
            has.insert(c);
            // Only for gluten, the grains in zboze (comma separated) are added, each once.
            if (c == QLatin1String("gluten"))
                for (const QString& z : f->zboze.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    if (!l.zboza.contains(z.trimmed())) l.zboza << z.trimmed();
        }
        for (const QString& c : catalog::allergenCodes(f->sladowe)) may.insert(c);
        const catalog::Energy e = catalog::energyOf(*f);
        // Food values are per 100 g, so m grams contribute value×m/100. An unknown nutrient counts
        // as 0 through value_or.
        kj += e.kj * m / 100;
        kcal += e.kcal * m / 100;
        for (int n = 0; n < catalog::kNutrients; ++n) values[n] += f->wartosci[n].value_or(0) * m / 100;
    }
    // Walking the catalogue puts both lists in catalogue order. A code already among the allergens
    // is not repeated as a trace.
    for (const catalog::Allergen& a : catalog::allergens()) {
        const QString c = QString::fromLatin1(a.kod);
        if (has.contains(c))
            l.alergeny << c;
        else if (may.contains(c))
            l.mozeZawierac << c;
    }
    // describe works on the piece-level parts, not on raw, so semi-products stay nested on the
    // label.
    b.describe(parts, l.skladniki, 0);
    if (weight > 0) {
        // Per-piece totals are scaled to 100 g: 150 kcal in a 60 g piece gives 150×100/60 = 250
        // kcal. With a weight of 0 the values per 100 g keep their defaults.
        l.w100g.kj = kj * 100 / weight;
        l.w100g.kcal = kcal * 100 / weight;
        for (int n = 0; n < catalog::kNutrients; ++n) l.w100g.values[n] = values[n] * 100 / weight;
    }
    result.brakuje = b.missing;
    // The label is filled even when gaps were found, but it is returned only when there are none.
    if (result.brakuje.isEmpty()) result.label = l;
    return result;
}

// Loads all the data for one product, so callers handling many products pass an already loaded
// LabelData.
LabelResult computeLabel(const QString& indeks) { return computeLabel(LabelData::load(), indeks); }

QString roundedEnergy(double value) { return fixed(value, 0); }

QString roundedNutrient(Nutrient n, double g) {
    // Salt is shown with one decimal from 1 g, with two decimals above 0.0125 g (0.4 gives
    // "0,40"), and as "0" below that.
    if (n == Nutrient::Sol) {
        if (g >= 1) return fixed(g, 1);
        if (g > 0.0125) return fixed(g, 2);
        return u"0"_s;
    }
    // Saturated fats up to 0.1 g and the other nutrients up to 0.5 g show "0". From 10 g the value
    // has no decimals, so 12.34 gives "12"; in between it has one, so 3.26 gives "3,3".
    const double low = n == Nutrient::Nasycone ? 0.1 : 0.5;
    if (g >= 10) return fixed(g, 0);
    if (g > low) return fixed(g, 1);
    return u"0"_s;
}

QString Label::ingredientsText() const {
    QString t;
    // In plain text the allergens are marked by upper case.
    for (const Segment& s : skladniki) t += s.allergen ? s.text.toUpper() : s.text;
    return t + QLatin1Char('.');
}

QString Label::ingredientsHtml() const {
    QString t;
    for (const Segment& s : skladniki) t += s.allergen ? u"<b>"_s + s.text.toHtmlEscaped() + u"</b>"_s : s.text.toHtmlEscaped();
    return t + QLatin1Char('.');
}

QString Label::mayContainLine() const {
    if (mozeZawierac.isEmpty()) return {};
    QStringList names;
    for (const QString& c : mozeZawierac) names << catalog::allergen(c)->shortName();
    return u"Może zawierać: "_s + names.join(u", "_s) + QLatin1Char('.');
}

QStringList Label::allergenNames() const {
    QStringList out;
    for (const QString& c : alergeny) {
        QString n = catalog::allergen(c)->name();
        // Gluten is followed by its grains from zboza in parentheses.
        if (c == QLatin1String("gluten") && !zboza.isEmpty()) n += u" ("_s + zboza.join(u", "_s) + u")"_s;
        out << n;
    }
    return out;
}

std::vector<NutritionLine> Label::nutritionTable() const {
    // Each nutrient is rounded by its own rule and followed by " g".
    const auto g = [this](Nutrient n) { return roundedNutrient(n, w100g.value(n)) + u" g"_s; };
    return {{u"Wartość energetyczna"_s, roundedEnergy(w100g.kj) + u" kJ / "_s + roundedEnergy(w100g.kcal) + u" kcal"_s},
            {u"Tłuszcz"_s, g(Nutrient::Tluszcz)},
            {u"w tym kwasy tłuszczowe nasycone"_s, g(Nutrient::Nasycone), true},
            {u"Węglowodany"_s, g(Nutrient::Weglowodany)},
            {u"w tym cukry"_s, g(Nutrient::Cukry), true},
            {u"Białko"_s, g(Nutrient::Bialko)},
            {u"Sól"_s, g(Nutrient::Sol)}};
}

QString labelText(const Label& l, const QDate& day) {
    QStringList out;
    out << l.nazwa;
    out << u"Składniki: "_s + l.ingredientsText();
    if (!l.mayContainLine().isEmpty()) out << l.mayContainLine();
    out << u"Wartość odżywcza w 100 g:"_s;
    for (const NutritionLine& n : l.nutritionTable())
        out << (n.wTym ? u"    "_s : u"  "_s) + n.nazwa.leftJustified(n.wTym ? 34 : 36) + u" "_s + n.wartosc;
    out << u"Najlepiej spożyć przed: "_s + l.bestBefore(day).toString(u"dd-MM-yyyy"_s);
    if (!l.przechow.isEmpty()) out << u"Przechowywanie: "_s + l.przechow;
    // Whole grams are shown without decimals and others with one, so 250 gives "250" and 62.5
    // gives "62,5".
    out << u"Masa netto: "_s + fixed(l.netto, l.netto == std::floor(l.netto) ? 0 : 1) + u" g"_s;
    out << u"Producent: "_s + l.producent + u", "_s + l.adres;
    // Only the plain text carries the EAN line.
    if (!l.ean.isEmpty()) out << u"EAN: "_s + l.ean;
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString labelHtml(const Label& l, const QDate& day, bool table) {
    QString h = u"<p style='margin:0'><b>%1</b></p>"_s.arg(l.nazwa.toHtmlEscaped());
    h += u"<p style='margin:0'>Składniki: %1"_s.arg(l.ingredientsHtml());
    if (!l.mayContainLine().isEmpty()) h += u" "_s + l.mayContainLine().toHtmlEscaped();
    h += u"</p>"_s;
    const std::vector<NutritionLine> n = l.nutritionTable();
    // table chooses a two-column nutrition table; otherwise the values run on in one paragraph.
    if (table) {
        h += u"<table cellspacing='0' cellpadding='0' width='100%'><tr><td colspan='2'>Wartość odżywcza w 100 g:</td></tr>"_s;
        for (const NutritionLine& x : n)
            h += u"<tr><td>%1%2</td><td align='right'>%3</td></tr>"_s.arg(x.wTym ? u"&nbsp;&nbsp;"_s : QString(),
                                                                         x.nazwa.toHtmlEscaped(), x.wartosc);
        h += u"</table>"_s;
    } else {
        QStringList parts;
        // A value keeps its unit on its line.
        for (const NutritionLine& x : n) parts << x.nazwa + u" "_s + QString(x.wartosc).replace(u' ', QChar(0x00A0));
        // The joined string is escaped once here, names and values together.
        h += u"<p style='margin:0'>Wartość odżywcza w 100 g: %1.</p>"_s.arg(parts.join(u"; "_s).toHtmlEscaped());
    }
    h += u"<p style='margin:0'><b>Najlepiej spożyć przed: %1</b>"_s.arg(l.bestBefore(day).toString(u"dd-MM-yyyy"_s));
    if (!l.przechow.isEmpty()) h += u" Przechowywanie: "_s + l.przechow.toHtmlEscaped() + u"."_s;
    h += u" Masa netto: %1 g.</p>"_s.arg(fixed(l.netto, l.netto == std::floor(l.netto) ? 0 : 1));
    h += u"<p style='margin:0'>Producent: %1, %2</p>"_s.arg(l.producent.toHtmlEscaped(), l.adres.toHtmlEscaped());
    return h;
}

// Finished goods are rodzaj G with a recipe number. They are sorted by name in Polish order, and
// the stable sort keeps equal names in the map's index order.
std::vector<std::pair<QString, QString>> finishedGoods(const LabelData& data) {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [indeks, p] : data.products)
        if (p.rodzaj == QLatin1String("G") && p.nr_rec != 0) out.emplace_back(indeks, p.nazwa);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return store::comparePolish(a.second, b.second) < 0; });
    return out;
}

}  // namespace labels
