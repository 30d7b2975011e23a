#pragma once
// Child processes for the tests that need a second workstation or a killed process.
// A test registers a mode; the child is this test executable run with "--child MODE ARGS...".
#include <QProcess>
#include <QStringList>
#include <functional>

namespace test_support {

using ChildMain = std::function<int(const QStringList& args)>;

// Registers a child mode at static initialisation: static ChildMode m("name", fn);
struct ChildMode {
    ChildMode(const char* name, ChildMain fn);
};

int runChild(const QStringList& args);  // args: MODE ARGS...
// Starts this executable in the given mode; the caller waits or kills.
void startChild(QProcess& p, const QString& mode, const QStringList& args);

}  // namespace test_support
