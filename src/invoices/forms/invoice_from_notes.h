#pragma once
// TForma129, "Wystawienie Fa-VAT (Sprzedaż)": from the list of approved delivery notes ("F8 -
// Faktura"), an invoice for the current note only or a collective one for the notes of the list's
// filter; the invoice form then opens filled from the notes.
#include "ui/form.h"

#include <QDate>
#include <QPointer>
#include <functional>
#include <optional>

class QRadioButton;

class TForma129 : public ui::Form {
    Q_OBJECT
public:
    // currentNote: the note under the list's cursor; from/to: the list's date filter (nullopt
    // when it is off); onSaved: after the invoice was saved.
    TForma129(QWidget* parent, qint64 currentNote, std::optional<QDate> from, std::optional<QDate> to,
              std::function<void()> onSaved);

    QRadioButton* singleOption() const { return single_; }
    QRadioButton* collectiveOption() const { return collective_; }
    QPushButton* runButton() const { return run_; }
    QWidget* invoiceForm() const { return form_; }

private:
    void run();
    qint64 note_ = 0;
    std::optional<QDate> from_, to_;
    std::function<void()> onSaved_;
    QRadioButton* single_ = nullptr;
    QRadioButton* collective_ = nullptr;
    QPushButton* run_ = nullptr;
    QPointer<QWidget> form_;
};
