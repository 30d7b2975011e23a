// TForma100, "Logowanie do systemu:": company, user, password, year and database drive.
#include "shell/forms/login_form.h"

#include "shell/forms/main_window.h"
#include "shell/login.h"
#include "base/run_state.h"
#include "shell/users.h"
#include "base/config.h"
#include "store/errors.h"
#include "store/paths.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForma100::TForma100(TForm1* mainWindow, QWidget* parent) : QDialog(parent), main_(mainWindow) {
    setObjectName(u"TForma100"_s);
    // The window has no frame or system title bar. The brown title label stands in for it, and
    // eventFilter lets the user drag the window by that label.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(u"Logowanie do systemu:"_s);
    setMinimumWidth(460);
    auto* top = new QVBoxLayout(this);

    auto* title = new QLabel(this);
    title->setObjectName(u"tytul"_s);
    title->setStyleSheet(u"QLabel#tytul { background: #7a4a1e; color: white; font-weight: bold; padding: 8px; }"_s);
    // Mouse presses and moves on the title label come to eventFilter, which moves the frameless
    // window.
    title->installEventFilter(this);
    title_ = title;
    top->addWidget(title);

    auto* form = new QFormLayout;
    firmy_ = new QComboBox(this);
    firmy_->setEditable(false);
    nazwa_ = new QLineEdit(this);
    nazwa_->setMaxLength(40);
    // The user name, the password, the drive and the short company name are all forced to upper
    // case, so login compares them in one case.
    ui::upperCase(nazwa_);
    haslo_ = new QLineEdit(this);
    haslo_->setEchoMode(QLineEdit::Password);
    ui::upperCase(haslo_);
    rok_ = new QLineEdit(this);
    rok_->setMaxLength(4);
    // The validator accepts only years 1900–2999. Together with the four-character limit, the
    // field cannot hold more than a four-digit year.
    rok_->setValidator(new QIntValidator(1900, 2999, rok_));
    dysk_ = new QLineEdit(this);
    dysk_->setMaxLength(1);
    ui::upperCase(dysk_);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(rok_);
    yearRow->addWidget(new QLabel(u"Dysk:"_s, this));
    yearRow->addWidget(dysk_);
    form->addRow(u"Firma:"_s, firmy_);
    form->addRow(u"Użytkownik:"_s, nazwa_);
    form->addRow(u"Hasło:"_s, haslo_);
    form->addRow(u"Rok obrachunkowy:"_s, yearRow);
    top->addLayout(form);

    // This panel is shown only on the first run. start() tests its visibility to choose between
    // registering the first company and logging in.
    firstRun_ = new QWidget(this);
    auto* fr = new QHBoxLayout(firstRun_);
    fr->setContentsMargins(0, 0, 0, 0);
    fr->addWidget(new QLabel(u"Twoja skrócona nazwa firmy:"_s, firstRun_));
    skrot_ = new QLineEdit(firstRun_);
    skrot_->setMaxLength(20);
    ui::upperCase(skrot_);
    fr->addWidget(skrot_);
    top->addWidget(firstRun_);

    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(10);
    top->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    auto* startBtn = new QPushButton(u"Start"_s, this);
    startBtn->setDefault(true);
    auto* koniec = new QPushButton(u"Koniec"_s, this);
    // "Koniec" is not an auto-default button, so Enter always presses "Start" rather than
    // quitting.
    koniec->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(startBtn);
    buttons->addWidget(koniec);
    top->addLayout(buttons);
    connect(startBtn, &QPushButton::clicked, this, &TForma100::start);
    connect(koniec, &QPushButton::clicked, this, [] { QApplication::quit(); });

    const QString picture = store::Paths::bin() + u"/logowanie_rogal_2.bmp"_s;
    // The background picture is used only when the file exists in the program's bin folder;
    // otherwise the default look stays.
    if (QFile::exists(picture))
        setStyleSheet(u"TForma100 { background-image: url(%1); }"_s.arg(picture));

    // Every change of company in the main window brings this form back through pokaz.
    connect(main_, &TForm1::zmianaFirmy, this, &TForma100::pokaz);
}

void TForma100::pokaz() {
    // title_ is stored as a QWidget, so it is cast back to the QLabel created in the constructor.
    static_cast<QLabel*>(title_)->setText(QApplication::applicationDisplayName() + QLatin1Char(' '));
    shell::LoginStart st;
    // If preparing the login fails inside ui::guarded, the form is not shown and the main window
    // is left as it was.
    if (!ui::guarded(this, [&] { st = shell::przygotujLogowanie(); })) return;
    dysk_->setText(st.drive);
    if (st.firstRun) ui::warning(this, shell::kFirstRunMessage);
    // The main window stays disabled until a successful login. rozpocznijPrace enables it again.
    main_->setEnabled(false);
    nazwa_->clear();
    haslo_->clear();
    skrot_->clear();
    // The year defaults to the current calendar year on every showing.
    rok_->setText(QString::number(QDate::currentDate().year()));
    firmy_->clear();
    if (!st.firstRun) {
        firstRun_->hide();
        firmy_->addItems(st.firmy);
        // The first company in the list is preselected, so the user usually only types a name and
        // a password.
        firmy_->setCurrentIndex(0);
        show();
        nazwa_->setFocus();
    } else {
        // On the first run, "DEMO" is offered as the short company name and gets the focus.
        skrot_->setText(u"DEMO"_s);
        firstRun_->show();
        show();
        skrot_->setFocus();
    }
    setWindowTitle(u"Rogal....logowanie do systemu:"_s);
    adjustSize();
}

