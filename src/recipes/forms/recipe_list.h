#pragma once
// TForm7, "Katalog receptur": the recipe list in its four modes: 0 the catalogue, 1 assigning a
// recipe to the finished good being edited, 2 choosing a recipe for the recipe printout, 3
// assigning a recipe to the semi-product being edited.
#include "ui/list_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TForm7 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent);

    // Opens mode 2 over the main window: the chosen recipe opens the recipe printout TForma95.
    static TForm7* openForPrintout(QWidget* mainWindow);

    QPushButton* copyButton() const { return copy_; }
    QPushButton* doughsButton() const { return doughs_; }
    QPushButton* recipeLinesButton() const { return recipeLines_; }
    QWidget* detailsPanel() const { return details_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    void chooserChanged() override;

private:
    void edit(bool isNew);
    void copyRecipe();
    void openDoughs();
    void openRecipeLines();
    void showDetails();
    void activated();

    QPushButton* copy_ = nullptr;
    QPushButton* doughs_ = nullptr;
    QPushButton* recipeLines_ = nullptr;
    QWidget* details_ = nullptr;
    QLabel* opis_ = nullptr;
    QLabel* ciasto_ = nullptr;
    QLabel* gatunek_ = nullptr;
    QLabel* czasWyp1_ = nullptr;
    QLabel* temWyp1_ = nullptr;
    QLabel* czasWyp2_ = nullptr;
    QLabel* temWyp2_ = nullptr;
    QLabel* para_ = nullptr;
};
