/*
 * Computes and prints two reports: the retail margin summary of release documents and the
 * profitability of contractors on delivery notes. marginRows groups the selected release lines per
 * document. marginProducer runs that query and a per-VAT-code query at print time, then writes a
 * fixed-width table, totals and a settlement by rate into the job's text file. profitRows sums
 * issued and returned value per contractor and sorts the result; profitProducer prints those rows
 * with totals. Both producers capture their parameters by value.
 */
#include "reports/margin.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "reports/number_format.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using base::formatNumber;
using base::Wypelnij;

// An invalid date prints as an empty string.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }
QString padded(const QString& s, int width) { return Wypelnij(u"P"_s, s, width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
// Only the first ten characters are parsed as an ISO date, so a timestamp text keeps just its date
// part.
QDate dateOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

// An amount rounded to `significant` digits and written grouped with two decimals; a value with more
// whole digits than that is written in exponent form.
QString marginAmount(double v, int significant, int width) {
    // Values from 10^significant upward use exponent form. With 7 significant digits, 12345678 is
    // written as 1.234568E+07, with the Polish decimal separator in place of the point.
    if (std::fabs(v) >= std::pow(10.0, significant)) {
        QString e = QString::number(v, 'E', significant - 1);
        e.replace(u'.', NumberLocale::polish().decimal);
        return right(e, width);
    }
    return grouped(roundSignificant(v, significant), width, 2);
}

// The amount a line shows: rounded to `significant` digits, then to the two decimals written.
double printedMarginAmount(double v, int significant) {
    // Mirrors marginAmount's branches, so each total adds exactly what its line prints.
    // Exponent-form values are added unrounded.
    if (std::fabs(v) >= std::pow(10.0, significant)) return v;
    return base::roundText2(roundSignificant(v, significant));
}

// Only these VAT codes get a settlement row; lines with other codes or non-numeric codes are left
// out of the settlement.
constexpr std::array<int, 6> kRates{3, 5, 7, 8, 22, 23};

struct Bucket {
    double net = 0, vat = 0, gross = 0;
};

// The release lines that pass the lists, summed per release; and per (release, VAT code).
QString lineSelection(const MarginRequest& r, QVariantMap& params) {
    QString sql = u" FROM tarn.dok_ww d JOIN tarn.poz_ww p ON p.numer_d = d.numer "
                  "WHERE d.data_w >= :od AND d.data_w <= :do AND d.kod_k IS NOT NULL "
                  "AND p.indeks_w IS NOT NULL AND TRIM(p.indeks_w) <> ''"_s;
    params.insert(u":od"_s, r.od.toString(Qt::ISODate));
    params.insert(u":do"_s, r.do_.toString(Qt::ISODate));
    if (const QString c = r.points.condition(u"d.kod_k"_s, u"pt"_s, params); !c.isEmpty()) sql += u" AND "_s + c;
    if (const QString c = r.products.condition(u"p.indeks_w"_s, u"pr"_s, params); !c.isEmpty()) sql += u" AND "_s + c;
    return sql;
}

}  // namespace

std::vector<MarginRow> marginRows(const MarginRequest& r) {
    QVariantMap params;
    const QString from = lineSelection(r, params);
    // The three sums fill the row's value fields positionally: gross, net, then sum times
    // wholesale price. Rows are ordered by date, then by document number.
    QSqlQuery q = store::exec(u"SELECT d.numer, d.kod_k, d.nazwa_k, d.data_w, SUM(p.wrt_b), SUM(p.wrt_n), SUM(p.suma * p.cena_hb)"_s +
                                  from + u" GROUP BY d.numer, d.kod_k, d.nazwa_k, d.data_w ORDER BY d.data_w, d.numer"_s,
                              params);
    std::vector<MarginRow> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), dateOf(q.value(3)),
                       q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble()});
    return out;
}

