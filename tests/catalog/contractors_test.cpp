// Contractors without a window: the editor's refusals, numbering from the counter `kontr` drawn
// in the save transaction, which contractors each list mode reads, deleting a contractor with its
// own master data (and refusing while documents name it), the NIP search; the contractors' own
// product codes, the salesmen's contractors and the bank accounts; the questions before saving
// (another record's code, a wrong check digit of the NIP or account number), the bank accounts'
// deletion refused while they are in use, and the lists in Polish order.
#include "catalog/banks.h"
#include "catalog/contractor_codes.h"
#include "catalog/contractor_salesmen.h"
#include "catalog/contractors.h"
#include "catalog_fixture.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

using catalog_test::CatalogTest;
using test_support::addContractor;
using test_support::insertRow;

namespace {

// Runs the query with its parameters and returns numer of each row in result order, so tests
// compare the order too.
QList<qint64> numbersOf(const catalog::ListQuery& q) {
    QList<qint64> out;
    QSqlQuery r = store::exec(q.sql, q.params);
    while (r.next()) out << r.value(u"numer"_s).toLongLong();
    return out;
}

// The fixture's numbering row starts kontr at 10001 and no contractors exist yet, so the first
// proposed number is 10001.
class ContractorsTest : public CatalogTest {};

// ---- the editor's refusals -----------------------------------------------------------------

TEST_F(ContractorsTest, EditorRefusesInTheDocumentedOrderAndWritesNothing) {
    // Each case starts from a valid new contractor (code ZABKA and a first name line) and
    // overrides some columns. checkContractor returns the first refusal with its field; the "code
    // before name" case shows the code is checked first. Traced limits: rabat 100.0 passes while
    // 100.5 and -1 fail. A 41-character name line fails against 40. "ŻABKA1234" is nine characters
    // against 8. A nine-digit NIP fails, while ten digits pass with or without "PL ". An account
    // of 25 digits fails and one of 26 passes.
    const struct {
        const char* name;
        QVariantMap set;
        const char* message;  // nullptr: accepted
        const char* field;
    } cases[] = {
        {"no code", {{"kkod", ""}}, catalog::kMsgBrakSkrotu, "kkod"},
        {"code of blanks", {{"kkod", "   "}}, catalog::kMsgBrakSkrotu, "kkod"},
        {"code before name", {{"kkod", ""}, {"nazwa1", ""}}, catalog::kMsgBrakSkrotu, "kkod"},
        {"no first name line", {{"nazwa1", " "}}, catalog::kMsgBrakNazwy, "nazwa1"},
        {"only the second name line", {{"nazwa1", ""}, {"nazwa2", "Sklep Spożywczy"}}, catalog::kMsgBrakNazwy, "nazwa1"},
        {"discount above 100 %", {{"rabat", 100.5}}, catalog::kMsgRabat, "rabat"},
        {"negative discount", {{"rabat", -1.0}}, catalog::kMsgRabat, "rabat"},
        {"name line too long", {{"nazwa1", QString(41, QLatin1Char('A'))}},
         "Pole: pierwsza linia nazwy kontrahenta - może mieć najwyżej 40 znaków !!!", "nazwa1"},
        {"code too long", {{"kkod", u"ŻABKA1234"_s}}, "Pole: skrót kontrahenta - może mieć najwyżej 8 znaków !!!",
         "kkod"},
        {"days beyond their digits", {{"ile_dni", 12345}}, "Pole: ile dni - wartość 12345 jest za duża !!!", "ile_dni"},
        {"letters in the NIP", {{"nip", "abc-123"}}, catalog::kMsgNipZnaki, "nip"},
        {"NIP of nine digits", {{"nip", "526-025-02-7"}}, catalog::kMsgNipZnaki, "nip"},
        {"account of letters", {{"konto", "abc"}}, catalog::kMsgKontoZnaki, "konto"},
        {"account of 25 digits", {{"konto", "61 1090 1014 0000 0712 1981 287"}}, catalog::kMsgKontoZnaki, "konto"},
        // A wrong check digit is asked about, not refused.
        {"NIP with a wrong check digit", {{"nip", "526-025-02-75"}}, nullptr, ""},
        {"valid NIP and account", {{"nip", "PL 526-025-02-74"}, {"konto", "61 1090 1014 0000 0712 1981 2874"}}, nullptr, ""},
        {"full discount", {{"rabat", 100.0}}, nullptr, ""},
        {"code and first line only", {}, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catalog::Contractor k = catalog::newContractor(catalog::kContractorsOrdinary);
        k.set(u"kkod"_s, u"ZABKA"_s);
        k.set(u"nazwa1"_s, u"Sklep „Żabka”"_s);
        for (auto it = c.set.cbegin(); it != c.set.cend(); ++it) k.set(it.key(), it.value());
        const std::optional<store::Refusal> r = catalog::checkContractor(k);
        // Accepted cases stop here. A wrong NIP check digit passes this check; contractorDoubts
        // raises it instead.
        if (!c.message) {
            EXPECT_FALSE(r.has_value()) << (r ? r->message().toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(r->field, QString::fromLatin1(c.field));
        // A refused contractor is also refused by saveContractor, which leaves no row and the
        // counter where it was.
        const qint64 before = counter("kontr");
        EXPECT_THROW(catalog::saveContractor(k), store::Refusal);
        EXPECT_EQ(count(u"kontrah"_s), 0);
        EXPECT_EQ(counter("kontr"), before);
    }
}

// ---- numbering -----------------------------------------------------------------------------

TEST_F(ContractorsTest, NewContractorTakesTheCounterAndTheDefaultsOfItsList) {
    // Three new contractors in a row, one per list, get 10001, 10002 and 10003. Proposing a number
    // leaves the counter alone, and each save moves it one past the saved number. Only the own
    // list gives wlasny 0; the other defaults are the same for all three lists.
    const struct {
        int which;
        int wlasny;
    } lists[] = {{catalog::kContractorsOrdinary, 1}, {catalog::kContractorsOwn, 0}, {catalog::kContractorsAll, 1}};
    qint64 expected = 10001;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.which);
        catalog::Contractor k = catalog::newContractor(l.which);
        EXPECT_EQ(k.value(u"numer"_s).toLongLong(), expected);
        EXPECT_EQ(counter("kontr"), expected);  // proposing moves nothing
        k.set(u"kkod"_s, u"K%1"_s.arg(expected));
        k.set(u"nazwa1"_s, u"Sklep"_s);
        EXPECT_EQ(catalog::saveContractor(k), expected);
        EXPECT_EQ(counter("kontr"), expected + 1);
        const std::optional<catalog::Contractor> saved = catalog::readContractor(expected);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->number(u"wlasny"_s), l.wlasny);
        EXPECT_TRUE(saved->flag(u"czy_ceny"_s));
        EXPECT_TRUE(saved->flag(u"aktywny"_s));
        EXPECT_FALSE(saved->flag(u"czy_opak"_s));
        EXPECT_FALSE(saved->flag(u"pl_dd"_s));
        EXPECT_FALSE(saved->flag(u"dostawca"_s));
        EXPECT_EQ(saved->number(u"sposob"_s), 0);
        EXPECT_EQ(saved->number(u"transport"_s), 0);
        EXPECT_EQ(saved->text(u"osoba"_s), QString());
        ++expected;
    }
}

// Two clashes. With 10001 taken and the counter still at 10001, newContractor itself refuses (F4
// in the list). Then the counter points at 10002 and a foreign row takes 10002 after the proposal:
// saving refuses too, the counter stays at 10002 and the foreign row is kept.
TEST_F(ContractorsTest, NumberClashRefusesAtF4AndAtSavingWithoutMovingTheCounter) {
    addContractor(10001, u"A"_s, u"Stary"_s);
    try {
        catalog::newContractor(catalog::kContractorsOrdinary);
        FAIL() << "no refusal";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgNumeracjaKontr));
    }
    // Proposed 10002; meanwhile a row with 10002 appeared without the counter moving.
    setCounter("kontr", 10002);
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOrdinary);
    k.set(u"kkod"_s, u"B"_s);
    k.set(u"nazwa1"_s, u"Nowy"_s);
    addContractor(10002, u"C"_s, u"Obcy"_s);
    EXPECT_THROW(catalog::saveContractor(k), store::Refusal);
    EXPECT_EQ(counter("kontr"), 10002);
    EXPECT_EQ(count(u"kontrah"_s), 2);
}

