// TfEtykiety: the finished goods with the state of their labels, the chosen label shown as it
// prints (or what is missing), the PDF saved with the chosen size and copies, and the label
// marked changed once its recipe changes after printing.
#include "labels/label_fixture.h"

#include "labels/forms/label_print_form.h"
#include "recipes/recipes.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace labels_test {
namespace {

QString states(const QTableWidget* g) {
    QStringList s;
    for (int r = 0; r < g->rowCount(); ++r) s << g->item(r, 0)->text() + u" "_s + g->item(r, 2)->text();
    return s.join(u", "_s);
}

TEST_F(LabelTest, LabelFormShowsStatesPrintsPdfAndFlagsAChangedRecipe) {
    const Shop s = buildShop();
    auto* form = new labels::TfEtykiety;
    form->show();
    test_support::activate(form);
    EXPECT_EQ(states(form->grid()), u"20002 gotowa, 20001 gotowa"_s);
    form->grid()->setCurrentCell(1, 1);
    form->dayEdit()->setDate(QDate(2026, 12, 13));
    EXPECT_TRUE(form->preview()->toPlainText().contains(u"Najlepiej spożyć przed: 18-12-2026"_s));
    form->sizeBox()->setCurrentIndex(form->sizeBox()->findData(static_cast<int>(labels::LabelLayout::A4x24)));
    EXPECT_EQ(form->copiesBox()->value(), 24);
    EXPECT_EQ(labels::readLabelLayout(), labels::LabelLayout::A4x24);  // kept for the next time
    test_support::shot(form, u"TfEtykiety"_s);

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(u"arkusz.pdf"_s);
    form->savePdf(pdf);
    QProcess p;
    p.start(u"pdftotext"_s, {pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count(u"CHLEB ŻYTNI NA ZAKWASIE"_s), 24);

    // The recipe changes after the print: the label is marked changed.
    for (const recipes::RecipeLine& l : recipes::readLines(s.rye))
        if (l.nr_sur == u"30003"_s && l.sumuj) {
            recipes::RecipeLine c = l;
            c.ilosc_tmp = 6.5;
            c.sumuj = false;
            c.ile_dod = 100;
            recipes::saveLine(c);
        }
    delete form;
    form = new labels::TfEtykiety;
    EXPECT_EQ(states(form->grid()), u"20002 gotowa, 20001 zmieniona"_s);
    delete form;
}

}  // namespace
}  // namespace labels_test