print::Producer marginProducer(const MarginRequest& r) {
    // Both queries run each time the producer is invoked, not when it is created.
    return [r](const print::PrintJob& job) {
        const std::vector<MarginRow> rows = marginRows(r);
        // The buckets by VAT code of the selected lines, per release.
        std::map<int, Bucket> buckets;
        {
            QVariantMap params;
            const QString from = lineSelection(r, params);
            QSqlQuery q = store::exec(u"SELECT TRIM(p.vat), SUM(p.wrt_n), SUM(p.kwota_vat), SUM(p.wrt_b)"_s + from +
                                          u" GROUP BY TRIM(p.vat)"_s,
                                      params);
            while (q.next()) {
                bool ok = false;
                // The VAT code is trimmed and parsed. A code that does not parse or is not in
                // kRates is skipped.
                const int rate = q.value(0).toString().trimmed().toInt(&ok);
                if (!ok || std::find(kRates.begin(), kRates.end(), rate) == kRates.end()) continue;
                Bucket& b = buckets[rate];
                b.net += q.value(1).toDouble();
                b.vat += q.value(2).toDouble();
                b.gross += q.value(3).toDouble();
            }
        }
        print::TextFile f(job.path);
        f.line(job.scheme.waski() + u"Zestawienie marży detalicznej na dzień: "_s + dateText(base::workingDate()));
        f.line(QString(53, u'='));
        f.line(u"za okres od: "_s + dateText(r.od) + u" do: "_s + dateText(r.do_));
        const QString rule = u"+"_s + QString(124, u'=') + u"+"_s;
        f.line(rule);
        f.line(u"| Numer |    Data    |         K O N T R A H E N T               |         S P R Z E D A Ż  wg cen:       |     M A R Ż A    |"_s);
        f.line(u"|  WW   |     WW     |   Kod     |         Nazwa                 | [det.BRUTT] | [det.NETT] | [hur.NETTO] |  [wart]  |  [%]  |"_s);
        f.line(rule);
        // Every total is the sum of the figures the lines print, so the report adds up as it reads.
        double gross = 0, net = 0, wholesale = 0, margin = 0;
        for (const MarginRow& m : rows) {
            // Margins use 6 significant digits and the other amounts 7, the same digits the line
            // below prints with.
            gross += printedMarginAmount(m.gross, 7);
            net += printedMarginAmount(m.net, 7);
            wholesale += printedMarginAmount(m.wholesale, 7);
            margin += printedMarginAmount(m.margin(), 6);
            f.line(u"|"_s + padded(QString::number(m.numer), 7) + u"| "_s + padded(dateText(m.dataW), 11) + u"| "_s +
                   padded(QString::number(m.kodK), 10) + u"| "_s + padded(m.nazwaK.left(30).trimmed(), 30) + u"|"_s +
                   marginAmount(m.gross, 7, 12) + u" |"_s + marginAmount(m.net, 7, 11) + u" |"_s + marginAmount(m.wholesale, 7, 12) +
                   u" |"_s + marginAmount(m.margin(), 6, 9) + u" |"_s + marginAmount(m.marginPercent(), 5, 6) + u" |"_s);
        }
        // For example, net 120 with wholesale 100 gives 20%. The percent is 0 when either sum is
        // zero.
        const double percent = net != 0 && wholesale != 0 ? (net / wholesale - 1) * 100 : 0;
        f.line(rule);
        f.line(QString(58, u' ') + u"|RAZEM:|"_s + formatNumber(gross, 12, 2) + u" |"_s + formatNumber(net, 11, 2) + u" |"_s +
               formatNumber(wholesale, 12, 2) + u" |"_s + formatNumber(margin, 9, 2) + u" |"_s + formatNumber(percent, 6, 2) +
               u" |"_s);
        f.line(QString(58, u' ') + u"+"_s + QString(66, u'-') + u"+"_s);
        f.line();
        // The settlement computes each bucket's VAT again from its gross; its total is the sum of
        // the rows it prints.
        double nets = 0, vats = 0, grosses = 0;
        f.line(u"Rozliczenie wg stawek VAT:"_s);
        f.line(u"                    NETTO          PODATEK        BRUTTO"_s);
        f.line(QString(69, u'-'));
        for (int rate : kRates) {
            const Bucket& b = buckets[rate];
            // buckets[rate] creates an empty bucket for a missing rate, and a bucket whose gross
            // is not positive (zero or negative) prints no row.
            if (!(b.gross > 0)) continue;
            const double g = base::roundText2(b.gross);
            // For example, gross 123.00 at rate 23 gives VAT 123×23/123 = 23.00 and net 100.00.
            const double vat = base::roundText2(base::Zaokraglij(b.gross * rate / (100.0 + rate), 2));
            const double n = base::roundText2(b.gross - vat);
            nets += n;
            vats += vat;
            grosses += g;
            f.line(u"Stawka %1%: "_s.arg(rate, 2) + formatNumber(n, 14, 2) + u" "_s + formatNumber(vat, 14, 2) + u" "_s +
                   formatNumber(g, 14, 2));
        }
        f.line(QString(69, u'='));
        f.line(u"     RAZEM: "_s + formatNumber(nets, 14, 2) + u" "_s + formatNumber(vats, 14, 2) + u" "_s + formatNumber(grosses, 14, 2));
        f.line(u"Hurt NETTO: "_s + formatNumber(wholesale, 14, 2));
        f.line(QString(26, u'='));
        f.line(u"MARŻA  PLN: "_s + formatNumber(margin, 14, 2));
        f.line(u"MARŻA  [%]: "_s + formatNumber(percent, 14, 2));
        f.line(QString(12, u' ') + u"Koniec wydruku !"_s);
        f.close();
    };
}