// Unlike the clash above, here the counter has moved past the proposed 10001. The save draws again
// from the counter, gets 10002, writes it back into k and moves the counter to 10003.
TEST_F(ContractorsTest, NumberTakenByAnotherWorkstationIsDrawnAgainAndAChangeKeepsTheNumber) {
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOwn);
    k.set(u"kkod"_s, u"PW1"_s);
    k.set(u"nazwa1"_s, u"Sklep firmowy Rynek"_s);
    // Another workstation saved 10001 meanwhile.
    setCounter("kontr", 10002);
    addContractor(10001, u"X"_s, u"Inny"_s);
    EXPECT_EQ(catalog::saveContractor(k), 10002);
    EXPECT_EQ(k.value(u"numer"_s).toLongLong(), 10002);
    EXPECT_EQ(counter("kontr"), 10003);

    // A change writes the edited columns only: wlasny stays, no number is drawn.
    catalog::Contractor again = *catalog::readContractor(10002);
    again.set(u"nazwa2"_s, u"ul. Rynek 5"_s);
    again.set(u"wlasny"_s, 1);
    EXPECT_EQ(catalog::saveContractor(again), 10002);
    const catalog::Contractor stored = *catalog::readContractor(10002);
    EXPECT_EQ(stored.text(u"nazwa2"_s), u"ul. Rynek 5"_s);
    EXPECT_EQ(stored.number(u"wlasny"_s), 0);
    EXPECT_EQ(counter("kontr"), 10003);
}

