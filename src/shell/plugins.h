#pragma once
// The plug-in menu: wtyczki.cfg in the bin directory, one "caption=command line" per line.
#include "base/run_state.h"

#include <QString>
#include <vector>

namespace shell {

inline constexpr int kMaxPlugins = 100;

// Reads at most 100 lines; the caption is everything before the first "=", the command everything
// after it; a line without "=" gives the whole line as both. A missing or unreadable file gives
// what was read so far (nothing). Old files in Windows-1250 are read as such.
std::vector<base::Wtyczka> SprawdzWtyczki(const QString& path);
QString pluginFilePath();

// The command of a menu caption: every "&" removed, trimmed captions compared, the last match wins.
// An empty result means the caption has no command.
QString pluginCommand(const std::vector<base::Wtyczka>& table, const QString& menuCaption);

enum class PluginRun { Started, NoCommand, NotStarted };
// Starts the command as a new process and waits for it to end (at most 10 seconds), then goes on.
PluginRun UruchomWtyczke(const std::vector<base::Wtyczka>& table, const QString& menuCaption);

}  // namespace shell
