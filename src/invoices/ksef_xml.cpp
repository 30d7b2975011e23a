// The FA(3) XML of a stored invoice or correction.
#include "invoices/ksef_xml.h"

#include "base/config.h"
#include "base/helpers.h"
#include "base/vat.h"
#include "invoices/invoice.h"
#include "invoices/ksef_ids.h"
#include "invoices/ksef_seller.h"
#include "invoices/money.h"
#include "invoices/printed_invoice.h"
#include "base/run_state.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/other_year.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QXmlStreamWriter>
#include <optional>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

QString xmlMoney(double v) {
    double r = base::Zaokraglij(v, 2);
    if (qAbs(r) < 0.005) r = 0;
    return QString::number(r, 'f', 2);
}

// Trailing zeros, and then a bare point, are stripped. For example, 2.5 at 6 places gives
// "2.500000" and then "2.5"; 3 gives "3".
QString xmlDecimal(double v, int places) {
    QString s = QString::number(base::Zaokraglij(v, places), 'f', places);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // A tiny negative value that rounds to zero, such as -0.0000001 at 6 places, ends as "-0"
    // after stripping and is written as "0".
    if (s == u"-0"_s) s = u"0"_s;
    return s;
}

namespace {

QString date(const QDate& d) { return d.toString(Qt::ISODate); }

struct XmlLine {
    QString nrTowar, nzwTowar, sww, jm, vat, tskrot, gtu, ean;
    double ilosc = 0, cenaJ = 0;
};

// alias selects the schema to read from: "tarn" for the current year or another year's alias.
// ownGtu takes the GTU saved on the line; otherwise it takes the largest GTU among products with
// that index.
std::vector<XmlLine> linesOf(const QString& alias, qint64 numer, const QString& korekta, bool ownGtu) {
    // The GTU of a line is the one copied onto it at saving; the EAN is the product's.
    const QString gtu = ownGtu ? u"l.gtu"_s : u"(SELECT MAX(t.gtu) FROM tarn.towary t WHERE t.indeks = l.nr_towar)"_s;
    QSqlQuery q = store::exec(u"SELECT l.nr_towar, l.nzw_towar, l.sww, l.jm, l.vat, l.tskrot, "_s + gtu +
                                  u", (SELECT MAX(t.ean) FROM tarn.towary t WHERE t.indeks = l.nr_towar), l.ilosc, l.cena_j "
                                  "FROM "_s + alias + u".poz_fakt l WHERE l.nr_fa = :n AND l.korekta = :k ORDER BY l.id_w"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta}});
    std::vector<XmlLine> out;
    while (q.next()) {
        XmlLine l;
        l.nrTowar = q.value(0).toString().trimmed();
        l.nzwTowar = q.value(1).toString().trimmed();
        l.sww = q.value(2).toString().trimmed();
        l.jm = q.value(3).toString().trimmed();
        // The VAT code is left untrimmed; it is only passed on to base::bucketOf.
        l.vat = q.value(4).toString();
        l.tskrot = q.value(5).toString().trimmed();
        // Upper-cased so the GTU_01–GTU_13 pattern in the writer matches "gtu_05" as well.
        l.gtu = q.value(6).toString().trimmed().toUpper();
        l.ean = q.value(7).toString().trimmed();
        l.ilosc = q.value(8).toDouble();
        l.cenaJ = q.value(9).toDouble();
        out.push_back(l);
    }
    return out;
}

// The rate code of a line in the structure; empty for a code that has no place there.
QString rateCode(const QString& vat, int vvat) {
    // The two standard rates come from the rate set chosen by vvat. 5 %, zero-rated ("0 KR") and
    // exempt ("zw") are fixed codes. The deposit bucket N has no code and is handled by isDeposit
    // instead.
    const base::VatRates r = base::VatRates::of(vvat);
    switch (base::bucketOf(vat)) {
        case base::VatBucket::B22: return QString::number(r.r22);
        case base::VatBucket::B07: return QString::number(r.r07);
        case base::VatBucket::B05: return u"5"_s;
        case base::VatBucket::B00: return u"0 KR"_s;
        case base::VatBucket::ZW: return u"zw"_s;
        default: return {};
    }
}

