#pragma once
// TForm49, "Specyfikacja kodowania wyrobów gotowych": the contractor's own codes and names of
// products ("Kontrahenci -> Wyroby").
#include "catalog/contractor_codes.h"
#include "ui/list_form.h"

#include <QPointer>

class QLabel;
class QLineEdit;

class TForm49 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm49(QWidget* parent);

    QLineEdit* contractorEdit() const { return contractorEdit_; }
    QLabel* promptLabel() const { return prompt_; }
    QLabel* contractorLabel() const { return contractorLabel_; }
    QPushButton* listButton() const { return list_; }
    qint64 contractor() const { return contractor_; }
    // The editor opened by F4/F5 (tests), nullptr when none is open.
    QWidget* openEditor() const { return editor_; }

    // Works on this contractor's codes from now on.
    void setContractor(const catalog::Contractor& k);

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void lookUp();
    void edit(bool isNew);

    catalog::SearchField field_ = catalog::SearchField::Kod;
    qint64 contractor_ = 0;
    QLabel* prompt_ = nullptr;
    QLineEdit* contractorEdit_ = nullptr;
    QPushButton* list_ = nullptr;
    QLabel* contractorLabel_ = nullptr;
    QPointer<QWidget> editor_;
};
