#pragma once
// TForm11, "Wprowadzanie nowego dowodu dziennej dostawy:": a new delivery note typed by hand, or
// made from a contractor's standing order ("Zrób DD" of the order screen). The note lives in
// memory (delivery::NoteEntry) until F6 stores it in one transaction; the finalisation TForm46
// then opens for the new note.
#include "delivery/note.h"
#include "orders/standing_orders.h"
#include "ui/document_editor.h"

#include <QPointer>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

class TForm12;

class TForm11 : public ui::DocumentEditor {
    Q_OBJECT
public:
    // The from-order mode: the contractor of the order, the route of the current course (0 when
    // routes are not in use), the order set whose rows the note marks, and what to do once the
    // note is saved (the order screen is rebuilt).
    struct FromOrder {
        qint64 contractor = 0;
        int route = 0;
        orders::OrderSet set;
        std::function<void(qint64 contractor)> saved;
    };

    explicit TForm11(QWidget* parent, std::optional<FromOrder> fromOrder = std::nullopt);

    // Opens the form window-modally over the opener and starts the entry: the contractor chooser at
    // once, or in from-order mode the order's contractor picked and its order fetched.
    static TForm11* open(QWidget* opener, std::optional<FromOrder> fromOrder = std::nullopt);

    delivery::NoteEntry& entry() { return entry_; }
    const delivery::Note& note() const { return entry_.note(); }
    // The number of the saved note; 0 until F6 saved it.
    qint64 savedNumber() const { return saved_; }

    QComboBox* typField() const { return typ_; }
    QLineEdit* trasaField() const { return trasa_; }
    QLineEdit* contractorField(const char* which) const;
    QPushButton* chooseContractorButton() const { return wybierz_; }
    QPushButton* fetchOrderButton() const { return pobierz_; }
    QPushButton* packagingButton() const { return opakowania_; }
    QPushButton* priceButton() const { return cena_; }
    // The chooser, line form or other window opened from here (tests); nullptr when none.
    QWidget* openChild() const { return child_; }

    // The contractor pick (what the chooser hands over).
    void pickContractor(qint64 numer);
    // "pobierz z Zam. Stałych" (the order table in use, or the order's set in from-order mode).
    void fetchOrder();

protected:
    void addLine() override;
    void changeLine(size_t position) override;
    void deleteLine(size_t position) override;
    bool save() override;
    base::VatTotals documentTotals() const override;
    int vatRateSet() const override { return entry_.settings().vvat; }

private:
    void start();
    void chooseContractor();
    void openLineForm(std::optional<size_t> position);
    void changePrice();
    void openPackaging();
    void showContractor();

    delivery::NoteEntry entry_;
    std::optional<FromOrder> fromOrder_;
    qint64 saved_ = 0;
    QComboBox* typ_ = nullptr;
    QLineEdit* trasa_ = nullptr;
    QWidget* trasaBox_ = nullptr;
    QPushButton* wybierz_ = nullptr;
    QPushButton* pobierz_ = nullptr;
    QPushButton* opakowania_ = nullptr;
    QPushButton* cena_ = nullptr;
    QPointer<QWidget> child_;
};
