#pragma once
// The forms of the internal releases: the new release TForm36 with its quantity window TForm37,
// the register TForm38 with the date change TForma154, the specyfikacja TfWWSpecyfikacja with
// its position window TForma108.
#include "ui/document_editor.h"
#include "ui/editor_form.h"
#include "ui/list_form.h"
#include "warehouse/release.h"

#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace warehouse {

// The new release. With a point given (the order screen's "Zrób WW") the point is taken at once
// and its standing orders fetched; else the point chooser opens by itself.
class TForm36 : public ui::DocumentEditor {
    Q_OBJECT
public:
    struct FromOrder {
        qint64 point = 0;
        QString orderTable;             // the order table the screen shows
        std::function<void()> saved;    // refreshes the order screen
    };
    TForm36(QWidget* parent, std::optional<FromOrder> fromOrder = std::nullopt);
    static TForm36* open(QWidget* opener, std::optional<FromOrder> fromOrder = std::nullopt);

    const ReleaseEntry& entry() const { return entry_; }
    ReleaseEntry& entry() { return entry_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* ordersButton() const { return fromOrders_; }
    qint64 savedNumber() const { return saved_; }

    void pickPoint(qint64 numer);
    // "&Ok !": the lines are unlocked and F4 (or F3 from the orders) opens.
    void accept();

protected:
    void addLine() override;
    void changeLine(size_t position) override;
    void deleteLine(size_t position) override;
    bool save() override;
    base::VatTotals documentTotals() const override { return {}; }

private:
    void choosePoint();
    void fetchOrders();
    void showHeader();
    void openQuantity(size_t position, bool thenAdd);

    ReleaseEntry entry_;
    std::optional<FromOrder> fromOrder_;
    bool accepted_ = false;
    qint64 saved_ = 0;
    QLineEdit* numer_ = nullptr;
    QDateEdit* data_ = nullptr;
    QLineEdit* kod_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QPushButton* wybierz_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* fromOrders_ = nullptr;
    QLabel* total_ = nullptr;
};

// "Zmiana ilości": issued and returned quantity of a line; `saved` gets both.
class TForm37 : public ui::EditorForm {
    Q_OBJECT
public:
    TForm37(QWidget* parent, const ReleaseLine& line, std::function<void(double issued, double returned)> saved);

protected:
    bool save() override;

private:
    std::function<void(double, double)> saved_;
};

// The register of releases.
class TForm38 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm38(QWidget* parent);
    QPushButton* approveButton() const { return approve_; }
    QLabel* approvedLabel() const { return zatwierdzony_; }
    void approveCurrent();

protected:
    void onChange() override;
    void onDelete(const QSqlRecord& r) override;
    bool confirmDelete() override;

private:
    void showPanel();
    void openSpecyfikacja();
    void print();
    qint64 currentNumber() const;

    QPushButton* approve_ = nullptr;
    QLabel* zatwierdzony_ = nullptr;
    QLabel* przez_ = nullptr;
    QLabel* dataZ_ = nullptr;
};

// The date of a saved release.
class TForma154 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma154(QWidget* parent, qint64 numer, const QDate& dzien);
    QDateEdit* dateEdit() const { return data_; }

protected:
    bool save() override;

private:
    qint64 numer_;
    QDateEdit* data_ = nullptr;
};

// The lines of a saved release; changes here do not touch stock.
class TfWWSpecyfikacja : public ui::ListForm {
    Q_OBJECT
public:
    TfWWSpecyfikacja(QWidget* parent, qint64 numer);

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& r) override;
    bool confirmDelete() override;

private:
    void showTotal();
    qint64 numer_;
    qint64 point_ = 0;
    QLabel* total_ = nullptr;
};

// "Zmiana pozycji na WW": a new line (product chosen, price prefilled) or the quantities of one.
class TForma108 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma108(QWidget* parent, qint64 numer, std::optional<ReleaseLine> line, bool isNew);

protected:
    bool save() override;

private:
    qint64 numer_;
    std::optional<ReleaseLine> line_;
    bool new_;
};

void registerReleaseCommands();

}  // namespace warehouse
