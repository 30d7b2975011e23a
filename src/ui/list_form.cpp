#include "ui/list_form.h"

#include "store/connection.h"
#include "ui/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

ListForm::ListForm(QWidget* parent, const QString& title) : Form(parent, title) {
    grid_ = new QTableView(this);
    model_ = new QSqlQueryModel(this);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    body()->addWidget(grid_);
    add_ = addKeyButton(QStringLiteral("F4 - Dodaj"), QKeySequence(Qt::Key_F4), [this] { onAdd(); });
    change_ = addKeyButton(QStringLiteral("F5 - Zmień"), QKeySequence(Qt::Key_F5), [this] {
        if (hasRows()) onChange();
    });
    delete_ = addKeyButton(QStringLiteral("F9 - Usuń"), QKeySequence(Qt::Key_F9), [this] {
        if (!hasRows()) return;
        const QSqlRecord rec = currentRecord();
        if (!confirmDelete()) return;
        onDelete(rec);
        refresh();
    });
    choose_ = addKeyButton(QStringLiteral("F10 - Wybierz"), QKeySequence(Qt::Key_F10), [this] { choose(); });
    back_ = addKeyButton(QStringLiteral("Esc - Powrót"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    choose_->hide();
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (isChooser())
            choose();
        else if (change_->isVisible() && change_->isEnabled())
            change_->click();
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Q_EMIT currentChanged(); });
    closeHook_ = store::Db::addCloseHook(store::Alias::Tarn, [this] { model_->clear(); });
}

ListForm::~ListForm() { store::Db::removeCloseHook(closeHook_); }

void ListForm::setQuery(const QString& sql, const QVariantMap& params, std::vector<ListColumn> columns) {
    sql_ = sql;
    params_ = params;
    columns_ = std::move(columns);
    refresh();
}

void ListForm::setParams(const QVariantMap& params) {
    params_ = params;
    refresh();
}

void ListForm::refresh() {
    const QVariant keep = hasRows() ? currentRecord().value(0) : QVariant();
    const int keepRow = grid_->currentIndex().row();
    QSqlQuery q(store::Db::database());
    if (!q.prepare(sql_)) store::raise(q, sql_);
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) store::raise(q, sql_);
    model_->setQuery(std::move(q));
    while (model_->canFetchMore()) model_->fetchMore();
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        const ListColumn& c = columns_[static_cast<size_t>(i)];
        const int col = model_->record().indexOf(c.field);
        if (col < 0) continue;
        model_->setHeaderData(col, Qt::Horizontal, c.caption);
        if (c.width > 0) grid_->setColumnWidth(col, c.width);
    }
    // Only the declared columns are shown, in the declared order.
    const QSqlRecord r = model_->record();
    for (int col = 0; col < r.count(); ++col) {
        bool shown = false;
        for (const ListColumn& c : columns_) shown = shown || c.field.compare(r.fieldName(col), Qt::CaseInsensitive) == 0;
        grid_->setColumnHidden(col, !shown);
    }
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        const int col = r.indexOf(columns_[static_cast<size_t>(i)].field);
        if (col >= 0) grid_->horizontalHeader()->moveSection(grid_->horizontalHeader()->visualIndex(col), i);
    }
    if (model_->rowCount() > 0) {
        int row = qBound(0, keepRow, model_->rowCount() - 1);
        if (keep.isValid())
            for (int i = 0; i < model_->rowCount(); ++i)
                if (model_->record(i).value(0) == keep) {
                    row = i;
                    break;
                }
        grid_->selectRow(row);
    }
    updateButtons();
    Q_EMIT currentChanged();
}

bool ListForm::hasRows() const { return model_->rowCount() > 0; }
int ListForm::rowCount() const { return model_->rowCount(); }

QSqlRecord ListForm::currentRecord() const {
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    return hasRows() ? model_->record(row) : QSqlRecord();
}

QVariant ListForm::current(const QString& field) const { return currentRecord().value(field); }

bool ListForm::locate(const QString& field, const QVariant& value) {
    for (int i = 0; i < model_->rowCount(); ++i)
        if (model_->record(i).value(field) == value) {
            grid_->selectRow(i);
            Q_EMIT currentChanged();
            return true;
        }
    return false;
}

void ListForm::setChooser(std::function<void(const QSqlRecord&)> onChosen) {
    onChosen_ = std::move(onChosen);
    choose_->setVisible(static_cast<bool>(onChosen_));
}

void ListForm::offerActions(bool add, bool change, bool del) {
    add_->setVisible(add);
    change_->setVisible(change);
    delete_->setVisible(del);
}

bool ListForm::confirmDelete() {
    return question(this, QStringLiteral("Czy usunąć tę pozycję z bazy danych ?!"), QStringLiteral("UWAGA - USUWANIE !!!"));
}

void ListForm::choose() {
    if (!isChooser() || !hasRows()) return;
    const QSqlRecord rec = currentRecord();
    auto cb = onChosen_;
    accept();
    cb(rec);
}

void ListForm::updateButtons() {
    change_->setEnabled(hasRows());
    delete_->setEnabled(hasRows());
    choose_->setEnabled(hasRows());
}

void ListForm::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isChooser()) {
        choose();
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}

}  // namespace ui
