/*
 * Writes the text printouts of internal releases: one release, and the register of a period. The
 * release printout shows the seller and buyer boxes, the lines, the totals, the amount in words
 * and the signatures. The register shows sums per release and per VAT rate. Both producers are
 * closures that read the database only when the print job runs, so they print what is stored at
 * that moment. The register form is checked by checkRegisterRequest; registerRows then refills the
 * temporary table and sums the lines, with passes applying the point and product key lists.
 */
#include "warehouse/release_printout.h"

#include "base/amount_in_words.h"
#include "base/config.h"
#include "base/helpers.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"
#include "warehouse/release.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace warehouse {

namespace {

using base::Centruj;
using base::formatNumber;
using base::Wypelnij;

// field cuts the text to the width before filling, so a long name never widens its column. right
// does not cut, so longer text overflows.
QString field(const QString& s, int width) { return Wypelnij(u"P"_s, s.left(width), width); }
QString right(const QString& s, int width) { return Wypelnij(u"L"_s, s, width); }
// The count is clamped at zero, so a negative computed width gives an empty rule.
QString dashes(int n) { return QString(std::max(n, 0), u'-'); }
QString dateText(const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); }

struct Point {
    QString nazwa1, nazwa2, nazwa3, kodMiasto, ulica, nip, kkod, osoba;
};

// Reads the point's address from its first kontrah row by id_w. With no row every field stays
// empty, and the buyer box still prints the "ul. " and "NIP: " prefixes.
Point pointOf(qint64 numer) {
    Point p;
    QSqlQuery q = store::exec(u"SELECT nazwa1, nazwa2, nazwa3, kod, miasto, ulica, nip, kkod, osoba FROM tarn.kontrah "
                              "WHERE numer = :k ORDER BY id_w LIMIT 1"_s,
                              {{u":k"_s, numer}});
    if (!q.next()) return p;
    p.nazwa1 = q.value(0).toString();
    p.nazwa2 = q.value(1).toString();
    p.nazwa3 = q.value(2).toString();
    // Postcode and city are joined with one space and then trimmed, so a missing part leaves no
    // stray space.
    p.kodMiasto = (q.value(3).toString().trimmed() + u" "_s + q.value(4).toString().trimmed()).trimmed();
    p.ulica = q.value(5).toString();
    p.nip = q.value(6).toString();
    p.kkod = q.value(7).toString();
    p.osoba = q.value(8).toString();
    return p;
}

// The point's own code and name of its products by product key (kontrtow: kkod is the point's number,
// tkod the product key).
std::map<QString, std::pair<QString, QString>> ownCodesOf(qint64 point) {
    std::map<QString, std::pair<QString, QString>> out;
    QSqlQuery q = store::exec(u"SELECT tkod, n_tkod, n_tnazwa FROM tarn.kontrtow WHERE kkod = :k ORDER BY id_w"_s,
                              {{u":k"_s, point}});
    // When a tkod appears in several rows, the earliest by id_w is kept.
    while (q.next())
        if (!out.count(q.value(0).toString())) out[q.value(0).toString()] = {q.value(1).toString(), q.value(2).toString()};
    return out;
}

// Keys of a list "12;14;" in order, blanks dropped.
QStringList keysOf(const QString& text) {
    QStringList out;
    for (const QString& k : text.split(u';'))
        if (!k.trimmed().isEmpty()) out << k.trimmed();
    return out;
}

// An empty list or ListMode::None lets every key through. Otherwise Only keeps the listed keys and
// Except drops them. Example: with text "12;14;" and mode Only, key " 14 " is trimmed to "14",
// found, and passes; with Except it would be dropped.
bool passes(const KeyList& list, const QString& key) {
    const QStringList keys = keysOf(list.text);
    if (keys.isEmpty() || list.mode == ListMode::None) return true;
    const bool listed = keys.contains(key.trimmed());
    return list.mode == ListMode::Only ? listed : !listed;
}

}  // namespace

// ---- one release --------------------------------------------------------------------------