// A change to a row deleted meanwhile is refused with kMsgKontrahentUsuniety. 10002 keeps its name
// and no row is added, so the save neither overwrote 10002 nor recreated 10001.
TEST_F(ContractorsTest, ChangeOfAContractorDeletedMeanwhileIsRefusedAndOverwritesNoOtherRow) {
    addContractor(10001, u"A"_s, u"Pierwszy"_s);
    catalog::Contractor edited = *catalog::readContractor(10001);
    catalog::deleteContractor(10001);  // another workstation
    addContractor(10002, u"B"_s, u"Drugi"_s);  // may take the freed row key
    edited.set(u"nazwa1"_s, u"Zmieniony"_s);
    try {
        catalog::saveContractor(edited);
        FAIL() << "saved";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgKontrahentUsuniety));
    }
    EXPECT_EQ(catalog::readContractor(10002)->text(u"nazwa1"_s), u"Drugi"_s);
    EXPECT_EQ(count(u"kontrah"_s), 1);
}

// ---- list modes ----------------------------------------------------------------------------

TEST_F(ContractorsTest, ListModesReadTheirContractors) {
    // Five contractors: 1 active, 2 inactive, 3 an active supplier, 4 an inactive supplier, 5 an
    // own point. The catalogue mode of a list also shows its inactive rows. Delivery notes take
    // active ordinary contractors; purchases take only active suppliers; the sales summary over
    // all contractors takes active ordinary ones and own points. Ordered by code, MLYN, MLYN2,
    // NIEAKT and SKLEP give 3, 4, 2, 1.
    addContractor(1, u"SKLEP"_s, u"Sklep aktywny"_s);
    addContractor(2, u"NIEAKT"_s, u"Sklep nieaktywny"_s, {{u"aktywny"_s, 0}});
    addContractor(3, u"MLYN"_s, u"Młyn dostawca"_s, {{u"dostawca"_s, 1}});
    addContractor(4, u"MLYN2"_s, u"Młyn nieaktywny"_s,
                  {{u"dostawca"_s, 1}, {u"aktywny"_s, 0}});
    addContractor(5, u"PW"_s, u"Punkt własny"_s, {{u"wlasny"_s, 0}});
    namespace m = catalog::contractor_mode;
    const auto K = catalog::SearchField::Indeks;
    const struct {
        int which, mode;
        QList<qint64> shown;
    } cases[] = {
        {catalog::kContractorsOrdinary, m::kCatalogue, {1, 2, 3, 4}},  // the inactive too (drawn in red)
        {catalog::kContractorsOrdinary, m::kDeliveryNote, {1, 3}},
        {catalog::kContractorsOrdinary, m::kPurchase, {3}},             // an inactive supplier is not offered
        {catalog::kContractorsOwn, m::kCatalogue, {5}},
        {catalog::kContractorsOwn, m::kInternalRelease, {5}},
        {catalog::kContractorsAll, m::kSalesSummary, {1, 3, 5}},
        {catalog::kContractorsAll, m::kCatalogue, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u"which %1 mode %2"_s.arg(c.which).arg(c.mode).toStdString());
        EXPECT_EQ(numbersOf(catalog::contractorListQuery(c.which, c.mode, K)), c.shown);
    }
    // Ordered by the searched field.
    EXPECT_EQ(numbersOf(catalog::contractorListQuery(catalog::kContractorsOrdinary, m::kCatalogue, catalog::SearchField::Kod)),
              (QList<qint64>{3, 4, 2, 1}));
}

// ---- deleting ------------------------------------------------------------------------------

TEST_F(ContractorsTest, DeletingRemovesTheContractorsOwnMasterDataOnly) {
    // Both contractors get a row in each of nine tables of their own data, with the akonto and
    // opakowania balances at zero. None of these rows blocks deletion. Deleting 1 removes its rows
    // from each table and leaves all of the rows of 2.
    addContractor(1, u"DEL"_s, u"Do usunięcia"_s);
    addContractor(2, u"KEEP"_s, u"Zostaje"_s);
    for (qint64 k : {1, 2}) {
        insertRow(u"cennikspec"_s, {{"nr_kontrah", k}, {"nr_towaru", "20001"}, {"cena", 1.5}});
        for (const char* t : {"zamowienia", "zamow_week", "zamowienia1", "zamowienia7"})
            insertRow(QString::fromLatin1(t), {{"nr_kontrah", k}, {"nr_towaru", "20001"}, {"ilosc", 10.0}});
        insertRow(u"kontrtow"_s, {{"kkod", k}, {"tkod", "20001"}, {"n_tkod", "X1"}});
        insertRow(u"kontrhand"_s, {{"khandl", 70001}, {"kindeks", k}, {"procent", 2.5}});
        insertRow(u"akonto"_s, {{"nrkontr", k}, {"kwota", 0.0}});
        insertRow(u"opakowania"_s, {{"idkontr", k}, {"idopak", "40001"}, {"bz", 0.0}});
    }
    EXPECT_TRUE(catalog::contractorReferences(1).isEmpty());
    catalog::deleteContractor(1);
    EXPECT_FALSE(catalog::contractorExists(1));
    const QVariantMap one{{u":n"_s, 1}}, two{{u":n"_s, 2}};
    for (const auto& [table, column] : {std::pair{"cennikspec", "nr_kontrah"}, std::pair{"zamowienia", "nr_kontrah"},
                                        std::pair{"zamow_week", "nr_kontrah"}, std::pair{"zamowienia1", "nr_kontrah"},
                                        std::pair{"zamowienia7", "nr_kontrah"}, std::pair{"kontrtow", "kkod"},
                                        std::pair{"kontrhand", "kindeks"}, std::pair{"akonto", "nrkontr"},
                                        std::pair{"opakowania", "idkontr"}}) {
        SCOPED_TRACE(table);
        const QString where = QString::fromLatin1(column) + u" = :n"_s;
        EXPECT_EQ(count(QString::fromLatin1(table), where, one), 0);
        EXPECT_EQ(count(QString::fromLatin1(table), where, two), 1);
    }
}

