#pragma once
// TForma101, "Zdjęcie wyrobu": the picture of the product under the product list's cursor.
#include <QDialog>
#include <QPixmap>

class QLabel;

class TForma101 : public QDialog {
    Q_OBJECT
public:
    explicit TForma101(QWidget* parent = nullptr);
    // Shows the picture file; hides the image when the file is missing or not a picture.
    void showFile(const QString& path);
    bool hasImage() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void scale();
    QLabel* image_ = nullptr;
    QPixmap pixmap_;
};
