#pragma once
// The link of a product and of an own point of sale to the point-of-sale system:
// TfTowaryNovix, "Powiązanie pozycji z systemem kasowym Novix" (group, VAT letter, PLU/EAN, the
// points to send to); TfTowaryNovixII (same caption), sending the product to the ticked points
// with a log; TfKontrahentNovix, "Powiązanie z systemem kasowym Novix", the connection settings
// of an own point of sale.
#include "catalog/contractors.h"
#include "pos_link/pos_products.h"
#include "ui/form.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfTowaryNovix : public ui::Form {
    Q_OBJECT
public:
    TfTowaryNovix(QWidget* parent, const QString& indeks);
    QComboBox* vatBox() const { return vat_; }
    QLineEdit* groupField() const { return grupa_; }
    QLineEdit* eanField() const { return ean_; }
    void setGroup(const pos_link::PosGroup& g);

private:
    bool store();
    void bind();
    void chooseGroup();
    void choosePoint();

    pos_link::ProductLink link_;
    qint64 point_ = 0;
    QLineEdit* grupa_ = nullptr;
    QComboBox* vat_ = nullptr;
    QLineEdit* ean_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* one_ = nullptr;
    QPushButton* pointList_ = nullptr;
    QLineEdit* pointName_ = nullptr;
};

class TfTowaryNovixII : public ui::Form {
    Q_OBJECT
public:
    TfTowaryNovixII(QWidget* parent, const pos_link::PosProductRecord& product, std::vector<pos_link::PosPoint> points);
    QListWidget* pointList() const { return list_; }
    QPlainTextEdit* log() const { return log_; }
    void start();

private:
    pos_link::PosProductRecord product_;
    std::vector<pos_link::PosPoint> points_;
    QListWidget* list_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
};

class TfKontrahentNovix : public ui::Form {
    Q_OBJECT
public:
    TfKontrahentNovix(QWidget* parent, const catalog::PosConnection& c, std::function<void(const catalog::PosConnection&)> onSaved);
    catalog::PosConnection settings() const;

private:
    void enableFields();
    QRadioButton* odbc_ = nullptr;
    QRadioButton* direct_ = nullptr;
    QRadioButton* nt_ = nullptr;
    QRadioButton* server_ = nullptr;
    QLineEdit* dsn_ = nullptr;
    QLineEdit* serwer_ = nullptr;
    QLineEdit* baza_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* pass_ = nullptr;
    std::function<void(const catalog::PosConnection&)> onSaved_;
};