print::Producer releaseProducer(qint64 numer, const ReleasePrintOptions& o) {
    // The number and options are captured by value. The release is read when the job runs, and
    // DbError(kWWBrakDokumentu) is thrown if it has been deleted since.
    return [numer, o](const print::PrintJob& job) {
        const std::optional<ReleaseHeader> found = readRelease(numer);
        if (!found) throw store::DbError(kWWBrakDokumentu);
        const ReleaseHeader& h = *found;
        const base::Konfig k = base::readKonfig();
        const bool czyskrot = k.flag(u"czyskrot"_s), przerwa = k.flag(u"przerwa"_s), wysuw = k.flag(u"wysuwdd"_s);
        // Products are shown by tkod when the configured search mode starts with K or is blank;
        // otherwise they are shown by indeks.
        const bool byCode = k.szukaj().trimmed().toUpper().startsWith(u'K') || k.szukaj().trimmed().isEmpty();
        const Point p = pointOf(h.kodK);
        const auto own = ownCodesOf(h.kodK);
        std::vector<ReleaseLine> lines = readReleaseLines(numer);
        // stable_sort keeps lines with equal names in their stored order.
        if (o.sortByName)
            std::stable_sort(lines.begin(), lines.end(),
                             [](const ReleaseLine& a, const ReleaseLine& b) { return a.nazwa < b.nazwa; });
        const print::Scheme& sc = job.scheme;
        print::TextFile f(job.path);

        const QString miasto = k.text(u"miasto"_s).trimmed();
        // The date part is filled to 78 minus the city's length, so the line keeps one width
        // whatever the city.
        f.line(sc.normal() + miasto + right(u"Data wystawienia: "_s + dateText(h.dataW), 78 - static_cast<int>(miasto.size())));
        f.line();
        f.line(u"+-S P R Z E D A W C A----------------+  +-N A B Y W C A----------------------+"_s);
        const QString right6[] = {p.nazwa1, p.nazwa2, p.nazwa3, p.kodMiasto, u"ul. "_s + p.ulica, u"NIP: "_s + p.nip};
        for (int i = 0; i < 6; ++i)
            f.line(u"|"_s + field(k.text(u"firma%1"_s.arg(i + 1)), 36) + u"|  |"_s + field(right6[i], 36) + u"|"_s);
        f.line(u"+------------------------------------+  +------------------------------------+"_s);
        f.line();
        // The point's kkod follows the number only when czyskrot is set.
        f.line(sc.podwojny() + u"!          WYDANIE WEWNĘTRZNE NR: "_s + QString::number(h.numer) +
               (czyskrot ? u"   Kontrahent: "_s + p.kkod.trimmed() : QString()) + sc.normal());
        f.line();
        const int width = 133 + sc.wypelnij;
        f.line(dashes(width));
        f.line(u"|                                                                     |        I   L   O   Ś   Ć         |VAT      Cena |  Wartosc  |"_s);
        f.line(u"|Lp Kod      PKWiU          Nazwa  towaru / uslugi                 Jm | Wydano  |  Zwroty   |  Różnica   | %      brutto|  brutto   |"_s);
        f.line(dashes(width));
        double sumW = 0, sumZ = 0, sumS = 0, gross = 0, net = 0;
        int n = 0;
        for (const ReleaseLine& l : lines) {
            ++n;
            QString kod = byCode ? l.tkod : l.indeks;
            QString nazwa = l.nazwa;
            // The point's own code and name replace the catalogue's, each only when it is not
            // blank.
            if (const auto it = own.find(l.indeks); it != own.end()) {
                if (!it->second.first.trimmed().isEmpty()) kod = it->second.first;
                if (!it->second.second.trimmed().isEmpty()) nazwa = it->second.second;
            }
            // The line value is the gross price times suma (issued minus returned), rounded to 2
            // decimals. Net is backed out of that value per line at the VAT rate. Example: 12.30
            // at rate 23 gives 12.30 / 1.23 = 10.00 net. A non-numeric VAT code gives rate 0, so
            // net equals gross.
            const double value = base::roundText(l.cenaB * l.suma, 2);
            const double rate = vatRate(l.vat);
            sumW += l.iloscW;
            sumZ += l.zwrot;
            sumS += l.suma;
            gross += value;
            net += base::roundText(value / (1 + rate / 100), 2);
            f.line(u"|"_s + QString::asprintf("%2d", n) + u" "_s + field(kod, 8) + u" "_s + field(l.sww, 14) + u" "_s +
                   field(nazwa, 37) + u" "_s + field(l.jm, 4) + u"|"_s + formatNumber(l.iloscW, 9, 2) + u"|"_s +
                   formatNumber(l.zwrot, 11, 2) + u"|"_s + formatNumber(l.suma, 12, 2) + u"|"_s + field(l.vat, 2) +
                   formatNumber(l.cenaB, 12, 2) + u"|"_s + formatNumber(value, 11, 2) + u"|"_s);
            // When przerwa is set, a blank line separates the lines, but none follows the last
            // one.
            if (przerwa && n < static_cast<int>(lines.size())) f.line();
        }
        f.line(dashes(width));
        f.line(u"|"_s + right(u"Razem dokument ->"_s, 69) + u"|"_s + formatNumber(sumW, 9, 2) + u"|"_s +
               formatNumber(sumZ, 11, 2) + u"|"_s + formatNumber(sumS, 12, 2) + u"|"_s + QString(14, u' ') + u"|"_s +
               formatNumber(gross, 11, 2) + u"|"_s);
        f.line(QString(93, u' ') + u"Wartość netto: "_s + formatNumber(net, 11, 2));
        f.line();
        f.line(sc.podwojny() + u"Razem do zaplaty: "_s + base::formatFixed(gross, 2) + u" ,- zlotych."_s + sc.normal());
        // A negative total, possible when returns exceed issues, is spelled out as its absolute
        // value after "MINUS:".
        f.line(gross < 0 ? u"Slownie: MINUS: "_s + base::KwotaSlownie(-gross) : u"Slownie: "_s + base::KwotaSlownie(gross));
        f.line();
        f.line(u"   Bedac uprawnionym do otrzymania"_s);
        f.line(u"  dokumentu potwierdzam jego odbiór"_s);
        f.line(u"          wraz z towarem"_s);
        f.line();
        constexpr int kRight = 47;
        // The point's contact and the issuing person are each centred in 32 characters; the second
        // starts at column 47. Trailing spaces are cut.
        QString names = field(Centruj(p.osoba.trimmed(), 32), kRight) + Centruj(o.osoba.trimmed(), 32);
        while (names.endsWith(u' ')) names.chop(1);
        f.line(names);
        f.line(field(u"................................"_s, kRight) + u"................................"_s);
        f.line(field(Centruj(u"Imie i nazwisko"_s, 32), kRight) + Centruj(u"Wystawil /podpis/"_s, 32).trimmed());
        f.line();
        f.line(dashes(width));
        f.line(u"Program >> ROGAL << v. "_s + base::run().wersja + u" - oprogramowanie dla piekarń i cukierni"_s);
        // A form feed ends the page only when wysuwdd is set.
        f.line(sc.normal() + (wysuw ? u"\f"_s : QString()));
        f.close();
    };
}

