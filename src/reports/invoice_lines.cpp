/*
 * Builds the lines that summaries count for one document. A non-correction returns its own lines,
 * each with its net from lineFigures. A correction needs the invoice it corrects, found first in
 * this year's data and then in earlier years' databases. It returns the per-product changes from
 * correctionChanges, leaving out changes whose quantity is zero.
 */
#include "reports/invoice_lines.h"

#include "base/run_state.h"
#include "invoices/invoice.h"
#include "invoices/invoices.h"
#include "invoices/money.h"
#include "store/connection.h"
#include "store/other_year.h"

#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString kFa = QString::fromLatin1(invoices::kKindInvoice);

// Takes the first invoice (lowest id_w) whose nr_str matches. Failing that, it searches earlier
// years relative to the correction's year and loads from that year's database only if the database
// exists. It returns nullopt when the invoice is found nowhere.
std::optional<std::vector<invoices::InvoiceLine>> correctedInvoiceLines(const QString& oryginal, const QDate& dataW) {
    const QVariant here = store::scalar(u"SELECT numer FROM tarn.dok_fakt WHERE nr_str = :s AND korekta = :k "
                                        "ORDER BY id_w LIMIT 1"_s,
                                        {{u":s"_s, oryginal}, {u":k"_s, kFa}});
    if (here.isValid() && !here.isNull()) return invoices::loadLines(here.toLongLong(), kFa);
    // An invalid correction date falls back to the running year, base::run().rok.
    const int year = dataW.isValid() ? dataW.year() : base::run().rok;
    if (const std::optional<invoices::EarlierInvoice> e = invoices::findInEarlierYears(oryginal, year)) {
        const store::OtherYear other(base::run().firma, e->year);
        if (other.exists())
            if (auto inv = invoices::loadInvoiceFrom(other.alias(), e->numer, kFa)) return inv->lines;
    }
    return std::nullopt;
}

}  // namespace

std::vector<CountedLine> countedLines(qint64 numer, const QString& korekta, const QString& oryginal, const QDate& dataW,
                                      bool cenysp) {
    std::vector<CountedLine> out;
    const std::vector<invoices::InvoiceLine> lines = invoices::loadLines(numer, korekta);
    // The kind is compared after trimming, so padded kind codes still count as corrections.
    if (korekta.trimmed() != QLatin1String(invoices::kKindCorrection)) {
        for (const invoices::InvoiceLine& l : lines)
            out.push_back({l.nrTowar, l.nzwTowar, l.rodzaj.trimmed(), l.ilosc, l.cenaJ,
                           invoices::lineFigures({l.cenaJ, l.ilosc, l.vat}, cenysp).net});
        return out;
    }
    const std::optional<std::vector<invoices::InvoiceLine>> original = correctedInvoiceLines(oryginal.trimmed(), dataW);
    if (!original) return out;
    // emplace keeps the first kind it sees. The original invoice's kind therefore wins for
    // products on both documents, and a product found only on the correction takes the
    // correction's kind.
    std::map<QString, QString> kindOf;
    for (const auto* side : {&*original, &lines})
        for (const invoices::InvoiceLine& l : *side) kindOf.emplace(l.nrTowar, l.rodzaj.trimmed());
    for (const invoices::LineChangeFigures& c : invoices::correctionChanges(*original, lines, cenysp))
        if (c.ilosc != 0) out.push_back({c.nrTowar, c.nzwTowar, kindOf[c.nrTowar], c.ilosc, c.cenaJ, c.net});
    return out;
}

}  // namespace reports
