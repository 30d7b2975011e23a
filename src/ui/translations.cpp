/*
 * Tries Qt's translations folder first, then "translations" beside the program, and keeps the
 * first folder where the Polish qtbase file both loads and installs. The translator is parented to
 * the application and is deleted when neither folder works.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace ui {

QTranslator* installQtTranslations() {
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const QString places[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + u"/translations"_s};
    auto* t = new QTranslator(app);
    for (const QString& dir : places) {
        // qtbase holds the texts of the widgets, the standard dialogs and printing.
        if (t->load(polish, u"qtbase"_s, u"_"_s, dir) && QCoreApplication::installTranslator(t)) return t;
    }
    delete t;
    return nullptr;
}

}  // namespace ui
