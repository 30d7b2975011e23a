#pragma once
// TForma86, "Receptury ciast": the dough list, as the catalogue (main menu and the recipe list)
// and as the dough chooser of the recipe editor.
#include "ui/list_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForma86 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma86(QWidget* parent);
    // Opens the list as the chooser of the recipe editor (caller); onChosen gets the dough row.
    static TForma86* openChooser(QWidget* caller, ui::ChooserCallback onChosen);

    QLineEdit* searchEdit() const { return search_; }
    QPushButton* recipeLinesButton() const { return recipeLines_; }
    QPushButton* updateButton() const { return update_; }
    QPushButton* recipesButton() const { return recipes_; }
    QLabel* parameter(const char* column) const;

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    void chooserChanged() override;

private:
    void edit(bool isNew);
    void openRecipeLines();
    void updateRecipes();
    void openRecipes();
    void showParameters();
    void reread(qint64 id);

    QLineEdit* search_ = nullptr;
    QPushButton* recipeLines_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* recipes_ = nullptr;
    QList<QLabel*> parameters_;
};
