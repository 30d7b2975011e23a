// instalator: installs or updates Rogal on a workstation (a placeholder window for now).
#include "store/paths.h"
#include "ui/translations.h"

#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::installQtTranslations();
    store::Paths::initFromArguments(QApplication::arguments());
    QLabel w(u"Instalator v.2.0 dla nowej wersji Rogal"_s);
    w.setWindowTitle(u"Instalator v.2.0 dla nowej wersji Rogal"_s);
    w.resize(480, 200);
    w.show();
    return QApplication::exec();
}
