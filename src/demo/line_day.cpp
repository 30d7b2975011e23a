#include "demo/line_day.h"

#include "pos_link/connection.h"
#include "pos_link/line_transfer.h"
#include "store/errors.h"
#include "store/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace demo {
namespace {

const QString kConnection = u"demo_linia"_s;

// The script of the line's tables: beside the program (the installation's bin/), else in the
// sources of a build run.
QString tablesScript() {
    for (const QString& f : {QCoreApplication::applicationDirPath() + u"/novix_tables.sql"_s,
                             QStringLiteral(ROGAL_NOVIX_TABLES)}) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
    }
    return {};
}

// The demo's line database, its tables made on first use; empty with the reason when it cannot
// be opened. Closed again after each order, as the Komunikator's session ends.
QString openDemoLine() {
    QDir().mkpath(store::Paths::novix());
    const QString file = store::Paths::novix() + u"/linia_demo.sqlite"_s;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, kConnection);
        db.setDatabaseName(u"DRIVER={SQLite3};DATABASE="_s + pos_link::odbcValue(QDir::toNativeSeparators(file)));
        if (!db.isValid() || !db.open()) {
            why = db.isValid() ? db.lastError().text().trimmed() : u"brak sterownika QODBC"_s;
        } else if (!db.tables().contains(u"zlecenia1"_s, Qt::CaseInsensitive)) {
            const QString script = tablesScript();
            if (script.isEmpty())
                why = u"brak skryptu tabel linii (novix_tables.sql)"_s;
            else
                pos_link::runScript(db, script);
        }
    }
    if (!why.isEmpty()) pos_link::closeRemote(kConnection);
    return why;
}

struct LineSession {
    ~LineSession() { pos_link::closeRemote(kConnection); }
};

}  // namespace

QStringList throughTheLine(qint64 numer, const QDate& date, bool* sent) {
    *sent = false;
    const QString why = openDemoLine();
    if (!why.isEmpty()) return {u"linia produkcyjna niedostępna (%1)"_s.arg(why)};
    const LineSession session;
    const QSqlDatabase line = QSqlDatabase::database(kConnection);
    pos_link::Transfer transfer = pos_link::Transfer::open(numer);
    transfer.makeBatches();
    if (transfer.batches().empty()) return {u"ZP %1: brak pozycji do przesłania na linię"_s.arg(numer)};
    pos_link::sendBatches(line, transfer, [](const QString&) {});
    *sent = true;
    // The line makes every batch of the order, dosing what it was asked.
    pos_link::makeEveryBatch(line, transfer.order());
    const pos_link::ReceiptResult r = pos_link::receiveFromLine(line, numer, date);
    QString s = u"ZP %1: na linii produkcyjnej %2 szarż, "_s.arg(numer).arg(transfer.batches().size());
    s += r.posted ? u"odebrane ze zużyciem %1 surowców"_s.arg(r.consumed.size())
                  : u"nieodebrane - braki surowca (%1)"_s.arg(r.shortages.size());
    if (!r.withoutLots.isEmpty()) s += u", bez otwartej partii: "_s + r.withoutLots.join(u", "_s);
    return {s};
}

}  // namespace demo
