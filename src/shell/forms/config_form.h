/*
 * Declares an editor form that builds its controls page by page into a tab widget and keeps them
 * in maps keyed by the column of the configuration row they edit, so the form can reach each
 * control by column name. A printer section has its own grid, fields, and add, save and cancel
 * buttons, all governed by a three-state mode. A second pair of grids holds the polish codes. The
 * public accessors expose these controls for tests.
 */
#pragma once
// TForm21, "Konfiguracja programu": the configuration form of the company database and the installation.
#include "base/config.h"
#include "ui/editor_form.h"

#include <map>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

class TForm21 : public ui::EditorForm {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    // The control that edits a column of the configuration row (tests).
    QWidget* field(const QString& column) const;
    QCheckBox* ddDrukZam() const { return ddDrukZam_; }
    QCheckBox* f8Nazwa() const { return f8nazwa_; }
    QLineEdit* archiwum() const { return archiwum_; }
    QLineEdit* edytor() const { return edytor_; }
    // The course is one-based, so course 1 reads element 0. Course 0 converts to the largest
    // size_t, so at throws std::out_of_range for it, and also for any course past the last label.
    QLabel* shiftLabel(int course) const { return shiftLabels_.at(static_cast<size_t>(course - 1)); }
    QTableWidget* printerGrid() const { return printerGrid_; }
    // std::map::at throws std::out_of_range for a column that has no printer field, instead of
    // inserting a null entry as operator[] would.
    QLineEdit* printerField(const QString& column) const { return printerFields_.at(column); }
    QPushButton* printerAdd() const { return prnAdd_; }
    QPushButton* printerSave() const { return prnSave_; }
    QPushButton* printerCancel() const { return prnCancel_; }
    QTableWidget* polishGrid() const { return polishGrid_; }
    QTableWidget* polishCodeGrid() const { return polishCodeGrid_; }

protected:
    bool save() override;

private:
    // Mode of the printer section, held in prnState_ and changed through setPrinterState.
    enum class PrinterState { Browse, Edit, Insert };

    QWidget* generalPage();
    QWidget* documentsPage();
    QWidget* invoicesPage();
    QWidget* printersPage();
    QWidget* headerPage();
    QWidget* accountsPage();

    QCheckBox* check(const char* column, const QString& caption, QWidget* parent);
    QLineEdit* text(const char* column, QWidget* parent);
    QLineEdit* number(const char* column, QWidget* parent);
    QComboBox* choice(const char* column, const std::vector<std::pair<QString, QString>>& items, QWidget* parent);

    void load();
    void collect();

    void showPrinter(int row);
    void fillPrinterGrid();
    void setPrinterState(PrinterState s);
    void onPrinterEdited();
    void onPrinterAdd();
    void onPrinterSave();
    void onPrinterCancel();

    void fillPolishCodes();
    void takePolishCodes();
    void addPolishCode();

    base::ConfigEdit edit_;
    QTabWidget* pages_ = nullptr;
    // Controls of the configuration row grouped by kind, each map keyed by its column name.
    std::map<QString, QCheckBox*> checks_;
    std::map<QString, QLineEdit*> texts_;
    std::map<QString, QLineEdit*> numbers_;  // whole numbers; offset and stdokres may carry decimals
    std::map<QString, QComboBox*> choices_;  // item data = stored value
    QComboBox* konwersja_ = nullptr;         // list index
    QComboBox* vvat_ = nullptr;              // list index
    QComboBox* sepstand_ = nullptr;
    std::vector<QSpinBox*> shifts_;
    std::vector<QLabel*> shiftLabels_;
    QButtonGroup* indeksTow_ = nullptr;
    QCheckBox* ddDrukZam_ = nullptr;
    QCheckBox* f8nazwa_ = nullptr;
    QLineEdit* archiwum_ = nullptr;
    QLineEdit* edytor_ = nullptr;

    QTableWidget* printerGrid_ = nullptr;
    std::map<QString, QLineEdit*> printerFields_;
    QPushButton* prnAdd_ = nullptr;
    QPushButton* prnSave_ = nullptr;
    QPushButton* prnCancel_ = nullptr;
    PrinterState prnState_ = PrinterState::Browse;
    bool loadingPrinter_ = false;

    QTableWidget* polishGrid_ = nullptr;
    QTableWidget* polishCodeGrid_ = nullptr;
    std::vector<size_t> shownCodes_;  // polishCodes index of each row of the code grid
    // Default-constructed, so it starts as an invalid QVariant.
    QVariant currentPolishId_;
};
