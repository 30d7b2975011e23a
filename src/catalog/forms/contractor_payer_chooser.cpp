// TForm56, the payer chooser of the contractor editor, and its name search TForm57.
#include "catalog/forms/contractor_payer_chooser.h"

#include "catalog/contractors.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The add, change and delete actions are all turned off; only choosing and the name search remain.
TForm56::TForm56(QWidget* parent) : ui::ListForm(parent, u"Wybierz płatnika z listy kontrahentów:"_s) {
    setObjectName(u"TForm56"_s);
    offerActions(false, false, false);
    chooseButton()->setText(u"&Wybierz"_s);
    find_ = addKeyButton(u"&Znajdź"_s, {}, [this] {
        auto* f = new TForm57(this);
        search_ = f;
        ui::openModal(f);
    });
    find_->setObjectName(u"znajdz"_s);
    // The button is taken out and put back just before the choose button, so "&Znajdź" stands
    // ahead of "&Wybierz" in the key bar.
    keyBar()->removeWidget(find_);
    keyBar()->insertWidget(keyBar()->indexOf(chooseButton()), find_);
    connect(this, &ui::ListForm::loaded, this, [this] { rebuildSearch(); });
    setRowFilter([this](int row) { return names_.passes(row); });
    setQuery(catalog::payerListSql(), {},
             {{u"numer"_s, u"Indeks"_s, 80},
              {u"nazwa"_s, u"Nazwa kontrahenta"_s, 0}});
    resize(640, 520);
    grid()->setFocus();
}

// The callback returns true, which lets the chooser close after handing over the contractor's
// number.
TForm56* TForm56::open(QWidget* caller, std::function<void(qint64)> onChosen) {
    auto* list = new TForm56(caller);
    ui::openChooser(list, 0, [cb = std::move(onChosen)](const QSqlRecord& r) {
        cb(r.value(u"numer"_s).toLongLong());
        return true;
    });
    return list;
}

// The kept filter_ is applied again after every load, so a name search stays in force when the
// rows are reloaded.
void TForm56::rebuildSearch() {
    const int col = rows().fieldIndex(u"nazwa"_s);
    std::vector<QString> names;
    names.reserve(static_cast<size_t>(rows().loadedCount()));
    for (int i = 0; i < rows().loadedCount(); ++i) names.push_back(rows().loadedValue(i, col).toString());
    names_.setRows(names);
    names_.setFilter(filter_, true);
}

// The text is kept in filter_ so that rebuildSearch can reapply it after a reload.
void TForm56::setNameFilter(const QString& text) {
    filter_ = text;
    names_.setFilter(filter_, true);
    applyFilter();
}

TForm57::TForm57(TForm56* chooser) : ui::Form(chooser, u"Znajdź płatnika:"_s) {
    setObjectName(u"TForm57"_s);
    auto* form = new QFormLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName(u"fragment"_s);
    text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QLatin1Char('N')) * 30);
    form->addRow(u"Podaj fragment nazwy płatnika:"_s, text_);
    body()->addLayout(form);
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    // The connection's context is the chooser, so the filtering lands there while typing. Nothing
    // resets the filter when the search dialog closes.
    connect(text_, &QLineEdit::textChanged, chooser, [chooser](const QString& t) { chooser->setNameFilter(t); });
    // Enter goes back to the chooser with the rows found.
    connect(text_, &QLineEdit::returnPressed, this, [this] { accept(); });
    text_->setFocus();
}
