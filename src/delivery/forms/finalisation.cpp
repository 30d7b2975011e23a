// TForm46, the finalisation and printing of delivery notes.
#include "delivery/forms/finalisation.h"

#include "delivery/approval.h"
#include "print/forms/print_dialog.h"
#include "base/run_state.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The single-note form: note_ holds the note and series_ stays empty, so isSeries() is false,
// kind() gives delivery::kNoteKind, and both print() and reject() store the typed information on
// this note.
TForm46::TForm46(QWidget* parent, qint64 numer) : ui::Form(parent, QString::fromUtf8(delivery::kCaptionFinalizacja)) {
    note_ = numer;
    build(numer);
}

// The series form leaves note_ at 0 and shows the fields of the first listed note. An empty vector
// makes build read note 0, and isSeries() is then false.
TForm46::TForm46(QWidget* parent, std::vector<qint64> series)
    : ui::Form(parent, QString::fromUtf8(delivery::kCaptionFinalizacja)), series_(std::move(series)) {
    build(series_.empty() ? 0 : series_.front());
}

// Reads the stored finalisation of the shown note once, so the fields start from its saved
// information, person and sort flags. In a series of notes 105, 106 and 107, the label reads "105
// (w ciągu: 3 dowodów)".
void TForm46::build(qint64 shown) {
    setObjectName(u"TForm46"_s);
    const delivery::Finalisation f = delivery::finalisationOf(shown);
    auto* form = new QFormLayout;
    numberLabel_ = new QLabel(this);
    numberLabel_->setObjectName(u"numer"_s);
    QFont big = numberLabel_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    numberLabel_->setFont(big);
    numberLabel_->setText(isSeries() ? u"%1 (w ciągu: %2 dowodów)"_s.arg(shown).arg(series_.size()) : QString::number(shown));
    form->addRow(u"DOWÓD DOSTAWY Nr:"_s, numberLabel_);
    info_ = new QLineEdit(this);
    info_->setObjectName(u"info"_s);
    info_->setMaxLength(100);
    // About 36 wide characters, so most of the 100 characters allowed can be seen without
    // scrolling.
    info_->setMinimumWidth(info_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 36);
    info_->setText(f.info);
    // In a series each note prints its own information: nothing is typed for all of them.
    info_->setEnabled(!isSeries());
    form->addRow(u"Informacja dodatkowa:"_s, info_);
    osoba_ = new QLineEdit(this);
    osoba_->setObjectName(u"osoba"_s);
    // A note with no issuing person yet offers the description of the user who is logged in.
    osoba_->setText(f.osoba.isEmpty() ? base::run().uzytkownikOpis : f.osoba);
    form->addRow(u"Osoba wystawiająca dokument:"_s, osoba_);
    byName_ = new QCheckBox(u"Sortowanie wg nazw"_s, this);
    byName_->setObjectName(u"sortNazwy"_s);
    byName_->setChecked(f.sortByName);
    byLp_ = new QCheckBox(u"Sortowanie wg kolejności wprowadzania"_s, this);
    byLp_->setObjectName(u"sortLp"_s);
    byLp_->setChecked(f.sortByLp);
    form->addRow(QString(), byName_);
    form->addRow(QString(), byLp_);
    body()->addLayout(form);

    // Esc goes through the overridden reject(), so leaving by key also stores the information.
    drukuj_ = addKeyButton(u"F2 - Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    drukuj_->setFocus();
}

TForm46* TForm46::open(QWidget* opener, qint64 numer) {
    auto* f = new TForm46(opener, numer);
    ui::openModal(f);
    return f;
}

TForm46* TForm46::openSeries(QWidget* opener, std::vector<qint64> series) {
    auto* f = new TForm46(opener, std::move(series));
    ui::openModal(f);
    return f;
}

// Read from the fields when F2 is pressed, so changes made after the form opened are printed. The
// person is trimmed, and the sort flags are passed as ticked.
delivery::NotePrintOptions TForm46::printOptions() const {
    delivery::NotePrintOptions o;
    o.osoba = osoba_->text().trimmed();
    o.sortByName = byName_->isChecked();
    o.sortByLp = byLp_->isChecked();
    return o;
}

// The information is saved before the producer is built, so the printout reads the text as typed.
// dialog_ is a QPointer and returns to nullptr once the print dialog is destroyed.
void TForm46::print() {
    // The note prints the information as it is typed now.
    if (!isSeries()) delivery::saveInfo(note_, info_->text().trimmed());
    const print::Producer producer = isSeries() ? delivery::seriesProducer(series_, printOptions())
                                                : delivery::noteProducer(note_, printOptions());
    dialog_ = TForma91::open(this, kind(), producer);
}

// Stores the single note's information before closing. If ui::guarded reports a failure, the form
// stays open with the text still in the field. leaving_ makes any later reject skip the save and
// close straight away.
void TForm46::reject() {
    if (!leaving_ && !isSeries()) {
        if (!ui::guarded(this, [this] { delivery::saveInfo(note_, info_->text().trimmed()); })) return;
    }
    leaving_ = true;
    ui::Form::reject();
}
