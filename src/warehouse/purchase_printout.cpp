/*
 * Builds two print::Producer callbacks that write fixed-width text tables to the job's path. The
 * receipt note reads the purchase by register number when the job runs and prints the header, the
 * supplier, one row per position and the header's net total. The supplier summary first reads the
 * supplier's name and purchases in a date range into memory, each with a short content built from
 * its position names, then prints them with brutto and splacono sums. Both outputs are wrapped in
 * the scheme's normal() control text.
 */
#include "warehouse/purchase_printout.h"

#include "base/helpers.h"
#include "store/connection.h"
#include "store/errors.h"
#include "warehouse/purchase.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

// Dates print as dd-MM-yyyy; an invalid date gives an empty string, so its column stays blank.
QString d(const QDate& date) { return date.isValid() ? date.toString(u"dd-MM-yyyy"_s) : QString(); }
// Fills text to the width with base::Wypelnij in mode "P" and cuts anything longer, so each cell
// is exactly `width` characters and the bars line up.
QString pad(const QString& text, int width) { return base::Wypelnij(u"P"_s, text, width).left(width); }

// The separator lines take their length from kPzHeader1, and the cell widths of the position row
// (6, 8, 38, 11, a padded 6, 11, 11) must keep matching these header rows.
const QString kPzHeader1 =
    u"|Indeks|Kod     |Nazwa                                 |   Ilość   |   JM   |   Cena    |  Wartość  |"_s;
const QString kPzHeader2 =
    u"|      |        |                                      |           |        |   NETTO   |   NETTO   |"_s;

}  // namespace

print::Producer receiptNoteProducer(qint64 pozycjaR) {
    // The lambda captures only the register number and reads the purchase when the job runs, so
    // the note shows what is stored at that moment.
    return [pozycjaR](const print::PrintJob& job) {
        const Purchase p = loadPurchase(pozycjaR);
        const PurchaseHeader& h = p.header;
        const print::Scheme& sc = job.scheme;
        print::TextFile f(job.path);
        f.line(sc.normal() + u"Dokument Przyjęcia z dnia: "_s + d(h.dataR));
        f.line(u"Numer w rejestrze zakupu: "_s + h.nrStr);
        f.line(QString(kPzHeader1.size(), u'='));
        f.line(u"Dostawca:"_s);
        f.line(u"Indeks: "_s + QString::number(h.nrKontr) + u" Kod: "_s + h.kkod);
        f.line(u"Nazwa:"_s + h.nzwKontr);
        // A second name line is printed only when the supplier has one.
        if (!h.nzwKontr2.isEmpty()) f.line(u"      "_s + h.nzwKontr2);
        f.line(u"NIP: "_s + h.nip);
        f.line(u"Przyjęto na podstawie dokumentu nr: "_s + h.numer + u", z dnia: "_s + d(h.dataW));
        f.line();
        f.line(kPzHeader1);
        f.line(kPzHeader2);
        f.line(QString(kPzHeader1.size(), u'-'));
        for (const PurchaseLine& l : p.lines) {
            f.line(u"|"_s + pad(l.indeks, 6) + u"|"_s + pad(l.kod, 8) + u"|"_s + pad(l.nzwTowar, 38) + u"|"_s +
                   base::formatNumber(l.ilosc, 11, 2) + u"| "_s + pad(l.jm, 6) + u" |"_s +
                   base::formatNumber(l.cena, 11, 2) + u"|"_s + base::formatNumber(l.wartosc, 11, 2) + u"|"_s);
        }
        f.line(QString(kPzHeader1.size(), u'-'));
        f.line(u"Razem wartość dokumentu NETTO: "_s + base::formatNumber(h.totals.netto, 11, 2));
        f.line();
        f.line(u"Koniec wydruku !"_s + sc.normal());
        f.close();
    };
}

