#pragma once
// The discrepancy protocol: TForm69 (a new protocol, or a saved one viewed), its position
// window TForm70 and the list TForm72.
#include "ui/document_editor.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"
#include "warehouse/protocol.h"

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace warehouse {

// "F10 - Specyfikacja" of a register that is no chooser: a bar button that F10 clicks (through
// the list's own F10 key, which chooses nothing outside chooser mode).
QPushButton* addSpecyfikacjaButton(ui::ListForm* list, std::function<void()> open);

// "Edycja pozycji w dokumencie": one position; onSaved gets it after F6 passed the checks.
class TForm70 : public ui::EditorForm {
    Q_OBJECT
public:
    TForm70(QWidget* parent, ProtocolLine line, std::function<void(const ProtocolLine&)> onSaved);
    // "Wybierz z listy" of the product: the product list as a chooser.
    void chooseProduct();
    void setProduct(const QString& indeks);
    void setLot(const QString& partia, double stanpartii);
    const ProtocolLine& line() const { return line_; }

protected:
    bool save() override;

private:
    void show(const ProtocolLine& l);
    ProtocolLine line_;
    std::function<void(const ProtocolLine&)> onSaved_;
    QLabel *indeks_ = nullptr, *kod_ = nullptr, *nazwa_ = nullptr, *stanm_ = nullptr, *stanpartii_ = nullptr;
    QLineEdit *ilosc_ = nullptr, *partia_ = nullptr;
    QPushButton* lotButton_ = nullptr;
};

// "Nowy dokument: Protokół rozbieżności". A new protocol is held in memory: the header is
// accepted by F6 first, then positions are added; the last F6 saves it whole.
class TForm69 : public ui::DocumentEditor {
    Q_OBJECT
public:
    // A new protocol (viewed: nullopt) or a saved one shown read-only.
    explicit TForm69(QWidget* parent, std::optional<Protocol> viewed = std::nullopt);
    const Protocol& protocol() const { return p_; }
    bool headerAccepted() const { return headerAccepted_; }
    // Opens TForm70 for a new position (the product list opens over it).
    TForm70* openNewPosition();

protected:
    void addLine() override;
    void changeLine(size_t position) override;
    void deleteLine(size_t position) override;
    bool save() override;
    base::VatTotals documentTotals() const override { return {}; }
    bool hasUnsavedWork() const override { return false; }

private:
    bool acceptHeader();
    Protocol p_;
    bool viewing_ = false;
    bool headerAccepted_ = false;
    QDateEdit* data_ = nullptr;
    QPlainTextEdit* powod_ = nullptr;
    QPushButton* headerSave_ = nullptr;
};

// "Protokół rozbieżności - LISTA": the protocols by number descending; F10 shows one.
class TForm72 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm72(QWidget* parent);
    TForm69* specyfikacja();

private:
    QLabel* powod_ = nullptr;
};

}  // namespace warehouse