// In each case one row names contractor 1, and that row is its only use. The words are what
// contractorReferences reports for the table and what the refusal contains. A non-zero akonto
// (12.5) or opakowania bz (3.0) blocks, unlike the zero balances of the deleting test. Being
// platnik of a document, or platnik or sprzedawca of another contractor, also blocks.
TEST_F(ContractorsTest, DeletingIsRefusedWhileDocumentsOrBalancesNameTheContractor) {
    const struct {
        const char* table;
        QVariantMap row;
        const char* words;
    } uses[] = {
        {"dok_dowod", {{"numer", 1}, {"nr_kontr", 1}}, "dowody dostawy"},
        {"dok_dowod", {{"numer", 2}, {"nr_kontr", 9}, {"platnik", 1}}, "dowody dostawy"},
        {"dok_fakt", {{"numer", 1}, {"nr_kontr", 1}}, "faktury VAT"},
        {"dok_zak", {{"numer", "FZ/1"}, {"nr_kontr", 1}}, "dokumenty zakupu"},
        {"dok_ww", {{"numer", 1}, {"kod_k", 1}}, "wydania wewnętrzne"},
        {"platnosci", {{"id", 1}, {"nrkontr", 1}}, "płatności"},
        {"dok_trans", {{"id", 1}, {"kindeks", 1}}, "transakcje kasowe i bankowe"},
        {"utargi", {{"id", 1}, {"indeksp", 1}}, "utargi"},
        {"akonto", {{"nrkontr", 1}, {"kwota", 12.5}}, "saldo aKonto"},
        {"opakowania", {{"idkontr", 1}, {"idopak", "40001"}, {"bz", 3.0}}, "saldo opakowań"},
        {"kontrah", {{"numer", 7}, {"kkod", "SIEC"}, {"nazwa1", "Sklep sieci"}, {"platnik", 1}},
         "płatnik lub sprzedawca innego kontrahenta"},
        {"kontrah", {{"numer", 8}, {"kkod", "HURT"}, {"nazwa1", "Hurtownia"}, {"sprzedawca", 1}},
         "płatnik lub sprzedawca innego kontrahenta"},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.table);
        // Clearing kontrah first lets contractor 1 be added again after an iteration that left it
        // in place.
        store::exec(u"DELETE FROM tarn.kontrah"_s);
        addContractor(1, u"SPOLEM"_s, u"PSS Społem"_s);
        insertRow(u"cennikspec"_s, {{"nr_kontrah", 1}, {"nr_towaru", "20001"}, {"cena", 1.5}});
        insertRow(QString::fromLatin1(u.table), u.row);
        EXPECT_EQ(catalog::contractorReferences(1), QStringList{QString::fromUtf8(u.words)});
        try {
            catalog::deleteContractor(1);
            ADD_FAILURE() << "deleted";
        } catch (const store::Refusal& r) {
            EXPECT_TRUE(r.message().contains(QString::fromUtf8(u.words))) << r.message().toStdString();
        }
        EXPECT_TRUE(catalog::contractorExists(1));
        EXPECT_EQ(count(u"cennikspec"_s), 1);  // nothing deleted
        store::exec(u"DELETE FROM tarn.%1"_s.arg(QString::fromLatin1(u.table)));
        store::exec(u"DELETE FROM tarn.cennikspec"_s);
    }
}

// ---- NIP search, payer chooser, accounts ---------------------------------------------------

TEST_F(ContractorsTest, NipSearchMatchesTheBeginningCaseSensitive) {
    // An empty text matches nothing, so an empty search finds no contractor.
    EXPECT_TRUE(catalog::nipBegins(u"123-456-78-90"_s, u"123"_s));
    EXPECT_FALSE(catalog::nipBegins(u"991-234-56-78"_s, u"123"_s));  // only contains it
    EXPECT_TRUE(catalog::nipBegins(u"PL1234567890"_s, u"PL12"_s));
    EXPECT_FALSE(catalog::nipBegins(u"PL1234567890"_s, u"pl12"_s));
    EXPECT_FALSE(catalog::nipBegins(u"1234567890"_s, QString()));
}

