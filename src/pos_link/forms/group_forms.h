#pragma once
// TfGrupyNovix, "Grupy towarowe systemu Novix": the product groups of the main point-of-sale
// database (browse from the main menu, a chooser from the product link window);
// TfGrupyNovixEdycja, "Grupy Novix - [Dodaj / Zmień dane]": one group.
#include "pos_link/forms/memory_grid.h"
#include "pos_link/pos_products.h"
#include "ui/form.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

class TfGrupyNovix : public ui::Form {
    Q_OBJECT
public:
    // With onChosen, "Wybierz" hands the current group back and closes.
    explicit TfGrupyNovix(QWidget* parent, std::function<void(const pos_link::PosGroup&)> onChosen = {});
    pos_link::MemoryGrid* grid() const { return grid_; }
    const std::vector<pos_link::PosGroup>& groups() const { return groups_; }
    QPushButton* button(const QString& objectName) const;
    // Reads the groups again and puts the cursor on group `id` (the first row when it is gone).
    void reload(qint64 id = 0);

private:
    void edit(bool adding);
    void remove();
    void move(int direction);
    std::optional<pos_link::PosGroup> currentGroup() const;

    pos_link::MemoryGrid* grid_ = nullptr;
    std::vector<pos_link::PosGroup> groups_;
    std::function<void(const pos_link::PosGroup&)> onChosen_;
};

class TfGrupyNovixEdycja : public ui::Form {
    Q_OBJECT
public:
    TfGrupyNovixEdycja(QWidget* parent, const std::optional<pos_link::PosGroup>& group);
    const pos_link::PosGroup& group() const { return g_; }

private:
    void save();
    pos_link::PosGroup g_;
    bool adding_;
    QLineEdit* nadrzedna_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* plik_ = nullptr;
};
