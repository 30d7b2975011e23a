// TForma152 and TForm52, the approval of delivery notes.
#include "delivery/forms/approval.h"

#include "delivery/forms/widgets.h"
#include "delivery/notes.h"
#include "ui/fields.h"
#include "base/run_state.h"
#include "ui/messages.h"
#include "warehouse/forms/lot_agreement.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The route chooser's mode for the approval of a note.
constexpr int kRouteModeApproval = 3;

// The lot agreement of a raw-material line: the approval stops and is made again afterwards.
QWidget* askForLot(QWidget* parent, const delivery::ApprovalResult& r) {
    // Returns null for any other outcome, or when the result carries no lot request. Callers test
    // the pointer to learn whether a lot window has taken over.
    if (r.outcome != delivery::ApprovalOutcome::LotNeeded || !r.lot) return nullptr;
    return warehouse::uzgodnijPartie(parent, *r.lot);
}
}  // namespace

// ---- TForma152 -------------------------------------------------------------------------------

TForma152::TForma152(QWidget* list, qint64 numer, std::function<std::vector<qint64>()> listed)
    : ui::Form(list, QString::fromUtf8(delivery::kCaptionMenuZatwierdz)), numer_(numer), listed_(std::move(listed)) {
    setObjectName(u"TForma152"_s);
    auto* box = new QGroupBox(this);
    auto* v = new QVBoxLayout(box);
    one_ = new QRadioButton(QString::fromUtf8(delivery::kChoiceTenDowod), box);
    one_->setObjectName(u"tenDowod"_s);
    all_ = new QRadioButton(QString::fromUtf8(delivery::kChoiceWszystkie), box);
    all_->setObjectName(u"wszystkie"_s);
    // "This note" is the default choice, so F6 at once approves only the current note.
    one_->setChecked(true);
    v->addWidget(one_);
    v->addWidget(all_);
    body()->addWidget(box);
    progress_ = new QProgressBar(this);
    // The bar stays hidden until approve-all runs.
    progress_->setVisible(false);
    body()->addWidget(progress_);
    keyBar()->addStretch();
    addKeyButton(u"F6 - Zatwierdź"_s, QKeySequence(Qt::Key_F6), [this] { approve(); });
    addKeyButton(u"F7 - Anuluj"_s, QKeySequence(Qt::Key_F7), [this] { reject(); });
    one_->setFocus();
}

void TForma152::approve() {
    if (all_->isChecked()) {
        approveAll();
        return;
    }
    // One note: the approval form takes the menu's place over the list.
    QWidget* list = parentWidget();
    auto* f = new TForm52(list, numer_);
    // Emitted on any finish, including rejection, so the list is refreshed whatever the outcome.
    connect(f, &QDialog::finished, this, [this] { Q_EMIT approvalsDone(); });
    child_ = f;
    hide();
    ui::openModal(f);
    // The menu closes once the approval form is destroyed.
    connect(f, &QObject::destroyed, this, [this] { close(); });
}

