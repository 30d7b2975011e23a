#pragma once
// The common part of the three product editors (TForm6 finished goods, TForma92 semi-products,
// TForm85 raw materials, packaging and goods): the heading of the kind, the index, name, code,
// PKWiU, category, unit, VAT rate, unit conversion and stock control fields bound to the columns
// of `towary`, each limited to its column's width; saving through catalog::saveProduct with the
// refusals shown and their field focused.
#include "catalog/products.h"
#include "ui/editor_form.h"
#include "ui/lent_forms.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace catalog {

class ProductEditor : public ui::EditorForm {
    Q_OBJECT
public:
    ProductEditor(QWidget* parent, const Product& p);

    // The index saved (the list puts its cursor there); empty before a save.
    QString savedIndeks() const { return saved_; }
    const Product& product() const { return p_; }
    QComboBox* vatBox() const { return vat_; }
    QComboBox* stockControlBox() const { return stany_; }
    // The product as the fields hold it now.
    Product current() const;

protected:
    bool save() override;
    // Adds what a concrete editor holds outside the bound fields (radio buttons).
    virtual void collect(Product&) const {}
    virtual bool assignShopPricesOnSave() const { return false; }
    // Writes the checked product (a Refusal is shown by save()); an editor that keeps more beside the
    // row writes it here, in the same transaction. Returns the index.
    virtual QString saveRow(Product& p) { return saveProduct(p, assignShopPricesOnSave()); }

    QLabel* heading() const { return heading_; }
    // The common fields, laid out by this base.
    QWidget* commonFields() const { return common_; }
    // The unit conversion box; with the example line of a finished good.
    QGroupBox* unitBox(bool example);

    // Fields bound to the columns of `towary`, showing the product's values.
    QLineEdit* textField(const char* column, bool readOnly = false);
    // A number field; shown with minDecimals to the column's decimals.
    QLineEdit* numberField(const char* column, int minDecimals = 0, bool negative = false, bool readOnly = false);

    QString vatText() const;
    QChar kind() const { return kind_; }

    // A small button beside a field ("...", "<<").
    QPushButton* sideButton(const QString& caption, const char* name);
    // Label and field(s) in a grid row.
    static void row(QGridLayout* g, int r, const QString& label, QWidget* field, QWidget* extra = nullptr);

    Product p_;
    // Written with the product in its save transaction (what a lent form handed back).
    ui::SaveWith saveWith_;

private:
    void buildCommon();
    void choosePkwiu();
    void chooseCategory();

    QChar kind_;
    QString saved_;
    QLabel* heading_ = nullptr;
    QWidget* common_ = nullptr;
    QComboBox* vat_ = nullptr;
    QComboBox* stany_ = nullptr;
};

// The editor of the product's kind over the parent (not yet shown).
ProductEditor* createProductEditor(QWidget* parent, const Product& p);

}  // namespace catalog
