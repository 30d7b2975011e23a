/*
 * Writes the main-menu text printouts into job.path through TextFile. Each one has a title led by
 * the scheme's normal() code, a boxed table, one block per database row in id_w order, and a
 * closing "Koniec wydruku !" line before close(). Each writer takes the PrintJob from the print
 * dialog, so it runs as a Producer; brakiNrProducer builds one for the list of number gaps. Column
 * widths are fixed so rows line up under the header lines in a fixed-pitch font.
 */
#include "print/main_printouts.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/numbering.h"
#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace print {

using base::formatNumber;
using base::Wypelnij;

namespace {

// Both helpers pad to a fixed width through Wypelnij and differ only in the mode letter they pass.
// left() serves the text columns and right() the discount figure.
QString left(const QString& text, int width) { return Wypelnij(u"P"_s, text, width); }
QString right(const QString& text, int width) { return Wypelnij(u"L"_s, text, width); }
// An invalid date prints as an empty cell rather than as QDate's text.
QString date(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }

}  // namespace

void writeContractorExtract(const PrintJob& job, const QDate& workingDate) {
    const QString head = u"+========================================================================+"_s;
    TextFile f(job.path);
    f.line(job.scheme.normal() + u"WYCIAG Z BAZY KONTRAHENTÓW na dzien: "_s + date(workingDate));
    f.line(u"====================================================="_s);
    f.line();
    f.line(head);
    f.line(u"|Indeks  Nazwa cz.1                       Nazwa cz.2                     |"_s);
    f.line(u"|Kod        Nazwa cz.3                       NIP              Kod miasta |"_s);
    f.line(u"|Miasto                           Ulica                                  |"_s);
    f.line(u"|Regon                  Telefon                                    Rabat |"_s);
    f.line(head);
    QSqlQuery q = store::exec(u"SELECT numer, nazwa1, nazwa2, kkod, nazwa3, nip, kod, miasto, ulica, regon, telef1, rabat "
        "FROM tarn.kontrah ORDER BY id_w"_s);
    const QString gap = u"   "_s;
    const QString end = u" |"_s;
    // Each contractor takes four lines, matching the four header lines above, followed by a dashed
    // separator.
    while (q.next()) {
        const auto t = [&q](int i) { return q.value(i).toString(); };
        f.line(QLatin1Char('|') + t(0) + gap + left(t(1), 30) + gap + left(t(2), 30) + end);
        f.line(QLatin1Char('|') + left(t(3), 8) + gap + left(t(4), 30) + gap + left(t(5), 14) + gap + left(t(6), 10) + end);
        f.line(QLatin1Char('|') + left(t(7), 30) + gap + left(t(8), 38) + end);
        f.line(QLatin1Char('|') + left(t(9), 20) + gap + left(t(10), 30) + gap +
               right(formatNumber(q.value(11).toDouble(), 4, 1), 15) + end);
        f.line(u"+------------------------------------------------------------------------+"_s);
    }
    f.line(head);
    f.line();
    f.line(u"Koniec wydruku !"_s);
    f.close();
}

void writeRawMaterialStock(const PrintJob& job, const QDate& workingDate, const QTime& time) {
    const base::Konfig k = base::readKonfig();
    const QString rule =
        u"+=============================================================================================+"_s;
    TextFile f(job.path);
    f.line(job.scheme.normal() + u"Wydruk stanów magazynowych (magazyn surowca)"_s);
    f.line(u"============================================"_s);
    f.line(u"...wg ostatniej ceny zakupu netto !"_s);
    f.line();
    f.line(u"Rejestr na dzien: "_s + date(workingDate) + u", godz.: "_s +
           time.toString(u"hh:mm:ss"_s));
    f.line();
    f.line(u"Właścicielem wydruku jest:"_s);
    f.line(u"--------------------------"_s);
    // The owner block is the six config entries firma1 to firma6, one line each; an empty entry
    // still takes a line.
    for (int i = 1; i <= 6; ++i) f.line(k.text(u"firma%1"_s.arg(i)));
    f.line();
    f.line();
    f.line(job.scheme.normal());
    f.line(rule);
    f.line(u"| Indeks  Kod       Nazwa asortymentu                Cena zak.         Stan           Wartość |"_s);
    f.line(rule);
    // Only raw-material rows (rodzaj 'S') with stock above zero are listed.
    QSqlQuery q = store::exec(u"SELECT indeks, tkod, nazwa, cena_zak, stan FROM tarn.towary "
        "WHERE rodzaj = 'S' AND stan > 0 ORDER BY id_w"_s);
    double total = 0;
    while (q.next()) {
        const double cena = q.value(3).toDouble();
        const double stan = q.value(4).toDouble();
        // Each row's value is rounded to 2 decimals before it is added, so the total is the sum of
        // the printed values. For example, stock 2.5 at 4.10 gives 10.25.
        const double value = base::Zaokraglij(stan * cena, 2);
        total = base::roundText(total + value, 4);  // running totals are kept with four decimals
        // The name is cut to 30 characters and then padded to 34, which leaves at least four
        // columns before the price.
        f.line(u"| "_s + left(q.value(0).toString(), 8) + left(q.value(1).toString(), 10) +
               left(q.value(2).toString().left(30), 34) + formatNumber(cena, 8, 2) + formatNumber(stan, 15, 2) +
               formatNumber(value, 16, 2) + u" |"_s);
    }
    f.line(rule);
    f.line(u"                                                                  Razem:"_s +
           formatNumber(total, 21, 2));
    f.line();
    f.line(u"Koniec wydruku !"_s);
    f.close();
}

void DrukujBrakiNR(const PrintJob& job, const QString& typ, const QDate& workingDate) {
    const std::vector<base::Gap> gaps = base::readGaps();
    const QString rule = u"+=======================================================+"_s;
    TextFile f(job.path);
    f.line(job.scheme.normal() + u" WYKAZ BRAKUJĄCYCH NUMERÓW (baza "_s + base::invoiceBaseName(typ) +
           u") na dzien: "_s + date(workingDate));
    f.line(u"====================================================="_s);
    f.line();
    f.line(rule);
    f.line(u"|Brakujący|   Data wystawienia   |   Data wystawienia   |"_s);
    f.line(u"|  numer  |dokum. wcześniejszego | dokumentu następnego |"_s);
    f.line(rule);
    // Six spaces plus a 16-wide date fill the 22 columns under each "Data wystawienia" header.
    const QString p6(6, QLatin1Char(' '));
    // %5lld right-aligns the number in 5 columns, and left() then brings it to 8, so together with
    // "| " it fills the 9-column "Brakujący" cell.
    for (const base::Gap& g : gaps)
        f.line(u"| "_s + left(QString::asprintf("%5lld", static_cast<long long>(g.nr)), 8) + QLatin1Char('|') +
               p6 + left(date(g.dt1), 16) + QLatin1Char('|') + p6 + left(date(g.dt2), 16) + QLatin1Char('|'));
    f.line(rule);
    f.line();
    f.line(u"Koniec wydruku !"_s);
    f.close();
}

Producer brakiNrProducer(const QString& typ, const QDate& workingDate) {
    // Captures typ and the date by value, so the Producer stays usable after the caller's
    // variables are gone.
    return [typ, workingDate](const PrintJob& job) { DrukujBrakiNR(job, typ, workingDate); };
}

}  // namespace print
