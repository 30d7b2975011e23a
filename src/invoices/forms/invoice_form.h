#pragma once
// TForm15, "FAKTURA VAT:": the invoice in its modes — new (Ctrl+F of the main window: the
// contractor catalogue at once, then the sale period TForma107), from delivery notes (TForma129),
// existing (F5 of the register) and correction (F3 of the register, the corrected lines "JEST:"
// above the new "WINNO BYĆ:"). The invoice lives in memory (invoices::InvoiceEntry) until F6 stores
// it in one transaction; the finalisation TfFinalVAT then opens for the saved document.
//
// The popup menu of the lines: "Nowy wyrób", "Nowy towar", "Nowe opakowanie", "Pobierz dane z
// dowodów dostaw", "Pobierz dane z zamówień stałych", "Przelicz ceny". The price options "Ceny
// specjalne", "Rabat" and "Zawsze ceny katalogowe" apply at once; a line whose price differs from
// the catalogue price is drawn in red.
#include "invoices/invoice.h"
#include "invoices/invoices.h"
#include "ui/document_editor.h"
#include "ui/editor_form.h"
#include "ui/lent_forms.h"

#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

class TForm15 : public ui::DocumentEditor {
    Q_OBJECT
public:
    TForm15(QWidget* parent, invoices::InvoiceEntry entry);

    // A new invoice by hand: the contractor catalogue opens at once.
    static TForm15* openNew(QWidget* opener);
    // An invoice from delivery notes; the sale period confirms itself and the lines are filled.
    // store::Refusal from the start (a note already invoiced, no date range).
    // `listed`: the notes the list showed (a taken note it did not show is marked).
    static TForm15* openFromNotes(QWidget* opener, qint64 currentNote, bool collective, std::optional<QDate> from,
                                  std::optional<QDate> to, std::vector<qint64> listed = {});
    // A saved invoice or correction from the register; nullptr (after a message) when it is gone.
    static TForm15* openExisting(QWidget* opener, qint64 numer, const QString& korekta);
    // A correction started by TForma128 (its warning, when any, is shown first).
    static TForm15* openCorrection(QWidget* opener, invoices::CorrectionStart start);

    invoices::InvoiceEntry& entry() { return entry_; }
    const invoices::Invoice& invoice() const { return entry_.invoice(); }
    // What F6 stored; nullopt until then.
    const std::optional<invoices::SaveResult>& saved() const { return saved_; }
    // Called once the saved document's finalisation has been opened (TForma129's caller).
    void setOnSaved(std::function<void()> f) { onSaved_ = std::move(f); }

    QLineEdit* headerField(const char* objectName) const;
    QComboBox* seriesField() const { return series_; }
    QComboBox* sposobField() const { return sposob_; }
    QComboBox* transportField() const { return transport_; }
    QRadioButton* priceOption(invoices::PriceOption o) const;
    QLineEdit* discountField() const { return rabat_; }
    QLabel* priceState() const { return priceState_; }
    QLabel* paymentCaption() const { return paidCaption_; }
    QLabel* toPayCaption() const { return toPayCaption_; }
    QLineEdit* paymentField(const char* which) const;  // "wplata_dd", "wplacono", "netto", "podatek", "brutto", "do_zaplaty"
    QTableView* originalGrid() const { return originalGrid_; }
    QPushButton* chooseContractorButton() const { return wybierz_; }
    QPushButton* periodButton() const { return okres_; }
    QPushButton* takenLinesButton() const { return szczegoly_; }
    // The delivery notes the invoice takes, with their dates, those off the list marked.
    QLabel* takenNotesLabel() const { return takenNotes_; }
    QAction* menuAction(const QString& text) const;
    QWidget* openChild() const { return child_; }

    // The contractor pick (what the catalogue hands over), then the sale period.
    void pickBuyer(qint64 numer);
    // The fillings and the price options, as the menu and the radio buttons run them.
    void fillFromNotes();
    void fillFromStandingOrder();
    void choosePriceOption(invoices::PriceOption o);
    void recalculatePrices();
    // The line form TForm16 for a line.
    void openLineForm(size_t position, bool added, QChar kind = QLatin1Char('W'));

protected:
    void addLine() override;
    void changeLine(size_t position) override;
    bool mayDeleteLine(size_t position) override;
    void deleteLine(size_t position) override;
    bool save() override;
    base::VatTotals documentTotals() const override;
    int vatRateSet() const override { return entry_.settings().vvat; }

private:
    void buildHeader();
    void buildMenu();
    void buildPayments();
    void showHeader();
    void showPayments() const;
    void showPriceState();
    void chooseContractor();
    void openPeriod(bool atStart);
    void addProduct(QChar kind);
    void askSpecialPrices(const invoices::PriceApplication& a);
    void openTakenLines();
    void readHeaderFields();
    void afterSaved();

    invoices::InvoiceEntry entry_;
    std::optional<invoices::SaveResult> saved_;
    std::function<void()> onSaved_;
    bool showing_ = false;
    QLineEdit* rabat_ = nullptr;
    QComboBox* series_ = nullptr;
    QLabel* takenNotes_ = nullptr;
    QComboBox* sposob_ = nullptr;
    QComboBox* transport_ = nullptr;
    QRadioButton* special_ = nullptr;
    QRadioButton* discount_ = nullptr;
    QRadioButton* catalogue_ = nullptr;
    QLabel* priceState_ = nullptr;
    QLabel* paidCaption_ = nullptr;
    QLabel* toPayCaption_ = nullptr;
    QLineEdit* info_ = nullptr;
    QLineEdit* info2_ = nullptr;
    QTableView* originalGrid_ = nullptr;
    QPushButton* wybierz_ = nullptr;
    QPushButton* okres_ = nullptr;
    QPushButton* szczegoly_ = nullptr;
    QList<QAction*> menu_;
    QPointer<QWidget> child_;
};

// TForm16, "Zmień dane pozycji na fakturze": the quantity (and for a raw material the lot) of one
// line. F6 hands the change to the invoice, which refuses what it must.
class TForm16 : public ui::EditorForm {
    Q_OBJECT
public:
    TForm16(QWidget* parent, invoices::InvoiceEntry& entry, size_t position);
    size_t position() const { return position_; }
    QPushButton* lotButton() const { return lot_; }

Q_SIGNALS:
    void lineSaved(size_t position);

protected:
    bool save() override;

private:
    void chooseLot();
    invoices::InvoiceEntry& entry_;
    size_t position_;
    QPushButton* lot_ = nullptr;
    double stanpartii_ = 0;
};

// TForm59, "Lista pozycji wczytanych na FaVat z dowodów dostaw:": the delivery-note lines taken
// into the invoice, with the provisional marks of their notes.
class TForm59 : public ui::Form {
    Q_OBJECT
public:
    TForm59(QWidget* parent, const invoices::InvoiceEntry& entry);
    QTableView* grid() const { return grid_; }

private:
    std::vector<invoices::TakenNoteLine> lines_;
    std::vector<QString> marks_;
    std::vector<QString> dates_;
    QTableView* grid_ = nullptr;
};
