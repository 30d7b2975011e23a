// The installer's window, "Instalator v.2.0 dla nowej wersji Rogal".
#include "installer/installer_window.h"

#include "installer/installation.h"
#include "store/aliases.h"
#include "store/errors.h"
#include "store/paths.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Shared by every installer window, being file-level: when set, say() hands each title and text to
// it and shows no message box, so a run can finish without anyone clicking.
std::function<void(const QString&, const QString&)> g_sink;
const QString kCaption = u"Instalator v.2.0 dla nowej wersji Rogal"_s;
}  // namespace

// An empty function brings the message boxes back, since say() only tests whether the sink is set.
void TFormaInstalator::setMessageSink(std::function<void(const QString&, const QString&)> sink) { g_sink = std::move(sink); }

TFormaInstalator::TFormaInstalator(const QString& source, QWidget* parent) : QWidget(parent), caption_(kCaption) {
    setObjectName(u"TFormaInstalator"_s);
    setWindowTitle(kCaption);
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(u"Wskaż miejsce w którym znajdują się\npliki instalacyjne:"_s, this));
    zrodlo_ = new QLineEdit(QDir::toNativeSeparators(source), this);
    zrodlo_->setObjectName(u"zrodlo"_s);
    left->addWidget(zrodlo_);
    pliki_ = new QListWidget(this);
    pliki_->setObjectName(u"pliki"_s);
    left->addWidget(pliki_, 1);
    // Every keystroke in the source field relists its files, so the list always matches the text
    // typed.
    connect(zrodlo_, &QLineEdit::textChanged, this, [this] { refreshFiles(); });
    main->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* aliases = new QFormLayout;
    const QString names[3] = {u"Alias TARN:"_s, u"Alias TARNTMP:"_s, u"Alias KONFIG:"_s};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        aliasy_[i] = new QLineEdit(this);
        aliasy_[i]->setReadOnly(true);
        aliasy_[i]->setMinimumWidth(300);
        stany_[i] = new QLabel(this);
        row->addWidget(aliasy_[i], 1);
        row->addWidget(stany_[i]);
        aliases->addRow(names[i], row);
    }
    // The target is read from store::Paths::root() only here, when the window is built; later
    // changes to it are not shown.
    auto* root = new QLineEdit(QDir::toNativeSeparators(store::Paths::root()), this);
    root->setReadOnly(true);
    aliases->addRow(u"Miejsce docelowej instalacji:"_s, root);
    right->addLayout(aliases);

    auto* kind = new QGroupBox(u"Rodzaj instalacji:"_s, this);
    auto* kl = new QVBoxLayout(kind);
    serwer_ = new QRadioButton(u"Instalacja serwera"_s, kind);
    klient_ = new QRadioButton(u"Instalacja klienta"_s, kind);
    // Server is preselected, the same as the default in installer::Options.
    serwer_->setChecked(true);
    kl->addWidget(serwer_);
    kl->addWidget(klient_);
    right->addWidget(kind);

    auto* uwaga = new QLabel(u"UWAGA !!!\nPRZED WYKONANIEM INSTALACJI\n\nPROSZĘ ZROBIĆ\nKOPIĘ BEZPIECZEŃSTWA !!!"_s, this);
    uwaga->setAlignment(Qt::AlignCenter);
    uwaga->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);
    right->addWidget(uwaga);

    auto* gauges = new QFormLayout;
    postep_ = new QProgressBar(this);
    postep_->setObjectName(u"postep"_s);
    postep_->setRange(0, 100);
    postep_->setValue(0);
    gauges->addRow(u"Postęp instalacji:"_s, postep_);
    gauges->addRow(new QLabel(u"Aktualizacja struktur tabel:"_s, this));
    dane_ = new QProgressBar(this);
    dane_->setObjectName(u"dane"_s);
    // The range starts at 0..1 so the bar shows empty until the transfer hook gives the real table
    // count.
    dane_->setRange(0, 1);
    dane_->setValue(0);
    gauges->addRow(u"Przenoszenie danych:"_s, dane_);
    status_ = new QLabel(this);
    status_->setObjectName(u"status"_s);
    status_->setWordWrap(true);
    QFont f = status_->font();
    f.setBold(true);
    status_->setFont(f);
    gauges->addRow(u"Status instalacji:"_s, status_);
    right->addLayout(gauges);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    instaluj_ = new QPushButton(u"&Instaluj"_s, this);
    auto* koniec = new QPushButton(u"&Koniec"_s, this);
    buttons->addWidget(instaluj_);
    buttons->addWidget(koniec);
    right->addLayout(buttons);
    main->addLayout(right, 2);
    connect(instaluj_, &QPushButton::clicked, this, [this] { onInstaluj(); });
    connect(koniec, &QPushButton::clicked, this, [this] { close(); });

    refreshFiles();
    refreshAliases();
    resize(980, 560);
}

