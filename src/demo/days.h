#pragma once
// The demo bakery's working days: after the bakery is laid down, the days that follow are run
// one by one through the program's own operations, so that benchmarks, reports and checks have
// history to work on. Each working day (Monday to Saturday; Sundays are skipped) becomes the
// working date, gets its route plan pasted from the template when it has none, and takes the
// standing orders of its order table; then the day's documents are made by the document steps.
//
// The document steps (delivery notes generated from the standing orders for each course, a few
// typed by hand, approving them all, returns on some lines) are listed in days.cpp; a step whose
// documents the program cannot make yet is reported as not run, never as done.
#include "demo/bakery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace demo {

// Monday to Saturday.
bool isWorkingDay(const QDate& d);
// The first `count` working days from `first` (first itself when it is one) that fall within
// first's calendar year: the documents of a day belong to that year's database.
std::vector<QDate> workingDays(const QDate& first, int count);
// The last `count` working days up to `last` (last itself when it is one), oldest first, none
// before 1 January of last's year: the days before belong to the previous year's database.
std::vector<QDate> workingDaysUntil(const QDate& last, int count);

struct DayRunOptions {
    QDate first;        // the first day (the next working day when it is a Sunday)
    int days = 0;       // working days to run
    quint32 seed = 1;   // the same seed gives the same documents
    // The steps to run by their short names (documentStepIds); empty runs every step. Two
    // workstations working one day each run their own share of the steps.
    QStringList steps{};
};

// What one working day did.
struct DayReport {
    QDate date;
    QString weekday;      // "Poniedziałek" ...
    QString orderTable;   // the standing-order table of the day
    bool routesPasted = false;  // the day had no routes and got the template's
    int routes = 0;       // routes of the day's plan
    QStringList done;     // document steps that ran
    QStringList details;  // what they made ("z zamówień 372 dowodów", "zatwierdzonych 380", ...)
    // What the day left for the office when every step ran: notes and internal releases of the
    // day not approved, production orders whose stock was not updated ("niezatwierdzone dowody
    // dostawy: 3", ...). Empty for a day done whole.
    QStringList left{};
};

struct DayRunReport {
    int requested = 0;
    std::vector<DayReport> days;
    // Document steps the program cannot run yet (nothing of theirs was made on any day).
    QStringList notAvailable;
    // Fewer days than requested: the year ends first.
    bool yearEnded() const { return static_cast<int>(days.size()) < requested; }
    // Every requested day ran with every step and left nothing for the office.
    bool complete() const {
        return !yearEnded() && notAvailable.isEmpty() &&
               std::all_of(days.begin(), days.end(), [](const DayReport& d) { return d.left.isEmpty(); });
    }
};

// Runs the working days on the company database attached as tarn (filled by fillDemoBakery):
// for each day the working date of the run state is set to it (as the working-date form sets
// it), the route plan is pasted from the template when the day has none, and the document steps
// run in order, each in its own transactions. The run state keeps the last day as its working
// date. Errors of an operation propagate (store::DbError); the days before stay as they are.
DayRunReport runDays(const DayRunOptions& options);

// The document steps of a working day, in their order, and their short names.
QStringList documentStepNames();
QStringList documentStepIds();

// The day a run that goes on where the data stands starts from: the latest day with a delivery
// note or a purchase (worked again: its steps make what is missing or add a few documents more),
// or `fresh` when the company has no documents yet.
QDate resumeDate(const QDate& fresh);

}  // namespace demo
