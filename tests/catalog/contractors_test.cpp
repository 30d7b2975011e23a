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

using catalog_test::CatalogTest;
using test_support::addContractor;
using test_support::insertRow;

namespace {

QList<qint64> numbersOf(const catalog::ListQuery& q) {
    QList<qint64> out;
    QSqlQuery r = store::exec(q.sql, q.params);
    while (r.next()) out << r.value(QStringLiteral("numer")).toLongLong();
    return out;
}

class ContractorsTest : public CatalogTest {};

// ---- the editor's refusals -----------------------------------------------------------------

TEST_F(ContractorsTest, EditorRefusesInTheDocumentedOrderAndWritesNothing) {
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
        {"code too long", {{"kkod", QStringLiteral("ŻABKA1234")}}, "Pole: skrót kontrahenta - może mieć najwyżej 8 znaków !!!",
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
        k.set(QStringLiteral("kkod"), QStringLiteral("ZABKA"));
        k.set(QStringLiteral("nazwa1"), QStringLiteral("Sklep „Żabka”"));
        for (auto it = c.set.cbegin(); it != c.set.cend(); ++it) k.set(it.key(), it.value());
        const std::optional<store::Refusal> r = catalog::checkContractor(k);
        if (!c.message) {
            EXPECT_FALSE(r.has_value()) << (r ? r->message().toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(r->field, QString::fromLatin1(c.field));
        const qint64 before = counter("kontr");
        EXPECT_THROW(catalog::saveContractor(k), store::Refusal);
        EXPECT_EQ(count(QStringLiteral("kontrah")), 0);
        EXPECT_EQ(counter("kontr"), before);
    }
}

// ---- numbering -----------------------------------------------------------------------------

TEST_F(ContractorsTest, NewContractorTakesTheCounterAndTheDefaultsOfItsList) {
    const struct {
        int which;
        int wlasny;
    } lists[] = {{catalog::kContractorsOrdinary, 1}, {catalog::kContractorsOwn, 0}, {catalog::kContractorsAll, 1}};
    qint64 expected = 10001;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.which);
        catalog::Contractor k = catalog::newContractor(l.which);
        EXPECT_EQ(k.value(QStringLiteral("numer")).toLongLong(), expected);
        EXPECT_EQ(counter("kontr"), expected);  // proposing moves nothing
        k.set(QStringLiteral("kkod"), QStringLiteral("K%1").arg(expected));
        k.set(QStringLiteral("nazwa1"), QStringLiteral("Sklep"));
        EXPECT_EQ(catalog::saveContractor(k), expected);
        EXPECT_EQ(counter("kontr"), expected + 1);
        const std::optional<catalog::Contractor> saved = catalog::readContractor(expected);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->number(QStringLiteral("wlasny")), l.wlasny);
        EXPECT_TRUE(saved->flag(QStringLiteral("czy_ceny")));
        EXPECT_TRUE(saved->flag(QStringLiteral("aktywny")));
        EXPECT_FALSE(saved->flag(QStringLiteral("czy_opak")));
        EXPECT_FALSE(saved->flag(QStringLiteral("pl_dd")));
        EXPECT_FALSE(saved->flag(QStringLiteral("dostawca")));
        EXPECT_EQ(saved->number(QStringLiteral("sposob")), 0);
        EXPECT_EQ(saved->number(QStringLiteral("transport")), 0);
        EXPECT_EQ(saved->text(QStringLiteral("osoba")), QString());
        ++expected;
    }
}

TEST_F(ContractorsTest, NumberClashRefusesAtF4AndAtSavingWithoutMovingTheCounter) {
    addContractor(10001, QStringLiteral("A"), QStringLiteral("Stary"));
    try {
        catalog::newContractor(catalog::kContractorsOrdinary);
        FAIL() << "no refusal";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgNumeracjaKontr));
    }
    // Proposed 10002; meanwhile a row with 10002 appeared without the counter moving.
    setCounter("kontr", 10002);
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOrdinary);
    k.set(QStringLiteral("kkod"), QStringLiteral("B"));
    k.set(QStringLiteral("nazwa1"), QStringLiteral("Nowy"));
    addContractor(10002, QStringLiteral("C"), QStringLiteral("Obcy"));
    EXPECT_THROW(catalog::saveContractor(k), store::Refusal);
    EXPECT_EQ(counter("kontr"), 10002);
    EXPECT_EQ(count(QStringLiteral("kontrah")), 2);
}

