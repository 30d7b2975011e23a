#include "base/startup_checks.h"

#include "base/run_state.h"
#include "base/system_of_work.h"
#include "base/config.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "store/transaction.h"

#include <QSqlQuery>
#include <vector>

using namespace Qt::StringLiterals;

namespace base {

using namespace store;
namespace {

const QString kFatal = u"Program Rogal nie wykonał poprawnie kontroli zasobów i nie może dalej funkcjonować\r\npoprawnie. Spróbuj "
    "wykonać aktualizację wersji. Jeśli problem nie ustąpi - proszę o kontakt z producentem !\r\r\nKod błędu: "_s;

void caption(const CheckHost& host, const QString& text) {
    if (host.setCaption) host.setCaption(text);
}

int count(const char* table) {
    return scalar(u"SELECT COUNT(*) FROM tarn.%1"_s.arg(QLatin1String(table))).toInt();
}

// A done-flag of the configuration row (the first row); an empty flag, or no row, is false.
QVariant doneFlag(const char* column) {
    return scalar(u"SELECT %1 FROM tarn.konfig ORDER BY id_w LIMIT 1"_s.arg(QLatin1String(column)));
}

void setDoneFlag(const char* column, int value = 1) {
    exec(u"UPDATE tarn.konfig SET %1 = :v WHERE id_w = (SELECT MIN(id_w) FROM tarn.konfig)"_s
             .arg(QLatin1String(column)),
         {{u":v"_s, value}});
}

// Runs a one-time upgrade whose every database error ends the program.
template <typename F>
void fatalOnError(F&& upgrade) {
    try {
        upgrade();
    } catch (const FatalCheckError&) {
        throw;
    } catch (const DbError& e) {
        throw FatalCheckError(e.message());
    }
}

// The number before the first "/" of a printed invoice number; the internal number when the
// printed one has no "/" or its first part is not a whole number.
QVariant numberForSeries(const QString& nrStr, const QVariant& numer) {
    const qsizetype slash = nrStr.indexOf(QLatin1Char('/'));
    if (slash < 0) return numer;
    bool ok = false;
    const qlonglong n = nrStr.left(slash).trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : numer;
}

}  // namespace

FatalCheckError::FatalCheckError(const QString& errorText) : DbError(kFatal + errorText) {}

QString startupCaption() { return u"Kontrola systemu..."_s; }
QString licznikFaQuestionTitle() { return u"RESET LICZNKA FAKTUR"_s; }
QString licznikFaQuestionText() {
    return u"UWAGA !!! - Data pracy systemu wskazuje na nowy miesiąc obrachunkowy !\n\rCzy w związku z "
                          "tym chcesz zresetować teraz liczniki faktur VAT ?"_s;
}
QString invoiceUpgradeErrorPrefix() { return u"Błąd aktualizacji bazy faktur: "_s; }

// ---- 1 -------------------------------------------------------------------------------------

void SprawdzNumerologie(const CheckHost&) {
    // Counted under the write lock, so two workstations starting together insert one row.
    Transaction tx;
    if (count("numery") == 0) {
        exec(u"INSERT INTO tarn.numery (kontr, wyrob, surowiec, opakowanie, polprodukt, towar, kierowca, koszt, "
                 "receptura, ciasto, dowod, sygnatura, fa, korekta, prd, ww, protokol, zakup, kp, kw, bp, bw, "
                 "transakcja, rok) VALUES (10001, 20001, 30001, 40001, 50001, 60001, 70001, 80001, "
                 "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, :rok)"_s,
             {{u":rok"_s, QString::number(run().rok)}});
    }
    tx.commit();
}

// ---- 2, 3 ----------------------------------------------------------------------------------

void SprawdzKonfiguracje(const CheckHost&) {
    bool created = false;
    {
        Transaction tx;
        if (!hasKonfig()) {
            saveKonfig(defaultKonfig());
            InstallationSettings s = defaultInstallationSettings();
            s.f8nazwa = loadInstallationSettings().f8nazwa;  // a safety setting, not reset with a company
            saveInstallationSettings(s);
            created = true;
        }
        if (count("konfigprn") == 0) insertDefaultPrinterSchemes();
        tx.commit();
    }
    RunState& r = run();
    if (created) {
        r.szukaj = QLatin1Char('K');
        r.system = SystemPracy::Dzien;
        applyWorkSystem(r);
    }
    r.vvat = readKonfig().vvat();
}

void SprawdzKonfigPrn(const CheckHost&) {
    Transaction tx;
    if (count("konfigprn") == 0) insertDefaultPrinterSchemes();
    tx.commit();
}

// ---- 4 -------------------------------------------------------------------------------------

void SprawdzSeparatorFA(const CheckHost&) {
    if (!tableExists(Alias::Tarn, u"numery_fa"_s)) return;
    Transaction tx;
    for (const auto& [typ, counter] : {std::pair{"FA", "fa"}, std::pair{"KOR", "korekta"}}) {
        const QVariantMap p{{u":typ"_s, QString::fromLatin1(typ)}};
        if (scalar(u"SELECT COUNT(*) FROM tarn.numery_fa WHERE typ = :typ"_s, p).toInt() > 0) continue;
        exec(u"INSERT INTO tarn.numery_fa (typ, numer, separator) "
                            "VALUES (:typ, (SELECT %1 FROM tarn.numery ORDER BY id_w LIMIT 1), 'SYSTEM')"_s
                 .arg(QLatin1String(counter)),
             p);
    }
    tx.commit();
}

// ---- 5 -------------------------------------------------------------------------------------

void SprawdzNrDlaSEP(const CheckHost& host) {
    bool done = false;
    try {
        done = doneFlag("sprnrsep").toInt() != 0;
    } catch (const DbError& e) {
        throw FatalCheckError(e.message());
    }
    if (done) return;

    struct Row {
        qlonglong rowKey;
        QVariant numer;
        QString nrStr;
    };
    std::vector<Row> rows;
    {
        QSqlQuery q = exec(u"SELECT id_w, numer, nr_str FROM tarn.dok_fakt ORDER BY id_w"_s);
        while (q.next()) rows.push_back({q.value(0).toLongLong(), q.value(1), q.value(2).toString()});
    }
    Transaction tx;
    // Each invoice row gets the number of its own printed number (an invoice and a correction
    // may share the internal number, so the row is found by itself, not by `numer`).
    QSqlQuery upd = prepare(u"UPDATE tarn.dok_fakt SET nrdlasep = :n WHERE id_w = :r"_s);
    const QString total = QString::number(rows.size());
    int i = 0;
    for (const Row& row : rows) {
        caption(host, u"Kontrola systemu....modyfikacja bazy faktur: %1/%2"_s.arg(++i).arg(total));
        store::run(upd, {{u":n"_s, numberForSeries(row.nrStr, row.numer)}, {u":r"_s, row.rowKey}});
    }
    setDoneFlag("sprnrsep");
    tx.commit();
    if (!rows.empty()) caption(host, startupCaption());
}

// ---- 6 -------------------------------------------------------------------------------------

void SprawdzWersjeBazy(const CheckHost&) {
    // `numery.blokada` is declared in the catalogue: the schema upgrade adds it with whatever
    // else an older company database lacks (nothing is written when nothing is missing).
    upgradeSchema(Alias::Tarn);
}

// ---- 7 -------------------------------------------------------------------------------------

void SprawdzPustySeparatorFA(const CheckHost&) {
    fatalOnError([] {
        if (doneFlag("sepfa").toInt() != 0) return;
        Transaction tx;
        exec(u"UPDATE tarn.dok_fakt SET separator = 'SYSTEM'"_s);
        setDoneFlag("sepfa");
        tx.commit();
    });
}

// ---- 8 -------------------------------------------------------------------------------------

void AktualizujKorektyFA(const CheckHost& host) {
    bool captionChanged = false;
    try {
        if (doneFlag("up285").toInt() == 1) return;
        QStringList originals;
        {
            QSqlQuery q = exec(u"SELECT oryginal FROM tarn.dok_fakt WHERE korekta = 'KOR' ORDER BY id_w"_s);
            while (q.next()) originals << q.value(0).toString();
        }
        Transaction tx;
        QSqlQuery mark =
            prepare(u"UPDATE tarn.dok_fakt SET jestdok = 1 WHERE nr_str = :o AND korekta = 'FA'"_s);
        for (const QString& o : originals) {
            caption(host, u"Aktualizacja bazy faktur: "_s + o);
            captionChanged = true;
            store::run(mark, {{u":o"_s, o}});
        }
        exec(u"DELETE FROM tarn.dok_fakt WHERE numer IS NULL"_s);
        setDoneFlag("up285", 1);
        tx.commit();
    } catch (const DbError& e) {
        if (captionChanged) caption(host, startupCaption());
        if (host.warn) host.warn(invoiceUpgradeErrorPrefix() + e.message());
        return;
    }
    if (captionChanged) caption(host, startupCaption());
}

// ---- 9 -------------------------------------------------------------------------------------

void SprawdzTYPDZ(const CheckHost&) {
    fatalOnError([] {
        if (doneFlag("aktdz").toInt() != 0) return;
        Transaction tx;
        exec(u"UPDATE tarn.dok_zak SET typdz = 1"_s);
        setDoneFlag("aktdz");
        tx.commit();
    });
}

// ---- 10 ------------------------------------------------------------------------------------

void SprawdzLicznikFA(const CheckHost& host, const QDate& work, const QDate& last) {
    if (!readKonfig().rlicznikaf()) return;
    if (!work.isValid() || !last.isValid()) return;
    if (work.month() == last.month()) return;  // months alone: the years are not compared
    if (!host.ask || !host.ask(licznikFaQuestionTitle(), licznikFaQuestionText())) return;
    exec(u"UPDATE tarn.numery_fa SET numer = 1 WHERE separator = 'MC'"_s);
}

// ---- 11 ------------------------------------------------------------------------------------

void SprawdzAktualizacjeKontrahentow(const CheckHost&) {
    fatalOnError([] {
        if (doneFlag("aktkontrah").toInt() != 0) return;
        Transaction tx;
        exec(u"UPDATE tarn.kontrah SET aktywny = 1"_s);
        setDoneFlag("aktkontrah");
        tx.commit();
    });
}

}  // namespace base
