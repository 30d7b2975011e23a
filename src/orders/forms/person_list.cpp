// TForma102, "Kierowcy" / "Handlowcy": the driver or sales-representative catalogue.
#include "orders/forms/person_list.h"

#include "orders/forms/person_editor.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TForma102::TForma102(QWidget* parent, int mode) : ui::ListForm(parent) {
    setObjectName(QStringLiteral("TForma102"));
    table_ = mode >= 10 ? orders::PersonTable::Handlowcy : orders::PersonTable::Kierowcy;
    // The search is kept in capitals; every change filters the list.
    addSearchHeader(QStringLiteral("Szukaj wg nazwiska:"), [this] {
        const QString t = searchEdit()->text();
        if (t != t.toUpper()) {
            const int pos = searchEdit()->cursorPosition();
            searchEdit()->setText(t.toUpper());
            searchEdit()->setCursorPosition(pos);
            return;
        }
        applyFilter();
    });
    setQuery(orders::personListSql(table_), {},
             {{QStringLiteral("imie"), QStringLiteral("Imię"), 140},
              {QStringLiteral("nazwisko"), QStringLiteral("Nazwisko"), 180},
              {QStringLiteral("pojazd"), QStringLiteral("Pojazd"), 160},
              {QStringLiteral("telefon1"), QStringLiteral("Telefon kontaktowy"), 0}});
    setRowFilter([this](int loadedRow) {
        const int nazwisko = rows().fieldIndex(QStringLiteral("nazwisko"));
        return orders::personMatches(rows().loadedValue(loadedRow, nazwisko).toString(), searchEdit()->text());
    });
    applyMode(mode);
    resize(680, 460);
    grid()->setFocus();
}

void TForma102::chooserChanged() { applyMode(chooserMode()); }

void TForma102::applyMode(int mode) {
    const bool reps = table_ == orders::PersonTable::Handlowcy;
    if (!reps)
        setWindowTitle(QStringLiteral("Kierowcy"));
    else
        setWindowTitle(mode == 11 || mode == 12 ? QStringLiteral("WYBIERZ POZYCJĘ !!! - Handlowcy")
                                                : QStringLiteral("Handlowcy"));
    // Drivers on light cream, sales representatives on light blue.
    grid()->setStyleSheet(reps ? QStringLiteral("QTableView { background-color: #e3f0fb; }")
                               : QStringLiteral("QTableView { background-color: #fff8e1; }"));
}

void TForma102::onAdd() { edit(0); }
void TForma102::onChange() { edit(current(QStringLiteral("id")).toLongLong()); }

void TForma102::edit(qint64 id) {
    auto* ed = new TForma103(this, table_, id);
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(QStringLiteral("id"), ed->savedId());
        });
    });
    ui::openModal(ed);
}

void TForma102::onDelete(const QSqlRecord& rec) {
    try {
        orders::deletePerson(table_, rec.value(QStringLiteral("id")).toLongLong());
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
    }
}

bool TForma102::confirmDelete() {
    const std::optional<orders::Person> x = orders::loadPerson(table_, current(QStringLiteral("id")).toLongLong());
    return ui::question(this,
                        store::deletionQuestion(QString::fromUtf8(orders::kMsgUsunOsobe),
                                                x ? orders::personLabel(table_, *x) : QString()),
                        QString::fromUtf8(orders::kTitleUsunOsobe));
}
