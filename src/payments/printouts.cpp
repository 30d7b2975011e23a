/*
 * Turns payment data into fixed-width text printouts. Each producer copies its inputs into a
 * lambda that runs later with a print job; the lambda writes lines to a TextFile at the job's path
 * and closes it. The scheme's waski text comes before the wide table and its normal text before
 * the notes. The register and the transaction list total a debt column and spell that total in
 * words. The voucher and the daily report read the database when the job runs, not when the
 * producer is made.
 */
#include "payments/printouts.h"

#include "base/amount_in_words.h"
#include "base/config.h"
#include "base/helpers.h"
#include "store/connection.h"
#include "store/errors.h"

#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace payments {

namespace {

using base::formatGeneral;
using base::formatNumber;
using base::Wypelnij;

// pad cuts the text to width before handing it to Wypelnij, so a long contractor name cannot push
// the later columns. right passes its text whole.
QString pad(const QString& s, int width) { return Wypelnij(u"P"_s, s.left(width), width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
QString dashes(int n) { return QString(n, u'-'); }
QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString(); }
QString f82(double v) { return formatNumber(v, 8, 2); }
QString printedOn(const QDate& d) { return right(u"Data wydruku: "_s + dateText(d), 78); }

// "Słownie: " with the words of a sum above 0, else "Słownie (minus): " with those of its magnitude.
QString inWords(double sum) {
    // Only a rounded sum above 0 counts as positive, so a total of exactly zero takes the minus
    // wording.
    const double s = base::Zaokraglij(sum, 2);
    return s > 0 ? u"Słownie: "_s + base::KwotaSlownie(s) : u"Słownie (minus): "_s + base::KwotaSlownie(std::fabs(s));
}

const QString kRodzajLegend =
    u"Rodzaj: FVAT - Faktura VAT / FKOR - Faktura VAT-KOREKTA / DOWD - Dowód Dostawy / DZAK - Dokument zakupu"_s;

}  // namespace

print::Producer registerProducer(const std::vector<RegisterRow>& rows, const QDate& workingDate) {
    // Rows and date are captured by value, so the producer stays usable after the caller's vector
    // is gone.
    return [rows, workingDate](const print::PrintJob& job) {
        print::TextFile f(job.path);
        const QString title = u"Z E S T A W I E N I E   Z A D Ł U Ż E Ń  /  N A L E Ż N O Ś C I"_s;
        f.line(printedOn(workingDate));
        f.line(title);
        f.line(dashes(int(title.size())));
        f.line(job.scheme.waski() + dashes(126));
        f.line(u"| Kod    | Nazwa kontrahenta                      | Rodzaj | Nr dokum.| Data dokum. | Wartość dokum. | "
               "Wpłacono  | Pozostało |"_s);
        f.line(dashes(126));
        double sum = 0;
        for (const RegisterRow& r : rows) {
            // Each row spans 126 characters, matching the dashes above it. The paid column is
            // derived as value minus debt: value 100 with debt 60 prints 40.
            f.line(u"|"_s + pad(r.kkodkontr, 8) + u"|"_s + pad(r.nzwkontr, 40) + u"| "_s + pad(r.typdok, 7) + u"|"_s +
                   pad(r.nrdok, 10) + u"| "_s + pad(dateText(r.datadok), 10) + u"  |  "_s +
                   formatNumber(r.wartdok, 12, 2) + u"  | "_s + formatNumber(r.wartdok - r.dlugdok, 9, 2) + u" | "_s +
                   right(f82(r.dlugdok), 9) + u" |"_s);
            sum += r.dlugdok;
        }
        f.line(dashes(126));
        f.line(job.scheme.normal() + u"Objaśnienia:"_s);
        f.line(kRodzajLegend);
        f.line(u"SALDO: "_s + f82(sum) + u" ,-"_s);
        f.line(inWords(sum));
        f.line(u"KONIEC WYDRUKU !"_s);
        f.close();
    };
}

print::Producer voucherProducer(const TransactionRow& t, const std::optional<SettlementVoucher>& settlement) {
    return [t, settlement](const print::PrintJob& job) {
        const base::Konfig k = base::readKonfig();
        // Six empty strings, so a contractor number with no kontrah row prints a blank buyer box.
        QStringList buyer(6);
        QSqlQuery q = store::exec(u"SELECT nazwa1, nazwa2, nazwa3, kod, miasto, ulica, nip FROM tarn.kontrah "
                                  "WHERE numer = :n ORDER BY id_w"_s,
                                  {{u":n"_s, t.kindeks}});
        // Only the first matching row by id_w fills the box. Its fourth line joins the postal code
        // and the city.
        if (q.next()) {
            buyer = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString().trimmed() + u" "_s + q.value(4).toString().trimmed(), q.value(5).toString(),
                     q.value(6).toString()};
        }
        print::TextFile f(job.path);
        // The place line is right-aligned to 78 characters, the same width as the voucher's rules,
        // with the issue date below it.
        f.line(job.scheme.normal() + right(k.text(u"miasto"_s).trimmed(), 78));
        f.line(right(u"Data wystawienia: "_s + dateText(t.dataW), 78));
        f.line();
        f.line(u"+-S P R Z E D A W C A----------------+  +-K O N T R A H E N T----------------+"_s);
        // The seller box takes its six lines from the configuration keys firma1 to firma6, each
        // beside the buyer line of the same index.
        for (int i = 0; i < 6; ++i)
            f.line(u"|"_s + pad(k.text(u"firma%1"_s.arg(i + 1)), 36) + u"|  |"_s + pad(buyer.value(i), 36) + u"|"_s);
        f.line(u"+------------------------------------+  +------------------------------------+"_s);
        f.line();
        f.line();
        // Only type KP gets the receipt title and the advance-received wording. Every other type
        // prints as a payout.
        const bool receipt = t.typ == u"KP"_s;
        f.line(right(receipt ? u"D O W O D  W P Ł A T Y"_s : u"D O W O D  W Y P Ł A T Y"_s, 50));
        f.line(right(u"------------------------"_s, 50));
        f.line();
        // The amount spelled in words is the settlement's entered payment when there is one,
        // otherwise the transaction's dwplata. A rounded amount of 0 or below takes the (MINUS)
        // wording.
        double paid = t.dwplata;
        if (settlement) {
            const SettlementVoucher& s = *settlement;
            paid = s.wplata;
            f.line(u"tytulem zaplaty za "_s + t.dtyp + u" nr: "_s + t.dnumer);
            f.line(u"kwota dokumentu: "_s + f82(s.wartosc) + u"   ----> , zadłużony na kwotę: "_s + f82(s.dlug));
            f.line(u"wpłacono: "_s + f82(s.wplata));
            if (s.akonto > 0) f.line(u"pobrano z systemu \"akonto\" kwotę: "_s + f82(s.akonto));
            f.line(u"pozostaje do zapłaty: "_s + f82(s.pozostaje));
            if (s.nadplata > 0)
                f.line(receipt ? u"**** Przyjęto wpłatę \"akonto\": "_s + f82(s.nadplata) + u" ****"_s
                               : u"**** Wypłacono \"akonto\": "_s + f82(s.nadplata) + u" ****"_s);
        } else {
            f.line(u"tytułem zapłaty za "_s + t.dtyp + u" nr: "_s + t.dnumer);
            f.line(u"wpłacono: "_s + f82(t.dwplata));
            if (t.akonto > 0) f.line(u"pobrano z systemu \"akonto\" kwotę: "_s + f82(t.akonto));
        }
        f.line(dashes(78));
        const double p = base::Zaokraglij(paid, 2);
        f.line(p > 0 ? u"  Slownie: "_s + base::KwotaSlownie(p)
                     : u"  Slownie: (MINUS) "_s + base::KwotaSlownie(std::fabs(p)));
        f.line(dashes(78));
        f.line();
        f.line();
        f.line(u"Wystawił:            Kwotę powyższą wypłaciłem:     Kwotę powyższą otrzymałem:"_s);
        f.line();
        f.line();
        f.line(u"..................   ..........................     .........................."_s);
        // With the wysuwdd flag set, a form feed ends the voucher, so the next printout starts on
        // a new page.
        if (k.flag(u"wysuwdd"_s)) f.line(u"\f"_s);
        f.close();
    };
}

