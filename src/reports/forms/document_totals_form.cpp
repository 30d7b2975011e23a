/*
 * Keeps the list of documents to sum and prints their totals. In document mode an event filter
 * checks the kind and number fields when Enter is pressed or the user moves the focus away. A
 * refused kind shows a message, and a number adds its document through addDocument. In route mode
 * print() first replaces the list with the route's notes for the chosen day. The table is rebuilt
 * from the stored list after every change, so removing and clearing go through the store and then
 * refreshList().
 */
#include "reports/forms/document_totals_form.h"

#include "base/run_state.h"
#include "print/forms/print_dialog.h"
#include "reports/document_totals.h"
#include "store/errors.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Both the main Return key and the keypad Enter key count.
bool isEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus taken away by the user (Tab, a click), not by a message box or another window.
bool isLeaving(QEvent* e) {
    if (e->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    // Other reasons, such as a message box or popup taking the focus, are ignored. This way a
    // check's own message cannot start another check.
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason;
}

}  // namespace

TForm45::TForm45(QWidget* parent) : ui::Form(parent, u"Sumowanie dokumentów:"_s) {
    setObjectName(u"TForm45"_s);
    const QDate working = base::workingDate();

    auto* options = new QGroupBox(this);
    auto* ol = new QGridLayout(options);
    byDocuments_ = new QRadioButton(u"wg. dokumentów:"_s, options);
    byDocuments_->setObjectName(u"wg_dokumentow"_s);
    byRoute_ = new QRadioButton(u"wg tras (dowody dostaw):"_s, options);
    byRoute_->setObjectName(u"wg_tras"_s);

    documentGroup_ = new QWidget(options);
    auto* dl = new QGridLayout(documentGroup_);
    dl->setContentsMargins(20, 0, 0, 0);
    kind_ = new QLineEdit(u"F"_s, documentGroup_);
    kind_->setObjectName(u"rodzaj"_s);
    kind_->setMaxLength(1);
    kind_->setMaximumWidth(40);
    // textEdited fires only on the user's edits, so the setText here does not call back. A typed
    // "f" becomes "F".
    connect(kind_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) kind_->setText(t.toUpper());
    });
    number_ = new QLineEdit(documentGroup_);
    number_->setObjectName(u"numer_dok"_s);
    number_->setMaxLength(20);
    number_->setMaximumWidth(140);
    // The label shows the working date's year at opening. numberDone() reads
    // base::workingDate().year() again and does not use the label.
    year_ = new QLabel(u"/"_s + QString::number(working.year()), documentGroup_);
    dl->addWidget(new QLabel(u"Rodzaj dokumentu:"_s, documentGroup_), 0, 0);
    dl->addWidget(kind_, 0, 1);
    dl->addWidget(new QLabel(u"Numer dokumentu:"_s, documentGroup_), 1, 0);
    auto* nl = new QHBoxLayout;
    nl->addWidget(number_);
    nl->addWidget(year_);
    nl->addStretch();
    dl->addLayout(nl, 1, 1);

    routeGroup_ = new QWidget(options);
    auto* rl = new QGridLayout(routeGroup_);
    rl->setContentsMargins(20, 0, 0, 0);
    route_ = new QLineEdit(routeGroup_);
    route_->setObjectName(u"trasa"_s);
    // Empty text is allowed. It reads as 0 in print(), which asks listRouteNotes for the day's
    // first route and lists the whole day.
    route_->setValidator(new QIntValidator(0, 99999, route_));
    route_->setMaximumWidth(80);
    day_ = new QDateEdit(working, routeGroup_);
    day_->setObjectName(u"dzien"_s);
    day_->setDisplayFormat(u"dd-MM-yyyy"_s);
    day_->setCalendarPopup(true);
    rl->addWidget(new QLabel(u"Numer trasy:"_s, routeGroup_), 0, 0);
    rl->addWidget(route_, 0, 1);
    rl->addWidget(new QLabel(u"...na dzień:"_s, routeGroup_), 1, 0);
    rl->addWidget(day_, 1, 1);

    ol->addWidget(byDocuments_, 0, 0);
    ol->addWidget(documentGroup_, 1, 0);
    ol->addWidget(byRoute_, 0, 1);
    ol->addWidget(routeGroup_, 1, 1);
    body()->addWidget(options);

    auto* listBox = new QGroupBox(u" Lista dokumentów: "_s, this);
    auto* ll = new QVBoxLayout(listBox);
    list_ = new QTableWidget(0, 2, listBox);
    list_->setObjectName(u"dokumenty"_s);
    list_->setHorizontalHeaderLabels({u"Rodzaj dokum."_s, u"Numer dokum."_s});
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setMinimumHeight(220);
    ll->addWidget(list_);
    body()->addWidget(listBox, 1);

    addKeyButton(u"F2- Drukuj"_s, QKeySequence(Qt::Key_F2), [this] { print(); });
    addKeyButton(u"F9 - Usuń"_s, QKeySequence(Qt::Key_F9), [this] { removeCurrent(); });
    addBarButton(u"Usuń wszystkie"_s, u"usun_wszystkie"_s, [this] {
        clearDocumentList();
        refreshList();
    });
    keyBar()->addStretch();
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });

    connect(byDocuments_, &QRadioButton::toggled, this, [this] { modeChanged(); });
    kind_->installEventFilter(this);
    number_->installEventFilter(this);
    byDocuments_->setChecked(true);
    modeChanged();
    refreshList();
    resize(560, 520);
    kind_->setFocus();
}

