/*
 * Lets one test executable act as its own child process. Each ChildMode object registers a named
 * function in a shared map during static initialisation. runChild looks up the first argument as
 * the mode and hands it the remaining ones. startChild relaunches the running executable with
 * "--child", the mode and the arguments.
 */
#include "support/child.h"

#include <QCoreApplication>
#include <QTextStream>
#include <map>

using namespace Qt::StringLiterals;

namespace test_support {
namespace {
std::map<QString, ChildMain>& modes() {
    // A function-local static, so registrations made from other files' static initialisers find
    // the map already built.
    static std::map<QString, ChildMain> m;
    return m;
}
}  // namespace

// A second registration under the same name replaces the first.
ChildMode::ChildMode(const char* name, ChildMain fn) { modes()[QString::fromLatin1(name)] = std::move(fn); }

int runChild(const QStringList& args) {
    auto it = modes().find(args.value(0));
    if (it == modes().end()) {
        QTextStream(stderr) << "unknown child mode " << args.value(0) << "\n";
        // Exit code 3 means the mode was not registered.
        return 3;
    }
    return it->second(args.mid(1));
}

void startChild(QProcess& p, const QString& mode, const QStringList& args) {
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(QStringList{u"--child"_s, mode} + args);
    // The child's stderr goes straight to the parent's stderr, while its stdout stays readable
    // through p.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
}

}  // namespace test_support
