// TForm1, the main window of rogalnia.
#include "shell/forms/main_window.h"

#include "shell/forms/commands.h"
#include "shell/forms/main_menu.h"
#include "shell/plugins.h"
#include "base/run_state.h"
#include "shell/startup.h"
#include "base/system_of_work.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/files.h"
#include "store/paths.h"
#include "ui/clickable_label.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString caption() {
    // The version comes from the run state. rozpocznijPrace calls this again, so the title shows
    // the version as it stands once the start-up sequence begins.
    return u"R O G A L....oprogramowanie dla piekarń i cukierni - wersja: "_s + base::run().wersja;
}

// Formats the date as day-month-year with a two-digit day and month and a four-digit year,
// separated by dashes.
QString dateText(const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); }

// The start-up progress window: one bar from 0 to 100.
class ProgressWindow : public QDialog {
public:
    explicit ProgressWindow(QWidget* parent) : QDialog(parent) {
        setWindowTitle(u"Kontrola systemu..."_s);
        auto* l = new QVBoxLayout(this);
        bar_ = new QProgressBar(this);
        bar_->setRange(0, 100);
        bar_->setMinimumWidth(420);
        l->addWidget(bar_);
    }
    void set(int v) {
        bar_->setValue(v);
        // Events are processed so the bar repaints during the start-up sequence. User input is
        // excluded, so keys and clicks wait until the sequence ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void caption(const QString& c) {
        // An empty caption falls back to the default title.
        setWindowTitle(c.isEmpty() ? u"Kontrola systemu..."_s : c);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar* bar_ = nullptr;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(u"TForm1"_s);
    setWindowTitle(caption());
    // Ctrl+A (the working date), Ctrl+X (the end of work)... never take a key from a text field.
    ui::keepEditingKeysInTextFields();
    // Commands are registered before the menu is built, because buildMenu and buildToolbar enable
    // each action or button only if ui::isLent finds a form for its command. Registering them
    // later would leave the entries greyed out.
    shell::registerAllCommands();
    registerOwnCommands();
    buildMenu();

    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);
    // buildToolbar and buildShopPanel add to the host's layout through a cast to QVBoxLayout, so
    // that layout must already be set on central, as it is above.
    buildToolbar(central);

    auto* info = new QHBoxLayout;
    dataLabel_ = new ui::ClickableLabel(central);
    timeLabel_ = new ui::ClickableLabel(central);
    auto* firmaCaption = new ui::ClickableLabel(u"Firma: "_s, central);
    firmaLabel_ = new ui::ClickableLabel(central);
    QFont big = firmaLabel_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    firmaLabel_->setFont(big);
    dataLabel_->setFont(big);
    timeLabel_->setFont(big);
    info->addWidget(dataLabel_);
    info->addWidget(timeLabel_);
    info->addStretch();
    info->addWidget(firmaCaption);
    info->addWidget(firmaLabel_);
    top->addLayout(info);
    // Clicking the date or the time opens the change of the working date.
    for (auto* l : {static_cast<ui::ClickableLabel*>(dataLabel_), static_cast<ui::ClickableLabel*>(timeLabel_)})
        connect(l, &ui::ClickableLabel::clicked, this, [this] { runCommand(u"data_pracy"_s); });
    // Clicking "Firma:" or the company name starts a change of company.
    for (auto* l : {firmaCaption, static_cast<ui::ClickableLabel*>(firmaLabel_)})
        connect(l, &ui::ClickableLabel::clicked, this, [this] { zmienFirme(); });

    buildShopPanel(central);
    top->addStretch();
    setCentralWidget(central);

    for (int i = 0; i < 4; ++i) {
        status_[i] = new QLabel(this);
        // There are four status fields; the last one, the user's description, gets twice the
        // stretch of the others.
        statusBar()->addWidget(status_[i], i == 3 ? 2 : 1);
    }
    // A form's hint (why a button is greyed out) is shown here for a while.
    ui::setStatusLine([this](const QString& text) { statusBar()->showMessage(text, 15000); });
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    // The clock refreshes the window every second. It is started only by rozpocznijPrace and
    // stopped by zmienFirme and closeEvent.
    connect(clock_, &QTimer::timeout, this, &TForm1::odswiez);
}

