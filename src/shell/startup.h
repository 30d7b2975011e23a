#pragma once
// The start-up sequence of the main window, run after every login: configuration into the run
// state, system of work, scratch tables, and the start-up checks in their fixed order with the
// progress value after each.
#include <QDate>
#include <QString>
#include <functional>

namespace shell {

struct StartupHost {
    std::function<void(int)> progress;                                   // 0..100
    std::function<bool(const QString& title, const QString& text)> ask;  // OK/Cancel
    std::function<void(const QString& caption)> setCaption;              // empty: the normal caption
    std::function<void(const QString& text)> warn;                       // a message, work goes on
    std::function<void()> pluginsRead;                                   // the plug-in table was read
};

// Steps that later parts of the program provide; an empty step does nothing.
struct StartupExtensions {
    std::function<void(StartupHost&)> trasy;       // route check for the working date
    std::function<void(StartupHost&)> drukuj;      // print helper check
    std::function<void(StartupHost&)> polish;      // Polish-letter table check
    std::function<void(StartupHost&)> polishCode;  // Polish code-page table check
    std::function<void(StartupHost&)> novix;       // point-of-sale start (mode "novix")
};
StartupExtensions& startupExtensions();

// Runs the whole sequence. A check whose failure ends the program throws store::FatalCheckError.
void UruchomSekwencjeStartowa(StartupHost& host);

// The last start date of rogal.ini (section CONFIG, key oUruch; today when missing).
QDate readLastStart();
void writeLastStart(const QDate& date);

}  // namespace shell
