/*
 * Builds the text printouts of a list of delivery notes and the spreadsheet export of their lines.
 * Each public producer copies the request into a closure. When the closure runs with a print job,
 * it queries the store and writes lines to job.path through print::TextFile, closing it at the
 * end. Note headers are read one by one through readNote and delivered lines through
 * deliveredLines, so the printouts follow the order of r.notes; the loading list is the exception,
 * because it merges lines across notes. Running totals pass through four after each addition.
 * noteExportPath only proposes a file name, and exportNotesToSpreadsheet writes to whatever path
 * it is given.
 */
#include "reports/note_lists.h"

#include "base/helpers.h"
#include "base/run_state.h"
#include "print/xlsx_matrix.h"
#include "reports/number_format.h"
#include "store/connection.h"

#include <QDir>
#include <QSqlQuery>
#include <QStandardPaths>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using base::Wypelnij;

// Cuts the value's text to its first ten characters before parsing as an ISO date, so a stored
// date-time still parses. Anything that does not parse gives an empty string, not the text of an
// invalid date.
QString dateText(const QVariant& v) {
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(u"dd-MM-yyyy"_s) : QString();
}
// Cuts s to width before Wypelnij, so an over-long name cannot widen its column. right does not
// cut, so a longer value shifts the rest of the line.
QString padded(const QString& s, int width) { return Wypelnij(u"P"_s, s.left(width), width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
// The general form rounds to four decimals before the text is placed in an 11-character field.
QString amount(double v) { return right(general(v), 11); }
// Totals kept to four decimals.
double four(double v) { return base::Zaokraglij(v, 4); }

// Header fields of one delivery note plus the contractor's pl_dd flag; readNote leaves every field
// but numer at its default when the note is not found.
struct Note {
    qint64 numer = 0;
    QString kkod, nazwa, nrFa;
    QVariant data;
    int trasa = 0;
    bool wystawiony = false, plDd = false;
    double wartosc = 0, wplacono = 0;
};

// The LEFT JOIN keeps a note whose contractor row is missing; the null pl_dd then reads as 0, so
// plDd is false.
Note readNote(qint64 numer) {
    QSqlQuery q = store::exec(u"SELECT d.kkod, d.nzw_kontr, d.nr_fa, d.data, d.trasa, d.wystawiony, d.wartosc, d.wplacono, k.pl_dd "
                              "FROM tarn.dok_dowod d LEFT JOIN tarn.kontrah k ON k.numer = d.nr_kontr WHERE d.numer = :n"_s,
                              {{u":n"_s, numer}});
    Note n;
    n.numer = numer;
    // A missing note is still printed, with empty texts, "NIE" and zero amounts, instead of being
    // dropped.
    if (!q.next()) return n;
    n.kkod = q.value(0).toString().trimmed();
    n.nazwa = q.value(1).toString().trimmed();
    n.nrFa = q.value(2).toString().trimmed();
    n.data = q.value(3);
    n.trasa = q.value(4).toInt();
    n.wystawiony = q.value(5).toInt() != 0;
    n.wartosc = q.value(6).toDouble();
    n.wplacono = q.value(7).toDouble();
    n.plDd = q.value(8).toInt() != 0;
    return n;
}

// "TRASA: ..." and "KIEROWCA: ..." when a route is given.
void routeHeading(print::TextFile& f, const NoteListRequest& r) {
    // A route of 0 or below writes neither heading line.
    if (r.route <= 0) return;
    // Takes the first matching route row by id_w for this number on the list date. The driver is a
    // LEFT JOIN, so a route without a driver gives empty name and vehicle fields.
    QSqlQuery q = store::exec(u"SELECT t.data, t.nazwa, k.imie, k.nazwisko, k.pojazd FROM tarn.trasy t "
                              "LEFT JOIN tarn.kierowcy k ON k.id = t.kierowca WHERE t.numer = :n AND t.data = :d ORDER BY t.id_w LIMIT 1"_s,
                              {{u":n"_s, r.route}, {u":d"_s, r.listDate.toString(Qt::ISODate)}});
    const bool found = q.next();
    // When no route row matches, TRASA shows only the route number and KIEROWCA nothing after its
    // label.
    f.line(u"TRASA: "_s + (found ? dateText(q.value(0)) + u" "_s + q.value(1).toString().trimmed() : QString::number(r.route)));
    f.line(u"KIEROWCA: "_s + (found ? q.value(2).toString().trimmed() + u" "_s + q.value(3).toString().trimmed() + u" "_s +
                                          q.value(4).toString().trimmed()
                                    : QString()));
}

// The rule is n + 2 characters wide; dash(113) gives 115, which matches the closing frame 1 + 71 +
// 1 + 41 + 1.
QString dash(int n) { return u"+"_s + QString(n, u'-') + u"+"_s; }

// Lines with something delivered: (tskrot, nzw_wyrobu, ilosc) of one note, ordered by code.
std::vector<std::tuple<QString, QString, double>> deliveredLines(qint64 numer) {
    // ilosc > 0 drops lines with zero or negative quantity. The id_w tiebreak keeps lines of the
    // same code in entry order.
    QSqlQuery q = store::exec(u"SELECT tskrot, nzw_wyrobu, ilosc FROM tarn.poz_dowod WHERE nr_dowodu = :n AND ilosc > 0 "
                              "ORDER BY tskrot, id_w"_s,
                              {{u":n"_s, numer}});
    std::vector<std::tuple<QString, QString, double>> out;
    while (q.next()) out.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toDouble());
    return out;
}

void quantityHead(print::TextFile& f) {
    f.line(dash(76));
    f.line(u"|         |                                         |   Ilość    |   Stan    |"_s);
    f.line(u"|   Kod   | Nazwa wyrobu                            | DO WYDANIA | FAKTYCZNY |"_s);
    f.line(dash(76));
}
// Every product line is followed by its own rule. The last column is written as 11 spaces.
void quantityLine(print::TextFile& f, const QString& code, const QString& name, double q) {
    f.line(u"| "_s + padded(code, 8) + u"| "_s + padded(name, 40) + u"|"_s + base::formatNumber(q, 12, 2) + u"|"_s + QString(11, u' ') +
           u"|"_s);
    f.line(dash(76));
}

}  // namespace