print::Producer transactionListProducer(const std::vector<TransactionRow>& rows, const QDate& workingDate) {
    return [rows, workingDate](const print::PrintJob& job) {
        print::TextFile f(job.path);
        f.line(printedOn(workingDate));
        f.line(u"Z E S T A W I E N I E   D O K O N A N Y C H   W P Ł A T  /  W Y P Ł A T"_s);
        f.line(dashes(71));
        f.line(job.scheme.waski() + dashes(138));
        f.line(u"| Kod    | Nazwa kontrahenta                      | Rodzaj | Nr dokum.| Data dokum. | Wartość zadłuż.| "
               "Wpłacono  | Z AKONTO: | Pozostało |"_s);
        f.line(dashes(138));
        double sum = 0;
        for (const TransactionRow& t : rows) {
            // Remaining is the debt minus both the payment and the advance drawn: debt 100, paid
            // 60 and advance 10 give 30. SALDO sums these values.
            const double left = t.ddlug - (t.dwplata + t.akonto);
            f.line(u"|"_s + pad(t.kkod, 8) + u"|"_s + pad(t.knazwa1, 40) + u"| "_s + pad(t.dtyp, 7) + u"|"_s +
                   pad(t.dnumer, 10) + u"| "_s + pad(dateText(t.ddata), 10) + u"  |  "_s +
                   right(formatGeneral(t.ddlug), 12) + u"  | "_s + right(formatGeneral(t.dwplata), 9) + u" | "_s +
                   right(f82(t.akonto), 9) + u" | "_s + right(f82(left), 9) + u" |"_s);
            sum += left;
        }
        f.line(dashes(138));
        f.line(job.scheme.normal() + u"Objaśnienia:"_s);
        f.line(kRodzajLegend);
        f.line(u"        AKONTO - Wpłata środków"_s);
        f.line(u"SALDO: "_s + f82(sum) + u" ,-"_s);
        f.line(inWords(sum));
        f.line(u"KONIEC WYDRUKU !"_s);
        f.close();
    };
}

