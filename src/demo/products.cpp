// The demo bakery's catalogue: the PKWiU dictionary, raw materials, finished goods (with their
// variants), packaging and goods for resale, each saved through the catalogue's own operations
// (the index drawn from the kind's counter, the editor's checks, the default accounts of the
// kind, the prices by the editor's arithmetic and the material price from the recipe).
#include "catalog/pkwiu.h"
#include "catalog/prices.h"
#include "catalog/products.h"
#include "demo/generator.h"
#include "base/helpers.h"
#include "store/connection.h"

#include <map>

using namespace Qt::StringLiterals;

namespace demo::gen {
namespace {

// ---- reference data ------------------------------------------------------------------------------

struct PkwiuDef {
    // The PKWiU symbol that materials, finished goods and items refer to; vatOf finds a rate only
    // by an exact match on it.
    QString sww;
    // The tax group as text ("5", "8", "23" or "N"); vatOf returns it and the products store it as
    // gr_pod.
    QString vat;
    // The description saved with the symbol in the dictionary.
    QString opis;
};

// Built once on the first call as a function-local static and shared by reference. Every sww used
// by the material, good and item tables, and each symbol skuOf returns, must appear here, or vatOf
// throws while that product is being saved.
const std::vector<PkwiuDef>& pkwiuDefs() {
    static const std::vector<PkwiuDef> v{
        {u"10.71.11.0"_s, u"5"_s, u"Pieczywo świeże"_s},
        {u"10.71.12.0"_s, u"8"_s, u"Wyroby ciastkarskie i ciastka, świeże"_s},
        {u"10.72.19.0"_s, u"5"_s, u"Pieczywo suche i pozostałe wyroby piekarskie o przedłużonej trwałości"_s},
        {u"10.85.19.0"_s, u"8"_s, u"Pozostałe gotowe posiłki i dania"_s},
        {u"10.89.19.0"_s, u"8"_s, u"Pozostałe artykuły spożywcze, gdzie indziej niesklasyfikowane"_s},
        {u"10.61.21.0"_s, u"5"_s, u"Mąka pszenna lub z meslinu"_s},
        {u"10.61.22.0"_s, u"5"_s, u"Mąka zbożowa, z wyłączeniem mąki pszennej lub z meslinu"_s},
        {u"10.61.33.0"_s, u"5"_s, u"Płatki zbożowe i pozostałe produkty z ziarna zbóż"_s},
        {u"10.61.40.0"_s, u"5"_s, u"Otręby i pozostałości z przemiału zbóż"_s},
        {u"36.00.20.0"_s, u"8"_s, u"Woda pitna"_s},
        {u"10.84.30.0"_s, u"5"_s, u"Sól spożywcza"_s},
        {u"10.89.13.0"_s, u"5"_s, u"Drożdże piekarskie"_s},
        {u"10.81.12.0"_s, u"5"_s, u"Cukier biały buraczany"_s},
        {u"10.42.10.0"_s, u"5"_s, u"Margaryna i podobne tłuszcze jadalne"_s},
        {u"10.51.30.0"_s, u"5"_s, u"Masło i pasty mleczne do smarowania"_s},
        {u"10.41.54.0"_s, u"5"_s, u"Olej rzepakowy"_s},
        {u"10.41.58.0"_s, u"5"_s, u"Tłuszcze roślinne do smażenia"_s},
        {u"10.89.12.0"_s, u"5"_s, u"Produkty z jaj"_s},
        {u"10.51.21.0"_s, u"5"_s, u"Mleko w proszku"_s},
        {u"10.51.11.0"_s, u"5"_s, u"Mleko przetworzone płynne"_s},
        {u"10.51.12.0"_s, u"5"_s, u"Śmietana"_s},
        {u"10.51.40.0"_s, u"5"_s, u"Sery i twarogi"_s},
        {u"10.51.52.0"_s, u"5"_s, u"Jogurty i pozostałe fermentowane produkty mleczne"_s},
        {u"01.11.95.0"_s, u"5"_s, u"Nasiona roślin oleistych pozostałe"_s},
        {u"01.28.12.0"_s, u"5"_s, u"Przyprawy nieprzetworzone"_s},
        {u"10.39.22.0"_s, u"5"_s, u"Dżemy, marmolady, powidła i konfitury owocowe"_s},
        {u"10.39.25.0"_s, u"5"_s, u"Owoce suszone i orzechy przetworzone"_s},
        {u"10.39.29.0"_s, u"5"_s, u"Owoce przetworzone pozostałe"_s},
        {u"10.82.13.0"_s, u"5"_s, u"Kakao w proszku"_s},
        {u"10.82.22.0"_s, u"5"_s, u"Czekolada i wyroby czekoladowe"_s},
        {u"20.53.10.0"_s, u"23"_s, u"Olejki eteryczne i aromaty spożywcze"_s},
        {u"01.49.26.0"_s, u"5"_s, u"Miód naturalny"_s},
        {u"01.13.80.0"_s, u"5"_s, u"Grzyby jadalne"_s},
        {u"10.13.14.0"_s, u"5"_s, u"Kiełbasy i podobne wyroby z mięsa"_s},
        {u"10.32.17.0"_s, u"5"_s, u"Soki owocowe"_s},
        {u"11.07.11.0"_s, u"8"_s, u"Wody mineralne i gazowane"_s},
        {u"11.07.19.0"_s, u"23"_s, u"Pozostałe napoje bezalkoholowe"_s},
        {u"10.83.11.0"_s, u"23"_s, u"Kawa palona"_s},
        {u"10.83.13.0"_s, u"23"_s, u"Herbata czarna"_s},
        {u"01.47.21.0"_s, u"5"_s, u"Jaja kurze w skorupkach"_s},
        {u"22.22.11.0"_s, u"23"_s, u"Worki i torby z polimerów etylenu"_s},
        {u"22.21.30.0"_s, u"23"_s, u"Folie z tworzyw sztucznych"_s},
        {u"17.29.19.0"_s, u"23"_s, u"Pozostałe wyroby z papieru i tektury"_s},
        {u"17.21.15.0"_s, u"23"_s, u"Pudełka i tacki z tektury"_s},
        {u"22.22.19.0"_s, u"N"_s, u"Skrzynki z tworzyw sztucznych - opakowania zwrotne"_s},
        {u"16.29.25.0"_s, u"N"_s, u"Kosze wiklinowe - opakowania zwrotne"_s},
    };
    return v;
}

// Raw materials and materials in the order of need: the small bakery takes the first ones.
struct MaterialDef {
    // The product code written as tkod; saveProduct refuses a code already in the bakery, so codes
    // must stay distinct across all the tables and the numbered variant codes.
    QString kod;
    QString nazwa;
    // The unit; rawMaterials derives rounding from it (0 decimals for szt, otherwise 3) and, for
    // dosed materials, the tolerance (1 for l, otherwise 2).
    QString jm;
    QString sww;
    double cena;  // net purchase price per jm
    // The storage location, written unchanged to the saved row.
    QString lokacja;
    bool dozowany;  // dosed by a station of the production line
};

// Order matters: rawMaterials takes only the first b.size.surowce entries, so a smaller demo gets
// a prefix of this list. Dosed entries are numbered as line stations in this same order.
const std::vector<MaterialDef>& materialDefs() {
    static const std::vector<MaterialDef> v{
        {u"MP750"_s, u"Mąka pszenna typ 750"_s, u"kg"_s, u"10.61.21.0"_s, 2.10, u"MĄKI"_s, true},
        {u"MZ720"_s, u"Mąka żytnia typ 720"_s, u"kg"_s, u"10.61.22.0"_s, 2.20, u"MĄKI"_s, true},
        {u"WODA"_s, u"Woda"_s, u"l"_s, u"36.00.20.0"_s, 0.01, u"DODATKI"_s, true},
        {u"SOL"_s, u"Sól spożywcza warzona"_s, u"kg"_s, u"10.84.30.0"_s, 1.10, u"DODATKI"_s, true},
        {u"DROZ"_s, u"Drożdże piekarskie"_s, u"kg"_s, u"10.89.13.0"_s, 6.50, u"DODATKI"_s, false},
        {u"CUK"_s, u"Cukier biały kryształ"_s, u"kg"_s, u"10.81.12.0"_s, 3.20, u"DODATKI"_s, true},
        {u"MARG"_s, u"Margaryna piekarska"_s, u"kg"_s, u"10.42.10.0"_s, 8.90, u"TŁUSZCZE"_s, false},
        {u"MP550"_s, u"Mąka pszenna typ 550"_s, u"kg"_s, u"10.61.21.0"_s, 2.45, u"MĄKI"_s, true},
        {u"JAJM"_s, u"Masa jajowa pasteryzowana"_s, u"kg"_s, u"10.89.12.0"_s, 12.40, u"NABIAŁ"_s, false},
        {u"ROZA"_s, u"Konfitura z płatków róży"_s, u"kg"_s, u"10.39.22.0"_s, 28.00, u"NADZIENIA I OWOCE"_s, false},
        {u"TLUSZ"_s, u"Tłuszcz do smażenia pączków"_s, u"kg"_s, u"10.41.58.0"_s, 9.80, u"TŁUSZCZE"_s, false},
        {u"MAK"_s, u"Mak niebieski"_s, u"kg"_s, u"01.11.95.0"_s, 14.00, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"CUKP"_s, u"Cukier puder"_s, u"kg"_s, u"10.81.12.0"_s, 5.40, u"DODATKI"_s, false},
        {u"MLP"_s, u"Mleko w proszku odtłuszczone"_s, u"kg"_s, u"10.51.21.0"_s, 16.50, u"NABIAŁ"_s, false},
        {u"POLEP"_s, u"Polepszacz piekarski"_s, u"kg"_s, u"10.89.19.0"_s, 12.00, u"DODATKI"_s, false},
        {u"OLEJ"_s, u"Olej rzepakowy"_s, u"l"_s, u"10.41.54.0"_s, 7.20, u"TŁUSZCZE"_s, false},
        {u"MP650"_s, u"Mąka pszenna typ 650"_s, u"kg"_s, u"10.61.21.0"_s, 2.30, u"MĄKI"_s, true},
        {u"MZ2000"_s, u"Mąka żytnia razowa typ 2000"_s, u"kg"_s, u"10.61.22.0"_s, 2.60, u"MĄKI"_s, true},
        {u"MGRA"_s, u"Mąka graham typ 1850"_s, u"kg"_s, u"10.61.21.0"_s, 3.10, u"MĄKI"_s, true},
        {u"MORK"_s, u"Mąka orkiszowa typ 700"_s, u"kg"_s, u"10.61.21.0"_s, 5.80, u"MĄKI"_s, true},
        {u"MAS"_s, u"Masło extra 82%"_s, u"kg"_s, u"10.51.30.0"_s, 32.00, u"TŁUSZCZE"_s, false},
        {u"SLON"_s, u"Słonecznik łuskany"_s, u"kg"_s, u"01.11.95.0"_s, 7.50, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"LEN"_s, u"Siemię lniane"_s, u"kg"_s, u"01.11.95.0"_s, 6.80, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"SEZ"_s, u"Sezam łuskany"_s, u"kg"_s, u"01.11.95.0"_s, 12.00, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"OWS"_s, u"Płatki owsiane"_s, u"kg"_s, u"10.61.33.0"_s, 4.20, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"OTR"_s, u"Otręby pszenne"_s, u"kg"_s, u"10.61.40.0"_s, 2.00, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"KMIN"_s, u"Kminek"_s, u"kg"_s, u"01.28.12.0"_s, 22.00, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"CYN"_s, u"Cynamon mielony"_s, u"kg"_s, u"01.28.12.0"_s, 40.00, u"ZIARNA I PRZYPRAWY"_s, false},
        {u"POWS"_s, u"Powidła śliwkowe"_s, u"kg"_s, u"10.39.22.0"_s, 14.00, u"NADZIENIA I OWOCE"_s, false},
        {u"MARM"_s, u"Marmolada wieloowocowa"_s, u"kg"_s, u"10.39.22.0"_s, 7.50, u"NADZIENIA I OWOCE"_s, false},
        {u"DZEMT"_s, u"Dżem truskawkowy niskosłodzony"_s, u"kg"_s, u"10.39.22.0"_s, 12.00, u"NADZIENIA I OWOCE"_s, false},
        {u"JABP"_s, u"Jabłka prażone"_s, u"kg"_s, u"10.39.29.0"_s, 6.50, u"NADZIENIA I OWOCE"_s, false},
        {u"TWAR"_s, u"Ser twarogowy półtłusty"_s, u"kg"_s, u"10.51.40.0"_s, 14.00, u"NABIAŁ"_s, false},
        {u"SERZ"_s, u"Ser żółty gouda"_s, u"kg"_s, u"10.51.40.0"_s, 26.00, u"NABIAŁ"_s, false},
        {u"SMIET"_s, u"Śmietanka 30%"_s, u"l"_s, u"10.51.12.0"_s, 14.00, u"NABIAŁ"_s, false},
        {u"BUDYN"_s, u"Budyń waniliowy w proszku"_s, u"kg"_s, u"10.89.19.0"_s, 15.00, u"DODATKI"_s, false},
        {u"CUKW"_s, u"Cukier waniliowy"_s, u"kg"_s, u"10.89.19.0"_s, 18.00, u"DODATKI"_s, false},
        {u"PROSZ"_s, u"Proszek do pieczenia"_s, u"kg"_s, u"10.89.19.0"_s, 12.00, u"DODATKI"_s, false},
        {u"AROM"_s, u"Aromat rumowy"_s, u"l"_s, u"20.53.10.0"_s, 45.00, u"DODATKI"_s, false},
        {u"KAK"_s, u"Kakao naturalne"_s, u"kg"_s, u"10.82.13.0"_s, 28.00, u"DODATKI"_s, false},
        {u"CZEK"_s, u"Czekolada deserowa"_s, u"kg"_s, u"10.82.22.0"_s, 35.00, u"DODATKI"_s, false},
        {u"KREMC"_s, u"Krem czekoladowy do nadzień"_s, u"kg"_s, u"10.82.22.0"_s, 18.00, u"NADZIENIA I OWOCE"_s, false},
        {u"RODZ"_s, u"Rodzynki sułtańskie"_s, u"kg"_s, u"10.39.25.0"_s, 16.00, u"NADZIENIA I OWOCE"_s, false},
        {u"ORZ"_s, u"Orzechy włoskie łuskane"_s, u"kg"_s, u"10.39.25.0"_s, 38.00, u"NADZIENIA I OWOCE"_s, false},
        {u"SKOR"_s, u"Skórka pomarańczowa kandyzowana"_s, u"kg"_s, u"10.39.25.0"_s, 30.00, u"NADZIENIA I OWOCE"_s, false},
        {u"MIOD"_s, u"Miód wielokwiatowy"_s, u"kg"_s, u"01.49.26.0"_s, 28.00, u"DODATKI"_s, false},
        {u"PIECZ"_s, u"Pieczarki świeże"_s, u"kg"_s, u"01.13.80.0"_s, 9.00, u"DODATKI"_s, false},
        {u"PAR"_s, u"Parówki drobiowe"_s, u"kg"_s, u"10.13.14.0"_s, 14.00, u"DODATKI"_s, false},
    };
    return v;
}

// Finished goods: the bases of the catalogue; the variants ("w folii", "kroj.", "EKO" ...) share
// their recipe. `extra` are the lines per 100 pieces (raw materials or semi-products).
struct GoodDef {
    // The base code; each variant appends its plan round, so CHZYT, CHZYT1 and CHZYT2 are the base
    // and its first two variants.
    QString kod;
    QString nazwa;
    // Chooses the variant words, the sww through skuOf, the unit (only Ciasto is sold by kg), the
    // popularity weight and gatunek.
    Kat kat;
    int ciasto;      // index of the dough list (recipes.cpp)
    double waga;     // grams of the finished piece (1000 for goods sold by the kilogram)
    // Also gives the baking loss saved as przypiek: max(0, nawazka - waga), e.g. 920 - 800 = 120 g
    // for CHZYT; goods by weight store 0.
    double nawazka;  // grams of dough per piece
    double cena;     // net wholesale price
    QString lokacja;
    bool small;      // one of the small bakery's products
    // Passed unchanged into the base's RecipePlan, so every variant of the base gets the same
    // extra lines.
    std::vector<LineDef> extra;
};

// Entries with small set make up the whole catalogue of a Small demo (see baseGoods). Table order
// is the plan order, so when the wanted size runs out, the earlier bases are the ones that get
// variants.
const std::vector<GoodDef>& goodDefs() {
    static const std::vector<GoodDef> v{
        {u"CHZYT"_s, u"Chleb żytni na zakwasie 0,8 kg"_s, Kat::Chleb, 0, 800, 920, 5.40, u"PIECZYWO ŻYTNIE"_s, true, {}},
        {u"CHPSZ"_s, u"Chleb pszenny 0,5 kg"_s, Kat::Chleb, 1, 500, 570, 3.20, u"PIECZYWO PSZENNE"_s, true, {}},
        {u"KAJZ"_s, u"Bułka kajzerka 50 g"_s, Kat::Bulka, 2, 50, 58, 0.45, u"BUŁKI"_s, true, {}},
        {u"CHWIE"_s, u"Chleb wiejski 1 kg"_s, Kat::Chleb, 3, 1000, 1150, 6.20, u"PIECZYWO MIESZANE"_s, true, {}},
        {u"PACR"_s, u"Pączek z różą 80 g"_s, Kat::Slodkie, 5, 80, 68, 1.85, u"PĄCZKI"_s, true,
         {{u"NADROZ"_s, 1.4}, {u"TLUSZ"_s, 0.8}, {u"LUK"_s, 0.5}}},
        {u"BULZW"_s, u"Bułka zwykła 60 g"_s, Kat::Bulka, 2, 60, 69, 0.50, u"BUŁKI"_s, true, {}},
        {u"BULMAK"_s, u"Bułka z makiem 60 g"_s, Kat::Bulka, 2, 60, 69, 0.60, u"BUŁKI"_s, true, {{u"MAK"_s, 0.6}}},
        {u"DRKRU"_s, u"Drożdżówka z kruszonką 80 g"_s, Kat::Slodkie, 4, 80, 78, 1.60, u"DROŻDŻÓWKI"_s, true, {{u"KRUSZ"_s, 1.2}}},
        {u"BAGF"_s, u"Bagietka francuska 250 g"_s, Kat::Chleb, 1, 250, 290, 2.10, u"PIECZYWO PSZENNE"_s, true, {}},
        {u"CHALK"_s, u"Chałka z kruszonką 400 g"_s, Kat::Slodkie, 4, 400, 430, 4.90, u"DROŻDŻÓWKI"_s, true, {{u"KRUSZ"_s, 4}}},
        {u"CHZWK"_s, u"Chleb zwykły 0,7 kg"_s, Kat::Chleb, 3, 700, 800, 4.20, u"PIECZYWO MIESZANE"_s, true, {}},
        {u"BTART"_s, u"Bułka tarta 0,5 kg"_s, Kat::Suche, 1, 500, 560, 3.30, u"PIECZYWO SUCHE"_s, true, {}},
        {u"CHRAZ"_s, u"Chleb żytni razowy 0,5 kg"_s, Kat::Chleb, 9, 500, 580, 4.60, u"PIECZYWO ŻYTNIE"_s, false, {}},
        {u"CHBAL"_s, u"Chleb baltonowski 0,6 kg"_s, Kat::Chleb, 1, 600, 680, 3.90, u"PIECZYWO PSZENNE"_s, false, {}},
        {u"CHGRA"_s, u"Chleb graham 0,5 kg"_s, Kat::Chleb, 6, 500, 570, 4.30, u"PIECZYWO SPECJALNE"_s, false, {}},
        {u"CHORK"_s, u"Chleb orkiszowy 0,5 kg"_s, Kat::Chleb, 7, 500, 570, 6.90, u"PIECZYWO SPECJALNE"_s, false, {}},
        {u"CHWZ"_s, u"Chleb wieloziarnisty 0,5 kg"_s, Kat::Chleb, 8, 500, 570, 5.20, u"PIECZYWO SPECJALNE"_s, false,
         {{u"SLON"_s, 1.5}}},
        {u"CHSLO"_s, u"Chleb słonecznikowy 0,5 kg"_s, Kat::Chleb, 8, 500, 570, 5.10, u"PIECZYWO SPECJALNE"_s, false,
         {{u"SLON"_s, 3}}},
        {u"CHKMI"_s, u"Chleb z kminkiem 0,6 kg"_s, Kat::Chleb, 3, 600, 690, 4.40, u"PIECZYWO MIESZANE"_s, false, {{u"KMIN"_s, 0.3}}},
        {u"CHSTP"_s, u"Chleb staropolski 0,8 kg"_s, Kat::Chleb, 3, 800, 920, 5.60, u"PIECZYWO MIESZANE"_s, false, {}},
        {u"CHTOS"_s, u"Chleb tostowy 0,5 kg"_s, Kat::Chleb, 13, 500, 560, 4.80, u"PIECZYWO PSZENNE"_s, false, {}},
        {u"CHPRO"_s, u"Chleb prowansalski 0,4 kg"_s, Kat::Chleb, 1, 400, 460, 4.20, u"PIECZYWO PSZENNE"_s, false, {}},
        {u"CHRAZS"_s, u"Chleb razowy z siemieniem 0,5 kg"_s, Kat::Chleb, 9, 500, 580, 5.30, u"PIECZYWO ŻYTNIE"_s, false,
         {{u"LEN"_s, 2}}},
        {u"BULSEZ"_s, u"Bułka z sezamem 60 g"_s, Kat::Bulka, 2, 60, 69, 0.65, u"BUŁKI"_s, false, {{u"SEZ"_s, 0.5}}},
        {u"GRAH"_s, u"Bułka grahamka 70 g"_s, Kat::Bulka, 6, 70, 80, 0.70, u"BUŁKI"_s, false, {}},
        {u"BULWZ"_s, u"Bułka wieloziarnista 80 g"_s, Kat::Bulka, 8, 80, 92, 0.95, u"BUŁKI"_s, false, {{u"SLON"_s, 0.4}}},
        {u"BULML"_s, u"Bułka mleczna 50 g"_s, Kat::Bulka, 13, 50, 57, 0.60, u"BUŁKI"_s, false, {}},
        {u"ROGM"_s, u"Rogal maślany 60 g"_s, Kat::Bulka, 13, 60, 68, 0.90, u"BUŁKI"_s, false, {{u"MAS"_s, 0.3}}},
        {u"HOTD"_s, u"Bułka do hot-dogów 70 g"_s, Kat::Bulka, 13, 70, 79, 0.70, u"BUŁKI"_s, false, {}},
        {u"HAMB"_s, u"Bułka do hamburgerów 80 g"_s, Kat::Bulka, 13, 80, 90, 0.85, u"BUŁKI"_s, false, {{u"SEZ"_s, 0.4}}},
        {u"PALS"_s, u"Paluch z solą 80 g"_s, Kat::Bulka, 2, 80, 92, 0.80, u"BUŁKI"_s, false, {{u"SOL"_s, 0.3}}},
        {u"BULORK"_s, u"Bułka orkiszowa 70 g"_s, Kat::Bulka, 7, 70, 80, 1.10, u"BUŁKI"_s, false, {}},
        {u"PACB"_s, u"Pączek z budyniem 80 g"_s, Kat::Slodkie, 5, 80, 68, 1.85, u"PĄCZKI"_s, false,
         {{u"NADBUD"_s, 1.4}, {u"TLUSZ"_s, 0.8}, {u"CUKP"_s, 0.3}}},
        {u"PACP"_s, u"Pączek z powidłami 80 g"_s, Kat::Slodkie, 5, 80, 68, 1.80, u"PĄCZKI"_s, false,
         {{u"NADPOW"_s, 1.4}, {u"TLUSZ"_s, 0.8}, {u"LUK"_s, 0.5}}},
        {u"PACC"_s, u"Pączek z kremem czekoladowym 90 g"_s, Kat::Slodkie, 5, 90, 74, 2.20, u"PĄCZKI"_s, false,
         {{u"KREMCZ"_s, 1.8}, {u"TLUSZ"_s, 0.8}, {u"CZEK"_s, 0.4}}},
        {u"OPON"_s, u"Oponka z lukrem 60 g"_s, Kat::Slodkie, 5, 60, 60, 1.30, u"PĄCZKI"_s, false, {{u"TLUSZ"_s, 0.7}, {u"LUK"_s, 0.6}}},
        {u"DRSER"_s, u"Drożdżówka z serem 90 g"_s, Kat::Slodkie, 4, 90, 70, 1.90, u"DROŻDŻÓWKI"_s, false, {{u"MASSER"_s, 2.5}}},
        {u"DRJAB"_s, u"Drożdżówka z jabłkiem 90 g"_s, Kat::Slodkie, 4, 90, 70, 1.80, u"DROŻDŻÓWKI"_s, false,
         {{u"NADJAB"_s, 2.5}}},
        {u"DRMAK"_s, u"Drożdżówka z makiem 90 g"_s, Kat::Slodkie, 4, 90, 70, 1.90, u"DROŻDŻÓWKI"_s, false, {{u"MASMAK"_s, 2.4}}},
        {u"DRTRU"_s, u"Drożdżówka z dżemem truskawkowym 90 g"_s, Kat::Slodkie, 4, 90, 72, 1.80, u"DROŻDŻÓWKI"_s, false,
         {{u"DZEMT"_s, 2}}},
        {u"BSRODZ"_s, u"Bułka słodka z rodzynkami 80 g"_s, Kat::Slodkie, 4, 80, 80, 1.30, u"DROŻDŻÓWKI"_s, false,
         {{u"RODZ"_s, 0.8}}},
        {u"CYNAM"_s, u"Cynamonka 90 g"_s, Kat::Slodkie, 4, 90, 82, 1.70, u"DROŻDŻÓWKI"_s, false, {{u"CYN"_s, 0.1}, {u"CUK"_s, 0.8}}},
        {u"STRMAK"_s, u"Strucla z makiem 0,5 kg"_s, Kat::Slodkie, 4, 500, 300, 9.80, u"DROŻDŻÓWKI"_s, false, {{u"MASMAK"_s, 24}}},
        {u"ROGFR"_s, u"Rogalik francuski z marmoladą 70 g"_s, Kat::Slodkie, 12, 70, 62, 1.40, u"CIASTKA"_s, false,
         {{u"MARM"_s, 1.2}}},
        {u"FRJAB"_s, u"Francuskie z jabłkiem 100 g"_s, Kat::Slodkie, 12, 100, 70, 2.10, u"CIASTKA"_s, false, {{u"NADJAB"_s, 3.5}}},
        {u"CDRSL"_s, u"Placek drożdżowy ze śliwkami"_s, Kat::Ciasto, 4, 1000, 650, 24.00, u"CIASTA"_s, false,
         {{u"POWS"_s, 20}, {u"KRUSZ"_s, 15}}},
        {u"SERN"_s, u"Sernik krakowski"_s, Kat::Ciasto, 10, 1000, 300, 36.00, u"CIASTA"_s, false, {{u"MASSER"_s, 70}}},
        {u"MAKOW"_s, u"Makowiec zawijany"_s, Kat::Ciasto, 4, 1000, 520, 34.00, u"CIASTA"_s, false, {{u"MASMAK"_s, 50}}},
        {u"SZARL"_s, u"Szarlotka"_s, Kat::Ciasto, 10, 1000, 420, 28.00, u"CIASTA"_s, false, {{u"NADJAB"_s, 60}}},
        {u"BABP"_s, u"Babka piaskowa 0,4 kg"_s, Kat::Slodkie, 11, 400, 440, 9.50, u"CIASTA"_s, false, {}},
        {u"BISZ"_s, u"Biszkopt tortowy 0,5 kg"_s, Kat::Slodkie, 11, 500, 560, 8.90, u"CIASTA"_s, false, {}},
        {u"KEKS"_s, u"Keks bakaliowy 0,5 kg"_s, Kat::Slodkie, 11, 500, 400, 14.50, u"CIASTA"_s, false,
         {{u"RODZ"_s, 6}, {u"SKOR"_s, 4}, {u"ORZ"_s, 3}}},
        {u"PIERN"_s, u"Piernik z miodem 0,5 kg"_s, Kat::Slodkie, 11, 500, 470, 12.80, u"CIASTA"_s, false,
         {{u"MIOD"_s, 5}, {u"CYN"_s, 0.3}}},
        {u"MURZ"_s, u"Murzynek 0,5 kg"_s, Kat::Slodkie, 11, 500, 490, 11.20, u"CIASTA"_s, false, {{u"KAK"_s, 2}}},
        {u"ROLB"_s, u"Rolada biszkoptowa z kremem 0,4 kg"_s, Kat::Slodkie, 11, 400, 260, 13.50, u"CIASTA"_s, false,
         {{u"KREMCZ"_s, 14}}},
        {u"CKRM"_s, u"Ciastka kruche z marmoladą 0,25 kg"_s, Kat::Slodkie, 10, 250, 240, 7.40, u"CIASTKA"_s, false,
         {{u"MARM"_s, 3}}},
        {u"COWS"_s, u"Ciastka owsiane 0,2 kg"_s, Kat::Slodkie, 10, 200, 150, 6.20, u"CIASTKA"_s, false, {{u"OWS"_s, 6}}},
        {u"FAWOR"_s, u"Faworki 0,2 kg"_s, Kat::Slodkie, 10, 200, 210, 6.90, u"CIASTKA"_s, false, {{u"TLUSZ"_s, 4}, {u"CUKP"_s, 1.5}}},
        {u"MASZ"_s, u"Ciasto orzechowe z miodem"_s, Kat::Ciasto, 11, 1000, 600, 42.00, u"CIASTA"_s, false, {{u"MASORZ"_s, 40}}},
        {u"PIZZ"_s, u"Pizzerka z pieczarkami 120 g"_s, Kat::Przekaska, 2, 120, 80, 2.60, u"PRZEKĄSKI"_s, false,
         {{u"SERZ"_s, 3}, {u"PIECZ"_s, 3}}},
        {u"BPAR"_s, u"Bułka z parówką 110 g"_s, Kat::Przekaska, 13, 110, 75, 2.40, u"PRZEKĄSKI"_s, false, {{u"PAR"_s, 4}}},
        {u"BANIA"_s, u"Bułka z zakwasem pszennym 80 g"_s, Kat::Bulka, 1, 80, 90, 0.95, u"BUŁKI"_s, false, {{u"ZAKP"_s, 1.5}}},
    };
    return v;
}

// One packaging item or good for resale; both lists have this shape, and packagingAndGoods saves
// them the same way, differing only in kind letter, margin and bar code.
struct ItemDef {
    QString kod;
    QString nazwa;
    QString jm;
    QString sww;
    double cena;  // net purchase price
    QString lokacja;
};

// Only the first b.size.opakowania entries are used, in this order.
const std::vector<ItemDef>& packagingDefs() {
    static const std::vector<ItemDef> v{
        {u"SKRZ"_s, u"Skrzynka plastikowa 60x40 (zwrotna)"_s, u"szt"_s, u"22.22.19.0"_s, 18.00, u"OPAKOWANIA ZWROTNE"_s},
        {u"WORF"_s, u"Worek foliowy na chleb 25x45"_s, u"szt"_s, u"22.22.11.0"_s, 0.06, u"OPAKOWANIA"_s},
        {u"TORP"_s, u"Torebka papierowa na pieczywo"_s, u"szt"_s, u"17.29.19.0"_s, 0.09, u"OPAKOWANIA"_s},
        {u"TACKA"_s, u"Tacka tekturowa na ciasto"_s, u"szt"_s, u"17.21.15.0"_s, 0.35, u"OPAKOWANIA"_s},
        {u"PUDT"_s, u"Pudełko na tort 30x30"_s, u"szt"_s, u"17.21.15.0"_s, 1.90, u"OPAKOWANIA"_s},
        {u"FOLS"_s, u"Folia spożywcza stretch 300 m"_s, u"szt"_s, u"22.21.30.0"_s, 24.00, u"OPAKOWANIA"_s},
        {u"KOSZ"_s, u"Kosz wiklinowy na pieczywo (zwrotny)"_s, u"szt"_s, u"16.29.25.0"_s, 35.00, u"OPAKOWANIA ZWROTNE"_s},
        {u"TORN"_s, u"Torba foliowa z nadrukiem"_s, u"szt"_s, u"22.22.11.0"_s, 0.22, u"OPAKOWANIA"_s},
    };
    return v;
}

// Only the first b.size.towary entries are used; each gets a random EAN-13 when saved.
const std::vector<ItemDef>& goodsForResaleDefs() {
    static const std::vector<ItemDef> v{
        {u"MASLO"_s, u"Masło extra 82% 200 g"_s, u"szt"_s, u"10.51.30.0"_s, 6.20, u"NABIAŁ"_s},
        {u"MLEKO"_s, u"Mleko 3,2% 1 l"_s, u"szt"_s, u"10.51.11.0"_s, 2.90, u"NABIAŁ"_s},
        {u"JOGN"_s, u"Jogurt naturalny 400 g"_s, u"szt"_s, u"10.51.52.0"_s, 2.70, u"NABIAŁ"_s},
        {u"SERW"_s, u"Serek wiejski 200 g"_s, u"szt"_s, u"10.51.40.0"_s, 2.50, u"NABIAŁ"_s},
        {u"JAJA10"_s, u"Jaja kurze L 10 szt."_s, u"opak"_s, u"01.47.21.0"_s, 7.80, u"NABIAŁ"_s},
        {u"SOKJ"_s, u"Sok jabłkowy 1 l"_s, u"szt"_s, u"10.32.17.0"_s, 3.40, u"NAPOJE"_s},
        {u"WODAM"_s, u"Woda mineralna niegazowana 1,5 l"_s, u"szt"_s, u"11.07.11.0"_s, 1.30, u"NAPOJE"_s},
        {u"NAPG"_s, u"Napój gazowany cola 0,5 l"_s, u"szt"_s, u"11.07.19.0"_s, 2.60, u"NAPOJE"_s},
        {u"KAWA"_s, u"Kawa mielona 250 g"_s, u"szt"_s, u"10.83.11.0"_s, 11.90, u"KAWA I HERBATA"_s},
        {u"HERB"_s, u"Herbata czarna ekspresowa 100 szt."_s, u"opak"_s, u"10.83.13.0"_s, 9.50, u"KAWA I HERBATA"_s},
        {u"MIODS"_s, u"Miód wielokwiatowy 400 g"_s, u"szt"_s, u"01.49.26.0"_s, 14.50, u"SPOŻYWCZE"_s},
        {u"DZEMS"_s, u"Dżem truskawkowy 280 g"_s, u"szt"_s, u"10.39.22.0"_s, 4.60, u"SPOŻYWCZE"_s},
        {u"KREMS"_s, u"Krem czekoladowo-orzechowy 350 g"_s, u"szt"_s, u"10.82.22.0"_s, 9.90, u"SPOŻYWCZE"_s},
        {u"BATON"_s, u"Baton czekoladowy 50 g"_s, u"szt"_s, u"10.82.22.0"_s, 1.70, u"SPOŻYWCZE"_s},
        {u"SOKP"_s, u"Sok pomarańczowy 1 l"_s, u"szt"_s, u"10.32.17.0"_s, 4.10, u"NAPOJE"_s},
    };
    return v;
}

// ---- finished goods: variants, prices, recipes ---------------------------------------------------

double money(double v) { return base::Zaokraglij(v, 2); }

// Multiplies the factors of all the known words the variant name contains, so a pair combines
// both. For example, "EKO PREMIUM" gives 1.30 × 1.20 = 1.56, while an empty variant (the base)
// gives 1.
double priceFactor(const QString& variant) {
    static const std::map<QString, double> f{{u"kroj."_s, 1.05},   {u"w folii"_s, 1.04},    {u"EKO"_s, 1.30},
                                             {u"PREMIUM"_s, 1.20}, {u"do dopieku"_s, 0.90}, {u"HoReCa"_s, 0.93},
                                             {u"bez konserwantów"_s, 1.10}};
    double factor = 1;
    for (const auto& [word, factorOf] : f)
        if (variant.contains(word)) factor *= factorOf;
    return factor;
}

// The variants of a base product by its category: single words, then pairs.
std::vector<QString> variantsOf(Kat k) {
    // Chleb gets seven words, Bulka six and any other category five. Pairs keep the list order, so
    // seven words yield 7 + 21 = 28 variants and five words yield 5 + 10 = 15.
    std::vector<QString> single;
    switch (k) {
    case Kat::Chleb:
        single = {u"kroj."_s, u"w folii"_s, u"EKO"_s, u"PREMIUM"_s, u"do dopieku"_s, u"HoReCa"_s, u"bez konserwantów"_s};
        break;
    case Kat::Bulka:
        single = {u"w folii"_s, u"do dopieku"_s, u"EKO"_s, u"PREMIUM"_s, u"HoReCa"_s, u"bez konserwantów"_s};
        break;
    default: single = {u"w folii"_s, u"EKO"_s, u"PREMIUM"_s, u"HoReCa"_s, u"bez konserwantów"_s}; break;
    }
    std::vector<QString> out = single;
    // Each unordered pair appears once, joined by a space, e.g. "kroj. w folii"; a word is never
    // paired with itself.
    for (size_t a = 0; a < single.size(); ++a)
        for (size_t b = a + 1; b < single.size(); ++b) out.push_back(single[a] + QLatin1Char(' ') + single[b]);
    return out;
}

QString skuOf(Kat k) {
    switch (k) {
    case Kat::Chleb:
    case Kat::Bulka: return u"10.71.11.0"_s;
    case Kat::Suche: return u"10.72.19.0"_s;
    case Kat::Przekaska: return u"10.85.19.0"_s;
    default: return u"10.71.12.0"_s;
    }
}

// An EAN-13 of a Polish producer (590) with its check digit.
QString ean13(Rng& r) {
    // Twelve digits: 590 followed by nine random ones drawn from r.below(10).
    QString d = u"590"_s;
    for (int i = 0; i < 9; ++i) d += QLatin1Char(static_cast<char>('0' + r.below(10)));
    int sum = 0;
    // Weights alternate 1, 3, 1, 3 … from the first digit. The check digit is (10 - sum mod 10)
    // mod 10, so a sum of 57 gives 3 and a sum of 60 gives 0, not 10.
    for (int i = 0; i < 12; ++i) sum += (d.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return d + QString::number((10 - sum % 10) % 10);
}

// The finished goods of this size: every base, or the small bakery's few.
std::vector<const GoodDef*> baseGoods(DemoSize size) {
    // Small keeps only the entries flagged small; any other size keeps all of them, in table
    // order. The pointers point into the static table, so they remain valid after the call.
    std::vector<const GoodDef*> out;
    for (const GoodDef& g : goodDefs())
        if (size != DemoSize::Small || g.small) out.push_back(&g);
    return out;
}

// One product of the plan: a base and its variant (empty for the base itself).
struct Planned {
    // An index into the bases vector passed to plan, not into goodDefs.
    size_t base;
    QString variant;
    // 0 for the base itself and n for the variant taken in round n. It becomes the code suffix and
    // lowers popularity.
    int round;
};

// The bases first, then round by round the next variant of each base whose name fits the column,
// until the size is reached or every variant is used.
std::vector<Planned> plan(const std::vector<const GoodDef*>& bases, int wanted) {
    // One variant list per base, computed from its category, so bases of one category share the
    // same word order.
    std::vector<std::vector<QString>> variants;
    for (const GoodDef* g : bases) variants.push_back(variantsOf(g->kat));
    // The position of the next unused variant of each base; it only moves forward, so a skipped or
    // used variant never returns.
    std::vector<size_t> next(bases.size(), 0);
    std::vector<Planned> out;
    // Round 0 takes every base with an empty variant. Each later round gives each base at most one
    // more variant, so variants are spread across the bases instead of one base taking all of
    // them.
    for (int round = 0; static_cast<int>(out.size()) < wanted; ++round) {
        bool any = false;
        for (size_t b = 0; b < bases.size() && static_cast<int>(out.size()) < wanted; ++b) {
            QString variant;
            if (round > 0) {
                // Variants whose full name (base, a space, variant) would exceed 50 characters are
                // passed over for good. For example, a 45-character base name can take only
                // variants of up to 4 characters.
                while (next[b] < variants[b].size() && bases[b]->nazwa.size() + 1 + variants[b][next[b]].size() > 50)
                    ++next[b];
                // A base with no usable variants left sits out this round and every later one.
                if (next[b] >= variants[b].size()) continue;
                variant = variants[b][next[b]++];
            }
            any = true;
            out.push_back({b, variant, round});
        }
        // No base added anything in this round, so every usable variant is taken; the plan stops
        // short of wanted instead of looping. An empty base list stops after round 0.
        if (!any) break;
    }
    return out;
}

}  // namespace

// A linear search of the dictionary table. An sww not in it throws store::DbError, which stops the
// saving step that asked.
QString vatOf(const QString& sww) {
    for (const PkwiuDef& d : pkwiuDefs())
        if (d.sww == sww) return d.vat;
    throw store::DbError(u"Brak symbolu PKWiU %1"_s.arg(sww));
}

// ---- saving --------------------------------------------------------------------------------------

int saveProduct(Bakery& b, Product p, const QVariantMap& row) {
    // The generator's own lists must not repeat a code (the catalogue would only ask about it).
    if (b.byCode.contains(p.tkod)) throw store::DbError(u"Powtórzony skrót towaru %1"_s.arg(p.tkod));
    // A record of the kind p.rodzaj is filled with the basic fields, then with the kind's default
    // accounts, and last with the caller's row.
    catalog::Product rec = catalog::newProduct(p.rodzaj);
    rec.set(u"tkod"_s, p.tkod);
    rec.set(u"nazwa"_s, p.nazwa);
    rec.set(u"jm"_s, p.jm);
    rec.set(u"zaokragl"_s, p.zaokragl);
    const catalog::Accounts accounts = catalog::defaultAccounts(p.rodzaj, b.konfig);
    // Each account is set only when the kind's default is not empty; an empty default leaves the
    // new record's value as it was.
    if (!accounts.tks.isEmpty()) rec.set(u"tks"_s, accounts.tks);
    if (!accounts.tkz.isEmpty()) rec.set(u"tkz"_s, accounts.tkz);
    QVariantMap kept;
    // Row values are set after the accounts, so a row key naming tks or tkz would override the
    // defaults.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        // The bar code and the baking loss are kept by the point-of-sale link and production, not
        // by an editor: they are written to the saved row.
        if (it.key() == QLatin1String("ean") || it.key() == QLatin1String("przypiek"))
            kept.insert(it.key(), it.value());
        else
            rec.set(it.key(), it.value());
    }
    // The index returned by the catalogue is kept in the bakery's copy; rec.rowKey is read only
    // after this save for the UPDATE below.
    p.indeks = catalog::saveProduct(rec);
    // Kept columns are written in one UPDATE by row id. Both present give "SET ean = :ean,
    // przypiek = :przypiek", in the map's key order.
    if (!kept.isEmpty()) {
        QStringList sets;
        QVariantMap params{{u":rid"_s, rec.rowKey}};
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            sets << it.key() + u" = :"_s + it.key();
            params.insert(u":"_s + it.key(), it.value());
        }
        store::exec(u"UPDATE tarn.towary SET %1 WHERE id_w = :rid"_s.arg(sets.join(u", "_s)), params);
    }
    // The position in b.products is the product's handle: it is taken before push_back, so it
    // equals the new element's index, and byCode maps the code to it.
    const int i = static_cast<int>(b.products.size());
    b.byCode.insert(p.tkod, i);
    b.products.push_back(std::move(p));
    return i;
}

