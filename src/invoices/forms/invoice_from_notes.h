#pragma once
// TForma129, "Wystawienie Fa-VAT (Sprzedaż)": from the list of approved delivery notes ("F8 -
// Faktura"), an invoice for the current note only or a collective one for the notes of the list's
// filter; the invoice form then opens filled from the notes. With the collective choice the
// window says which filters bind (the payer and the date filter) and lists, before "F6 - Wystaw",
// the notes the invoice will take with their dates, marking those the list did not show.
#include "invoices/invoice.h"
#include "ui/form.h"

#include <QDate>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QRadioButton;
class QTableView;

class TForma129 : public ui::Form {
    Q_OBJECT
public:
    // currentNote: the note under the list's cursor; from/to: the list's date filter (nullopt
    // when it is off); listed: the notes the list shows; onSaved: after the invoice was saved.
    TForma129(QWidget* parent, qint64 currentNote, std::optional<QDate> from, std::optional<QDate> to,
              std::function<void()> onSaved, std::vector<qint64> listed = {});

    QRadioButton* singleOption() const { return single_; }
    QRadioButton* collectiveOption() const { return collective_; }
    QPushButton* runButton() const { return run_; }
    QWidget* invoiceForm() const { return form_; }
    // The collective choice's rule and the notes it takes (shown while it is chosen).
    QLabel* ruleLabel() const { return rule_; }
    QTableView* notesGrid() const { return grid_; }
    const std::vector<invoices::TakenNote>& previewNotes() const { return preview_; }

private:
    void run();
    void showPreview();
    qint64 note_ = 0;
    std::optional<QDate> from_, to_;
    std::function<void()> onSaved_;
    std::vector<qint64> listed_;
    std::vector<invoices::TakenNote> preview_;
    QRadioButton* single_ = nullptr;
    QRadioButton* collective_ = nullptr;
    QLabel* rule_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* run_ = nullptr;
    QPointer<QWidget> form_;
};
