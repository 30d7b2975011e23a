#pragma once
// The system of work and the weekday of the working date choose the standing-order table in use.
#include "base/run_state.h"

#include <QDate>
#include <QString>

namespace base {

struct Weekday {
    int number;        // 1 Sunday ... 7 Saturday
    QString name;      // "Niedziela" ... "Sobota"
    QString table;     // zamowienia7, zamowienia1 ... zamowienia6
    int orderListKind; // 8 for Sunday, 2 for Monday ... 7 for Saturday
};

Weekday weekdayOf(const QDate& date);
// Computes the weekday of the working date into the run state; returns it.
Weekday DzienTygodnia(RunState& state);
// Sets the order table in use from the system of work (and, for the daily system, the weekday).
void ZmienSystemPracy(RunState& state);
// Applies the system of work of the run state at once: the weekday of the working date and the
// order table in use.
void applyWorkSystem(RunState& state);
// "T" weekly, "W" weekend, "D" daily; anything else leaves the system as it was.
bool systemFromCode(const QString& code, SystemPracy* out);
// The order-list kind and title of the weekly (0), weekend (1) and daily lists.
int orderListKind(const RunState& state);

}  // namespace base
