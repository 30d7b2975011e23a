// TForm82, "Wprowadzone kategorie:": the category chooser of the product editors.
#include "catalog/forms/category_list.h"

#include "catalog/products.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm82::TForm82(QWidget* parent) : ui::Form(parent, u"Kategorie"_s) {
    setObjectName(u"TForm82"_s);
    auto* label = new QLabel(u"Wprowadzone kategorie:"_s, this);
    list_ = new QListWidget(this);
    list_->setObjectName(u"kategorie"_s);
    list_->addItems(catalog::categories());
    // The first category is preselected, so Enter or Wybierz chooses at once without any click.
    if (list_->count() > 0) list_->setCurrentRow(0);
    label->setBuddy(list_);
    body()->addWidget(label);
    body()->addWidget(list_);
    // The button has no shortcut of its own; Return and Enter reach choose() through
    // keyPressEvent.
    addKeyButton(u"&Wybierz"_s, {}, [this] { choose(); });
    addKeyButton(u"&Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    resize(360, 420);
    list_->setFocus();
}

// Nothing happens without a current item. The text is read before accept(), and chosen is emitted
// after the dialog has been accepted.
void TForm82::choose() {
    if (!list_->currentItem()) return;
    const QString k = list_->currentItem()->text();
    accept();
    Q_EMIT chosen(k);
}

// Return and Enter are taken here and choose the current category. Every other key goes on to
// ui::Form.
void TForm82::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose();
        e->accept();
        return;
    }
    ui::Form::keyPressEvent(e);
}
