#pragma once
// TForm5, "Lista wyrobów": the catalogue of one product kind (or of all kinds, "W") opened from
// the main menu, and the product chooser of the document editors (chooser modes 1-17).
#include "catalog/list_search.h"
#include "ui/list_form.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class TForma101;

class TForm5 : public ui::ListForm {
    Q_OBJECT
public:
    // kind: G, P, S, O, T or W. contractor: the number of the contractor of the document that
    // opened the list (its own codes of the products are shown), 0 for none.
    explicit TForm5(QWidget* parent, QChar kind, qint64 contractor = 0);

    QChar kind() const { return kind_; }
    QComboBox* categoryBox() const { return category_; }
    QLabel* contractorCode() const { return contractorCode_; }
    QLabel* contractorName() const { return contractorName_; }
    QWidget* contractorPanel() const { return contractorPanel_; }
    QPushButton* pictureButton() const { return picture_; }
    QMenu* popupMenu() const { return popup_; }
    // The editor opened by F4/F5 (tests), nullptr when none is open.
    QWidget* openEditor() const;

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    QSqlRecord chosenRecord() const override;
    void chooserChanged() override;

private:
    void applyMode();
    void reloadCategories();
    void rebuildSearch();
    void filterChanged();
    void showContractorCode();
    void showLots();
    void showPicture();
    void edit(bool isNew);

    QChar kind_;
    qint64 contractor_ = 0;
    catalog::SearchField field_ = catalog::SearchField::Kod;
    bool phrase_ = false;
    catalog::ListSearch searchIndex_;
    QLabel* caption_ = nullptr;
    QComboBox* category_ = nullptr;
    QWidget* contractorPanel_ = nullptr;
    QLabel* contractorCode_ = nullptr;
    QLabel* contractorName_ = nullptr;
    QPushButton* picture_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* chooseAction_ = nullptr;
    QPointer<TForma101> pictureWindow_;
    QPointer<QWidget> editor_;
};