TEST_F(ContractorsTest, NumberTakenByAnotherWorkstationIsDrawnAgainAndAChangeKeepsTheNumber) {
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOwn);
    k.set(QStringLiteral("kkod"), QStringLiteral("PW1"));
    k.set(QStringLiteral("nazwa1"), QStringLiteral("Sklep firmowy Rynek"));
    // Another workstation saved 10001 meanwhile.
    setCounter("kontr", 10002);
    addContractor(10001, QStringLiteral("X"), QStringLiteral("Inny"));
    EXPECT_EQ(catalog::saveContractor(k), 10002);
    EXPECT_EQ(k.value(QStringLiteral("numer")).toLongLong(), 10002);
    EXPECT_EQ(counter("kontr"), 10003);

    // A change writes the edited columns only: wlasny stays, no number is drawn.
    catalog::Contractor again = *catalog::readContractor(10002);
    again.set(QStringLiteral("nazwa2"), QStringLiteral("ul. Rynek 5"));
    again.set(QStringLiteral("wlasny"), 1);
    EXPECT_EQ(catalog::saveContractor(again), 10002);
    const catalog::Contractor stored = *catalog::readContractor(10002);
    EXPECT_EQ(stored.text(QStringLiteral("nazwa2")), QStringLiteral("ul. Rynek 5"));
    EXPECT_EQ(stored.number(QStringLiteral("wlasny")), 0);
    EXPECT_EQ(counter("kontr"), 10003);
}

TEST_F(ContractorsTest, ChangeOfAContractorDeletedMeanwhileIsRefusedAndOverwritesNoOtherRow) {
    addContractor(10001, QStringLiteral("A"), QStringLiteral("Pierwszy"));
    catalog::Contractor edited = *catalog::readContractor(10001);
    catalog::deleteContractor(10001);  // another workstation
    addContractor(10002, QStringLiteral("B"), QStringLiteral("Drugi"));  // may take the freed row key
    edited.set(QStringLiteral("nazwa1"), QStringLiteral("Zmieniony"));
    try {
        catalog::saveContractor(edited);
        FAIL() << "saved";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgKontrahentUsuniety));
    }
    EXPECT_EQ(catalog::readContractor(10002)->text(QStringLiteral("nazwa1")), QStringLiteral("Drugi"));
    EXPECT_EQ(count(QStringLiteral("kontrah")), 1);
}

// ---- list modes ----------------------------------------------------------------------------

TEST_F(ContractorsTest, ListModesReadTheirContractors) {
    addContractor(1, QStringLiteral("SKLEP"), QStringLiteral("Sklep aktywny"));
    addContractor(2, QStringLiteral("NIEAKT"), QStringLiteral("Sklep nieaktywny"), {{QStringLiteral("aktywny"), 0}});
    addContractor(3, QStringLiteral("MLYN"), QStringLiteral("Młyn dostawca"), {{QStringLiteral("dostawca"), 1}});
    addContractor(4, QStringLiteral("MLYN2"), QStringLiteral("Młyn nieaktywny"),
                  {{QStringLiteral("dostawca"), 1}, {QStringLiteral("aktywny"), 0}});
    addContractor(5, QStringLiteral("PW"), QStringLiteral("Punkt własny"), {{QStringLiteral("wlasny"), 0}});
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
        SCOPED_TRACE(QStringLiteral("which %1 mode %2").arg(c.which).arg(c.mode).toStdString());
        EXPECT_EQ(numbersOf(catalog::contractorListQuery(c.which, c.mode, K)), c.shown);
    }
    // Ordered by the searched field.
    EXPECT_EQ(numbersOf(catalog::contractorListQuery(catalog::kContractorsOrdinary, m::kCatalogue, catalog::SearchField::Kod)),
              (QList<qint64>{3, 4, 2, 1}));
}

// ---- deleting ------------------------------------------------------------------------------

