// The food data of the demo bakery's raw materials: their names on labels, allergens, traces and
// nutrition per 100 g as the usual food tables give them; bought fillings carry their own lists.
#include "demo/generator.h"

#include "catalog/food_data.h"

using namespace Qt::StringLiterals;

namespace demo::gen {

namespace {

// One raw material's label data. kod is matched against the bakery's product codes (tkod). The
// allergen and trace fields are comma-separated names without diacritics, read as Latin-1; the
// other texts are read as UTF-8. An empty string leaves that field empty.
struct FoodDef {
    const char* kod;
    const char* nazwa;
    const char* alergeny;
    const char* zboze;
    const char* sladowe;
    // Copied index by index into catalog::FoodData::wartosci, up to catalog::kNutrients entries.
    double v[6];  // fat, saturates, carbohydrate, sugars, protein, salt
    // Only a positive value is written to waga_jm: OLEJ 920, SMIET 1000 and AROM 900. A 0 leaves
    // the field as FoodData starts it.
    double wagaJm;
    const char* sklad;
};

// Several codes share a label name, e.g. the three "mąka pszenna" flours, each with its own
// values. Rows are saved independently, so their order does not matter.
const FoodDef kFood[] = {
    {"MP750", "mąka pszenna", "gluten", "pszenica", "sezam", {1.2, 0.2, 71, 1.4, 11.5, 0.01}, 0, ""},
    {"MZ720", "mąka żytnia", "gluten", "żyto", "", {1.4, 0.2, 70, 1.0, 7.5, 0.01}, 0, ""},
    {"WODA", "woda", "", "", "", {0, 0, 0, 0, 0, 0}, 0, ""},
    {"SOL", "sól", "", "", "", {0, 0, 0, 0, 0, 100}, 0, ""},
    {"DROZ", "drożdże", "", "", "", {1.5, 0.3, 1.0, 0, 12, 0.05}, 0, ""},
    {"CUK", "cukier", "", "", "", {0, 0, 100, 100, 0, 0}, 0, ""},
    {"MARG", "margaryna", "", "", "mleko", {80, 30, 0.5, 0.5, 0.2, 0.3}, 0, ""},
    {"MP550", "mąka pszenna", "gluten", "pszenica", "sezam", {1.1, 0.2, 72, 1.5, 11, 0.01}, 0, ""},
    {"JAJM", "masa jajowa", "jaja", "", "", {10, 3.1, 0.8, 0.8, 12.5, 0.35}, 0, ""},
    {"ROZA", "konfitura różana", "", "", "", {0, 0, 65, 60, 0.3, 0.02}, 0,
     "cukier, płatki róży 30%, regulator kwasowości: kwas cytrynowy"},
    {"TLUSZ", "tłuszcz roślinny palmowy", "", "", "", {100, 50, 0, 0, 0, 0}, 0, ""},
    {"MAK", "mak", "", "", "orzechy", {42, 4.5, 28, 3, 18, 0.03}, 0, ""},
    {"CUKP", "cukier puder", "", "", "", {0, 0, 100, 100, 0, 0}, 0, ""},
    {"MLP", "mleko w proszku odtłuszczone", "mleko", "", "", {1, 0.6, 52, 52, 35, 1.3}, 0, ""},
    {"POLEP", "polepszacz piekarski", "gluten", "pszenica", "", {5, 2, 60, 2, 10, 0.1}, 0,
     "MĄKA PSZENNA, emulgator: estry mono- i diacetylowinowe, kwas askorbinowy, enzymy"},
    {"OLEJ", "olej rzepakowy", "", "", "", {100, 7, 0, 0, 0, 0}, 920, ""},
    {"MP650", "mąka pszenna", "gluten", "pszenica", "sezam", {1.2, 0.2, 71, 1.5, 11.5, 0.01}, 0, ""},
    {"MZ2000", "mąka żytnia razowa", "gluten", "żyto", "", {1.9, 0.3, 64, 1.2, 9, 0.01}, 0, ""},
    {"MGRA", "mąka pszenna graham", "gluten", "pszenica", "", {1.9, 0.3, 64, 1.5, 13, 0.01}, 0, ""},
    {"MORK", "mąka orkiszowa", "gluten", "orkisz", "", {1.8, 0.3, 69, 1.5, 14, 0.01}, 0, ""},
    {"MAS", "masło", "mleko", "", "", {82, 54, 0.7, 0.7, 0.7, 0.02}, 0, ""},
    {"SLON", "słonecznik", "", "", "sezam", {51, 4.5, 20, 2.6, 21, 0.02}, 0, ""},
    {"LEN", "siemię lniane", "", "", "sezam", {42, 3.7, 29, 1.6, 18, 0.08}, 0, ""},
    {"SEZ", "sezam", "sezam", "", "", {50, 7, 23, 0.3, 18, 0.03}, 0, ""},
    {"OWS", "płatki owsiane", "gluten", "owies", "", {7, 1.2, 60, 1, 13, 0.01}, 0, ""},
    {"OTR", "otręby pszenne", "gluten", "pszenica", "", {4.3, 0.6, 27, 0.4, 16, 0.01}, 0, ""},
    {"KMIN", "kminek", "", "", "", {14.6, 0.6, 50, 0.6, 19.8, 0.04}, 0, ""},
    {"CYN", "cynamon", "", "", "", {1.2, 0.3, 81, 2.2, 4, 0.03}, 0, ""},
    {"POWS", "powidła śliwkowe", "", "", "", {0.5, 0.1, 60, 55, 1, 0.02}, 0, "śliwki, cukier"},
    {"MARM", "marmolada wieloowocowa", "", "", "", {0, 0, 64, 60, 0.3, 0.02}, 0,
     "cukier, jabłka, śliwki, substancja żelująca: pektyny, regulator kwasowości: kwas cytrynowy"},
    {"DZEMT", "dżem truskawkowy", "", "", "", {0, 0, 40, 38, 0.4, 0.01}, 0,
     "truskawki 50%, cukier, substancja żelująca: pektyny, regulator kwasowości: kwas cytrynowy"},
    {"JABP", "jabłka prażone", "", "", "", {0.2, 0, 14, 12, 0.3, 0.01}, 0, ""},
    {"TWAR", "ser twarogowy", "mleko", "", "", {4, 2.6, 3.5, 3.5, 18, 0.1}, 0, ""},
    {"SERZ", "ser gouda", "mleko", "", "", {27, 18, 0, 0, 25, 1.7}, 0, ""},
    {"SMIET", "śmietanka", "mleko", "", "", {30, 19, 3.5, 3.5, 2.4, 0.1}, 1000, ""},
    {"BUDYN", "budyń waniliowy", "", "", "mleko", {0.1, 0, 86, 0, 0.5, 0.05}, 0,
     "skrobia kukurydziana, aromat, barwnik: beta-karoten"},
    {"CUKW", "cukier wanilinowy", "", "", "", {0, 0, 99, 98, 0, 0}, 0, "cukier, aromat"},
    {"PROSZ", "proszek do pieczenia", "", "", "", {0, 0, 38, 0, 0, 15}, 0,
     "substancje spulchniające: difosforany, węglany sodu; skrobia kukurydziana"},
    {"AROM", "aromat", "", "", "", {0, 0, 0, 0, 0, 0}, 900, ""},
    {"KAK", "kakao", "", "", "mleko", {11, 6.5, 12, 0.5, 20, 0.05}, 0, ""},
    {"CZEK", "czekolada deserowa", "soja", "", "mleko,orzechy", {30, 18, 50, 45, 6, 0.02}, 0,
     "miazga kakaowa, cukier, tłuszcz kakaowy, emulgator: lecytyny (SOJA)"},
    {"KREMC", "krem czekoladowy", "mleko,orzechy,soja", "", "", {32, 6, 57, 54, 5, 0.2}, 0,
     "cukier, olej roślinny, kakao 8%, MLEKO w proszku, ORZECHY laskowe 5%, emulgator: lecytyny (SOJA)"},
    {"RODZ", "rodzynki", "", "", "", {0.5, 0.1, 79, 59, 2.5, 0.03}, 0, ""},
    {"ORZ", "orzechy włoskie", "orzechy", "", "", {65, 6, 14, 2.6, 15, 0.01}, 0, ""},
    {"SKOR", "skórka pomarańczowa kandyzowana", "siarczyny", "", "", {0.3, 0, 80, 70, 0.4, 0.1}, 0,
     "skórka pomarańczowa, syrop glukozowo-fruktozowy, cukier, regulator kwasowości: kwas cytrynowy, "
     "konserwant: DWUTLENEK SIARKI"},
    {"MIOD", "miód", "", "", "", {0, 0, 80, 80, 0.3, 0.01}, 0, ""},
    {"PIECZ", "pieczarki", "", "", "", {0.3, 0.1, 3.3, 1.7, 3.1, 0.02}, 0, ""},
    {"PAR", "parówki drobiowe", "soja,gorczyca,seler", "", "", {18, 5, 5, 1, 12, 1.8}, 0,
     "mięso drobiowe 70%, woda, skrobia, sól, białko SOJOWE, przyprawy (w tym GORCZYCA, SELER)"},
};

}  // namespace

// Needs the products that rawMaterials registered in b.byCode, since each row takes its product's
// index from there. Each row is saved by its own catalog::saveFoodData call.
void foodData(Bakery& b) {
    for (const FoodDef& d : kFood) {
        const QString kod = QString::fromLatin1(d.kod);
        // The check must come before b.product(): for a missing code, byCode.value gives 0 and
        // would attach the data to the first product.
        if (!b.has(kod)) continue;  // a small bakery buys fewer raw materials
        catalog::FoodData f;
        // The index is the one the catalogue drew when the raw material was saved.
        f.indeks = b.product(kod).indeks;
        f.nazwa_et = QString::fromUtf8(d.nazwa);
        f.alergeny = QString::fromLatin1(d.alergeny);
        f.zboze = QString::fromUtf8(d.zboze);
        f.sladowe = QString::fromLatin1(d.sladowe);
        for (int i = 0; i < catalog::kNutrients; ++i) f.wartosci[i] = d.v[i];
        if (d.wagaJm > 0) f.waga_jm = d.wagaJm;
        f.sklad = QString::fromUtf8(d.sklad);
        catalog::saveFoodData(f);
    }
}

}  // namespace demo::gen
