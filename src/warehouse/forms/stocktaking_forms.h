#pragma once
// The stock-taking: the start window TForma135, the positions window TForma136 (new or viewed),
// the position window TForma137 and the register TForma138.
#include "ui/document_editor.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"
#include "warehouse/stocktaking.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace warehouse {

// "Inwentaryzacja (Nowy dokument)": the warehouse and the date; F6 opens its positions window (TForma136).
class TForma135 : public ui::EditorForm {
    Q_OBJECT
public:
    explicit TForma135(QWidget* parent);
    QComboBox* magazyn() const { return magazyn_; }
    QDateEdit* data() const { return data_; }

protected:
    bool save() override;

private:
    QComboBox* magazyn_ = nullptr;
    QDateEdit* data_ = nullptr;
};

// "Dodaj / Zmień dane": a new position (the lot box open for raw materials) or the count of an
// existing one (the lot locked). onSaved gets the count, the lot and its balance and returns
// false (after its own message) to keep the window open.
class TForma137 : public ui::EditorForm {
    Q_OBJECT
public:
    using Saved = std::function<bool(TForma137&, const QString& partia, double lotBalance, double count)>;
    TForma137(QWidget* parent, const StocktakingLine& line, bool rawMaterial, bool existing, Saved onSaved);
    void setLot(const QString& partia, double balance);

protected:
    bool save() override;

private:
    StocktakingLine line_;
    Saved onSaved_;
    double lotBalance_ = 0;
    QLabel* lotStan_ = nullptr;
    QLineEdit* partia_ = nullptr;
};

// "Specyfikacja dokumentu inwentaryzacyjnego".
class TForma136 : public ui::DocumentEditor {
    Q_OBJECT
public:
    // A new stock-taking (doc.id < 0) or a saved one shown read-only.
    TForma136(QWidget* parent, Stocktaking doc);
    const Stocktaking& document() const { return doc_; }
    QLineEdit* searchEdit() const { return search_; }
    // F4: the product list of the warehouse's kind, then the position window.
    void chooseProduct();
    TForma137* openPosition(const QString& indeks);
    void print();

protected:
    void addLine() override;
    void changeLine(size_t position) override;
    void deleteLine(size_t position) override;
    bool save() override;
    base::VatTotals documentTotals() const override { return {}; }
    bool hasUnsavedWork() const override { return false; }

private:
    void locateSearch();
    Stocktaking doc_;
    bool viewing_ = false;
    QLineEdit* search_ = nullptr;
};

// "Rejestr inwentaryzacji".
class TForma138 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForma138(QWidget* parent);
    QComboBox* filter() const { return filter_; }
    TForma136* specyfikacja();

private:
    QComboBox* filter_ = nullptr;
};

}  // namespace warehouse