TEST_F(ContractorsTest, DeletingRemovesTheContractorsOwnMasterDataOnly) {
    addContractor(1, QStringLiteral("DEL"), QStringLiteral("Do usunięcia"));
    addContractor(2, QStringLiteral("KEEP"), QStringLiteral("Zostaje"));
    for (qint64 k : {1, 2}) {
        insertRow(QStringLiteral("cennikspec"), {{"nr_kontrah", k}, {"nr_towaru", "20001"}, {"cena", 1.5}});
        for (const char* t : {"zamowienia", "zamow_week", "zamowienia1", "zamowienia7"})
            insertRow(QString::fromLatin1(t), {{"nr_kontrah", k}, {"nr_towaru", "20001"}, {"ilosc", 10.0}});
        insertRow(QStringLiteral("kontrtow"), {{"kkod", k}, {"tkod", "20001"}, {"n_tkod", "X1"}});
        insertRow(QStringLiteral("kontrhand"), {{"khandl", 70001}, {"kindeks", k}, {"procent", 2.5}});
        insertRow(QStringLiteral("akonto"), {{"nrkontr", k}, {"kwota", 0.0}});
        insertRow(QStringLiteral("opakowania"), {{"idkontr", k}, {"idopak", "40001"}, {"bz", 0.0}});
    }
    EXPECT_TRUE(catalog::contractorReferences(1).isEmpty());
    catalog::deleteContractor(1);
    EXPECT_FALSE(catalog::contractorExists(1));
    const QVariantMap one{{QStringLiteral(":n"), 1}}, two{{QStringLiteral(":n"), 2}};
    for (const auto& [table, column] : {std::pair{"cennikspec", "nr_kontrah"}, std::pair{"zamowienia", "nr_kontrah"},
                                        std::pair{"zamow_week", "nr_kontrah"}, std::pair{"zamowienia1", "nr_kontrah"},
                                        std::pair{"zamowienia7", "nr_kontrah"}, std::pair{"kontrtow", "kkod"},
                                        std::pair{"kontrhand", "kindeks"}, std::pair{"akonto", "nrkontr"},
                                        std::pair{"opakowania", "idkontr"}}) {
        SCOPED_TRACE(table);
        const QString where = QString::fromLatin1(column) + QStringLiteral(" = :n");
        EXPECT_EQ(count(QString::fromLatin1(table), where, one), 0);
        EXPECT_EQ(count(QString::fromLatin1(table), where, two), 1);
    }
}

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
        store::exec(QStringLiteral("DELETE FROM tarn.kontrah"));
        addContractor(1, QStringLiteral("SPOLEM"), QStringLiteral("PSS Społem"));
        insertRow(QStringLiteral("cennikspec"), {{"nr_kontrah", 1}, {"nr_towaru", "20001"}, {"cena", 1.5}});
        insertRow(QString::fromLatin1(u.table), u.row);
        EXPECT_EQ(catalog::contractorReferences(1), QStringList{QString::fromUtf8(u.words)});
        try {
            catalog::deleteContractor(1);
            ADD_FAILURE() << "deleted";
        } catch (const store::Refusal& r) {
            EXPECT_TRUE(r.message().contains(QString::fromUtf8(u.words))) << r.message().toStdString();
        }
        EXPECT_TRUE(catalog::contractorExists(1));
        EXPECT_EQ(count(QStringLiteral("cennikspec")), 1);  // nothing deleted
        store::exec(QStringLiteral("DELETE FROM tarn.%1").arg(QString::fromLatin1(u.table)));
        store::exec(QStringLiteral("DELETE FROM tarn.cennikspec"));
    }
}

// ---- NIP search, payer chooser, accounts ---------------------------------------------------

TEST_F(ContractorsTest, NipSearchMatchesTheBeginningCaseSensitive) {
    EXPECT_TRUE(catalog::nipBegins(QStringLiteral("123-456-78-90"), QStringLiteral("123")));
    EXPECT_FALSE(catalog::nipBegins(QStringLiteral("991-234-56-78"), QStringLiteral("123")));  // only contains it
    EXPECT_TRUE(catalog::nipBegins(QStringLiteral("PL1234567890"), QStringLiteral("PL12")));
    EXPECT_FALSE(catalog::nipBegins(QStringLiteral("PL1234567890"), QStringLiteral("pl12")));
    EXPECT_FALSE(catalog::nipBegins(QStringLiteral("1234567890"), QString()));
}

