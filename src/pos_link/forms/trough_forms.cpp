// TfDzieza and TfDziezaDane: the kneading-trough register and its editor.
#include "pos_link/forms/trough_forms.h"

#include "ui/messages.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace pos_link;

TfDzieza::TfDzieza(QWidget* parent) : ui::ListForm(parent, u"Lista dzież"_s) {
    setObjectName(u"TfDzieza"_s);
    offerActions(true, true, true);
    // "F10 - Wybierz" is on the bar and does nothing.
    QPushButton* wybierz = addBarButton(u"F10 - Wybierz"_s, u"wybierz"_s, [] {}, QKeySequence(Qt::Key_F10));
    // The button is disabled, and its handler does nothing.
    wybierz->setEnabled(false);
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(u"Menu"_s);
    // The menu repeats the Add, Change and Delete buttons; Change and Delete act only while their
    // button is enabled.
    menu->addAction(u"Dodaj"_s, addButton(), &QPushButton::click);
    menu->addAction(u"Zmień"_s, this, [this] {
        if (changeButton()->isEnabled()) changeButton()->click();
    });
    menu->addAction(u"Usuń"_s, this, [this] {
        if (deleteButton()->isEnabled()) deleteButton()->click();
    });
    menu->addAction(u"Powrót"_s, this, &QDialog::reject);
    layout()->setMenuBar(bar);
    // A failed query is reported, and the constructor goes on to size and focus the form.
    try {
        setQuery(troughListSql(), {},
                 {{u"id"_s, u"Id"_s, 60}, {u"nazwa"_s, u"Nazwa"_s, 320}, {u"pojemnosc"_s, u"Pojemność"_s, 0}});
    } catch (const store::DbError& e) {
        ui::error(this, u"Błąd z odczytem danych: "_s + e.message());
    }
    resize(620, 420);
    grid()->setFocus();
}

void TfDzieza::reload() {
    try {
        refresh();
    } catch (const store::DbError& e) {
        ui::error(this, u"Błąd z odczytem danych: "_s + e.message());
    }
}

// The proposed id is fetched first; if that fails, the editor is not opened.
void TfDzieza::onAdd() {
    Trough t;
    try {
        t.id = nextTroughId();
    } catch (const store::DbError& e) {
        ui::error(this, e.message());
        return;
    }
    edit(t, true);
}

void TfDzieza::onChange() {
    // The editor starts from the selected row's id, name and capacity.
    edit({current(u"id"_s).toLongLong(), current(u"nazwa"_s).toString(), current(u"pojemnosc"_s).toLongLong()}, false);
}

bool TfDzieza::confirmDelete() { return ui::question(this, u"Czy na pewno usunąć ten rekord ?!"_s, u"Uwaga !"_s); }

void TfDzieza::onDelete(const QSqlRecord& rec) {
    try {
        deleteTrough(rec.value(u"id"_s).toLongLong());
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
    } catch (const store::DbError& e) {
        ui::error(this, u"Błąd usuwania danych: "_s + e.message());
    }
    // The list is reloaded whatever the outcome, so after a refusal or an error it still shows the
    // table as it stands.
    reload();
}

void TfDzieza::edit(const Trough& t, bool adding) {
    auto* ed = new TfDziezaDane(this, t, adding);
    // After an accept, the list reloads and selects the id the editor saved, which after an add
    // may differ from the id first proposed.
    connect(ed, &QDialog::accepted, this, [this, ed] {
        reload();
        locate(u"id"_s, ed->trough().id);
    });
    ui::openModal(ed);
}

TfDziezaDane::TfDziezaDane(QWidget* parent, const Trough& t, bool adding)
    : ui::EditorForm(parent, u"Dzieża - Dodaj / Zmień dane"_s), t_(t), adding_(adding) {
    setObjectName(u"TfDziezaDane"_s);
    setColumnTable(store::Alias::Tarn, u"szarze"_s);
    auto* form = new QFormLayout;
    id_ = numberField(u"id"_s, t.id, 0, false, true);
    nazwa_ = textField(u"nazwa"_s, t.nazwa);
    // Wide enough for about 30 'N' characters.
    nazwa_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 30);
    pojemnosc_ = numberField(u"pojemnosc"_s, t.pojemnosc);
    form->addRow(u"Id:"_s, id_);
    form->addRow(u"Nazwa dzieży:"_s, nazwa_);
    form->addRow(u"Pojemność dzieży:"_s, pojemnosc_);
    body()->addLayout(form);
    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(u"Menu"_s);
    menu->addAction(u"Zapisz"_s, saveButton(), &QPushButton::click);
    menu->addAction(u"Anuluj"_s, cancelButton(), &QPushButton::click);
    layout()->setMenuBar(bar);
    nazwa_->setFocus();
}

bool TfDziezaDane::save() {
    Trough t = t_;
    t.nazwa = nazwa_->text();
    t.pojemnosc = qint64(number(u"pojemnosc"_s));
    try {
        if (adding_) {
            const qint64 shown = t.id;
            // addTrough returns the id actually used. When another workstation took the shown
            // number first, the user is told the new one.
            t.id = addTrough(t);
            if (t.id != shown)
                ui::info(this, u"Numer %1 zajęła w międzyczasie inna dzieża - zapisano pod numerem %2 !"_s.arg(shown).arg(t.id));
        } else {
            changeTrough(t);
        }
    } catch (const store::Refusal& r) {
        refuse(r);
        return false;
    } catch (const store::DbError& e) {
        ui::error(this, (adding_ ? u"Błąd dodawania danych: "_s : u"Błąd modyfikacji danych: "_s) + e.message());
        return false;
    }
    // t_ is updated only after a successful save, so trough() reports the stored id to
    // TfDzieza::edit.
    t_ = t;
    return true;
}