// ---- the register ---------------------------------------------------------------------------

QString checkRegisterRequest(const RegisterRequest& r) {
    // Each non-empty list must end with a semicolon, and both lists are checked before any mode.
    // So "12;14" is refused with kWWZakonczSrednikiem even when no option is chosen. An empty
    // return means the form may print.
    for (const KeyList* l : {&r.points, &r.products}) {
        const QString t = l->text.trimmed();
        if (!t.isEmpty() && !t.endsWith(u';')) return kWWZakonczSrednikiem;
    }
    // A typed list with no option chosen is refused, because passes would let every key through.
    if (!r.points.text.trimmed().isEmpty() && r.points.mode == ListMode::None) return kWWOpcjaPunkty;
    if (!r.products.text.trimmed().isEmpty() && r.products.mode == ListMode::None) return kWWOpcjaProdukty;
    return {};
}

std::vector<RegisterRow> registerRows(const RegisterRequest& r) {
    std::vector<RegisterRow> out;
    // The temporary table is cleared and refilled in one transaction, so after commit it holds
    // only this request's releases.
    store::Transaction tx;
    store::exec(u"DELETE FROM tarntmp.rej_ww_tmp"_s);
    QSqlQuery q = store::exec(u"SELECT numer, kod_k, nazwa_k, data_w, data_od, data_do FROM tarn.dok_ww "
                              "WHERE data_w >= :od AND data_w <= :do ORDER BY numer"_s,
                              {{u":od"_s, r.od.toString(Qt::ISODate)}, {u":do"_s, r.do_.toString(Qt::ISODate)}});
    while (q.next()) {
        // The point list is matched against kod_k as text.
        if (!passes(r.points, q.value(1).toString())) continue;
        store::exec(u"INSERT INTO tarntmp.rej_ww_tmp (numer, kod_k, nazwa_k, data_w, data_od, data_do) "
                    "VALUES (:n, :k, :nazwa, :dw, :od, :do)"_s,
                    {{u":n"_s, q.value(0)},
                     {u":k"_s, q.value(1)},
                     {u":nazwa"_s, q.value(2)},
                     {u":dw"_s, q.value(3)},
                     {u":od"_s, q.value(4)},
                     {u":do"_s, q.value(5)}});
        RegisterRow row;
        row.numer = q.value(0).toLongLong();
        row.kodK = q.value(1).toLongLong();
        row.nazwaK = q.value(2).toString();
        row.dataW = QDate::fromString(q.value(3).toString().left(10), Qt::ISODate);
        // Only lines that pass the product list add to the sums. A release with no such line still
        // appears, with zero sums.
        for (const ReleaseLine& l : readReleaseLines(row.numer)) {
            if (!passes(r.products, l.indeks)) continue;
            row.netto += l.wrtN;
            row.vat += l.kwotaVat;
            row.brutto += l.wrtB;
        }
        out.push_back(row);
    }
    tx.commit();
    return out;
}

