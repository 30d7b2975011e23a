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

    QPushButton* recipeLines_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* recipes_ = nullptr;
    QList<QLabel*> parameters_;
};
