/*
 * Qt forms and commands for the e-invoice system: one form edits and checks the connection
 * settings, one sends chosen documents or a period's invoices, one lists the sending log, and
 * registerCommands lends them all, plus actions for sending after save, offline issuing, technical
 * correction and saving a receipt, under the keys in ui::lent. Settings come from readConnection
 * and go back through saveConnection. Sending runs in the UI thread: the callbacks given to
 * sendDocuments call processEvents, which keeps the window painting and lets Esc set a flag the
 * sender reads between sessions. At start-up a hook warns about offline invoices that are overdue.
 */
#include "ksef/forms/ksef_forms.h"

#include "base/run_state.h"
#include "invoices/ksef_seller.h"
#include "base/startup_steps.h"
#include "ksef/offline_issue.h"
#include "ksef/sender.h"
#include "ksef/settings.h"
#include "store/errors.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ksef::forms {

namespace {

// Each index matches a row added to the combo box in TfKsefPolaczenie's constructor, so both lists
// must keep the same order. Index 0, the empty key, is "(nie wybrano)"; "inny" means an address
// typed by hand.
const QStringList& environmentKeys() {
    static const QStringList keys{QString(), u"test"_s, u"demo"_s, u"produkcja"_s, u"inny"_s};
    return keys;
}

// Shows only whether a token is stored, never the token itself.
QString tokenStateText(bool has) {
    return has ? u"Token zapisany (zaszyfrowany) - wpisz nowy tylko, aby go zastąpić."_s
               : u"Brak zapisanego tokenu KSeF."_s;
}

}  // namespace