// Sums issued value (quantity × net price) and returned value (returns × net price) per contractor
// over the period. The stable sort is descending, so contractors that compare equal keep the
// query's order.
std::vector<ProfitRow> profitRows(const QDate& od, const QDate& to, bool byTurnover) {
    QSqlQuery q = store::exec(u"SELECT d.nr_kontr, d.kkod, d.nzw_kontr, SUM(p.ilosc * p.cena_n), SUM(p.zwrot * p.cena_n) "
                              "FROM tarn.dok_dowod d JOIN tarn.poz_dowod p ON p.nr_dowodu = d.numer "
                              "WHERE d.data >= :od AND d.data <= :do GROUP BY d.nr_kontr, d.kkod, d.nzw_kontr"_s,
                              {{u":od"_s, od.toString(Qt::ISODate)}, {u":do"_s, to.toString(Qt::ISODate)}});
    std::vector<ProfitRow> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString(), q.value(3).toDouble(),
                       q.value(4).toDouble()});
    std::stable_sort(out.begin(), out.end(), [byTurnover](const ProfitRow& a, const ProfitRow& b) {
        return byTurnover ? a.difference() > b.difference() : a.returnPercent() > b.returnPercent();
    });
    return out;
}

print::Producer profitProducer(const QDate& od, const QDate& to, bool byTurnover) {
    return [od, to, byTurnover](const print::PrintJob& job) {
        const std::vector<ProfitRow> rows = profitRows(od, to, byTurnover);
        print::TextFile f(job.path);
        f.line(job.scheme.waski() + u"Rentowność kontrahentów na dzień: "_s + dateText(base::workingDate()));
        f.line(QString(53, u'='));
        f.line(u"...wg dokumentów: DOWODY DOSTAW"_s);
        f.line(u"...za okres od: "_s + dateText(od) + u" do: "_s + dateText(to));
        f.line(byTurnover ? u"...posortowany wg obrotu kontrahenta"_s : u"...posortowany wg wygenerowanych zwrotów"_s);
        const QString rule = u"+"_s + QString(106, u'=') + u"+"_s;
        f.line(rule);
        f.line(u"|                  K O N T R A H E N T                  |              W A R T O Ś Ć             |  ZWROT  |"_s);
        f.line(u"| Indeks |   Kod     |         Nazwa                    |  [wydania]  |  [zwrotu]  |  [różnica]  |   [%]   |"_s);
        f.line(rule);
        // Column totals of issue, return and difference; the percent column has no total.
        double t[3] = {};
        for (const ProfitRow& p : rows) {
            // The same printedPair figures are printed and summed, so the RAZEM row is the sum of
            // the printed column values.
            const PrintedPair v = printedPair(p.issue, p.returned);
            t[0] += v.first;
            t[1] += v.second;
            t[2] += v.difference;
            f.line(u"| "_s + padded(QString::number(p.nrKontr), 7) + u"| "_s + padded(p.kkod, 10) + u"| "_s +
                   padded(p.nazwa.left(30).trimmed(), 32) + u" |"_s + formatNumber(v.first, 11, 2) + u"  |"_s +
                   formatNumber(v.second, 10, 2) + u"  |"_s + formatNumber(v.difference, 11, 2) + u"  |"_s +
                   formatNumber(p.returnPercent(), 9, 2) + u"|"_s);
        }
        f.line(rule);
        f.line(QString(49, u' ') + u"|RAZEM:|"_s + formatNumber(t[0], 11, 2) + u"  |"_s + formatNumber(t[1], 10, 2) + u"  |"_s +
               formatNumber(t[2], 11, 2) + u"  |         |"_s);
        f.line(QString(49, u' ') + u"+"_s + QString(57, u'-') + u"+"_s);
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

}  // namespace reports