// The chooser's second column is the two name lines, trimmed and joined by one space: "  Sklep  "
// and " Bartek " give "Sklep Bartek", which sorts after "Sklep Ala".
TEST_F(ContractorsTest, PayerChooserJoinsTheTrimmedNameLinesAndSortsByThem) {
    addContractor(1, u"B"_s, u"  Sklep  "_s, {{u"nazwa2"_s, u" Bartek "_s}});
    addContractor(2, u"A"_s, u"Hurtownia"_s);
    addContractor(3, u"C"_s, u"Sklep"_s, {{u"nazwa2"_s, u"Ala"_s}});
    QSqlQuery q = store::exec(catalog::payerListSql());
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    EXPECT_EQ(rows, (QStringList{u"2:Hurtownia"_s, u"3:Sklep Ala"_s, u"1:Sklep Bartek"_s}));
    // In Polish alphabetical order, in the chooser and in the list searched by name.
    addContractor(4, u"D"_s, u"Śnieżka"_s);
    addContractor(5, u"E"_s, u"Łowicz"_s);
    addContractor(6, u"F"_s, u"Lubisz"_s);
    q = store::exec(catalog::payerListSql());
    rows.clear();
    while (q.next()) rows << q.value(0).toString();
    // Polish order puts Lubisz before Łowicz and Sklep before Śnieżka, giving 2, 6, 5, 3, 1, 4.
    // The list searched by name gives the same order.
    EXPECT_EQ(rows, (QStringList{u"2"_s, u"6"_s, u"5"_s, u"3"_s,
                                 u"1"_s, u"4"_s}));
    EXPECT_EQ(numbersOf(catalog::contractorListQuery(catalog::kContractorsOrdinary, 0, catalog::SearchField::Nazwa)),
              (QList<qint64>{2, 6, 5, 3, 1, 4}));
    // An unknown payer number gives an empty name. The default accounts of a new contractor come
    // from kkn and kkz of the configuration.
    EXPECT_EQ(catalog::payerName(2), u"Hurtownia"_s);
    EXPECT_EQ(catalog::payerName(99), QString());
    setKonfig("kkn", u"201-1"_s);
    setKonfig("kkz", u"202-1"_s);
    const catalog::ContractorAccounts a = catalog::defaultContractorAccounts(base::readKonfig());
    EXPECT_EQ(a.kkn, u"201-1"_s);
    EXPECT_EQ(a.kkz, u"202-1"_s);
}

// All seven connection fields are stored in the contractor and come back after a save and a read.
TEST_F(ContractorsTest, PointOfSaleSettingsAreStoredWithTheContractor) {
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOwn);
    k.set(u"kkod"_s, u"PW2"_s);
    k.set(u"nazwa1"_s, u"Sklep firmowy Dworcowa"_s);
    catalog::setPosConnection(k, {u"NOVIX_PW2"_s, 1, 1, u"serwer\\SQLEXPRESS"_s, u"pw2"_s,
                                  u"kasa"_s, u"tajne"_s});
    const qint64 n = catalog::saveContractor(k);
    const catalog::PosConnection c = catalog::posConnectionOf(*catalog::readContractor(n));
    EXPECT_EQ(c.nazwaODBC, u"NOVIX_PW2"_s);
    EXPECT_EQ(c.iODBC, 1);
    EXPECT_EQ(c.iUwierzyt, 1);
    EXPECT_EQ(c.iSQLserw, u"serwer\\SQLEXPRESS"_s);
    EXPECT_EQ(c.iSQLbaza, u"pw2"_s);
    EXPECT_EQ(c.iSQLuser, u"kasa"_s);
    EXPECT_EQ(c.iSQLpass, u"tajne"_s);
}

// ---- the contractors' own product codes -----------------------------------------------------

