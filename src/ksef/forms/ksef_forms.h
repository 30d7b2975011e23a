#pragma once
// The windows of the sending of e-invoices: the company's connection to the national system
// (TfKsefPolaczenie) and the sending of a period's invoices with a line for each (TfKsefWysylka).
#include "ui/form.h"
#include "ui/list_form.h"

#include "invoices/ksef_store.h"

#include <QDate>
#include <vector>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QRadioButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ksef::forms {

// "Połączenie z KSeF": the environment (test, demo, production, or an address typed by hand with
// the CA certificate trusted for it), the context NIP and the KSeF token, typed once and never
// shown again. "Sprawdź połączenie" logs in with what the window holds and says how it went.
class TfKsefPolaczenie : public ui::Form {
    Q_OBJECT
public:
    explicit TfKsefPolaczenie(QWidget* parent);
    QComboBox* environment() const { return env_; }
    QLineEdit* field(const QString& name) const;
    // What the last "Sprawdź połączenie" said.
    QString checked() const { return checked_; }
    void save();
    void check();

private:
    QComboBox* env_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* ca_ = nullptr;
    QLineEdit* nip_ = nullptr;
    QLineEdit* token_ = nullptr;
    QLabel* tokenState_ = nullptr;
    QCheckBox* afterSave_ = nullptr;
    QLineEdit* offlineCertificate_ = nullptr;
    QLineEdit* offlineKey_ = nullptr;
    QLineEdit* offlinePassword_ = nullptr;
    QLabel* passwordState_ = nullptr;
    QString checked_;
};

// "Wysyłka e-faktur do KSeF": the chosen documents of the register, or every document of a period
// not yet numbered, go in batch sessions (what an earlier run left sent is asked about first, never
// sent again); a line for each shows its state as the numbers come, and a bar how far it is. Esc
// while sending stops the run before its next session: every document stays whole (numbered,
// refused, sent and asked about by the next run, or still to be sent).
class TfKsefWysylka : public ui::Form {
    Q_OBJECT
public:
    TfKsefWysylka(QWidget* parent, const QDate& from, const QDate& to,
                  std::vector<invoices::ksef::DocumentRef> chosen = {});
    QPlainTextEdit* lines() const { return lines_; }
    QLabel* summary() const { return summary_; }
    QProgressBar* progress() const { return progress_; }
    QRadioButton* chosenOption() const { return chosenOption_; }
    // The most invoices in one session: how far a run goes before Esc can stop it. By default a
    // tenth of the run, at least ten (the system allows 10 batch sessions a minute).
    void setSessionSize(int n) { sessionSize_ = n; }
    bool sending() const { return sending_; }
    void send();
    void reject() override;

private:
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QRadioButton* chosenOption_ = nullptr;
    QRadioButton* periodOption_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* back_ = nullptr;
    std::vector<invoices::ksef::DocumentRef> chosen_;
    int sessionSize_ = 0;
    bool sending_ = false;
    bool cancel_ = false;
};

// "Historia wysyłki do KSeF": the requests and answers of the sending runs, newest first (of one
// document, or all).
class TfKsefHistoria : public ui::ListForm {
    Q_OBJECT
public:
    TfKsefHistoria(QWidget* parent, qint64 numer, const QString& korekta, const QString& nrStr);
};

// Writes the receipt (UPO) that confirms a document to a file; store::Refusal before it came.
void saveReceipt(qint64 numer, const QString& korekta, const QString& nrStr, const QString& path);

// Lends the windows (the menu's commands and the register's "Wyślij do KSeF").
void registerCommands();

}  // namespace ksef::forms
