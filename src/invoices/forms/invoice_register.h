#pragma once
// TForm17, "Rejestr Faktur Vat:": the saved invoices and corrections with the panel of the current
// document's other data, "Zmień dane" (dates, payment method, transport), F2 print through the
// finalisation, F3 the correction menu TForma128, F5 the document in its form, F9 deletion, F10
// its lines (TForm60) and "Filtry" (TForm55).
#include "invoices/invoice.h"
#include "invoices/money.h"
#include "invoices/register.h"
#include "ui/list_form.h"

#include <QHash>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

class TForm17 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent);

    const invoices::RegisterFilters& filter() const { return filter_; }
    void setFilter(const invoices::RegisterFilters& f);
    // Reads the register again, keeping the current document current when it is still listed.
    void rebuild();
    qint64 currentNumer() const;
    QString currentKorekta() const;
    bool locateDocument(qint64 numer, const QString& korekta);

    // The value shown in the panel for a column (tests).
    QString panelText(const QString& column) const;
    QDateEdit* dateEdit(const QString& column) const { return dates_.value(column); }
    QComboBox* sposobField() const { return sposob_; }
    QComboBox* transportField() const { return transport_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* correctionButton() const { return correction_; }
    QPushButton* linesButton() const { return lines_; }
    QPushButton* filtersButton() const { return filters_; }
    QPushButton* editDataButton() const { return editData_; }
    QPushButton* saveDataButton() const { return saveData_; }
    QPushButton* cancelDataButton() const { return cancelData_; }
    QWidget* openChild() const { return child_; }

protected:
    void onChange() override;
    bool confirmDelete() override;
    void onDelete(const QSqlRecord& rec) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildPanel();
    void showCurrent();
    void setEditing(bool on);
    void saveData();
    void printDocument();
    void openCorrectionMenu();
    void openLines();
    void openFilters();

    invoices::RegisterFilters filter_;
    bool queried_ = false;
    bool editing_ = false;
    QHash<QString, QLineEdit*> values_;
    QHash<QString, QDateEdit*> dates_;
    QComboBox* sposob_ = nullptr;
    QComboBox* transport_ = nullptr;
    QLabel* filterState_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* correction_ = nullptr;
    QPushButton* lines_ = nullptr;
    QPushButton* filters_ = nullptr;
    QPushButton* editData_ = nullptr;
    QPushButton* saveData_ = nullptr;
    QPushButton* cancelData_ = nullptr;
    QPointer<QWidget> child_;
};

// TForm60, "Lista pozycji na dokumencie sprzedaży": the lines of a saved invoice or correction
// with the price each is billed at and its net and gross value, figured as the totals figure them
// (the stored wrt_netto / wrt_brutto are only written by a printout).
class TForm60 : public ui::Form {
    Q_OBJECT
public:
    TForm60(QWidget* parent, qint64 numer, const QString& korekta);
    QTableView* grid() const { return grid_; }
    int rowCount() const;

private:
    struct Row {
        invoices::InvoiceLine line;
        invoices::LineFigures figures;
    };
    std::vector<Row> rows_;
    QTableView* grid_ = nullptr;
};

// TForm55, "Filtrowanie bazy faktur": the register's filters; "F6 - Zapisz" hands them to the
// register, "Wyłącz filtrowanie" clears them.
class TForm55 : public ui::Form {
    Q_OBJECT
public:
    TForm55(QWidget* parent, const invoices::RegisterFilters& current);
    invoices::RegisterFilters filter() const;

    QLineEdit* nrStrField() const { return nrStr_; }
    QLineEdit* contractorField() const { return contractor_; }
    QLineEdit* separatorField() const { return separator_; }
    QGroupBox* datesBox() const { return dates_; }
    QDateEdit* fromField() const { return from_; }
    QDateEdit* toField() const { return to_; }
    QComboBox* kindField() const { return kind_; }
    QComboBox* exportField() const { return export_; }
    QComboBox* paidField() const { return paid_; }

Q_SIGNALS:
    void filterChosen(const invoices::RegisterFilters& f);

private:
    QLineEdit* nrStr_ = nullptr;
    QLineEdit* contractor_ = nullptr;
    QLineEdit* separator_ = nullptr;
    QGroupBox* dates_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* export_ = nullptr;
    QComboBox* paid_ = nullptr;
};
