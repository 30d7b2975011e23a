#pragma once
// TForm77, "Stan magazynowy według numerów partii": the open lots of one product, the lot moved
// most recently first; as a chooser it hands the chosen lot and its balance back to the calling
// form. TForm73, "Stan surowca według numerów partii": the same list for a raw material, without
// a choice.
#include "ui/list_form.h"

#include <functional>
#include <optional>

class QLabel;

namespace warehouse {

// The chosen lot: its number and its balance.
using LotChosen = std::function<void(const QString& partia, double stanpartii)>;

class TForm77 : public ui::ListForm {
    Q_OBJECT
public:
    // stan: the stock shown under "Stan magazynowy:" (the product's, or a document position's);
    // nullopt shows none.
    TForm77(QWidget* parent, const QString& indeks, std::optional<double> stan,
            const QString& title = QStringLiteral("Stan magazynowy według numerów partii"));
    const QString& indeks() const { return indeks_; }
    // Chooser mode: F10, Enter or a double click hands the current lot back and closes the list.
    void setLotChooser(LotChosen onChosen);

private:
    QString indeks_;
};

class TForm73 : public TForm77 {
    Q_OBJECT
public:
    // The raw material's lots under its own stock.
    TForm73(QWidget* parent, const QString& indeks);
};

// Opens the lot list of a product as a chooser, window-modally (the caller is disabled until it
// closes). Returns the list.
TForm77* wybierzPartie(QWidget* parent, const QString& indeks, std::optional<double> stan, LotChosen onChosen);

// "Szczegóły stanów" of a raw material: opens TForm73 window-modally.
void pokazPartieSurowca(QWidget* parent, const QString& indeks);

}  // namespace warehouse
