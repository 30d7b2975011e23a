#include "ui/form.h"

#include "store/errors.h"
#include "ui/messages.h"
#include "ui/whole_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

constexpr char kSettingHint[] = "rogalSettingHint";
constexpr char kHintFilter[] = "rogalSettingHintFilter";

std::function<void(const QString&)>& statusLine() {
    static std::function<void(const QString&)> show;
    return show;
}

// Shows a disabled button's hint when it is clicked (a disabled button gets no click, but the
// mouse press reaches this filter).
class HintOnPress : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress)
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isEnabled()) showOnStatusLine(settingHint(w));
        return false;
    }
};

}  // namespace

void setStatusLine(std::function<void(const QString&)> show) { statusLine() = std::move(show); }

void showOnStatusLine(const QString& text) {
    if (statusLine() && !text.isEmpty()) statusLine()(text);
}

QString settingHintText(const QString& setting) { return u"Nieaktywne - włącz w Konfiguracji: "_s + setting; }

void needsSetting(QWidget* button, bool on, const QString& setting) {
    button->setEnabled(on);
    const QString hint = on ? QString() : settingHintText(setting);
    button->setProperty(kSettingHint, hint);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    // Once per control (a combo box has children of its own, so the mark is a property).
    if (!button->property(kHintFilter).toBool()) {
        button->setProperty(kHintFilter, true);
        button->installEventFilter(new HintOnPress(button));
    }
}

QString settingHint(const QWidget* control) { return control ? control->property(kSettingHint).toString() : QString(); }

void bindKey(QWidget* window, QAbstractButton* button, const QKeySequence& key) {
    auto* sc = new QShortcut(key, window);
    sc->setContext(Qt::WindowShortcut);
    QObject::connect(sc, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible()) button->click();
        else if (button->isVisible()) showOnStatusLine(settingHint(button));
    });
}

bool guarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const store::Refusal& r) {
        showRefusal(parent, r);
        return false;
    } catch (const store::DbError& e) {
        showException(parent, e);
        return false;
    }
}

namespace {

class FocusReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || e->spontaneous() || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop: return false;  // menus and tips hand the keys back themselves
        default: break;
        }
        if (e->type() == QEvent::Show)
            opened(w);
        else
            closed(w);
        return false;
    }

private:
    struct Opener {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;  // the field the cursor was in when the child opened
    };

    void opened(QWidget* child) {
        if (openers_.contains(child)) return;
        QWidget* opener = child->parentWidget() ? child->parentWidget()->window() : QApplication::activeWindow();
        if (!opener || opener == child) return;
        openers_.insert(child, Opener{opener, opener->focusWidget()});
        connect(child, &QObject::destroyed, this, &FocusReturn::forget, Qt::UniqueConnection);
    }

    void closed(QWidget* child) {
        const auto it = openers_.find(child);
        if (it == openers_.end()) return;
        const Opener o = it.value();
        openers_.erase(it);
        if (!o.window) return;
        // After the child has gone and whatever its closing started has run.
        QTimer::singleShot(0, o.window.data(), [o] { giveBack(o); });
    }

    static void giveBack(const Opener& o) {
        QWidget* opener = o.window;
        if (!opener || !opener->isVisible()) return;
        // A window opened meanwhile (a printout after a save, a question) keeps the keys.
        if (QWidget* active = QApplication::activeWindow(); active && active != opener && active->isVisible()) return;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != opener && modal->isVisible()) return;
        opener->raise();
        opener->activateWindow();
        QWidget* field = opener->focusWidget();
        const auto usable = [opener](const QWidget* f) {
            return f && f->window() == opener && f->isVisible() && f->isEnabled() && f->focusPolicy() != Qt::NoFocus;
        };
        if (!usable(field)) field = o.focus;
        if (usable(field)) field->setFocus(Qt::ActiveWindowFocusReason);
    }

    void forget(QObject* child) { openers_.remove(child); }

    QHash<QObject*, Opener> openers_;
};

// When a window opened over another closes - a list, an editor, a chooser, a print preview, a
// message box, a file or printer dialog - the window that opened it becomes the active window
// again with the cursor in its field (the one it was in, or the one the program has put it in
// since), so its keys work at once without a click. Installed once for the application by the
// first form; installing it again does nothing.
void returnFocusToOpeners() {
    static QPointer<FocusReturn> installed;
    if (installed || !QCoreApplication::instance()) return;
    installed = new FocusReturn(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

}  // namespace

QSize largestWindowSize(const QWidget* window) {
    QSize largest(kLargestWindowWidth, kLargestWindowHeight);
    const QScreen* screen = window->screen();
    if (!screen) return largest;
    // A frame the window manager has not drawn yet counts as the usual title bar and border.
    const QRect avail = screen->availableGeometry();
    const int frameW = std::max(window->frameGeometry().width() - window->width(), 16);
    const int frameH = std::max(window->frameGeometry().height() - window->height(), 38);
    return largest.boundedTo(QSize(avail.width() - frameW, avail.height() - frameH));
}

void fitToScreen(QWidget* window) {
    const QSize largest = largestWindowSize(window);
    const QSize fitted = window->size().boundedTo(largest);
    if (fitted != window->size()) window->resize(fitted);
}

Form::Form(QWidget* parent, const QString& title) : QDialog(parent) {
    keepHeadingsWholeEverywhere();
    returnFocusToOpeners();
    if (!title.isEmpty()) setWindowTitle(title);
    auto* top = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    keyBar_ = new QHBoxLayout;
    top->addLayout(body_, 1);
    top->addLayout(keyBar_);
}

QPushButton* Form::addKeyButton(const QString& caption, const QKeySequence& key, std::function<void()> action) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    keyBar_->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] { guarded(this, action); });
    if (!key.isEmpty()) {
        bindKey(this, b, key);
        keys_.append({key, b});
    }
    return b;
}

QPushButton* Form::addBarButton(const QString& caption, const QString& objectName, std::function<void()> action,
                               const QKeySequence& key, QPushButton* before) {
    QPushButton* b = addKeyButton(caption, key, std::move(action));
    b->setObjectName(objectName);
    if (!before) before = keyButton(QKeySequence(Qt::Key_Escape));
    if (before && before != b) {
        keyBar_->removeWidget(b);
        keyBar_->insertWidget(keyBar_->indexOf(before), b);
    }
    return b;
}

QPushButton* Form::keyButton(const QKeySequence& key) const {
    for (const auto& [k, b] : keys_)
        if (k == key) return b;
    return nullptr;
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // The layout works out its size before the first show; a window asked for more than
        // the screen gives is shrunk before it is placed.
        if (!testAttribute(Qt::WA_Resized)) adjustSize();
        fitTitle(this);
        fitToScreen(this);
    }
    QDialog::setVisible(visible);
}

void Form::keyPressEvent(QKeyEvent* e) {
    // Esc acts through its button when the form has one (so a hidden "Esc - Powrót" does nothing).
    if (e->key() == Qt::Key_Escape && keyButton(QKeySequence(Qt::Key_Escape))) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QDialog* openModal(QDialog* form) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    form->show();
    return form;
}

}  // namespace ui
