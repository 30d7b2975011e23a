// instalator: installs or updates Rogal on a workstation.
#include "installer/installer_window.h"
#include "store/paths.h"
#include "ui/translations.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::installQtTranslations();
    // The paths are set from the arguments first, because the window's constructor reads
    // Paths::install() and Paths::root().
    store::Paths::initFromArguments(QApplication::arguments());
    TFormaInstalator w(store::Paths::install());
    w.show();
    return QApplication::exec();
}
