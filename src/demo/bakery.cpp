#include "demo/bakery.h"

#include "catalog/prices.h"
#include "shell/helpers.h"
#include "store/catalogue.h"
#include "store/config.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace demo {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- a deterministic random source ---------------------------------------------------------------

// std::mt19937 gives the same numbers on every standard library; its distributions do not, so
// every draw is made here from the raw 32-bit output.
class Rng {
public:
    explicit Rng(quint32 seed) : g_(seed) {}

    // 0 <= x < n, without bias (rejection of the incomplete last block).
    quint32 below(quint32 n) {
        if (n <= 1) return 0;
        const quint64 range = 0x100000000ULL;
        const quint64 limit = range - range % n;
        quint64 r;
        do r = static_cast<quint64>(g_()); while (r >= limit);
        return static_cast<quint32>(r % n);
    }
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<quint32>(hi - lo + 1))); }
    double unit() { return static_cast<double>(static_cast<quint32>(g_())) / 4294967296.0; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[below(static_cast<quint32>(v.size()))]; }
    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(static_cast<quint32>(i))]);
    }

private:
    std::mt19937 g_;
};

// ---- inserting rows ------------------------------------------------------------------------------

// One prepared INSERT of a table's columns (checked against the catalogue), run per row.
class Inserter {
public:
    Inserter(store::Alias a, const char* table, const QStringList& columns) : columns_(columns) {
        const store::Table* t = store::findTable(a, QString::fromLatin1(table));
        if (!t) throw store::DbError(QStringLiteral("Brak tabeli %1 w katalogu").arg(QLatin1String(table)));
        QStringList quoted, marks;
        for (const QString& c : columns) {
            if (!t->column(c)) throw store::DbError(QStringLiteral("Tabela %1 nie ma kolumny %2").arg(t->name, c));
            quoted << QLatin1Char('"') + c + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(t->qualified(), quoted.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        q_ = store::prepare(sql_);
    }
    // The values in the order of the columns.
    void add(const QVariantList& values) {
        if (values.size() != columns_.size())
            throw store::DbError(QStringLiteral("Zła liczba wartości (%1 zamiast %2)").arg(values.size()).arg(columns_.size()),
                                 sql_);
        for (int i = 0; i < values.size(); ++i) q_.bindValue(i, values.at(i));
        if (!q_.exec()) store::raise(q_, sql_);
        ++rows_;
    }
    // The values by column name; a column the row does not name is stored empty.
    void add(const QVariantMap& row) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (!columns_.contains(it.key()))
                throw store::DbError(QStringLiteral("Nieznana kolumna %1").arg(it.key()), sql_);
        QVariantList v;
        v.reserve(columns_.size());
        for (const QString& c : columns_) v << row.value(c);
        add(v);
    }
    int rows() const { return rows_; }

private:
    QStringList columns_;
    QString sql_;
    QSqlQuery q_;
    int rows_ = 0;
};

QStringList columnsOf(store::Alias a, const char* table) {
    const store::Table* t = store::findTable(a, QString::fromLatin1(table));
    if (!t) throw store::DbError(QStringLiteral("Brak tabeli %1 w katalogu").arg(QLatin1String(table)));
    QStringList out;
    for (const store::Column& c : t->columns) out << c.name;
    return out;
}

// ---- reference data ------------------------------------------------------------------------------

struct PkwiuDef {
    const char* sww;
    const char* vat;
    const char* opis;
};

const std::vector<PkwiuDef>& pkwiuDefs() {
    static const std::vector<PkwiuDef> v{
        {"10.71.11.0", "5", "Pieczywo świeże"},
        {"10.71.12.0", "8", "Wyroby ciastkarskie i ciastka, świeże"},
        {"10.72.19.0", "5", "Pieczywo suche i pozostałe wyroby piekarskie o przedłużonej trwałości"},
        {"10.85.19.0", "8", "Pozostałe gotowe posiłki i dania"},
        {"10.89.19.0", "8", "Pozostałe artykuły spożywcze, gdzie indziej niesklasyfikowane"},
        {"10.61.21.0", "5", "Mąka pszenna lub z meslinu"},
        {"10.61.22.0", "5", "Mąka zbożowa, z wyłączeniem mąki pszennej lub z meslinu"},
        {"10.61.33.0", "5", "Płatki zbożowe i pozostałe produkty z ziarna zbóż"},
        {"10.61.40.0", "5", "Otręby i pozostałości z przemiału zbóż"},
        {"36.00.20.0", "8", "Woda pitna"},
        {"10.84.30.0", "5", "Sól spożywcza"},
        {"10.89.13.0", "5", "Drożdże piekarskie"},
        {"10.81.12.0", "5", "Cukier biały buraczany"},
        {"10.42.10.0", "5", "Margaryna i podobne tłuszcze jadalne"},
        {"10.51.30.0", "5", "Masło i pasty mleczne do smarowania"},
        {"10.41.54.0", "5", "Olej rzepakowy"},
        {"10.41.58.0", "5", "Tłuszcze roślinne do smażenia"},
        {"10.89.12.0", "5", "Produkty z jaj"},
        {"10.51.21.0", "5", "Mleko w proszku"},
        {"10.51.11.0", "5", "Mleko przetworzone płynne"},
        {"10.51.12.0", "5", "Śmietana"},
        {"10.51.40.0", "5", "Sery i twarogi"},
        {"10.51.52.0", "5", "Jogurty i pozostałe fermentowane produkty mleczne"},
        {"01.11.95.0", "5", "Nasiona roślin oleistych pozostałe"},
        {"01.28.12.0", "5", "Przyprawy nieprzetworzone"},
        {"10.39.22.0", "5", "Dżemy, marmolady, powidła i konfitury owocowe"},
        {"10.39.25.0", "5", "Owoce suszone i orzechy przetworzone"},
        {"10.39.29.0", "5", "Owoce przetworzone pozostałe"},
        {"10.82.13.0", "5", "Kakao w proszku"},
        {"10.82.22.0", "5", "Czekolada i wyroby czekoladowe"},
        {"20.53.10.0", "23", "Olejki eteryczne i aromaty spożywcze"},
        {"01.49.26.0", "5", "Miód naturalny"},
        {"01.13.80.0", "5", "Grzyby jadalne"},
        {"10.13.14.0", "5", "Kiełbasy i podobne wyroby z mięsa"},
        {"10.32.17.0", "5", "Soki owocowe"},
        {"11.07.11.0", "8", "Wody mineralne i gazowane"},
        {"11.07.19.0", "23", "Pozostałe napoje bezalkoholowe"},
        {"10.83.11.0", "23", "Kawa palona"},
        {"10.83.13.0", "23", "Herbata czarna"},
        {"01.47.21.0", "5", "Jaja kurze w skorupkach"},
        {"22.22.11.0", "23", "Worki i torby z polimerów etylenu"},
        {"22.21.30.0", "23", "Folie z tworzyw sztucznych"},
        {"17.29.19.0", "23", "Pozostałe wyroby z papieru i tektury"},
        {"17.21.15.0", "23", "Pudełka i tacki z tektury"},
        {"22.22.19.0", "N ", "Skrzynki z tworzyw sztucznych - opakowania zwrotne"},
        {"16.29.25.0", "N ", "Kosze wiklinowe - opakowania zwrotne"},
    };
    return v;
}

QString vatOf(const char* sww) {
    for (const PkwiuDef& d : pkwiuDefs())
        if (qstrcmp(d.sww, sww) == 0) return QString::fromLatin1(d.vat);
    throw store::DbError(QStringLiteral("Brak symbolu PKWiU %1").arg(QLatin1String(sww)));
}

// Raw materials and materials in the order of need: the small bakery takes the first ones.
struct MaterialDef {
    const char* kod;
    const char* nazwa;
    const char* jm;
    const char* sww;
    double cena;          // net purchase price per jm
    const char* lokacja;
    bool dozowany;        // dosed by a station of the production line
};

const std::vector<MaterialDef>& materialDefs() {
    static const std::vector<MaterialDef> v{
        {"MP750", "Mąka pszenna typ 750", "kg", "10.61.21.0", 2.10, "MĄKI", true},
        {"MZ720", "Mąka żytnia typ 720", "kg", "10.61.22.0", 2.20, "MĄKI", true},
        {"WODA", "Woda", "l", "36.00.20.0", 0.01, "DODATKI", true},
        {"SOL", "Sól spożywcza warzona", "kg", "10.84.30.0", 1.10, "DODATKI", true},
        {"DROZ", "Drożdże piekarskie", "kg", "10.89.13.0", 6.50, "DODATKI", false},
        {"CUK", "Cukier biały kryształ", "kg", "10.81.12.0", 3.20, "DODATKI", true},
        {"MARG", "Margaryna piekarska", "kg", "10.42.10.0", 8.90, "TŁUSZCZE", false},
        {"MP550", "Mąka pszenna typ 550", "kg", "10.61.21.0", 2.45, "MĄKI", true},
        {"JAJM", "Masa jajowa pasteryzowana", "kg", "10.89.12.0", 12.40, "NABIAŁ", false},
        {"ROZA", "Konfitura z płatków róży", "kg", "10.39.22.0", 28.00, "NADZIENIA I OWOCE", false},
        {"TLUSZ", "Tłuszcz do smażenia pączków", "kg", "10.41.58.0", 9.80, "TŁUSZCZE", false},
        {"MAK", "Mak niebieski", "kg", "01.11.95.0", 14.00, "ZIARNA I PRZYPRAWY", false},
        {"CUKP", "Cukier puder", "kg", "10.81.12.0", 5.40, "DODATKI", false},
        {"MLP", "Mleko w proszku odtłuszczone", "kg", "10.51.21.0", 16.50, "NABIAŁ", false},
        {"POLEP", "Polepszacz piekarski", "kg", "10.89.19.0", 12.00, "DODATKI", false},
        {"OLEJ", "Olej rzepakowy", "l", "10.41.54.0", 7.20, "TŁUSZCZE", false},
        {"MP650", "Mąka pszenna typ 650", "kg", "10.61.21.0", 2.30, "MĄKI", true},
        {"MZ2000", "Mąka żytnia razowa typ 2000", "kg", "10.61.22.0", 2.60, "MĄKI", true},
        {"MGRA", "Mąka graham typ 1850", "kg", "10.61.21.0", 3.10, "MĄKI", true},
        {"MORK", "Mąka orkiszowa typ 700", "kg", "10.61.21.0", 5.80, "MĄKI", true},
        {"MAS", "Masło extra 82%", "kg", "10.51.30.0", 32.00, "TŁUSZCZE", false},
        {"SLON", "Słonecznik łuskany", "kg", "01.11.95.0", 7.50, "ZIARNA I PRZYPRAWY", false},
        {"LEN", "Siemię lniane", "kg", "01.11.95.0", 6.80, "ZIARNA I PRZYPRAWY", false},
        {"SEZ", "Sezam łuskany", "kg", "01.11.95.0", 12.00, "ZIARNA I PRZYPRAWY", false},
        {"OWS", "Płatki owsiane", "kg", "10.61.33.0", 4.20, "ZIARNA I PRZYPRAWY", false},
        {"OTR", "Otręby pszenne", "kg", "10.61.40.0", 2.00, "ZIARNA I PRZYPRAWY", false},
        {"KMIN", "Kminek", "kg", "01.28.12.0", 22.00, "ZIARNA I PRZYPRAWY", false},
        {"CYN", "Cynamon mielony", "kg", "01.28.12.0", 40.00, "ZIARNA I PRZYPRAWY", false},
        {"POWS", "Powidła śliwkowe", "kg", "10.39.22.0", 14.00, "NADZIENIA I OWOCE", false},
        {"MARM", "Marmolada wieloowocowa", "kg", "10.39.22.0", 7.50, "NADZIENIA I OWOCE", false},
        {"DZEMT", "Dżem truskawkowy niskosłodzony", "kg", "10.39.22.0", 12.00, "NADZIENIA I OWOCE", false},
        {"JABP", "Jabłka prażone", "kg", "10.39.29.0", 6.50, "NADZIENIA I OWOCE", false},
        {"TWAR", "Ser twarogowy półtłusty", "kg", "10.51.40.0", 14.00, "NABIAŁ", false},
        {"SERZ", "Ser żółty gouda", "kg", "10.51.40.0", 26.00, "NABIAŁ", false},
        {"SMIET", "Śmietanka 30%", "l", "10.51.12.0", 14.00, "NABIAŁ", false},
        {"BUDYN", "Budyń waniliowy w proszku", "kg", "10.89.19.0", 15.00, "DODATKI", false},
        {"CUKW", "Cukier waniliowy", "kg", "10.89.19.0", 18.00, "DODATKI", false},
        {"PROSZ", "Proszek do pieczenia", "kg", "10.89.19.0", 12.00, "DODATKI", false},
        {"AROM", "Aromat rumowy", "l", "20.53.10.0", 45.00, "DODATKI", false},
        {"KAK", "Kakao naturalne", "kg", "10.82.13.0", 28.00, "DODATKI", false},
        {"CZEK", "Czekolada deserowa", "kg", "10.82.22.0", 35.00, "DODATKI", false},
        {"KREMC", "Krem czekoladowy do nadzień", "kg", "10.82.22.0", 18.00, "NADZIENIA I OWOCE", false},
        {"RODZ", "Rodzynki sułtańskie", "kg", "10.39.25.0", 16.00, "NADZIENIA I OWOCE", false},
        {"ORZ", "Orzechy włoskie łuskane", "kg", "10.39.25.0", 38.00, "NADZIENIA I OWOCE", false},
        {"SKOR", "Skórka pomarańczowa kandyzowana", "kg", "10.39.25.0", 30.00, "NADZIENIA I OWOCE", false},
        {"MIOD", "Miód wielokwiatowy", "kg", "01.49.26.0", 28.00, "DODATKI", false},
        {"PIECZ", "Pieczarki świeże", "kg", "01.13.80.0", 9.00, "DODATKI", false},
        {"PAR", "Parówki drobiowe", "kg", "10.13.14.0", 14.00, "DODATKI", false},
    };
    return v;
}

// One ingredient: the code of a raw material or semi-product and its quantity in its unit.
struct LineDef {
    const char* kod;
    double ilosc;
};

// Semi-products, each made by its own recipe from raw materials (a batch of about 100 kg).
struct SemiDef {
    const char* kod;
    const char* nazwa;
    const char* lokacja;
    int gatunek;
    std::vector<LineDef> skladniki;
};

const std::vector<SemiDef>& semiDefs() {
    static const std::vector<SemiDef> v{
        {"ZAKZ", "Zakwas żytni", "ZAKWASY", 0, {{"MZ720", 50}, {"WODA", 50}}},
        {"NADROZ", "Nadzienie różane do pączków", "NADZIENIA", 1, {{"ROZA", 82}, {"CUK", 18}}},
        {"KRUSZ", "Kruszonka maślana", "NADZIENIA", 1, {{"MP550", 48}, {"CUK", 26}, {"MARG", 26}}},
        {"LUK", "Lukier biały", "NADZIENIA", 1, {{"CUKP", 88}, {"WODA", 12}}},
        {"MASMAK", "Masa makowa", "NADZIENIA", 1, {{"MAK", 40}, {"CUK", 28}, {"MARG", 12}, {"JAJM", 12}, {"RODZ", 8}}},
        {"MASSER", "Masa serowa", "NADZIENIA", 1, {{"TWAR", 78}, {"CUK", 14}, {"JAJM", 6}, {"BUDYN", 2}}},
        {"NADBUD", "Nadzienie budyniowe", "NADZIENIA", 1, {{"BUDYN", 10}, {"MLP", 8}, {"CUK", 12}, {"WODA", 70}}},
        {"NADJAB", "Nadzienie jabłkowe z cynamonem", "NADZIENIA", 1, {{"JABP", 86}, {"CUK", 13}, {"CYN", 1}}},
        {"KREMCZ", "Krem czekoladowy", "NADZIENIA", 1, {{"KREMC", 60}, {"CZEK", 20}, {"SMIET", 20}}},
        {"ZAKP", "Zakwas pszenny", "ZAKWASY", 0, {{"MP750", 50}, {"WODA", 50}}},
        {"MASORZ", "Masa orzechowa", "NADZIENIA", 1, {{"ORZ", 40}, {"MIOD", 20}, {"CUK", 20}, {"MARG", 20}}},
        {"NADPOW", "Nadzienie powidłowe", "NADZIENIA", 1, {{"POWS", 90}, {"CUK", 10}}},
    };
    return v;
}

// Doughs (about 100 kg each) with water and dough temperature and the slow and fast mixing.
struct DoughDef {
    const char* nazwa;
    std::vector<LineDef> skladniki;
    double temWoda, temCiasto, czasMies1, czasMies2;
};

const std::vector<DoughDef>& doughDefs() {
    static const std::vector<DoughDef> v{
        {"CIASTO ŻYTNIE NA ZAKWASIE",
         {{"MZ720", 38}, {"ZAKZ", 42}, {"WODA", 18}, {"SOL", 1.5}, {"DROZ", 0.5}}, 35, 29, 8, 2},
        {"CIASTO PSZENNE CHLEBOWE",
         {{"MP750", 58}, {"WODA", 37}, {"SOL", 1.2}, {"DROZ", 1.4}, {"POLEP", 0.4}, {"OLEJ", 2}}, 22, 27, 4, 6},
        {"CIASTO KAJZERKOWE",
         {{"MP750", 60}, {"WODA", 33.5}, {"SOL", 1.2}, {"DROZ", 2.2}, {"MARG", 1.5}, {"CUK", 0.8}, {"POLEP", 0.8}},
         18, 26, 4, 7},
        {"CIASTO PSZENNO-ŻYTNIE",
         {{"MP750", 36}, {"MZ720", 20}, {"ZAKZ", 12}, {"WODA", 29.5}, {"SOL", 1.3}, {"DROZ", 1.2}}, 28, 28, 5, 4},
        {"CIASTO DROŻDŻOWE SŁODKIE",
         {{"MP550", 52}, {"CUK", 9}, {"MARG", 9}, {"JAJM", 6}, {"MLP", 2.5}, {"DROZ", 3.2}, {"WODA", 17.5},
          {"SOL", 0.5}, {"CUKW", 0.3}},
         24, 27, 5, 8},
        {"CIASTO PĄCZKOWE",
         {{"MP550", 52}, {"JAJM", 8}, {"CUK", 6.5}, {"MARG", 6}, {"DROZ", 3.8}, {"MLP", 2.5}, {"WODA", 20.6},
          {"SOL", 0.5}, {"AROM", 0.1}},
         20, 26, 5, 9},
        {"CIASTO GRAHAMOWE",
         {{"MGRA", 56}, {"WODA", 37.5}, {"SOL", 1.2}, {"DROZ", 1.8}, {"OTR", 2.5}, {"POLEP", 1}}, 24, 27, 5, 5},
        {"CIASTO ORKISZOWE", {{"MORK", 58}, {"WODA", 38}, {"SOL", 1.2}, {"DROZ", 1.6}, {"MIOD", 1.2}}, 24, 26, 6, 3},
        {"CIASTO WIELOZIARNISTE",
         {{"MP750", 30}, {"MZ2000", 14}, {"SLON", 6}, {"LEN", 4}, {"SEZ", 3}, {"OWS", 3}, {"WODA", 37}, {"SOL", 1.3},
          {"DROZ", 1.7}},
         26, 27, 6, 4},
        {"CIASTO ŻYTNIE RAZOWE", {{"MZ2000", 44}, {"ZAKZ", 36}, {"WODA", 18}, {"SOL", 1.5}, {"KMIN", 0.5}}, 35, 30, 8, 2},
        {"CIASTO KRUCHE", {{"MP550", 48}, {"MARG", 30}, {"CUKP", 16}, {"JAJM", 5.5}, {"PROSZ", 0.5}}, 12, 16, 3, 0},
        {"CIASTO BISZKOPTOWE", {{"JAJM", 40}, {"CUK", 30}, {"MP550", 28}, {"PROSZ", 0.5}, {"CUKW", 1.5}}, 20, 22, 2, 8},
        {"CIASTO FRANCUSKIE", {{"MP650", 45}, {"MARG", 36}, {"WODA", 18}, {"SOL", 1}}, 8, 14, 4, 2},
        {"CIASTO MLECZNE",
         {{"MP550", 56}, {"MLP", 4}, {"WODA", 29}, {"MAS", 4}, {"CUK", 3.5}, {"DROZ", 2.3}, {"SOL", 1.2}}, 22, 27, 4, 7},
    };
    return v;
}

enum class Kat { Chleb, Bulka, Slodkie, Ciasto, Przekaska, Suche };

// Finished goods: the bases of the catalogue; the variants ("w folii", "kroj.", "EKO" ...) share
// their recipe. `extra` are the lines per 100 pieces (raw materials or semi-products).
struct GoodDef {
    const char* kod;
    const char* nazwa;
    Kat kat;
    int ciasto;  // index in doughDefs()
    double waga;     // grams of the finished piece (1000 for goods sold by the kilogram)
    double nawazka;  // grams of dough per piece
    double cena;     // net wholesale price
    const char* lokacja;
    bool small;      // one of the small bakery's products
    std::vector<LineDef> extra;
};

const std::vector<GoodDef>& goodDefs() {
    static const std::vector<GoodDef> v{
        {"CHZYT", "Chleb żytni na zakwasie 0,8 kg", Kat::Chleb, 0, 800, 920, 5.40, "PIECZYWO ŻYTNIE", true, {}},
        {"CHPSZ", "Chleb pszenny 0,5 kg", Kat::Chleb, 1, 500, 570, 3.20, "PIECZYWO PSZENNE", true, {}},
        {"KAJZ", "Bułka kajzerka 50 g", Kat::Bulka, 2, 50, 58, 0.45, "BUŁKI", true, {}},
        {"CHWIE", "Chleb wiejski 1 kg", Kat::Chleb, 3, 1000, 1150, 6.20, "PIECZYWO MIESZANE", true, {}},
        {"PACR", "Pączek z różą 80 g", Kat::Slodkie, 5, 80, 68, 1.85, "PĄCZKI", true,
         {{"NADROZ", 1.4}, {"TLUSZ", 0.8}, {"LUK", 0.5}}},
        {"BULZW", "Bułka zwykła 60 g", Kat::Bulka, 2, 60, 69, 0.50, "BUŁKI", true, {}},
        {"BULMAK", "Bułka z makiem 60 g", Kat::Bulka, 2, 60, 69, 0.60, "BUŁKI", true, {{"MAK", 0.6}}},
        {"DRKRU", "Drożdżówka z kruszonką 80 g", Kat::Slodkie, 4, 80, 78, 1.60, "DROŻDŻÓWKI", true, {{"KRUSZ", 1.2}}},
        {"BAGF", "Bagietka francuska 250 g", Kat::Chleb, 1, 250, 290, 2.10, "PIECZYWO PSZENNE", true, {}},
        {"CHALK", "Chałka z kruszonką 400 g", Kat::Slodkie, 4, 400, 430, 4.90, "DROŻDŻÓWKI", true, {{"KRUSZ", 4}}},
        {"CHZWK", "Chleb zwykły 0,7 kg", Kat::Chleb, 3, 700, 800, 4.20, "PIECZYWO MIESZANE", true, {}},
        {"BTART", "Bułka tarta 0,5 kg", Kat::Suche, 1, 500, 560, 3.30, "PIECZYWO SUCHE", true, {}},
        {"CHRAZ", "Chleb żytni razowy 0,5 kg", Kat::Chleb, 9, 500, 580, 4.60, "PIECZYWO ŻYTNIE", false, {}},
        {"CHBAL", "Chleb baltonowski 0,6 kg", Kat::Chleb, 1, 600, 680, 3.90, "PIECZYWO PSZENNE", false, {}},
        {"CHGRA", "Chleb graham 0,5 kg", Kat::Chleb, 6, 500, 570, 4.30, "PIECZYWO SPECJALNE", false, {}},
        {"CHORK", "Chleb orkiszowy 0,5 kg", Kat::Chleb, 7, 500, 570, 6.90, "PIECZYWO SPECJALNE", false, {}},
        {"CHWZ", "Chleb wieloziarnisty 0,5 kg", Kat::Chleb, 8, 500, 570, 5.20, "PIECZYWO SPECJALNE", false,
         {{"SLON", 1.5}}},
        {"CHSLO", "Chleb słonecznikowy 0,5 kg", Kat::Chleb, 8, 500, 570, 5.10, "PIECZYWO SPECJALNE", false,
         {{"SLON", 3}}},
        {"CHKMI", "Chleb z kminkiem 0,6 kg", Kat::Chleb, 3, 600, 690, 4.40, "PIECZYWO MIESZANE", false, {{"KMIN", 0.3}}},
        {"CHSTP", "Chleb staropolski 0,8 kg", Kat::Chleb, 3, 800, 920, 5.60, "PIECZYWO MIESZANE", false, {}},
        {"CHTOS", "Chleb tostowy 0,5 kg", Kat::Chleb, 13, 500, 560, 4.80, "PIECZYWO PSZENNE", false, {}},
        {"CHPRO", "Chleb prowansalski 0,4 kg", Kat::Chleb, 1, 400, 460, 4.20, "PIECZYWO PSZENNE", false, {}},
        {"CHRAZS", "Chleb razowy z siemieniem 0,5 kg", Kat::Chleb, 9, 500, 580, 5.30, "PIECZYWO ŻYTNIE", false,
         {{"LEN", 2}}},
        {"BULSEZ", "Bułka z sezamem 60 g", Kat::Bulka, 2, 60, 69, 0.65, "BUŁKI", false, {{"SEZ", 0.5}}},
        {"GRAH", "Bułka grahamka 70 g", Kat::Bulka, 6, 70, 80, 0.70, "BUŁKI", false, {}},
        {"BULWZ", "Bułka wieloziarnista 80 g", Kat::Bulka, 8, 80, 92, 0.95, "BUŁKI", false, {{"SLON", 0.4}}},
        {"BULML", "Bułka mleczna 50 g", Kat::Bulka, 13, 50, 57, 0.60, "BUŁKI", false, {}},
        {"ROGM", "Rogal maślany 60 g", Kat::Bulka, 13, 60, 68, 0.90, "BUŁKI", false, {{"MAS", 0.3}}},
        {"HOTD", "Bułka do hot-dogów 70 g", Kat::Bulka, 13, 70, 79, 0.70, "BUŁKI", false, {}},
        {"HAMB", "Bułka do hamburgerów 80 g", Kat::Bulka, 13, 80, 90, 0.85, "BUŁKI", false, {{"SEZ", 0.4}}},
        {"PALS", "Paluch z solą 80 g", Kat::Bulka, 2, 80, 92, 0.80, "BUŁKI", false, {{"SOL", 0.3}}},
        {"BULORK", "Bułka orkiszowa 70 g", Kat::Bulka, 7, 70, 80, 1.10, "BUŁKI", false, {}},
        {"PACB", "Pączek z budyniem 80 g", Kat::Slodkie, 5, 80, 68, 1.85, "PĄCZKI", false,
         {{"NADBUD", 1.4}, {"TLUSZ", 0.8}, {"CUKP", 0.3}}},
        {"PACP", "Pączek z powidłami 80 g", Kat::Slodkie, 5, 80, 68, 1.80, "PĄCZKI", false,
         {{"NADPOW", 1.4}, {"TLUSZ", 0.8}, {"LUK", 0.5}}},
        {"PACC", "Pączek z kremem czekoladowym 90 g", Kat::Slodkie, 5, 90, 74, 2.20, "PĄCZKI", false,
         {{"KREMCZ", 1.8}, {"TLUSZ", 0.8}, {"CZEK", 0.4}}},
        {"OPON", "Oponka z lukrem 60 g", Kat::Slodkie, 5, 60, 60, 1.30, "PĄCZKI", false, {{"TLUSZ", 0.7}, {"LUK", 0.6}}},
        {"DRSER", "Drożdżówka z serem 90 g", Kat::Slodkie, 4, 90, 70, 1.90, "DROŻDŻÓWKI", false, {{"MASSER", 2.5}}},
        {"DRJAB", "Drożdżówka z jabłkiem 90 g", Kat::Slodkie, 4, 90, 70, 1.80, "DROŻDŻÓWKI", false,
         {{"NADJAB", 2.5}}},
        {"DRMAK", "Drożdżówka z makiem 90 g", Kat::Slodkie, 4, 90, 70, 1.90, "DROŻDŻÓWKI", false, {{"MASMAK", 2.4}}},
        {"DRTRU", "Drożdżówka z dżemem truskawkowym 90 g", Kat::Slodkie, 4, 90, 72, 1.80, "DROŻDŻÓWKI", false,
         {{"DZEMT", 2}}},
        {"BSRODZ", "Bułka słodka z rodzynkami 80 g", Kat::Slodkie, 4, 80, 80, 1.30, "DROŻDŻÓWKI", false,
         {{"RODZ", 0.8}}},
        {"CYNAM", "Cynamonka 90 g", Kat::Slodkie, 4, 90, 82, 1.70, "DROŻDŻÓWKI", false, {{"CYN", 0.1}, {"CUK", 0.8}}},
        {"STRMAK", "Strucla z makiem 0,5 kg", Kat::Slodkie, 4, 500, 300, 9.80, "DROŻDŻÓWKI", false, {{"MASMAK", 24}}},
        {"ROGFR", "Rogalik francuski z marmoladą 70 g", Kat::Slodkie, 12, 70, 62, 1.40, "CIASTKA", false,
         {{"MARM", 1.2}}},
        {"FRJAB", "Francuskie z jabłkiem 100 g", Kat::Slodkie, 12, 100, 70, 2.10, "CIASTKA", false, {{"NADJAB", 3.5}}},
        {"CDRSL", "Placek drożdżowy ze śliwkami", Kat::Ciasto, 4, 1000, 650, 24.00, "CIASTA", false,
         {{"POWS", 20}, {"KRUSZ", 15}}},
        {"SERN", "Sernik krakowski", Kat::Ciasto, 10, 1000, 300, 36.00, "CIASTA", false, {{"MASSER", 70}}},
        {"MAKOW", "Makowiec zawijany", Kat::Ciasto, 4, 1000, 520, 34.00, "CIASTA", false, {{"MASMAK", 50}}},
        {"SZARL", "Szarlotka", Kat::Ciasto, 10, 1000, 420, 28.00, "CIASTA", false, {{"NADJAB", 60}}},
        {"BABP", "Babka piaskowa 0,4 kg", Kat::Slodkie, 11, 400, 440, 9.50, "CIASTA", false, {}},
        {"BISZ", "Biszkopt tortowy 0,5 kg", Kat::Slodkie, 11, 500, 560, 8.90, "CIASTA", false, {}},
        {"KEKS", "Keks bakaliowy 0,5 kg", Kat::Slodkie, 11, 500, 400, 14.50, "CIASTA", false,
         {{"RODZ", 6}, {"SKOR", 4}, {"ORZ", 3}}},
        {"PIERN", "Piernik z miodem 0,5 kg", Kat::Slodkie, 11, 500, 470, 12.80, "CIASTA", false,
         {{"MIOD", 5}, {"CYN", 0.3}}},
        {"MURZ", "Murzynek 0,5 kg", Kat::Slodkie, 11, 500, 490, 11.20, "CIASTA", false, {{"KAK", 2}}},
        {"ROLB", "Rolada biszkoptowa z kremem 0,4 kg", Kat::Slodkie, 11, 400, 260, 13.50, "CIASTA", false,
         {{"KREMCZ", 14}}},
        {"CKRM", "Ciastka kruche z marmoladą 0,25 kg", Kat::Slodkie, 10, 250, 240, 7.40, "CIASTKA", false,
         {{"MARM", 3}}},
        {"COWS", "Ciastka owsiane 0,2 kg", Kat::Slodkie, 10, 200, 150, 6.20, "CIASTKA", false, {{"OWS", 6}}},
        {"FAWOR", "Faworki 0,2 kg", Kat::Slodkie, 10, 200, 210, 6.90, "CIASTKA", false, {{"TLUSZ", 4}, {"CUKP", 1.5}}},
        {"MASZ", "Ciasto orzechowe z miodem", Kat::Ciasto, 11, 1000, 600, 42.00, "CIASTA", false, {{"MASORZ", 40}}},
        {"PIZZ", "Pizzerka z pieczarkami 120 g", Kat::Przekaska, 2, 120, 80, 2.60, "PRZEKĄSKI", false,
         {{"SERZ", 3}, {"PIECZ", 3}}},
        {"BPAR", "Bułka z parówką 110 g", Kat::Przekaska, 13, 110, 75, 2.40, "PRZEKĄSKI", false, {{"PAR", 4}}},
        {"BANIA", "Bułka z zakwasem pszennym 80 g", Kat::Bulka, 1, 80, 90, 0.95, "BUŁKI", false, {{"ZAKP", 1.5}}},
    };
    return v;
}

struct ItemDef {
    const char* kod;
    const char* nazwa;
    const char* jm;
    const char* sww;
    double cena;  // net purchase price
    const char* lokacja;
};

const std::vector<ItemDef>& packagingDefs() {
    static const std::vector<ItemDef> v{
        {"SKRZ", "Skrzynka plastikowa 60x40 (zwrotna)", "szt", "22.22.19.0", 18.00, "OPAKOWANIA ZWROTNE"},
        {"WORF", "Worek foliowy na chleb 25x45", "szt", "22.22.11.0", 0.06, "OPAKOWANIA"},
        {"TORP", "Torebka papierowa na pieczywo", "szt", "17.29.19.0", 0.09, "OPAKOWANIA"},
        {"TACKA", "Tacka tekturowa na ciasto", "szt", "17.21.15.0", 0.35, "OPAKOWANIA"},
        {"PUDT", "Pudełko na tort 30x30", "szt", "17.21.15.0", 1.90, "OPAKOWANIA"},
        {"FOLS", "Folia spożywcza stretch 300 m", "szt", "22.21.30.0", 24.00, "OPAKOWANIA"},
        {"KOSZ", "Kosz wiklinowy na pieczywo (zwrotny)", "szt", "16.29.25.0", 35.00, "OPAKOWANIA ZWROTNE"},
        {"TORN", "Torba foliowa z nadrukiem", "szt", "22.22.11.0", 0.22, "OPAKOWANIA"},
    };
    return v;
}

const std::vector<ItemDef>& goodsForResaleDefs() {
    static const std::vector<ItemDef> v{
        {"MASLO", "Masło extra 82% 200 g", "szt", "10.51.30.0", 6.20, "NABIAŁ"},
        {"MLEKO", "Mleko 3,2% 1 l", "szt", "10.51.11.0", 2.90, "NABIAŁ"},
        {"JOGN", "Jogurt naturalny 400 g", "szt", "10.51.52.0", 2.70, "NABIAŁ"},
        {"SERW", "Serek wiejski 200 g", "szt", "10.51.40.0", 2.50, "NABIAŁ"},
        {"JAJA10", "Jaja kurze L 10 szt.", "opak", "01.47.21.0", 7.80, "NABIAŁ"},
        {"SOKJ", "Sok jabłkowy 1 l", "szt", "10.32.17.0", 3.40, "NAPOJE"},
        {"WODAM", "Woda mineralna niegazowana 1,5 l", "szt", "11.07.11.0", 1.30, "NAPOJE"},
        {"NAPG", "Napój gazowany cola 0,5 l", "szt", "11.07.19.0", 2.60, "NAPOJE"},
        {"KAWA", "Kawa mielona 250 g", "szt", "10.83.11.0", 11.90, "KAWA I HERBATA"},
        {"HERB", "Herbata czarna ekspresowa 100 szt.", "opak", "10.83.13.0", 9.50, "KAWA I HERBATA"},
        {"MIODS", "Miód wielokwiatowy 400 g", "szt", "01.49.26.0", 14.50, "SPOŻYWCZE"},
        {"DZEMS", "Dżem truskawkowy 280 g", "szt", "10.39.22.0", 4.60, "SPOŻYWCZE"},
        {"KREMS", "Krem czekoladowo-orzechowy 350 g", "szt", "10.82.22.0", 9.90, "SPOŻYWCZE"},
        {"BATON", "Baton czekoladowy 50 g", "szt", "10.82.22.0", 1.70, "SPOŻYWCZE"},
        {"SOKP", "Sok pomarańczowy 1 l", "szt", "10.32.17.0", 4.10, "NAPOJE"},
    };
    return v;
}

// The places the bakery's vans go to.
struct TownDef {
    const char* miasto;
    const char* kod;
    const char* trasa;  // the town on a route name (capitals, short)
};

const std::vector<TownDef>& townDefs() {
    static const std::vector<TownDef> v{
        {"Września", "62-300", "WRZEŚNIA"},       {"Miłosław", "62-320", "MIŁOSŁAW"},
        {"Nekla", "62-330", "NEKLA"},             {"Pyzdry", "62-310", "PYZDRY"},
        {"Kołaczkowo", "62-306", "KOŁACZKOWO"},   {"Słupca", "62-400", "SŁUPCA"},
        {"Środa Wielkopolska", "63-000", "ŚRODA WLKP."}, {"Gniezno", "62-200", "GNIEZNO"},
        {"Witkowo", "62-230", "WITKOWO"},         {"Czerniejewo", "62-250", "CZERNIEJEWO"},
        {"Zagórów", "62-410", "ZAGÓRÓW"},         {"Strzałkowo", "62-420", "STRZAŁKOWO"},
        {"Kostrzyn", "62-025", "KOSTRZYN"},       {"Nowe Miasto nad Wartą", "63-040", "NOWE MIASTO"},
        {"Jarocin", "63-200", "JAROCIN"},         {"Żerków", "63-210", "ŻERKÓW"},
    };
    return v;
}

const std::vector<const char*>& districts() {
    static const std::vector<const char*> v{"CENTRUM", "OSIEDLA", "PÓŁNOC", "POŁUDNIE", "WSCHÓD", "ZACHÓD"};
    return v;
}

const std::vector<const char*>& streets() {
    static const std::vector<const char*> v{
        "ul. Kościuszki", "ul. Słowackiego", "ul. Mickiewicza", "ul. Poznańska", "ul. Kolejowa", "ul. Polna",
        "ul. Kwiatowa", "ul. Szkolna", "ul. Ogrodowa", "ul. Lipowa", "ul. Dworcowa", "ul. Wrocławska",
        "Rynek", "ul. Kościelna", "ul. Sportowa", "ul. Leśna", "os. Kasprowicza", "ul. Gnieźnieńska",
        "ul. Warszawska", "ul. 3 Maja", "ul. Piastowska", "ul. Chrobrego", "ul. Jana Pawła II", "ul. Ogrodowa",
        "ul. Fabryczna", "ul. Zielona", "ul. Słoneczna", "ul. Krótka", "ul. Długa", "ul. Wiosenna"};
    return v;
}

const std::vector<const char*>& maleNames() {
    static const std::vector<const char*> v{"Jan", "Piotr", "Krzysztof", "Andrzej", "Tomasz", "Paweł", "Marcin",
                                            "Michał", "Grzegorz", "Józef", "Marek", "Adam", "Łukasz", "Zbigniew",
                                            "Ryszard", "Dariusz", "Jacek", "Wojciech", "Mariusz", "Sławomir"};
    return v;
}

const std::vector<const char*>& femaleNames() {
    static const std::vector<const char*> v{"Anna", "Maria", "Katarzyna", "Małgorzata", "Agnieszka", "Barbara",
                                            "Ewa", "Krystyna", "Elżbieta", "Joanna", "Magdalena", "Monika",
                                            "Zofia", "Teresa", "Danuta", "Beata", "Jadwiga", "Halina", "Renata",
                                            "Dorota"};
    return v;
}

// Surnames in their masculine form; -ski, -cki and -dzki take -ska, -cka, -dzka for a woman.
const std::vector<const char*>& surnames() {
    static const std::vector<const char*> v{
        "Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski", "Zieliński",
        "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur", "Kwiatkowski", "Krawczyk",
        "Piotrowski", "Grabowski", "Nowakowski", "Pawłowski", "Michalski", "Adamczyk", "Dudek", "Zając",
        "Wieczorek", "Jabłoński", "Król", "Majewski", "Olszewski", "Jaworski", "Walczak", "Górski", "Rutkowski",
        "Michalak", "Sikora", "Ostrowski", "Baran", "Duda", "Szewczyk", "Tomaszewski"};
    return v;
}

const std::vector<const char*>& shopNames() {
    static const std::vector<const char*> v{
        "Pod Lipami", "Jagódka", "Na Rogu", "Pod Kasztanami", "U Basi", "Złoty Kłos", "Promyk", "Słoneczko",
        "Koszyczek", "Pod Topolami", "Przy Rynku", "Świeżynka", "Wrzos", "Kubuś", "Agatka", "Pod Dębem",
        "Sezamek", "Rodzinny", "Bartuś", "Tęcza", "Zielony Zakątek", "Zbożowy", "Malinka", "Pod Arkadami",
        "Pod Wierzbą", "Bratek", "Sąsiad", "Oaza", "Pod Zegarem", "Smakosz", "Kamyk", "U Zosi", "Pod Jabłonią",
        "Pod Platanami", "Dar", "Kłosek", "Wiosenka", "Przystanek", "Jutrzenka", "Krokus"};
    return v;
}

// Kinds of customers: the first name line, how many products they order, how much of each,
// and on which days they are open (Monday first).
struct CustomerType {
    const char* prefix;    // "Sklep Spożywczy" ...
    const char* kod;       // two letters of the code
    int minLines, maxLines;
    double skala;
    double weight;         // how common the type is
    bool named;            // the name line carries a shop name in quotes
    bool sweet;            // orders mostly confectionery
    bool chain;            // may belong to a chain of shops
    std::array<bool, 7> open;
    double sundayChance;   // for shops closed on Sunday: the share open anyway
    double mondayClosed;   // the share closed on Monday
};

const std::vector<CustomerType>& customerTypes() {
    static const std::vector<CustomerType> v{
        {"Sklep Spożywczy", "SS", 6, 18, 1.0, 30, true, false, true, {true, true, true, true, true, true, false}, 0.2, 0},
        {"Delikatesy", "DL", 10, 24, 1.3, 10, true, false, true, {true, true, true, true, true, true, false}, 0.4, 0},
        {"Market", "MK", 15, 32, 2.4, 6, true, false, true, {true, true, true, true, true, true, false}, 0.6, 0},
        {"Sklep Wielobranżowy", "SW", 5, 14, 0.8, 10, true, false, true, {true, true, true, true, true, true, false}, 0.1, 0},
        {"Kawiarnia", "KW", 3, 8, 0.5, 5, true, true, false, {true, true, true, true, true, true, true}, 1, 0.5},
        {"Restauracja", "RS", 2, 5, 0.7, 5, true, false, false, {true, true, true, true, true, true, true}, 1, 0.5},
        {"Hotel", "HT", 4, 10, 1.2, 3, true, false, false, {true, true, true, true, true, true, true}, 1, 0},
        {"Stołówka Szkoły Podstawowej nr", "SP", 2, 5, 1.0, 4, false, false, false,
         {true, true, true, true, true, false, false}, 0, 0},
        {"Przedszkole Samorządowe nr", "PS", 2, 4, 0.7, 3, false, false, false,
         {true, true, true, true, true, false, false}, 0, 0},
        {"Stacja Paliw", "ST", 3, 8, 0.5, 4, true, false, false, {true, true, true, true, true, true, true}, 1, 0},
        {"Bar Mleczny", "BM", 2, 5, 0.8, 3, true, false, false, {true, true, true, true, true, true, false}, 0, 0},
        {"Kiosk Spożywczy", "KS", 2, 5, 0.3, 5, true, false, false, {true, true, true, true, true, true, false}, 0.3, 0},
        {"Dom Pomocy Społecznej", "DP", 2, 4, 1.5, 2, false, false, false, {true, true, true, true, true, true, true}, 1, 0},
    };
    return v;
}

const std::vector<const char*>& remarks() {
    static const std::vector<const char*> v{
        "Dostawa do godz. 6:00",      "Towar zostawić na zapleczu", "Klucz do zaplecza u kierowcy",
        "Zwroty tylko w poniedziałki", "Wjazd od podwórza",         "W niedziele nieczynne",
        "Rozładunek od strony rampy",  "Faktura zbiorcza co tydzień", "Pieczywo krojone na miejscu"};
    return v;
}

struct BankDef {
    const char* bkod;
    const char* bnazwa;
    const char* rozliczeniowy;  // eight digits of the bank's branch
};

const std::vector<BankDef>& bankDefs() {
    static const std::vector<BankDef> v{
        {"PKO", "PKO Bank Polski S.A.", "10204027"},
        {"BS", "Bank Spółdzielczy we Wrześni", "90660004"},
        {"PEKAO", "Bank Pekao S.A.", "12401444"},
        {"ING", "ING Bank Śląski S.A.", "10501461"},
        {"MBANK", "mBank S.A.", "11402004"},
        {"SANT", "Santander Bank Polska S.A.", "10903066"},
    };
    return v;
}

const std::vector<const char*>& vans() {
    static const std::vector<const char*> v{"Renault Master", "Fiat Ducato", "Iveco Daily", "Mercedes Sprinter",
                                            "Volkswagen Crafter", "Ford Transit", "Peugeot Boxer", "Opel Movano"};
    return v;
}

// ---- helpers ---------------------------------------------------------------------------------------

QString asciiUpper(const QString& s) {
    static const QString from = u("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
    static const QString to = QStringLiteral("ACELNOSZZacelnoszz");
    QString out;
    for (QChar c : s) {
        const qsizetype i = from.indexOf(c);
        out += i >= 0 ? to.at(i) : c;
    }
    return out.toUpper();
}

QString digits(Rng& r, int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1Char(static_cast<char>('0' + r.below(10)));
    return s;
}

// A tax number with a valid check digit, written 123-456-78-90.
QString nip(Rng& r) {
    static const int w[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    for (;;) {
        QString d = QString::number(r.between(1, 9)) + digits(r, 8);
        int sum = 0;
        for (int i = 0; i < 9; ++i) sum += (d.at(i).unicode() - '0') * w[i];
        if (sum % 11 == 10) continue;
        d += QString::number(sum % 11);
        return d.left(3) + QLatin1Char('-') + d.mid(3, 3) + QLatin1Char('-') + d.mid(6, 2) + QLatin1Char('-') + d.mid(8, 2);
    }
}

// A statistical number (9 digits) with a valid check digit.
QString regon(Rng& r) {
    static const int w[] = {8, 9, 2, 3, 4, 5, 6, 7};
    QString d = QString::number(r.between(1, 9)) + digits(r, 7);
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += (d.at(i).unicode() - '0') * w[i];
    return d + QString::number(sum % 11 % 10);
}

// A Polish account number (NRB) with valid check digits, in groups of four.
QString account(Rng& r, const char* branch) {
    const QString bban = QString::fromLatin1(branch) + digits(r, 16);
    // IBAN check: BBAN + "PL" (25 21) + "00", mod 97, taken piecewise.
    const QString n = bban + QStringLiteral("252100");
    int mod = 0;
    for (QChar c : n) mod = (mod * 10 + (c.unicode() - '0')) % 97;
    const QString nrb = QStringLiteral("%1").arg(98 - mod, 2, 10, QLatin1Char('0')) + bban;
    QString out = nrb.left(2);
    for (int i = 2; i < nrb.size(); i += 4) out += QLatin1Char(' ') + nrb.mid(i, 4);
    return out;
}

QString landline(Rng& r) {
    return QStringLiteral("61 4%1 %2 %3").arg(digits(r, 2), digits(r, 2), digits(r, 2));
}

QString mobile(Rng& r) {
    static const char* prefixes[] = {"501", "502", "505", "600", "601", "602", "605", "660", "661", "691", "693",
                                     "697", "721", "724", "784", "792"};
    return QString::fromLatin1(prefixes[r.below(16)]) + QLatin1Char(' ') + digits(r, 3) + QLatin1Char(' ') +
           digits(r, 3);
}

// An EAN-13 of a Polish producer (590) with its check digit.
QString ean13(Rng& r) {
    const QString d = QStringLiteral("590") + digits(r, 9);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (d.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return d + QString::number((10 - sum % 10) % 10);
}

struct Person {
    QString imie, nazwisko;
    QString full() const { return imie + QLatin1Char(' ') + nazwisko; }
};

Person person(Rng& r) {
    const bool woman = r.chance(0.5);
    Person p;
    p.imie = u(woman ? r.pick(femaleNames()) : r.pick(maleNames()));
    p.nazwisko = u(r.pick(surnames()));
    if (woman && (p.nazwisko.endsWith(QLatin1String("ski")) || p.nazwisko.endsWith(QLatin1String("cki"))))
        p.nazwisko = p.nazwisko.left(p.nazwisko.size() - 1) + QLatin1Char('a');
    return p;
}

QString address(Rng& r) {
    QString s = u(r.pick(streets()));
    s += QLatin1Char(' ') + QString::number(r.between(1, 120));
    if (r.chance(0.25)) s += QLatin1Char('/') + QString::number(r.between(1, 12));
    return s;
}

QString fit(const QString& s, int width) { return s.left(width); }

double money(double v) { return shell::Zaokraglij(v, 2); }

// ---- the generator -------------------------------------------------------------------------------------

constexpr int kAll = 1 << 20;

// How many of each the bakery has.
struct Sizes {
    int wyroby, kontrahenci, sklepy, dostawcy, sieci, surowce, polprodukty, opakowania, towary;
    int trasyKurs1, trasyKurs2, trasyKurs3, handlowcy;
};

Sizes sizesOf(DemoSize s) {
    switch (s) {
    case DemoSize::Small: return {12, 20, 2, 2, 0, 12, 3, 2, 1, 3, 1, 1, 1};
    // kAll: every entry of the reference list.
    case DemoSize::Medium: return {150, 300, 8, 10, 2, kAll, kAll, kAll, kAll, 12, 4, 2, 4};
    case DemoSize::Large: return {600, 1200, 30, 25, 6, kAll, kAll, kAll, kAll, 30, 10, 5, 10};
    }
    return {};
}

struct Product {
    QString indeks;
    QChar rodzaj;
    QString tkod, nazwa, jm, gr_pod;
    double cenaZak = 0;
    double cenaSp = 0;
    double cenaNs = 0;
    Kat kat = Kat::Chleb;
    double popularity = 0;  // finished goods: the weight of ordering it
    double waga = 0;
    int zaokragl = 0;
};

struct Contractor {
    qint64 numer = 0;
    QString kkod, nazwa1, nazwa2;
    bool own = false, supplier = false, head = false, active = true;
    int chain = -1;           // index of the chain whose head pays, -1 none
    const CustomerType* type = nullptr;
    int area = 0;
    double rabat = 0;
    std::array<bool, 7> open{};
    std::array<int, 6> trasa{};  // route of each course, 0 none
    QString dd;
};

struct OrderLine {
    int product;                  // index in products
    std::array<double, 6> ilosc;  // the base quantity of each course (0: not ordered)
};

class Generator {
public:
    Generator(const DemoOptions& o) : o_(o), r_(o.seed), size_(sizesOf(o.size)) {
        date_ = o.dataTras.isValid() ? o.dataTras
                : (o.rok == 0 || o.rok == QDate::currentDate().year()) ? QDate::currentDate()
                                                                       : QDate(o.rok, 1, 2);
        rok_ = o.rok != 0 ? o.rok : date_.year();
    }

    DemoSummary run() {
        // Checked under the write lock: two fills of one database cannot both pass.
        store::Transaction tx;
        refuseFilled();
        numbering();
        configuration();
        pkwiu();
        materials();
        semiProducts();
        doughs();
        finishedGoods();
        packagingAndGoods();
        writeProducts();
        banks();
        people();
        routes();
        contractors();
        salesmen();
        baseOrders();
        specialPrices();
        productCodes();
        orders();
        counters();
        tx.commit();
        return sum_;
    }

private:
    // ---- refusal, numbering, configuration ----

    void refuseFilled() {
        for (const QString& t : demoTables())
            if (store::scalar(QStringLiteral("SELECT 1 FROM tarn.\"%1\" LIMIT 1").arg(t)).isValid())
                throw store::DbError(kDemoNotEmptyMessage.arg(t));
    }

    void numbering() {
        if (store::scalar(QStringLiteral("SELECT COUNT(*) FROM tarn.numery")).toInt() > 0) return;
        // The counters a new company starts with; the generated keys move them on at the end.
        store::exec(QStringLiteral(
                        "INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, kierowca, "
                        "koszt, receptura, ciasto, dowod, sygnatura, fa, korekta, prd, ww, protokol, zakup, kp, kw, "
                        "bp, bw, transakcja, rok) VALUES (10001, 20001, 30001, 40001, 50001, 60001, 70001, 80001, "
                        "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, :rok)"),
                    {{QStringLiteral(":rok"), QString::number(rok_)}});
    }

    qint64 counter(const char* column) {
        const qint64 v = store::scalar(QStringLiteral("SELECT %1 FROM tarn.numery ORDER BY rowid LIMIT 1")
                                           .arg(QLatin1String(column)))
                             .toLongLong();
        return v < 1 ? 1 : v;
    }

    void configuration() {
        firma_ = o_.nazwaFirmy.trimmed().isEmpty() ? u("Piekarnia-Cukiernia „ROGAL” Sp. z o.o.") : o_.nazwaFirmy.trimmed();
        Rng local(o_.seed ^ 0x5eedU);
        bakeryNip_ = nip(local);
        if (store::hasKonfig()) {
            // The demo's VAT codes are 8 % and 23 %, and its orders carry routes.
            store::exec(QStringLiteral("UPDATE tarn.konfig SET trasy = 1, vvat = 1"));
            return;
        }
        store::Konfig k = store::defaultKonfig();
        const auto set = [&k](const char* c, const QVariant& v) { k.set(QString::fromLatin1(c), v); };
        set("trasy", 1);
        set("vvat", 1);
        set("firma1", fit(firma_, 60));
        set("firma2", u("ul. Piekarska 12"));
        set("firma3", u("62-300 Września"));
        set("firma4", QStringLiteral("NIP: ") + bakeryNip_);
        set("firma5", u("tel. 61 436 12 00, fax 61 436 12 01"));
        set("firma6", u("piekarnia@rogal-demo.pl"));
        set("miasto", u("Września"));
        set("fatekst", u("Dziękujemy za terminową zapłatę."));
        set("kkn", QStringLiteral("201"));
        set("kkz", QStringLiteral("202"));
        set("swg", QStringLiteral("702-1"));
        set("sm", QStringLiteral("731-1"));
        set("zm", QStringLiteral("301-1"));
        set("so", QStringLiteral("731-2"));
        set("zo", QStringLiteral("301-2"));
        set("st", QStringLiteral("732-1"));
        set("zt", QStringLiteral("330-1"));
        store::saveKonfig(k);
    }

    void pkwiu() {
        Inserter ins(store::Alias::Tarn, "pkwiu", {QStringLiteral("pkwiu"), QStringLiteral("vat"), QStringLiteral("opis")});
        for (const PkwiuDef& d : pkwiuDefs())
            ins.add(QVariantList{QString::fromLatin1(d.sww), QString::fromLatin1(d.vat), u(d.opis)});
    }

    // ---- products ----

    QString nextIndeks(qint64& n) { return QStringLiteral("%1").arg(n++, 5, 10, QLatin1Char('0')); }

    int addProduct(Product p, QVariantMap row) {
        if (codes_.contains(p.tkod)) throw store::DbError(QStringLiteral("Powtórzony skrót towaru %1").arg(p.tkod));
        // Documents, recipes and the stock ledger find a product by its index alone: counters of
        // kinds whose ranges overlap are refused rather than giving two products one index.
        if (indexes_.contains(p.indeks))
            throw store::DbError(u("Liczniki asortymentu w tabeli numery nakładają się (indeks %1 wystąpiłby dwa "
                                   "razy) - popraw numerację !!!")
                                     .arg(p.indeks));
        codes_.insert(p.tkod);
        indexes_.insert(p.indeks);
        const auto set = [&row](const char* c, const QVariant& v) { row.insert(QString::fromLatin1(c), v); };
        set("indeks", p.indeks);
        set("rodzaj", QString(p.rodzaj));
        set("tkod", p.tkod);
        set("nazwa", p.nazwa);
        set("jm", p.jm);
        set("jm_z", p.jm);
        set("ile_jm", 1.0);
        set("zaokragl", p.zaokragl);
        set("gr_pod", p.gr_pod);
        set("stan", 0.0);
        if (!row.contains(QStringLiteral("gatunek"))) set("gatunek", 0);
        if (p.rodzaj == QLatin1Char('G')) set("zwrot", 0.0);
        const int i = static_cast<int>(products_.size());
        byCode_.insert(p.tkod, i);
        products_.push_back(std::move(p));
        rows_.push_back(std::move(row));
        return i;
    }

    int materialCount() const {
        return std::min(size_.surowce, static_cast<int>(materialDefs().size()));
    }

    void materials() {
        qint64 n = counter("surowiec");
        int station = 0;
        for (int i = 0; i < materialCount(); ++i) {
            const MaterialDef& d = materialDefs()[static_cast<size_t>(i)];
            Product p;
            p.indeks = nextIndeks(n);
            p.rodzaj = QLatin1Char('S');
            p.tkod = QString::fromLatin1(d.kod);
            p.nazwa = u(d.nazwa);
            p.jm = QString::fromLatin1(d.jm);
            p.gr_pod = vatOf(d.sww);
            p.zaokragl = p.jm == QLatin1String("szt") ? 0 : 3;
            p.cenaZak = d.cena;
            const double marza = 10;
            p.cenaSp = catalog::netFromMargin(d.cena, marza);
            QVariantMap row{{QStringLiteral("sww"), QString::fromLatin1(d.sww)},
                            {QStringLiteral("stany"), QStringLiteral("TAK")},
                            {QStringLiteral("cena_zak"), d.cena},
                            {QStringLiteral("marza"), marza},
                            {QStringLiteral("cena_sp"), p.cenaSp},
                            {QStringLiteral("lokacja"), u(d.lokacja)},
                            {QStringLiteral("tks"), QStringLiteral("731-1")},
                            {QStringLiteral("tkz"), QStringLiteral("301-1")}};
            if (d.dozowany) {
                row.insert(QStringLiteral("stacja1"), ++station);
                row.insert(QStringLiteral("stacja2"), 1);
                row.insert(QStringLiteral("tol_doz"), p.jm == QLatin1String("l") ? 1 : 2);
            }
            addProduct(std::move(p), row);
            ++sum_.surowce;
        }
    }

    // Whether an ingredient exists in this bakery (the small one has a few raw materials only:
    // the lines of the others are left out of its doughs and recipes).
    bool has(const char* kod) const { return byCode_.contains(QString::fromLatin1(kod)); }

    // A recipe line of an ingredient.
    struct Line {
        int product;
        double ilosc;
        bool dough;
    };

    struct Recipe {
        qint64 numer = 0;
        QString nazwa;
        bool finished = true;
        double waga = 0, nawazka = 0;
        int dough = -1;  // index in doughs_
        std::vector<Line> lines;
        qint64 wskaznik = 0;
        double wagaC = 0;
        Kat kat = Kat::Chleb;
    };

    struct Dough {
        qint64 id = 0;
        QString nazwa;
        std::vector<Line> lines;
        double waga = 0;
        const DoughDef* def = nullptr;
    };

    std::vector<Line> linesOf(const std::vector<LineDef>& defs, bool dough) const {
        std::vector<Line> out;
        for (const LineDef& l : defs)
            if (has(l.kod)) out.push_back({byCode_.value(QString::fromLatin1(l.kod)), l.ilosc, dough});
        return out;
    }

    static qint64 piecesOf(double wagaC, double nawazka) {
        if (!(nawazka > 0)) return 0;
        const double v = wagaC / (nawazka / 1000.0);
        // Halves to the even number, as the recipe form computes it.
        const double f = std::floor(v);
        const double d = v - f;
        const double r = d > 0.5 ? f + 1 : d < 0.5 ? f : (std::fmod(f, 2.0) == 0.0 ? f : f + 1);
        return static_cast<qint64>(r);
    }

    // The material price of one piece: dough lines per wskaznik, the others per ile_dod (100).
    double materialPrice(const Recipe& rec) const {
        double sum = 0;
        for (const Line& l : rec.lines) {
            const double divisor = l.dough ? static_cast<double>(rec.wskaznik) : 100.0;
            if (divisor > 0) sum += l.ilosc / divisor * products_[static_cast<size_t>(l.product)].cenaZak;
        }
        return sum;
    }

    void semiProducts() {
        qint64 n = counter("polprodukt");
        recipeNo_ = counter("receptura");
        const int count = std::min(size_.polprodukty, static_cast<int>(semiDefs().size()));
        for (int i = 0; i < count; ++i) {
            const SemiDef& d = semiDefs()[static_cast<size_t>(i)];
            Recipe rec;
            rec.numer = recipeNo_++;
            rec.nazwa = u(d.nazwa);
            rec.finished = false;
            rec.waga = 1000;
            rec.nawazka = 1000;  // made and used by the kilogram: the pieces are kilograms
            rec.lines = linesOf(d.skladniki, true);
            for (const Line& l : rec.lines) rec.wagaC += l.ilosc;
            rec.wskaznik = piecesOf(rec.wagaC, rec.nawazka);
            Product p;
            p.indeks = nextIndeks(n);
            p.rodzaj = QLatin1Char('P');
            p.tkod = QString::fromLatin1(d.kod);
            p.nazwa = rec.nazwa;
            p.jm = QStringLiteral("kg");
            p.gr_pod = vatOf("10.89.19.0");
            p.zaokragl = 3;
            p.cenaZak = materialPrice(rec);
            p.cenaSp = money(p.cenaZak);
            QVariantMap row{{QStringLiteral("sww"), QStringLiteral("10.89.19.0")},
                            {QStringLiteral("gatunek"), d.gatunek},
                            {QStringLiteral("stany"), QStringLiteral("NIE")},
                            {QStringLiteral("cena_zak"), p.cenaZak},
                            {QStringLiteral("marza"), 0.0},
                            {QStringLiteral("cena_sp"), p.cenaSp},
                            {QStringLiteral("cena_b"), catalog::grossFromNet(p.cenaSp, p.gr_pod)},
                            {QStringLiteral("waga"), 1000.0},
                            {QStringLiteral("nr_rec"), rec.numer},
                            {QStringLiteral("nzw_rec"), rec.nazwa},
                            {QStringLiteral("lokacja"), u(d.lokacja)}};
            addProduct(std::move(p), row);
            recipes_.push_back(std::move(rec));
            ++sum_.polprodukty;
        }
    }

    // The finished goods of this size: every base, or the small bakery's few.
    std::vector<const GoodDef*> baseGoods() const {
        std::vector<const GoodDef*> out;
        for (const GoodDef& g : goodDefs())
            if (o_.size != DemoSize::Small || g.small) out.push_back(&g);
        return out;
    }

    // The doughs the finished goods of this size are made of.
    void doughs() {
        qint64 id = counter("ciasto");
        std::vector<bool> used(doughDefs().size(), false);
        for (const GoodDef* g : baseGoods()) used[static_cast<size_t>(g->ciasto)] = true;
        doughIndex_.assign(doughDefs().size(), -1);
        for (size_t i = 0; i < doughDefs().size(); ++i) {
            if (!used[i]) continue;
            const DoughDef& d = doughDefs()[i];
            Dough dough;
            dough.id = id++;
            dough.nazwa = u(d.nazwa);
            dough.lines = linesOf(d.skladniki, true);
            for (const Line& l : dough.lines) dough.waga += l.ilosc;
            dough.def = &d;
            doughIndex_[i] = static_cast<int>(doughs_.size());
            doughs_.push_back(std::move(dough));
        }
    }

    static double priceFactor(const QString& variant) {
        static const std::map<QString, double> f{
            {QStringLiteral("kroj."), 1.05},      {QStringLiteral("w folii"), 1.04},
            {QStringLiteral("EKO"), 1.30},        {QStringLiteral("PREMIUM"), 1.20},
            {QStringLiteral("do dopieku"), 0.90}, {QStringLiteral("HoReCa"), 0.93},
            {u("bez konserwantów"), 1.10}};
        double factor = 1;
        for (auto it = f.cbegin(); it != f.cend(); ++it)
            if (variant.contains(it->first)) factor *= it->second;
        return factor;
    }

    // The variants of a base product by its category: single words, then pairs.
    static std::vector<QString> variantsOf(Kat k) {
        std::vector<QString> single;
        switch (k) {
        case Kat::Chleb:
            single = {QStringLiteral("kroj."), QStringLiteral("w folii"), QStringLiteral("EKO"), QStringLiteral("PREMIUM"),
                      QStringLiteral("do dopieku"), QStringLiteral("HoReCa"), u("bez konserwantów")};
            break;
        case Kat::Bulka:
            single = {QStringLiteral("w folii"), QStringLiteral("do dopieku"), QStringLiteral("EKO"),
                      QStringLiteral("PREMIUM"), QStringLiteral("HoReCa"), u("bez konserwantów")};
            break;
        default:
            single = {QStringLiteral("w folii"), QStringLiteral("EKO"), QStringLiteral("PREMIUM"),
                      QStringLiteral("HoReCa"), u("bez konserwantów")};
            break;
        }
        std::vector<QString> out = single;
        for (size_t a = 0; a < single.size(); ++a)
            for (size_t b = a + 1; b < single.size(); ++b) out.push_back(single[a] + QLatin1Char(' ') + single[b]);
        return out;
    }

    static QString skuOf(Kat k) {
        switch (k) {
        case Kat::Chleb:
        case Kat::Bulka: return QStringLiteral("10.71.11.0");
        case Kat::Suche: return QStringLiteral("10.72.19.0");
        case Kat::Przekaska: return QStringLiteral("10.85.19.0");
        default: return QStringLiteral("10.71.12.0");
        }
    }

    static const char* recipeDescription(Kat k) {
        switch (k) {
        case Kat::Chleb: return "Pieczywo wypiekane na trzonie pieca, po wyrośnięciu w garowni nacinane.";
        case Kat::Bulka: return "Kęsy dzielone i zaokrąglane automatem, garowanie 40 min, wypiek z parą.";
        case Kat::Slodkie: return "Wyrób cukierniczy z ciasta drożdżowego lub kruchego, nadzienie wg specyfikacji.";
        case Kat::Ciasto: return "Ciasto na blachach 60x40, sprzedaż na wagę, krojenie po wystudzeniu.";
        case Kat::Przekaska: return "Przekąska z dodatkami, wypiek 12 min w 220 st. C.";
        case Kat::Suche: return "Pieczywo suszone i mielone.";
        }
        return "";
    }

    Recipe baseRecipe(const GoodDef& g) {
        Recipe rec;
        rec.numer = recipeNo_++;
        rec.nazwa = u(g.nazwa);
        rec.finished = true;
        rec.waga = g.waga;
        rec.nawazka = g.nawazka;
        rec.dough = doughIndex_[static_cast<size_t>(g.ciasto)];
        rec.kat = g.kat;
        const Dough& d = doughs_[static_cast<size_t>(rec.dough)];
        rec.lines = d.lines;
        rec.wagaC = d.waga;
        rec.wskaznik = piecesOf(rec.wagaC, rec.nawazka);
        for (Line l : linesOf(g.extra, false)) rec.lines.push_back(l);
        return rec;
    }

    void finishedGoods() {
        qint64 n = counter("wyrob");
        const std::vector<const GoodDef*> bases = baseGoods();
        std::vector<int> recipeOf(bases.size(), -1);
        std::vector<std::vector<QString>> variants;
        for (const GoodDef* g : bases) variants.push_back(variantsOf(g->kat));
        std::vector<size_t> next(bases.size(), 0);
        int made = 0;
        for (int round = 0; made < size_.wyroby; ++round) {
            bool any = false;
            for (size_t b = 0; b < bases.size() && made < size_.wyroby; ++b) {
                const GoodDef& g = *bases[b];
                QString variant;
                if (round > 0) {
                    // The next variant whose name fits the column.
                    while (next[b] < variants[b].size() &&
                           u(g.nazwa).size() + 1 + variants[b][next[b]].size() > 50)
                        ++next[b];
                    if (next[b] >= variants[b].size()) continue;
                    variant = variants[b][next[b]++];
                }
                any = true;
                if (recipeOf[b] < 0) {
                    recipes_.push_back(baseRecipe(g));
                    recipeOf[b] = static_cast<int>(recipes_.size()) - 1;
                }
                const Recipe& rec = recipes_[static_cast<size_t>(recipeOf[b])];
                addFinishedGood(g, variant, round, rec, n);
                ++made;
            }
            if (!any) break;  // every variant used
        }
    }

    void addFinishedGood(const GoodDef& g, const QString& variant, int round, const Recipe& rec, qint64& n) {
        Product p;
        p.indeks = nextIndeks(n);
        p.rodzaj = QLatin1Char('G');
        p.tkod = QString::fromLatin1(g.kod) + (round > 0 ? QString::number(round) : QString());
        p.nazwa = variant.isEmpty() ? u(g.nazwa) : u(g.nazwa) + QLatin1Char(' ') + variant;
        p.kat = g.kat;
        p.waga = g.waga;
        const bool byWeight = g.kat == Kat::Ciasto;
        p.jm = byWeight ? QStringLiteral("kg") : QStringLiteral("szt");
        p.zaokragl = byWeight ? 2 : 0;
        const QString sww = skuOf(g.kat);
        p.gr_pod = vatOf(sww.toLatin1().constData());
        p.cenaZak = materialPrice(rec);
        p.cenaSp = money(g.cena * priceFactor(variant) * r_.between(0.97, 1.03));
        p.popularity = (g.kat == Kat::Bulka ? 4 : g.kat == Kat::Chleb ? 3 : g.kat == Kat::Slodkie ? 2 : 1) *
                       (round == 0 ? 1.0 : round == 1 ? 0.5 : 0.25);
        const double marza = p.cenaZak > 0 ? money((p.cenaSp / p.cenaZak - 1) * 100) : 0;
        const double cenaB = catalog::grossFromNet(p.cenaSp, p.gr_pod);
        const double marzaS = r_.between(20, 35);
        const double cenaBs = catalog::shopGross(cenaB, marzaS);
        p.cenaNs = catalog::shopNet(cenaBs, p.gr_pod);
        QVariantMap row{{QStringLiteral("sww"), sww},
                        {QStringLiteral("gatunek"), g.kat == Kat::Slodkie || g.kat == Kat::Ciasto ? 1 : 0},
                        {QStringLiteral("stany"), QStringLiteral("NIE")},
                        {QStringLiteral("cena_zak"), p.cenaZak},
                        {QStringLiteral("marza"), marza},
                        {QStringLiteral("cena_sp"), p.cenaSp},
                        {QStringLiteral("cena_b"), cenaB},
                        {QStringLiteral("MARZA_S"), marzaS},
                        {QStringLiteral("cena_bs"), cenaBs},
                        {QStringLiteral("cena_ns"), p.cenaNs},
                        {QStringLiteral("waga"), g.waga},
                        {QStringLiteral("przypiek"), byWeight ? 0.0 : std::max(0.0, g.nawazka - g.waga)},
                        {QStringLiteral("nr_rec"), rec.numer},
                        {QStringLiteral("nzw_rec"), rec.nazwa},
                        {QStringLiteral("lokacja"), u(g.lokacja)},
                        {QStringLiteral("tks"), QStringLiteral("702-1")}};
        if (variant.contains(QLatin1String("w folii"))) row.insert(QStringLiteral("ean"), ean13(r_));
        addProduct(std::move(p), row);
        ++sum_.wyroby;
    }

    void packagingAndGoods() {
        const struct {
            const std::vector<ItemDef>* defs;
            int count;
            char rodzaj;
            const char* counterColumn;
            const char *tks, *tkz;
            double marza;
        } kinds[] = {{&packagingDefs(), size_.opakowania, 'O', "opakowanie", "731-2", "301-2", 0},
                     {&goodsForResaleDefs(), size_.towary, 'T', "towar", "732-1", "330-1", 25}};
        for (const auto& k : kinds) {
            qint64 n = counter(k.counterColumn);
            const int count = std::min(k.count, static_cast<int>(k.defs->size()));
            for (int i = 0; i < count; ++i) {
                const ItemDef& d = (*k.defs)[static_cast<size_t>(i)];
                Product p;
                p.indeks = nextIndeks(n);
                p.rodzaj = QLatin1Char(k.rodzaj);
                p.tkod = QString::fromLatin1(d.kod);
                p.nazwa = u(d.nazwa);
                p.jm = QString::fromLatin1(d.jm);
                p.gr_pod = vatOf(d.sww);
                p.cenaZak = d.cena;
                p.cenaSp = k.marza > 0 ? catalog::netFromMargin(d.cena, k.marza) : d.cena;
                QVariantMap row{{QStringLiteral("sww"), QString::fromLatin1(d.sww)},
                                {QStringLiteral("stany"), QStringLiteral("TAK")},
                                {QStringLiteral("cena_zak"), d.cena},
                                {QStringLiteral("marza"), k.marza},
                                {QStringLiteral("cena_sp"), p.cenaSp},
                                {QStringLiteral("lokacja"), u(d.lokacja)},
                                {QStringLiteral("tks"), QString::fromLatin1(k.tks)},
                                {QStringLiteral("tkz"), QString::fromLatin1(k.tkz)}};
                if (k.rodzaj == 'T') row.insert(QStringLiteral("ean"), ean13(r_));
                addProduct(std::move(p), row);
                ++(k.rodzaj == 'O' ? sum_.opakowania : sum_.towary);
            }
        }
    }

    void writeProducts() {
        Inserter ins(store::Alias::Tarn, "towary", columnsOf(store::Alias::Tarn, "towary"));
        for (const QVariantMap& row : rows_) ins.add(row);
        rows_.clear();

        Inserter doughIns(store::Alias::Tarn, "ciasta", columnsOf(store::Alias::Tarn, "ciasta"));
        Inserter doughLine(store::Alias::Tarn, "poz_rec_c", columnsOf(store::Alias::Tarn, "poz_rec_c"));
        for (const Dough& d : doughs_) {
            doughIns.add(QVariantMap{{QStringLiteral("id"), d.id},
                                     {QStringLiteral("nazwa"), d.nazwa},
                                     {QStringLiteral("waga"), d.waga},
                                     {QStringLiteral("data"), date_.toString(Qt::ISODate)},
                                     {QStringLiteral("tem_woda"), d.def->temWoda},
                                     {QStringLiteral("tem_ciasto"), d.def->temCiasto},
                                     {QStringLiteral("czas_mies1"), d.def->czasMies1},
                                     {QStringLiteral("czas_mies2"), d.def->czasMies2}});
            for (const Line& l : d.lines) {
                QVariantMap row = lineRow(d.id, l);
                for (const char* c : {"ile_dod", "grupa", "manual"}) row.remove(QString::fromLatin1(c));
                doughLine.add(row);
            }
        }
        sum_.ciasta = doughIns.rows();

        Inserter recIns(store::Alias::Tarn, "receptury", columnsOf(store::Alias::Tarn, "receptury"));
        Inserter recLine(store::Alias::Tarn, "poz_rec", columnsOf(store::Alias::Tarn, "poz_rec"));
        for (const Recipe& rec : recipes_) {
            QVariantMap row{{QStringLiteral("numer"), rec.numer},
                            {QStringLiteral("nazwa"), rec.nazwa},
                            {QStringLiteral("opis"), rec.finished ? u(recipeDescription(rec.kat))
                                                                  : u("Półprodukt do dalszej produkcji, partia ok. 100 kg.")},
                            {QStringLiteral("gatunek"), rec.finished ? u("WYRÓB GOTOWY") : u("PÓŁPRODUKT")},
                            {QStringLiteral("waga"), rec.waga},
                            {QStringLiteral("nawazka"), rec.nawazka},
                            {QStringLiteral("wskaznik"), rec.wskaznik},
                            {QStringLiteral("waga_c"), rec.wagaC},
                            {QStringLiteral("id_c"), 0}};
            if (rec.dough >= 0) {
                const Dough& d = doughs_[static_cast<size_t>(rec.dough)];
                row.insert(QStringLiteral("ciasto"), d.nazwa);
                row.insert(QStringLiteral("id_c"), d.id);
                row.insert(QStringLiteral("tem_woda"), d.def->temWoda);
                row.insert(QStringLiteral("tem_ciasto"), d.def->temCiasto);
                row.insert(QStringLiteral("czas_mies1"), d.def->czasMies1);
                row.insert(QStringLiteral("czas_mies2"), d.def->czasMies2);
            }
            bakingOf(rec, row);
            recIns.add(row);
            for (const Line& l : rec.lines) {
                QVariantMap line = lineRow(rec.numer, l);
                line.insert(QStringLiteral("ile_dod"), l.dough ? static_cast<double>(rec.wskaznik) : 100.0);
                recLine.add(line);
            }
        }
        sum_.receptury = recIns.rows();
        sum_.pozycjeReceptur = recLine.rows();
    }

    // The baking, batch and steam parameters of the production line by the kind of product.
    void bakingOf(const Recipe& rec, QVariantMap& row) const {
        struct {
            double szarza, czas1, tem1, czas2, tem2, para;
        } b{};
        if (!rec.finished) b = {100, 0, 0, 0, 0, 0};
        else switch (rec.kat) {
            case Kat::Chleb: b = {180, 10, 250, 40, 215, 1.5}; break;
            case Kat::Bulka: b = {960, 16, 235, 0, 0, 0.6}; break;
            case Kat::Slodkie: b = {480, 14, 200, 0, 0, 0}; break;
            case Kat::Ciasto: b = {24, 30, 180, 20, 170, 0}; break;
            case Kat::Przekaska: b = {300, 12, 220, 0, 0, 0}; break;
            case Kat::Suche: b = {120, 45, 160, 0, 0, 0}; break;
            }
        row.insert(QStringLiteral("maxszarza"), b.szarza);
        row.insert(QStringLiteral("czas_wyp1"), b.czas1);
        row.insert(QStringLiteral("tem_wyp1"), b.tem1);
        row.insert(QStringLiteral("czas_wyp2"), b.czas2);
        row.insert(QStringLiteral("tem_wyp2"), b.tem2);
        row.insert(QStringLiteral("ilosc_para"), b.para);
    }

    QVariantMap lineRow(qint64 nrRec, const Line& l) const {
        const Product& p = products_[static_cast<size_t>(l.product)];
        const bool semi = p.rodzaj == QLatin1Char('P');
        QString grupa = QStringLiteral("CIASTO");
        if (!l.dough) grupa = semi ? QStringLiteral("NADZIENIE") : QStringLiteral("DODATKI");
        return {{QStringLiteral("nr_rec"), nrRec},
                {QStringLiteral("nr_sur"), p.indeks},
                {QStringLiteral("nazw_sur"), p.nazwa},
                {QStringLiteral("jm_p"), p.jm},
                {QStringLiteral("jm_z"), p.jm},
                {QStringLiteral("ile_jm"), 1.0},
                {QStringLiteral("zaokragl"), p.zaokragl},
                {QStringLiteral("ilosc_tmp"), l.ilosc},
                {QStringLiteral("ilosc"), shell::roundText(l.ilosc, p.zaokragl)},
                {QStringLiteral("sumuj"), l.dough ? 1 : 0},
                {QStringLiteral("polprodukt"), semi ? 1 : 0},
                {QStringLiteral("druk"), QStringLiteral("x")},
                {QStringLiteral("grupa"), grupa},
                {QStringLiteral("manual"), l.dough ? 0 : 1},
                {QStringLiteral("ile_dod"), 100.0}};
    }

    // ---- banks, drivers, sales representatives, routes ----

    void banks() {
        Inserter ins(store::Alias::Tarn, "banki",
                     {QStringLiteral("id"), QStringLiteral("bkod"), QStringLiteral("bnazwa"), QStringLiteral("bkonto")});
        for (int i = 0; i < 2; ++i) {
            const BankDef& b = bankDefs()[static_cast<size_t>(i)];
            ins.add(QVariantList{i + 1, QString::fromLatin1(b.bkod), u(b.bnazwa), account(r_, b.rozliczeniowy)});
        }
    }

    QVariantList personRow(qint64 id, const Person& p, const QString& pojazd, const QString& nrrej) {
        const double z1 = r_.between(2, 4), z2 = z1 + r_.between(2, 4), z3 = z2 + r_.between(3, 6);
        return {id, p.imie, p.nazwisko, pojazd, nrrej, mobile(r_), r_.chance(0.4) ? mobile(r_) : QString(),
                z1, 3.0, z2, 2.0, z3, 1.0};
    }

    QString plate() {
        static const char letters[] = "ACEFGHJKLMNPRSTUVWXY";
        QString s = QStringLiteral("PWR ");
        s += QString::number(r_.between(1, 9));
        for (int i = 0; i < 3; ++i) s += QLatin1Char(letters[r_.below(20)]);
        s += QString::number(r_.below(10));
        return s;
    }

    void people() {
        const QStringList cols{QStringLiteral("id"), QStringLiteral("imie"), QStringLiteral("nazwisko"),
                               QStringLiteral("pojazd"), QStringLiteral("nrrej"), QStringLiteral("telefon1"),
                               QStringLiteral("telefon2"), QStringLiteral("z1"), QStringLiteral("p1"),
                               QStringLiteral("z2"), QStringLiteral("p2"), QStringLiteral("z3"), QStringLiteral("p3")};
        // Drivers and sales representatives draw their ids from one counter.
        qint64 id = counter("kierowca");
        Inserter drivers(store::Alias::Tarn, "kierowcy", cols);
        for (int i = 0; i <= size_.trasyKurs1; ++i) {
            drivers_.push_back(id);
            drivers.add(personRow(id++, person(r_), u(r_.pick(vans())), plate()));
        }
        Inserter salesmen(store::Alias::Tarn, "handlowcy", cols);
        for (int i = 0; i < size_.handlowcy; ++i) {
            salesmen_.push_back(id);
            salesmen.add(personRow(id++, person(r_), QStringLiteral("Skoda Octavia"), plate()));
        }
        lastPersonId_ = id - 1;
        sum_.kierowcy = drivers.rows();
        sum_.handlowcy = salesmen.rows();
    }

    static QString roman(int c) {
        static const char* r[] = {"I", "II", "III", "IV", "V", "VI"};
        return QString::fromLatin1(r[c - 1]);
    }

    QString areaName(int area) const {
        const auto& towns = townDefs();
        const int n = static_cast<int>(towns.size());
        QString s = u(towns[static_cast<size_t>(area % n)].trasa);
        if (area >= n) s += QStringLiteral(" - ") + u(districts()[static_cast<size_t>((area / n - 1) % 6)]);
        return s;
    }

    void routes() {
        // Course 1 serves one area a route; later courses gather several areas; courses 4 to 6
        // (restaurants and hotels in the afternoon and evening) have one route each.
        const int perCourse[6] = {size_.trasyKurs1, size_.trasyKurs2, size_.trasyKurs3, 1, 1, 1};
        const int hours[6] = {3, 9, 12, 15, 18, 20};
        const int shifts[6] = {3, 1, 1, 2, 2, 2};
        int numer = 1;
        for (int c = 0; c < 6; ++c) {
            for (int i = 0; i < perCourse[c]; ++i) {
                Route r;
                r.numer = numer++;
                r.kurs = c + 1;
                r.godzina = c == 0 ? hours[0] + i % 3 : hours[c];
                r.zmiana = shifts[c];
                r.kierowca = drivers_[static_cast<size_t>(c == 0 ? i : (i + c) % size_.trasyKurs1)];
                if (c == 0)
                    r.nazwa = areaName(i);
                else if (perCourse[c] == 1)
                    r.nazwa = QStringLiteral("KURS ") + roman(c + 1) + u(" - CAŁY REJON");
                else
                    r.nazwa = QStringLiteral("KURS ") + roman(c + 1) + u(" - STREFA ") + QString::number(i + 1);
                r.nazwa = fit(r.nazwa, 30);
                routes_[static_cast<size_t>(c)].push_back(r);
            }
        }
        const QStringList cols{QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("nazwa"),
                               QStringLiteral("godzina"), QStringLiteral("kierowca"), QStringLiteral("zmiana")};
        Inserter plan(store::Alias::Tarn, "trasy", cols);
        Inserter memory(store::Alias::Tarn, "trasytmp", cols);
        for (const auto& course : routes_)
            for (const Route& r : course) {
                const QVariantList v{r.numer, date_.toString(Qt::ISODate), r.nazwa, r.godzina, r.kierowca, r.zmiana};
                plan.add(v);
                memory.add(v);
            }
        sum_.trasy = plan.rows();
    }

    // The route of a course that serves an area.
    int routeFor(int kurs, int area) const {
        const auto& list = routes_[static_cast<size_t>(kurs - 1)];
        if (list.empty()) return 0;
        const int areas = size_.trasyKurs1;
        const int i = static_cast<int>(static_cast<qint64>(area) * static_cast<qint64>(list.size()) / areas);
        return list[static_cast<size_t>(std::min(i, static_cast<int>(list.size()) - 1))].numer;
    }

    // ---- contractors ----

    const CustomerType& customerType() {
        double total = 0;
        for (const CustomerType& t : customerTypes()) total += t.weight;
        double x = r_.unit() * total;
        for (const CustomerType& t : customerTypes()) {
            if (x < t.weight) return t;
            x -= t.weight;
        }
        return customerTypes().back();
    }

    QString uniqueCode(const QString& base) {
        QString code = fit(asciiUpper(base).remove(QRegularExpression(QStringLiteral("[^A-Z0-9]"))), 6);
        if (code.isEmpty()) code = QStringLiteral("K");
        QString c = code;
        for (int i = 2; kontrCodes_.contains(c); ++i) c = fit(code, 8 - static_cast<int>(QString::number(i).size())) + QString::number(i);
        kontrCodes_.insert(c);
        return c;
    }

    QVariantMap contractorRow(const Contractor& k, const TownDef& town) {
        const BankDef& bank = r_.pick(bankDefs());
        const bool transfer = k.own ? false : k.supplier || k.head || r_.chance(0.45);
        QVariantMap row{
            {QStringLiteral("numer"), k.numer},
            {QStringLiteral("kkod"), k.kkod},
            {QStringLiteral("nazwa1"), k.nazwa1},
            {QStringLiteral("nazwa2"), k.nazwa2},
            {QStringLiteral("nazwa3"), QString()},
            {QStringLiteral("ulica"), address(r_)},
            {QStringLiteral("kod"), u(town.kod)},
            {QStringLiteral("miasto"), u(town.miasto)},
            {QStringLiteral("TELEF1"), landline(r_)},
            {QStringLiteral("TELEF2"), r_.chance(0.7) ? mobile(r_) : QString()},
            {QStringLiteral("TELEF3"), r_.chance(0.2) ? landline(r_) : QString()},
            {QStringLiteral("nip"), k.own ? bakeryNip_ : nip(r_)},
            {QStringLiteral("regon"), regon(r_)},
            {QStringLiteral("bank"), k.own ? QString() : u(bank.bnazwa)},
            {QStringLiteral("konto"), k.own ? QString() : account(r_, bank.rozliczeniowy)},
            {QStringLiteral("UWAGA1"), !k.supplier && r_.chance(0.3) ? u(r_.pick(remarks())) : QString()},
            {QStringLiteral("UWAGA2"), QString()},
            {QStringLiteral("osoba"), k.supplier ? QString() : person(r_).full()},
            {QStringLiteral("kkn"), QStringLiteral("201-%1").arg(k.numer)},
            {QStringLiteral("kkz"), QStringLiteral("202-%1").arg(k.numer)},
            {QStringLiteral("bid"), r_.chance(0.8) ? 1 : 2},
            {QStringLiteral("platnik"), k.chain >= 0 && !k.head ? heads_[static_cast<size_t>(k.chain)] : 0},
            {QStringLiteral("sprzedawca"), 0},
            {QStringLiteral("sposob"), k.own ? 0 : transfer ? 1 : (r_.chance(0.05) ? 2 : 0)},
            {QStringLiteral("ile_dni"), transfer ? r_.pick(std::vector<int>{7, 14, 14, 21, 30}) : 0},
            {QStringLiteral("transport"), k.supplier ? 1 : 0},
            {QStringLiteral("rabat"), k.rabat},
            {QStringLiteral("czy_ceny"), k.own ? 0 : 1},
            {QStringLiteral("czy_opak"), !k.supplier && r_.chance(0.4) ? 1 : 0},
            {QStringLiteral("pl_dd"), !transfer && !k.own && r_.chance(0.3) ? 1 : 0},
            {QStringLiteral("dostawca"), k.supplier ? 1 : 0},
            {QStringLiteral("aktywny"), k.active ? 1 : 0},
            {QStringLiteral("wlasny"), k.own ? 0 : 1}};
        row.insert(QStringLiteral("bkod"), row.value(QStringLiteral("bid")).toInt() == 1 ? QStringLiteral("PKO")
                                                                                          : QStringLiteral("BS"));
        if (k.chain >= 0 && !k.head) row.insert(QStringLiteral("nazwa3"), u("Płatnik: centrala sieci"));
        if (k.own) {
            row.insert(QStringLiteral("nazwaODBC"), QStringLiteral("SKLEP%1").arg(k.kkod.right(2)));
            row.insert(QStringLiteral("iODBC"), 0);
            row.insert(QStringLiteral("iUwierzyt"), 0);
        }
        return row;
    }

    void contractors() {
        qint64 numer = counter("kontr");
        const auto& towns = townDefs();
        const int areas = size_.trasyKurs1;
        const int customers = size_.kontrahenci - size_.sklepy - size_.dostawcy - size_.sieci;
        Inserter ins(store::Alias::Tarn, "kontrah", columnsOf(store::Alias::Tarn, "kontrah"));

        const auto townOf = [&towns](int area) -> const TownDef& { return towns[static_cast<size_t>(area) % towns.size()]; };

        // Own shops, in the bakery's towns.
        for (int i = 0; i < size_.sklepy; ++i) {
            Contractor k;
            k.numer = numer++;
            k.own = true;
            k.area = i % areas;
            k.kkod = uniqueCode(QStringLiteral("SF%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            k.nazwa1 = u("Sklep Firmowy nr %1").arg(i + 1);
            k.nazwa2 = fit(u("Piekarnia-Cukiernia „ROGAL”"), 40);
            k.open.fill(true);
            k.dd = QStringLiteral("PA");
            ins.add(contractorRow(k, townOf(k.area)));
            contractors_.push_back(k);
        }
        // Suppliers of raw materials and packaging.
        const char* suppliers[] = {"Młyn Zbożowy „Kłos” Sp. z o.o.", "Zakłady Drożdżowe „Drożdżex”",
                                   "Hurtownia Spożywcza „Smak”", "Okręgowa Spółdzielnia Mleczarska",
                                   "Cukrownia „Kryształ” S.A.", "P.H. „Opak-Pol” - opakowania",
                                   "Bakalie-Import Sp. j.", "Ferma Drobiu „Jajo-Pol”",
                                   "Olejarnia „Złoty Rzepak”", "Przetwórnia Owoców „Sad”"};
        for (int i = 0; i < size_.dostawcy; ++i) {
            Contractor k;
            k.numer = numer++;
            k.supplier = true;
            k.area = r_.between(0, areas - 1);
            const QString base = u(suppliers[i % 10]);
            k.nazwa1 = fit(i < 10 ? base : base + QStringLiteral(" - oddz. %1").arg(i / 10 + 1), 40);
            k.nazwa2 = person(r_).full();
            k.kkod = uniqueCode(QStringLiteral("DST") + asciiUpper(base.section(QLatin1Char(' '), 0, 0)).left(3));
            ins.add(contractorRow(k, townOf(k.area)));
            contractors_.push_back(k);
        }
        // Chains: a head office that pays for its shops.
        const char* chains[] = {"Kłosek", "Sąsiedzki", "Koszyk", "Dobry Sklep", "Nasz Rynek", "Pod Ręką"};
        for (int i = 0; i < size_.sieci; ++i) {
            Contractor k;
            k.numer = numer++;
            k.head = true;
            k.chain = i;
            k.area = 0;
            k.nazwa1 = fit(u("Sieć Sklepów „%1” Sp. z o.o.").arg(u(chains[i % 6])), 40);
            k.nazwa2 = u("Centrala - rozliczenia");
            k.kkod = uniqueCode(QStringLiteral("SIEC") + asciiUpper(u(chains[i % 6])).left(2));
            heads_.push_back(k.numer);
            ins.add(contractorRow(k, townOf(0)));
            contractors_.push_back(k);
        }
        // Customers.
        for (int i = 0; i < customers; ++i) {
            Contractor k;
            k.numer = numer++;
            k.area = static_cast<int>(static_cast<qint64>(i) * areas / std::max(customers, 1));
            k.type = &customerType();
            if (size_.sieci > 0 && k.type->chain && r_.chance(0.15)) k.chain = static_cast<int>(r_.below(static_cast<quint32>(size_.sieci)));
            const QString town = u(townOf(k.area).miasto);
            if (k.chain >= 0) {
                k.nazwa1 = fit(QStringLiteral("%1 „%2”").arg(u(k.type->prefix), u(chains[k.chain % 6])), 40);
                k.nazwa2 = fit(u("Sklep nr %1, %2").arg(r_.between(1, 99)).arg(town), 40);
            } else if (k.type->named) {
                k.nazwa1 = fit(QStringLiteral("%1 „%2”").arg(u(k.type->prefix), u(r_.pick(shopNames()))), 40);
                k.nazwa2 = fit(r_.chance(0.7) ? person(r_).full() : u("P.H.U. ") + person(r_).nazwisko + u(" s.c."), 40);
            } else {
                k.nazwa1 = fit(QStringLiteral("%1 %2").arg(u(k.type->prefix)).arg(r_.between(1, 9)), 40);
                k.nazwa2 = fit(town, 40);
            }
            k.kkod = uniqueCode(QString::fromLatin1(k.type->kod) + asciiUpper(k.nazwa1.section(u("„"), 1)).left(4));
            k.active = r_.chance(0.97);
            k.rabat = k.chain < 0 && r_.chance(0.08) ? r_.pick(std::vector<double>{2, 3, 5}) : 0;
            for (int d = 0; d < 7; ++d) k.open[static_cast<size_t>(d)] = k.type->open[static_cast<size_t>(d)];
            if (!k.open[6] && r_.chance(k.type->sundayChance)) k.open[6] = true;
            if (r_.chance(k.type->mondayClosed)) k.open[0] = false;
            k.dd = r_.chance(0.25) ? QStringLiteral("PA") : QStringLiteral("FA");
            ins.add(contractorRow(k, townOf(k.area)));
            contractors_.push_back(k);
        }
        lastContractor_ = numer - 1;
        sum_.kontrahenci = ins.rows();
        sum_.sklepyWlasne = size_.sklepy;
        sum_.dostawcy = size_.dostawcy;
        courses();
    }

    // Which courses a contractor takes and the route of each; every course 2..6 is taken by at
    // least one contractor that is open every day.
    void courses() {
        std::vector<size_t> buyers;
        for (size_t i = 0; i < contractors_.size(); ++i)
            if (ordering(contractors_[i])) buyers.push_back(i);
        for (size_t i : buyers) {
            Contractor& k = contractors_[i];
            k.trasa[0] = routeFor(1, k.area);
            const double p[6] = {1, 0.2, 0.06, 0.03, 0.02, 0.01};
            for (int c = 2; c <= 6; ++c)
                if (r_.chance(p[c - 1])) k.trasa[static_cast<size_t>(c - 1)] = routeFor(c, k.area);
        }
        for (int c = 2; c <= 6 && !buyers.empty(); ++c) {
            Contractor& k = contractors_[buyers[static_cast<size_t>(c - 2) % buyers.size()]];
            k.open.fill(true);
            k.trasa[static_cast<size_t>(c - 1)] = routeFor(c, k.area);
        }
    }

    static bool ordering(const Contractor& k) { return !k.supplier && !k.head && k.active; }

    // ---- sales representatives, special prices, product codes ----

    void salesmen() {
        if (salesmen_.empty()) return;
        Inserter ins(store::Alias::Tarn, "kontrhand",
                     {QStringLiteral("khandl"), QStringLiteral("kindeks"), QStringLiteral("procent")});
        for (const Contractor& k : contractors_) {
            if (k.own || k.supplier || !r_.chance(0.6)) continue;
            const size_t s = static_cast<size_t>(k.area) * salesmen_.size() / static_cast<size_t>(size_.trasyKurs1);
            ins.add(QVariantList{salesmen_[std::min(s, salesmen_.size() - 1)], k.numer,
                                 r_.pick(std::vector<double>{1.5, 2.0, 2.5, 3.0})});
        }
    }

    // Weighted choice of n distinct products among the candidates.
    std::vector<int> choose(std::vector<int> candidates, std::vector<double> weights, int n) {
        std::vector<int> out;
        double total = 0;
        for (double w : weights) total += w;
        while (static_cast<int>(out.size()) < n && total > 1e-12) {
            double x = r_.unit() * total;
            size_t chosen = candidates.size();
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (weights[i] <= 0) continue;
                chosen = i;  // the last one left, should rounding carry x past the end
                if (x < weights[i]) break;
                x -= weights[i];
            }
            if (chosen == candidates.size()) break;
            out.push_back(candidates[chosen]);
            total -= weights[chosen];
            weights[chosen] = 0;
        }
        return out;
    }

    // The products each contractor orders, with the base quantity of each of its courses.
    void baseOrders() {
        std::vector<int> goods, resale;
        std::vector<double> weights;
        for (size_t i = 0; i < products_.size(); ++i) {
            if (products_[i].rodzaj == QLatin1Char('G')) {
                goods.push_back(static_cast<int>(i));
                weights.push_back(products_[i].popularity);
            } else if (products_[i].rodzaj == QLatin1Char('T')) {
                resale.push_back(static_cast<int>(i));
            }
        }
        lines_.resize(contractors_.size());
        for (size_t ci = 0; ci < contractors_.size(); ++ci) {
            const Contractor& k = contractors_[ci];
            if (!ordering(k)) continue;
            int n;
            double skala;
            std::vector<double> w = weights;
            if (k.own) {
                n = std::min(static_cast<int>(goods.size()), r_.between(30, 60));
                skala = 1.5;
            } else {
                n = r_.between(k.type->minLines, k.type->maxLines);
                skala = k.type->skala;
                if (k.type->sweet)
                    for (size_t i = 0; i < goods.size(); ++i)
                        if (products_[static_cast<size_t>(goods[i])].kat != Kat::Slodkie) w[i] *= 0.15;
            }
            n = std::min(n, static_cast<int>(goods.size()));
            std::vector<int> picked = choose(goods, w, n);
            if (k.own && !resale.empty()) {
                std::vector<int> extra = choose(resale, std::vector<double>(resale.size(), 1.0),
                                                std::min(static_cast<int>(resale.size()), r_.between(2, 6)));
                picked.insert(picked.end(), extra.begin(), extra.end());
            }
            for (int pi : picked) {
                OrderLine line{pi, {}};
                const Product& p = products_[static_cast<size_t>(pi)];
                line.ilosc[0] = baseQuantity(p, skala);
                for (int c = 2; c <= 6; ++c)
                    if (k.trasa[static_cast<size_t>(c - 1)] > 0 && r_.chance(0.5))
                        line.ilosc[static_cast<size_t>(c - 1)] = baseQuantity(p, skala * r_.between(0.3, 0.6));
                lines_[ci].push_back(line);
            }
            // Every course the contractor takes has at least one product.
            for (int c = 2; c <= 6; ++c) {
                if (k.trasa[static_cast<size_t>(c - 1)] == 0 || lines_[ci].empty()) continue;
                bool any = false;
                for (const OrderLine& l : lines_[ci]) any = any || l.ilosc[static_cast<size_t>(c - 1)] > 0;
                if (!any) {
                    OrderLine& l = lines_[ci].front();
                    l.ilosc[static_cast<size_t>(c - 1)] = baseQuantity(products_[static_cast<size_t>(l.product)], skala * 0.5);
                }
            }
        }
    }

    double baseQuantity(const Product& p, double skala) {
        if (p.rodzaj == QLatin1Char('T')) return std::max(1.0, std::round(r_.between(6, 24) * skala / 1.5));
        switch (p.kat) {
        case Kat::Bulka: return std::max(5.0, std::round(r_.between(20, 120) * skala / 5) * 5);
        case Kat::Slodkie:
            // Cakes of half a kilogram go by a few pieces, doughnuts and buns by fives.
            if (p.waga >= 200) return std::max(1.0, std::round(r_.between(2, 10) * skala));
            return std::max(5.0, std::round(r_.between(5, 40) * skala / 5) * 5);
        case Kat::Ciasto: return std::max(0.5, std::round(r_.between(1, 4) * skala * 2) / 2);
        default: return std::max(1.0, std::round(r_.between(3, 25) * skala));
        }
    }

    // The day's quantity from the base: rounded like the base, never below the smallest unit.
    double dayQuantity(const Product& p, double base, double factor) {
        if (base <= 0) return 0;
        double v = base * factor * r_.between(0.85, 1.15);
        if (p.rodzaj != QLatin1Char('G')) return std::max(1.0, std::round(v));
        switch (p.kat) {
        case Kat::Ciasto:
            if (factor > 1.2) v *= 1.3;  // cakes sell at the weekend
            return std::max(0.5, std::round(v * 2) / 2);
        case Kat::Bulka: return std::max(5.0, std::round(v / 5) * 5);
        case Kat::Slodkie:
            if (p.waga < 200) return std::max(5.0, std::round(v / 5) * 5);
            return std::max(1.0, std::round(v));
        default: return std::max(1.0, std::round(v));
        }
    }

    void specialPrices() {
        Inserter ins(store::Alias::Tarn, "cennikspec",
                     {QStringLiteral("nr_kontrah"), QStringLiteral("nr_towaru"), QStringLiteral("cena")});
        // A chain negotiates one list for all its shops.
        std::map<int, std::vector<std::pair<int, double>>> chainLists;
        for (size_t ci = 0; ci < contractors_.size(); ++ci) {
            const Contractor& k = contractors_[ci];
            if (k.own) {
                // The shop prices of every finished good ("Przypisz Wszystkim").
                for (size_t pi = 0; pi < products_.size(); ++pi)
                    if (products_[pi].rodzaj == QLatin1Char('G'))
                        ins.add(QVariantList{k.numer, products_[pi].indeks, products_[pi].cenaNs});
                continue;
            }
            if (!ordering(k) || k.rabat > 0 || lines_[ci].empty()) continue;
            std::vector<std::pair<int, double>> list;
            if (k.chain >= 0 && chainLists.count(k.chain)) {
                list = chainLists[k.chain];
            } else if (k.chain >= 0 || r_.chance(0.35)) {
                const int n = std::min(static_cast<int>(lines_[ci].size()), r_.between(3, 12));
                for (int i = 0; i < n; ++i) {
                    const Product& p = products_[static_cast<size_t>(lines_[ci][static_cast<size_t>(i)].product)];
                    const double v = p.cenaSp * r_.between(0.88, 0.97);
                    list.push_back({lines_[ci][static_cast<size_t>(i)].product,
                                    r_.chance(0.15) ? shell::Zaokraglij(v, 3) : money(v)});
                }
                if (k.chain >= 0) chainLists[k.chain] = list;
            }
            for (const auto& [pi, cena] : list)
                ins.add(QVariantList{k.numer, products_[static_cast<size_t>(pi)].indeks, cena});
        }
        sum_.cenySpecjalne = ins.rows();
    }

    // The chains' shops know the products by the chain's own codes and names.
    void productCodes() {
        Inserter ins(store::Alias::Tarn, "kontrtow",
                     {QStringLiteral("kkod"), QStringLiteral("tkod"), QStringLiteral("n_tkod"), QStringLiteral("n_tnazwa")});
        for (size_t ci = 0; ci < contractors_.size(); ++ci) {
            const Contractor& k = contractors_[ci];
            if (k.chain < 0 || k.head || !ordering(k)) continue;
            for (const OrderLine& l : lines_[ci]) {
                const Product& p = products_[static_cast<size_t>(l.product)];
                const QString code = QStringLiteral("%1%2").arg(k.chain + 1).arg(p.indeks.right(4).toInt() + 1000 * (k.chain + 1), 6, 10, QLatin1Char('0'));
                ins.add(QVariantList{k.numer, p.indeks, fit(code, 8), fit(asciiUpper(p.nazwa), 50)});
            }
        }
    }

    // ---- standing orders ----

    void orders() {
        // The weekly table is an ordinary weekday; the weekend one a Saturday; then Monday..Sunday.
        const struct {
            const char* table;
            double factor;
            std::vector<int> days;  // 0 Monday .. 6 Sunday: a contractor open on any of them orders
        } sets[] = {{"zamowienia", 1.0, {0, 1, 2, 3, 4}}, {"zamow_week", 1.3, {5, 6}},
                    {"zamowienia1", 0.9, {0}},            {"zamowienia2", 1.0, {1}},
                    {"zamowienia3", 1.0, {2}},            {"zamowienia4", 1.05, {3}},
                    {"zamowienia5", 1.25, {4}},           {"zamowienia6", 1.4, {5}},
                    {"zamowienia7", 0.7, {6}}};
        QStringList cols{QStringLiteral("nr_kontrah"), QStringLiteral("nr_towaru"), QStringLiteral("ilosc")};
        for (const char* k : {"k2", "k3", "k4", "k5", "k6", "t1", "t2", "t3", "t4", "t5", "t6", "akc", "dd"})
            cols << QString::fromLatin1(k);
        for (const auto& set : sets) {
            Inserter ins(store::Alias::Tarn, set.table, cols);
            for (size_t ci = 0; ci < contractors_.size(); ++ci) {
                const Contractor& k = contractors_[ci];
                if (!ordering(k) || lines_[ci].empty()) continue;
                bool open = false;
                for (int d : set.days) open = open || k.open[static_cast<size_t>(d)];
                if (!open) continue;
                const QString akc = r_.chance(0.6) ? QStringLiteral("T") : QString();
                for (const OrderLine& l : lines_[ci]) {
                    const Product& p = products_[static_cast<size_t>(l.product)];
                    QVariantList v{k.numer, p.indeks};
                    for (size_t c = 0; c < 6; ++c) v << dayQuantity(p, l.ilosc[c], set.factor);
                    for (size_t c = 0; c < 6; ++c) v << k.trasa[c];
                    v << akc << k.dd;
                    ins.add(v);
                }
            }
            sum_.zamowienia += ins.rows();
        }
    }

    // ---- counters ----

    void counters() {
        const auto maxIndex = [this](char rodzaj) {
            qint64 m = 0;
            for (const Product& p : products_)
                if (p.rodzaj == QLatin1Char(rodzaj)) m = std::max(m, p.indeks.toLongLong());
            return m;
        };
        const struct {
            const char* column;
            qint64 last;
        } moved[] = {{"kontr", lastContractor_},        {"wyrob", maxIndex('G')},
                     {"surowiec", maxIndex('S')},       {"opakowanie", maxIndex('O')},
                     {"polprodukt", maxIndex('P')},     {"towar", maxIndex('T')},
                     {"kierowca", lastPersonId_},       {"receptura", recipeNo_ - 1},
                     {"ciasto", doughs_.empty() ? 0 : doughs_.back().id}};
        for (const auto& m : moved) {
            // Every counter holds the next number to be used: one past the highest key, never back.
            const qint64 next = std::max(counter(m.column), m.last + 1);
            store::exec(QStringLiteral("UPDATE tarn.numery SET %1 = :v").arg(QLatin1String(m.column)),
                        {{QStringLiteral(":v"), next}});
        }
    }

    struct Route {
        int numer = 0, kurs = 1, godzina = 0, zmiana = 1;
        qint64 kierowca = 0;
        QString nazwa;
    };

    DemoOptions o_;
    Rng r_;
    Sizes size_;
    QDate date_;
    int rok_ = 0;
    QString firma_, bakeryNip_;
    DemoSummary sum_;
    std::vector<Product> products_;
    std::vector<QVariantMap> rows_;
    QHash<QString, int> byCode_;
    QSet<QString> codes_;
    QSet<QString> indexes_;
    std::vector<Recipe> recipes_;
    std::vector<Dough> doughs_;
    std::vector<int> doughIndex_;  // doughs_ of each dough definition, -1 when not made
    qint64 recipeNo_ = 1;
    std::vector<qint64> drivers_, salesmen_;
    qint64 lastPersonId_ = 0;
    std::array<std::vector<Route>, 6> routes_;
    std::vector<Contractor> contractors_;
    std::vector<qint64> heads_;
    QSet<QString> kontrCodes_;
    qint64 lastContractor_ = 0;
    std::vector<std::vector<OrderLine>> lines_;
};

}  // namespace

bool demoSizeFromName(const QString& name, DemoSize* out) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("small")) *out = DemoSize::Small;
    else if (n == QLatin1String("medium")) *out = DemoSize::Medium;
    else if (n == QLatin1String("large")) *out = DemoSize::Large;
    else return false;
    return true;
}

QStringList demoTables() {
    return {QStringLiteral("towary"),      QStringLiteral("pkwiu"),       QStringLiteral("kontrah"),
            QStringLiteral("kontrtow"),    QStringLiteral("kontrhand"),   QStringLiteral("banki"),
            QStringLiteral("cennikspec"),  QStringLiteral("kierowcy"),    QStringLiteral("handlowcy"),
            QStringLiteral("trasy"),       QStringLiteral("trasytmp"),    QStringLiteral("ciasta"),
            QStringLiteral("poz_rec_c"),   QStringLiteral("receptury"),   QStringLiteral("poz_rec"),
            QStringLiteral("zamowienia"),  QStringLiteral("zamow_week"),  QStringLiteral("zamowienia1"),
            QStringLiteral("zamowienia2"), QStringLiteral("zamowienia3"), QStringLiteral("zamowienia4"),
            QStringLiteral("zamowienia5"), QStringLiteral("zamowienia6"), QStringLiteral("zamowienia7")};
}

DemoSummary fillDemoBakery(const DemoOptions& options) { return Generator(options).run(); }

}  // namespace demo