TForm1::~TForm1() {
    // The status line is unhooked first, so no form writes to the status bar of a destroyed
    // window.
    ui::setStatusLine({});
    store::UsunPlikiTymczasowe();
}

void TForm1::runCommand(const QString& command) {
    // Opening a command's form runs inside ui::guarded, so a failure is reported there instead of
    // leaving this slot.
    ui::guarded(this, [&] { ui::openLent(command, this); });
}

void TForm1::registerOwnCommands() {
    // Closing the main window reaches closeEvent, which ends the application.
    ui::lendForm(u"koniec"_s, [](QWidget* w) { w->close(); });
    ui::lendForm(u"zmiana_firmy"_s, [this](QWidget*) { zmienFirme(); });
    ui::lendForm(u"aktualizacja"_s, [](QWidget* w) {
        ui::info(w, u"Aktualizacje przez Internet nie są dostępne.\nNowe wersje systemu Rogal "
                                   "otrzymasz od swojego dostawcy oprogramowania."_s);
    });
    ui::lendForm(u"o_programie"_s, [](QWidget* w) {
        auto* f = new ui::Form(w, u"O programie Rogal"_s);
        auto* l = new QLabel(u"<h2>Rogal</h2><p>oprogramowanie dla piekarń i cukierni</p><p>wersja "_s +
                                 base::run().wersja + u"</p>"_s,
                             f);
        l->setAlignment(Qt::AlignCenter);
        f->body()->addWidget(l);
        f->addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [f] { f->reject(); });
        ui::openModal(f);
    });
}

void TForm1::buildMenu() {
    // Menus are keyed by their path prefix with a trailing '|'. For example, "&Słowniki|" and
    // "&Słowniki|Kontrahenci|" are created by the first Kontrahenci entry and reused by the next
    // two.
    QMap<QString, QMenu*> menus;
    for (const shell::MenuEntry& e : shell::mainMenu()) {
        const QStringList parts = e.path.split(QLatin1Char('|'));
        QAction* a = nullptr;
        if (parts.size() == 1) {
            a = menuBar()->addAction(parts.first());
        } else {
            QString key;
            QMenu* parent = nullptr;
            for (int i = 0; i < parts.size() - 1; ++i) {
                key += parts.at(i) + QLatin1Char('|');
                // The reference into the map lets a newly created menu be stored under its key in
                // the same step.
                QMenu*& m = menus[key];
                if (!m) m = parent ? parent->addMenu(parts.at(i)) : menuBar()->addMenu(parts.at(i));
                parent = m;
            }
            a = parent->addAction(parts.last());
        }
        if (!e.shortcut.isEmpty()) a->setShortcut(e.shortcut);
        // An entry whose command has no lent form stays greyed out.
        a->setEnabled(ui::isLent(e.command));
        const QString cmd = e.command;
        connect(a, &QAction::triggered, this, [this, cmd] { runCommand(cmd); });
        // Actions are kept by path for WczytajUprawnienia and odswiez.
        menuActions_.insert(e.path, a);
        commandActions_.insert(e.command, a);
    }
    // The plugin menu comes after every menu from the table; SprawdzWtyczki fills it after login.
    pluginMenu_ = menuBar()->addMenu(u"&Wtyczki"_s);
    // "&Koniec" stays the last entry of the bar.
    if (QAction* koniec = menuActions_.value(u"&Koniec"_s)) {
        // Removing "&Koniec" and adding it again moves it after "&Wtyczki", to the end of the bar.
        menuBar()->removeAction(koniec);
        menuBar()->addAction(koniec);
    }
}

void TForm1::buildToolbar(QWidget* host) {
    auto* row = new QHBoxLayout;
    for (const shell::ToolButton& t : shell::toolbarButtons()) {
        auto* b = new QPushButton(t.caption, host);
        b->setMinimumSize(120, 54);
        // With Tab focus only, a click does not take the keyboard focus from the main window.
        b->setFocusPolicy(Qt::TabFocus);
        b->setEnabled(ui::isLent(t.command));
        const QString cmd = t.command;
        connect(b, &QPushButton::clicked, this, [this, cmd] { runCommand(cmd); });
        if (!t.key.isEmpty()) ui::bindKey(this, b, t.key);
        row->addWidget(b);
        toolButtons_.append({t.command, b});
    }
    row->addStretch();
    // host's layout must be the QVBoxLayout set by the constructor.
    static_cast<QVBoxLayout*>(host->layout())->addLayout(row);
}

