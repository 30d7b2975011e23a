#include "ui/form.h"

#include "store/errors.h"
#include "ui/messages.h"
#include "ui/whole_texts.h"

#include <QAbstractButton>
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
            if (auto* b = qobject_cast<QAbstractButton*>(o); b && !b->isEnabled()) showOnStatusLine(settingHint(b));
        return false;
    }
};

}  // namespace

void setStatusLine(std::function<void(const QString&)> show) { statusLine() = std::move(show); }

void showOnStatusLine(const QString& text) {
    if (statusLine() && !text.isEmpty()) statusLine()(text);
}

QString settingHintText(const QString& setting) { return u"Nieaktywne - włącz w Konfiguracji: "_s + setting; }

void needsSetting(QAbstractButton* button, bool on, const QString& setting) {
    button->setEnabled(on);
    const QString hint = on ? QString() : settingHintText(setting);
    button->setProperty(kSettingHint, hint);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    if (!button->findChild<HintOnPress*>()) button->installEventFilter(new HintOnPress(button));
}

QString settingHint(const QAbstractButton* button) { return button ? button->property(kSettingHint).toString() : QString(); }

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