// ---- the steps -----------------------------------------------------------------------------------

void pkwiuDictionary(Bakery&) {
    // Saves each table entry as one dictionary record with its symbol, tax group and description,
    // passing 0 as the first field.
    for (const PkwiuDef& d : pkwiuDefs()) catalog::savePkwiu({0, d.sww, d.vat, d.opis});
}

void rawMaterials(Bakery& b) {
    // Capped at the table length, so a size larger than the table just yields the whole list.
    const int count = std::min(b.size.surowce, static_cast<int>(materialDefs().size()));
    int station = 0;
    for (int i = 0; i < count; ++i) {
        const MaterialDef& d = materialDefs()[static_cast<size_t>(i)];
        Product p;
        p.rodzaj = QLatin1Char('S');
        p.tkod = d.kod;
        p.nazwa = d.nazwa;
        p.jm = d.jm;
        p.zaokragl = p.jm == QLatin1String("szt") ? 0 : 3;
        p.cenaZak = d.cena;
        const QString grPod = vatOf(d.sww);
        catalog::Prices prices;
        prices.cenaZak = d.cena;
        // A fixed margin of 10 is typed in, and catalog::recalculate derives cenaSp from it and
        // the tax group. The flag is false here and for packaging and goods, and true only for
        // finished goods.
        prices.marza = 10;
        catalog::recalculate(prices, grPod, false);
        p.cenaSp = prices.cenaSp;
        QVariantMap row{{u"sww"_s, d.sww},
                        {u"gr_pod"_s, grPod},
                        {u"stany"_s, u"TAK"_s},
                        {u"cena_zak"_s, prices.cenaZak},
                        {u"marza"_s, prices.marza},
                        {u"cena_sp"_s, prices.cenaSp},
                        {u"lokacja"_s, d.lokacja}};
        // Only dosed materials get line stations. stacja1 counts up over the dosed materials in
        // table order (MP750 1, MZ720 2, WODA 3, SOL 4, CUK 5, …), skipping undosed ones such as
        // DROZ. stacja2 is always 1.
        if (d.dozowany) {
            row.insert(u"stacja1"_s, ++station);
            row.insert(u"stacja2"_s, 1);
            row.insert(u"tol_doz"_s, p.jm == QLatin1String("l") ? 1 : 2);
        }
        saveProduct(b, std::move(p), row);
        ++b.sum.surowce;
    }
}