void TForm1::buildShopPanel(QWidget* host) {
    shopPanel_ = new QWidget(host);
    auto* row = new QHBoxLayout(shopPanel_);
    QMap<QString, QMenu*> drops;
    QMap<QString, QPushButton*> dropButtons;
    for (const shell::DropDownEntry& d : shell::dropDownEntries()) {
        // One button with its own menu is created for each distinct group caption; later entries
        // of the same group are added to that menu.
        QMenu*& m = drops[d.button];
        if (!m) {
            auto* b = new QPushButton(d.button, shopPanel_);
            b->setMinimumSize(170, 54);
            m = new QMenu(b);
            b->setMenu(m);
            row->addWidget(b);
            dropButtons.insert(d.button, b);
        }
        QAction* a = m->addAction(d.caption);
        if (!d.shortcut.isEmpty()) {
            // Shown beside the entry; the key itself belongs to the menu entry of the main menu.
            a->setShortcut(d.shortcut);
            // A widget-context shortcut fires only inside this menu. The same key on the main-menu
            // action therefore stays the one window-wide binding instead of clashing with it as an
            // ambiguous shortcut.
            a->setShortcutContext(Qt::WidgetShortcut);
            a->setShortcutVisibleInContextMenu(true);
        }
        // An entry without a command, or without a lent form, stays greyed out.
        a->setEnabled(!d.command.isEmpty() && ui::isLent(d.command));
        const QString cmd = d.command;
        if (!cmd.isEmpty()) connect(a, &QAction::triggered, this, [this, cmd] { runCommand(cmd); });
        // Only entries with a right are stored, keyed by that right, for WczytajUprawnienia. The
        // "Płatności" entries are governed through their button instead.
        if (!d.right.isEmpty()) dropDownActions_.insert(d.right, a);
        // WczytajUprawnienia reads these properties back to decide between greying out and hiding.
        a->setProperty("command", cmd);
        a->setProperty("governsEnabled", d.governs == shell::Governs::Enabled);
    }
    // This stays null if no group is named "Płatności"; WczytajUprawnienia checks for that.
    platnosciButton_ = dropButtons.value(u"Płatności"_s);

    auto* box = new QGroupBox(u" SYSTEM PRACY: (dot. zamówień) "_s, shopPanel_);
    systemBox_ = box;
    auto* bl = new QHBoxLayout(box);
    radioGroup_ = new QButtonGroup(this);
    const QString names[3] = {u"Tydzień"_s, u"Weekend"_s, u"Dzień"_s};
    for (int i = 0; i < 3; ++i) {
        radios_[i] = new QRadioButton(names[i], box);
        // The button ids 0–2 are the integer values used with base::SystemPracy, cast one way in
        // onSystemChosen and the other way in odswiez.
        radioGroup_->addButton(radios_[i], i);
        bl->addWidget(radios_[i]);
    }
    connect(radioGroup_, &QButtonGroup::idClicked, this, &TForm1::onSystemChosen);
    weekdayPanel_ = new ui::ClickableLabel(box);
    weekdayPanel_->setFrameShape(QFrame::Panel);
    weekdayPanel_->setMinimumWidth(110);
    connect(static_cast<ui::ClickableLabel*>(weekdayPanel_), &ui::ClickableLabel::clicked, this,
            [this] { runCommand(u"zamowienia_dzien"_s); });
    bl->addWidget(weekdayPanel_);
    zamowieniaPanel_ = new ui::ClickableLabel(u"Zamówienia"_s, box);
    zamowieniaPanel_->setFrameShape(QFrame::Panel);
    connect(static_cast<ui::ClickableLabel*>(zamowieniaPanel_), &ui::ClickableLabel::clicked, this, [this] {
        // The orders panel opens the weekly orders when "Tydzień" is checked, and the weekend
        // orders otherwise, including while "Dzień" is checked.
        runCommand(radios_[0]->isChecked() ? u"zamowienia_tyg"_s : u"zamowienia_week"_s);
    });
    bl->addWidget(zamowieniaPanel_);
    bl->addWidget(new QLabel(u"Kurs:"_s, box));
    kurs_ = new QSpinBox(box);
    kurs_->setRange(1, 6);
    kurs_->setValue(1);
    // A change of the course (1–6) is written straight into the run state; odswiez sets the box
    // back only when the two differ.
    connect(kurs_, &QSpinBox::valueChanged, this, [](int v) { base::run().kurs = v; });
    bl->addWidget(kurs_);
    row->addWidget(box);
    row->addStretch();
    static_cast<QVBoxLayout*>(host->layout())->addWidget(shopPanel_);
}

