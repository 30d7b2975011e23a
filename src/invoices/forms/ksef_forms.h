#pragma once
// The e-invoice forms: TfDaneKsef, "Dane sprzedawcy do e-faktur" (the seller's data and the
// national system's address), TfNumerKsef, "Numer KSeF dokumentu", and the register's "E-faktura
// (KSeF)" menu: the XML of the chosen documents into a folder, the XML of a period into a ZIP
// archive, marking a document issued in the national system, entering its KSeF number.
#include "ui/form.h"

#include <QHash>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace invoices::ksef {

// A document of the register: numer and kind ("FA" or "KOR").
struct DocumentKey {
    qint64 numer = 0;
    QString korekta;
    QString nrStr{};  // as the register shows it (for captions)
};

// Writes the XML of each document into the folder; the text to show (the files written and the
// documents refused with their reasons).
QString saveChosenXml(const std::vector<DocumentKey>& docs, const QString& folder);
// Writes the XML of every document of the period into one ZIP; the text to show.
QString savePeriodZip(const QDate& from, const QDate& to, const QString& zipPath);

// The "E-faktura (KSeF)" button with its menu, added to a row of the register. `chosen` gives the
// documents the actions work on (the selected rows, or the current one), `refresh` reads the
// register again afterwards.
QPushButton* addEInvoiceMenu(QWidget* form, QHBoxLayout* row, std::function<std::vector<DocumentKey>()> chosen,
                             std::function<void()> refresh);

}  // namespace invoices::ksef

// TfDaneKsef, "Dane sprzedawcy do e-faktur": F6 saves the seller's data and the address of the
// national system (refused field by field with the cursor in the field), Esc leaves.
class TfDaneKsef : public ui::Form {
    Q_OBJECT
public:
    explicit TfDaneKsef(QWidget* parent);
    QLineEdit* field(const QString& name) const { return fields_.value(name); }

private:
    void save();
    QHash<QString, QLineEdit*> fields_;
};

// TfNumerKsef, "Numer KSeF dokumentu": the number received for one document, checked on F6.
class TfNumerKsef : public ui::Form {
    Q_OBJECT
public:
    TfNumerKsef(QWidget* parent, qint64 numer, const QString& korekta, const QString& nrStr);
    QLineEdit* numberField() const { return number_; }

private:
    qint64 numer_ = 0;
    QString korekta_;
    QLineEdit* number_ = nullptr;
};