print::Producer dailyReportProducer(qint64 numer, const QDate& workingDate) {
    return [numer, workingDate](const print::PrintJob& job) {
        // The report is loaded before the file is opened, so a missing report throws
        // store::DbError before any printout is written.
        const std::optional<DailyReport> r = loadReport(numer);
        if (!r) throw store::DbError(QString::fromUtf8(kMsgBrakRaportu));
        print::TextFile f(job.path);
        f.line(printedOn(workingDate));
        f.line(u"RAPORT WYKONANYCH TRANSAKCJI NR: "_s + QString::number(r->numer));
        f.line(u"Data utworzenia raportu: "_s + dateText(r->data));
        f.line(u"Raport zawiera transakcje za okres OD: "_s + dateText(r->okresOd) + u" DO: "_s + dateText(r->okresDo));
        f.line(u"Raport dotyczy transakcji: "_s + r->typ);
        f.line(u"Raport utworzony na stanowisku: "_s + r->osobaN);
        f.line(dashes(64));
        f.line(job.scheme.waski() + dashes(107));
        f.line(u"|  Lp.  | Kod    | Nazwa kontrahenta   | Typ | Numer  | Rodzaj | Nr dokumentu |    WINIEN   |      MA     |"_s);
        f.line(dashes(107));
        double wn = 0, ma = 0;
        int lp = 0;
        // Transactions are queried separately from the report header, by the same report number.
        for (const TransactionRow& t : reportTransactions(numer)) {
            const bool in = t.typ == u"KP"_s || t.typ == u"BP"_s;
            // KP and BP amounts go to WINIEN and every other type to MA, each as an absolute
            // value: a KW of -50 prints 50 under MA.
            const double winien = in ? std::fabs(t.dwplata) : 0.0, credit = in ? 0.0 : std::fabs(t.dwplata);
            wn += winien;
            ma += credit;
            f.line(u"| "_s + pad(QString::asprintf("%5d", ++lp), 5) + u" |"_s + pad(t.kkod, 8) + u"|"_s +
                   pad(t.knazwa1.left(20), 21) + u"| "_s + pad(t.typ, 4) + u"|"_s +
                   pad(QString::asprintf("%7lld", t.numer), 8) + u"| "_s + pad(t.dtyp, 7) + u"|"_s + pad(t.dnumer, 14) +
                   u"|  "_s + pad(f82(winien), 10) + u" |  "_s + pad(f82(credit), 11) + u"|"_s);
        }
        f.line(dashes(107));
        // OBROTY totals the printed columns. The carried-over and closing balances come from the
        // stored report and are not recomputed from the rows.
        f.line(u"                                                                 OBROTY:      |  "_s + pad(f82(wn), 10) +
               u" |  "_s + pad(f82(ma), 10) + u" |"_s);
        f.line(u"                                   przeniesienie z poprzedniego raportu:      |  "_s +
               pad(f82(r->przenies), 10) + u" |             |"_s);
        f.line(u"                                                              STAN [BZ]:      |  "_s +
               pad(f82(r->stan), 10) + u" |             |"_s);
        f.line(QString(78, u' ') + dashes(29));
        f.line(job.scheme.normal() + u"Objaśnienia:"_s);
        f.line(u"Rodzaj: FVAT - Faktura VAT / FKOR - Faktura VAT-KOREKTA"_s);
        f.line(u"        DOWD - Dowód Dostawy / DZAK - Dokument zakupu / AKONTO - nadpłata"_s);
        f.line(u"KONIEC WYDRUKU !"_s);
        f.close();
    };
}

