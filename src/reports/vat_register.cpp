#include "reports/vat_register.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using base::formatNumber;
using base::Wypelnij;

QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }
QString dateText(const QVariant& v) { return dateText(QDate::fromString(v.toString().left(10), Qt::ISODate)); }
QString left(const QString& s, int width) { return Wypelnij(u"P"_s, s, width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
QString money(double v, int width) { return formatNumber(v, width, 2); }

// The title block shared by both registers.
void writeTitle(print::TextFile& f, const print::Scheme& sc, const QString& title, const RegisterRequest& r) {
    f.line(sc.waski() + right(title + u" za okres OD: "_s + dateText(r.od) + u" DO: "_s + dateText(r.do_), 79));
    f.line();
    f.line(u"Rejestr na dzien: "_s + dateText(base::workingDate()));
    f.line();
    f.line(u"Właścicielem wydruku jest:"_s);
    f.line(u"--------------------------"_s);
    const base::Konfig k = base::readKonfig();
    for (int i = 1; i <= 6; ++i) f.line(k.text(u"firma%1"_s.arg(i)).trimmed());
    for (int i = 0; i < 4; ++i) f.line();
}

struct Totals {
    double nt22 = 0, nt07 = 0, nt05 = 0, nt03 = 0, nt00 = 0, ntzw = 0;
    double vat22 = 0, vat07 = 0, vat05 = 0, vat03 = 0;
    double net() const { return nt22 + nt07 + nt05 + nt03 + nt00 + ntzw; }
    double vat() const { return vat22 + vat07 + vat05 + vat03; }
};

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

void salesRegister(print::TextFile& f, const print::Scheme& sc, const RegisterRequest& r, bool v1) {
    QString sql = u"SELECT korekta, nr_str, data_w, wartosc, nt22, vat22, nt07, vat7, nt05, vat5, nt03, vat3, nt00, ntzw, "
                  "data_s1, data_s2, nip, nzw_kontr, nzw_kontr2 FROM tarn.dok_fakt WHERE data_r >= :od AND data_r <= :do"_s;
    QVariantMap p{{u":od"_s, r.od.toString(Qt::ISODate)}, {u":do"_s, r.do_.toString(Qt::ISODate)}};
    if (r.choice == 1 || r.choice == 2) {
        sql += u" AND korekta = :k"_s;
        p.insert(u":k"_s, r.choice == 1 ? u"FA"_s : u"KOR"_s);
    }
    if (r.bySeries) {
        sql += u" AND separator = :s"_s;
        p.insert(u":s"_s, r.series);
    }
    sql += r.descending ? u" ORDER BY separator, korekta, nrdlasep DESC, id_w"_s : u" ORDER BY separator, korekta, nrdlasep, id_w"_s;
    QSqlQuery q = store::exec(sql, p);

    writeTitle(f, sc, u"Rejestr Faktur Vat"_s, r);
    const QString rule(133, u'-');
    if (!r.onlyTotals) {
        f.line(rule);
        f.line(u"|     |    |   Numer   |   Data    |       |                  Sprzedaż opodatkowana wg skladek VAT              |Sprzedaż| Podatek  |"_s);
        f.line(rateHeading(u"| L.p.|Typ | dokumentu |wystawienia|Wartosc|----stawka 22%---|----stawka 7%----|----stawka 3%----|---stawka 0%--|wolna od|należny od|"_s, v1));
        f.line(u"|     |dok.|  [Sprzedaż OD--DO]    |brutto |kw.netto|  VAT   |kw.netto|  VAT   |kw.netto|  VAT   | kwota netto  |podatku |sprzedaży |"_s);
        f.line(rule);
    }
    Totals t;
    int n = 0;
    while (q.next()) {
        auto v = [&](int i) { return q.value(i).toDouble(); };
        t.nt22 += v(4), t.vat22 += v(5), t.nt07 += v(6), t.vat07 += v(7), t.nt05 += v(8), t.vat05 += v(9);
        t.nt03 += v(10), t.vat03 += v(11), t.nt00 += v(12), t.ntzw += v(13);
        if (r.onlyTotals) continue;
        const double thirdNet = v1 ? v(8) : v(10), thirdVat = v1 ? v(9) : v(11);
        // The VAT due of a line adds all four rates, as the summary does.
        const double due = v(5) + v(7) + v(9) + v(11);
        f.line(QString::asprintf("%5d", ++n) + u"  "_s + left(q.value(0).toString().trimmed(), 5) +
               left(q.value(1).toString().left(11), 11) + u"  "_s + dateText(q.value(2)) + u"  "_s + money(v(3), 7) + u"  "_s +
               money(v(4), 7) + u"  "_s + money(v(5), 7) + u"  "_s + money(v(6), 7) + u"  "_s + money(v(7), 7) + u"  "_s +
               money(thirdNet, 7) + u"  "_s + money(thirdVat, 7) + u"     "_s + money(v(12), 7) + u"    "_s + money(v(13), 7) +
               u"     "_s + money(due, 7));
        f.line(Wypelnij(u"P"_s,
                        u"-----------["_s + dateText(q.value(14)) + u"--"_s + dateText(q.value(15)) + u"]-["_s +
                            right(q.value(16).toString().trimmed(), 13) + u" "_s + q.value(17).toString().trimmed() + u" "_s +
                            q.value(18).toString().trimmed() + u"]"_s,
                        82, u'-'));
    }
    if (!r.onlyTotals) f.line(rule);
    const double thirdNet = v1 ? t.nt05 : t.nt03, thirdVat = v1 ? t.vat05 : t.vat03;
    f.line(u"                           PODSUMOWANIE:"_s);
    f.line(rateHeading(u"                                   +-- stawka 22% --+-- stawka  7% --+-- stawka  3% --+-- stawka 0% --+-- stawka ZW --+-- S U M A --+"_s, v1));
    f.line(u"                         wrt.netto:|"_s + money(t.nt22, 16) + u"|"_s + money(t.nt07, 16) + u"|"_s +
           money(thirdNet, 16) + u"|"_s + money(t.nt00, 15) + u"|"_s + money(t.ntzw, 15) + u"|"_s + money(t.net(), 13) + u"|"_s);
    f.line(u"                           podatek:|"_s + money(t.vat22, 16) + u"|"_s + money(t.vat07, 16) + u"|"_s +
           money(thirdVat, 16) + u"|               |               |"_s + money(t.vat(), 13) + u"|"_s);
    f.line(u"                                   +----------------+----------------+----------------+---------------+---------------+-------------+"_s);
    f.line(QString(108, u' ') + u"| S U M A:|"_s + money(t.net() + t.vat(), 13) + u"|"_s);
    f.line(QString(108, u' ') + u"+-----------------------+"_s);
    f.line(u"Koniec wydruku !"_s);
}

void purchaseRegister(print::TextFile& f, const print::Scheme& sc, const RegisterRequest& r, bool v1) {
    QString sql = u"SELECT typ_dok, typdz, numer, data_w, nip, brutto, nt22, vat22, nt07, vat07, nt05, vat05, nt03, vat03, "
                  "nt00, ntzw, data_r, nzw_kontr, nzw_kontr2 FROM tarn.dok_zak "
                  "WHERE numer IS NOT NULL AND TRIM(numer) <> '' AND data_r >= :od AND data_r <= :do"_s;
    QVariantMap p{{u":od"_s, r.od.toString(Qt::ISODate)}, {u":do"_s, r.do_.toString(Qt::ISODate)}};
    if (r.choice == 1) sql += u" AND typ_dok <> 1"_s;
    if (r.choice == 2) sql += u" AND typ_dok = 1"_s;
    if (r.purchaseKind >= 0) {
        sql += u" AND typ_dok = :t"_s;
        p.insert(u":t"_s, r.purchaseKind);
    }
    QSqlQuery q = store::exec(sql + u" ORDER BY typ_dok, numer, id_w"_s, p);

    writeTitle(f, sc, u"Rejestr Zakupu Vat"_s, r);
    const QString rule(139, u'-');
    if (!r.onlyTotals) {
        f.line(rule);
        f.line(u"|     |          |           |           | Kontrahent: |       |           zakup opodatkowany wg skladek VAT       |   zakup  |  podatek  |"_s);
        f.line(rateHeading(u"| L.p.|   Typ    | Nr dokum  | Data wyst.|     NIP     |Wartosc|----stawka 22%---|----stawka 7%----|---stawka 3%---| wolny od |nalezny  od|"_s, v1));
        f.line(u"|     |dokumentu |Data rejestracji       |  N A Z W A  |brutto |kw.netto|  VAT   |kw.netto|  VAT   | kwota netto   | podatku  |  zakupu   |"_s);
        f.line(rule);
    }
    Totals t;
    int n = 0;
    while (q.next()) {
        auto v = [&](int i) { return q.value(i).toDouble(); };
        t.nt22 += v(6), t.vat22 += v(7), t.nt07 += v(8), t.vat07 += v(9), t.nt05 += v(10), t.vat05 += v(11);
        t.nt03 += v(12), t.vat03 += v(13), t.nt00 += v(14), t.ntzw += v(15);
        if (r.onlyTotals) continue;
        const QString typ = q.value(0).toInt() == 1 ? u"PZ"_s : q.value(1).toInt() == 9 ? u"K-ZAK"_s : u"F-ZAK"_s;
        // The column under the third rate shows the third rate's net; the VAT due adds all four rates.
        // The second rate's net and VAT stand under their own headings, as the first rate's do; the
        // wider third-rate column takes the blanks before it.
        const double thirdNet = v1 ? v(10) : v(12);
        const double due = v(7) + v(9) + v(11) + v(13);
        f.line(QString::asprintf("%5d", ++n) + u"  "_s + left(typ, 10) + right(q.value(2).toString().left(11), 11) + u"  "_s +
               dateText(q.value(3)) + u"  "_s + right(q.value(4).toString().trimmed(), 13) + u" "_s + money(v(5), 7) + u"  "_s +
               money(v(6), 7) + u"  "_s + money(v(7), 7) + u"  "_s + money(v(8), 7) + u"  "_s + money(v(9), 7) +
               u"         "_s + money(thirdNet, 7) + u"    "_s + money(v(15), 7) + u"     "_s + money(due, 7));
        f.line(QString(12, u' ') + dateText(q.value(16)) + u"  "_s + QString(14, u' ') + q.value(17).toString().trimmed() +
               u" "_s + q.value(18).toString().trimmed());
    }
    if (!r.onlyTotals) f.line(rule);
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

QStringList invoiceSeries() {
    QSqlQuery q = store::exec(u"SELECT DISTINCT separator FROM tarn.numery_fa WHERE separator IS NOT NULL ORDER BY separator"_s);
    QStringList out;
    while (q.next())
        if (!q.value(0).toString().trimmed().isEmpty() && !out.contains(q.value(0).toString().trimmed()))
            out << q.value(0).toString().trimmed();
    return out;
}

std::vector<std::pair<QString, int>> purchaseKinds() {
    return {{u"ZAKUP - SUROWCA / MATERIAŁÓW"_s, 0}, {u"ZAKUP - TOWARY"_s, 4},        {u"ZAKUP - OPAKOWANIA"_s, 5},
            {u"ZAKUP - KOSZTY POZOSTAŁE"_s, 3},     {u"ZAKUP - PRZYJĘCIE ZEWNĘTRZNE"_s, 1}, {u"ZAKUP - RACHUNEK UPROSZCZONY"_s, 2},
            {u"ZAKUP - WSZYSTKIE"_s, -1}};
}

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