TEST_F(ContractorsTest, PayerChooserJoinsTheTrimmedNameLinesAndSortsByThem) {
    addContractor(1, QStringLiteral("B"), QStringLiteral("  Sklep  "), {{QStringLiteral("nazwa2"), QStringLiteral(" Bartek ")}});
    addContractor(2, QStringLiteral("A"), QStringLiteral("Hurtownia"));
    addContractor(3, QStringLiteral("C"), QStringLiteral("Sklep"), {{QStringLiteral("nazwa2"), QStringLiteral("Ala")}});
    QSqlQuery q = store::exec(catalog::payerListSql());
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("2:Hurtownia"), QStringLiteral("3:Sklep Ala"), QStringLiteral("1:Sklep Bartek")}));
    // In Polish alphabetical order, in the chooser and in the list searched by name.
    addContractor(4, QStringLiteral("D"), QStringLiteral("Śnieżka"));
    addContractor(5, QStringLiteral("E"), QStringLiteral("Łowicz"));
    addContractor(6, QStringLiteral("F"), QStringLiteral("Lubisz"));
    q = store::exec(catalog::payerListSql());
    rows.clear();
    while (q.next()) rows << q.value(0).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("3"),
                                 QStringLiteral("1"), QStringLiteral("4")}));
    EXPECT_EQ(numbersOf(catalog::contractorListQuery(catalog::kContractorsOrdinary, 0, catalog::SearchField::Nazwa)),
              (QList<qint64>{2, 6, 5, 3, 1, 4}));
    EXPECT_EQ(catalog::payerName(2), QStringLiteral("Hurtownia"));
    EXPECT_EQ(catalog::payerName(99), QString());
    setKonfig("kkn", QStringLiteral("201-1"));
    setKonfig("kkz", QStringLiteral("202-1"));
    const catalog::ContractorAccounts a = catalog::defaultContractorAccounts(base::readKonfig());
    EXPECT_EQ(a.kkn, QStringLiteral("201-1"));
    EXPECT_EQ(a.kkz, QStringLiteral("202-1"));
}

TEST_F(ContractorsTest, PointOfSaleSettingsAreStoredWithTheContractor) {
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOwn);
    k.set(QStringLiteral("kkod"), QStringLiteral("PW2"));
    k.set(QStringLiteral("nazwa1"), QStringLiteral("Sklep firmowy Dworcowa"));
    catalog::setPosConnection(k, {QStringLiteral("NOVIX_PW2"), 1, 1, QStringLiteral("serwer\\SQLEXPRESS"), QStringLiteral("pw2"),
                                  QStringLiteral("kasa"), QStringLiteral("tajne")});
    const qint64 n = catalog::saveContractor(k);
    const catalog::PosConnection c = catalog::posConnectionOf(*catalog::readContractor(n));
    EXPECT_EQ(c.nazwaODBC, QStringLiteral("NOVIX_PW2"));
    EXPECT_EQ(c.iODBC, 1);
    EXPECT_EQ(c.iUwierzyt, 1);
    EXPECT_EQ(c.iSQLserw, QStringLiteral("serwer\\SQLEXPRESS"));
    EXPECT_EQ(c.iSQLbaza, QStringLiteral("pw2"));
    EXPECT_EQ(c.iSQLuser, QStringLiteral("kasa"));
    EXPECT_EQ(c.iSQLpass, QStringLiteral("tajne"));
}

// ---- the contractors' own product codes -----------------------------------------------------