print::Producer registerProducer(const RegisterRequest& r) {
    return [r](const print::PrintJob& job) {
        const std::vector<RegisterRow> rows = registerRows(r);
        // The sums by VAT code of the selected lines of those releases.
        std::map<int, double> byRate;
        // The lines are read again for each release. The VAT code is read as a number and
        // truncated to an int key.
        for (const RegisterRow& row : rows)
            for (const ReleaseLine& l : readReleaseLines(row.numer))
                if (passes(r.products, l.indeks)) byRate[static_cast<int>(vatRate(l.vat))] += l.wrtB;
        const base::Konfig k = base::readKonfig();
        print::TextFile f(job.path);
        f.line(job.scheme.normal() + u"Rejestr dokumentów WW za okres OD: "_s + dateText(r.od) + u" DO: "_s + dateText(r.do_));
        f.line(u"Rejestr na dzien: "_s + dateText(base::workingDate()));
        f.line();
        f.line(u"Właścicielem wydruku jest:"_s);
        for (int i = 1; i <= 6; ++i)
            if (!k.text(u"firma%1"_s.arg(i)).trimmed().isEmpty()) f.line(k.text(u"firma%1"_s.arg(i)).trimmed());
        f.line();
        const QString head1 = u"| L.p.| Numer     | Data      |        K O N T R A H E N T                 | Wartość | Wartość | Wartość  |"_s;
        f.line(dashes(static_cast<int>(head1.size())));
        f.line(head1);
        f.line(u"|     | dokumentu | dokumentu |   Kod    | Nazwa kontrahenta               |  netto  |   VAT   |  brutto  |"_s);
        f.line(dashes(static_cast<int>(head1.size())));
        double total = 0;
        int n = 0;
        for (const RegisterRow& row : rows) {
            total += row.brutto;
            f.line(u"|"_s + QString::asprintf("%5d", ++n) + u"|"_s + right(QString::number(row.numer), 10) + u" |"_s +
                   u" "_s + dateText(row.dataW) + u"|"_s + right(QString::number(row.kodK), 9) + u" |"_s +
                   field(row.nazwaK, 33) + u"|"_s + formatNumber(row.netto, 9, 2) + u"|"_s + formatNumber(row.vat, 9, 2) +
                   u"|"_s + formatNumber(row.brutto, 10, 2) + u"|"_s);
        }
        f.line(dashes(static_cast<int>(head1.size())));
        // The label is filled to the header width minus 11, so the 10-wide total and its closing
        // bar end under the last column.
        f.line(right(u"Razem (Brutto):|"_s, static_cast<int>(head1.size()) - 11) + formatNumber(total, 10, 2) + u"|"_s);
        f.line();
        f.line(u"Rozliczenie wg stawek VAT:"_s);
        double all = 0;
        // Only these six rates are printed and summed. Lines with any other code, such as 0, count
        // in the brutto total above but not in RAZEM, so the two totals can differ.
        for (int rate : {3, 5, 7, 8, 22, 23}) {
            all += byRate[rate];
            f.line(u"Stawka %1%: "_s.arg(rate, 2) + formatNumber(byRate[rate], 12, 2));
        }
        f.line(u"======================="_s);
        f.line(u"     RAZEM: "_s + formatNumber(all, 12, 2));
        f.line();
        f.line(u"Koniec wydruku !"_s);
        f.close();
    };
}

}  // namespace warehouse
