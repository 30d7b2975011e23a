#include "demo/days.h"

#include "demo/generator.h"
#include "orders/routes.h"
#include "orders/standing_orders.h"
#include "shell/run_state.h"
#include "shell/startup.h"
#include "shell/system_of_work.h"
#include "shell/years.h"
#include "store/config.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace demo {
namespace {

// What a document step works with on its day.
struct Day {
    QDate date;
    orders::OrderSet orders;  // the standing-order table of the day
    gen::Rng& r;              // the day's own random source
};

// One document step of a working day; `run` stays empty while the program cannot make the
// step's documents, and the step is then reported as not run.
struct DocumentStep {
    QString name;
    std::function<void(Day&)> run;
};

// The documents of a working day, in the order an office makes them. The delivery-note
// operations are called from here:
// - for each course 1..6, the notes generated from the day's standing orders (`day.orders`) for
//   the routes of the course;
// - a few notes typed by hand (contractors chosen with `day.r`), with lines priced by the
//   contractor price rule;
// - approving every note of the day;
// - returns entered on some lines of the approved notes.
const std::vector<DocumentStep>& documentSteps() {
    static const std::vector<DocumentStep> steps{
        {u"dowody dostawy z zamówień stałych (kursy 1-6)"_s, {}},
        {u"dowody dostawy wpisane ręcznie"_s, {}},
        {u"zatwierdzenie dowodów dostawy"_s, {}},
        {u"zwroty na pozycjach dowodów dostawy"_s, {}},
    };
    return steps;
}

// The office worker on a new working day answers the route question with OK (the day's plan is
// pasted from the template) and declines anything else the change of date asks.
bool answer(const QString& title, const QString&) { return title == QString::fromUtf8(orders::kTitleBrakTras); }

}  // namespace

bool isWorkingDay(const QDate& d) { return d.isValid() && d.dayOfWeek() != Qt::Sunday; }

std::vector<QDate> workingDays(const QDate& first, int count) {
    std::vector<QDate> out;
    if (!first.isValid()) return out;
    for (QDate d = first; static_cast<int>(out.size()) < count && d.year() == first.year(); d = d.addDays(1))
        if (isWorkingDay(d)) out.push_back(d);
    return out;
}

DayRunReport runDays(const DayRunOptions& options) {
    DayRunReport report;
    report.requested = std::max(options.days, 0);
    for (const DocumentStep& s : documentSteps())
        if (!s.run) report.notAvailable << s.name;

    // The company's system of work decides the order table of each day.
    store::applyToRunState(store::readKonfig());
    shell::StartupHost host;
    host.ask = answer;
    for (const QDate& date : workingDays(options.first, report.requested)) {
        const bool hadRoutes = orders::routeCount(date) > 0;
        shell::ZmienDatePracy(date, host);
        // The route check of the change of date, where the program's start-up does not hold it.
        orders::SprawdzTrasy(date, answer);
        DayReport day;
        day.date = date;
        day.weekday = shell::weekdayOf(date).name;
        day.routes = orders::routeCount(date);
        day.routesPasted = !hadRoutes && day.routes > 0;
        const orders::OrderSet set = orders::orderSetInUse(shell::run());
        day.orderTable = set.table;

        gen::Rng r(options.seed ^ static_cast<quint32>(date.toJulianDay() * 2654435761U));
        Day context{date, set, r};
        for (const DocumentStep& s : documentSteps()) {
            if (!s.run) continue;
            s.run(context);
            day.done << s.name;
        }
        report.days.push_back(day);
    }
    return report;
}

}  // namespace demo
