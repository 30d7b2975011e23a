// TForm82, "Wprowadzone kategorie:": the category chooser of the product editors.
#include "catalog/forms/category_list.h"

#include "catalog/products.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TForm82::TForm82(QWidget* parent) : ui::Form(parent, QStringLiteral("Kategorie")) {
    setObjectName(QStringLiteral("TForm82"));
    auto* label = new QLabel(QStringLiteral("Wprowadzone kategorie:"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("kategorie"));
    list_->addItems(catalog::categories());
    if (list_->count() > 0) list_->setCurrentRow(0);
    label->setBuddy(list_);
    body()->addWidget(label);
    body()->addWidget(list_);
    addKeyButton(QStringLiteral("&Wybierz"), {}, [this] { choose(); });
    addKeyButton(QStringLiteral("&Powrót"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    resize(360, 420);
    list_->setFocus();
}

void TForm82::choose() {
    if (!list_->currentItem()) return;
    const QString k = list_->currentItem()->text();
    accept();
    Q_EMIT chosen(k);
}

void TForm82::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose();
        e->accept();
        return;
    }
    ui::Form::keyPressEvent(e);
}