TEST_F(ContractorsTest, ProductCodeListFindsTheContractorAndKeepsOneCodePerProduct) {
    // findContractor matches names and codes inside them and case aside, Polish letters included:
    // "kraków" finds "Lewiatan Kraków" and "ew" finds LEW. A number matches only exactly, so "20"
    // finds nothing although 2 exists. An empty text finds nothing.
    addContractor(1, u"ŻAB"_s, u"Żabka Polska sp. z o.o."_s);
    addContractor(2, u"LEW"_s, u"Lewiatan Kraków"_s);
    using F = catalog::SearchField;
    EXPECT_EQ(catalog::findContractor(u"żabka"_s, F::Nazwa)->value(u"numer"_s).toLongLong(), 1);
    EXPECT_EQ(catalog::findContractor(u"kraków"_s, F::Nazwa)->value(u"numer"_s).toLongLong(), 2);
    EXPECT_EQ(catalog::findContractor(u"ew"_s, F::Kod)->value(u"numer"_s).toLongLong(), 2);
    EXPECT_EQ(catalog::findContractor(u"2"_s, F::Indeks)->value(u"numer"_s).toLongLong(), 2);
    EXPECT_FALSE(catalog::findContractor(u"20"_s, F::Indeks).has_value());  // the number exactly
    EXPECT_FALSE(catalog::findContractor(u"Biedronka"_s, F::Nazwa).has_value());
    EXPECT_FALSE(catalog::findContractor(QString(), F::Nazwa).has_value());

    addProduct({{u"indeks"_s, u"20001"_s}, {u"rodzaj"_s, u"G"_s},
                {u"tkod"_s, u"CHZ"_s}, {u"nazwa"_s, u"Chleb żytni 500 g"_s}});
    addProduct({{u"indeks"_s, u"30001"_s}, {u"rodzaj"_s, u"S"_s},
                {u"tkod"_s, u"MZ"_s}, {u"nazwa"_s, u"Mąka żytnia"_s}});
    // A second code for the same contractor and product replaces the first, leaving one row with
    // 5902.
    catalog::saveProductCode({1, u"20001"_s, u"5901"_s, u"CHLEB ZYTNI"_s});
    catalog::saveProductCode({1, u"30001"_s, u"M1"_s, u"MAKA"_s});
    catalog::saveProductCode({1, u"20001"_s, u"5902"_s, u"CHLEB ŻYTNI 0,5"_s});
    EXPECT_EQ(count(u"kontrtow"_s, u"kkod = 1 AND tkod = '20001'"_s), 1);
    EXPECT_EQ(catalog::contractorCode(1, u"20001"_s).kod, u"5902"_s);
    EXPECT_EQ(catalog::contractorCode(1, u"20001"_s).nazwa, u"CHLEB ŻYTNI 0,5"_s);

    // The list shows only the product of rodzaj G. 30001, of rodzaj S, keeps its code but is not
    // listed.
    const catalog::ListQuery q = catalog::productCodesQuery(1);
    QSqlQuery r = store::exec(q.sql, q.params);
    QStringList shown;
    while (r.next()) shown << r.value(u"indeks"_s).toString() + QLatin1Char('=') + r.value(u"n_tkod"_s).toString();
    EXPECT_EQ(shown, QStringList{u"20001=5902"_s});  // raw materials left out

    // A nine-character code and a missing product are refused. Deleting one product's code leaves
    // the contractor's other code.
    EXPECT_THROW(catalog::saveProductCode({1, u"20001"_s, u"123456789"_s, QString()}), store::Refusal);
    EXPECT_THROW(catalog::saveProductCode({1, QString(), u"1"_s, QString()}), store::Refusal);
    catalog::deleteProductCode(1, u"20001"_s);
    EXPECT_EQ(catalog::contractorCode(1, u"20001"_s).kod, QString());
    EXPECT_EQ(count(u"kontrtow"_s), 1);
}

// ---- the salesmen's contractors ------------------------------------------------------------

TEST_F(ContractorsTest, SalesmanAssignmentRefusalsAndOneRowPerSalesmanAndContractor) {
    // fullName joins imie and nazwisko with a space. An unknown salesman gives no value.
    insertRow(u"handlowcy"_s, {{"id", 70002}, {"imie", "Jan"}, {"nazwisko", "Kowalski"}});
    addContractor(1, u"SPOLEM"_s, u"PSS Społem"_s);
    EXPECT_EQ(catalog::readSalesman(70002)->fullName(), u"Jan Kowalski"_s);
    EXPECT_FALSE(catalog::readSalesman(70003).has_value());

    // Refusals come in order: the contractor is checked before the share, and the share must be
    // above zero. None of the refusals writes a row.
    const struct {
        const char* name;
        qint64 kindeks;
        double procent;
        bool isNew;
        const char* message;
    } refusals[] = {
        {"no contractor", 0, 5, true, catalog::kMsgWybierzKontrahenta},
        {"no contractor before no share", 0, 0, true, catalog::kMsgWybierzKontrahenta},
        {"zero share", 1, 0, true, catalog::kMsgProcentZero},
        {"negative share", 1, -2.5, true, catalog::kMsgProcentZero},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        try {
            catalog::saveSalesmanContractor(70002, c.kindeks, c.procent, c.isNew);
            ADD_FAILURE() << "accepted";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(count(u"kontrhand"_s), 0);

    // isNew true refuses a pair already stored. isNew false updates the pair in place, keeping one
    // row with the new share.
    catalog::saveSalesmanContractor(70002, 1, 3.5, true);
    EXPECT_TRUE(catalog::salesmanHasContractor(70002, 1));
    try {
        catalog::saveSalesmanContractor(70002, 1, 4, true);
        ADD_FAILURE() << "duplicate accepted";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgKontrahentNaLiscie));
    }
    catalog::saveSalesmanContractor(70002, 1, 4.25, false);
    EXPECT_EQ(count(u"kontrhand"_s), 1);
    EXPECT_DOUBLE_EQ(store::scalar(u"SELECT procent FROM tarn.kontrhand"_s).toDouble(), 4.25);

    const catalog::ListQuery q = catalog::salesmanContractorsQuery(70002);
    QSqlQuery r = store::exec(q.sql, q.params);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(u"kkod"_s).toString(), u"SPOLEM"_s);
    EXPECT_EQ(r.value(u"nazwa1"_s).toString(), u"PSS Społem"_s);

    // A change of a row deleted meanwhile stores it again.
    catalog::deleteSalesmanContractor(70002, 1);
    EXPECT_EQ(count(u"kontrhand"_s), 0);
    catalog::saveSalesmanContractor(70002, 1, 5, false);
    EXPECT_EQ(count(u"kontrhand"_s), 1);
}

