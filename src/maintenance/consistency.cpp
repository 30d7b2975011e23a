#include "maintenance/consistency.h"

#include "delivery/consistency.h"
#include "invoices/invoices.h"
#include "labels/label_check.h"
#include "ksef/receive.h"
#include "ksef/sender.h"
#include "payments/consistency.h"
#include "base/numbering_check.h"
#include "pos_link/troughs_check.h"
#include "store/catalogue.h"
#include "store/connection.h"
#include "warehouse/ledger_check.h"
#include "warehouse/count_check.h"
#include "warehouse/purchase_check.h"
#include "warehouse/release_check.h"
#include "production/consistency.h"  // production orders

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace maintenance {
namespace {

bool hasTable(const QString& name) { return store::findTable(store::Alias::Tarn, name) != nullptr; }

// A document's lines and the header they belong to (the delivery notes check their own, with
// the rest of their rules): (line table, its key columns) -> (header
// table, key columns), the columns paired in order.
struct LineOwner {
    const char* lines;
    const char* lineKey;    // SQL expression list over the line table l
    const char* header;
    const char* headerKey;  // the matching condition on the header table h
    const char* shownKey;   // what the message names
};

const LineOwner kLineOwners[] = {
    {"poz_fakt", "nr_fa", "dok_fakt", "h.numer = l.nr_fa AND TRIM(h.korekta) = TRIM(l.korekta)",
     "l.nr_fa || ' ' || COALESCE(l.korekta, '')"},
    {"poz_zak", "pozycja_r", "dok_zak", "h.pozycja_r = l.pozycja_r", "l.pozycja_r"},
    {"poz_ww", "numer_d", "dok_ww", "h.numer = l.numer_d", "l.numer_d"},
    {"poz_prr", "nr_dok", "dok_prr", "h.numer = l.nr_dok", "l.nr_dok"},
    {"poz_inw", "id_inw", "dok_inw", "h.id = l.id_inw", "l.id_inw"},
    {"poz_prd", "nr_dok", "dok_prd", "h.numer = l.nr_dok", "l.nr_dok"},
};

}  // namespace

void checkIntegrity(store::CheckReport& r) {
    for (store::Alias a : store::kAllAliases) {
        if (!store::Db::isAttached(a)) continue;
        const QString name = store::aliasName(a);
        for (const QString& line : store::integrityProblems(a))
            r.add(u"Baza %1: uszkodzenie pliku bazy danych: %2"_s.arg(name, line));
    }
}

void checkDocumentLines(store::CheckReport& r) {
    for (const LineOwner& o : kLineOwners) {
        const QString lines = QString::fromLatin1(o.lines);
        const QString header = QString::fromLatin1(o.header);
        if (!hasTable(lines) || !hasTable(header)) continue;
        QSqlQuery q = store::exec(u"SELECT DISTINCT %1 FROM tarn.%2 l WHERE NOT EXISTS "
                                  u"(SELECT 1 FROM tarn.%3 h WHERE %4) ORDER BY 1"_s
                                      .arg(QString::fromLatin1(o.shownKey), lines, header, QString::fromLatin1(o.headerKey)));
        while (q.next())
            r.add(u"Tabela %1: pozycje dokumentu %2 nie mają nagłówka w tabeli %3"_s.arg(lines, q.value(0).toString(),
                                                                                        header));
    }
}

store::CheckReport checkConsistency() {
    store::CheckReport r;
    checkIntegrity(r);
    if (!store::Db::isAttached(store::Alias::Tarn)) return r;
    warehouse::checkLedger(r);
    warehouse::checkPurchases(r);  // purchases: ZA/ZK rows equal the positions
    base::checkCounters(r);
    checkDocumentLines(r);
    delivery::checkConsistency(r);
    invoices::checkConsistency(r);
    ksef::checkConsistency(r);  // the sending of e-invoices
    ksef::checkReceiveConsistency(r);  // the suppliers' invoices received
    warehouse::checkCountDocuments(r);
    warehouse::checkReleases(r);
    payments::checkConsistency(r);  // paid amounts, advances, daily reports
    production::checkProductionOrders(r);  // ZP rows against the production orders
    pos_link::checkTroughs(r);
    labels::checkLabelData(r);  // finished goods whose raw materials lack food data
    return r;
}

QString checkReportHtml(const store::CheckReport& r) {
    QString h = u"<h2>Sprawdzenie spójności danych</h2><p>Znalezione niezgodności: <b>%1</b></p>"_s.arg(r.violations.size());
    if (r.clean()) return h + u"<p>Nie znaleziono niezgodności - dane są spójne !!!</p>"_s;
    h += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr><th>Lp.</th><th>Niezgodność</th></tr>"_s;
    for (qsizetype i = 0; i < r.violations.size(); ++i)
        h += u"<tr><td>%1</td><td>%2</td></tr>"_s.arg(i + 1).arg(r.violations[i].toHtmlEscaped());
    return h + u"</table>"_s;
}

}  // namespace maintenance
