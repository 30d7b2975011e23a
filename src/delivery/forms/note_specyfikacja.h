#pragma once
// TForm42, "Specyfikacja dowodu dostawy": the lines of a saved delivery note with their totals;
// F4/F5/F9 change them through TForm14, "Dodaj / Zmień ilość na dziennym dowodzie dostawy"
// (refused for a note on an invoice, and for an approved note while approved notes are locked).
// Closing the specyfikacja writes the note's totals again.
#include "delivery/note.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"

#include <QPointer>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {
class VatTotalsPanel;
}

class TForm42 : public ui::ListForm {
    Q_OBJECT
public:
    TForm42(QWidget* parent, qint64 numer);

    qint64 numer() const { return numer_; }
    QLabel* headerLabel(const char* which) const;
    ui::VatTotalsPanel* totalsPanel() const { return totals_; }
    QPushButton* packagingButton() const { return packaging_; }
    QWidget* openChild() const { return child_; }

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    void done(int r) override;

private:
    // The refusal of F4/F5/F9 for the note as it is now; true when the lines may change.
    bool mayChange();
    void edit(std::optional<qint64> rowKey);
    void showHeader();

    qint64 numer_;
    delivery::NoteSettings settings_;
    delivery::NoteHeader header_;
    bool closing_ = false;
    ui::VatTotalsPanel* totals_ = nullptr;
    QPushButton* packaging_ = nullptr;
    QPointer<QWidget> child_;
};

class TForm14 : public ui::EditorForm {
    Q_OBJECT
public:
    // The line with row key `id_w` of the note (its record as the specyfikacja shows it), or a
    // new line when row key is nullopt.
    TForm14(QWidget* parent, qint64 numer, std::optional<qint64> rowKey, const QSqlRecord& line = {});

    bool adding() const { return !rid_.has_value(); }
    // What the product chooser hands over (adding); false refuses a product already on the note.
    bool pickProduct(const QString& indeks);
    QLineEdit* field(const char* which) const;
    QLineEdit* iloscField() const { return ilosc_; }
    QLineEdit* zwrotField() const { return zwrot_; }
    QLineEdit* cenaField() const { return cena_; }
    QCheckBox* odswiezBox() const { return odswiez_; }
    QPushButton* listButton() const { return lista_; }
    // The row key of the line saved (after F6).
    qint64 savedLine() const { return saved_; }

protected:
    bool save() override;

private:
    void openProducts();

    qint64 numer_;
    std::optional<qint64> rid_;
    QString indeks_;
    qint64 saved_ = 0;
    QLineEdit* ilosc_ = nullptr;
    QLineEdit* zwrot_ = nullptr;
    QLineEdit* cena_ = nullptr;
    QWidget* cenaRow_ = nullptr;
    QCheckBox* odswiez_ = nullptr;
    QPushButton* lista_ = nullptr;
};