// ---- bank accounts -------------------------------------------------------------------------

TEST_F(ContractorsTest, SavingAsksAboutAnotherContractorsCodeAndWrongCheckDigits) {
    // The typed code "ssdar2 " matches contractor 12's SSDAR2 once it is trimmed and compared case
    // aside. Both the NIP and the account end in a wrong check digit. So three doubts come back,
    // in the order code, NIP, account. saveContractor asks nothing itself and stores the values as
    // typed.
    addContractor(12, u"SSDAR2"_s, u"Sklep Dar"_s);
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOrdinary);
    k.set(u"kkod"_s, u"ssdar2 "_s);
    k.set(u"nazwa1"_s, u"Sklep Dar II"_s);
    k.set(u"nip"_s, u"526-025-02-75"_s);
    k.set(u"konto"_s, u"61 1090 1014 0000 0712 1981 2875"_s);
    const std::vector<catalog::Doubt> doubts = catalog::contractorDoubts(k);
    ASSERT_EQ(doubts.size(), 3u);
    EXPECT_EQ(doubts[0].text, u"Taki kod już istnieje - kontrahent „Sklep Dar” (kod SSDAR2, indeks 12).\n"
                                             "Zapisać mimo to?"_s);
    EXPECT_EQ(doubts[0].field, u"kkod"_s);
    EXPECT_EQ(doubts[1].field, u"nip"_s);
    EXPECT_EQ(doubts[2].field, u"konto"_s);
    // Answered yes: saved as typed. Changing it later asks about the code of the other one only.
    const qint64 numer = catalog::saveContractor(k);
    EXPECT_EQ(catalog::readContractor(numer)->text(u"nip"_s), u"526-025-02-75"_s);
    // k now carries its saved number. With the NIP made valid and the account cleared, only
    // contractor 12's code is still a doubt, and SSDAR3 removes it: a record's own code is not a
    // doubt.
    k.set(u"nip"_s, u"526-025-02-74"_s);
    k.set(u"konto"_s, QString());
    ASSERT_EQ(catalog::contractorDoubts(k).size(), 1u);
    k.set(u"kkod"_s, u"SSDAR3"_s);
    EXPECT_TRUE(catalog::contractorDoubts(k).empty());
    // Case aside, Polish letters too.
    addContractor(13, u"ŻABKA"_s, u"Żabka Rynek"_s);
    k.set(u"kkod"_s, u"żabka"_s);
    ASSERT_EQ(catalog::contractorDoubts(k).size(), 1u);
    EXPECT_TRUE(catalog::contractorDoubts(k)[0].text.contains(u"„Żabka Rynek” (kod ŻABKA, indeks 13)"_s));
}

