#pragma once
// Qt's own Polish texts, so that the standard buttons and dialogs speak Polish ("Anuluj", "Tak",
// "Nie", the file and print dialogs). Both programs load them at start; the installer builds this
// file on its own, as it needs nothing else of the forms.
class QTranslator;

namespace ui {

// Installs Qt's Polish translations into the application: looked for among Qt's installed
// translations and in "translations" beside the program. Returns the installed translator (the
// application owns it), or nullptr when no translation file is there: Qt's English texts stay,
// and nothing else is said.
QTranslator* installQtTranslations();

}  // namespace ui
