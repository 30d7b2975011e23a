/*
 * Runs the start-up checks that create a company database's missing rows and apply one-time
 * upgrades. Most checks open a store::Transaction, test whether a table is empty or a flag is set,
 * write, and then commit. upgradeOnce pairs a statement with a done-flag kept in the first row of
 * `konfig` (lowest `id_w`), so doneFlag and setDoneFlag must address that same row. Database
 * errors inside upgradeOnce become FatalCheckError, whose message is kFatal followed by the error
 * text.
 */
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

int count(const char* table) {
    return scalar(u"SELECT COUNT(*) FROM tarn.%1"_s.arg(QLatin1String(table))).toInt();
}


}  // namespace

FatalCheckError::FatalCheckError(const QString& errorText) : DbError(kFatal + errorText) {}

QString startupCaption() { return u"Kontrola systemu..."_s; }
QString licznikFaQuestionTitle() { return u"RESET LICZNKA FAKTUR"_s; }
QString licznikFaQuestionText() {
    return u"UWAGA !!! - Data pracy systemu wskazuje na nowy miesiąc obrachunkowy !\n\rCzy w związku z "
                          "tym chcesz zresetować teraz liczniki faktur VAT ?"_s;
}

// ---- 1 -------------------------------------------------------------------------------------

void SprawdzNumerologie(const CheckHost&) {
    // Counted under the write lock, so two workstations starting together insert one row.
    Transaction tx;
    // The first eight counters start at 10001, 20001 and so on up to 80001, and the rest start at
    // 1. `rok` is stored as the text of the run state's year.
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
    // Records whether defaults were written, so that the run state is changed only after the
    // transaction has committed.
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
    // Read after every start, not only when the defaults were just created.
    r.vvat = readKonfig().vvat();
}

void SprawdzKonfigPrn(const CheckHost&) {
    Transaction tx;
    if (count("konfigprn") == 0) insertDefaultPrinterSchemes();
    tx.commit();
}

// ---- what every check uses ------------------------------------------------------------------

void caption(const CheckHost& host, const QString& text) {
    // A host without a setCaption callback simply gets no caption change.
    if (host.setCaption) host.setCaption(text);
}

QVariant doneFlag(const char* column) {
    // ORDER BY id_w LIMIT 1 picks the same row that setDoneFlag updates through MIN(id_w).
    return scalar(u"SELECT %1 FROM tarn.konfig ORDER BY id_w LIMIT 1"_s.arg(QLatin1String(column)));
}

void setDoneFlag(const char* column, int value) {
    exec(u"UPDATE tarn.konfig SET %1 = :v WHERE id_w = (SELECT MIN(id_w) FROM tarn.konfig)"_s
             .arg(QLatin1String(column)),
         {{u":v"_s, value}});
}

void upgradeOnce(const char* doneFlagColumn, const QString& sql) {
    try {
        // Only a nonzero flag skips the upgrade. NULL, and the invalid QVariant returned when
        // there is no row, both give 0 through toInt, so the upgrade runs.
        if (doneFlag(doneFlagColumn).toInt() != 0) return;
        Transaction tx;
        exec(sql);
        // The flag is written in the same transaction as the statement, so both are committed
        // together.
        setDoneFlag(doneFlagColumn);
        tx.commit();
    } catch (const DbError& e) {
        // Any database error while reading the flag, running the statement or setting the flag is
        // rethrown as FatalCheckError, which ends the program.
        throw FatalCheckError(e.message());
    }
}

// ---- 4 -------------------------------------------------------------------------------------

void SprawdzSeparatorFA(const CheckHost&) {
    if (!tableExists(Alias::Tarn, u"numery_fa"_s)) return;
    Transaction tx;
    // Each type is seeded on its own, so a table that already has FA series but none for KOR
    // receives only the KOR row. Its `numer` is copied from the matching counter of `numery`: `fa`
    // for FA, `korekta` for KOR.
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

// ---- 6 -------------------------------------------------------------------------------------

void SprawdzWersjeBazy(const CheckHost&) {
    // `numery.blokada` is declared in the catalogue: the schema upgrade adds it with whatever
    // else an older company database lacks (nothing is written when nothing is missing).
    upgradeSchema(Alias::Tarn);
}

// ---- 10 ------------------------------------------------------------------------------------

void SprawdzLicznikFA(const CheckHost& host, const QDate& work, const QDate& last) {
    if (!readKonfig().rlicznikaf()) return;
    if (!work.isValid() || !last.isValid()) return;
    // Example: a last start in March with a working date in April asks the question. A last start
    // in March and a working date in March of the next year do not.
    if (work.month() == last.month()) return;  // months alone: the years are not compared
    // A host without an ask callback is treated as answering Cancel.
    if (!host.ask || !host.ask(licznikFaQuestionTitle(), licznikFaQuestionText())) return;
    // Runs outside any transaction and resets only the series whose separator is exactly 'MC'.
    exec(u"UPDATE tarn.numery_fa SET numer = 1 WHERE separator = 'MC'"_s);
}

}  // namespace base