TEST_F(ContractorsTest, ProductCodeListFindsTheContractorAndKeepsOneCodePerProduct) {
    addContractor(1, QStringLiteral("ŻAB"), QStringLiteral("Żabka Polska sp. z o.o."));
    addContractor(2, QStringLiteral("LEW"), QStringLiteral("Lewiatan Kraków"));
    using F = catalog::SearchField;
    EXPECT_EQ(catalog::findContractor(QStringLiteral("żabka"), F::Nazwa)->value(QStringLiteral("numer")).toLongLong(), 1);
    EXPECT_EQ(catalog::findContractor(QStringLiteral("kraków"), F::Nazwa)->value(QStringLiteral("numer")).toLongLong(), 2);
    EXPECT_EQ(catalog::findContractor(QStringLiteral("ew"), F::Kod)->value(QStringLiteral("numer")).toLongLong(), 2);
    EXPECT_EQ(catalog::findContractor(QStringLiteral("2"), F::Indeks)->value(QStringLiteral("numer")).toLongLong(), 2);
    EXPECT_FALSE(catalog::findContractor(QStringLiteral("20"), F::Indeks).has_value());  // the number exactly
    EXPECT_FALSE(catalog::findContractor(QStringLiteral("Biedronka"), F::Nazwa).has_value());
    EXPECT_FALSE(catalog::findContractor(QString(), F::Nazwa).has_value());

    addProduct({{QStringLiteral("indeks"), QStringLiteral("20001")}, {QStringLiteral("rodzaj"), QStringLiteral("G")},
                {QStringLiteral("tkod"), QStringLiteral("CHZ")}, {QStringLiteral("nazwa"), QStringLiteral("Chleb żytni 500 g")}});
    addProduct({{QStringLiteral("indeks"), QStringLiteral("30001")}, {QStringLiteral("rodzaj"), QStringLiteral("S")},
                {QStringLiteral("tkod"), QStringLiteral("MZ")}, {QStringLiteral("nazwa"), QStringLiteral("Mąka żytnia")}});
    catalog::saveProductCode({1, QStringLiteral("20001"), QStringLiteral("5901"), QStringLiteral("CHLEB ZYTNI")});
    catalog::saveProductCode({1, QStringLiteral("30001"), QStringLiteral("M1"), QStringLiteral("MAKA")});
    catalog::saveProductCode({1, QStringLiteral("20001"), QStringLiteral("5902"), QStringLiteral("CHLEB ŻYTNI 0,5")});
    EXPECT_EQ(count(QStringLiteral("kontrtow"), QStringLiteral("kkod = 1 AND tkod = '20001'")), 1);
    EXPECT_EQ(catalog::contractorCode(1, QStringLiteral("20001")).kod, QStringLiteral("5902"));
    EXPECT_EQ(catalog::contractorCode(1, QStringLiteral("20001")).nazwa, QStringLiteral("CHLEB ŻYTNI 0,5"));

    const catalog::ListQuery q = catalog::productCodesQuery(1);
    QSqlQuery r = store::exec(q.sql, q.params);
    QStringList shown;
    while (r.next()) shown << r.value(QStringLiteral("indeks")).toString() + QLatin1Char('=') + r.value(QStringLiteral("n_tkod")).toString();
    EXPECT_EQ(shown, QStringList{QStringLiteral("20001=5902")});  // raw materials left out

    EXPECT_THROW(catalog::saveProductCode({1, QStringLiteral("20001"), QStringLiteral("123456789"), QString()}), store::Refusal);
    EXPECT_THROW(catalog::saveProductCode({1, QString(), QStringLiteral("1"), QString()}), store::Refusal);
    catalog::deleteProductCode(1, QStringLiteral("20001"));
    EXPECT_EQ(catalog::contractorCode(1, QStringLiteral("20001")).kod, QString());
    EXPECT_EQ(count(QStringLiteral("kontrtow")), 1);
}

// ---- the salesmen's contractors ------------------------------------------------------------

TEST_F(ContractorsTest, SalesmanAssignmentRefusalsAndOneRowPerSalesmanAndContractor) {
    insertRow(QStringLiteral("handlowcy"), {{"id", 70002}, {"imie", "Jan"}, {"nazwisko", "Kowalski"}});
    addContractor(1, QStringLiteral("SPOLEM"), QStringLiteral("PSS Społem"));
    EXPECT_EQ(catalog::readSalesman(70002)->fullName(), QStringLiteral("Jan Kowalski"));
    EXPECT_FALSE(catalog::readSalesman(70003).has_value());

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
    EXPECT_EQ(count(QStringLiteral("kontrhand")), 0);

    catalog::saveSalesmanContractor(70002, 1, 3.5, true);
    EXPECT_TRUE(catalog::salesmanHasContractor(70002, 1));
    try {
        catalog::saveSalesmanContractor(70002, 1, 4, true);
        ADD_FAILURE() << "duplicate accepted";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgKontrahentNaLiscie));
    }
    catalog::saveSalesmanContractor(70002, 1, 4.25, false);
    EXPECT_EQ(count(QStringLiteral("kontrhand")), 1);
    EXPECT_DOUBLE_EQ(store::scalar(QStringLiteral("SELECT procent FROM tarn.kontrhand")).toDouble(), 4.25);

    const catalog::ListQuery q = catalog::salesmanContractorsQuery(70002);
    QSqlQuery r = store::exec(q.sql, q.params);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(QStringLiteral("kkod")).toString(), QStringLiteral("SPOLEM"));
    EXPECT_EQ(r.value(QStringLiteral("nazwa1")).toString(), QStringLiteral("PSS Społem"));

    // A change of a row deleted meanwhile stores it again.
    catalog::deleteSalesmanContractor(70002, 1);
    EXPECT_EQ(count(QStringLiteral("kontrhand")), 0);
    catalog::saveSalesmanContractor(70002, 1, 5, false);
    EXPECT_EQ(count(QStringLiteral("kontrhand")), 1);
}

