#pragma once
// TForm56, "Wybierz płatnika z listy kontrahentów:": the payer chooser of the contractor editor
// (the main payer and the seller), with its name search TForm57 ("Znajdź płatnika:").
#include "catalog/list_search.h"
#include "ui/list_form.h"

#include <QPointer>
#include <functional>

class QLineEdit;
class TForma57;

class TForm56 : public ui::ListForm {
    Q_OBJECT
public:
    explicit TForm56(QWidget* parent);

    // Opens the chooser over the editor; "&Wybierz", F10, Enter or a double click hands the
    // chosen contractor's number to onChosen and closes.
    static TForm56* open(QWidget* caller, std::function<void(qint64 numer)> onChosen);

    QPushButton* findButton() const { return find_; }
    // The name search opened by "&Znajdź" (tests), nullptr when closed.
    QWidget* nameSearch() const { return search_; }
    // Shows only the contractors whose upper-cased name contains the upper-cased text.
    void setNameFilter(const QString& text);

private:
    void rebuildSearch();

    catalog::ListSearch names_;
    QString filter_;
    QPushButton* find_ = nullptr;
    QPointer<QWidget> search_;
};

// TForm57, "Znajdź płatnika:": filters the payer chooser while the text is typed.
class TForm57 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm57(TForm56* chooser);
    QLineEdit* textEdit() const { return text_; }

private:
    QLineEdit* text_ = nullptr;
};
