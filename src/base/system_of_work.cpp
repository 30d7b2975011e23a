#include "base/system_of_work.h"

#include <array>

namespace base {

Weekday weekdayOf(const QDate& date) {
    // Qt counts Monday 1 ... Sunday 7; the program counts Sunday 1 ... Saturday 7.
    static const std::array<Weekday, 7> days{{
        {1, QStringLiteral("Niedziela"), QStringLiteral("zamowienia7"), 8},
        {2, QStringLiteral("Poniedziałek"), QStringLiteral("zamowienia1"), 2},
        {3, QStringLiteral("Wtorek"), QStringLiteral("zamowienia2"), 3},
        {4, QStringLiteral("Środa"), QStringLiteral("zamowienia3"), 4},
        {5, QStringLiteral("Czwartek"), QStringLiteral("zamowienia4"), 5},
        {6, QStringLiteral("Piątek"), QStringLiteral("zamowienia5"), 6},
        {7, QStringLiteral("Sobota"), QStringLiteral("zamowienia6"), 7},
    }};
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
    case SystemPracy::Tydzien: state.tabelaZamowien = QStringLiteral("zamowienia"); break;
    case SystemPracy::Weekend: state.tabelaZamowien = QStringLiteral("zamow_week"); break;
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
    return 0;
}

}  // namespace base