// ---- bank accounts -------------------------------------------------------------------------

TEST_F(ContractorsTest, SavingAsksAboutAnotherContractorsCodeAndWrongCheckDigits) {
    addContractor(12, QStringLiteral("SSDAR2"), QStringLiteral("Sklep Dar"));
    catalog::Contractor k = catalog::newContractor(catalog::kContractorsOrdinary);
    k.set(QStringLiteral("kkod"), QStringLiteral("ssdar2 "));
    k.set(QStringLiteral("nazwa1"), QStringLiteral("Sklep Dar II"));
    k.set(QStringLiteral("nip"), QStringLiteral("526-025-02-75"));
    k.set(QStringLiteral("konto"), QStringLiteral("61 1090 1014 0000 0712 1981 2875"));
    const std::vector<catalog::Doubt> doubts = catalog::contractorDoubts(k);
    ASSERT_EQ(doubts.size(), 3u);
    EXPECT_EQ(doubts[0].text, QStringLiteral("Taki kod już istnieje - kontrahent „Sklep Dar” (kod SSDAR2, indeks 12).\n"
                                             "Zapisać mimo to?"));
    EXPECT_EQ(doubts[0].field, QStringLiteral("kkod"));
    EXPECT_EQ(doubts[1].field, QStringLiteral("nip"));
    EXPECT_EQ(doubts[2].field, QStringLiteral("konto"));
    // Answered yes: saved as typed. Changing it later asks about the code of the other one only.
    const qint64 numer = catalog::saveContractor(k);
    EXPECT_EQ(catalog::readContractor(numer)->text(QStringLiteral("nip")), QStringLiteral("526-025-02-75"));
    k.set(QStringLiteral("nip"), QStringLiteral("526-025-02-74"));
    k.set(QStringLiteral("konto"), QString());
    ASSERT_EQ(catalog::contractorDoubts(k).size(), 1u);
    k.set(QStringLiteral("kkod"), QStringLiteral("SSDAR3"));
    EXPECT_TRUE(catalog::contractorDoubts(k).empty());
    // Case aside, Polish letters too.
    addContractor(13, QStringLiteral("ŻABKA"), QStringLiteral("Żabka Rynek"));
    k.set(QStringLiteral("kkod"), QStringLiteral("żabka"));
    ASSERT_EQ(catalog::contractorDoubts(k).size(), 1u);
    EXPECT_TRUE(catalog::contractorDoubts(k)[0].text.contains(QStringLiteral("„Żabka Rynek” (kod ŻABKA, indeks 13)")));
}

