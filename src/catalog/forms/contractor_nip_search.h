#pragma once
// TForma110, "NIP:": the NIP search of the contractor list.
#include "ui/form.h"

class QLabel;
class QLineEdit;
class TForm2;

class TForma110 : public ui::Form {
    Q_OBJECT
public:
    // Searches the contractors the list shows; the list's current contractor is shown on top.
    explicit TForma110(TForm2* list);

    QLineEdit* nipEdit() const { return nip_; }
    // The lines under "Znaleziono:" (names, postal code and town, street), or the refusal.
    QLabel* foundLabel() const { return found_; }

private:
    void search();
    void chooseFound();
    static QString describe(const QVariant& nazwa1, const QVariant& nazwa2, const QVariant& nazwa3, const QVariant& kod,
                            const QVariant& miasto, const QVariant& ulica);

    TForm2* list_;
    QLineEdit* nip_ = nullptr;
    QLabel* found_ = nullptr;
    bool haveFound_ = false;
};
