#pragma once
// The transfer of a production order to the production line: TfKomunikator, "Komunikator" (the
// order's products, their batches and ingredients; making, dropping and sending batches);
// TfTransfer, "Trwa transfer danych !!!" (progress and log of the sending); and
// TfListaPozycjiZlecenia, "Lista pozycji zlecenia" (the line's report, deleting a batch and
// receiving the order).
#include "pos_link/line_transfer.h"
#include "ui/form.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace pos_link {
class MemoryGrid;
}

class TfKomunikator : public ui::Form {
    Q_OBJECT
public:
    TfKomunikator(QWidget* parent, qint64 numer);
    const pos_link::Transfer& transfer() const { return t_; }
    pos_link::MemoryGrid* itemsGrid() const { return items_; }
    pos_link::MemoryGrid* batchesGrid() const { return batches_; }
    void przeslij();
    void cofnij();
    void wyslij();
    void odbierz();

private:
    void show_();
    pos_link::Transfer t_;
    pos_link::MemoryGrid* items_ = nullptr;
    pos_link::MemoryGrid* batches_ = nullptr;
    pos_link::MemoryGrid* ingredients_ = nullptr;
};

class TfTransfer : public ui::Form {
    Q_OBJECT
public:
    explicit TfTransfer(QWidget* parent);
    void setPercent(int p);
    void append(const QString& line);
    QPlainTextEdit* log() const { return log_; }

private:
    QProgressBar* bar_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
};

class TfListaPozycjiZlecenia : public ui::Form {
    Q_OBJECT
public:
    TfListaPozycjiZlecenia(QWidget* parent, const production::OrderHeader& order);
    pos_link::MemoryGrid* batchesGrid() const { return batches_; }
    void usun();
    // Returns true when the order was received (the window closes).
    bool zapisz();

private:
    void reload();
    production::OrderHeader order_;
    pos_link::LineReport report_;
    pos_link::MemoryGrid* batches_ = nullptr;
    pos_link::MemoryGrid* usage_ = nullptr;
};