// A line of returnable packaging's deposit ("N": not subject to VAT).
bool isDeposit(const XmlLine& l) { return base::bucketOf(l.vat) == base::VatBucket::N; }

// The corrected invoice: where it is, its issue date and its KSeF number when it has one.
struct CorrectedRef {
    // The invoice number as stored in the correction's oryginal field.
    QString nrStr;
    QDate dataW;
    QString ksefNumber;
    std::vector<XmlLine> lines;
    // Stays false when the invoice was not found in any year; dataW is then invalid and lines is
    // empty.
    bool found = false;
};

std::optional<CorrectedRef> correctedIn(const QString& alias, const QString& nrStr) {
    // Takes the earliest invoice (kind FA) with that number in the given schema.
    QSqlQuery q = store::exec(u"SELECT numer, data_w FROM "_s + alias +
                                  u".dok_fakt WHERE nr_str = :s AND korekta = 'FA' ORDER BY id_w LIMIT 1"_s,
                              {{u":s"_s, nrStr}});
    if (!q.next()) return std::nullopt;
    CorrectedRef c;
    c.found = true;
    c.nrStr = nrStr;
    const qint64 numer = q.value(0).toLongLong();
    c.dataW = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
    // The corrected invoice's lines are read in the same way as the correction's, for the
    // state-before rows.
    c.lines = linesOf(alias, numer, u"FA"_s, true);
    try {
        c.ksefNumber = store::scalar(u"SELECT nr_ksef FROM "_s + alias +
                                         u".dok_fakt_ksef WHERE nr_fa = :n AND korekta = 'FA'"_s,
                                     {{u":n"_s, numer}})
                           .toString()
                           .trimmed();
    } catch (const store::DbError&) {
        // A database of a year before the e-invoices has no such table: no KSeF number.
    }
    return c;
}

// Search order: the current database first, then the year named after the last '/' of the number
// when it is earlier than the correction's, then the five previous years. For example, "17/B/2022"
// corrected in 2026 searches 2022, 2025, 2024, 2023 and 2021.
CorrectedRef correctedOf(const QString& nrStr, int correctionYear) {
    if (std::optional<CorrectedRef> here = correctedIn(u"tarn"_s, nrStr)) return *here;
    std::vector<int> years;
    bool ok = false;
    const int named = nrStr.section(u'/', -1).trimmed().toInt(&ok);
    if (ok && named > 1900 && named < correctionYear) years.push_back(named);
    for (int y = correctionYear - 1; y >= correctionYear - 5; --y)
        if (y != named) years.push_back(y);
    for (int year : years) {
        const store::OtherYear other(base::run().firma, year);
        // Years without a database are skipped.
        if (!other.exists()) continue;
        if (std::optional<CorrectedRef> there = correctedIn(other.alias(), nrStr)) return *there;
    }
    // When nothing is found, only the number is kept. buildXml then needs the header's own
    // dataOryg or it refuses.
    CorrectedRef none;
    none.nrStr = nrStr;
    return none;
}

// What the e-invoice reads of the stored header.
struct Header {
    qint64 rowKey = 0;
    QString nrStr, korekta, oryginal, nip, nzwKontr, nzwKontr2, kkod, info, info2;
    QDate dataW, dataS1, dataS2, termin, dataOryg;
    int sposob = 0;
    double wplacono = 0;
    base::VatTotals totals;
    bool isCorrection() const { return korekta == u"KOR"_s; }
};

QDate dateOf(const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); }

