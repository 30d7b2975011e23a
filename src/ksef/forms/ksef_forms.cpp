#include "ksef/forms/ksef_forms.h"

#include "base/run_state.h"
#include "invoices/ksef_seller.h"
#include "ksef/sender.h"
#include "ksef/settings.h"
#include "store/errors.h"
#include "ui/fields.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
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

const QStringList& environmentKeys() {
    static const QStringList keys{QString(), u"test"_s, u"demo"_s, u"produkcja"_s, u"inny"_s};
    return keys;
}

QString tokenStateText(bool has) {
    return has ? u"Token zapisany (zaszyfrowany) - wpisz nowy tylko, aby go zastąpić."_s
               : u"Brak zapisanego tokenu KSeF."_s;
}

}  // namespace

TfKsefPolaczenie::TfKsefPolaczenie(QWidget* parent) : ui::Form(parent, u"Połączenie z KSeF"_s) {
    setObjectName(u"TfKsefPolaczenie"_s);
    const Connection c = readConnection();
    auto* f = new QFormLayout;
    env_ = new QComboBox(this);
    env_->setObjectName(u"srodowisko"_s);
    env_->addItems({u"(nie wybrano)"_s, u"testowe"_s, u"demo (przedprodukcyjne)"_s, u"produkcyjne"_s,
                    u"inny adres"_s});
    env_->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, environmentKeys().indexOf(c.environment))));
    f->addRow(u"Środowisko:"_s, env_);
    const auto line = [&](const char* name, const QString& caption, const QString& value, int chars) {
        auto* e = new QLineEdit(value, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * chars);
        f->addRow(caption, e);
        return e;
    };
    address_ = line("adres", u"Adres (inny):"_s, c.address, 50);
    ca_ = line("ca", u"Certyfikat CA (plik PEM):"_s, c.caFile, 50);
    nip_ = line("nip", u"NIP kontekstu:"_s, c.nip.isEmpty() ? invoices::ksef::readSeller().nip : c.nip, 14);
    token_ = line("token", u"Token KSeF:"_s, QString(), 50);
    token_->setEchoMode(QLineEdit::Password);
    tokenState_ = new QLabel(tokenStateText(c.hasToken), this);
    tokenState_->setObjectName(u"stan_tokenu"_s);
    f->addRow(QString(), tokenState_);
    body()->addLayout(f);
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

QLineEdit* TfKsefPolaczenie::field(const QString& name) const { return findChild<QLineEdit*>(name); }

namespace {
Connection typed(const QComboBox* env, const QLineEdit* address, const QLineEdit* ca, const QLineEdit* nip) {
    Connection c;
    c.environment = environmentKeys().value(env->currentIndex());
    c.address = address->text().trimmed();
    c.caFile = ca->text().trimmed();
    c.nip = nip->text().trimmed();
    return c;
}
}  // namespace

void TfKsefPolaczenie::save() {
    saveConnection(typed(env_, address_, ca_, nip_), token_->text().trimmed());
    token_->clear();
    tokenState_->setText(tokenStateText(readConnection().hasToken));
    accept();
}

void TfKsefPolaczenie::check() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    checked_ = checkConnection(typed(env_, address_, ca_, nip_), token_->text().trimmed());
    QApplication::restoreOverrideCursor();
    ui::info(this, checked_);
}