print::Producer purchaseSummaryProducer(qint64 nrKontr, const QDate& od, const QDate& to) {
    // Captures the supplier number and the period by value, so the callback does not depend on the
    // caller's objects while it waits to run.
    return [=](const print::PrintJob& job) {
        struct Doc {
            QString numer;
            QDate dataW, termin;
            double brutto = 0, splacono = 0;
            QString tresc;
        };
        std::vector<Doc> docs;
        QString supplier;
        try {
            supplier = store::scalar(u"SELECT nazwa1 FROM tarn.kontrah WHERE numer = :k"_s, {{u":k"_s, nrKontr}})
                           .toString()
                           .trimmed();
            // Dates are bound as ISO text and both ends are inclusive. Rows come newest first, and
            // ties are broken by the higher register number.
            QSqlQuery q = store::exec(
                u"SELECT pozycja_r, numer, data_w, brutto, splacono, termin FROM tarn.dok_zak "
                "WHERE nr_kontr = :k AND data_w >= :od AND data_w <= :do ORDER BY data_w DESC, pozycja_r DESC"_s,
                {{u":k"_s, nrKontr}, {u":od"_s, od.toString(Qt::ISODate)}, {u":do"_s, to.toString(Qt::ISODate)}});
            while (q.next()) {
                Doc doc{q.value(1).toString().trimmed(), QDate::fromString(q.value(2).toString().left(10), Qt::ISODate),
                        QDate::fromString(q.value(5).toString().left(10), Qt::ISODate), q.value(3).toDouble(),
                        q.value(4).toDouble(), {}};
                QStringList names;
                QSqlQuery n = store::exec(u"SELECT nzw_towar FROM tarn.poz_zak WHERE pozycja_r = :p ORDER BY id_w"_s,
                                          {{u":p"_s, q.value(0)}});
                while (n.next()) names << n.value(0).toString().trimmed().left(4);
                // The content joins the first four characters of each position name, in id_w
                // order, with backslashes. For example, "Mąka" and "Cukier puder" give
                // "Mąka\Cuki"; pad later cuts the result to 43 characters.
                doc.tresc = names.join(u'\\');
                docs.push_back(doc);
            }
        } catch (const store::DbError& e) {
            // A database error from any of these reads is rethrown with the Zakupy message in
            // front, before the output file is opened.
            throw store::DbError(kMsgBladZakupy + u" "_s + e.text());
        }
        const print::Scheme& sc = job.scheme;
        print::TextFile f(job.path);
        f.line(sc.normal() + u"...dla dostawcy: "_s + supplier);
        f.line(u"...za okres  od: "_s + d(od) + u"   do: "_s + d(to));
        const QString h1 =
            u"|     Numer     |   Data    | Treść dokumentu                           |  Wartość  |  Kwota   |  Termin   |"_s;
        f.line(QString(h1.size(), u'-'));
        f.line(h1);
        f.line(u"|   dokumentu   |wystawienia| w wersji skróconej                        | dokumentu | wpłacona | płatności |"_s);
        f.line(QString(h1.size(), u'-'));
        double sumB = 0, sumS = 0;
        for (const Doc& doc : docs) {
            f.line(u"|"_s + pad(doc.numer, 15) + u"|"_s + pad(d(doc.dataW), 11) + u"|"_s + pad(doc.tresc, 43) + u"|"_s +
                   base::formatNumber(doc.brutto, 11, 2) + u"|"_s + base::formatNumber(doc.splacono, 10, 2) + u"|"_s +
                   pad(d(doc.termin), 11) + u"|"_s);
            sumB += doc.brutto;
            sumS += doc.splacono;
        }
        f.line(QString(h1.size(), u'-'));
        // The label is padded to 73 characters (1+15+1+11+1+43+1) so the two sums fall under the
        // Wartość and Kwota columns.
        f.line(pad(u"PODSUMOWANIE:"_s, 73) + base::formatNumber(sumB, 11, 2) + u" "_s + base::formatNumber(sumS, 10, 2));
        f.line();
        f.line(u"Koniec wydruku !"_s + sc.normal());
        f.close();
    };
}

}  // namespace warehouse