QPushButton* TForm1::toolButton(const QString& command) const {
    // Linear search by command. It returns null for a command without a toolbar button.
    for (const auto& [c, b] : toolButtons_)
        if (c == command) return b;
    return nullptr;
}

void TForm1::WczytajUprawnienia(const std::function<bool(const QString& column)>& granted) {
    // An empty right, or an empty rights function (the administrator's case), counts as granted.
    const auto has = [&](const QString& right) { return right.isEmpty() || !granted || granted(right); };
    for (const shell::MenuEntry& e : shell::mainMenu()) {
        QAction* a = menuActions_.value(e.path);
        bool visible = has(e.right);
        // For the admin-only entry, the user's name alone decides, whatever its right says.
        if (e.adminOnly) visible = base::run().uzytkownik.trimmed() == QLatin1String("ADMINISTRATOR");
        a->setVisible(visible);
    }
    // A submenu whose entries are all hidden is hidden too.
    for (QAction* top : menuBar()->actions()) {
        // Submenus are checked first, so a nested menu with every entry hidden hides its own entry
        // too. For example, if all three Kontrahenci entries are hidden, "Kontrahenci" is hidden,
        // while "&Słowniki" stays if anything else in it is visible.
        std::function<bool(QMenu*)> anyVisible = [&](QMenu* m) {
            bool any = false;
            for (QAction* a : m->actions()) {
                if (a->menu()) a->setVisible(anyVisible(a->menu()));
                any = any || a->isVisible();
            }
            return any;
        };
        // Only the top entries that have a menu are checked, and the plugin menu is left as it is.
        // "&Koniec" has no menu, so it is not touched here.
        if (top->menu() && top->menu() != pluginMenu_) top->setVisible(anyVisible(top->menu()));
    }
    for (const shell::ToolButton& t : shell::toolbarButtons())
        if (QPushButton* b = toolButton(t.command)) b->setVisible(has(t.right));
    for (auto it = dropDownActions_.cbegin(); it != dropDownActions_.cend(); ++it) {
        QAction* a = it.value();
        // Entries that govern enabling are greyed out instead of hidden, and they also need a lent
        // form.
        if (a->property("governsEnabled").toBool())
            a->setEnabled(has(it.key()) && ui::isLent(a->property("command").toString()));
        else
            a->setVisible(has(it.key()));
    }
    if (platnosciButton_) platnosciButton_->setVisible(has(u"plat"_s));
    systemBox_->setVisible(has(u"zamo"_s));
}

void TForm1::SprawdzWtyczki() {
    // The menu is cleared first, so logging in again does not list the plugins twice.
    pluginMenu_->clear();
    for (const base::Wtyczka& w : base::run().wtyczki) {
        QAction* a = pluginMenu_->addAction(w.caption);
        connect(a, &QAction::triggered, this, [this, a] {
            // The plugin is found by its action's caption.
            if (shell::UruchomWtyczke(base::run().wtyczki, a->text()) == shell::PluginRun::NoCommand)
                ui::error(this, u"Błąd uruchomienia wtyczki !!!"_s);
        });
    }
}

