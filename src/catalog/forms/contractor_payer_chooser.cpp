// TForm56, the payer chooser of the contractor editor, and its name search TForm57.
#include "catalog/forms/contractor_payer_chooser.h"

#include "catalog/contractors.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TForm56::TForm56(QWidget* parent) : ui::ListForm(parent, QStringLiteral("Wybierz płatnika z listy kontrahentów:")) {
    setObjectName(QStringLiteral("TForm56"));
    offerActions(false, false, false);
    chooseButton()->setText(QStringLiteral("&Wybierz"));
    find_ = addKeyButton(QStringLiteral("&Znajdź"), {}, [this] {
        auto* f = new TForm57(this);
        search_ = f;
        ui::openModal(f);
    });
    find_->setObjectName(QStringLiteral("znajdz"));
    keyBar()->removeWidget(find_);
    keyBar()->insertWidget(keyBar()->indexOf(chooseButton()), find_);
    connect(this, &ui::ListForm::loaded, this, [this] { rebuildSearch(); });
    setRowFilter([this](int row) { return names_.passes(row); });
    setQuery(catalog::payerListSql(), {},
             {{QStringLiteral("numer"), QStringLiteral("Indeks"), 80},
              {QStringLiteral("nazwa"), QStringLiteral("Nazwa kontrahenta"), 0}});
    resize(640, 520);
    grid()->setFocus();
}

TForm56* TForm56::open(QWidget* caller, std::function<void(qint64)> onChosen) {
    auto* list = new TForm56(caller);
    ui::openChooser(list, 0, [cb = std::move(onChosen)](const QSqlRecord& r) {
        cb(r.value(QStringLiteral("numer")).toLongLong());
        return true;
    });
    return list;
}

void TForm56::rebuildSearch() {
    const int col = rows().fieldIndex(QStringLiteral("nazwa"));
    std::vector<QString> names;
    names.reserve(static_cast<size_t>(rows().loadedCount()));
    for (int i = 0; i < rows().loadedCount(); ++i) names.push_back(rows().loadedValue(i, col).toString());
    names_.setRows(names);
    names_.setFilter(filter_, true);
}

void TForm56::setNameFilter(const QString& text) {
    filter_ = text;
    names_.setFilter(filter_, true);
    applyFilter();
}

TForm57::TForm57(TForm56* chooser) : ui::Form(chooser, QStringLiteral("Znajdź płatnika:")) {
    setObjectName(QStringLiteral("TForm57"));
    auto* form = new QFormLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("fragment"));
    text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QLatin1Char('N')) * 30);
    form->addRow(QStringLiteral("Podaj fragment nazwy płatnika:"), text_);
    body()->addLayout(form);
    keyBar()->addStretch();
    addKeyButton(QStringLiteral("Esc - Powrót"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    connect(text_, &QLineEdit::textChanged, chooser, [chooser](const QString& t) { chooser->setNameFilter(t); });
    // Enter goes back to the chooser with the rows found.
    connect(text_, &QLineEdit::returnPressed, this, [this] { accept(); });
    text_->setFocus();
}