// The token and offline password fields always start empty. A stored secret is only reported as
// present by the labels under them.
TfKsefPolaczenie::TfKsefPolaczenie(QWidget* parent) : ui::Form(parent, u"Połączenie z KSeF"_s) {
    setObjectName(u"TfKsefPolaczenie"_s);
    const Connection c = readConnection();
    auto* f = new QFormLayout;
    env_ = new QComboBox(this);
    env_->setObjectName(u"srodowisko"_s);
    env_->addItems({u"(nie wybrano)"_s, u"testowe"_s, u"demo (przedprodukcyjne)"_s, u"produkcyjne"_s,
                    u"inny adres"_s});
    // indexOf gives -1 for a stored key not in the list, and max turns that into 0, "(nie
    // wybrano)". For example "demo" gives row 2.
    env_->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, environmentKeys().indexOf(c.environment))));
    f->addRow(u"Środowisko:"_s, env_);
    // Builds a named line edit whose minimum width is `chars` average characters, e.g. 14 for the
    // NIP. The object name is what field() finds it by.
    const auto line = [&](const char* name, const QString& caption, const QString& value, int chars) {
        auto* e = new QLineEdit(value, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * chars);
        f->addRow(caption, e);
        return e;
    };
    address_ = line("adres", u"Adres (inny):"_s, c.address, 50);
    ca_ = line("ca", u"Certyfikat CA (plik PEM):"_s, c.caFile, 50);
    // When no context NIP is stored, the seller's NIP is offered instead.
    nip_ = line("nip", u"NIP kontekstu:"_s, c.nip.isEmpty() ? invoices::ksef::readSeller().nip : c.nip, 14);
    token_ = line("token", u"Token KSeF:"_s, QString(), 50);
    token_->setEchoMode(QLineEdit::Password);
    tokenState_ = new QLabel(tokenStateText(c.hasToken), this);
    tokenState_->setObjectName(u"stan_tokenu"_s);
    f->addRow(QString(), tokenState_);
    afterSave_ = new QCheckBox(u"Wysyłaj każdą fakturę do KSeF zaraz po jej zapisaniu"_s, this);
    afterSave_->setObjectName(u"po_zapisie"_s);
    afterSave_->setChecked(c.sendAfterSave);
    f->addRow(QString(), afterSave_);
    offlineCertificate_ = line("cert_off", u"Certyfikat offline (PKCS#12 lub PEM):"_s, c.offlineCertificate, 50);
    offlineKey_ = line("klucz_off", u"Klucz prywatny (PEM; pusty dla PKCS#12):"_s, c.offlineKey, 50);
    offlinePassword_ = line("haslo_off", u"Hasło certyfikatu offline:"_s, QString(), 30);
    offlinePassword_->setEchoMode(QLineEdit::Password);
    passwordState_ = new QLabel(c.hasOfflinePassword ? u"Hasło zapisane (zaszyfrowane) - wpisz nowe tylko, aby je zastąpić."_s
                                                     : QString(),
                                this);
    passwordState_->setObjectName(u"stan_hasla"_s);
    f->addRow(QString(), passwordState_);
    body()->addLayout(f);
    // The address and CA file can be edited only when "inny" is chosen. It is called once more
    // after connecting so the fields start in the right state.
    const auto typedByHand = [this] {
        const bool other = env_->currentIndex() == environmentKeys().indexOf(u"inny"_s);
        address_->setEnabled(other);
        ca_->setEnabled(other);
    };
    connect(env_, &QComboBox::currentIndexChanged, this, typedByHand);
    typedByHand();
    addKeyButton(u"F5 - Sprawdź połączenie"_s, QKeySequence(Qt::Key_F5), [this] { check(); });
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] { save(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    env_->setFocus();
}

// Finds a line edit by the object name the constructor gave it, such as "token" or "haslo_off";
// null for an unknown name.
QLineEdit* TfKsefPolaczenie::field(const QString& name) const { return findChild<QLineEdit*>(name); }

namespace {
// Starts from the stored connection, so fields this form does not set keep their stored values.
// value() gives an empty key for an index outside the list.
Connection typed(const QComboBox* env, const QLineEdit* address, const QLineEdit* ca, const QLineEdit* nip) {
    Connection c = readConnection();
    c.environment = environmentKeys().value(env->currentIndex());
    c.address = address->text().trimmed();
    c.caFile = ca->text().trimmed();
    c.nip = nip->text().trimmed();
    return c;
}
}  // namespace

// The typed token and offline password go to saveConnection apart from the Connection. Both fields
// are then cleared so no secret stays in the widgets, and the token label is read back from what
// was stored.
void TfKsefPolaczenie::save() {
    Connection c = typed(env_, address_, ca_, nip_);
    c.sendAfterSave = afterSave_->isChecked();
    c.offlineCertificate = offlineCertificate_->text().trimmed();
    c.offlineKey = offlineKey_->text().trimmed();
    saveConnection(c, token_->text().trimmed(), offlinePassword_->text());
    offlinePassword_->clear();
    token_->clear();
    tokenState_->setText(tokenStateText(readConnection().hasToken));
    accept();
}

// Checks the values as typed, not yet saved, with the token typed now. The text that comes back is
// kept in checked_ and shown to the user.
void TfKsefPolaczenie::check() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    checked_ = checkConnection(typed(env_, address_, ca_, nip_), token_->text().trimmed());
    QApplication::restoreOverrideCursor();
    ui::info(this, checked_);
}

