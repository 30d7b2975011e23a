#pragma once
// The steps a subsystem adds to the start-up sequence (route check, print helper check, Polish
// letter tables, point-of-sale start) and what such a step may ask of the start-up window. The
// subsystems register their steps here; the sequence itself belongs to the main window's start.
#include <QString>
#include <functional>

namespace base {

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
    std::function<void(StartupHost&)> ksef;        // e-invoices issued offline and overdue
};
StartupExtensions& startupExtensions();

}  // namespace base
