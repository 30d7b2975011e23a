#pragma once
// TForm18, "Cennik specjalny na wyroby:": one contractor's special prices, found by name, code
// or number (or picked from the contractor list), with add, change, delete, copy and paste of
// the whole list, and the price-list printout.
#include "catalog/contractors.h"
#include "ui/list_form.h"

#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;

class TForm18 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);

    // Shows a contractor's list (what Enter in the field and the contractor list do).
    void showContractor(const catalog::Contractor& k);
    // The number of the contractor shown, 0 for none.
    qint64 contractorNumber() const;

    QLabel* promptLabel() const { return prompt_; }
    QLineEdit* contractorEdit() const { return input_; }
    QPushButton* listButton() const { return lista_; }
    QLabel* numberLabel() const { return numer_; }
    QLabel* nameLabel(int line) const;  // 1..3
    QPushButton* copyButton() const { return copy_; }
    QPushButton* pasteButton() const { return paste_; }
    QPushButton* printButton() const { return print_; }
    // The add/change dialog or the print options open over the list (tests), nullptr when none.
    QWidget* openDialog() const { return dialog_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void lookUp();
    void pickFromList();
    void copyList();
    void pasteList();
    void openPrintOptions();
    void edited(const QString& indeks);
    void updateContractorButtons();

    std::optional<catalog::Contractor> contractor_;
    QLabel* prompt_ = nullptr;
    QLineEdit* input_ = nullptr;
    QPushButton* lista_ = nullptr;
    QLabel* numer_ = nullptr;
    QLabel* nazwa_[3] = {nullptr, nullptr, nullptr};
    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* print_ = nullptr;
    QPointer<QWidget> dialog_;
};