// The "chosen documents" option exists only when documents were passed in. Otherwise chosenOption_
// stays null, and send() checks for that.
TfKsefWysylka::TfKsefWysylka(QWidget* parent, const QDate& from, const QDate& to,
                             std::vector<invoices::ksef::DocumentRef> chosen)
    : ui::Form(parent, u"Wysyłka e-faktur do KSeF"_s), chosen_(std::move(chosen)) {
    setObjectName(u"TfKsefWysylka"_s);
    auto* which = new QButtonGroup(this);
    if (!chosen_.empty()) {
        QStringList numbers;
        for (const invoices::ksef::DocumentRef& d : chosen_) numbers << d.nrStr;
        QString list = numbers.join(u", "_s);
        // Keeps the label short: a longer list becomes its first 77 characters plus "...", 80 in
        // all.
        if (list.size() > 80) list = list.left(77) + u"..."_s;
        chosenOption_ = new QRadioButton(u"Wybrane dokumenty (%1): %2"_s.arg(chosen_.size()).arg(list), this);
        chosenOption_->setObjectName(u"wybrane"_s);
        which->addButton(chosenOption_);
        body()->addWidget(chosenOption_);
    }
    auto* period = new QHBoxLayout;
    periodOption_ = new QRadioButton(u"Faktury z okresu od:"_s, this);
    periodOption_->setObjectName(u"okres"_s);
    which->addButton(periodOption_);
    period->addWidget(periodOption_);
    from_ = ui::dateEdit(this, from);
    from_->setObjectName(u"od"_s);
    period->addWidget(from_);
    period->addWidget(new QLabel(u"do:"_s, this));
    to_ = ui::dateEdit(this, to);
    to_->setObjectName(u"do"_s);
    period->addWidget(to_);
    period->addStretch();
    body()->addLayout(period);
    // Several marked rows are what the user means to send; one row is only the current one.
    (chosen_.size() > 1 ? chosenOption_ : periodOption_)->setChecked(true);
    auto* note = new QLabel(u"Wysłane zostaną wybrane faktury albo wszystkie faktury i korekty okresu, które nie mają jeszcze "
                            "numeru KSeF (w sesjach wsadowych). Faktura wysłana wcześniej nie jest wysyłana ponownie. "
                            "Esc w czasie wysyłki przerywa ją po bieżącej sesji (około jednej dziesiątej faktur)."_s,
                            this);
    note->setWordWrap(true);
    body()->addWidget(note);
    lines_ = new QPlainTextEdit(this);
    lines_->setObjectName(u"przebieg"_s);
    lines_->setReadOnly(true);
    lines_->setMinimumSize(640, 300);
    body()->addWidget(lines_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(u"postep"_s);
    progress_->setFormat(u"%v z %m"_s);
    progress_->setValue(0);
    body()->addWidget(progress_);
    summary_ = new QLabel(this);
    summary_->setObjectName(u"podsumowanie"_s);
    summary_->setWordWrap(true);
    body()->addWidget(summary_);
    addKeyButton(u"F6 - Wyślij"_s, QKeySequence(Qt::Key_F6), [this] { send(); });
    back_ = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    from_->setFocus();
}

// While sending, Esc does not close the form. It sets the flag the cancel callback in send()
// returns, so the session under way still finishes.
void TfKsefWysylka::reject() {
    if (!sending_) {
        ui::Form::reject();
        return;
    }
    // Stopped before the next session; the one under way ends whole.
    cancel_ = true;
    summary_->setText(u"Przerywanie wysyłki po bieżącej sesji..."_s);
}

// A second F6 while a run is going is ignored. The period's dates are checked only when the period
// option is chosen.
void TfKsefWysylka::send() {
    if (sending_) return;
    const bool chosenOnly = chosenOption_ && chosenOption_->isChecked();
    const QDate from = from_->date(), to = to_->date();
    if (!chosenOnly && to < from) throw store::Refusal(u"Data końcowa okresu jest wcześniejsza niż początkowa !"_s);
    SendSettings s = companySendSettings();
    const std::vector<invoices::ksef::DocumentRef> docs = chosenOnly ? chosen_ : invoices::ksef::documentsOfPeriod(from, to);
    // Without a set size, a session holds a tenth of the documents, rounded up, and never fewer
    // than 10. For example, 35 documents give (35+9)/10 = 4, raised to 10; 250 give 25, so about
    // ten sessions.
    s.sessionSize = sessionSize_ > 0 ? sessionSize_ : std::max(10, static_cast<int>((docs.size() + 9) / 10));
    lines_->clear();
    // The maximum is at least 1, because a bar whose range is 0 to 0 shows a busy indicator
    // instead of "0 z 0".
    progress_->setRange(0, std::max<int>(1, static_cast<int>(docs.size())));
    progress_->setValue(0);
    summary_->setText(u"Wysyłanie..."_s);
    sending_ = true;
    cancel_ = false;
    back_->setText(u"Esc - Przerwij"_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Its destructor runs both on a normal end and when an exception leaves send(). It clears
    // sending_, gives the button back its text and restores the cursor.
    struct Restore {
        TfKsefWysylka* w;
        ~Restore() {
            w->sending_ = false;
            w->back_->setText(u"Esc - Powrót"_s);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    try {
        const std::vector<SendResult> results = sendDocuments(
            s, docs,
            [this](const SendResult& r) {
                lines_->appendPlainText(resultLine(r));
                progress_->setValue(progress_->value() + 1);
                QApplication::processEvents();
            },
            [this] {
                QApplication::processEvents();
                return cancel_;
            });
        QString text = results.empty() ? u"Nie ma faktur do wysłania."_s : resultsSummary(results);
        if (cancel_) text += u"\nWysyłka przerwana: faktury bez numeru czekają na następną wysyłkę."_s;
        summary_->setText(text);
    } catch (const store::DbError& e) {
        summary_->setText(u"Wysyłka przerwana: "_s + e.message());
        throw;
    }
}

// A positive `numer` shows one document's log, with its number in the title; otherwise all entries
// are shown. historyQuery supplies the SQL and its parameters.
TfKsefHistoria::TfKsefHistoria(QWidget* parent, qint64 numer, const QString& korekta, const QString& nrStr)
    : ui::ListForm(parent, numer > 0 ? u"Historia wysyłki do KSeF: %1"_s.arg(nrStr) : u"Historia wysyłki do KSeF"_s) {
    setObjectName(u"TfKsefHistoria"_s);
    const HistoryQuery q = historyQuery(numer, korekta);
    setQuery(q.sql, q.params,
             {{u"czas"_s, u"Czas"_s, 170},
              {u"metoda"_s, u"Metoda"_s, 60},
              {u"adres"_s, u"Zapytanie"_s, 260},
              {u"http"_s, u"HTTP"_s, 50},
              {u"numery"_s, u"Numery referencyjne"_s, 220},
              {u"kod"_s, u"Kod"_s, 60},
              {u"opis"_s, u"Opis"_s, 300}});
    offerActions(false, false, false);
    resize(1200, 600);
}

// QSaveFile replaces the target only on commit, so a failed open, short write or failed commit
// leaves any old file as it was and throws Refusal.
void saveReceipt(qint64 numer, const QString& korekta, const QString& nrStr, const QString& path) {
    const std::optional<QByteArray> upo = storedReceipt(numer, korekta);
    if (!upo) throw store::Refusal(u"Dokument %1 nie ma jeszcze potwierdzenia odbioru (UPO) z KSeF"_s.arg(nrStr));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(*upo) != upo->size() || !f.commit())
        throw store::Refusal(u"Nie można zapisać pliku UPO: %1"_s.arg(path));
}

namespace {

// Turns a list of maps with "numer" and "korekta" into document references. A value that is not a
// list gives an empty vector.
std::vector<invoices::ksef::DocumentRef> documentsOf(const QVariant& list) {
    std::vector<invoices::ksef::DocumentRef> out;
    for (const QVariant& v : list.toList()) {
        const QVariantMap m = v.toMap();
        out.push_back(documentOf(m.value(u"numer"_s).toLongLong(), m.value(u"korekta"_s).toString()));
    }
    return out;
}

// "KOR" marks a correction; anything else is described as an invoice.
QString describe(const invoices::ksef::DocumentRef& d) {
    return (d.korekta == u"KOR"_s ? u"korekta "_s : u"faktura "_s) + d.nrStr;
}

// Issues the chosen documents offline (offline24), after asking.
void issueChosenOffline(QWidget* caller, const std::vector<invoices::ksef::DocumentRef>& docs) {
    // Returns without asking anything when no documents are chosen.
    if (docs.empty()) return;
    if (!ui::question(caller, u"Wystawić wybrane dokumenty (%1) w trybie offline24?\nDokument zostanie zamrożony, wydrukowany z kodami "
                              "KOD I (OFFLINE) i KOD II (CERTYFIKAT) i musi trafić do KSeF do następnego dnia roboczego."_s
                                  .arg(docs.size())))
        return;
    storedOfflineCertificate();  // KOD II cannot be printed without it
    QStringList lines;
    for (const invoices::ksef::DocumentRef& d : docs) {
        // A Refusal for one document becomes a line of the report, so the other documents are
        // still issued. Any other error ends the loop.
        try {
            issueOffline(d.numer, d.korekta);
            lines << describe(d) + u": "_s + sendingStatus(d.numer, d.korekta);
        } catch (const store::Refusal& e) {
            lines << describe(d) + u": "_s + e.message();
        }
    }
    ui::info(caller, lines.join(u"\n"_s));
}

}  // namespace

// Each lent form or action is stored under its key to be opened later. The start-up hook is set on
// base::startupExtensions().
void registerCommands() {
    registerSendingColumn();
    registerOfflineCode();
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefConnection), [](QWidget* w) { ui::openModal(new TfKsefPolaczenie(w)); });
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefSend), ui::FormOpener([](const ui::FormRequest& r) {
                     // The period offered runs from the first day of the working date's month to
                     // the working date itself, and uses today when no working date is set.
                     const QDate day = base::run().dataPracy.isValid() ? base::run().dataPracy : QDate::currentDate();
                     return ui::openModal(new TfKsefWysylka(r.caller, QDate(day.year(), day.month(), 1), day,
                                                            documentsOf(r.args.value(u"documents"_s))));
                 }));
    // An empty reply means there is nothing to show. A document whose status now starts with "KSeF
    // nr" gets an information box; any other gets a warning.
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefAfterSave), ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const qint64 numer = r.args.value(u"numer"_s).toLongLong();
                     const QString korekta = r.args.value(u"korekta"_s).toString();
                     QApplication::setOverrideCursor(Qt::WaitCursor);
                     const QString said = sendAfterSave(numer, korekta);
                     QApplication::restoreOverrideCursor();
                     if (said.isEmpty()) return nullptr;
                     if (sendingStatus(numer, korekta).startsWith(u"KSeF nr"_s)) ui::info(r.caller, said);
                     else ui::warning(r.caller, said);
                     return nullptr;
                 }));
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefOffline), ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     issueChosenOffline(r.caller, documentsOf(r.args.value(u"documents"_s)));
                     return nullptr;
                 }));
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefTechnicalCorrection), ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const std::vector<invoices::ksef::DocumentRef> docs = documentsOf(r.args.value(u"documents"_s));
                     // The technical correction works on exactly one document, so any other count
                     // is refused before the settings are read.
                     if (docs.size() != 1) throw store::Refusal(u"Wybierz jedną odrzuconą fakturę offline"_s);
                     const SendSettings s = companySendSettings();
                     QApplication::setOverrideCursor(Qt::WaitCursor);
                     // Restores the cursor even when sendTechnicalCorrection throws.
                     struct Restore {
                         ~Restore() { QApplication::restoreOverrideCursor(); }
                     } restore;
                     ui::info(r.caller, resultLine(sendTechnicalCorrection(s, docs[0].numer, docs[0].korekta)));
                     return nullptr;
                 }));
    // At start-up: the offline invoices whose day to reach the system has passed.
    base::startupExtensions().ksef = [](base::StartupHost& host) {
        // Uses the later of the working date and today, so a working date set in the past cannot
        // hide invoices that are already late.
        const QDate today = base::run().dataPracy.isValid() ? base::run().dataPracy : QDate::currentDate();
        const QString late = overdueWarning(std::max(today, QDate::currentDate()));
        // Warns only when there is text to show and the host has set a warn callback.
        if (!late.isEmpty() && host.warn) host.warn(late);
    };
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefHistory), ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openModal(new TfKsefHistoria(r.caller, r.args.value(u"numer"_s).toLongLong(),
                                                             r.args.value(u"korekta"_s).toString(),
                                                             r.args.value(u"nr_str"_s).toString()));
                 }));
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefReceipt), ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const qint64 numer = r.args.value(u"numer"_s).toLongLong();
                     const QString korekta = r.args.value(u"korekta"_s).toString();
                     const QString nrStr = r.args.value(u"nr_str"_s).toString();
                     // Checked before the file dialog, so the user is not asked for a path when
                     // there is nothing to save. saveReceipt checks again when it writes.
                     if (!storedReceipt(numer, korekta))
                         throw store::Refusal(u"Dokument %1 nie ma jeszcze potwierdzenia odbioru (UPO) z KSeF"_s.arg(nrStr));
                     QString name = u"UPO_%1.xml"_s.arg(nrStr);
                     // A slash in a number would read as a folder in the path, so "FV/7/A" becomes
                     // "UPO_FV_7_A.xml".
                     name.replace(u'/', u'_');
                     const QString path = QFileDialog::getSaveFileName(
                         r.caller, u"Zapisz UPO dokumentu %1"_s.arg(nrStr),
                         QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name),
                         u"Plik XML (*.xml)"_s);
                     // An empty path means the dialog was cancelled, and nothing is written.
                     if (!path.isEmpty()) saveReceipt(numer, korekta, nrStr, path);
                     return nullptr;
                 }));
}

}  // namespace ksef::forms
