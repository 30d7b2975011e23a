/*
 * Maps the working date to a weekday record and, with the system of work, picks the standing-order
 * table of the run state. applyWorkSystem runs DzienTygodnia and then ZmienSystemPracy. For the
 * daily system both set tabelaZamowien the same way, and the second also covers the weekly and
 * weekend systems. systemFromCode turns a one-letter code into a system, and orderListKind picks
 * the list kind from the same state.
 */
#include "base/system_of_work.h"

#include <array>

using namespace Qt::StringLiterals;

namespace base {

Weekday weekdayOf(const QDate& date) {
    // Qt counts Monday 1 ... Sunday 7; the program counts Sunday 1 ... Saturday 7.
    static const std::array<Weekday, 7> days{{
        {1, u"Niedziela"_s, u"zamowienia7"_s, 8},
        {2, u"Poniedziałek"_s, u"zamowienia1"_s, 2},
        {3, u"Wtorek"_s, u"zamowienia2"_s, 3},
        {4, u"Środa"_s, u"zamowienia3"_s, 4},
        {5, u"Czwartek"_s, u"zamowienia4"_s, 5},
        {6, u"Piątek"_s, u"zamowienia5"_s, 6},
        {7, u"Sobota"_s, u"zamowienia6"_s, 7},
    }};
    // Qt numbers Monday 1 to Sunday 7, so taking it modulo 7 puts Sunday at index 0; a Wednesday
    // (3) gives index 3: Środa, zamowienia3.
    return days[static_cast<size_t>(date.dayOfWeek() % 7)];
}

Weekday DzienTygodnia(RunState& state) {
    const Weekday w = weekdayOf(state.dataPracy);
    state.dzienTygodnia = w.number;
    if (state.system == SystemPracy::Dzien) state.tabelaZamowien = w.table;
    return w;
}

void ZmienSystemPracy(RunState& state) {
    switch (state.system) {
    case SystemPracy::Tydzien: state.tabelaZamowien = u"zamowienia"_s; break;
    case SystemPracy::Weekend: state.tabelaZamowien = u"zamow_week"_s; break;
    case SystemPracy::Dzien: state.tabelaZamowien = weekdayOf(state.dataPracy).table; break;
    }
}

void applyWorkSystem(RunState& state) {
    DzienTygodnia(state);
    ZmienSystemPracy(state);
}

bool systemFromCode(const QString& code, SystemPracy* out) {
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("T")) *out = SystemPracy::Tydzien;
    else if (c == QLatin1String("W")) *out = SystemPracy::Weekend;
    else if (c == QLatin1String("D")) *out = SystemPracy::Dzien;
    else return false;
    return true;
}

int orderListKind(const RunState& state) {
    switch (state.system) {
    case SystemPracy::Tydzien: return 0;
    case SystemPracy::Weekend: return 1;
    case SystemPracy::Dzien: return weekdayOf(state.dataPracy).orderListKind;
    }
    // Reached only if system holds a value outside the three enumerators.
    return 0;
}

}  // namespace base
