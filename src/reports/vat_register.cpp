/*
 * Writes the VAT sales and purchase registers as fixed-width text printouts for a date range.
 * registerProducer returns a print callback that reads the configuration's vvat flag, opens the
 * job's text file and runs salesRegister or purchaseRegister. Each of these queries its table with
 * the filters of the RegisterRequest and reads every row before writing anything, so the number
 * column can be as wide as the longest number. It then writes the title block, a heading built by
 * Table, one or two lines per document, and a summary box from the Totals it has summed.
 * invoiceSeries and purchaseKinds supply the choices a request can hold.
 */
#include "reports/vat_register.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "store/connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using base::formatNumber;
using base::Wypelnij;

// An invalid date gives an empty cell rather than text.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }
// Only the first ten characters are parsed, so a value whose text is an ISO date followed by a
// time still reads as its date.
QString dateText(const QVariant& v) { return dateText(QDate::fromString(v.toString().left(10), Qt::ISODate)); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
QString money(double v, int width) { return formatNumber(v, width, 2); }

// The title block shared by both registers.
void writeTitle(print::TextFile& f, const print::Scheme& sc, const QString& title, const RegisterRequest& r) {
    // The title is fitted to 79 columns and prefixed with the scheme's waski() string.
    f.line(sc.waski() + right(title + u" za okres OD: "_s + dateText(r.od) + u" DO: "_s + dateText(r.do_), 79));
    f.line();
    f.line(u"Rejestr na dzień: "_s + dateText(base::workingDate()));
    f.line();
    f.line(u"Właścicielem wydruku jest:"_s);
    f.line(u"--------------------------"_s);
    // The owner block is six lines, firma1 to firma6 from the configuration, each trimmed; four
    // blank lines follow.
    const base::Konfig k = base::readKonfig();
    for (int i = 1; i <= 6; ++i) f.line(k.text(u"firma%1"_s.arg(i)).trimmed());
    for (int i = 0; i < 4; ++i) f.line();
}

// Both registers fill nt05/vat05 and nt03/vat03, though each printout shows only one of them as
// its third rate. net() includes the 0 % and exempt amounts, while vat() adds only the four rates.
struct Totals {
    double nt22 = 0, nt07 = 0, nt05 = 0, nt03 = 0, nt00 = 0, ntzw = 0;
    double vat22 = 0, vat07 = 0, vat05 = 0, vat03 = 0;
    double net() const { return nt22 + nt07 + nt05 + nt03 + nt00 + ntzw; }
    double vat() const { return vat22 + vat07 + vat05 + vat03; }
};

// When v1 is false the text is returned unchanged. Otherwise the one-space and two-space forms are
// both replaced, because the summary headings write "stawka  7%". The 0 % and ZW labels never
// change.
QString rateHeading(const QString& text, bool v1) {
    if (!v1) return text;
    QString s = text;
    s.replace(u"stawka 22%"_s, u"stawka 23%"_s);
    s.replace(u"stawka 7%"_s, u"stawka 8%"_s);
    s.replace(u"stawka 3%"_s, u"stawka 5%"_s);
    s.replace(u"stawka  7%"_s, u"stawka  8%"_s);
    s.replace(u"stawka  3%"_s, u"stawka  5%"_s);
    return s;
}

// The columns of a register's table. Every cell of a line stands under the cell of the heading
// that names it: cells are separated by one column ("|" in the heading, a blank in the lines),
// an amount cell holds any amount up to 9,999,999.99 and the number cell is as wide as the
// longest document number of the printout, so nothing is cut and nothing shifts.
constexpr int kAmountWidth = 10;  // "9999999.99"
constexpr int kNumberWidth = 16;  // at least; wider when a number needs it

class Table {
public:
    explicit Table(std::vector<int> widths) : widths_(std::move(widths)) {}
    // One leading column plus each cell and its separator. For widths {5, 4} this is 1 + 6 + 5 =
    // 12, the same length heading() produces.
    int width() const {
        int w = 1;
        for (int c : widths_) w += c + 1;
        return w;
    }
    // A heading line: each span is a text centred over `cells` cells (filled with `fill`).
    struct Span {
        QString text;
        int cells = 1;
        QChar fill = u' ';
    };
    // w starts at -1, so a span takes its cells plus the separators between them. Two 10-wide
    // cells give -1 + 11 + 11 = 21 columns. Text longer than w is cut. An odd leftover goes to the
    // right of the text: "VAT" in 10 gets 4 fill characters before it and 3 after.
    QString heading(const std::vector<Span>& spans) const {
        QString s = u"|"_s;
        size_t at = 0;
        for (const Span& sp : spans) {
            int w = -1;
            for (int i = 0; i < sp.cells && at < widths_.size(); ++i) w += widths_[at++] + 1;
            const QString t = sp.text.left(w);
            const int before = (w - static_cast<int>(t.size()) + 1) / 2;
            s += QString(before, sp.fill) + t + QString(w - before - static_cast<int>(t.size()), sp.fill) + u"|"_s;
        }
        return s;
    }
    // A line of cells; a cell's text is already aligned in its width (left() or right()).
    QString line(const QStringList& cells) const {
        // The leading blank stands under the heading's first "|". Cells beyond the widths are
        // ignored. Trailing blanks are chopped, so a line whose last cells are empty ends at its
        // last text.
        QString s = u" "_s;
        for (qsizetype i = 0; i < cells.size() && i < static_cast<qsizetype>(widths_.size()); ++i)
            s += Wypelnij(u"P"_s, cells.at(i), widths_[static_cast<size_t>(i)]) + u" "_s;
        while (s.endsWith(u' ')) s.chop(1);
        return s;
    }

private:
    std::vector<int> widths_;
};

QString amount(double v) { return money(v, kAmountWidth); }

// Never narrower than 16 columns. In the purchase register the NIPs are counted too, because they
// print in the same column.
int numberWidth(const QStringList& numbers) {
    int w = kNumberWidth;
    for (const QString& n : numbers) w = std::max(w, static_cast<int>(n.size()));
    return w;
}

void salesRegister(print::TextFile& f, const print::Scheme& sc, const RegisterRequest& r, bool v1) {
    QString sql = u"SELECT korekta, nr_str, data_w, wartosc, nt22, vat22, nt07, vat7, nt05, vat5, nt03, vat3, nt00, ntzw, "
                  "data_s1, data_s2, nip, nzw_kontr, nzw_kontr2 FROM tarn.dok_fakt WHERE data_r >= :od AND data_r <= :do"_s;
    // Both ends of the data_r range are included.
    QVariantMap p{{u":od"_s, r.od.toString(Qt::ISODate)}, {u":do"_s, r.do_.toString(Qt::ISODate)}};
    // Choice 1 keeps only FA rows and choice 2 only KOR rows; any other value keeps both.
    if (r.choice == 1 || r.choice == 2) {
        sql += u" AND korekta = :k"_s;
        p.insert(u":k"_s, r.choice == 1 ? u"FA"_s : u"KOR"_s);
    }
    if (r.bySeries) {
        sql += u" AND separator = :s"_s;
        p.insert(u":s"_s, r.series);
    }
    // Rows are grouped by series and kind, then ordered by number within the series (descending on
    // request). id_w decides ties.
    sql += r.descending ? u" ORDER BY separator, korekta, nrdlasep DESC, id_w"_s : u" ORDER BY separator, korekta, nrdlasep, id_w"_s;
    QSqlQuery q = store::exec(sql, p);
    std::vector<QVariantList> rows;
    QStringList numbers;
    while (q.next()) {
        QVariantList row;
        // The 19 values keep the order of the select list, and the indexes used below refer to it:
        // 1 is nr_str, 4 is nt22, 14 and 15 are the sale period.
        for (int i = 0; i < 19; ++i) row << q.value(i);
        numbers << row.at(1).toString().trimmed();
        rows.push_back(std::move(row));
    }

    writeTitle(f, sc, u"Rejestr Faktur Vat"_s, r);
    const int a = kAmountWidth;
    // L.p., type, number, issue date, gross, three rates of net and VAT, 0 %, exempt, VAT due.
    const Table table({5, 4, numberWidth(numbers), 11, a, a, a, a, a, a, a, a, a, a});
    const QString rule(table.width(), u'-');
    // With onlyTotals the heading and the document lines are skipped, but every row is still added
    // to the totals before the continue below.
    if (!r.onlyTotals) {
        using S = Table::Span;
        f.line(rule);
        f.line(table.heading({S{}, S{}, S{u"Numer"_s}, S{u"Data"_s}, S{},
                              S{u"Sprzedaż opodatkowana wg składek VAT"_s, 7}, S{u"Sprzedaż"_s}, S{u"Podatek"_s}}));
        f.line(table.heading({S{u"L.p."_s}, S{u"Typ"_s}, S{u"dokumentu"_s}, S{u"wystawienia"_s}, S{u"Wartość"_s},
                              S{rateHeading(u"stawka 22%"_s, v1), 2, u'-'}, S{rateHeading(u"stawka 7%"_s, v1), 2, u'-'},
                              S{rateHeading(u"stawka 3%"_s, v1), 2, u'-'}, S{u"stawka 0%"_s, 1, u'-'}, S{u"wolna od"_s},
                              S{u"należny od"_s}}));
        f.line(table.heading({S{}, S{u"dok."_s}, S{u"[Sprzedaż OD--DO]"_s, 2}, S{u"brutto"_s}, S{u"kw.netto"_s}, S{u"VAT"_s},
                              S{u"kw.netto"_s}, S{u"VAT"_s}, S{u"kw.netto"_s}, S{u"VAT"_s}, S{u"kw.netto"_s}, S{u"podatku"_s},
                              S{u"sprzedaży"_s}}));
        f.line(rule);
    }
    Totals t;
    int n = 0;
    for (const QVariantList& row : rows) {
        auto v = [&](int i) { return row.at(i).toDouble(); };
        t.nt22 += v(4), t.vat22 += v(5), t.nt07 += v(6), t.vat07 += v(7), t.nt05 += v(8), t.vat05 += v(9);
        t.nt03 += v(10), t.vat03 += v(11), t.nt00 += v(12), t.ntzw += v(13);
        if (r.onlyTotals) continue;
        // With v1 the third-rate columns take nt05/vat5 (values 8 and 9), otherwise nt03/vat3 (10
        // and 11). The due VAT still adds both.
        const double thirdNet = v1 ? v(8) : v(10), thirdVat = v1 ? v(9) : v(11);
        // The VAT due of a line adds all four rates, as the summary does.
        const double due = v(5) + v(7) + v(9) + v(11);
        // "%5d" right-aligns the running number in the 5-column L.p. cell.
        f.line(table.line({QString::asprintf("%5d", ++n), row.at(0).toString().trimmed(), row.at(1).toString().trimmed(),
                           dateText(row.at(2)), amount(v(3)), amount(v(4)), amount(v(5)), amount(v(6)), amount(v(7)),
                           amount(thirdNet), amount(thirdVat), amount(v(12)), amount(v(13)), amount(due)}));
        // This second line shows the sale period, the NIP in 13 columns and both name fields,
        // filled with '-' to 82 columns.
        f.line(Wypelnij(u"P"_s,
                        u"-----------["_s + dateText(row.at(14)) + u"--"_s + dateText(row.at(15)) + u"]-["_s +
                            right(row.at(16).toString().trimmed(), 13) + u" "_s + row.at(17).toString().trimmed() + u" "_s +
                            row.at(18).toString().trimmed() + u"]"_s,
                        82, u'-'));
    }
    if (!r.onlyTotals) f.line(rule);
    // The summary picks the third rate by v1, as each line does.
    const double thirdNet = v1 ? t.nt05 : t.nt03, thirdVat = v1 ? t.vat05 : t.vat03;
    f.line(u"                           PODSUMOWANIE:"_s);
    f.line(rateHeading(u"                                   +-- stawka 22% --+-- stawka  7% --+-- stawka  3% --+-- stawka 0% --+-- stawka ZW --+-- S U M A --+"_s, v1));
    f.line(u"                         wrt.netto:|"_s + money(t.nt22, 16) + u"|"_s + money(t.nt07, 16) + u"|"_s +
           money(thirdNet, 16) + u"|"_s + money(t.nt00, 15) + u"|"_s + money(t.ntzw, 15) + u"|"_s + money(t.net(), 13) + u"|"_s);
    f.line(u"                           podatek:|"_s + money(t.vat22, 16) + u"|"_s + money(t.vat07, 16) + u"|"_s +
           money(thirdVat, 16) + u"|               |               |"_s + money(t.vat(), 13) + u"|"_s);
    f.line(u"                                   +----------------+----------------+----------------+---------------+---------------+-------------+"_s);
    // The gross grand total is net() plus vat(), boxed from column 108.
    f.line(QString(108, u' ') + u"| S U M A:|"_s + money(t.net() + t.vat(), 13) + u"|"_s);
    f.line(QString(108, u' ') + u"+-----------------------+"_s);
    f.line(u"Koniec wydruku !"_s);
}

// Rows with a null or blank number are left out before any other filter applies.
void purchaseRegister(print::TextFile& f, const print::Scheme& sc, const RegisterRequest& r, bool v1) {
    QString sql = u"SELECT typ_dok, typdz, numer, data_w, nip, brutto, nt22, vat22, nt07, vat07, nt05, vat05, nt03, vat03, "
                  "nt00, ntzw, data_r, nzw_kontr, nzw_kontr2 FROM tarn.dok_zak "
                  "WHERE numer IS NOT NULL AND TRIM(numer) <> '' AND data_r >= :od AND data_r <= :do"_s;
    QVariantMap p{{u":od"_s, r.od.toString(Qt::ISODate)}, {u":do"_s, r.do_.toString(Qt::ISODate)}};
    // Choice 1 drops typ_dok 1 and choice 2 keeps only typ_dok 1. A purchaseKind adds its own
    // equality on top, so choice 2 with kind 4 selects nothing.
    if (r.choice == 1) sql += u" AND typ_dok <> 1"_s;
    if (r.choice == 2) sql += u" AND typ_dok = 1"_s;
    if (r.purchaseKind >= 0) {
        sql += u" AND typ_dok = :t"_s;
        p.insert(u":t"_s, r.purchaseKind);
    }
    QSqlQuery q = store::exec(sql + u" ORDER BY typ_dok, numer, id_w"_s, p);
    std::vector<QVariantList> rows;
    QStringList numbers;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 19; ++i) row << q.value(i);
        // The NIP joins the number list because the second line prints it in the number column.
        numbers << row.at(2).toString().trimmed() << row.at(4).toString().trimmed();
        rows.push_back(std::move(row));
    }

    writeTitle(f, sc, u"Rejestr Zakupu Vat"_s, r);
    const int a = kAmountWidth;
    // L.p., type, number (the supplier's NIP below it), issue date (the register date below it),
    // gross, three rates of net and VAT, exempt, input VAT.
    const Table table({5, 9, numberWidth(numbers), 10, a, a, a, a, a, a, a, a, 12});
    const QString rule(table.width(), u'-');
    if (!r.onlyTotals) {
        using S = Table::Span;
        f.line(rule);
        f.line(table.heading({S{}, S{}, S{}, S{}, S{}, S{u"zakup opodatkowany wg składek VAT"_s, 6}, S{u"zakup"_s},
                              S{u"podatek"_s}}));
        f.line(table.heading({S{u"L.p."_s}, S{u"Typ"_s}, S{u"Nr dokumentu"_s}, S{u"Data wyst."_s}, S{u"Wartość"_s},
                              S{rateHeading(u"stawka 22%"_s, v1), 2, u'-'}, S{rateHeading(u"stawka 7%"_s, v1), 2, u'-'},
                              S{rateHeading(u"stawka 3%"_s, v1), 2, u'-'}, S{u"wolny od"_s}, S{u"naliczony od"_s}}));
        f.line(table.heading({S{}, S{u"dokumentu"_s}, S{u"NIP dostawcy"_s}, S{u"Data rej."_s}, S{u"brutto"_s}, S{u"kw.netto"_s},
                              S{u"VAT"_s}, S{u"kw.netto"_s}, S{u"VAT"_s}, S{u"kw.netto"_s}, S{u"VAT"_s}, S{u"podatku"_s},
                              S{u"zakupu"_s}}));
        f.line(rule);
    }
    Totals t;
    int n = 0;
    for (const QVariantList& row : rows) {
        auto v = [&](int i) { return row.at(i).toDouble(); };
        t.nt22 += v(6), t.vat22 += v(7), t.nt07 += v(8), t.vat07 += v(9), t.nt05 += v(10), t.vat05 += v(11);
        t.nt03 += v(12), t.vat03 += v(13), t.nt00 += v(14), t.ntzw += v(15);
        if (r.onlyTotals) continue;
        // typ_dok 1 prints as PZ whatever its typdz. Otherwise typdz 9 marks a correction (K-ZAK)
        // and anything else is F-ZAK, as the legend states.
        const QString typ = row.at(0).toInt() == 1 ? u"PZ"_s : row.at(1).toInt() == 9 ? u"K-ZAK"_s : u"F-ZAK"_s;
        // The third rate's net and VAT stand in their own columns; the VAT due adds all four rates.
        const double thirdNet = v1 ? v(10) : v(12), thirdVat = v1 ? v(11) : v(13);
        const double due = v(7) + v(9) + v(11) + v(13);
        f.line(table.line({QString::asprintf("%5d", ++n), typ, row.at(2).toString().trimmed(), dateText(row.at(3)),
                           amount(v(5)), amount(v(6)), amount(v(7)), amount(v(8)), amount(v(9)), amount(thirdNet),
                           amount(thirdVat), amount(v(15)), money(due, 12)}));
        // The second line puts the NIP under the number and the register date under the issue
        // date. The supplier's two name fields, joined and trimmed, go in the fifth cell.
        f.line(table.line({QString(), QString(), row.at(4).toString().trimmed(), dateText(row.at(16)),
                           (row.at(17).toString().trimmed() + u" "_s + row.at(18).toString().trimmed()).trimmed()}));
    }
    if (!r.onlyTotals) f.line(rule);
    // The purchase summary has no 0 % column, yet t.net() and the grand total still include nt00.
    const double thirdNet = v1 ? t.nt05 : t.nt03, thirdVat = v1 ? t.vat05 : t.vat03;
    f.line(u"                                 PODSUMOWANIE:"_s);
    f.line(rateHeading(u"                                                          +-- stawka 22% --+-- stawka  7% --+-- stawka 3% --+-- stawka ZW --+-- S U M A --+"_s, v1));
    f.line(u"                                                wrt.netto:|"_s + money(t.nt22, 16) + u"|"_s + money(t.nt07, 16) +
           u"|"_s + money(thirdNet, 15) + u"|"_s + money(t.ntzw, 15) + u"|"_s + money(t.net(), 13) + u"|"_s);
    f.line(u"                                                  podatek:|"_s + money(t.vat22, 16) + u"|"_s + money(t.vat07, 16) +
           u"|"_s + money(thirdVat, 15) + u"|               |"_s + money(t.vat(), 13) + u"|"_s);
    f.line(u"                                                          +----------------+----------------+---------------+---------------+-------------+"_s);
    f.line(QString(114, u' ') + u"| S U M A:|"_s + money(t.net() + t.vat(), 13) + u"|"_s);
    f.line(QString(114, u' ') + u"+-----------------------+"_s);
    f.line(u"LEGENDA: [PZ] Przyjęcie Zewnętrzne  [F-ZAK] Faktura VAT zakup   [K-ZAK] Faktura VAT zakup - korekta"_s);
    f.line(u"Koniec wydruku !"_s);
}

}  // namespace

