// TForm78, delivery notes made from the standing orders.
#include "delivery/forms/generation_form.h"

#include "delivery/forms/widgets.h"
#include "delivery/note.h"
#include "base/run_state.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The contractor chooser's mode for the notes made from orders.
constexpr int kContractorModeGeneration = 10;

// Names a group by route when routes are in use, otherwise by course. Contractor 12 on route 3
// gives "12 (trasa 3)", and on course 2 it gives "12 (kurs 2)".
QString groupText(const delivery::GenerationGroup& g, bool trasy) {
    return trasy ? u"%1 (trasa %2)"_s.arg(g.kontrahent).arg(g.trasa) : u"%1 (kurs %2)"_s.arg(g.kontrahent).arg(g.kurs);
}

// Joins the group names with commas, e.g. "12 (trasa 3), 15 (trasa 3)", for the warnings shown
// after a run.
QString joinGroups(const std::vector<delivery::GenerationGroup>& groups, bool trasy) {
    QStringList out;
    for (const auto& g : groups) out << groupText(g, trasy);
    return out.join(u", "_s);
}
}  // namespace

TForm78::TForm78(QWidget* parent) : ui::Form(parent, QString::fromUtf8(delivery::kCaptionTworzenie)) {
    setObjectName(u"TForm78"_s);
    // The route checkbox can be ticked only when routes are in use. The route number itself stays
    // disabled until that box is ticked, through the toggled connection below.
    const bool trasy = delivery::NoteSettings::read().trasy;
    auto* g = new QGridLayout;
    routeBox_ = new QCheckBox(u"Podaj numer trasy:"_s, this);
    routeBox_->setObjectName(u"czyTrasa"_s);
    route_ = ui::numberEdit(this, 2, 0);
    route_->setObjectName(u"trasa"_s);
    route_->setMaximumWidth(route_->fontMetrics().horizontalAdvance(u"0000"_s) + 16);
    route_->setText(u"0"_s);
    routeBox_->setEnabled(trasy);
    route_->setEnabled(false);
    g->addWidget(routeBox_, 0, 0);
    g->addWidget(route_, 0, 1, Qt::AlignLeft);

    contractorBox_ = new QCheckBox(u"Kontrahent:"_s, this);
    contractorBox_->setObjectName(u"czyKontrahent"_s);
    lista_ = new QPushButton(u"&Lista"_s, this);
    lista_->setAutoDefault(false);
    lista_->setEnabled(false);
    auto* k = new QHBoxLayout;
    k->addWidget(lista_);
    k->addWidget(delivery::forms::valueField(this, "numer", 8));
    k->addWidget(delivery::forms::valueField(this, "kkod", 12));
    k->addWidget(delivery::forms::valueField(this, "nazwa", 40), 1);
    g->addWidget(contractorBox_, 1, 0);
    g->addLayout(k, 1, 1);
    accepted_ = new QCheckBox(u"Pobieraj dane tylko z zamówień zatwierdzonych"_s, this);
    accepted_->setObjectName(u"tylkoZatwierdzone"_s);
    // Ticked by default, so a run normally takes data only from accepted orders.
    accepted_->setChecked(true);
    g->addWidget(accepted_, 2, 0, 1, 2);
    g->setColumnStretch(1, 1);
    body()->addLayout(g);

    auto* st = new QHBoxLayout;
    st->addWidget(new QLabel(u"Status:"_s, this));
    progress_ = new QProgressBar(this);
    progress_->setValue(0);
    st->addWidget(progress_, 1);
    body()->addLayout(st);
    status_ = new QLabel(this);
    status_->setObjectName(u"status"_s);
    status_->setWordWrap(true);
    body()->addWidget(status_);

    create_ = addKeyButton(u"F6 - Twórz"_s, QKeySequence(Qt::Key_F6), [this] { create(); });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    menu_ = new QMenuBar(this);
    QAction* tworz = menu_->addAction(u"Twórz"_s);
    // The menu's "Twórz" clicks the F6 button, so both ways start the same create().
    connect(tworz, &QAction::triggered, create_, &QPushButton::click);
    layout()->setMenuBar(menu_);

    connect(routeBox_, &QCheckBox::toggled, route_, &QWidget::setEnabled);
    connect(contractorBox_, &QCheckBox::toggled, lista_, &QWidget::setEnabled);
    connect(lista_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            // Whatever the chooser hands over goes through setContractor, which looks the
            // contractor up again rather than trusting the chooser's record.
            delivery::forms::chooseContractor(this, kContractorModeGeneration, [this](const QSqlRecord& r) {
                setContractor(r.value(u"numer"_s).toLongLong());
                return true;
            });
        });
    });
    resize(760, 300);
    create_->setFocus();
}

QLineEdit* TForm78::contractorField(const char* which) const { return findChild<QLineEdit*>(QString::fromLatin1(which)); }

