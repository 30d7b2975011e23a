// TForma150, "Braki w numeracji dokumentów:": finds the gaps in the numbering of one invoice
// series (FA or KOR) and prints them (printout kind 29).
#include "shell/forms/gap_check.h"

#include "print/forms/print_dialog.h"
#include "base/numbering.h"
#include "base/run_state.h"
#include "print/main_printouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QProgressBar>

using namespace Qt::StringLiterals;

TForma150::TForma150(QWidget* parent, const QString& typ)
    : ui::Form(parent, u"Braki w numeracji dokumentów:"_s), typText_(typ.trimmed()) {
    setObjectName(u"TForma150"_s);
    typ_ = new QLineEdit(typText_, this);
    typ_->setObjectName(u"typ"_s);
    typ_->setReadOnly(true);
    typ_->setFocusPolicy(Qt::NoFocus);
    series_ = new QComboBox(this);
    series_->setObjectName(u"separator"_s);
    series_->addItems(base::seriesOf(typText_));
    // The first series is chosen when the type has any. With none, the index stays -1 and drukuj
    // returns without searching.
    series_->setCurrentIndex(series_->count() > 0 ? 0 : -1);
    // The combo box is at least 14 'W' characters wide, so long series names stay readable.
    series_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
    odJedynki_ = new QCheckBox(u"Dokumenty od numeru \"1\" ?"_s, this);
    odJedynki_->setObjectName(u"odJedynki"_s);
    progress_ = new QProgressBar(this);
    // A range of 0..1 at value 0 shows an empty bar until the search reports its first progress.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    auto* form = new QFormLayout;
    form->addRow(u"Typ dokumentu:"_s, typ_);
    form->addRow(u"Separator:"_s, series_);
    form->addRow(QString(), odJedynki_);
    body()->addLayout(form);
    body()->addWidget(progress_);
    setTabOrder(series_, odJedynki_);

    keyBar()->addStretch();
    addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { drukuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    series_->setFocus();
}

void TForma150::drukuj() {
    if (series_->currentIndex() < 0) return;
    base::SzukajBrakow(typText_, series_->currentText(), odJedynki_->isChecked(), [this](int done, int total) {
        // qMax keeps the range at least 0..1. A total of 0 would otherwise give 0..0, which Qt
        // draws as a busy indicator.
        progress_->setRange(0, qMax(total, 1));
        progress_->setValue(done);
        // Events are processed only every 50 items (0, 50, 100, …), so the bar repaints without
        // slowing the search. User input is excluded, so keys pressed meanwhile do not act on the
        // form.
        if (done % 50 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    progress_->setValue(0);
    // The bar is emptied once the search ends. The print dialog then opens the gaps printout,
    // produced for the type and the working date.
    TForma91::open(this, print::kBrakiNrKind, print::brakiNrProducer(typText_, base::workingDate()));
}