TEST_F(ContractorsTest, BankCodesAccountNumbersAndDeletionWhileInUse) {
    catalog::Bank pko{0, QStringLiteral("PKO"), QStringLiteral("PKO Bank Polski"), QStringLiteral("61 1090 1014 0000 0712 1981 2874")};
    catalog::saveBank(pko);
    // An account that is no account number is refused; a wrong check digit is asked about.
    catalog::Bank other{0, QStringLiteral("pko"), QStringLiteral("PKO drugie konto"), QStringLiteral("abc")};
    try {
        catalog::saveBank(other);
        ADD_FAILURE() << "saved";
    } catch (const store::Refusal& r) {
        EXPECT_EQ(r.message(), QString::fromUtf8(catalog::kMsgKontoZnaki));
        EXPECT_EQ(r.field, QStringLiteral("bkonto"));
    }
    other.bkonto = QStringLiteral("61 1090 1014 0000 0712 1981 2875");
    const std::vector<catalog::Doubt> doubts = catalog::bankDoubts(other);
    ASSERT_EQ(doubts.size(), 2u);
    EXPECT_EQ(doubts[0].text, QStringLiteral("Taki kod już istnieje - bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 "
                                             "0712 1981 2874).\nZapisać mimo to?"));
    EXPECT_EQ(doubts[1].field, QStringLiteral("bkonto"));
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
    for (const auto& u : uses) {
        SCOPED_TRACE(u.table);
        insertRow(QString::fromLatin1(u.table), u.row);
        try {
            catalog::deleteBank(1);
            ADD_FAILURE() << "deleted";
        } catch (const store::Refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("Nie można usunąć: bank „PKO Bank Polski” (kod PKO, konto 61 1090 1014 0000 0712 "
                                                  "1981 2874) - występuje w danych: %1 (1) !!!")
                                       .arg(QString::fromUtf8(u.words)));
        }
        EXPECT_TRUE(catalog::readBank(1).has_value());
        store::exec(QStringLiteral("DELETE FROM tarn.%1").arg(QString::fromLatin1(u.table)));
    }
    catalog::deleteBank(1);
    EXPECT_FALSE(catalog::readBank(1).has_value());
    EXPECT_NO_THROW(catalog::deleteBank(1));  // gone meanwhile: nothing to do
}

TEST_F(ContractorsTest, BankAccountsGetTheHighestIdPlusOneAndAreUpdatedById) {
    catalog::Bank a{0, QStringLiteral("PKO"), QStringLiteral("PKO Bank Polski S.A."), QStringLiteral("12 1020 1026 0000 1102 0123 4567")};
    EXPECT_EQ(catalog::saveBank(a), 1);
    insertRow(QStringLiteral("banki"), {{"id", 7}, {"bkod", "BS"}, {"bnazwa", "Bank Spółdzielczy"}});
    catalog::Bank b{0, QStringLiteral("ING"), QStringLiteral("ING Bank Śląski"), QString()};
    EXPECT_EQ(catalog::saveBank(b), 8);
    b.bkonto = QStringLiteral("34 1050 0086 1000 0090 3012 3456");
    EXPECT_EQ(catalog::saveBank(b), 8);
    EXPECT_EQ(count(QStringLiteral("banki")), 3);
    EXPECT_EQ(catalog::readBank(8)->bkonto, QStringLiteral("34 1050 0086 1000 0090 3012 3456"));
    EXPECT_EQ(catalog::readBank(1)->bnazwa, QStringLiteral("PKO Bank Polski S.A."));
    EXPECT_FALSE(catalog::readBank(2).has_value());
    catalog::Bank tooLong{0, QStringLiteral("ABCDEFGHIJK"), QString(), QString()};
    EXPECT_THROW(catalog::saveBank(tooLong), store::Refusal);
    EXPECT_EQ(count(QStringLiteral("banki")), 3);
}

TEST_F(ContractorsTest, FailedBankOperationsCarryTheirDocumentedPrefix) {
    store::exec(QStringLiteral("DROP TABLE tarn.banki"));
    const auto messageOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const store::DbError& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_TRUE(messageOf([] { catalog::readBank(1); }).startsWith(QStringLiteral("Nie można pobrać danych z tabeli banki: ")));
    EXPECT_TRUE(messageOf([] {
                    catalog::Bank b{0, QStringLiteral("PKO"), {}, {}};
                    catalog::saveBank(b);
                }).startsWith(QStringLiteral("Błąd pobierania ID: ")));
    EXPECT_TRUE(messageOf([] {
                    catalog::Bank b{3, QStringLiteral("PKO"), {}, {}};
                    catalog::saveBank(b);
                }).startsWith(QStringLiteral("Błąd aktualizacji rekordu: ")));
    store::exec(QStringLiteral("CREATE TABLE tarn.banki (id INTEGER UNIQUE, bkod TEXT)"));  // no bnazwa, bkonto
    EXPECT_TRUE(messageOf([] {
                    catalog::Bank b{0, QStringLiteral("PKO"), {}, {}};
                    catalog::saveBank(b);
                }).startsWith(QStringLiteral("Błąd dodawania rekordu: ")));
}

}  // namespace
