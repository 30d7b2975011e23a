// TForm53, "Katalog tras": the route list of the working date.
#include "orders/forms/route_list.h"

#include "orders/forms/route_editor.h"
#include "orders/routes.h"
#include "base/run_state.h"
#include "ui/messages.h"

#include <QPushButton>
#include <QTableView>

TForm53::TForm53(QWidget* parent) : ui::ListForm(parent, QStringLiteral("Katalog tras")) {
    setObjectName(QStringLiteral("TForm53"));
    copy_ = addKeyButton(QStringLiteral("Kopiuj trasy"), {}, [this] { kopiuj(); });
    paste_ = addKeyButton(QStringLiteral("Wklej trasy"), {}, [this] { wklej(); });
    // Copy and paste stand before "Esc - Powrót".
    keyBar()->removeWidget(backButton());
    keyBar()->addWidget(backButton());
    setQuery(orders::routeListSql(), {{QStringLiteral(":data"), orders::dateParam(base::run().dataPracy)}},
             {{QStringLiteral("numer"), QStringLiteral("Nr trasy"), 70},
              {QStringLiteral("data_wyjazdu"), QStringLiteral("Data wyjazdu"), 100},
              {QStringLiteral("godzina"), QStringLiteral("Godz."), 55, 0},
              {QStringLiteral("nazwa"), QStringLiteral("Nazwa trasy"), 200},
              {QStringLiteral("imie"), QStringLiteral("Imię kierowcy"), 120},
              {QStringLiteral("nazwisko"), QStringLiteral("Nazwisko kierowcy"), 150},
              {QStringLiteral("zmiana"), QStringLiteral("Zmiana prod."), 0}});
    resize(860, 460);
    grid()->setFocus();
}

void TForm53::onAdd() { edit(0); }
void TForm53::onChange() { edit(current(QStringLiteral("numer")).toInt()); }

void TForm53::edit(int numer) {
    auto* ed = new TForm54(this, base::run().dataPracy, numer);
    editor_ = ed;
    connect(ed, &QDialog::accepted, this, [this, ed] {
        ui::guarded(this, [this, ed] {
            refresh();
            locate(QStringLiteral("numer"), ed->savedNumber());
        });
    });
    ui::openModal(ed);
}

void TForm53::onDelete(const QSqlRecord& rec) {
    try {
        orders::deleteRoute(base::run().dataPracy, rec.value(QStringLiteral("numer")).toInt());
    } catch (const store::Refusal& r) {
        ui::warning(this, r.message());
    }
}

bool TForm53::confirmDelete() {
    const std::optional<orders::Route> r = orders::loadRoute(base::run().dataPracy, current(QStringLiteral("numer")).toInt());
    return ui::question(this,
                        store::deletionQuestion(QString::fromUtf8(orders::kMsgUsunTrase), r ? orders::routeLabel(*r) : QString()),
                        QString::fromUtf8(orders::kTitleUsunTrase));
}

void TForm53::kopiuj() {
    if (!hasRows() || orders::KopiujTrasy(base::run().dataPracy) == orders::CopyResult::NothingToCopy) {
        ui::warning(this, QString::fromUtf8(orders::kMsgBrakTrasDoSkopiowania));
        return;
    }
    ui::info(this, QString::fromUtf8(orders::kMsgSkopiowano));
}

void TForm53::wklej() {
    if (orders::WklejTrasy(base::run().dataPracy) == orders::PasteResult::EmptyTemplate) {
        ui::warning(this, QString::fromUtf8(orders::kMsgBrakWPamieci));
        return;
    }
    refresh();
    ui::info(this, QString::fromUtf8(orders::kMsgWklejono));
}
