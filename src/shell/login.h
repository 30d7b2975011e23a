#pragma once
// The login: the directory check and the company list, the first run of a new installation
// (registering a company and creating its database), opening the company database of a company
// and year (moving an older single-directory database into place), and the user check.
#include "shell/companies.h"

#include <QString>
#include <QStringList>

namespace shell {

inline const QString kFirstRunMessage = QStringLiteral(
    "UWAGA !!! - To jest pierwsze uruchomienie nowej wersji systemu ROGAL !\r\nDla dalszego, prawidłowego "
    "funkcjonowania systemu proszę w polu [FIRMA] wpisać własną, skróconą nazwę.");
inline const QString kNoYearMessage =
    QStringLiteral("Brak określonego roku obrachunkowego, lub błąd z odczytem danych !!!");
inline const QString kNewCompanyMessage = QStringLiteral(
    "Nowa firma - została zarejestrowana ! Przy ponownym uruchomieniu systemu - będzie potrzeba wcześniejszego "
    "zalogowania się !\r\r\nPamiętaj, że zawsze możesz zalogować się jako ADMINISTRATOR - wciskając przycisk [F8] "
    "w oknie logowania !");
inline const QString kWrongUserMessage = QStringLiteral("Błędna nazwa użytkownika lub błędne hasło !!!");

// What the login form shows.
struct LoginStart {
    QString drive;       // database drive, upper case
    QStringList firmy;   // skrot of every registered company, in table order
    bool firstRun;       // the register is empty
};
// Runs the directory check, opens the register and reads the companies.
LoginStart przygotujLogowanie();

enum class OpenMode { Normal, FirstRun };

struct LoginResult {
    bool ok = false;     // the main window may start
    QString message;     // a message to show (also on success, e.g. none)
    bool focusShortName = false;
    bool askPassword = false;  // F8 found users: the administrator's password must be typed
};

inline const QString kAdminPasswordMessage = QStringLiteral(
    "W tej firmie są założeni użytkownicy z nadanymi uprawnieniami !\r\nAby zalogować się jako ADMINISTRATOR, "
    "wpisz hasło administratora i wciśnij [Start].");

// Opens the company database of the run state's drive, company and year; true when it is open.
// message receives what to show when it is not (or the new-company message in first-run mode).
bool otworzBazeFirmy(OpenMode mode, QString* message, const Progress& progress = {});

// First run: registers the short name and creates its database; logs in as the administrator
// when the database already existed.
LoginResult pierwszeUruchomienie(const QString& skrot, const QString& drive, int rok, const Progress& progress = {});
// F8 of the login form: the administrator without typing the password - while the company has no
// user yet (a new installation, where only the administrator can log in). Once users with their
// rights exist, the password is asked (askPassword) and nothing is logged in.
LoginResult zalogujKlawiszemF8(const QString& firma, int rok, const QString& drive, const Progress& progress = {});
// A normal login of a company, year and user.
LoginResult zaloguj(const QString& firma, const QString& nazwa, const QString& haslo, int rok, const QString& drive,
                    const Progress& progress = {});

}  // namespace shell
