#pragma once
// TForma121 "Eksport danych": the accounting export of the list that opened it (the invoice
// register, the purchase list or the report list), and TForma123 "Dekretacja dokumentu": the
// posting scheme of one sales invoice.
#include "reports/accounting_export.h"
#include "ui/form.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace reports {

class TForma121 : public ui::Form {
    Q_OBJECT
public:
    // `documents` in the order the list shows them, first to last.
    TForma121(ExportMode mode, std::vector<ExportDocument> documents, QWidget* parent = nullptr);

    QLineEdit* fileField() const { return file_; }
    QCheckBox* againBox() const { return again_; }
    QCheckBox* markBox() const { return mark_; }
    QProgressBar* progress() const { return progress_; }
    // What the last run reported (tests).
    const ExportResult& lastResult() const { return result_; }

private:
    void runIt();

    ExportMode mode_;
    std::vector<ExportDocument> documents_;
    QComboBox* scheme_ = nullptr;
    QLineEdit* file_ = nullptr;
    QCheckBox* again_ = nullptr;
    QCheckBox* mark_ = nullptr;
    QProgressBar* progress_ = nullptr;
    ExportResult result_;
};

class TForma123 : public ui::Form {
    Q_OBJECT
public:
    TForma123(qint64 numer, const QString& korekta, QWidget* parent = nullptr);
    QTableWidget* grid() const { return grid_; }

private:
    QTableWidget* grid_ = nullptr;
};

// Lends both forms (ui::lent::kAccountingExport, ui::lent::kPostingPreview).
void lendExportForms();

}  // namespace reports