TfKsefWysylka::TfKsefWysylka(QWidget* parent, const QDate& from, const QDate& to)
    : ui::Form(parent, u"Wysyłka e-faktur do KSeF"_s) {
    setObjectName(u"TfKsefWysylka"_s);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(u"Faktury z okresu od:"_s, this));
    from_ = ui::dateEdit(this, from);
    from_->setObjectName(u"od"_s);
    period->addWidget(from_);
    period->addWidget(new QLabel(u"do:"_s, this));
    to_ = ui::dateEdit(this, to);
    to_->setObjectName(u"do"_s);
    period->addWidget(to_);
    period->addStretch();
    body()->addLayout(period);
    auto* note = new QLabel(u"Wysłane zostaną wszystkie faktury i korekty okresu, które nie mają jeszcze numeru KSeF "
                            "(jedna sesja wsadowa). Faktura wysłana wcześniej nie jest wysyłana ponownie."_s,
                            this);
    note->setWordWrap(true);
    body()->addWidget(note);
    lines_ = new QPlainTextEdit(this);
    lines_->setObjectName(u"przebieg"_s);
    lines_->setReadOnly(true);
    lines_->setMinimumSize(640, 300);
    body()->addWidget(lines_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName(u"podsumowanie"_s);
    body()->addWidget(summary_);
    addKeyButton(u"F6 - Wyślij"_s, QKeySequence(Qt::Key_F6), [this] { send(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] {
        if (!sending_) reject();
    });
    from_->setFocus();
}

void TfKsefWysylka::send() {
    if (sending_) return;
    const QDate from = from_->date(), to = to_->date();
    if (to < from) throw store::Refusal(u"Data końcowa okresu jest wcześniejsza niż początkowa !"_s);
    const SendSettings s = companySendSettings();
    lines_->clear();
    summary_->setText(u"Wysyłanie..."_s);
    sending_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        bool& sending;
        ~Restore() {
            sending = false;
            QApplication::restoreOverrideCursor();
        }
    } restore{sending_};
    try {
        const std::vector<SendResult> results = sendPeriod(s, from, to, [this](const SendResult& r) {
            lines_->appendPlainText(resultLine(r));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        summary_->setText(results.empty() ? u"W okresie nie ma faktur do wysłania."_s : resultsSummary(results));
    } catch (const store::DbError& e) {
        summary_->setText(u"Wysyłka przerwana: "_s + e.message());
        throw;
    }
}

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

void saveReceipt(qint64 numer, const QString& korekta, const QString& nrStr, const QString& path) {
    const std::optional<QByteArray> upo = storedReceipt(numer, korekta);
    if (!upo) throw store::Refusal(u"Dokument %1 nie ma jeszcze potwierdzenia odbioru (UPO) z KSeF"_s.arg(nrStr));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(*upo) != upo->size() || !f.commit())
        throw store::Refusal(u"Nie można zapisać pliku UPO: %1"_s.arg(path));
}

void registerCommands() {
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefConnection), [](QWidget* w) { ui::openModal(new TfKsefPolaczenie(w)); });
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefSend), [](QWidget* w) {
        const QDate day = base::run().dataPracy.isValid() ? base::run().dataPracy : QDate::currentDate();
        ui::openModal(new TfKsefWysylka(w, QDate(day.year(), day.month(), 1), day));
    });
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefHistory), ui::FormOpener([](const ui::FormRequest& r) {
                     return ui::openModal(new TfKsefHistoria(r.caller, r.args.value(u"numer"_s).toLongLong(),
                                                             r.args.value(u"korekta"_s).toString(),
                                                             r.args.value(u"nr_str"_s).toString()));
                 }));
    ui::lendForm(QString::fromLatin1(ui::lent::kKsefReceipt), ui::FormOpener([](const ui::FormRequest& r) -> QDialog* {
                     const qint64 numer = r.args.value(u"numer"_s).toLongLong();
                     const QString korekta = r.args.value(u"korekta"_s).toString();
                     const QString nrStr = r.args.value(u"nr_str"_s).toString();
                     if (!storedReceipt(numer, korekta))
                         throw store::Refusal(u"Dokument %1 nie ma jeszcze potwierdzenia odbioru (UPO) z KSeF"_s.arg(nrStr));
                     QString name = u"UPO_%1.xml"_s.arg(nrStr);
                     name.replace(u'/', u'_');
                     const QString path = QFileDialog::getSaveFileName(
                         r.caller, u"Zapisz UPO dokumentu %1"_s.arg(nrStr),
                         QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name),
                         u"Plik XML (*.xml)"_s);
                     if (!path.isEmpty()) saveReceipt(numer, korekta, nrStr, path);
                     return nullptr;
                 }));
}

}  // namespace ksef::forms