void finishedGoods(Bakery& b) {
    // Plans b.size.wyroby products over this size's bases; fewer are made if the usable variants
    // run out first.
    const std::vector<const GoodDef*> bases = baseGoods(b.o.size);
    const std::vector<Planned> planned = plan(bases, b.size.wyroby);

    // One recipe per base that is made, in the order the bases first appear.
    std::vector<int> planOf(bases.size(), -1);
    std::vector<RecipePlan> plans;
    for (const Planned& pl : planned) {
        // Only the first appearance of a base adds a RecipePlan. planOf maps a base index to its
        // plan index, with -1 meaning the base has none yet, so each base gets one recipe.
        if (planOf[pl.base] >= 0) continue;
        const GoodDef& g = *bases[pl.base];
        planOf[pl.base] = static_cast<int>(plans.size());
        plans.push_back({g.nazwa, g.kat, g.ciasto, g.waga, g.nawazka, g.extra});
    }
    // Read through planOf, so the returned numbers are taken as one per plan, in the order the
    // plans were pushed.
    const std::vector<qint64> recipeNo = finishedGoodRecipes(b, plans);

    for (const Planned& pl : planned) {
        const GoodDef& g = *bases[pl.base];
        const qint64 nrRec = recipeNo[static_cast<size_t>(planOf[pl.base])];
        Product p;
        p.rodzaj = QLatin1Char('G');
        // The code is the base code plus the round, e.g. KAJZ2 for the round-2 variant of KAJZ.
        // All variants of a base share its recipe number.
        p.tkod = g.kod + (pl.round > 0 ? QString::number(pl.round) : QString());
        p.nazwa = pl.variant.isEmpty() ? g.nazwa : g.nazwa + QLatin1Char(' ') + pl.variant;
        p.kat = g.kat;
        p.waga = g.waga;
        // Only Ciasto goods are sold by the kilogram with two decimals; every other category is
        // sold by piece with no decimals.
        const bool byWeight = g.kat == Kat::Ciasto;
        p.jm = byWeight ? u"kg"_s : u"szt"_s;
        p.zaokragl = byWeight ? 2 : 0;
        // Popularity is the category weight times the round weight. For example, a round-1 Bulka
        // gives 4 × 0.5 = 2, and any Slodkie from round 2 on gives 2 × 0.25 = 0.5.
        p.popularity = (g.kat == Kat::Bulka ? 4 : g.kat == Kat::Chleb ? 3 : g.kat == Kat::Slodkie ? 2 : 1) *
                       (pl.round == 0 ? 1.0 : pl.round == 1 ? 0.5 : 0.25);
        const QString sww = skuOf(g.kat);
        const QString grPod = vatOf(sww);
        // "&Pobierz" and "Przelicz ceny": the material price from the recipe, the margin that
        // brings the wholesale price near the list price, the shop margin typed in.
        catalog::Prices prices;
        // The cost is the material price of the base recipe, so the base and all its variants
        // start from the same cost.
        prices.cenaZak = catalog::materialPrice(nrRec, true);
        // The target scales the base list price by the variant's factor and a random factor
        // between 0.97 and 1.03. The margin is the one that turns cost into target: a cost of 2.00
        // and a target of 3.00 give marza 50.00.
        const double listPrice = g.cena * priceFactor(pl.variant) * b.r.between(0.97, 1.03);
        prices.marza = money((listPrice / prices.cenaZak - 1) * 100);
        // The shop margin is drawn between 20 and 35 and rounded to two places. recalculate then
        // runs with true, and its cenaB, cenaBs and cenaNs are stored in the row below.
        prices.marzaS = money(b.r.between(20, 35));
        catalog::recalculate(prices, grPod, true);
        p.cenaZak = prices.cenaZak;
        p.cenaSp = prices.cenaSp;
        p.cenaNs = prices.cenaNs;
        // gatunek is 1 for Slodkie and Ciasto and 0 otherwise. stany is NIE for finished goods,
        // while bought products are saved with TAK. ean and przypiek go through saveProduct's
        // separate UPDATE.
        QVariantMap row{{u"sww"_s, sww},
                        {u"gr_pod"_s, grPod},
                        {u"gatunek"_s, g.kat == Kat::Slodkie || g.kat == Kat::Ciasto ? 1 : 0},
                        {u"stany"_s, u"NIE"_s},
                        {u"cena_zak"_s, prices.cenaZak},
                        {u"marza"_s, prices.marza},
                        {u"cena_sp"_s, prices.cenaSp},
                        {u"cena_b"_s, prices.cenaB},
                        {u"MARZA_S"_s, prices.marzaS},
                        {u"cena_bs"_s, prices.cenaBs},
                        {u"cena_ns"_s, prices.cenaNs},
                        {u"waga"_s, g.waga},
                        {u"przypiek"_s, byWeight ? 0.0 : std::max(0.0, g.nawazka - g.waga)},
                        {u"nr_rec"_s, nrRec},
                        {u"nzw_rec"_s, g.nazwa},
                        {u"lokacja"_s, g.lokacja}};
        // Only variants whose name contains "w folii", including pairs such as "w folii EKO", get
        // a random bar code; bases and other variants get none.
        if (pl.variant.contains(QLatin1String("w folii"))) row.insert(u"ean"_s, ean13(b.r));
        saveProduct(b, std::move(p), row);
        ++b.sum.wyroby;
    }
}

