#pragma once
// Takings of the own points of sale (utargi, TForma130/TForma131/TForma132): the day's takings
// ("UTARG", never above 0), deliveries at sale prices ("DOSTAWA") and stock counts ("REMANENT").
#include "payments/register.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace payments {

inline constexpr char kMsgWybierzPunkt[] = "Proszę wybrać punkt własnej sprzedaży !!!";
inline constexpr char kMsgWartoscTransakcji[] = "Musisz wprowadzić wartość transakcji !!!";
inline constexpr char kMsgUtargMinus[] = "Utarg powinien wprowadzony być ze znakiem \"minus\" !!!";
inline constexpr char kMsgUsunUtarg[] = "Czy na pewno chcesz usunąć ten rekord z bazy UTARGÓW !!???";
inline constexpr char kTitleUsunUtarg[] = "UWAGA - USUWANIE !!!";
inline constexpr char kMsgBrakRemanentu[] = "Brak remanentu na podany dzień !!!";
inline constexpr char kMsgRodzajUtargu[] = "Wybierz rodzaj wprowadzanej transakcji !!!";
inline constexpr char kMsgBrakWpisu[] = "Tego wpisu nie ma już w bazie danych !!!";

struct Taking {
    qint64 id = 0;  // 0 for a new entry
    qint64 indeksp = 0;
    QString kodp, nazwap, miastop;
    QString rodzaj = QStringLiteral("UTARG");  // UTARG, DOSTAWA, REMANENT
    QDate data;
    double wartosc = 0;
};

// Saves one entry in one transaction (a new entry's id drawn inside it). store::Refusal with the
// field for every refusal. Returns the id.
qint64 saveTaking(const Taking& t);
std::optional<Taking> loadTaking(qint64 id);
void deleteTaking(qint64 id);

struct TakingsFilter {
    QString kod{};  // contained in kodp
    std::optional<QDate> od{}, do_{};
};
// Columns: id, rodzaj, data, indeksp, kodp, nazwap, miastop, wartosc; newest first.
RegisterQuery takingsQuery(const TakingsFilter& f);
std::vector<Taking> takingsRows(const TakingsFilter& f);

// The stock count of a point on a day (its value), nullopt when there is none.
std::optional<double> stockCountOn(qint64 indeksp, const QDate& day);

// The listed rows hold another point or a date before the stock count's day: the totals would
// mix them in. Empty when the rows are only that point on or after that day.
QString mixedRowsWarning(const std::vector<Taking>& rows, qint64 indeksp, const QDate& day);

}  // namespace payments
