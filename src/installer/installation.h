#pragma once
// One run of the installer: directories and aliases, the old databases saved to bazaback as
// checked copies, the new blank databases filled beside the old ones with their rows
// (Kopiujdane) and renamed over them, the scratch database renewed with the route template kept,
// the programs replaced through temporary names with the previous ones kept as .old.
//
// Nothing is deleted before what replaces it is in place: each database file is replaced by one
// rename of a whole, checked file, so a run killed at any point leaves every database either old
// or new, and a second run starts again from what it finds. A company directory without its
// database while bazaback holds one (an installation interrupted by an older version, or a
// database removed by hand) stops the run before anything changes: that backup may be the only
// copy of the data.
#include <QString>
#include <QStringList>
#include <functional>

namespace installer {

inline const QString kWskazZrodlo = QStringLiteral("Wprowadź miejsce w którym znajdują się pliki instalacyjne");
inline const QString kWykonano = QStringLiteral("WYKONANO POMYŚLNIE");
inline const QString kKoniec =
    QStringLiteral("Instalacja wykonana pomyślnie - Możesz teraz uruchomić swoją nową wersję systemu Rogal.");

struct Options {
    QString source;      // the installation source directory
    bool server = true;  // "Instalacja serwera"; false: "Instalacja klienta"
    // The alias directories shown in the window: an existing alias's path, else the default.
    QString tarn, tarntmp, konfig;
};

// The window's values: the source given and the three alias directories.
Options defaultOptions(const QString& source);

struct Hooks {
    std::function<void(int percent)> overall;           // "Postęp instalacji:" 0..100
    std::function<void(int done, int tables)> transfer;  // "Przenoszenie danych:"
    std::function<void(int step)> step;                 // each step as it begins (the crash tests stop there)
    std::function<void(const QString& text)> status;    // what is being done
};

// The version of the source: the first line of its wersja.txt, trimmed. Refusal with
// kWskazZrodlo for an empty or missing source directory, and with a message for a source
// without wersja.txt.
QString wersjaZrodla(const QString& source);

// Runs the installation; returns the version installed. Throws store::DbError (or Refusal) with
// the message to show at the first failure; what was not yet replaced is as it was.
QString Instaluj(const Options& options, const Hooks& hooks = {});

// The programs the previous versions of which are kept: name -> the name of the kept copy
// (rogalnia.exe -> rogalnia.old, drukuj.bat -> drukuj.old, rogalnia -> rogalnia.old).
QString oldName(const QString& program);

}  // namespace installer
