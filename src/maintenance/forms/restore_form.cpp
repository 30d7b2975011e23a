// TFormaUnzip, "Odtwarzanie archiwizacji dla systemu Rogal": restores the company database from
// an archive.
#include "maintenance/forms/restore_form.h"

#include "maintenance/archive.h"
#include "maintenance/forms/form_parts.h"
#include "store/aliases.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kCaption = u"Odtwarzanie archiwizacji dla systemu Rogal"_s;
}

TFormaUnzip::TFormaUnzip(QWidget* parent) : ui::Form(parent, kCaption) {
    setObjectName(u"TFormaUnzip"_s);
    maintenance::addCompanyYear(body(), this, u"odtwarzane dane zostaną zapisane w:"_s);
    auto* rows = new QFormLayout;
    // The field starts as the archive directory with a trailing separator, so only the file name
    // needs typing. The cursor is put after it when the window opens.
    plik_ = new QLineEdit(QDir::toNativeSeparators(store::Paths::archiwum() + QLatin1Char('/')), this);
    plik_->setObjectName(u"plik"_s);
    plik_->setMinimumWidth(420);
    // Quotes typed or pasted with a file name are dropped as they come.
    connect(plik_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.contains(QLatin1Char('"'))) return;
        // Example: for ab"c with the cursor after c (position 4), one quote lies left of the
        // cursor, so the cursor goes to 3, after c in abc. setText fires this handler again, but
        // the new text has no quote and it returns at once.
        const int pos = plik_->cursorPosition() - static_cast<int>(t.left(plik_->cursorPosition()).count(QLatin1Char('"')));
        plik_->setText(QString(t).remove(QLatin1Char('"')));
        plik_->setCursorPosition(pos);
    });
    // The archive can be picked from the archive directory (F3, or Tab to the button).
    wybierz_ = new QPushButton(u"..."_s, this);
    wybierz_->setObjectName(u"wybierz"_s);
    wybierz_->setToolTip(u"F3 - Wybierz plik archiwum"_s);
    ui::bindKey(this, wybierz_, QKeySequence(Qt::Key_F3));
    wybierz_->setAutoDefault(false);
    wybierz_->setMaximumWidth(wybierz_->fontMetrics().horizontalAdvance(u"..."_s) + 24);
    connect(wybierz_, &QPushButton::clicked, this, [this] { chooseArchive(); });
    auto* plikRow = new QHBoxLayout;
    plikRow->addWidget(plik_, 1);
    plikRow->addWidget(wybierz_);
    rows->addRow(u"Odtwórz z pliku:"_s, plikRow);
    auto* katalog = new QLabel(QDir::toNativeSeparators(store::Aliases::path(store::Alias::Tarn)), this);
    katalog->setObjectName(u"katalog"_s);
    rows->addRow(u"Katalog docelowy:"_s, katalog);
    status_ = maintenance::boldLabel(QString(), this);
    status_->setObjectName(u"status"_s);
    status_->setWordWrap(true);
    rows->addRow(u"Status:"_s, status_);
    body()->addLayout(rows);

    keyBar()->addStretch();
    start_ = addKeyButton(u"&Start"_s, {}, [this] { onStart(); });
    addKeyButton(u"&Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    plik_->setFocus();
    plik_->end(false);
}

void TFormaUnzip::chooseArchive() {
    // The directory of the name typed when it exists, else the archive directory.
    const QString typedText = QDir::fromNativeSeparators(plik_->text().trimmed());
    const QFileInfo typed(typedText);
    QString dir = store::Paths::archiwum();
    // An existing directory typed in is used as it is. For a file name, its directory is used when
    // that directory exists. Otherwise, and for an empty field, the archive directory is used.
    if (typed.isDir())
        dir = typed.absoluteFilePath();
    else if (!typedText.isEmpty() && typed.absoluteDir().exists())
        dir = typed.absolutePath();
    // The dialog is made once and kept, so its two connections are made only once however often it
    // opens.
    if (!wybor_) {
        wybor_ = new QFileDialog(this, u"Odtwórz z pliku:"_s, dir, u"Archiwa ZIP (*.zip)"_s);
        wybor_->setObjectName(u"wyborArchiwum"_s);
        wybor_->setFileMode(QFileDialog::ExistingFile);
        wybor_->setAcceptMode(QFileDialog::AcceptOpen);
        connect(wybor_, &QFileDialog::fileSelected, this, [this](const QString& f) {
            plik_->setText(QDir::toNativeSeparators(f));
            status_->clear();
        });
        connect(wybor_, &QDialog::finished, this, [this] { plik_->setFocus(); });
    }
    wybor_->setDirectory(dir);
    // A typed name of an existing file is preselected in the dialog.
    if (typed.isFile()) wybor_->selectFile(typed.absoluteFilePath());
    // open() returns at once; the choice arrives through fileSelected, which fills the field and
    // clears the status.
    wybor_->open();
}

void TFormaUnzip::onStart() {
    const QString file = QDir::fromNativeSeparators(plik_->text().trimmed());
    status_->clear();
    // The busy caption covers the whole start, including the foreign-archive question. It is
    // restored on every return path.
    maintenance::BusyCaption busy(this, u"Proszę czekać !!!"_s);
    try {
        const maintenance::ArchiveInfo info = maintenance::sprawdzArchiwum(file);
        // For a foreign archive, answering no returns without restoring anything and leaves the
        // status empty.
        if (maintenance::obcyArchiwum(info) && !ui::question(this, maintenance::pytanieObcegoArchiwum(info))) return;
        maintenance::Odtworz(file);
    } catch (const store::Refusal& r) {
        status_->setText(r.message());
        return;
    } catch (const store::DbError& e) {
        status_->setText(u"Baza danych nie została odtworzona !!!"_s);
        // A DbError gets the failure line in the status plus the exception dialog. Other
        // exceptions leave onStart.
        ui::showException(this, e);
        return;
    }
    status_->setText(maintenance::kOdtworzona);
}