// The first saved bank gets id 1. "pko" with a lettered account is refused on bkonto. With a
// 26-digit account ending in a wrong check digit it is only doubted, twice: once for PKO's code,
// case aside, and once for the check digit. PKO itself raises no code doubt.
TEST_F(ContractorsTest, BankCodesAccountNumbersAndDeletionWhileInUse) {
    catalog::Bank pko{0, u"PKO"_s, u"PKO Bank Polski"_s, u"61 1090 1014 0000 0712 1981 2874"_s};
    catalog::saveBank(pko);
    // An account that is no account number is refused; a wrong check digit is asked about.
    catalog::Bank other{0, u"pko"_s, u"PKO drugie konto"_s, u"abc"_s};
    try {
        catalog::saveBank(other);
        ADD_FAILURE() << "saved";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgKontoZnaki));
        EXPECT_EQ(r.field, u"bkonto"_s);
    }
    other.bkonto = u"61 1090 1014 0000 0712 1981 2875"_s;
    const std::vector<catalog::Doubt> doubts = catalog::bankDoubts(other);
    ASSERT_EQ(doubts.size(), 2u);
    EXPECT_EQ(doubts[0].text, u"Taki kod już istnieje - bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 "
                                             "0712 1981 2874).\nZapisać mimo to?"_s);
    EXPECT_EQ(doubts[1].field, u"bkonto"_s);
    EXPECT_TRUE(catalog::bankDoubts(pko).empty());  // its own code

    // Deleting: refused while a contractor or a document names the account.
    const struct {
        const char* table;
        QVariantMap row;
        const char* words;
    } uses[] = {
        {"kontrah", {{"numer", 5}, {"kkod", "DAR"}, {"nazwa1", "Dar"}, {"bid", 1}}, "kontrahenci"},
        {"dok_dowod", {{"numer", 1}, {"bid", 1}}, "dowody dostawy"},
        {"dok_fakt", {{"numer", 1}, {"bid", 1}}, "faktury VAT"},
        {"dok_zak", {{"numer", "FZ/1"}, {"bid", 1}}, "dokumenty zakupu"},
        {"platnosci", {{"id", 1}, {"bid", 1}}, "płatności"},
        {"dok_trans", {{"id", 1}, {"bid", 1}}, "transakcje kasowe i bankowe"},
    };
    // In each case a single row naming bank 1 blocks deletion by itself. The message gives the
    // bank's name, code and account, and the kind of data with its row count. The row is removed
    // before the next case, so after the loop nothing uses the bank.
    for (const auto& u : uses) {
        SCOPED_TRACE(u.table);
        insertRow(QString::fromLatin1(u.table), u.row);
        try {
            catalog::deleteBank(1);
            ADD_FAILURE() << "deleted";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), u"Nie można usunąć: bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 0712 "
                                                  "1981 2874) - występuje w danych: %1 (1) !!!"_s
                                       .arg(QString::fromUtf8(u.words)));
        }
        EXPECT_TRUE(catalog::readBank(1).has_value());
        store::exec(u"DELETE FROM tarn.%1"_s.arg(QString::fromLatin1(u.table)));
    }
    catalog::deleteBank(1);
    EXPECT_FALSE(catalog::readBank(1).has_value());
    EXPECT_NO_THROW(catalog::deleteBank(1));  // gone meanwhile: nothing to do
}

// A new bank takes the highest id plus one: 1 on an empty table, then 8 after a row with id 7,
// leaving 2 to 6 unused. saveBank gives b its id, so saving b again updates row 8 instead of
// adding a row. An eleven-character code is refused and no row is added.
TEST_F(ContractorsTest, BankAccountsGetTheHighestIdPlusOneAndAreUpdatedById) {
    catalog::Bank a{0, u"PKO"_s, u"PKO Bank Polski S.A."_s, u"12 1020 1026 0000 1102 0123 4567"_s};
    EXPECT_EQ(catalog::saveBank(a), 1);
    insertRow(u"banki"_s, {{"id", 7}, {"bkod", "BS"}, {"bnazwa", "Bank Spółdzielczy"}});
    catalog::Bank b{0, u"ING"_s, u"ING Bank Śląski"_s, QString()};
    EXPECT_EQ(catalog::saveBank(b), 8);
    b.bkonto = u"34 1050 0086 1000 0090 3012 3456"_s;
    EXPECT_EQ(catalog::saveBank(b), 8);
    EXPECT_EQ(count(u"banki"_s), 3);
    EXPECT_EQ(catalog::readBank(8)->bkonto, u"34 1050 0086 1000 0090 3012 3456"_s);
    EXPECT_EQ(catalog::readBank(1)->bnazwa, u"PKO Bank Polski S.A."_s);
    EXPECT_FALSE(catalog::readBank(2).has_value());
    catalog::Bank tooLong{0, u"ABCDEFGHIJK"_s, QString(), QString()};
    EXPECT_THROW(catalog::saveBank(tooLong), store::Refusal);
    EXPECT_EQ(count(u"banki"_s), 3);
}

// With banki dropped, each operation throws DbError with its own prefix: reading, numbering a new
// bank (the id query fails before any insert), and updating an existing id. A table without bnazwa
// and bkonto lets the id query pass, so the insert fails instead. messageOf catches only DbError
// and returns "(no error)" when nothing is thrown, which fails the startsWith check.
TEST_F(ContractorsTest, FailedBankOperationsCarryTheirDocumentedPrefix) {
    store::exec(u"DROP TABLE tarn.banki"_s);
    const auto messageOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const store::DbError& e) {
            return e.message();
        }
        return u"(no error)"_s;
    };
    EXPECT_TRUE(messageOf([] { catalog::readBank(1); }).startsWith(u"Nie można pobrać danych z tabeli banki: "_s));
    EXPECT_TRUE(messageOf([] {
                    catalog::Bank b{0, u"PKO"_s, {}, {}};
                    catalog::saveBank(b);
                }).startsWith(u"Błąd pobierania ID: "_s));
    EXPECT_TRUE(messageOf([] {
                    catalog::Bank b{3, u"PKO"_s, {}, {}};
                    catalog::saveBank(b);
                }).startsWith(u"Błąd aktualizacji rekordu: "_s));
    store::exec(u"CREATE TABLE tarn.banki (id INTEGER UNIQUE, bkod TEXT)"_s);  // no bnazwa, bkonto
    EXPECT_TRUE(messageOf([] {
                    catalog::Bank b{0, u"PKO"_s, {}, {}};
                    catalog::saveBank(b);
                }).startsWith(u"Błąd dodawania rekordu: "_s));
}

}  // namespace