// Each note's amounts come either from the note itself or from its invoice, and the totals follow
// whichever source was printed.
print::Producer noteListProducer(const NoteListRequest& r) {
    return [r](const print::PrintJob& job) {
        print::TextFile f(job.path);
        f.line(job.scheme.waski() + u"Lista dowodow dostaw: "_s);
        f.line(QString(53, u'='));
        f.line();
        f.line(dash(113));
        f.line(u"|Nr  |Kod     |                              |   Data   |Numer      |Czy  |  Wartosc |Nr   | Wpłacono | Pozostaje |"_s);
        f.line(u"|dok.|kontrah.|Nazwa kontrahenta             |wystawien.|Fa Vat     |wyst.|  brutto  |trasy|          |do zapłaty |"_s);
        f.line(dash(113));
        // The invoices already shown: each is counted once, however many of its notes are listed.
        std::map<QString, bool> seen;
        double value = 0, paid = 0, rest = 0;
        for (qint64 numer : r.notes) {
            const Note n = readNote(numer);
            QString v, p, left;
            // A note takes the invoice path only when wystawiony is set and it carries an invoice
            // number. Otherwise its own wartosc and wplacono are used.
            if (n.wystawiony && !n.nrFa.isEmpty()) {
                // A later note naming an invoice already shown prints the marker in all three
                // amount columns and adds nothing. For example, an invoice covering three notes is
                // summed only at the first of them.
                if (seen.count(n.nrFa)) {
                    v = p = left = right(u"--- P ---"_s, 11);
                } else {
                    seen[n.nrFa] = true;
                    // Takes the first FA row for that invoice number by id_w.
                    QSqlQuery q = store::exec(u"SELECT wartosc, wplacono FROM tarn.dok_fakt WHERE nr_str = :s AND korekta = 'FA' "
                                              "ORDER BY id_w LIMIT 1"_s,
                                              {{u":s"_s, n.nrFa}});
                    double w = 0, wp = 0;
                    // With no such row, both amounts stay 0. The number is already marked seen, so
                    // later notes with it still get the marker.
                    if (q.next()) w = q.value(0).toDouble(), wp = q.value(1).toDouble();
                    // Each sum is passed through four after every step, so float leftovers do not
                    // grow over a long list.
                    value = four(value + w), paid = four(paid + wp), rest = four(rest + w - wp);
                    v = amount(w), p = amount(wp), left = amount(w - wp);
                }
            } else {
                value = four(value + n.wartosc), paid = four(paid + n.wplacono), rest = four(rest + n.wartosc - n.wplacono);
                v = amount(n.wartosc), p = amount(n.wplacono), left = amount(n.wartosc - n.wplacono);
            }
            f.line(right(QString::number(n.numer), 5) + u" "_s + right(n.kkod, 8) + u" "_s + padded(n.nazwa, 30) + u" "_s +
                   dateText(n.data) + u" "_s + padded(n.nrFa, 11) + u" "_s + (n.wystawiony ? u"TAK"_s : u"NIE"_s) + u" "_s + v +
                   u"   "_s + right(QString::number(n.trasa), 2) + u" "_s + p + u" "_s + left + u" "_s +
                   (n.wystawiony ? u"*"_s : QString()));
        }
        f.line(u"+"_s + QString(71, u'-') + u"+"_s + QString(41, u'-') + u"+"_s);
        f.line(QString(59, u' ') + u"PODSUMOWANIE |"_s + amount(value) + u"      "_s + amount(paid) + u" "_s + amount(rest) + u" |"_s);
        f.line(QString(72, u' ') + u"+"_s + QString(41, u'-') + u"+"_s);
        f.line(u"Legenda:"_s);
        f.line(u">> P << - Wartości pobrane z FaVAT, uwzględnione w pozycjach wyżej (powtórzone)."_s);
        f.line(u"* - Dla pozycji oznaczonych gwiazdką, wartości pobrane zostały z dokumentów FaVAT"_s);
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

// Quantities are summed across all notes by the (code, name) pair. A code delivered under two
// names therefore gives two lines, ordered by code and then by name.
print::Producer loadingListProducer(const NoteListRequest& r) {
    return [r](const print::PrintJob& job) {
        std::map<std::pair<QString, QString>, double> sums;  // by code and name, ordered by code
        for (qint64 numer : r.notes)
            for (const auto& [code, name, q] : deliveredLines(numer)) sums[{code, name}] += q;
        print::TextFile f(job.path);
        f.line(job.scheme.normal() + u"W Y D A N I E  na dzień: "_s + r.listDate.toString(u"dd-MM-yyyy"_s));
        routeHeading(f, r);
        f.line(QString(53, u'='));
        f.line();
        quantityHead(f);
        for (const auto& [key, q] : sums) quantityLine(f, key.first, key.second, q);
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

// Writes one block per note in list order. A note with no delivered lines still gets its "DLA:"
// line and the table head.
print::Producer releaseListProducer(const NoteListRequest& r) {
    return [r](const print::PrintJob& job) {
        print::TextFile f(job.path);
        f.line(job.scheme.normal() + u"S P E C Y F I K A C J A  W Y D A N I A  na dzień: "_s + r.listDate.toString(u"dd-MM-yyyy"_s));
        routeHeading(f, r);
        f.line(QString(53, u'='));
        for (qint64 numer : r.notes) {
            const Note n = readNote(numer);
            f.line();
            f.line(u"DLA: "_s + n.kkod + u" "_s + n.nazwa);
            quantityHead(f);
            for (const auto& [code, name, q] : deliveredLines(numer)) quantityLine(f, code, name, q);
        }
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

// Uses the note's own amounts, not invoice amounts, and the last column is written empty.
print::Producer routeSettlementProducer(const NoteListRequest& r) {
    return [r](const print::PrintJob& job) {
        print::TextFile f(job.path);
        f.line(job.scheme.waski() + u"Rozliczenie trasy: "_s);
        routeHeading(f, r);
        f.line(QString(53, u'='));
        f.line();
        f.line(dash(109));
        f.line(u"|Nr    |Kod     |                              |   Data   |Nr   |  Wartosc | Wpłacono | Pozostaje | Zwieziona |"_s);
        f.line(u"|dok.  |kontrah.|Nazwa kontrahenta             |wystawien.|trasy|  brutto  |          |do zapłaty |  GOTÓWKA  |"_s);
        f.line(dash(109));
        double value = 0, paid = 0, rest = 0;
        for (qint64 numer : r.notes) {
            const Note n = readNote(numer);
            // A note whose contractor row is missing also has plDd false, so it is skipped here
            // too.
            if (!n.plDd) continue;  // only contractors who pay per note
            value = four(value + n.wartosc), paid = four(paid + n.wplacono), rest = four(rest + n.wartosc - n.wplacono);
            f.line(right(QString::number(n.numer), 6) + u" "_s + right(n.kkod, 8) + u"  "_s + padded(n.nazwa, 30) + u" "_s +
                   dateText(n.data) + u"  "_s + right(QString::number(n.trasa), 2) + u" "_s + amount(n.wartosc) + u" "_s +
                   amount(n.wplacono) + u" "_s + amount(n.wartosc - n.wplacono) + u"|           |"_s);
            f.line(dash(109));
        }
        f.line(dash(109));
        f.line(QString(49, u' ') + u"PODSUMOWANIE |"_s + amount(value) + u" "_s + amount(paid) + u" "_s + amount(rest) + u"|           |"_s);
        f.line(QString(62, u' ') + u"+"_s + QString(47, u'-') + u"+"_s);
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

// Falls back to the home directory when the documents location is empty or does not exist.
QString noteExportPath(const QDate& listDate) {
    // The office's own documents, not the program's directory.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
    // An invalid list date is replaced by the working date, so the file name always carries a
    // date.
    const QDate day = listDate.isValid() ? listDate : base::workingDate();
    return QDir(dir).filePath(u"dowody_dostaw_"_s + day.toString(u"dd-MM-yyyy"_s) + u".xlsx"_s);
}

// Each line of each listed note becomes one entry, with a product triple, a placement triple and a
// quantity. Unlike deliveredLines there is no ilosc > 0 filter, so zero and negative quantities
// are exported.
QString exportNotesToSpreadsheet(const NoteListRequest& r, const QString& path) {
    print::OrderMatrix m;
    m.data = r.listDate;
    m.etykieta = u"Dostawy"_s;
    m.arkusz = u"Dowody dostaw"_s;
    for (qint64 numer : r.notes) {
        // The LEFT JOINs keep lines whose product or contractor is missing; their texts then come
        // out empty.
        QSqlQuery q = store::exec(
            u"SELECT p.nr_wyrobu, t.tkod, t.nazwa, d.trasa, d.nr_kontr, k.kkod, p.ilosc FROM tarn.poz_dowod p "
            "JOIN tarn.dok_dowod d ON d.numer = p.nr_dowodu LEFT JOIN tarn.towary t ON t.indeks = p.nr_wyrobu "
            "LEFT JOIN tarn.kontrah k ON k.numer = d.nr_kontr WHERE p.nr_dowodu = :n ORDER BY p.id_w"_s,
            {{u":n"_s, numer}});
        while (q.next())
            m.entries.push_back({{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()},
                                 {q.value(3).toInt(), q.value(4).toInt(), q.value(5).toString().trimmed()},
                                 q.value(6).toDouble()});
    }
    print::writeOrderMatrix(path, m);
    // The message is built only after writeOrderMatrix returns.
    return u"Dowody zostały wyeksportowane do pliku "_s + QDir::toNativeSeparators(path) + u" !"_s;
}

}  // namespace reports