// Takes the first header row by id_w. The last twelve columns are read in SELECT order, so the
// fields array below must list the totals in the same order.
std::optional<Header> headerOf(qint64 numer, const QString& korekta) {
    QSqlQuery q = store::exec(u"SELECT id_w, nr_str, korekta, oryginal, nip, nzw_kontr, nzw_kontr2, kkod, info, info2, "
                              "data_w, data_s1, data_s2, termin, data_oryg, sposob, wplacono, "
                              "nt22, nt07, nt05, nt03, nt00, ntzw, ntn, vat22, vat7, vat5, vat3, wartosc "
                              "FROM tarn.dok_fakt WHERE numer = :n AND korekta = :k ORDER BY id_w LIMIT 1"_s,
                              {{u":n"_s, numer}, {u":k"_s, korekta.trimmed()}});
    if (!q.next()) return std::nullopt;
    Header h;
    h.rowKey = q.value(0).toLongLong();
    h.nrStr = q.value(1).toString().trimmed();
    h.korekta = q.value(2).toString().trimmed();
    h.oryginal = q.value(3).toString().trimmed();
    h.nip = q.value(4).toString();
    h.nzwKontr = q.value(5).toString();
    h.nzwKontr2 = q.value(6).toString();
    h.kkod = q.value(7).toString();
    h.info = q.value(8).toString();
    h.info2 = q.value(9).toString();
    h.dataW = dateOf(q.value(10));
    h.dataS1 = dateOf(q.value(11));
    h.dataS2 = dateOf(q.value(12));
    h.termin = dateOf(q.value(13));
    h.dataOryg = dateOf(q.value(14));
    h.sposob = q.value(15).toInt();
    h.wplacono = q.value(16).toDouble();
    base::VatTotals& t = h.totals;
    double* fields[] = {&t.nt22, &t.nt07, &t.nt05, &t.nt03, &t.nt00, &t.ntzw, &t.ntn, &t.vat22, &t.vat7, &t.vat5, &t.vat3, &t.wartosc};
    // Columns 17–28: nt22 … ntn, then vat22 … vat3, then wartosc.
    for (int i = 0; i < 12; ++i) *fields[i] = q.value(17 + i).toDouble();
    return h;
}

class Writer {
public:
    // The indentation is part of the output bytes, so it is also part of the stored hash. Changing
    // these settings changes every newly made XML.
    explicit Writer(QByteArray* out) : w_(out) {
        w_.setAutoFormatting(true);
        w_.setAutoFormattingIndent(2);
    }
    QXmlStreamWriter& raw() { return w_; }
    void open(const QString& name) { w_.writeStartElement(name); }
    void close() { w_.writeEndElement(); }
    void text(const QString& name, const QString& value) { w_.writeTextElement(name, value); }
    // An optional text element: written only when the value is not blank; cut to `max` characters.
    void optional(const QString& name, const QString& value, int max = 256) {
        // simplified() collapses inner runs of whitespace and trims, so a value of spaces writes
        // nothing.
        const QString v = value.simplified();
        if (!v.isEmpty()) w_.writeTextElement(name, v.left(max));
    }

private:
    QXmlStreamWriter w_;
};

// Keeps letters as well as digits, upper-cased, and drops spaces and dashes. For example, "pl61
// 1090-1014" gives "PL6110901014".
QString digitsOnly(const QString& s) {
    QString out;
    for (const QChar c : s)
        if (c.isLetterOrNumber()) out += c.toUpper();
    return out;
}

}  // namespace

