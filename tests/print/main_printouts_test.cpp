// The main window's own printouts compared line by line with the expected files of a small
// fixture: the contractor extract (kind 3) and the raw-material stock (kind 46).
#include "print/main_printouts.h"

#include "base/run_state.h"
#include "base/config.h"
#include "store/connection.h"
#include "base/startup_checks.h"
#include "support/fixture.h"
#include "support/printout.h"

using namespace Qt::StringLiterals;

using namespace print;
using test_support::compareLines;
using test_support::expectedLines;
using test_support::printedLines;

namespace {

class MainPrintoutsTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        base::run() = base::RunState{};
        base::SprawdzKonfiguracje({});
        for (const Scheme& s : readSchemes())
            if (s.nazwa == u"IGŁOWA - OKI"_s) oki = s;
    }
    PrintJob job(int kind) const { return PrintJob{oki, kind, 1, 1, pathOfKind(kind)}; }

    Scheme oki;
};

TEST_F(MainPrintoutsTest, ContractorExtractMatchesTheExpectedFile) {
    const char* insert =
        "INSERT INTO tarn.kontrah (numer, kkod, nazwa1, nazwa2, nazwa3, nip, kod, miasto, ulica, regon, telef1, rabat) "
        "VALUES (:numer, :kkod, :n1, :n2, :n3, :nip, :kod, :miasto, :ulica, :regon, :tel, :rabat)";
    const auto add = [&](int numer, const char* kkod, const QString& n1, const QString& n2, const QString& n3,
                         const char* nip, const char* kod, const QString& miasto, const char* ulica, const char* regon,
                         const char* tel, const QVariant& rabat) {
        store::exec(QString::fromLatin1(insert),
                    {{u":numer"_s, numer},     {u":kkod"_s, QString::fromLatin1(kkod)},
                     {u":n1"_s, n1},           {u":n2"_s, n2},
                     {u":n3"_s, n3},           {u":nip"_s, QString::fromLatin1(nip)},
                     {u":kod"_s, QString::fromLatin1(kod)}, {u":miasto"_s, miasto},
                     {u":ulica"_s, QString::fromLatin1(ulica)}, {u":regon"_s, QString::fromLatin1(regon)},
                     {u":tel"_s, QString::fromLatin1(tel)}, {u":rabat"_s, rabat}});
    };
    add(10001, "PIEK01", u"Piekarnia Łódzka Sp. z o.o."_s, u"Oddział Główny"_s,
        u"Zakład nr 2"_s, "725-000-11-22", "90-001", u"Łódź"_s, "ul. Piotrkowska 100",
        "470000111", "42 630 00 00", 5);
    // A name of 32 characters stays whole (the line grows); a discount of exactly 0.25 prints 0.3.
    add(10002, "SWIT", u"Przedsiębiorstwo Handlowe ŚWIT 1"_s, u"Źródło Smaku"_s, QString(),
        "5250001234", "00-950", u"Warszawa"_s, "al. Jerozolimskie 44/12", "012345678", "22 111 22 33", 0.25);
    // Only a name: the empty columns print as blanks, the empty discount as 0.0.
    store::exec(u"INSERT INTO tarn.kontrah (numer, nazwa1) VALUES (10003, 'Żabka')"_s);

    writeContractorExtract(job(kKindContractors), QDate(2026, 3, 15));
    compareLines(printedLines(pathOfKind(kKindContractors)), expectedLines(u"print/kontrah.txt"_s));
}

TEST_F(MainPrintoutsTest, RawMaterialStockMatchesTheExpectedFile) {
    store::exec(u"UPDATE tarn.konfig SET firma1 = 'Piekarnia ROGAL s.c.', firma2 = 'ul. Chlebowa 1', "
                               "firma3 = '00-950 Warszawa', firma4 = 'NIP 111-222-33-44'"_s);
    const auto add = [](const char* indeks, const char* rodzaj, const char* tkod, const QString& nazwa, double cena,
                        double stan) {
        store::exec(u"INSERT INTO tarn.towary (indeks, rodzaj, tkod, nazwa, cena_zak, stan) "
                                   "VALUES (:i, :r, :k, :n, :c, :s)"_s,
                    {{u":i"_s, QString::fromLatin1(indeks)},
                     {u":r"_s, QString::fromLatin1(rodzaj)},
                     {u":k"_s, QString::fromLatin1(tkod)},
                     {u":n"_s, nazwa},
                     {u":c"_s, cena},
                     {u":s"_s, stan}});
    };
    add("30001", "S", "MAK01", u"Mąka pszenna typ 650"_s, 1.85, 120.5);
    // 2.5 x 0.41 is stored just below 1.025: Zaokraglij gives 1.03 where the plain format gives 1.02.
    add("30002", "S", "DROZ", u"Drożdże piekarskie"_s, 0.41, 2.5);
    add("20001", "G", "CHL", u"Chleb zwykły"_s, 2.0, 10.0);  // not a raw material
    // The name is cut to 30 characters; 3 x 0.285 = 0.855 (stored below) is valued 0.86.
    add("30003", "S", "SOL", u"Sól kamienna warzona jodowana, worek 25 kg"_s, 0.285, 3.0);
    add("30004", "S", "CUK", u"Cukier"_s, 3.2, 0.0);        // no stock
    add("30006", "S", "MASL", u"Masło 82%"_s, 7.5, -5.0);  // negative stock
    // A stock of 1.005 prints as 1.00 but is valued 1.01.
    add("30007", "S", "JAJ", u"Jaja kurze L"_s, 1.0, 1.005);

    writeRawMaterialStock(job(kKindRawMaterialStock), QDate(2026, 3, 15), QTime(14, 5, 9));
    compareLines(printedLines(pathOfKind(kKindRawMaterialStock)), expectedLines(u"print/stock.txt"_s));
}

}  // namespace
