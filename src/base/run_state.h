#pragma once
// The run state of the program: held by the shell from login to the end of work and read by
// every form (company, accounting year, working date, logged user, system of work, course...).
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace base {

// The built-in administrator's user name.
inline constexpr char kAdminName[] = "ADMINISTRATOR";

enum class SystemPracy { Tydzien, Weekend, Dzien };

struct Wtyczka {
    QString caption;  // everything before the first "="
    QString command;  // everything after it
};

struct RunState {
    QString wersja = QStringLiteral("3.0.6");
    QString drive = QStringLiteral("C");  // database drive letter
    QString firma;                        // current company (skrot of firmy)
    int rok = 0;                          // accounting year
    QString uzytkownik;                   // logged user name, at most 15 characters
    QString uzytkownikOpis;               // the user's full name or "Administrator" (status line)
    bool administrator = false;           // logged in as the built-in administrator
    QDate dataPracy;                      // working date
    SystemPracy system = SystemPracy::Tydzien;
    QString tabelaZamowien = QStringLiteral("zamowienia");  // order table in use (company database)
    int dzienTygodnia = 1;                // 1 Sunday ... 7 Saturday
    QChar szukaj = QLatin1Char('K');      // search mode K, N or I
    QString operatorName;                 // konfig.osoba
    bool czyfraza = false;                // invoice phrase flag; lists search the phrase anywhere
    int vvat = 0;                         // VAT register version
    bool novix = false;                   // point-of-sale mode
    QDate ostatnieUruchomienie;           // last start date (rogal.ini)
    int kurs = 1;                         // delivery course 1..6
    bool panelSklepu = true;              // shop panel shown
    std::vector<Wtyczka> wtyczki;         // plug-in table
};

// The process-wide run state.
RunState& run();

// The working date of the run state; today when none is set (before the first login).
QDate workingDate();

// A year as a command names it: four digits, 1900 to 2999; nullopt otherwise.
std::optional<int> commandYear(const QString& text);
// Makes the company's database of the year the working one (the company alias, the connection,
// the run state's company and year); false, with nothing changed, when that database does not exist.
bool openCompanyYear(const QString& skrot, int rok);

}  // namespace base