// The checks run before anything is written: document, seller's data, buyer's NIP, corrected
// invoice's date, rates, 3 % amounts and the exemption basis. A Refusal therefore never leaves
// half an XML behind.
XmlBuilt buildXml(qint64 numer, const QString& korekta, const QDateTime& made) {
    const std::optional<Header> header = headerOf(numer, korekta);
    if (!header) throw store::Refusal(QString::fromUtf8(kMsgBrakDokumentu));
    const Header& h = *header;
    const bool kor = h.isCorrection();

    // Reads the stored seller, not the one at the time of the document, so a change of seller data
    // changes every XML made afterwards.
    const Seller seller = readSeller();
    if (const QStringList missing = missingSellerData(seller); !missing.isEmpty())
        throw store::Refusal(u"Nie można utworzyć e-faktury %1: brak danych sprzedawcy: %2.\n"
                             "Uzupełnij je w oknie \"Dane sprzedawcy do e-faktur\"."_s.arg(h.nrStr, missing.join(u", "_s)));

    // The buyer: without a NIP the invoice says so; a NIP that is there must be valid.
    const QString buyerNip = normaliseNip(h.nip);
    // An empty NIP is allowed; the buyer is then written with BrakID.
    if (!buyerNip.isEmpty())
        if (const QString why = nipProblem(buyerNip); !why.isEmpty())
            throw store::Refusal(u"Nie można utworzyć e-faktury %1: nieprawidłowy NIP nabywcy \"%2\" (%3).\n"
                                 "Popraw NIP w kartotece kontrahenta i na fakturze."_s.arg(h.nrStr, h.nip.trimmed(), why));

    const InvoiceSettings settings = InvoiceSettings::read();
    const base::Konfig konfig = base::readKonfig();
    const PrintedInvoice printed = readPrintedInvoice(numer, korekta);
    const std::vector<XmlLine> lines = linesOf(u"tarn"_s, numer, korekta, true);
    CorrectedRef corrected;
    if (kor) {
        corrected = correctedOf(h.oryginal.trimmed(), h.dataW.year());
        // A stored date of the original on the correction's header overrides the date found in the
        // database.
        if (h.dataOryg.isValid()) corrected.dataW = h.dataOryg;
        if (!corrected.dataW.isValid())
            throw store::Refusal(u"Nie można utworzyć e-faktury korekty %1: nie odnaleziono daty wystawienia faktury "
                                 "korygowanej %2."_s.arg(h.nrStr, h.oryginal.trimmed()));
    }

    // Amounts the structure has no field for are refused, naming the line.
    const base::VatTotals& t = h.totals;
    auto refuseRate = [&](const XmlLine& l, const QString& code) {
        throw store::Refusal(u"Nie można utworzyć e-faktury %1: pozycja \"%2\" ma stawkę VAT \"%3\", dla której "
                             "e-faktura (FA(3)) nie ma pola.\nZmień stawkę VAT tej pozycji (kartoteka wyrobów) "
                             "lub wystaw dokument poza KSeF."_s.arg(h.nrStr, l.nzwTowar, code.trimmed()));
    };
    // Both the correction's lines and the corrected invoice's lines must map to a rate code.
    // Deposit lines are exempt because they never become FaWiersz rows.
    for (const std::vector<XmlLine>* side : std::initializer_list<const std::vector<XmlLine>*>{&lines, &corrected.lines})
        for (const XmlLine& l : *side)
            if (!isDeposit(l) && rateCode(l.vat, settings.vvat).isEmpty()) refuseRate(l, l.vat);
    // Amounts in the 3 % columns are refused as a whole document, since no line-level check sees
    // them.
    if (qAbs(t.nt03) >= 0.005 || qAbs(t.vat3) >= 0.005)
        throw store::Refusal(u"Nie można utworzyć e-faktury %1: dokument ma kwotę w stawce 3 %, dla której "
                             "e-faktura (FA(3)) nie ma pola."_s.arg(h.nrStr));
    const bool exempt = qAbs(t.ntzw) >= 0.005;
    if (exempt && seller.zwolnienie.trimmed().isEmpty())
        throw store::Refusal(u"Nie można utworzyć e-faktury %1: dokument ma sprzedaż zwolnioną (ZW), a w danych "
                             "sprzedawcy brak podstawy zwolnienia."_s.arg(h.nrStr));

    XmlBuilt built;
    built.nrStr = h.nrStr;
    built.dataW = h.dataW;
    built.sellerNip = seller.nip;
    Writer w(&built.xml);
    QXmlStreamWriter& x = w.raw();
    x.writeStartDocument();
    x.writeDefaultNamespace(QString::fromLatin1(kNamespace));
    w.open(u"Faktura"_s);

    w.open(u"Naglowek"_s);
    x.writeStartElement(u"KodFormularza"_s);
    x.writeAttribute(u"kodSystemowy"_s, u"FA (3)"_s);
    x.writeAttribute(u"wersjaSchemy"_s, u"1-0E"_s);
    x.writeCharacters(u"FA"_s);
    x.writeEndElement();
    w.text(u"WariantFormularza"_s, u"3"_s);
    // Written in UTC with a literal Z, whatever the time zone `made` is given in.
    w.text(u"DataWytworzeniaFa"_s, made.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_s));
    w.text(u"SystemInfo"_s, u"Rogal"_s);
    w.close();

    w.open(u"Podmiot1"_s);
    w.open(u"DaneIdentyfikacyjne"_s);
    w.text(u"NIP"_s, seller.nip);
    w.optional(u"Nazwa"_s, seller.nazwa, 512);
    w.close();
    w.open(u"Adres"_s);
    w.text(u"KodKraju"_s, seller.kraj.toUpper());
    w.optional(u"AdresL1"_s, seller.adres1, 512);
    w.optional(u"AdresL2"_s, seller.adres2, 512);
    w.close();
    // The contact block is written only when there is an e-mail or a phone, to avoid an empty
    // element.
    if (!seller.email.isEmpty() || !seller.telefon.isEmpty()) {
        w.open(u"DaneKontaktowe"_s);
        w.optional(u"Email"_s, seller.email, 255);
        w.optional(u"Telefon"_s, seller.telefon, 16);
        w.close();
    }
    w.close();

    w.open(u"Podmiot2"_s);
    w.open(u"DaneIdentyfikacyjne"_s);
    if (buyerNip.isEmpty())
        w.text(u"BrakID"_s, u"1"_s);
    else
        w.text(u"NIP"_s, buyerNip);
    // The two name parts are joined with a space, and simplified() removes the space again when
    // the second part is empty.
    const QString buyerName = (h.nzwKontr.trimmed() + u" "_s + h.nzwKontr2.trimmed()).simplified();
    w.optional(u"Nazwa"_s, buyerName, 512);
    w.close();
    const QString street = printed.buyer.ulica.simplified();
    const QString town = (printed.buyer.kod.trimmed() + u" "_s + printed.buyer.miasto.trimmed()).simplified();
    if (!street.isEmpty() || !town.isEmpty()) {
        w.open(u"Adres"_s);
        w.text(u"KodKraju"_s, u"PL"_s);
        // Without a street, the town moves up into AdresL1, which is always written once there is
        // an address.
        w.text(u"AdresL1"_s, street.isEmpty() ? town : street);
        if (!street.isEmpty()) w.optional(u"AdresL2"_s, town, 512);
        w.close();
    }
    w.optional(u"NrKlienta"_s, h.kkod);
    w.text(u"JST"_s, u"2"_s);
    w.text(u"GV"_s, u"2"_s);
    w.close();

    w.open(u"Fa"_s);
    w.text(u"KodWaluty"_s, u"PLN"_s);
    w.text(u"P_1"_s, date(h.dataW));
    w.optional(u"P_1M"_s, konfig.text(u"miasto"_s));
    w.text(u"P_2"_s, h.nrStr.trimmed());
    if (!kor)
        for (qint64 note : printed.notes) w.text(u"WZ"_s, QString::number(note));
    const bool collected = !kor && !printed.notes.empty();
    // A period is written when both dates are valid and either the invoice collects delivery notes
    // or the dates differ. For example, S1 = S2 = 03-02 with notes gives OkresFa 03-02..03-02.
    // Without notes and with W = 03-05 it gives P_6 03-02 instead.
    if (h.dataS1.isValid() && h.dataS2.isValid() && (collected || h.dataS1 != h.dataS2)) {
        w.open(u"OkresFa"_s);
        w.text(u"P_6_Od"_s, date(h.dataS1));
        w.text(u"P_6_Do"_s, date(h.dataS2));
        w.close();
    } else if (h.dataS2.isValid() && h.dataS2 != h.dataW) {
        w.text(u"P_6"_s, date(h.dataS2));
    }
    auto pair = [&](const char* net, const char* vat, double n, double v) {
        // A rate where both amounts are under half a grosz is left out entirely.
        if (qAbs(n) < 0.005 && qAbs(v) < 0.005) return;
        w.text(QString::fromLatin1(net), xmlMoney(n));
        w.text(QString::fromLatin1(vat), xmlMoney(v));
    };
    pair("P_13_1", "P_14_1", t.nt22, t.vat22);
    pair("P_13_2", "P_14_2", t.nt07, t.vat7);
    pair("P_13_3", "P_14_3", t.nt05, t.vat5);
    if (qAbs(t.nt00) >= 0.005) w.text(u"P_13_6_1"_s, xmlMoney(t.nt00));
    if (exempt) w.text(u"P_13_7"_s, xmlMoney(t.ntzw));
    // The deposit of returnable packaging is no sale: it is settled apart (Rozliczenie below).
    const double deposits = base::Zaokraglij(t.ntn, 2);
    // For example, wartosc 123.50 with 3.50 of deposits gives P_15 "120.00".
    w.text(u"P_15"_s, xmlMoney(t.wartosc - deposits));

    w.open(u"Adnotacje"_s);
    w.text(u"P_16"_s, u"2"_s);
    w.text(u"P_17"_s, u"2"_s);
    w.text(u"P_18"_s, u"2"_s);
    w.text(u"P_18A"_s, u"2"_s);
    w.open(u"Zwolnienie"_s);
    // The exemption basis was checked before writing, so P_19A is never empty here.
    if (exempt) {
        w.text(u"P_19"_s, u"1"_s);
        w.text(u"P_19A"_s, seller.zwolnienie.simplified().left(256));
    } else {
        w.text(u"P_19N"_s, u"1"_s);
    }
    w.close();
    w.open(u"NoweSrodkiTransportu"_s);
    w.text(u"P_22N"_s, u"1"_s);
    w.close();
    w.text(u"P_23"_s, u"2"_s);
    w.open(u"PMarzy"_s);
    w.text(u"P_PMarzyN"_s, u"1"_s);
    w.close();
    w.close();

    w.text(u"RodzajFaktury"_s, kor ? u"KOR"_s : u"VAT"_s);
    if (kor) {
        // The reason comes from info2, else info, else a fixed text, cut to 256 characters.
        QString reason = h.info2.simplified();
        if (reason.isEmpty()) reason = h.info.simplified();
        if (reason.isEmpty()) reason = u"Korekta faktury"_s;
        w.text(u"PrzyczynaKorekty"_s, reason.left(256));
        // A decrease is entered in the period of the correction, an increase in the invoice's.
        w.text(u"TypKorekty"_s, t.wartosc < 0 ? u"2"_s : u"1"_s);
        w.open(u"DaneFaKorygowanej"_s);
        w.text(u"DataWystFaKorygowanej"_s, date(corrected.dataW));
        w.text(u"NrFaKorygowanej"_s, h.oryginal.trimmed());
        // The corrected invoice's KSeF number, when found in any year's database, is named.
        // Otherwise the correction states that it has none.
        if (!corrected.ksefNumber.isEmpty()) {
            w.text(u"NrKSeF"_s, u"1"_s);
            w.text(u"NrKSeFFaKorygowanej"_s, corrected.ksefNumber);
        } else {
            w.text(u"NrKSeFN"_s, u"1"_s);
        }
        w.close();
    }

    // The line's net amount and unit price come from lineFigures with the gross-or-net price
    // setting. So P_11 is computed from the line, not read from the header totals.
    auto writeLine = [&](int nr, const XmlLine& l, bool before) {
        const LineFigures f = lineFigures({l.cenaJ, l.ilosc, l.vat}, settings.cenysp);
        w.open(u"FaWiersz"_s);
        w.text(u"NrWierszaFa"_s, QString::number(nr));
        w.optional(u"P_7"_s, l.nzwTowar, 512);
        w.optional(u"Indeks"_s, l.nrTowar, 50);
        // Only an EAN of 8, 12, 13 or 14 digits is written as GTIN; any other value is dropped.
        static const QRegularExpression gtin(u"^(\\d{8}|\\d{12}|\\d{13}|\\d{14})$"_s);
        if (gtin.match(l.ean).hasMatch()) w.text(u"GTIN"_s, l.ean);
        w.optional(u"PKWiU"_s, l.sww, 50);
        w.optional(u"P_8A"_s, l.jm);
        w.text(u"P_8B"_s, xmlDecimal(l.ilosc, 6));
        w.text(u"P_9A"_s, xmlDecimal(f.price, 8));
        w.text(u"P_11"_s, xmlMoney(f.net));
        w.text(u"P_12"_s, rateCode(l.vat, settings.vvat));
        // Only GTU_01 to GTU_13 are written; any other stored code is left out.
        static const QRegularExpression gtu(u"^GTU_(0[1-9]|1[0-3])$"_s);
        if (gtu.match(l.gtu).hasMatch()) w.text(u"GTU"_s, l.gtu);
        if (before) w.text(u"StanPrzed"_s, u"1"_s);
        w.close();
    };
    // The corrected invoice's lines come first, marked StanPrzed and numbered from 1. The
    // correction's own lines then restart at 1.
    int nr = 0;
    if (kor)
        for (const XmlLine& l : corrected.lines)
            if (!isDeposit(l)) writeLine(++nr, l, true);
    nr = 0;
    std::vector<std::pair<QString, double>> depositLines;
    for (const XmlLine& l : lines) {
        if (!isDeposit(l)) {
            writeLine(++nr, l, false);
            continue;
        }
        // Deposit lines are kept apart with their net amount and a description such as "Skrzynka,
        // 4 szt".
        const double net = lineFigures({l.cenaJ, l.ilosc, l.vat}, settings.cenysp).net;
        depositLines.push_back({u"%1, %2 %3"_s.arg(l.nzwTowar, xmlDecimal(l.ilosc, 6), l.jm), net});
    }
    if (qAbs(deposits) >= 0.005) {
        // A correction settles the change of the deposit as one amount; an invoice line by line
        // (at most 100 entries each way, else one sum).
        if (kor || depositLines.size() > 100) depositLines = {{kor ? u"zmiana kaucji"_s : u"razem"_s, deposits}};
        w.open(u"Rozliczenie"_s);
        double charged = 0, deducted = 0;
        // Positive amounts are charges and negative ones deductions written as positive amounts.
        // For example, 5.00 and -2.00 give Obciazenia 5.00, SumaObciazen 5.00, Odliczenia 2.00 and
        // SumaOdliczen 2.00.
        for (const auto& [what, amount] : depositLines)
            if (amount > 0) {
                w.open(u"Obciazenia"_s);
                w.text(u"Kwota"_s, xmlMoney(amount));
                w.text(u"Powod"_s, (u"Kaucja za opakowania zwrotne: "_s + what).left(256));
                w.close();
                charged += amount;
            }
        if (charged > 0) w.text(u"SumaObciazen"_s, xmlMoney(charged));
        for (const auto& [what, amount] : depositLines)
            if (amount < 0) {
                w.open(u"Odliczenia"_s);
                w.text(u"Kwota"_s, xmlMoney(-amount));
                w.text(u"Powod"_s, (u"Zwrot opakowań zwrotnych: "_s + what).left(256));
                w.close();
                deducted -= amount;
            }
        if (deducted > 0) w.text(u"SumaOdliczen"_s, xmlMoney(deducted));
        // The payable total includes the deposits, unlike P_15. A negative total is written as a
        // positive amount to be settled.
        if (t.wartosc >= 0)
            w.text(u"DoZaplaty"_s, xmlMoney(t.wartosc));
        else
            w.text(u"DoRozliczenia"_s, xmlMoney(-t.wartosc));
        w.close();
    }

    w.open(u"Platnosc"_s);
    // Payment facts are written only for invoices; a correction carries only the due date and the
    // form.
    if (!kor) {
        const double paid = base::Zaokraglij(h.wplacono, 2);
        QDate paidOn = QDate::fromString(
            store::scalar(u"SELECT MAX(data_w) FROM tarn.dok_trans WHERE dtyp = 'FVAT' AND dnumer = :n"_s,
                          {{u":n"_s, h.nrStr}})
                .toString()
                .left(10),
            Qt::ISODate);
        // The latest payment recorded for this invoice number is used. When there is none, or it
        // is before the issue date, the issue date is used.
        if (!paidOn.isValid() || paidOn < h.dataW) paidOn = h.dataW;
        // Paid in full when the paid amount is no more than half a grosz short of the total. For
        // example, 100.00 paid on 100.00 gives Zaplacono, while 40.00 gives a partial payment of
        // 40.00.
        if (t.wartosc > 0 && paid >= base::Zaokraglij(t.wartosc, 2) - 0.005) {
            w.text(u"Zaplacono"_s, u"1"_s);
            w.text(u"DataZaplaty"_s, date(paidOn));
        } else if (paid >= 0.005) {
            w.text(u"ZnacznikZaplatyCzesciowej"_s, u"1"_s);
            w.open(u"ZaplataCzesciowa"_s);
            w.text(u"KwotaZaplatyCzesciowej"_s, xmlMoney(paid));
            w.text(u"DataZaplatyCzesciowej"_s, date(paidOn));
            w.close();
        }
    }
    if (h.termin.isValid()) {
        w.open(u"TerminPlatnosci"_s);
        w.text(u"Termin"_s, date(h.termin));
        w.close();
    }
    // Codes 0 and 4 are written as form 1, and 1 as form 6. Any other code is described by its
    // name from paymentMethodNames, or "INNA" when the code is outside that list.
    switch (h.sposob) {
        case 0:
        case 4: w.text(u"FormaPlatnosci"_s, u"1"_s); break;   // cash
        case 1: w.text(u"FormaPlatnosci"_s, u"6"_s); break;   // transfer
        default: {
            const QStringList names = paymentMethodNames();
            w.text(u"PlatnoscInna"_s, u"1"_s);
            w.text(u"OpisPlatnosci"_s, h.sposob >= 0 && h.sposob < names.size() ? names.at(h.sposob) : u"INNA"_s);
        }
    }
    // The account: the bakery's account the invoice names, else the seller's own.
    QString account = printed.bank ? digitsOnly(printed.bank->second) : QString();
    QString bankName = printed.bank ? printed.bank->first.simplified() : QString();
    // An account the invoice names that has fewer than 10 characters after cleaning gives way to
    // the seller's own account and bank.
    if (account.size() < 10) {
        account = digitsOnly(seller.konto);
        bankName = seller.bank;
    }
    // Written only when the account has 10 to 34 characters; otherwise no account block appears.
    if (account.size() >= 10 && account.size() <= 34) {
        w.open(u"RachunekBankowy"_s);
        w.text(u"NrRB"_s, account);
        w.optional(u"NazwaBanku"_s, bankName);
        w.close();
    }
    w.close();

    w.close();  // Fa
    w.close();  // Faktura
    // Ends the document; the writer appended the bytes straight into built.xml, which is returned
    // unchanged.
    x.writeEndDocument();
    return built;
}

}  // namespace invoices::ksef