void packagingAndGoods(Bakery& b) {
    // Both kinds run through the same loop: packaging as kind O with margin 0, and goods for
    // resale as kind T with margin 25. Each is capped by its own table length.
    const struct {
        const std::vector<ItemDef>* defs;
        int count;
        char rodzaj;
        double marza;
    } kinds[] = {{&packagingDefs(), b.size.opakowania, 'O', 0}, {&goodsForResaleDefs(), b.size.towary, 'T', 25}};
    for (const auto& k : kinds) {
        const int count = std::min(k.count, static_cast<int>(k.defs->size()));
        for (int i = 0; i < count; ++i) {
            const ItemDef& d = (*k.defs)[static_cast<size_t>(i)];
            Product p;
            p.rodzaj = QLatin1Char(k.rodzaj);
            p.tkod = d.kod;
            p.nazwa = d.nazwa;
            p.jm = d.jm;
            p.cenaZak = d.cena;
            const QString grPod = vatOf(d.sww);
            catalog::Prices prices;
            prices.cenaZak = d.cena;
            prices.marza = k.marza;
            catalog::recalculate(prices, grPod, false);
            p.cenaSp = prices.cenaSp;
            QVariantMap row{{u"sww"_s, d.sww},
                            {u"gr_pod"_s, grPod},
                            {u"stany"_s, u"TAK"_s},
                            {u"cena_zak"_s, prices.cenaZak},
                            {u"marza"_s, prices.marza},
                            {u"cena_sp"_s, prices.cenaSp},
                            {u"lokacja"_s, d.lokacja}};
            // Only goods for resale get a random EAN-13; packaging is saved without one.
            if (k.rodzaj == 'T') row.insert(u"ean"_s, ean13(b.r));
            saveProduct(b, std::move(p), row);
            // The counter is picked by kind, so each sum counts only its own items.
            ++(k.rodzaj == 'O' ? b.sum.opakowania : b.sum.towary);
        }
    }
}

}  // namespace demo::gen
