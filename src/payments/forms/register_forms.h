#pragma once
// The forms of the register of unsettled documents: the register TForma113, the hand-entered
// document TForma144, the settlement TForma116, the advance list TForma143 with its "Rozchód
// Akonto" TForma142, the debt total TForma115 and the explanations TForma141.
#include "payments/register.h"
#include "payments/settlement.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// The register of unsettled documents.
class TForma113 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma113(QWidget* parent);
    void rebuild();
    payments::RegisterFilter filter() const;
    const std::vector<payments::RegisterRow>& shownRows() const { return rows_; }
    QPushButton* settleButton() const { return settle_; }
    QLabel* sumLabel() const { return sum_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& r) override;
    bool confirmDelete() override;

private:
    void buildFilters();
    void resetFilters();
    void showCurrent();
    void openSettlement();
    void print();
    std::optional<payments::RegisterRow> currentRow() const;

    std::vector<payments::RegisterRow> rows_;
    QComboBox* rodzaj_ = nullptr;
    QComboBox* typ_ = nullptr;
    QComboBox* operacja_ = nullptr;
    QComboBox* bank_ = nullptr;
    QCheckBox* byDate_ = nullptr;
    QDateEdit* od_ = nullptr;
    QDateEdit* do_ = nullptr;
    QCheckBox* overdue_ = nullptr;
    QLabel* opisCaption_ = nullptr;
    QLabel* opis_ = nullptr;
    QLabel* sum_ = nullptr;
    QPushButton* settle_ = nullptr;
    bool building_ = false;
};

// "Wprowadzenie / Modyfikacja płatności": a new hand-entered document (id 0) or a change.
class TForma144 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma144(QWidget* parent, std::optional<payments::HandDocument> existing);
    void pickContractor(const QSqlRecord& r);

protected:
    bool save() override;

private:
    payments::HandDocument doc_;
    QLineEdit* indeks_ = nullptr;
    QLineEdit* kod_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QComboBox* rodzaj_ = nullptr;
    QComboBox* sposob_ = nullptr;
    QComboBox* bank_ = nullptr;
    QDateEdit* termin_ = nullptr;
};

// The settlement of a register row.
class TForma116 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma116(QWidget* parent, const payments::RegisterRow& row);
    void setAdvance(double amount);
    const std::optional<payments::SettlementResult>& result() const { return result_; }

protected:
    bool save() override;

private:
    void recompute();
    payments::RegisterRow row_;
    QString typ_;
    QDateEdit* dataW_ = nullptr;
    QDateEdit* dataR_ = nullptr;
    std::optional<payments::SettlementResult> result_;
};

// The advance list. From the main menu (settlement empty) F10 is disabled; from a settlement the
// list starts filtered by the document's contractor code and F10 opens "Rozchód Akonto".
class TForma143 : public ui::ListForm {
    Q_OBJECT
public:
    TForma143(QWidget* parent, const QString& kod = {}, double debt = 0, std::function<void(double)> drawn = {});
    void rebuild();

private:
    void openDraw();
    double debt_ = 0;
    std::function<void(double)> drawn_;
    QPushButton* choose_ = nullptr;
};

// "Rozchód Akonto": the amount to draw, at most the advance balance.
class TForma142 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma142(QWidget* parent, double balance, double debt, std::function<void(double)> drawn);

protected:
    bool save() override;

private:
    double balance_;
    std::function<void(double)> drawn_;
};

// "Podsumowanie:": the debt total of the shown list.
class TForma115 : public ui::Form {
    Q_OBJECT
public:
    TForma115(QWidget* parent, double total);
};

// "Objaśnienia:": what the codes of the register mean.
class TForma141 : public ui::Form {
    Q_OBJECT
public:
    explicit TForma141(QWidget* parent);
};

namespace payments {
void registerRegisterCommands();
}
