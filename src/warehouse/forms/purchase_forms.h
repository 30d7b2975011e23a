#pragma once
// The purchase windows: the editor TForm25 with its position editor TForm26, the register
// TForm27, the correction TfKZakup with TfKorektaPozycji and TfZapisZK, and the summary by
// supplier TfZakup1.
#include "ui/form.h"
#include "warehouse/purchase.h"

#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// "Zmień dane na pozycji:": one position; F6 checks it and computes its money.
class TForm26 : public ui::Form {
    Q_OBJECT
public:
    TForm26(QWidget* parent, const warehouse::PurchaseLine& line, bool lotBox, bool posted, bool costName);
    const warehouse::PurchaseLine& line() const { return line_; }
    QLineEdit* field(const QString& name) const;
    bool accepted() const { return accepted_; }
    void zapisz();

private:
    warehouse::PurchaseLine line_;
    bool lotBox_;
    bool accepted_ = false;
    QLineEdit *nazwa_, *ilosc_, *cena_, *vat_, *partia_, *opakowanie_;
    QLineEdit* dataw_;  // DD-MM-RRRR typed digit by digit; may stay empty (no expiry)
};

// "Dokument zakupu:": the header accepted by the first F6, then positions or the summary grid.
class TForm25 : public ui::Form {
    Q_OBJECT
public:
    // A new document, or the stored document `pozycjaR` with its header already accepted.
    explicit TForm25(QWidget* parent, qint64 pozycjaR = 0, std::function<void()> onSaved = {});
    // A new document filled elsewhere (a supplier's e-invoice), its header accepted; F6 saves it
    // through `save` (which may refuse with store::Refusal) instead of the plain save.
    TForm25(QWidget* parent, const warehouse::Purchase& filled, std::function<void(warehouse::Purchase&)> save,
            std::function<void()> onSaved = {});
    warehouse::Purchase& purchase() { return p_; }
    bool headerAccepted() const { return accepted_; }
    QTableWidget* grid() const { return grid_; }
    QTableWidget* summaryGrid() const { return summary_; }
    QLineEdit* numerEdit() const { return numer_; }
    QLineEdit* paidEdit() const { return paid_; }
    // Takes a supplier row of kontrah (the contractor chooser's record).
    void takeSupplier(const QSqlRecord& k);
    void setType(int typDok);
    // F6: accepts the header the first time, saves afterwards. True when saved.
    bool f6();
    // F4 with a chosen product (or cost) row; F5 on the current position; F9.
    void addFrom(const QSqlRecord& r);
    void changeCurrent();
    void deleteCurrent();
    // Shown for every position editor the form opens (tests answer it instead of the user).
    static std::function<void(TForm26*)>& positionHook();

private:
    void showLot();
    void acceptHeader();
    void save();
    void readHeader();
    void showLines();
    void showTotals();
    void openChooser();
    void editLine(warehouse::PurchaseLine l, bool isAdd);
    warehouse::SummaryNets summaryNets() const;

    warehouse::Purchase p_;
    bool accepted_ = false;
    std::function<void()> onSaved_;
    std::function<void(warehouse::Purchase&)> save_;
    QLabel *supplier_, *pozycja_, *dataR_, *typ_, *netto_, *podatek_, *brutto_, *lot_;
    QLineEdit *numer_, *paid_;
    QDateEdit *dataW_, *termin_;
    QComboBox* sposob_;
    QRadioButton *szczegolowo_, *sumarycznie_;
    QTableWidget *grid_, *summary_;
};

// "Lista wprowadzonych dokumentów zakupu".
class TForm27 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent);
    QTableWidget* grid() const { return grid_; }
    QLineEdit* search() const { return search_; }
    QComboBox* typeFilter() const { return typ_; }
    QComboBox* paidFilter() const { return paid_; }
    QPushButton* exportButton() const { return eksport_; }
    void reload();
    qint64 current() const;
    void setPeriod(const QDate& od, const QDate& to);
    void usun();
    void zmiana();

protected:
    // Letters, digits and spaces typed in the grid go to the search field, Backspace takes one off.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showDetail();
    QTableWidget* grid_;
    QLineEdit* search_;
    QComboBox *typ_, *paid_;
    QLabel* detail_;
    QPushButton* eksport_;
    QString searchColumn_;
    QDate od_, do_;
};

// "Korekta pozycji": the actual quantity and prices of one position.
class TfKorektaPozycji : public ui::Form {
    Q_OBJECT
public:
    TfKorektaPozycji(QWidget* parent, const warehouse::PurchaseLine& line);
    QLineEdit *ilosc, *cena, *cenaB;
    bool fromGross = false;
    std::optional<warehouse::CorrectionColumns> result;
    void zapisz();

private:
    warehouse::PurchaseLine line_;
};

// "Zapis dokumentu: ZAKUP->KOREKTA": the correction's own header.
class TfZapisZK : public ui::Form {
    Q_OBJECT
public:
    TfZapisZK(QWidget* parent, const warehouse::PurchaseHeader& original);
    QLineEdit* numer;
    QDateEdit *dataW, *dataR;
    QComboBox* paid;
    std::optional<warehouse::CorrectionHeader> result;

private:
    qint64 bid_ = 0;
    QString bkod_;
};

// "Korekta zakupu".
class TfKZakup : public ui::Form {
    Q_OBJECT
public:
    explicit TfKZakup(QWidget* parent);
    QLineEdit *kod, *numer;
    QTableWidget *positions, *corrections;
    QLabel* kierunek;
    void wczytaj();
    // F5 on the current position; `answer` fills the position correction (tests) or it opens.
    void koryguj();
    void cofnij();
    // F6: the question, the header, the save.
    void zapisz();
    const std::vector<warehouse::CorrectedLine>& corrected() const { return corrected_; }
    static std::function<void(TfKorektaPozycji*)>& correctionHook();
    static std::function<void(TfZapisZK*)>& headerHook();

private:
    void showCorrections();
    warehouse::Purchase original_;
    std::vector<warehouse::CorrectedLine> corrected_;
};

// "Zestawienie zakupów": one supplier's documents of a period.
class TfZakup1 : public ui::Form {
    Q_OBJECT
public:
    explicit TfZakup1(QWidget* parent);
    QLabel* dostawca;
    QDateEdit *od, *doDnia;
    qint64 nrKontr = 0;
    void drukuj();
};

namespace warehouse {
// The main-window commands of the purchases.
void registerPurchaseCommands();
}  // namespace warehouse
