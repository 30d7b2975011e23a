#pragma once
// The start-up checks the main window runs after every login: they create the rows a company
// database needs (numbering, configuration, printer schemes, basic invoice series) and upgrade
// older data once, each upgrade marked by its done-flag in the configuration row.
//
// Every check that writes several rows does so in one transaction together with its done-flag,
// so an interrupted upgrade leaves the tables as they were and runs again at the next start.
#include "store/errors.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace base {

// What a check may ask of the start-up window.
struct CheckHost {
    // An OK/Cancel question; true for OK.
    std::function<bool(const QString& title, const QString& text)> ask;
    // The caption of the start-up progress window.
    std::function<void(const QString& caption)> setCaption;
    // A message that does not stop the start.
    std::function<void(const QString& text)> warn;
};

// A check failed in a way that leaves the program unable to work: the caller shows message()
// and ends the program.
class FatalCheckError : public store::DbError {
public:
    explicit FatalCheckError(const QString& errorText);
};

// The start-up progress window's own caption, restored after a check changed it.
QString startupCaption();

// What every check uses; the owners of the tables run their own upgrades of old data with them
// (invoices::SprawdzNrDlaSEP, warehouse::SprawdzTYPDZ, catalog::SprawdzAktualizacjeKontrahentow ...).
void caption(const CheckHost& host, const QString& text);
// A done-flag of the configuration row (the first row); an empty flag, or no row, is false.
QVariant doneFlag(const char* column);
void setDoneFlag(const char* column, int value = 1);

// A one-time upgrade of one statement: skipped once its done-flag is set, else the statement and
// the flag in one transaction; every database error ends the program.
void upgradeOnce(const char* doneFlagColumn, const QString& sql);

// 1. Inserts the numbering row when `numery` is empty (`rok` = the run state's accounting year).
void SprawdzNumerologie(const CheckHost& host);
// 2. When `konfig` is empty: the row of defaults, the installation-wide settings at their
// defaults, search by code and the daily system of work in the run state (applied at once);
// the default print schemes when `konfigprn` is empty; then `vvat` into the run state.
void SprawdzKonfiguracje(const CheckHost& host);
// 3. The default print schemes when `konfigprn` is empty.
void SprawdzKonfigPrn(const CheckHost& host);
// 4. The basic series "SYSTEM" of FA and KOR in `numery_fa` when missing (only when the table exists).
void SprawdzSeparatorFA(const CheckHost& host);
// 6. Adds `numery.blokada` when the column is missing (the schema upgrade of the company database).
void SprawdzWersjeBazy(const CheckHost& host);
// 10. With `rlicznikaf`, when the working date's month differs from the last start's month,
// asks whether to reset the monthly ("MC") invoice series; OK sets their `numer` to 1.
void SprawdzLicznikFA(const CheckHost& host, const QDate& workingDate, const QDate& lastStart);
// The texts of the checks.
QString licznikFaQuestionTitle();
QString licznikFaQuestionText();

}  // namespace base
