// rogalnia: the bakery office program.
#include "shell/forms/login_form.h"
#include "shell/forms/main_window.h"
#include "base/run_state.h"
#include "pos_link/connection.h"
#include "store/connection.h"
#include "store/paths.h"
#include "ui/translations.h"

#include <QApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Rogal"_s);
    QApplication::setApplicationDisplayName(u"Rogal v.3.0.6"_s);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    ui::installQtTranslations();
    const QStringList args = QApplication::arguments();
    // Paths must be set from the arguments before any window or database code asks for a path.
    store::Paths::initFromArguments(args);
    // The point-of-sale mode: "novix" among the arguments.
    base::run().novix = pos_link::novixMode(args);

    // The main window is built first because it is the login form's parent; the login form is
    // shown before the event loop starts.
    TForm1 mainWindow;
    TForma100 login(&mainWindow);
    login.pokaz();
    const int rc = QApplication::exec();
    // The database is shut down only after the event loop has returned.
    store::Db::shutdown();
    return rc;
}
