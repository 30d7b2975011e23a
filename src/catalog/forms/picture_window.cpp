// TForma101, "Zdjęcie wyrobu": the picture of the product under the product list's cursor.
#include "catalog/forms/picture_window.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForma101::TForma101(QWidget* parent) : QDialog(parent) {
    setObjectName(u"TForma101"_s);
    setWindowTitle(u"Zdjęcie wyrobu"_s);
    image_ = new QLabel(this);
    image_->setAlignment(Qt::AlignCenter);
    image_->setMinimumSize(200, 150);
    auto* l = new QVBoxLayout(this);
    l->addWidget(image_);
    resize(480, 360);
}

void TForma101::showFile(const QString& path) {
    // The old picture is dropped first, so a missing, blank or unreadable path leaves nothing
    // shown. A failed load leaves the pixmap null.
    pixmap_ = QPixmap();
    if (!path.trimmed().isEmpty() && QFileInfo::exists(path)) pixmap_.load(path);
    image_->setVisible(!pixmap_.isNull());
    scale();
}

// Needs both a loaded picture and the label not hidden. isVisibleTo answers even before the dialog
// itself is shown.
bool TForma101::hasImage() const { return !pixmap_.isNull() && image_->isVisibleTo(this); }

void TForma101::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Each resize rescales from the full-size pixmap_, not from the last scaled copy, so repeated
    // resizing keeps the quality.
    scale();
}

void TForma101::scale() {
    if (pixmap_.isNull()) {
        image_->clear();
        return;
    }
    image_->setPixmap(pixmap_.scaled(image_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