// An unknown number leaves kontrahent_ at 0 with the fields blank, so create() then refuses while
// the contractor box is ticked. Names are joined and trimmed: "Piekarnia " and "" give
// "Piekarnia".
void TForm78::setContractor(qint64 numer) {
    const auto k = delivery::contractorForNote(numer);
    kontrahent_ = k ? k->numer : 0;
    contractorField("numer")->setText(k ? QString::number(k->numer) : QString());
    contractorField("kkod")->setText(k ? k->kkod : QString());
    contractorField("nazwa")->setText(k ? (k->nazwa1.trimmed() + QLatin1Char(' ') + k->nazwa2.trimmed()).trimmed() : QString());
}

// Settings are read again for each request, so route use and vvat follow the current settings. The
// route is set only when its box is both enabled and ticked, and the contractor only when its box
// is ticked; otherwise those members keep their defaults.
delivery::GenerationRequest TForm78::request() const {
    const delivery::NoteSettings cfg = delivery::NoteSettings::read();
    delivery::GenerationRequest r;
    r.data = base::run().dataPracy;
    r.orderSet = orders::orderSetInUse(base::run());
    if (routeBox_->isEnabled() && routeBox_->isChecked()) r.trasa = static_cast<int>(ui::numberValue(route_));
    if (contractorBox_->isChecked()) r.kontrahent = kontrahent_;
    r.onlyAccepted = accepted_->isChecked();
    r.trasy = cfg.trasy;
    r.vvat = cfg.vvat;
    return r;
}

void TForm78::create() {
    // A ticked contractor box with no contractor chosen stops here, before anything is checked or
    // written.
    if (contractorBox_->isChecked() && kontrahent_ == 0) {
        ui::warning(this, QString::fromUtf8(delivery::kMsgWybierzKontrahenta));
        return;
    }
    const delivery::GenerationRequest r = request();
    // A day that has notes for these contractors and routes already: never twice without asking.
    delivery::ExistingNotes existing = delivery::ExistingNotes::Refuse;
    const std::vector<delivery::ExistingGroup> made = delivery::notesAlreadyMade(r);
    if (!made.empty()) {
        // The message is filled with the working date as dd-MM-yyyy and with the number of groups
        // that already have notes.
        const QString known = QString::fromUtf8(delivery::kMsgSaJuzDowody)
                                  .arg(r.data.toString(u"dd-MM-yyyy"_s))
                                  .arg(made.size());
        // "Yes" to the first question makes only the missing notes. "No" then "yes" makes them all
        // again. "No" to both leaves a status text and runs nothing.
        if (ui::question(this, known + u"\n\nCzy utworzyć dowody tylko dla kontrahentów / tras, które ich jeszcze nie mają ?"_s))
            existing = delivery::ExistingNotes::OnlyMissing;
        else if (ui::question(this, known + u"\n\nCzy mimo to utworzyć wszystkie dowody ponownie ? - dowody tych kontrahentów / tras "
                                            u"zostaną zdublowane !!!"_s))
            existing = delivery::ExistingNotes::MakeAgain;
        else {
            status_->setText(QString::fromUtf8(delivery::kMsgNieUtworzono));
            return;
        }
    }
    progress_->setValue(0);
    status_->clear();
    // The range is at least 0..1, so a total of 0 never shows a busy bar. Events are processed
    // without user input, so the bar repaints but nothing can be clicked during the run.
    const delivery::GenerationResult result = delivery::generateNotes(r, existing, [this](int done, int total) {
        progress_->setRange(0, std::max(1, total));
        progress_->setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    // The run has committed: only now is it reported as done.
    status_->setText(u"Utworzono dowodów dostawy: %1, pozycji: %2"_s.arg(result.notes.size()).arg(result.lines));
    ui::info(this, QString::fromUtf8(delivery::kMsgSukces));
    QStringList left;
    // Every kind of skipped item goes into one warning, as paragraphs separated by a blank line:
    // contractors missing from the database, groups left out because they already had notes, and
    // groups whose orders gave no lines.
    if (!result.missingContractors.empty()) {
        QStringList ks;
        for (qint64 k : result.missingContractors) ks << QString::number(k);
        left << u"Pominięto zamówienia kontrahentów, których nie ma już w bazie danych: "_s + ks.join(u", "_s) + u" !!!"_s;
    }
    if (!result.leftOut.empty())
        left << u"Pominięto kontrahentów / trasy, które mają już dowody dostawy na ten dzień: "_s +
                    joinGroups(result.leftOut, r.trasy) + u" !"_s;
    if (!result.empty.empty())
        left << u"Zamówienia tych kontrahentów nie dały żadnej pozycji (surowce lub wyroby usunięte z bazy) - nie utworzono "
                u"dla nich dowodów: "_s +
                    joinGroups(result.empty, r.trasy) + u" !"_s;
    if (!left.isEmpty()) ui::warning(this, left.join(u"\n\n"_s));
}