void TFormaInstalator::refreshFiles() {
    pliki_->clear();
    const QDir d(QDir::fromNativeSeparators(zrodlo_->text().trimmed()));
    // The empty-text test comes before exists() because QDir with an empty path means the working
    // directory, which would otherwise be listed.
    if (!zrodlo_->text().trimmed().isEmpty() && d.exists())
        pliki_->addItems(d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name));
}

void TFormaInstalator::refreshAliases() {
    const store::Alias all[3] = {store::Alias::Tarn, store::Alias::Tarntmp, store::Alias::Konfig};
    for (int i = 0; i < 3; ++i) {
        aliasy_[i]->setText(QDir::toNativeSeparators(store::Aliases::path(all[i])));
        stany_[i]->setText(store::Aliases::exists(all[i]) ? u"JEST"_s : u"BRAK"_s);
    }
}

void TFormaInstalator::say(const QString& title, const QString& text) {
    if (g_sink)
        g_sink(title, text);
    else
        QMessageBox::information(this, title, text);
}

void TFormaInstalator::onInstaluj() {
    const QString source = QDir::fromNativeSeparators(zrodlo_->text().trimmed());
    QString version;
    try {
        // wersjaZrodla refuses an empty or missing source, or one without wersja.txt; the refusal
        // is shown and nothing starts, so the title and options stay unchanged.
        version = installer::wersjaZrodla(source);
    } catch (const store::Refusal& r) {
        say(u"UWAGA !!!"_s, r.message());
        return;
    }
    setWindowTitle(caption_ + u" - v."_s + version);
    // The alias directories come from defaultOptions; only the server/client choice is taken from
    // the window.
    installer::Options o = installer::defaultOptions(source);
    o.server = serwer_->isChecked();
    installer::Hooks h;
    h.overall = [this](int p) {
        postep_->setValue(p);
        // Instaluj runs on this thread, so events are processed here to repaint the gauges; user
        // input is excluded so clicks on Instaluj or Koniec are not handled during the run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    h.transfer = [this](int done, int tables) {
        // With zero tables the range stays 0..1 rather than 0..0, which Qt draws as a busy
        // indicator: tables 0, done 0 gives an empty bar.
        dane_->setRange(0, qMax(tables, 1));
        dane_->setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    h.status = [this](const QString& s) { status_->setText(s); };
    // The button stays disabled after success because the window closes; only a failure enables it
    // again.
    instaluj_->setEnabled(false);
    try {
        installer::Instaluj(o, h);
    } catch (const store::DbError& e) {
        instaluj_->setEnabled(true);
        // The aliases are read again because the run may have created some before it stopped.
        refreshAliases();
        status_->setText(u"INSTALACJA PRZERWANA"_s);
        say(u"UWAGA !!!"_s, e.message());
        return;
    }
    refreshAliases();
    status_->setText(installer::kWykonano);
    say(u"Informacja"_s, installer::kKoniec);
    close();
}
