#pragma once
// TForm50, "Edycja pozycji": one contractor's own code and name of a product.
#include "catalog/contractor_codes.h"
#include "ui/editor_form.h"

#include <QPointer>

class QLabel;
class QLineEdit;

class TForm50 : public ui::EditorForm {
    Q_OBJECT
public:
    // For a new row (empty indeks) the product chooser (finished goods) opens at once; closing it
    // without a choice closes the editor too.
    TForm50(QWidget* parent, qint64 contractor, const QString& indeks = {});

    // The product chooser opened for a new row (tests), nullptr when closed.
    QWidget* productChooser() const { return chooser_; }
    QString indeks() const { return indeks_; }
    QLabel* originalCode() const { return tkod_; }
    QLabel* originalName() const { return nazwa_; }
    QLineEdit* codeEdit() const { return nTkod_; }
    QLineEdit* nameEdit() const { return nTnazwa_; }

    // Shows the product with this index and the contractor's current code of it.
    void setProduct(const QString& indeks);

protected:
    bool save() override;

private:
    qint64 contractor_;
    QString indeks_;
    QLabel* tkod_ = nullptr;
    QLabel* nazwa_ = nullptr;
    QLineEdit* nTkod_ = nullptr;
    QLineEdit* nTnazwa_ = nullptr;
    QPointer<QWidget> chooser_;
};