// The database sorts the untrimmed values. Values that differ only by blanks become equal after
// trimming, so each series is checked before it is added and appears once.
QStringList invoiceSeries() {
    QSqlQuery q = store::exec(u"SELECT DISTINCT separator FROM tarn.numery_fa WHERE separator IS NOT NULL ORDER BY separator"_s);
    QStringList out;
    while (q.next())
        if (!q.value(0).toString().trimmed().isEmpty() && !out.contains(q.value(0).toString().trimmed()))
            out << q.value(0).toString().trimmed();
    return out;
}

// Each label is paired with the typ_dok value it filters on. -1 fails the purchaseKind >= 0 test,
// so it adds no filter.
std::vector<std::pair<QString, int>> purchaseKinds() {
    return {{u"ZAKUP - SUROWCA / MATERIAŁÓW"_s, 0}, {u"ZAKUP - TOWARY"_s, 4},        {u"ZAKUP - OPAKOWANIA"_s, 5},
            {u"ZAKUP - KOSZTY POZOSTAŁE"_s, 3},     {u"ZAKUP - PRZYJĘCIE ZEWNĘTRZNE"_s, 1}, {u"ZAKUP - RACHUNEK UPROSZCZONY"_s, 2},
            {u"ZAKUP - WSZYSTKIE"_s, -1}};
}

// The request is captured in the callback, and the vvat setting is read each time a job runs, not
// when the producer is made.
print::Producer registerProducer(const RegisterRequest& request) {
    return [request](const print::PrintJob& job) {
        const bool v1 = base::readKonfig().vvat() == 1;
        print::TextFile f(job.path);
        if (request.mode == RegisterMode::Sales) salesRegister(f, job.scheme, request, v1);
        else purchaseRegister(f, job.scheme, request, v1);
        f.close();
    };
}

}  // namespace reports