void TForm1::odswiez() {
    // Runs every second from the clock and after changes, copying the run state into the labels,
    // the shop panel, the system radio buttons and the course box.
    const base::RunState& s = base::run();
    const QString d = dateText(s.dataPracy);
    const QString t = QTime::currentTime().toString(u"HH:mm:ss"_s);
    status_[0]->setText(u"Data: "_s + d);
    status_[1]->setText(u"Godzina: "_s + t);
    status_[2]->setText(u"ROK OBRACHUNKOWY: "_s + QString::number(s.rok));
    status_[3]->setText(s.uzytkownikOpis);
    dataLabel_->setText(u"Data pracy systemu: "_s + d + u" / "_s);
    timeLabel_->setText(t + u"  "_s);
    firmaLabel_->setText(s.firma);
    shopPanel_->setVisible(s.panelSklepu);
    const int id = static_cast<int>(s.system);
    // setChecked does not emit idClicked, so putting the state back here does not call
    // onSystemChosen again.
    if (!radios_[id]->isChecked()) radios_[id]->setChecked(true);
    const bool daily = s.system == base::SystemPracy::Dzien;
    weekdayPanel_->setVisible(daily);
    weekdayPanel_->setText(base::weekdayOf(s.dataPracy).name);
    // The daily standing orders are available only in the daily system, and only if a form is lent
    // for them.
    if (QAction* a = menuActions_.value(u"&Słowniki|Zamówienia stałe|Dzienne"_s))
        a->setEnabled(daily && ui::isLent(u"zamowienia_dzien"_s));
    // The value is set only when it differs, so the course box does not emit valueChanged on every
    // tick.
    if (kurs_->value() != s.kurs) kurs_->setValue(s.kurs);
}

void TForm1::onSystemChosen(int id) {
    base::RunState& s = base::run();
    // The id comes from the radio group (0–2) and is cast to the system of work.
    s.system = static_cast<base::SystemPracy>(id);
    base::DzienTygodnia(s);
    base::ZmienSystemPracy(s);
    odswiez();
}

bool TForm1::rozpocznijPrace() {
    setWindowTitle(caption());
    if (QFile::exists(store::Paths::bin() + u"/tlo.bmp"_s))
        setStyleSheet(u"QMainWindow { background-image: url(%1); }"_s.arg(store::Paths::bin() + u"/tlo.bmp"_s));
    setEnabled(true);
    // Without a window manager (a bare X server) maximising does nothing: take the screen's space.
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
    showMaximized();
    // The progress window lives on the stack and is closed on both the success path and the error
    // path. The host's callbacks capture it by reference, so they are valid only during
    // UruchomSekwencjeStartowa.
    ProgressWindow progress(this);
    progress.show();
    base::StartupHost host;
    host.progress = [&](int v) { progress.set(v); };
    host.ask = [this](const QString& title, const QString& text) { return ui::question(this, text, title); };
    host.setCaption = [&](const QString& c) { progress.caption(c); };
    host.warn = [this](const QString& text) { ui::error(this, text); };
    host.pluginsRead = [this] { SprawdzWtyczki(); };
    try {
        shell::UruchomSekwencjeStartowa(host);
    } catch (const store::DbError& e) {
        progress.close();
        ui::error(this, e.message());
        // A database error ends the start. The login form then closes this window and quits.
        return false;
    }
    progress.close();
    // The login and progress windows are gone: the keys go to this window at once (without a
    // window manager nobody else would give it the focus).
    raise();
    activateWindow();
    odswiez();
    clock_->start();
    return true;
}

void TForm1::zmienFirme() {
    // The clock stops before the database closes, so odswiez does not run while the company is
    // being changed. The login form answers zmianaFirmy by showing itself again.
    clock_->stop();
    store::zamknijbaze();
    hide();
    Q_EMIT zmianaFirmy();
}

void TForm1::keyPressEvent(QKeyEvent* e) {
    // P without Ctrl or Alt (Shift is allowed) toggles the shop panel. Other keys, and P combined
    // with Ctrl or Alt, go on to QMainWindow.
    if (e->key() == Qt::Key_P && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        base::run().panelSklepu = !base::run().panelSklepu;
        odswiez();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
    clock_->stop();
    QMainWindow::closeEvent(e);
    // Closing the main window, whether through "koniec" or the window itself, ends the whole
    // application.
    QApplication::quit();
}