void TForma100::start() {
    const QString drive = dysk_->text().left(1);
    // Text that is not a number gives 0 here, and 0 is passed on as the year.
    const int rok = rok_->text().toInt();
    const auto progress = [this](int v, int max) {
        // A negative maximum is clamped to 0. Events are processed so the bar repaints, while user
        // input is held back during the login.
        progress_->setRange(0, qMax(0, max));
        progress_->setValue(v);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    shell::LoginResult r;
    const bool ran = ui::guarded(this, [&] {
        // The first-run panel takes precedence over F8, and F8 over the normal name-and-password
        // login.
        if (firstRun_->isVisible())
            r = shell::pierwszeUruchomienie(skrot_->text(), drive, rok, progress);
        else if (viaF8_)
            r = shell::zalogujKlawiszemF8(firmy_->currentText(), rok, drive, progress);
        else
            r = shell::zaloguj(firmy_->currentText(), nazwa_->text(), haslo_->text(), rok, drive, progress);
    });
    // The bar is reset whether the login succeeded, failed or threw.
    progress_->reset();
    if (!ran) return;
    if (!r.ok) {
        if (!r.message.isEmpty()) ui::warning(this, r.message);
        if (r.focusShortName) skrot_->setFocus();
        if (r.askPassword) {
            haslo_->clear();
            haslo_->setFocus();
        }
        // After registering a new company the form offers the normal login.
        if (firstRun_->isVisible() && !r.focusShortName) pokaz();
        return;
    }
    hide();
    bool rights = true;
    // The administrator gets an empty rights function, which WczytajUprawnienia treats as every
    // right granted.
    if (!base::run().administrator) {
        try {
            const shell::Rights granted = shell::readRights(base::run().uzytkownik);
            main_->WczytajUprawnienia([granted](const QString& column) {
                const int i = shell::rightIndex(column);
                // A column that rightIndex does not know (index below 0) counts as granted. Any
                // other column is looked up in the user's rights by its index.
                return i < 0 || granted[static_cast<size_t>(i)];
            });
        } catch (const store::DbError& e) {
            ui::error(this, e.message());
            rights = false;
        }
    } else {
        main_->WczytajUprawnienia({});
    }
    // If the rights could not be read, or the start-up sequence failed, the main window is closed
    // and the program ends.
    if (!rights || !main_->rozpocznijPrace()) {
        main_->close();
        QApplication::quit();
    }
}

void TForma100::f8() {
    // F8 always fills in the administrator's name.
    nazwa_->setText(QString::fromLatin1(base::kAdminName));
    bool onlyName = false;
    // When the installation setting f8nazwa is on, F8 only fills the name and leaves the user to
    // type the password.
    ui::guarded(this, [&] { onlyName = base::loadInstallationSettings().f8nazwa; });
    if (onlyName && !firstRun_->isVisible()) {
        haslo_->clear();
        haslo_->setFocus();
        return;
    }
    if (firstRun_->isVisible()) {
        // On the first run, F8 supplies the built-in administrator password and starts the
        // registration at once.
        haslo_->setText(QString::fromLatin1(shell::kAdminPassword));
        start();
        return;
    }
    // The password stays unseen: F8 logs in without it only while the company has no user.
    haslo_->clear();
    // viaF8_ is set only for this one start() call, so a later click on "Start" uses the normal
    // login again.
    viaF8_ = true;
    start();
    viaF8_ = false;
}

void TForma100::keyPressEvent(QKeyEvent* e) {
    // F8 is handled here, before QDialog sees the key.
    if (e->key() == Qt::Key_F8) {
        f8();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The empty override swallows Esc and any other reject, so only "Koniec" ends the program.
void TForma100::reject() {
    // Esc does not close the login form: "Koniec" ends the program.
}

bool TForma100::eventFilter(QObject* o, QEvent* e) {
    if (o == title_) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            // The offset from the window's top-left corner to the cursor is stored on the press.
            // For example, a press at (500,300) on a window at (400,250) stores (100,50).
            if (me->button() == Qt::LeftButton) dragFrom_ = me->globalPosition().toPoint() - frameGeometry().topLeft();
        } else if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            // Moving with the left button held keeps the grab point under the cursor. With the
            // offset (100,50), moving the cursor to (600,320) puts the window at (500,270).
            if (me->buttons() & Qt::LeftButton) move(me->globalPosition().toPoint() - dragFrom_);
        }
    }
    // The events are passed on, so the label still gets its own handling.
    return QDialog::eventFilter(o, e);
}
