// Qt's own Polish texts: with the translations loaded the standard buttons of a question speak
// Polish; without them Qt's English comes back.
#include "ui/translations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString buttonText(QMessageBox::StandardButton which) {
    // The question box carries four standard buttons so any of them can be looked up.
    QMessageBox box(QMessageBox::Question, u"UWAGA !!!"_s, u"Czy usunąć tę pozycję z bazy danych ?!"_s,
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    // The & mnemonic marker is removed so the text compares as shown.
    return box.button(which)->text().remove(u'&');
}

TEST(QtTranslations, TheStandardButtonsSpeakPolishWhileTheyAreLoaded) {
    // installQtTranslations returns the installed translator, or nullptr when Qt's Polish files
    // are not found.
    QTranslator* polish = ui::installQtTranslations();
    ASSERT_NE(polish, nullptr) << "Qt's Polish translations (qt6-translations-l10n) are not installed";
    const struct {
        QMessageBox::StandardButton button;
        const char16_t* text;
    } cases[] = {{QMessageBox::Cancel, u"Anuluj"}, {QMessageBox::Yes, u"Tak"}, {QMessageBox::No, u"Nie"}};
    for (const auto& c : cases) EXPECT_EQ(buttonText(c.button), QString::fromUtf16(c.text));
    // Removing and deleting the translator must bring Qt's English back, checked on Cancel.
    QCoreApplication::removeTranslator(polish);
    delete polish;
    EXPECT_EQ(buttonText(QMessageBox::Cancel), u"Cancel"_s);
}

}  // namespace
