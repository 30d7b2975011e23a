#pragma once
// Accounting years of a company: closing the year (the next year's database made from a
// consistent copy of the open one, its documents cleared and its counters reset), opening another
// year, and changing the working date.
#include "shell/companies.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace base {
struct StartupHost;
}

namespace shell {

inline const QString kRokZamknietyMessage = QStringLiteral(
    "Zamykany rok już był zamknięty wcześniej !!!\r\nNie można zamknąć dwa razy tego samego roku !!!");
inline const QString kNowyRokMessage = QStringLiteral("Pomyślnie otwarto bazy nowego roku !!!");
inline const QString kBrakRokuMessage = QStringLiteral("Brak wskazanego roku do otwarcia !!!");
inline const QString kTenSamRokMessage =
    QStringLiteral("Otwierany rok jest zgodny z obecnie otwartym - wybierz inny rok !!!");
inline const QString kRokOtwartyMessage = QStringLiteral("Pomyślnie otwarto rok obrachunkowy !!!");

// The document tables emptied in the new year's database.
const QStringList& tabeleDokumentowRoku();

enum class ZamkniecieRoku {
    Zamkniety,     // the new year is open
    JuzZamkniety,  // the next year's directory exists: kRokZamknietyMessage, nothing done
};

// Closes the accounting year of the run state's company:
// 1. refused when drive:\tarn\baza\company\(year + 1) exists;
// 2. a consistent copy of the open company database (VACUUM INTO, which reads one snapshot while
//    other workstations go on writing) is made in a hidden temporary directory of the company
//    directory and checked with PRAGMA integrity_check;
// 3. in one transaction on the copy the documents are cleared (WyczyscBazy) and the counters of
//    the year reset to 1 with `rok` = the new year;
// 4. the other files of the year directory are copied beside it;
// 5. the temporary directory is renamed to the new year's directory, the last step, so a closing
//    interrupted at any point leaves either no new year or a whole one;
// 6. the alias tarn is pointed at the new year and the run state's year becomes year + 1.
// Progress runs over the steps (the files one each). The closed year's database is only read.
ZamkniecieRoku ZamknijRok(const Progress& progress = {});

// The years of a company: its subdirectories named with four digits, ascending. Temporary
// directories of an interrupted closing and anything else in the company directory are left out.
QStringList rokiFirmy(const QString& skrot);

enum class OtwarcieRoku {
    Otwarty,    // kRokOtwartyMessage
    BrakRoku,   // kBrakRokuMessage
    TenSamRok,  // kTenSamRokMessage
};
QString komunikat(OtwarcieRoku wynik);

// Opens another accounting year of the run state's company: a year without its directory or
// database is refused, then the year already open; otherwise the alias tarn is pointed at the
// year and the run state's year changes. A refused opening leaves the open database as it was.
// Does not run the start-up checks and does not touch `rok` of `numery`.
OtwarcieRoku OtworzRok(const QString& rok);

// The working date becomes the date: the weekday and the order table in use are recomputed, and
// the route check and the invoice counter check run again for the new date (their questions go
// to the host).
void ZmienDatePracy(const QDate& data, base::StartupHost& host);

}  // namespace shell
