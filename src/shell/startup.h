#pragma once
// The start-up sequence of the main window, run after every login: configuration into the run
// state, system of work, scratch tables, and the start-up checks in their fixed order with the
// progress value after each.
#include "base/startup_steps.h"

#include <QDate>
#include <QString>

namespace shell {

// Runs the whole sequence. A check whose failure ends the program throws base::FatalCheckError.
void UruchomSekwencjeStartowa(base::StartupHost& host);

// The last start date of rogal.ini (section CONFIG, key oUruch; today when missing).
QDate readLastStart();
void writeLastStart(const QDate& date);

}  // namespace shell
