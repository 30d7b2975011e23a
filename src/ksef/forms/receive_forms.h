#pragma once
// The windows of the suppliers' invoices received from KSeF: the inbox "Faktury zakupu z KSeF"
// (fetching with progress, the list with its filters, the invoice shown readably, setting aside)
// and the matching of an invoice's lines to products before the purchase editor opens filled.
#include "ksef/receive_purchase.h"
#include "ui/form.h"
#include "ui/list_form.h"

#include <QPointer>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QTextBrowser;
class TForm25;

namespace ksef::forms {

// "Faktury zakupu z KSeF".
class TfKsefOdebrane : public ui::ListForm {
    Q_OBJECT
public:
    explicit TfKsefOdebrane(QWidget* parent);
    QComboBox* stateFilter() const { return state_; }
    QDateEdit* from() const { return from_; }
    QDateEdit* to() const { return to_; }
    QLineEdit* reason() const { return reason_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* status() const { return status_; }
    void reload();
    // F2 "Pobierz faktury zakupu z KSeF": the synchronisation with its progress.
    void fetch();
    // F3: the current invoice shown as an invoice.
    void preview();
    // F5: the current invoice taken into a purchase (a correction into the purchase's correction).
    void take();
    // F7: the current invoice set aside with the reason typed; F8 brings it back.
    void setAsideCurrent(bool aside);
    // The windows the inbox opened last (tests drive them).
    QPointer<QDialog> lastOpened;

protected:
    void onChange() override { take(); }

private:
    QComboBox* state_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLineEdit* reason_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    bool fetching_ = false;
};

// "Faktura z KSeF": the invoice laid out readably.
class TfKsefPodglad : public ui::Form {
    Q_OBJECT
public:
    TfKsefPodglad(QWidget* parent, const ReceivedInvoice& inv);
    QTextBrowser* view() const { return view_; }

private:
    QTextBrowser* view_ = nullptr;
};

// "Przyjęcie faktury z KSeF do zakupu": the lines with the products they are taken as; F4 chooses
// a product for the current line, F6 opens the purchase editor filled.
class TfKsefDopasowanie : public ui::Form {
    Q_OBJECT
public:
    TfKsefDopasowanie(QWidget* parent, TakeDraft draft, std::function<void()> onSaved);
    QTableWidget* grid() const { return grid_; }
    const TakeDraft& draft() const { return d_; }
    void chooseFor(int row, const QString& indeks);
    // F6: the purchase editor, filled; returns it.
    TForm25* openPurchase();

private:
    void showLines();
    TakeDraft d_;
    std::function<void()> onSaved_;
    QLabel* supplier_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

void registerReceiveCommands();

}  // namespace ksef::forms
