#pragma once
// TForm13, the list of delivery notes in its two modes: "Dzienne dowody dostawy: DO ZATWIERDZENIA "
// (approval, F6) and "Dzienne dowody dostawy: ZATWIERDZONE ", with its filters, the header change
// (F5, TForm68), deletion (F9), the specyfikacja (F10, Enter, double click: TForm42), printing
// (F2 and "Drukuj w ciągu": TForm46), packaging and, for the built-in administrator, "Napraw".
// "F8 - Faktura" of approved notes opens the invoice from notes that the invoices lend. The list
// printouts and the export belong to later work: their buttons are present and disabled.
#include "delivery/note.h"
#include "delivery/notes.h"
#include "ui/list_form.h"

#include <QPointer>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TForm13 : public ui::ListForm {
    Q_OBJECT
public:
    TForm13(QWidget* parent, delivery::ListMode mode);

    delivery::ListMode mode() const { return mode_; }
    // The filters as the fields and the applied date range hold them.
    delivery::NoteListFilter filter() const;
    // The numbers of the listed notes, in list order.
    std::vector<qint64> listedNotes() const;
    qint64 currentNote() const;
    // Reads the list again, keeping the current note current when it is still listed.
    void rebuild();

    QLabel* contractorFilterLabel() const { return kkodLabel_; }
    QLineEdit* kkodFilter() const { return kkod_; }
    QLineEdit* numerFilter() const { return numer_; }
    QLineEdit* trasaFilter() const { return trasa_; }
    QLineEdit* sygnaturaFilter() const { return sygnatura_; }
    QCheckBox* dateBox() const { return dateBox_; }
    QDateEdit* dateFrom() const { return from_; }
    QDateEdit* dateTo() const { return to_; }
    QPushButton* applyDatesButton() const { return applyDates_; }
    QLineEdit* productFilter() const { return tskrot_; }
    QComboBox* invoicedFilter() const { return faktura_; }
    QComboBox* typeFilter() const { return typ_; }
    QPushButton* clearFiltersButton() const { return clear_; }

    QPushButton* approveButton() const { return approve_; }
    QPushButton* invoiceButton() const { return invoice_; }
    QPushButton* specyfikacjaButton() const { return specyfikacja_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* seriesButton() const { return series_; }
    QPushButton* packagingButton() const { return packaging_; }
    QPushButton* repairButton() const { return repair_; }
    // The later list printouts and the export, by caption.
    QPushButton* laterButton(const QString& caption) const;
    // The window opened from the list (tests); nullptr when none.
    QWidget* openChild() const { return child_; }

protected:
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildFilters();
    void buildButtons();
    void clearFilters();
    void openSpecyfikacja();
    void approve();
    void invoice();
    void printNote();
    void printSeries();
    void openPackaging();
    void repair();

    delivery::ListMode mode_;
    delivery::NoteSettings settings_;
    std::vector<ui::ListColumn> columns_;
    std::optional<QDate> appliedFrom_, appliedTo_;
    bool building_ = false;
    bool queried_ = false;
    QLabel* kkodLabel_ = nullptr;
    QLineEdit* kkod_ = nullptr;
    QLineEdit* numer_ = nullptr;
    QLineEdit* trasa_ = nullptr;
    QLineEdit* sygnatura_ = nullptr;
    QCheckBox* dateBox_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QPushButton* applyDates_ = nullptr;
    QLineEdit* tskrot_ = nullptr;
    QComboBox* faktura_ = nullptr;
    QComboBox* typ_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* approve_ = nullptr;
    QPushButton* invoice_ = nullptr;
    QPushButton* specyfikacja_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* series_ = nullptr;
    QPushButton* packaging_ = nullptr;
    QPushButton* repair_ = nullptr;
    QList<QPushButton*> later_;
    QPointer<QWidget> child_;
};
