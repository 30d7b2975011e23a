#pragma once
// The approval of delivery notes: the menu TForma152, "Menu: ZATWIERDŹ" (this note, or every
// listed note with its default values), and the approval form TForm52, "Zatwierdzenie DD:",
// which shows the proposed signature, the route, the payment terms and the kind of sale.
#include "delivery/approval.h"
#include "ui/editor_form.h"
#include "ui/form.h"

#include <QPointer>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

class TForma152 : public ui::Form {
    Q_OBJECT
public:
    // numer: the list's current note; listed: the notes the list shows now, in list order.
    TForma152(QWidget* list, qint64 numer, std::function<std::vector<qint64>()> listed);

    QRadioButton* thisNoteChoice() const { return one_; }
    QRadioButton* allNotesChoice() const { return all_; }
    QProgressBar* progress() const { return progress_; }
    // The approval form or lot agreement opened from here (tests); nullptr when none.
    QWidget* openChild() const { return child_; }

Q_SIGNALS:
    // Notes may have been approved: the list reads them again.
    void approvalsDone();

private:
    void approve();
    void approveAll();

    qint64 numer_;
    std::function<std::vector<qint64>()> listed_;
    QRadioButton* one_ = nullptr;
    QRadioButton* all_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPointer<QWidget> child_;
};

class TForm52 : public ui::EditorForm {
    Q_OBJECT
public:
    TForm52(QWidget* parent, qint64 numer);

    const delivery::ApprovalProposal& proposal() const { return proposal_; }
    // The result of the last F6 (tests).
    const delivery::ApprovalResult& result() const { return result_; }
    QLabel* signatureLabel() const { return sygnatura_; }
    QComboBox* saleKindField() const { return rodzaj_; }
    QGroupBox* routePanel() const { return routePanel_; }
    QLineEdit* trasaField() const { return trasa_; }
    QGroupBox* paymentPanel() const { return paymentPanel_; }
    QLabel* paymentLabel() const { return platnosc_; }
    QDateEdit* terminField() const { return termin_; }
    QComboBox* sposobField() const { return sposob_; }
    QWidget* openChild() const { return child_; }

protected:
    bool save() override;

private:
    delivery::ApprovalProposal proposal_;
    delivery::ApprovalResult result_;
    QLabel* sygnatura_ = nullptr;
    QComboBox* rodzaj_ = nullptr;
    QGroupBox* routePanel_ = nullptr;
    QLineEdit* trasa_ = nullptr;
    QGroupBox* paymentPanel_ = nullptr;
    QLabel* platnosc_ = nullptr;
    QDateEdit* termin_ = nullptr;
    QComboBox* sposob_ = nullptr;
    QPointer<QWidget> child_;
};