void TForma152::approveAll() {
    // The callback supplies the notes as they are listed when F6 is pressed.
    const std::vector<qint64> notes = listed_();
    // The maximum is at least 1, because a 0..0 range would make QProgressBar show a busy
    // indicator for an empty list.
    progress_->setRange(0, std::max<int>(1, static_cast<int>(notes.size())));
    progress_->setValue(0);
    progress_->setVisible(true);
    const delivery::ApproveAllResult r =
        delivery::approveAll(notes, base::run().dataPracy, [this](int done, int) {
            progress_->setValue(done);
            // Repaints the bar without running keystrokes or clicks while the approvals are in
            // progress.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // Emitted before any message because the approvals made before a stop stay committed.
    Q_EMIT approvalsDone();
    QString count = u"Zatwierdzono dowodów dostawy: %1"_s.arg(r.approved.size());
    // Each replaced payment text follows the count after a blank line.
    for (const QString& p : r.paymentsReplaced) count += u"\n\n"_s + p;
    if (!r.stoppedAt) {
        ui::info(this, count + u" !"_s);
        accept();
        return;
    }
    ui::warning(this, count + u".\n\nDowód dostawy nr %1 nie został zatwierdzony:\n"_s.arg(*r.stoppedAt) + r.stop.message);
    // For LotNeeded, the lot agreement opens over the list and the menu hides until that window is
    // destroyed. The user then approves again.
    if (QWidget* lot = askForLot(parentWidget(), r.stop)) {
        child_ = lot;
        hide();
        connect(lot, &QObject::destroyed, this, [this] { close(); });
        return;
    }
    // Other stop outcomes only end the menu after the warning.
    accept();
}

// ---- TForm52 ---------------------------------------------------------------------------------

TForm52::TForm52(QWidget* parent, qint64 numer)
    : ui::EditorForm(parent, QString::fromUtf8(delivery::kCaptionZatwierdzenie)),
      proposal_(delivery::proposeApproval(numer, base::run().dataPracy)) {
    setObjectName(u"TForm52"_s);
    auto* top = new QFormLayout;
    auto* nr = new QLabel(QString::number(numer), this);
    nr->setObjectName(u"numer"_s);
    top->addRow(u"Dowód dostawy nr:"_s, nr);
    // Shows the proposed signature; after approval it is replaced by the one actually used.
    sygnatura_ = new QLabel(QString::number(proposal_.sygnatura), this);
    sygnatura_->setObjectName(u"sygnatura"_s);
    QFont big = sygnatura_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    sygnatura_->setFont(big);
    top->addRow(u"SYGNATURA:"_s, sygnatura_);
    rodzaj_ = new QComboBox(this);
    rodzaj_->setObjectName(u"rodzaj"_s);
    rodzaj_->addItems({delivery::saleKindName(QString::fromLatin1(delivery::kStatusFaktura)),
                       delivery::saleKindName(QString::fromLatin1(delivery::kStatusParagon))});
    // Index 1 is the receipt. Any status other than "P" shows the invoice at index 0.
    rodzaj_->setCurrentIndex(proposal_.status == QLatin1String(delivery::kStatusParagon) ? 1 : 0);
    top->addRow(u"Rodzaj sprzedaży:"_s, rodzaj_);
    body()->addLayout(top);

    routePanel_ = new QGroupBox(this);
    routePanel_->setObjectName(u"panelTrasy"_s);
    auto* rf = new QFormLayout(routePanel_);
    rf->addRow(u"Wyjazd w dniu:"_s, new QLabel(proposal_.wyjazd.toString(u"dd-MM-yyyy"_s), routePanel_));
    const delivery::forms::RouteField route = delivery::forms::routeField(routePanel_, kRouteModeApproval);
    trasa_ = route.edit;
    trasa_->setText(QString::number(proposal_.trasa));
    rf->addRow(u"Określ numer trasy:"_s, route.layout);
    // The route panel appears only when routes are in use, and save reads the route edit only
    // then.
    routePanel_->setVisible(proposal_.trasy);
    body()->addWidget(routePanel_);

    platnosc_ = new QLabel(this);
    platnosc_->setObjectName(u"platnosc"_s);
    QFont bold = platnosc_->font();
    bold.setBold(true);
    platnosc_->setFont(bold);
    // Dark blue when the contractor pays per delivery note, red otherwise.
    platnosc_->setText(QString::fromUtf8(proposal_.plDd ? delivery::kMsgPlatnoscWlaczona : delivery::kMsgPlatnoscWylaczona));
    QPalette p = platnosc_->palette();
    p.setColor(QPalette::WindowText, proposal_.plDd ? QColor(0, 0, 139) : QColor(Qt::red));
    platnosc_->setPalette(p);
    body()->addWidget(platnosc_);

    paymentPanel_ = new QGroupBox(this);
    paymentPanel_->setObjectName(u"panelPlatnosci"_s);
    auto* pf = new QFormLayout(paymentPanel_);
    termin_ = delivery::forms::dateField(paymentPanel_, "termin", proposal_.termin);
    pf->addRow(u"Termin płatności:"_s, termin_);
    sposob_ = new QComboBox(paymentPanel_);
    sposob_->setObjectName(u"sposob"_s);
    sposob_->addItems(delivery::paymentMethodNames());
    // Keeps the contractor's method inside the list: with three names, 5 becomes index 2 and a
    // negative value becomes 0.
    sposob_->setCurrentIndex(std::clamp(proposal_.sposob, 0, static_cast<int>(sposob_->count()) - 1));
    pf->addRow(u"Sposób płatności:"_s, sposob_);
    // When the contractor does not pay per note, the panel is disabled, but save still passes its
    // values on.
    paymentPanel_->setEnabled(proposal_.plDd);
    body()->addWidget(paymentPanel_);

    if (proposal_.trasy)
        trasa_->setFocus();
    else
        saveButton()->setFocus();
}

bool TForm52::save() {
    // Starts from the proposal, then overwrites it with what the form holds.
    delivery::ApprovalInput in = delivery::inputFrom(proposal_);
    // With routes off, the proposal's route is kept.
    if (proposal_.trasy) in.trasa = static_cast<int>(ui::numberValue(trasa_));
    in.termin = termin_->date();
    in.sposob = sposob_->currentIndex();
    in.status = rodzaj_->currentIndex() == 1 ? QString::fromLatin1(delivery::kStatusParagon)
                                             : QString::fromLatin1(delivery::kStatusFaktura);
    // The working date is read again at save rather than taken from when the form opened.
    in.workingDate = base::run().dataPracy;
    result_ = delivery::approveNote(in);
    using O = delivery::ApprovalOutcome;
    switch (result_.outcome) {
    case O::Approved:
        sygnatura_->setText(QString::number(result_.sygnatura));
        // Another workstation used the proposed signature meanwhile: the one used is reported.
        if (result_.sygnaturaChanged)
            ui::info(this, u"Sygnatura %1 została w międzyczasie wykorzystana - dowód dostawy zatwierdzono z sygnaturą: %2 !"_s
                               .arg(proposal_.sygnatura)
                               .arg(result_.sygnatura));
        if (!result_.paymentReplaced.isEmpty()) ui::info(this, result_.paymentReplaced);
        return true;
    // The form stays open with the route text selected for correction.
    case O::NoRoute:
        ui::warning(this, result_.message);
        trasa_->setFocus();
        trasa_->selectAll();
        return false;
    // The lot window opens over this form, which stays open so the user can press F6 again once
    // the lot is set.
    case O::LotNeeded:
        ui::warning(this, result_.message);
        child_ = askForLot(this, result_);
        return false;
    // These outcomes cannot be cured on the form, so it closes after the warning.
    case O::StockShort:
    case O::AlreadyApproved:
    case O::Invoiced:
    case O::Missing:
        ui::warning(this, result_.message);
        reject();
        return false;
    }
    // Reached only for a value outside the enum; the form stays open.
    return false;
}