print::Producer takingsProducer(const std::vector<Taking>& rows, double opening, const QDate& day) {
    return [rows, opening, day](const print::PrintJob& job) {
        print::TextFile f(job.path);
        const QString rule = u"+"_s + dashes(125) + u"+"_s;
        // The takings table starts with the wide-print text and a rule of 53 equal signs. Unlike
        // the other printouts, it prints no print date.
        f.line(job.scheme.waski() + QString(53, u'='));
        f.line();
        f.line(rule);
        f.line(u"|   Rodzaj   |    Data    |Indeks |   KOD   |         Nazwa punktu           |           Miejscowość   "
               "       |     Wartość   |"_s);
        f.line(rule);
        double takings = 0, deliveries = 0;
        for (const Taking& t : rows) {
            f.line(u"| "_s + pad(t.rodzaj, 11) + u"| "_s + dateText(t.data) + u" "_s + u"| "_s +
                   pad(QString::number(t.indeksp), 5) + u" "_s + u"| "_s + pad(t.kodp, 8) + u"| "_s +
                   pad(t.nazwap, 31) + u"| "_s + pad(t.miastop, 31) + u"| "_s + right(formatGeneral(t.wartosc), 11) +
                   u"   |"_s);
            // Only the kinds UTARG and DOSTAWA are totalled. Rows of any other kind are printed
            // but left out of the balances.
            if (t.rodzaj == u"UTARG"_s) takings += t.wartosc;
            if (t.rodzaj == u"DOSTAWA"_s) deliveries += t.wartosc;
        }
        f.line(rule);
        f.line();
        f.line(u"           BILANS OTWARCIA: "_s + formatNumber(opening, 10, 2) + u"    <---Stan na dzień: "_s +
               dateText(day));
        f.line();
        f.line(u"SUMA         U T A R G Ó W: "_s + formatNumber(takings, 10, 2));
        f.line(u"SUMA           D O S T A W: "_s + formatNumber(deliveries, 10, 2));
        f.line();
        // The closing balance adds both sums to the opening: an opening of 1000, takings of 300
        // and deliveries of 200 close at 1500.
        f.line(u"         BILANS ZAMKNIĘCIA: "_s + formatNumber(opening + deliveries + takings, 10, 2));
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

}  // namespace payments
