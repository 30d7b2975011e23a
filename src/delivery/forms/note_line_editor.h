#pragma once
// TForm12, "Dodaj / Zmień pozycję na dziennym dowodzie dostawy": a line of the note being entered
// (in memory). Adding opens the product chooser at once; after F6 the note's form opens the line
// form again for the next line. TfDDZmianaCenyPozycji ("F8 - CENA"): the net price of a line.
#include "delivery/note.h"
#include "ui/editor_form.h"

#include <QPointer>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

class TForm12 : public ui::EditorForm {
    Q_OBJECT
public:
    // position: the line to change; nullopt adds a line.
    TForm12(QWidget* parent, delivery::NoteEntry& entry, std::optional<size_t> position);

    // Adding: opens the product chooser (a product already on the note is refused there).
    void start();
    bool adding() const { return !position_.has_value(); }
    // The chosen product (what the chooser hands over).
    bool pickProduct(const QString& indeks);

    QLineEdit* iloscField() const { return ilosc_; }
    QLineEdit* zwrotField() const { return zwrot_; }
    QCheckBox* odswiezBox() const { return odswiez_; }
    QLineEdit* productField(const char* which) const;
    QLabel* dotychczasLabel() const { return dotychczas_; }
    QWidget* openChooser() const { return chooser_; }

Q_SIGNALS:
    // F6 stored the line at this position (adding: a new line).
    void lineSaved(size_t position, bool added);

protected:
    bool save() override;

private:
    void openProducts();
    void showProduct();

    delivery::NoteEntry& entry_;
    std::optional<size_t> position_;
    std::optional<delivery::ProductForNote> product_;
    QLineEdit* ilosc_ = nullptr;
    QLineEdit* zwrot_ = nullptr;
    QCheckBox* odswiez_ = nullptr;
    QLabel* dotychczas_ = nullptr;
    QPushButton* lista_ = nullptr;
    QPointer<QWidget> chooser_;
};

class TfDDZmianaCenyPozycji : public ui::EditorForm {
    Q_OBJECT
public:
    TfDDZmianaCenyPozycji(QWidget* parent, delivery::NoteEntry& entry, size_t position);
    QLineEdit* cenaField() const { return cena_; }

Q_SIGNALS:
    void priceChanged(size_t position);

protected:
    bool save() override;

private:
    delivery::NoteEntry& entry_;
    size_t position_;
    QLineEdit* cena_ = nullptr;
};
