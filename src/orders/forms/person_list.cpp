// TForma102, "Kierowcy" / "Handlowcy": the driver or sales-representative catalogue.
#include "orders/forms/person_list.h"

#include "orders/forms/person_editor.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForma102::TForma102(QWidget* parent, int mode) : ui::ListForm(parent) {
    setObjectName(u"TForma102"_s);
    // Modes 10 and above open sales representatives; lower modes open drivers.
    table_ = mode >= 10 ? orders::PersonTable::Handlowcy : orders::PersonTable::Kierowcy;
    // The search is kept in capitals; every change filters the list.
    addSearchHeader(u"Szukaj wg nazwiska:"_s, [this] {
        const QString t = searchEdit()->text();
        // Text with lowercase letters is replaced by its capitals and the cursor is put back, so
        // the filter is applied only once the text is all capitals.
        if (t != t.toUpper()) {
            const int pos = searchEdit()->cursorPosition();
            searchEdit()->setText(t.toUpper());
            searchEdit()->setCursorPosition(pos);
            return;
        }
        applyFilter();
    });
    setQuery(orders::personListSql(table_), {},
             {{u"imie"_s, u"Imię"_s, 140},
              {u"nazwisko"_s, u"Nazwisko"_s, 180},
              {u"pojazd"_s, u"Pojazd"_s, 160},
              {u"telefon1"_s, u"Telefon kontaktowy"_s, 0}});
    // The filter reads nazwisko from the loaded row, not from the row on screen, and personMatches
    // compares it with the search text.
    setRowFilter([this](int loadedRow) {
        const int nazwisko = rows().fieldIndex(u"nazwisko"_s);
        return orders::personMatches(rows().loadedValue(loadedRow, nazwisko).toString(), searchEdit()->text());
    });
    applyMode(mode);
    resize(680, 460);
    grid()->setFocus();
}

// The mode is applied again when the chooser mode changes, so modes 11 and 12 get the pick-a-row
// title.
void TForma102::chooserChanged() { applyMode(chooserMode()); }

void TForma102::applyMode(int mode) {
    const bool reps = table_ == orders::PersonTable::Handlowcy;
    if (!reps)
        setWindowTitle(u"Kierowcy"_s);
    else
        setWindowTitle(mode == 11 || mode == 12 ? u"WYBIERZ POZYCJĘ !!! - Handlowcy"_s
                                                : u"Handlowcy"_s);
    // Drivers on light cream, sales representatives on light blue.
    grid()->setStyleSheet(reps ? u"QTableView { background-color: #e3f0fb; }"_s
                               : u"QTableView { background-color: #fff8e1; }"_s);
}

void TForma102::onAdd() { edit(0); }
void TForma102::onChange() { edit(current(u"id"_s).toLongLong()); }

void TForma102::edit(qint64 id) {
    auto* ed = new TForma103(this, table_, id);
    editor_ = ed;
    // On accept the list is read again and the saved id becomes current; for an added person this
    // is the id the editor saved.
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(u"id"_s, ed->savedId());
        });
    });
    ui::openModal(ed);
}

void TForma102::onDelete(const QSqlRecord& rec) {
    // A refusal from deletePerson is shown as a warning instead of passing on; any other exception
    // passes on.
    try {
        orders::deletePerson(table_, rec.value(u"id"_s).toLongLong());
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
    }
}

bool TForma102::confirmDelete() {
    // The person is reloaded to name them in the question; when they are gone, the question gets
    // an empty label.
    const std::optional<orders::Person> x = orders::loadPerson(table_, current(u"id"_s).toLongLong());
    return ui::question(this,
                        store::deletionQuestion(QString::fromUtf8(orders::kMsgUsunOsobe),
                                                x ? orders::personLabel(table_, *x) : QString()),
                        QString::fromUtf8(orders::kTitleUsunOsobe));
}
