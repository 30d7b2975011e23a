// TFormaZip, "Archiwizacja dla systemu Rogal": archives the open company database into a ZIP file.
#include "maintenance/forms/backup_form.h"

#include "base/run_state.h"
#include "maintenance/archive.h"
#include "maintenance/forms/form_parts.h"
#include "store/aliases.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kCaption = u"Archiwizacja dla systemu Rogal"_s;
}

// The proposed archive name is built once, from the company and the time the window opens. A
// window left open keeps that name.
TFormaZip::TFormaZip(QWidget* parent) : ui::Form(parent, kCaption) {
    setObjectName(u"TFormaZip"_s);
    auto* uwaga = maintenance::boldLabel(u"U W A G A  !!!"_s, this, 1.5);
    uwaga->setAlignment(Qt::AlignCenter);
    uwaga->setStyleSheet(u"color: #b00000;"_s);
    body()->addWidget(uwaga);
    maintenance::addCompanyYear(body(), this, u"Archiwizacji podlegać będą dane zapisane w:"_s);

    auto* rows = new QFormLayout;
    auto* katalog = new QLabel(QDir::toNativeSeparators(store::Aliases::path(store::Alias::Tarn)), this);
    katalog->setObjectName(u"katalog"_s);
    rows->addRow(u"Katalog z danymi:"_s, katalog);
    plik_ = new QLineEdit(QDir::toNativeSeparators(
                              maintenance::sciezkaArchiwum(base::run().firma, QDateTime::currentDateTime())),
                          this);
    plik_->setObjectName(u"plik"_s);
    plik_->setMinimumWidth(420);
    rows->addRow(u"Archiwizuj do pliku:"_s, plik_);
    opis_ = new QLineEdit(this);
    opis_->setObjectName(u"opis"_s);
    rows->addRow(u"Opis:"_s, opis_);
    postep_ = new QProgressBar(this);
    postep_->setObjectName(u"postep"_s);
    // A range of 0..1 at 0 shows an empty bar until the first progress report sets the real range.
    postep_->setRange(0, 1);
    postep_->setValue(0);
    rows->addRow(u"Postęp:"_s, postep_);
    status_ = new QLabel(this);
    status_->setObjectName(u"status"_s);
    status_->setWordWrap(true);
    rows->addRow(QString(), status_);
    body()->addLayout(rows);

    keyBar()->addStretch();
    // Start has no key sequence; the & gives it Alt+S, while Esc is bound to Powrót.
    start_ = addKeyButton(u"&Start"_s, {}, [this] { onStart(); });
    addKeyButton(u"&Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    start_->setFocus();
}

// Runs Archiwizuj under the busy caption with a callback that moves the bar and names the file in
// progress. A DbError becomes a warning after the caption is restored; any other exception leaves
// onStart.
void TFormaZip::onStart() {
    status_->clear();
    QString error;
    {
        maintenance::BusyCaption busy(this, u"Proszę czekać !!!"_s);
        try {
            maintenance::Archiwizuj(QDir::fromNativeSeparators(plik_->text().trimmed()), opis_->text(),
                                    [this](int value, int maximum, const QString& file) {
                                        // A maximum of 0 is raised to 1, because a Qt bar with
                                        // range 0..0 becomes a busy indicator instead of a bar.
                                        postep_->setRange(0, qMax(maximum, 1));
                                        postep_->setValue(value);
                                        status_->setText(QDir::toNativeSeparators(file));
                                        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                    });
        } catch (const store::DbError& e) {
            error = e.message();
        }
        // The bar is emptied on success and on error alike, still inside the busy scope.
        postep_->setValue(0);
    }
    // Checked after the busy scope, so the warning appears over an enabled window with its own
    // caption.
    if (!error.isEmpty()) {
        status_->clear();
        ui::warning(this, maintenance::kArchiwizacjaNie + u"\r\n"_s + error);
        return;
    }
    status_->setText(maintenance::kArchiwizacjaOk);
}
