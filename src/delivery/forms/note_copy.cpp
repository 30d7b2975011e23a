// TForm51, copying a day's delivery notes.
#include "delivery/forms/note_copy.h"

#include "delivery/approval.h"
#include "delivery/forms/widgets.h"
#include "delivery/note.h"
#include "base/run_state.h"
#include "ui/fields.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The contractor chooser's mode for copying notes.
constexpr int kContractorModeCopy = 9;
}  // namespace

// The working date falls back to today when none is set. The source day starts seven days before
// it.
TForm51::TForm51(QWidget* parent) : ui::Form(parent, QString::fromUtf8(delivery::kCaptionKopiowanie)) {
    setObjectName(u"TForm51"_s);
    const QDate working = base::run().dataPracy.isValid() ? base::run().dataPracy : QDate::currentDate();
    auto* form = new QFormLayout;
    source_ = delivery::forms::dateField(this, "zDnia", working.addDays(-7));
    form->addRow(u"Kopiuj dowody z dnia:"_s, source_);
    auto* k = new QHBoxLayout;
    k->addWidget(delivery::forms::valueField(this, "numer", 8));
    k->addWidget(delivery::forms::valueField(this, "nazwa1", 36), 1);
    auto* pick = new QPushButton(u"&Wybierz z listy"_s, this);
    pick->setAutoDefault(false);
    auto* clear = new QPushButton(u"Wszyscy"_s, this);
    clear->setObjectName(u"wszyscy"_s);
    clear->setAutoDefault(false);
    clear->setToolTip(u"Kopiuj dowody wszystkich kontrahentów"_s);
    k->addWidget(pick);
    k->addWidget(clear);
    form->addRow(u"Kopiuj dowody tylko dla kontrahenta:"_s, k);
    trasa_ = ui::numberEdit(this, 5, 0);
    trasa_->setObjectName(u"trasa"_s);
    trasa_->setMaximumWidth(trasa_->fontMetrics().horizontalAdvance(u"000000"_s) + 16);
    trasa_->setText(u"0"_s);
    // Enabled only when routes are in use. copy() checks this enabled state and sends route 0 when
    // the field is disabled.
    trasa_->setEnabled(delivery::NoteSettings::read().trasy);
    form->addRow(u"Kopiuj dowody tylko z trasy:"_s, trasa_);
    body()->addLayout(form);
    progress_ = new QProgressBar(this);
    progress_->setValue(0);
    body()->addWidget(progress_);
    status_ = delivery::forms::valueField(this, "status", 30);
    body()->addWidget(status_);

    copy_ = addKeyButton(u"&Kopiuj"_s, {}, [this] { copy(); });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    connect(pick, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            delivery::forms::chooseContractor(this, kContractorModeCopy, [this](const QSqlRecord& r) {
                setContractor(r.value(u"numer"_s).toLongLong());
                return true;
            });
        });
    });
    // "Wszyscy" clears the contractor, so the copy covers every contractor. The form also starts
    // in this state.
    connect(clear, &QPushButton::clicked, this, [this] { setContractor(0); });
    setContractor(0);
    source_->setFocus();
}

QLineEdit* TForm51::contractorField(const char* which) const { return findChild<QLineEdit*>(QString::fromLatin1(which)); }

// 0 skips the lookup. A number that is not found also clears the contractor, so kontrahent_ is
// never left pointing at a missing contractor.
void TForm51::setContractor(qint64 numer) {
    const auto k = numer != 0 ? delivery::contractorForNote(numer) : std::nullopt;
    kontrahent_ = k ? k->numer : 0;
    contractorField("numer")->setText(k ? QString::number(k->numer) : QString());
    contractorField("nazwa1")->setText(k ? k->nazwa1 : QString());
}

// The contractor goes into the request only when one is chosen. There is no check before the copy,
// so a run with nothing to copy still ends as done.
void TForm51::copy() {
    delivery::CopyRequest r;
    r.source = source_->date();
    r.workingDate = base::run().dataPracy;
    if (kontrahent_ != 0) r.kontrahent = kontrahent_;
    r.trasa = trasa_->isEnabled() ? static_cast<int>(ui::numberValue(trasa_)) : 0;
    status_->clear();
    progress_->setValue(0);
    // Same progress handling as the other runs: the range is at least 1, and events are processed
    // without user input. This callback returns nothing.
    const delivery::CopyResult result = delivery::copyNotes(r, [this](int done, int total) {
        progress_->setRange(0, std::max(1, total));
        progress_->setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The bar is forced full even when the run reported no steps. The number of notes copied goes
    // into the tooltip, while the field itself shows the done message.
    progress_->setRange(0, 1);
    progress_->setValue(1);
    status_->setText(QString::fromUtf8(delivery::kMsgWykonano));
    status_->setToolTip(u"Skopiowano dowodów dostawy: %1"_s.arg(result.notes.size()));
}
