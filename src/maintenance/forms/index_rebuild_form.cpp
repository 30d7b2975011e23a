// TForm79, "Odbudowa indeksów baz danych": rebuilds the indexes of the tables of an alias.
#include "maintenance/forms/index_rebuild_form.h"

#include "maintenance/rebuild.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm79::TForm79(QWidget* parent) : ui::Form(parent, u"Odbudowa indeksów baz danych"_s) {
    setObjectName(u"TForm79"_s);
    auto* rows = new QFormLayout;
    alias_ = new QComboBox(this);
    alias_->setObjectName(u"alias"_s);
    alias_->addItems({u"TARN"_s, u"TARNTMP"_s});
    rows->addRow(u"Alias:"_s, alias_);
    tablica_ = new QLabel(this);
    tablica_->setObjectName(u"tablica"_s);
    tablica_->setMinimumWidth(320);
    rows->addRow(u"Tablica:"_s, tablica_);
    postep_ = new QProgressBar(this);
    postep_->setObjectName(u"postep"_s);
    postep_->setRange(0, 100);
    postep_->setValue(0);
    rows->addRow(u"Postęp:"_s, postep_);
    body()->addLayout(rows);
    keyBar()->addStretch();
    start_ = addKeyButton(u"&Start"_s, {}, [this] { onStart(); });
    // While a rebuild runs, Esc only asks it to stop. The rebuild is still on the stack below the
    // progress callback, so the window cannot close yet.
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] {
        if (running_)
            cancelled_ = true;
        else
            reject();
    });
    start_->setFocus();
}

// The progress callback processes events with user input, so a click on the button, now labelled
// "Anuluj", enters onStart again during the rebuild. That inner call only sets cancelled_.
void TForm79::onStart() {
    if (running_) {  // the button says "Anuluj": the table in progress is finished, then it stops
        cancelled_ = true;
        return;
    }
    running_ = true;
    cancelled_ = false;
    start_->setText(u"Anuluj"_s);
    alias_->setEnabled(false);
    // Index 1 is TARNTMP in the order the items were added; any other index means TARN.
    const store::Alias a = alias_->currentIndex() == 1 ? store::Alias::Tarntmp : store::Alias::Tarn;
    const auto end = [this] {
        postep_->setValue(0);
        tablica_->clear();
        start_->setText(u"Start"_s);
        alias_->setEnabled(true);
        running_ = false;
    };
    try {
        // Returning false from the callback stops the rebuild. Cancellation is checked both before
        // and after the widgets are updated, so a click caught by either processEvents counts.
        maintenance::OdbudujIndeksy(a, [this](const QString& table, int percent) {
            QCoreApplication::processEvents();
            if (cancelled_) return false;
            tablica_->setText(u" Indeksuję zbiór: "_s + table);
            postep_->setValue(percent);
            QCoreApplication::processEvents();
            return !cancelled_;
        });
    } catch (...) {
        end();
        throw;
    }
    end();
}