void TForm45::modeChanged() {
    const bool documents = byDocuments_->isChecked();
    documentGroup_->setEnabled(documents);
    routeGroup_->setEnabled(!documents);
}

bool TForm45::eventFilter(QObject* watched, QEvent* event) {
    // While checking_ is set, a message is open and events pass straight through, so the focus it
    // takes cannot start a second check.
    if (checking_ || (watched != kind_ && watched != number_)) return ui::Form::eventFilter(watched, event);
    const bool enter = isEnter(event);
    if (!enter && !isLeaving(event)) return ui::Form::eventFilter(watched, event);
    if (watched == kind_) {
        kindDone(enter);
    } else if (!number_->text().trimmed().isEmpty()) {
        numberDone();
    }
    return enter;  // Enter is taken here; leaving goes on as the user asked unless a check refocused
}

bool TForm45::kindDone(bool enter) {
    // A blank kind passes here and is refused later by addDocument when a number is given.
    if (!validDocumentKind(kind_->text())) {
        checking_ = true;
        // checking_ covers the message box so the focus loss it causes is not filtered.
        ui::showRefusal(this, store::Refusal(kMsgTylkoFLubD, kind_->objectName()));
        checking_ = false;
        kind_->setFocus();
        kind_->selectAll();
        return false;
    }
    if (enter) number_->setFocus();
    return true;
}

void TForm45::numberDone() {
    checking_ = true;
    const bool ok = ui::guarded(this, [this] {
        addDocument(kind_->text(), number_->text(), base::workingDate().year());
        refreshList();
        // The added document is the last row because listedDocuments() keeps the order of adding.
        list_->selectRow(list_->rowCount() - 1);
    });
    checking_ = false;
    // On success the number is cleared and the focus goes back to the kind for the next document.
    // On failure the focus goes to the kind when it is refused or blank, otherwise to the number
    // with its text selected.
    if (ok) {
        number_->clear();
        kind_->setFocus();
        kind_->selectAll();
    } else if (!validDocumentKind(kind_->text()) || kind_->text().trimmed().isEmpty()) {
        kind_->setFocus();
    } else {
        number_->setFocus();
        number_->selectAll();
    }
}

void TForm45::refreshList() {
    const std::vector<ListedDocument> docs = listedDocuments();
    // setRowCount drops rows past the new count and every remaining cell is replaced. The kind
    // cell keeps the list row key in Qt::UserRole for removeCurrent().
    list_->setRowCount(static_cast<int>(docs.size()));
    for (int r = 0; r < static_cast<int>(docs.size()); ++r) {
        auto* kind = new QTableWidgetItem(docs[r].rodzaj);
        kind->setData(Qt::UserRole, docs[r].id);
        list_->setItem(r, 0, kind);
        auto* numer = new QTableWidgetItem(QString::number(docs[r].numer));
        numer->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list_->setItem(r, 1, numer);
    }
}

void TForm45::removeCurrent() {
    if (list_->rowCount() == 0) return;
    // With no current row the first row is removed. The selection then stays at the same index, or
    // moves to the new last row. For example, removing row 2 of 3 selects row 1.
    const int row = list_->currentRow() >= 0 ? list_->currentRow() : 0;
    removeListedDocument(list_->item(row, 0)->data(Qt::UserRole).toLongLong());
    refreshList();
    if (list_->rowCount() > 0) list_->selectRow(std::min(row, list_->rowCount() - 1));
}

void TForm45::print() {
    const QDate day = day_->date();
    std::optional<RouteHeading> heading;
    if (byRoute_->isChecked()) {
        const int trasa = route_->text().trimmed().toInt();
        const RouteHeading h = listRouteNotes(trasa, day);  // a day without that route keeps the list
        refreshList();
        // With trasa 0 the list holds the whole day's notes, so the first route's heading is not
        // printed.
        if (trasa != 0) heading = h;
    }
    // The day is passed in document mode as well. There day_ is disabled but still holds its date.
    TForma91::open(this, kDocumentTotalsKind, documentTotalsProducer(day, heading));
}

}  // namespace reports
