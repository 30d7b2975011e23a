// The demo bakery's customers and suppliers: its bank accounts, the contractors (own shops,
// suppliers, chains whose head office pays, shops, restaurants, schools), the salesmen's
// contractors, the special prices (the own shops' shop prices by "Przypisz Wszystkim", a chain's
// list copied from its first shop and pasted onto the others) and the chains' own product codes,
// each saved through the catalogue's operations.
#include "catalog/banks.h"
#include "catalog/contractor_codes.h"
#include "catalog/contractor_salesmen.h"
#include "catalog/contractors.h"
#include "catalog/special_prices.h"
#include "demo/generator.h"
#include "orders/standing_orders.h"
#include "base/helpers.h"

#include <QRegularExpression>
#include <map>

using namespace Qt::StringLiterals;

namespace demo::gen {
namespace {

// ---- reference data ------------------------------------------------------------------------------

const std::vector<QString>& streets() {
    static const std::vector<QString> v{
        u"ul. Kościuszki"_s, u"ul. Słowackiego"_s, u"ul. Mickiewicza"_s, u"ul. Poznańska"_s, u"ul. Kolejowa"_s, u"ul. Polna"_s,
        u"ul. Kwiatowa"_s, u"ul. Szkolna"_s, u"ul. Ogrodowa"_s, u"ul. Lipowa"_s, u"ul. Dworcowa"_s, u"ul. Wrocławska"_s,
        u"Rynek"_s, u"ul. Kościelna"_s, u"ul. Sportowa"_s, u"ul. Leśna"_s, u"os. Kasprowicza"_s, u"ul. Gnieźnieńska"_s,
        u"ul. Warszawska"_s, u"ul. 3 Maja"_s, u"ul. Piastowska"_s, u"ul. Chrobrego"_s, u"ul. Jana Pawła II"_s, u"ul. Ogrodowa"_s,
        u"ul. Fabryczna"_s, u"ul. Zielona"_s, u"ul. Słoneczna"_s, u"ul. Krótka"_s, u"ul. Długa"_s, u"ul. Wiosenna"_s};
    return v;
}

const std::vector<QString>& maleNames() {
    static const std::vector<QString> v{u"Jan"_s, u"Piotr"_s, u"Krzysztof"_s, u"Andrzej"_s, u"Tomasz"_s, u"Paweł"_s, u"Marcin"_s,
                                            u"Michał"_s, u"Grzegorz"_s, u"Józef"_s, u"Marek"_s, u"Adam"_s, u"Łukasz"_s, u"Zbigniew"_s,
                                            u"Ryszard"_s, u"Dariusz"_s, u"Jacek"_s, u"Wojciech"_s, u"Mariusz"_s, u"Sławomir"_s};
    return v;
}

const std::vector<QString>& femaleNames() {
    static const std::vector<QString> v{u"Anna"_s, u"Maria"_s, u"Katarzyna"_s, u"Małgorzata"_s, u"Agnieszka"_s, u"Barbara"_s,
                                            u"Ewa"_s, u"Krystyna"_s, u"Elżbieta"_s, u"Joanna"_s, u"Magdalena"_s, u"Monika"_s,
                                            u"Zofia"_s, u"Teresa"_s, u"Danuta"_s, u"Beata"_s, u"Jadwiga"_s, u"Halina"_s, u"Renata"_s,
                                            u"Dorota"_s};
    return v;
}

// Surnames in their masculine form; -ski, -cki and -dzki take -ska, -cka, -dzka for a woman.
const std::vector<QString>& surnames() {
    static const std::vector<QString> v{
        u"Nowak"_s, u"Kowalski"_s, u"Wiśniewski"_s, u"Wójcik"_s, u"Kowalczyk"_s, u"Kamiński"_s, u"Lewandowski"_s, u"Zieliński"_s,
        u"Szymański"_s, u"Woźniak"_s, u"Dąbrowski"_s, u"Kozłowski"_s, u"Jankowski"_s, u"Mazur"_s, u"Kwiatkowski"_s, u"Krawczyk"_s,
        u"Piotrowski"_s, u"Grabowski"_s, u"Nowakowski"_s, u"Pawłowski"_s, u"Michalski"_s, u"Adamczyk"_s, u"Dudek"_s, u"Zając"_s,
        u"Wieczorek"_s, u"Jabłoński"_s, u"Król"_s, u"Majewski"_s, u"Olszewski"_s, u"Jaworski"_s, u"Walczak"_s, u"Górski"_s, u"Rutkowski"_s,
        u"Michalak"_s, u"Sikora"_s, u"Ostrowski"_s, u"Baran"_s, u"Duda"_s, u"Szewczyk"_s, u"Tomaszewski"_s};
    return v;
}

const std::vector<QString>& shopNames() {
    static const std::vector<QString> v{
        u"Pod Lipami"_s, u"Jagódka"_s, u"Na Rogu"_s, u"Pod Kasztanami"_s, u"U Basi"_s, u"Złoty Kłos"_s, u"Promyk"_s, u"Słoneczko"_s,
        u"Koszyczek"_s, u"Pod Topolami"_s, u"Przy Rynku"_s, u"Świeżynka"_s, u"Wrzos"_s, u"Kubuś"_s, u"Agatka"_s, u"Pod Dębem"_s,
        u"Sezamek"_s, u"Rodzinny"_s, u"Bartuś"_s, u"Tęcza"_s, u"Zielony Zakątek"_s, u"Zbożowy"_s, u"Malinka"_s, u"Pod Arkadami"_s,
        u"Pod Wierzbą"_s, u"Bratek"_s, u"Sąsiad"_s, u"Oaza"_s, u"Pod Zegarem"_s, u"Smakosz"_s, u"Kamyk"_s, u"U Zosi"_s, u"Pod Jabłonią"_s,
        u"Pod Platanami"_s, u"Dar"_s, u"Kłosek"_s, u"Wiosenka"_s, u"Przystanek"_s, u"Jutrzenka"_s, u"Krokus"_s};
    return v;
}

}  // namespace

// Shared with the other steps. Contractors map an area to a town by area modulo this list's size,
// so areas past its end wrap round to the first towns.
const std::vector<TownDef>& towns() {
    static const std::vector<TownDef> v{
        {u"Września"_s, u"62-300"_s, u"WRZEŚNIA"_s},       {u"Miłosław"_s, u"62-320"_s, u"MIŁOSŁAW"_s},
        {u"Nekla"_s, u"62-330"_s, u"NEKLA"_s},             {u"Pyzdry"_s, u"62-310"_s, u"PYZDRY"_s},
        {u"Kołaczkowo"_s, u"62-306"_s, u"KOŁACZKOWO"_s},   {u"Słupca"_s, u"62-400"_s, u"SŁUPCA"_s},
        {u"Środa Wielkopolska"_s, u"63-000"_s, u"ŚRODA WLKP."_s}, {u"Gniezno"_s, u"62-200"_s, u"GNIEZNO"_s},
        {u"Witkowo"_s, u"62-230"_s, u"WITKOWO"_s},         {u"Czerniejewo"_s, u"62-250"_s, u"CZERNIEJEWO"_s},
        {u"Zagórów"_s, u"62-410"_s, u"ZAGÓRÓW"_s},         {u"Strzałkowo"_s, u"62-420"_s, u"STRZAŁKOWO"_s},
        {u"Kostrzyn"_s, u"62-025"_s, u"KOSTRZYN"_s},       {u"Nowe Miasto nad Wartą"_s, u"63-040"_s, u"NOWE MIASTO"_s},
        {u"Jarocin"_s, u"63-200"_s, u"JAROCIN"_s},         {u"Żerków"_s, u"63-210"_s, u"ŻERKÓW"_s},
    };
    return v;
}

namespace {

// Each entry's open array runs from index 0, which the Monday adjustment in contractors() reads,
// to index 6, which the Sunday one reads. The school and kindergarten types are closed at indexes
// 5 and 6.
const std::vector<CustomerType>& customerTypes() {
    static const std::vector<CustomerType> v{
        {u"Sklep Spożywczy"_s, u"SS"_s, 6, 18, 1.0, 30, true, false, true, {true, true, true, true, true, true, false}, 0.2, 0},
        {u"Delikatesy"_s, u"DL"_s, 10, 24, 1.3, 10, true, false, true, {true, true, true, true, true, true, false}, 0.4, 0},
        {u"Market"_s, u"MK"_s, 15, 32, 2.4, 6, true, false, true, {true, true, true, true, true, true, false}, 0.6, 0},
        {u"Sklep Wielobranżowy"_s, u"SW"_s, 5, 14, 0.8, 10, true, false, true, {true, true, true, true, true, true, false}, 0.1, 0},
        {u"Kawiarnia"_s, u"KW"_s, 3, 8, 0.5, 5, true, true, false, {true, true, true, true, true, true, true}, 1, 0.5},
        {u"Restauracja"_s, u"RS"_s, 2, 5, 0.7, 5, true, false, false, {true, true, true, true, true, true, true}, 1, 0.5},
        {u"Hotel"_s, u"HT"_s, 4, 10, 1.2, 3, true, false, false, {true, true, true, true, true, true, true}, 1, 0},
        {u"Stołówka Szkoły Podstawowej nr"_s, u"SP"_s, 2, 5, 1.0, 4, false, false, false,
         {true, true, true, true, true, false, false}, 0, 0},
        {u"Przedszkole Samorządowe nr"_s, u"PS"_s, 2, 4, 0.7, 3, false, false, false,
         {true, true, true, true, true, false, false}, 0, 0},
        {u"Stacja Paliw"_s, u"ST"_s, 3, 8, 0.5, 4, true, false, false, {true, true, true, true, true, true, true}, 1, 0},
        {u"Bar Mleczny"_s, u"BM"_s, 2, 5, 0.8, 3, true, false, false, {true, true, true, true, true, true, false}, 0, 0},
        {u"Kiosk Spożywczy"_s, u"KS"_s, 2, 5, 0.3, 5, true, false, false, {true, true, true, true, true, true, false}, 0.3, 0},
        {u"Dom Pomocy Społecznej"_s, u"DP"_s, 2, 4, 1.5, 2, false, false, false, {true, true, true, true, true, true, true}, 1, 0},
    };
    return v;
}

const std::vector<QString>& remarks() {
    static const std::vector<QString> v{
        u"Dostawa do godz. 6:00"_s,      u"Towar zostawić na zapleczu"_s, u"Klucz do zaplecza u kierowcy"_s,
        u"Zwroty tylko w poniedziałki"_s, u"Wjazd od podwórza"_s,         u"W niedziele nieczynne"_s,
        u"Rozładunek od strony rampy"_s,  u"Faktura zbiorcza co tydzień"_s, u"Pieczywo krojone na miejscu"_s};
    return v;
}

struct BankDef {
    QString bkod;
    QString bnazwa;
    QString rozliczeniowy;  // eight digits of the bank's branch
};

// Only the first two entries become the bakery's own banks in banks(). saveContractor draws from
// all of them for a contractor's bank name and account, whose body is the eight branch digits plus
// sixteen drawn ones.
const std::vector<BankDef>& bankDefs() {
    static const std::vector<BankDef> v{
        {u"PKO"_s, u"PKO Bank Polski S.A."_s, u"10204027"_s},
        {u"BS"_s, u"Bank Spółdzielczy we Wrześni"_s, u"90660004"_s},
        {u"PEKAO"_s, u"Bank Pekao S.A."_s, u"12401444"_s},
        {u"ING"_s, u"ING Bank Śląski S.A."_s, u"10501461"_s},
        {u"MBANK"_s, u"mBank S.A."_s, u"11402004"_s},
        {u"SANT"_s, u"Santander Bank Polska S.A."_s, u"10903066"_s},
    };
    return v;
}

const std::vector<QString>& suppliers() {
    static const std::vector<QString> v{
        u"Młyn Zbożowy „Kłos” Sp. z o.o."_s, u"Zakłady Drożdżowe „Drożdżex”"_s,   u"Hurtownia Spożywcza „Smak”"_s,
        u"Okręgowa Spółdzielnia Mleczarska"_s, u"Cukrownia „Kryształ” S.A."_s,       u"P.H. „Opak-Pol” - opakowania"_s,
        u"Bakalie-Import Sp. j."_s,            u"Ferma Drobiu „Jajo-Pol”"_s,          u"Olejarnia „Złoty Rzepak”"_s,
        u"Przetwórnia Owoców „Sad”"_s};
    return v;
}

const std::vector<QString>& chains() {
    static const std::vector<QString> v{u"Kłosek"_s, u"Sąsiedzki"_s, u"Koszyk"_s, u"Dobry Sklep"_s, u"Nasz Rynek"_s, u"Pod Ręką"_s};
    return v;
}

// ---- identifiers -----------------------------------------------------------------------------------

QString asciiUpper(const QString& s) {
    // Swaps each diacritic for the letter at the same position of the second string and then
    // upper-cases, so the two strings must stay equally long and aligned. For example, Kłosek
    // gives KLOSEK.
    static const QString from = u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż"_s;
    static const QString to = u"ACELNOSZZacelnoszz"_s;
    QString out;
    for (QChar c : s) {
        const qsizetype i = from.indexOf(c);
        out += i >= 0 ? to.at(i) : c;
    }
    return out.toUpper();
}

// Makes an n-character string of decimal digits with one r.below(10) draw each, so leading zeros
// are kept.
QString digits(Rng& r, int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1Char(static_cast<char>('0' + r.below(10)));
    return s;
}

// A statistical number (9 digits) with a valid check digit.
QString regon(Rng& r) {
    // Weights the first eight digits and takes the sum modulo 11, writing a remainder of 10 as 0.
    // For example, 10000000 sums to 8, giving 100000008. The first digit is drawn from between(1,
    // 9), so the number never starts with zero.
    static const int w[] = {8, 9, 2, 3, 4, 5, 6, 7};
    QString d = QString::number(r.between(1, 9)) + digits(r, 7);
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += (d.at(i).unicode() - '0') * w[i];
    return d + QString::number(sum % 11 % 10);
}

// A Polish account number (NRB) with valid check digits, in groups of four.
QString account(Rng& r, const QString& branch) {
    // The remainder of the body followed by 252100 is taken digit by digit, because thirty digits
    // overflow any integer. 98 minus that remainder, padded to two digits, leads the result. The
    // 26 digits are then printed as the two check digits followed by six groups of four.
    const QString bban = branch + digits(r, 16);
    // IBAN check: BBAN + "PL" (25 21) + "00", mod 97, taken piecewise.
    const QString n = bban + u"252100"_s;
    int mod = 0;
    for (QChar c : n) mod = (mod * 10 + (c.unicode() - '0')) % 97;
    const QString nrb = u"%1"_s.arg(98 - mod, 2, 10, QLatin1Char('0')) + bban;
    QString out = nrb.left(2);
    for (int i = 2; i < nrb.size(); i += 4) out += QLatin1Char(' ') + nrb.mid(i, 4);
    return out;
}

QString landline(Rng& r) { return u"61 4%1 %2 %3"_s.arg(digits(r, 2), digits(r, 2), digits(r, 2)); }

// Builds a drawn street, a house number and, with chance 0.25, a flat number after a slash.
QString address(Rng& r) {
    QString s = r.pick(streets());
    s += QLatin1Char(' ') + QString::number(r.between(1, 120));
    if (r.chance(0.25)) s += QLatin1Char('/') + QString::number(r.between(1, 12));
    return s;
}

double money(double v) { return base::Zaokraglij(v, 2); }

// ---- contractors -----------------------------------------------------------------------------------

const CustomerType& customerType(Rng& r) {
    // Weighted pick: x is scaled over the sum of all weights, and each type's weight is subtracted
    // in list order until x falls inside one. For example, weights 30 and 10 with x = 35 give the
    // second type. The final return covers x reaching the total through rounding.
    double total = 0;
    for (const CustomerType& t : customerTypes()) total += t.weight;
    double x = r.unit() * total;
    for (const CustomerType& t : customerTypes()) {
        if (x < t.weight) return t;
        x -= t.weight;
    }
    return customerTypes().back();
}

// A contractor code of capitals and digits, unique among the generated ones.
QString uniqueCode(QSet<QString>& used, const QString& base) {
    // After transliteration, strips everything but capitals and digits and fits the rest to six
    // characters; an empty result becomes K. A taken code gets a counter from 2 upward, with the
    // stem fitted to 8 minus the counter's length; a second SKLEP becomes SKLEP2. The accepted
    // code is recorded in used.
    static const QRegularExpression notCode(u"[^A-Z0-9]"_s);
    QString code = fit(asciiUpper(base).remove(notCode), 6);
    if (code.isEmpty()) code = u"K"_s;
    QString c = code;
    for (int i = 2; used.contains(c); ++i) c = fit(code, 8 - static_cast<int>(QString::number(i).size())) + QString::number(i);
    used.insert(c);
    return c;
}

// The contractor editor's F4 and F6: a new contractor of its list with the fields filled in;
// the number is drawn by the save.
void saveContractor(Bakery& b, Contractor& k, const QString& nazwa1, const QString& nazwa2, const TownDef& town) {
    catalog::Contractor c = catalog::newContractor(k.own ? catalog::kContractorsOwn : catalog::kContractorsOrdinary);
    // The number that newContractor proposes is read before the save so the receivable and payable
    // accounts can carry it as their analytic suffix; account 201 and number 57 give 201-57.
    const qint64 proposed = c.value(u"numer"_s).toLongLong();
    const catalog::ContractorAccounts accounts = catalog::defaultContractorAccounts(b.konfig);
    const BankDef& bank = b.r.pick(bankDefs());
    // Own shops never get the transfer flag, while suppliers and chain head offices always do;
    // other contractors get it with chance 0.45. ile_dni is drawn only with the flag, and pl_dd
    // only without it and never for own shops.
    const bool transfer = k.own ? false : k.supplier || k.head || b.r.chance(0.45);
    // A braced list is evaluated left to right, so the random draws happen in this field order,
    // and each false condition skips its draw. Reordering the fields changes what a given seed
    // produces.
    const QVariantMap fields{
        {u"kkod"_s, k.kkod},
        {u"nazwa1"_s, nazwa1},
        {u"nazwa2"_s, nazwa2},
        {u"nazwa3"_s, QString()},
        {u"ulica"_s, address(b.r)},
        {u"kod"_s, town.kod},
        {u"miasto"_s, town.miasto},
        {u"TELEF1"_s, landline(b.r)},
        {u"TELEF2"_s, b.r.chance(0.7) ? mobile(b.r) : QString()},
        {u"TELEF3"_s, b.r.chance(0.2) ? landline(b.r) : QString()},
        {u"nip"_s, k.own ? b.bakeryNip : nip(b.r)},
        {u"regon"_s, regon(b.r)},
        {u"bank"_s, k.own ? QString() : bank.bnazwa},
        {u"konto"_s, k.own ? QString() : account(b.r, bank.rozliczeniowy)},
        {u"UWAGA1"_s, !k.supplier && b.r.chance(0.3) ? b.r.pick(remarks()) : QString()},
        {u"UWAGA2"_s, QString()},
        {u"osoba"_s, k.supplier ? QString() : person(b.r).full()},
        // The configured accounts with the contractor's own analytic number.
        {u"kkn"_s, u"%1-%2"_s.arg(accounts.kkn).arg(proposed)},
        {u"kkz"_s, u"%1-%2"_s.arg(accounts.kkz).arg(proposed)},
        {u"bid"_s, b.r.chance(0.8) ? 1 : 2},
        {u"platnik"_s, k.chain >= 0 && !k.head ? b.heads[static_cast<size_t>(k.chain)] : 0},
        {u"sprzedawca"_s, 0},
        {u"sposob"_s, k.own ? 0 : transfer ? 1 : (b.r.chance(0.05) ? 2 : 0)},
        {u"ile_dni"_s, transfer ? b.r.pick(std::vector<int>{7, 14, 14, 21, 30}) : 0},
        {u"transport"_s, k.supplier ? 1 : 0},
        {u"rabat"_s, k.rabat},
        {u"czy_ceny"_s, k.own ? 0 : 1},
        {u"czy_opak"_s, !k.supplier && b.r.chance(0.4) ? 1 : 0},
        {u"pl_dd"_s, !transfer && !k.own && b.r.chance(0.3) ? 1 : 0},
        {u"dostawca"_s, k.supplier ? 1 : 0},
        {u"aktywny"_s, k.active ? 1 : 0}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) c.set(it.key(), it.value());
    // The result of readBank is dereferenced directly, so a bank must exist under bid 1 or 2.
    // fillDemoBakery runs banks() before contractors().
    const catalog::Bank chosen = *catalog::readBank(c.value(u"bid"_s).toLongLong());
    c.set(u"bkod"_s, chosen.bkod);
    // Chain shops, whose platnik points at their head office in b.heads, also say so in the third
    // name line.
    if (k.chain >= 0 && !k.head) c.set(u"nazwa3"_s, u"Płatnik: centrala sieci"_s);
    if (k.own) {
        catalog::PosConnection pos;
        // An own shop's connection name is SKLEP plus the last two characters of its code, so SF03
        // gives SKLEP03.
        pos.nazwaODBC = u"SKLEP%1"_s.arg(k.kkod.right(2));
        catalog::setPosConnection(c, pos);
    }
    // The contractor is appended only after the save, carrying the number the save returned. Its
    // position in b.contractors is the index that later steps use into b.lines.
    k.numer = catalog::saveContractor(c);
    b.contractors.push_back(k);
}

}  // namespace

// ---- shared with the other steps -------------------------------------------------------------------

QString mobile(Rng& r) {
    // Builds one of sixteen prefixes followed by two groups of three digits.
    static const char* prefixes[] = {"501", "502", "505", "600", "601", "602", "605", "660",
                                     "661", "691", "693", "697", "721", "724", "784", "792"};
    return QString::fromLatin1(prefixes[r.below(16)]) + QLatin1Char(' ') + digits(r, 3) + QLatin1Char(' ') + digits(r, 3);
}

// A tax number with a valid check digit, written 123-456-78-90.
QString nip(Rng& r) {
    // Nine digits are weighted, and the check digit is the sum modulo 11. A remainder of 10 has no
    // single digit, so the loop draws again: 123456789 sums to 230, remainder 10, and is redrawn.
    // 100000000 sums to 6 and prints as 100-000-00-06.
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

// Surnames are kept in their masculine form; -ski and -cki take -ska and -cka for a woman.
Person person(Rng& r) {
    // A woman drawn with a surname ending in ski or cki has its last letter replaced by a, which
    // turns the -ski form into -ska.
    const bool woman = r.chance(0.5);
    Person p;
    p.imie = woman ? r.pick(femaleNames()) : r.pick(maleNames());
    p.nazwisko = r.pick(surnames());
    if (woman && (p.nazwisko.endsWith(QLatin1String("ski")) || p.nazwisko.endsWith(QLatin1String("cki"))))
        p.nazwisko = p.nazwisko.left(p.nazwisko.size() - 1) + QLatin1Char('a');
    return p;
}

// ---- the steps -----------------------------------------------------------------------------------

void banks(Bakery& b) {
    // Saves the first two bank definitions as the bakery's own, each with a freshly drawn account
    // number.
    for (size_t i = 0; i < 2; ++i) {
        const BankDef& d = bankDefs()[i];
        catalog::Bank bank{0, d.bkod, d.bnazwa, account(b.r, d.rozliczeniowy)};
        catalog::saveBank(bank);
    }
}

void contractors(Bakery& b) {
    // Creates own shops, suppliers, chain head offices and then ordinary customers, who take
    // whatever the total leaves after the other three. areas must be at least one, because i %
    // areas and between(0, areas - 1) depend on it. Head offices are made before customers so that
    // chain shops can point at them.
    const int areas = b.size.trasyKurs1;
    const int customers = b.size.kontrahenci - b.size.sklepy - b.size.dostawcy - b.size.sieci;
    QSet<QString> codes;
    const auto townOf = [](int area) -> const TownDef& { return towns()[static_cast<size_t>(area) % towns().size()]; };

    // Own shops, in the bakery's towns.
    for (int i = 0; i < b.size.sklepy; ++i) {
        Contractor k;
        k.own = true;
        k.area = i % areas;
        k.kkod = uniqueCode(codes, u"SF%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')));
        k.open.fill(true);
        k.dd = orders::documentKindOf(u"Paragon"_s);
        saveContractor(b, k, u"Sklep Firmowy nr %1"_s.arg(i + 1), fit(u"Piekarnia-Cukiernia „ROGAL”"_s, 40), townOf(k.area));
    }
    // Suppliers of raw materials and packaging.
    for (int i = 0; i < b.size.dostawcy; ++i) {
        Contractor k;
        k.supplier = true;
        k.area = b.r.between(0, areas - 1);
        const QString& base = suppliers()[static_cast<size_t>(i) % suppliers().size()];
        // From the eleventh supplier on, names repeat with a branch suffix; i = 12 reuses the
        // third name with oddz. 2.
        const QString nazwa1 = fit(i < 10 ? base : base + u" - oddz. %1"_s.arg(i / 10 + 1), 40);
        const QString nazwa2 = person(b.r).full();
        // The code is DST plus the first three letters of the name's first word after
        // transliteration; uniqueCode numbers any repeats.
        k.kkod = uniqueCode(codes, u"DST"_s + asciiUpper(base.section(QLatin1Char(' '), 0, 0)).left(3));
        saveContractor(b, k, nazwa1, nazwa2, townOf(k.area));
    }
    // Chains: a head office that pays for its shops.
    for (int i = 0; i < b.size.sieci; ++i) {
        Contractor k;
        k.head = true;
        k.chain = i;
        const QString& chain = chains()[static_cast<size_t>(i) % chains().size()];
        k.kkod = uniqueCode(codes, u"SIEC"_s + asciiUpper(chain).left(2));
        saveContractor(b, k, fit(u"Sieć Sklepów „%1” Sp. z o.o."_s.arg(chain), 40), u"Centrala - rozliczenia"_s, townOf(0));
        // heads[i] holds chain i's head-office number, which is the index a customer's k.chain
        // uses.
        b.heads.push_back(k.numer);
    }
    // Customers.
    for (int i = 0; i < customers; ++i) {
        Contractor k;
        // Customers are spread evenly over the areas in creation order: with 300 customers and 10
        // areas, customers 0 to 29 get area 0. The 64-bit product keeps i * areas from
        // overflowing.
        k.area = static_cast<int>(static_cast<qint64>(i) * areas / std::max(customers, 1));
        k.type = &customerType(b.r);
        // A customer joins a chain only when chains exist, its type allows chains and a 0.15
        // chance hits.
        if (b.size.sieci > 0 && k.type->chain && b.r.chance(0.15))
            k.chain = static_cast<int>(b.r.below(static_cast<quint32>(b.size.sieci)));
        const QString town = townOf(k.area).miasto;
        QString nazwa1, nazwa2;
        if (k.chain >= 0) {
            nazwa1 = fit(u"%1 „%2”"_s.arg(k.type->prefix, chains()[static_cast<size_t>(k.chain) % chains().size()]), 40);
            nazwa2 = fit(u"Sklep nr %1, %2"_s.arg(b.r.between(1, 99)).arg(town), 40);
        } else if (k.type->named) {
            nazwa1 = fit(u"%1 „%2”"_s.arg(k.type->prefix, b.r.pick(shopNames())), 40);
            nazwa2 = fit(b.r.chance(0.7) ? person(b.r).full() : u"P.H.U. "_s + person(b.r).nazwisko + u" s.c."_s, 40);
        } else {
            nazwa1 = fit(u"%1 %2"_s.arg(k.type->prefix).arg(b.r.between(1, 9)), 40);
            nazwa2 = fit(town, 40);
        }
        // The code is the type's code plus the first four letters after the opening quote. A name
        // without a quote gives an empty section, so such customers share the bare type code and
        // uniqueCode numbers them.
        k.kkod = uniqueCode(codes, k.type->kod + asciiUpper(nazwa1.section(u"„"_s, 1)).left(4));
        k.active = b.r.chance(0.97);
        // Only customers outside chains can get a discount: 2, 3 or 5, with chance 0.08.
        k.rabat = k.chain < 0 && b.r.chance(0.08) ? b.r.pick(std::vector<double>{2, 3, 5}) : 0;
        for (size_t d = 0; d < 7; ++d) k.open[d] = k.type->open[d];
        // Starts from the type's week, then may open index 6 or close index 0 by the type's two
        // chances.
        if (!k.open[6] && b.r.chance(k.type->sundayChance)) k.open[6] = true;
        if (b.r.chance(k.type->mondayClosed)) k.open[0] = false;
        k.dd = orders::documentKindOf(b.r.chance(0.25) ? u"Paragon"_s : u"Faktura"_s);
        saveContractor(b, k, nazwa1, nazwa2, townOf(k.area));
    }
    b.sum.kontrahenci = static_cast<int>(b.contractors.size());
    b.sum.sklepyWlasne = b.size.sklepy;
    b.sum.dostawcy = b.size.dostawcy;
}

// About 60 % of customers, never own shops or suppliers, get a salesman by area: s = area *
// salesmen / areas, clamped to the last. For example, 3 salesmen, 10 areas and area 7 give
// salesman 2. Returns at once when there are no salesmen.
void salesmenContractors(Bakery& b) {
    if (b.salesmen.empty()) return;
    for (const Contractor& k : b.contractors) {
        if (k.own || k.supplier || !b.r.chance(0.6)) continue;
        const size_t s = static_cast<size_t>(k.area) * b.salesmen.size() / static_cast<size_t>(b.size.trasyKurs1);
        catalog::saveSalesmanContractor(b.salesmen[std::min(s, b.salesmen.size() - 1)], k.numer,
                                        b.r.pick(std::vector<double>{1.5, 2.0, 2.5, 3.0}), true);
    }
}

// Own shops get every finished good (kind G) at its shop price, and only when own shops exist.
void specialPrices(Bakery& b) {
    // The own shops sell every finished good at its shop price ("Przypisz Wszystkim").
    if (b.size.sklepy > 0)
        for (const Product& p : b.products)
            if (p.rodzaj == QLatin1Char('G')) catalog::assignShopPrice(p.indeks, p.cenaNs);
    // A chain negotiates one list for all its shops: the first shop's list is copied ("Kopiuj
    // cennik") and pasted onto the others ("Wklej cennik").
    std::map<int, qint64> chainList;
    // remembered is the chain whose list was last copied. A chain's first priced shop does not set
    // it, so the next shop of that chain copies before pasting, and later ones paste without
    // copying again.
    int remembered = -1;
    for (size_t ci = 0; ci < b.contractors.size(); ++ci) {
        const Contractor& k = b.contractors[ci];
        const std::vector<OrderLine>& lines = b.lines[ci];
        // Skips own shops, contractors whose ordering() is false, those with a discount and those
        // without order lines.
        if (k.own || !k.ordering() || k.rabat > 0 || lines.empty()) continue;
        if (k.chain >= 0 && chainList.count(k.chain)) {
            if (remembered != k.chain) catalog::copySpecialPrices(chainList[k.chain]);
            remembered = k.chain;
            catalog::pasteSpecialPrices(k.numer);
            continue;
        }
        if (k.chain < 0 && !b.r.chance(0.35)) continue;
        // Prices the first n order lines, with n from between(3, 12) but no more than the lines
        // available. Each price is 0.88 to 0.97 of cenaSp, rounded to two decimals or, with chance
        // 0.15, to three.
        const int n = std::min(static_cast<int>(lines.size()), b.r.between(3, 12));
        for (int i = 0; i < n; ++i) {
            const Product& p = b.products[static_cast<size_t>(lines[static_cast<size_t>(i)].product)];
            const double v = p.cenaSp * b.r.between(0.88, 0.97);
            catalog::saveSpecialPrice(k.numer, p.indeks, b.r.chance(0.15) ? base::Zaokraglij(v, 3) : money(v));
        }
        // Only a chain's first priced shop is stored, so its list is the one every later shop of
        // that chain receives.
        if (k.chain >= 0) chainList[k.chain] = k.numer;
    }
}

// The chains' shops know the products by the chain's own codes and names.
void productCodes(Bakery& b) {
    // Every ordering chain shop, head offices skipped, gets a code per ordered product. The code
    // is chain + 1 followed by the index's last four digits plus 1000 * (chain + 1), padded to
    // six; chain 0 with an index ending 0123 gives 1001123. The name is the product name
    // transliterated and upper-cased.
    for (size_t ci = 0; ci < b.contractors.size(); ++ci) {
        const Contractor& k = b.contractors[ci];
        if (k.chain < 0 || k.head || !k.ordering()) continue;
        for (const OrderLine& l : b.lines[ci]) {
            const Product& p = b.products[static_cast<size_t>(l.product)];
            const QString code =
                u"%1%2"_s.arg(k.chain + 1).arg(p.indeks.right(4).toInt() + 1000 * (k.chain + 1), 6, 10, QLatin1Char('0'));
            catalog::saveProductCode({k.numer, p.indeks, fit(code, 8), fit(asciiUpper(p.nazwa), 50)});
        }
    }
}

}  // namespace demo::gen
