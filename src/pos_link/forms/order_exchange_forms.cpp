// TFEksportZamowien and TfImportZamowien: the order screen's export to a workbook and import
// from the point-of-sale system.
#include "pos_link/forms/order_exchange_forms.h"

#include "base/run_state.h"
#include "pos_link/connection.h"
#include "pos_link/forms/memory_grid.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace pos_link;

// ---- export --------------------------------------------------------------------------------------

TFEksportZamowien::TFEksportZamowien(QWidget* parent, const orders::OrderSet& set)
    : ui::Form(parent, u"Eksport zamowień do Excel'a"_s), set_(set) {
    setObjectName(u"TFEksportZamowien"_s);
    auto* form = new QFormLayout;
    file_ = new QLineEdit(this);
    file_->setObjectName(u"plik"_s);
    file_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 40);
    auto* browse = new QPushButton(u"..."_s, this);
    browse->setAutoDefault(false);
    // The save dialog starts from the path in the field and offers only workbooks; cancelling
    // leaves the field as it was.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getSaveFileName(this, u"Eksportuj do pliku:"_s, file_->text(), u"Skoroszyt (*.xlsx)"_s);
        if (!f.isEmpty()) file_->setText(QDir::toNativeSeparators(f));
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    form->addRow(u"Eksportuj do pliku:"_s, fileRow);
    kind_ = new QComboBox(this);
    kind_->setObjectName(u"rodzaj"_s);
    // The item index is cast to ProductKind both for the default path and for the export, so the
    // items must stay in the order of that enumeration.
    kind_->addItems({u"Piekarnicze"_s, u"Cukiernicze"_s, u"Łącznie (piekarnicze i cukiernicze)"_s});
    form->addRow(u"Rodzaj wyrobów:"_s, kind_);
    route_ = new QLineEdit(this);
    route_->setObjectName(u"trasa"_s);
    // Only route numbers 0 to 99999 can be typed; an empty field reads as 0.
    route_->setValidator(new QIntValidator(0, 99999, route_));
    route_->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('9')) * 8);
    form->addRow(u"Eksportuj tylko trasę:"_s, route_);
    accepted_ = new QCheckBox(u"Eksportuj tylko pozycje zaakceptowane"_s, this);
    form->addRow(accepted_);
    body()->addLayout(form);
    // Each change of kind rewrites the file field with that kind's default path for the work date,
    // replacing any path typed before.
    const auto preset = [this] {
        file_->setText(QDir::toNativeSeparators(
            defaultExportPath(static_cast<ProductKind>(kind_->currentIndex()), base::run().dataPracy)));
    };
    connect(kind_, &QComboBox::currentIndexChanged, this, preset);
    // Run once so the field holds a path before the user changes anything.
    preset();
    addKeyButton(u"F6 - Eksport"_s, QKeySequence(Qt::Key_F6), [this] { eksportuj(); });
    addKeyButton(u"Esc - Anuluj"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    kind_->setFocus();
}

void TFEksportZamowien::eksportuj() {
    OrderExport r;
    r.set = set_;
    r.rodzaj = static_cast<ProductKind>(kind_->currentIndex());
    r.trasa = route_->text().trimmed().toInt();
    r.tylkoZaakceptowane = accepted_->isChecked();
    r.dataPracy = base::run().dataPracy;
    // The path is shown with native separators but passed on with "/" separators.
    r.path = QDir::fromNativeSeparators(file_->text().trimmed());
    // Without a file name the window warns, focuses the field and stays open.
    if (r.path.isEmpty()) {
        ui::warning(this, u"Podaj nazwę pliku !"_s);
        file_->setFocus();
        return;
    }
    // The title and a wait cursor mark the export while it runs; both are restored before the
    // result is shown.
    setWindowTitle(u"Proszę czekać...Wykonuję: 1/4"_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        // Only store::DbError is caught here; its text goes into the error box after
        // kMsgBladEksportu.
        eksportujZamowienia(r);
    } catch (const store::DbError& e) {
        failure = e.message();
    }
    QApplication::restoreOverrideCursor();
    setWindowTitle(u"Eksport zamowień do Excel`a"_s);
    if (failure.isEmpty())
        ui::info(this, QString::fromUtf8(kMsgWyeksportowane));
    else
        ui::error(this, QString::fromUtf8(kMsgBladEksportu) + u"\n"_s + failure);
    // The window closes after the export whether it succeeded or failed.
    accept();
}

// ---- import --------------------------------------------------------------------------------------

TfImportZamowien::TfImportZamowien(QWidget* parent, const orders::OrderSet& set, std::function<void()> onImported)
    : ui::Form(parent, u"Import zamówień"_s), set_(set), onImported_(std::move(onImported)) {
    setObjectName(u"TfImportZamowien"_s);
    grid_ = new MemoryGrid(this, {{u"Punkt"_s, 70, true}, {u"Kod"_s, 110}, {u"Nazwa"_s, 320}, {u"Ilość"_s, 90, true},
                                  {u"Termin"_s, 100}, {u"Kurs"_s, 0, true}});
    body()->addWidget(grid_, 1);
    skipped_ = new QPlainTextEdit(this);
    skipped_->setReadOnly(true);
    skipped_->setMaximumHeight(90);
    // The skipped-orders box stays hidden unless the read reports skipped orders.
    skipped_->setVisible(false);
    body()->addWidget(skipped_);
    addKeyButton(u"F6 - Importuj"_s, QKeySequence(Qt::Key_F6), [this] { importuj(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(860, 480);
    try {
        // Orders are read when the window opens, with the work date and today's date; a failure is
        // shown and list_ stays empty, so the grid has no rows and F6 does nothing.
        list_ = readPosOrders(mainDb(), set_, base::run().dataPracy, QDate::currentDate());
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(kMsgBladPobierania) + e.message());
    }
    std::vector<QStringList> rows;
    for (const PosOrder& o : list_.listed)
        rows.push_back({QString::number(o.punkt), o.tkod, o.nazwa, QLocale().toString(o.ilosc, 'f', 2), o.termin,
                        QString::number(o.kurs)});
    grid_->setRows(rows);
    if (!list_.skipped.isEmpty()) {
        // Skipped orders are listed one per line under the heading "Pominięte zamówienia:".
        skipped_->setPlainText(u"Pominięte zamówienia:\n"_s + list_.skipped.join(u"\n"_s));
        skipped_->setVisible(true);
    }
    grid_->setFocus();
}

void TfImportZamowien::importuj() {
    // With nothing listed, F6 does nothing.
    if (list_.listed.empty()) return;
    try {
        // On a DbError the window stays open and onImported is not called.
        importujZamowienia(set_, list_.listed);
    } catch (const store::DbError& e) {
        ui::error(this, QString::fromUtf8(kMsgBladImportu) + e.message());
        return;
    }
    ui::info(this, QString::fromUtf8(kMsgImportOk));
    // The callback runs only after a successful import; the order screen's opener passes it on as
    // the caller's onDone.
    if (onImported_) onImported_();
    accept();
}
