// The query of the invoice register and the texts of its coded columns.
#include "invoices/register.h"

#include "invoices/ksef_store.h"
#include "store/connection.h"
#include "store/sql.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace invoices {

namespace {
// The state shared by setSendingColumn and registerGridQuery. It starts with no join and the SQL
// text '' so that wysylka is an empty string, and each query built afterwards picks up the current
// value.
SendingColumn& sendingColumn() {
    static SendingColumn c{QString(), u"''"_s};
    return c;
}

// Gives the ISO text of the date, or 2000-01-01 when it is missing or invalid. The date
// placeholders are bound even when the date filter is off, because the statement names them
// whatever the flags are.
QString dateParam(const std::optional<QDate>& d) {
    return d && d->isValid() ? d->toString(Qt::ISODate) : u"2000-01-01"_s;
}
}  // namespace

void setSendingColumn(const SendingColumn& column) {
    // A column with empty text restores the default, join included, so the SELECT never gets an
    // empty expression before AS wysylka.
    sendingColumn() = column.text.isEmpty() ? SendingColumn{QString(), u"''"_s} : column;
}

GridQuery registerGridQuery(const RegisterFilters& f) {
    GridQuery q;
    // The ksef CASE takes the first state that holds: a non-empty KSeF number, then wystawiona =
    // 1, then any e-invoice row at all. The LEFT JOIN keeps documents without one, with k.id_w
    // NULL. The sending text and join are pasted in as raw SQL. The paid test counts missing
    // amounts as 0 and allows 0.005: wartosc 100.00 with wplacono 99.996 counts as paid.
    q.sql = u"SELECT f.id_w, f.numer, f.korekta, f.nr_str, f.nr_kontr, f.kkod, f.nzw_kontr, f.nzw_kontr2, f.nip, "
            "f.oryginal, f.data_w, f.data_r, f.data_s1, f.data_s2, f.termin, f.ile_dni, f.sposob, f.transport, "
            "f.wartosc, f.wplacono, f.wplata_dd, f.eksport, f.separator, f.nrdlasep, f.jestdok, "
            "f.nt22, f.nt07, f.nt05, f.nt03, f.nt00, f.ntzw, f.ntn, f.vat22, f.vat7, f.vat5, f.vat3, f.info, f.info2, "
            "CASE WHEN COALESCE(k.nr_ksef, '') <> '' THEN :ks_numer WHEN k.wystawiona = 1 THEN :ks_wyst "
            "WHEN k.id_w IS NOT NULL THEN :ks_xml ELSE :ks_brak END AS ksef, "_s +
            sendingColumn().text +
            u" AS wysylka "
            "FROM tarn.dok_fakt f LEFT JOIN tarn.dok_fakt_ksef k ON k.nr_fa = f.numer AND k.korekta = f.korekta "_s +
            sendingColumn().join +
            u" WHERE (:f_nr = 0 OR UPPER(COALESCE(f.nr_str, '')) LIKE :nr ESCAPE '\\') "
            "AND (:f_kontr = 0 OR UPPER(COALESCE(f.kkod, '')) LIKE :kontr1 ESCAPE '\\' "
            "OR UPPER(COALESCE(f.nzw_kontr, '')) LIKE :kontr2 ESCAPE '\\') "
            "AND (:f_nr_kontr = 0 OR f.nr_kontr = :nr_kontr) "
            "AND (:f_data = 0 OR (f.data_w >= :data_od AND f.data_w <= :data_do)) "
            "AND (:f_sep = 0 OR f.separator = :sep) "
            "AND (:f_kor = 0 OR f.korekta = :kor) "
            "AND (:f_eks = 0 OR (CASE WHEN f.eksport = 'TAK' THEN 1 ELSE 0 END) = :eks) "
            "AND (:f_spl = 0 OR (CASE WHEN COALESCE(f.wplacono, 0) >= COALESCE(f.wartosc, 0) - 0.005 "
            "THEN 1 ELSE 0 END) = :spl) "
            "ORDER BY f.data_w DESC, f.numer DESC, f.korekta"_s;
    // Both ends are needed; with only one, the date filter is off entirely.
    const bool byDate = f.from && f.to;
    // Each flag is 1 just when anyFilter counts that filter. The contractor pattern is bound
    // twice, once for the code and once for the name.
    q.params = {
        {u":ks_numer"_s, ksef::statusText(ksef::Status::Numbered)},
        {u":ks_wyst"_s, ksef::statusText(ksef::Status::Issued)},
        {u":ks_xml"_s, ksef::statusText(ksef::Status::XmlMade)},
        {u":ks_brak"_s, ksef::statusText(ksef::Status::NoXml)},
        {u":f_nr"_s, f.nrStr.trimmed().isEmpty() ? 0 : 1},
        {u":nr"_s, store::containsPattern(f.nrStr.trimmed().toUpper())},
        {u":f_kontr"_s, f.contractor.trimmed().isEmpty() ? 0 : 1},
        {u":kontr1"_s, store::containsPattern(f.contractor.trimmed().toUpper())},
        {u":kontr2"_s, store::containsPattern(f.contractor.trimmed().toUpper())},
        {u":f_nr_kontr"_s, f.nrKontr > 0 ? 1 : 0},
        {u":nr_kontr"_s, f.nrKontr},
        {u":f_data"_s, byDate ? 1 : 0},
        {u":data_od"_s, dateParam(f.from)},
        {u":data_do"_s, dateParam(f.to)},
        {u":f_sep"_s, f.separator.trimmed().isEmpty() ? 0 : 1},
        {u":sep"_s, f.separator.trimmed()},
        {u":f_kor"_s, f.kind == KindFilter::All ? 0 : 1},
        {u":kor"_s, f.kind == KindFilter::Corrections ? u"KOR"_s : u"FA"_s},
        {u":f_eks"_s, f.exported == ExportFilter::All ? 0 : 1},
        {u":eks"_s, f.exported == ExportFilter::Exported ? 1 : 0},
        {u":f_spl"_s, f.paid == PaidFilter::All ? 0 : 1},
        {u":spl"_s, f.paid == PaidFilter::Paid ? 1 : 0},
    };
    return q;
}

bool anyFilter(const RegisterFilters& f) {
    return (f.from && f.to) || !f.nrStr.trimmed().isEmpty() || !f.contractor.trimmed().isEmpty() || f.nrKontr > 0 ||
           !f.separator.trimmed().isEmpty() || f.kind != KindFilter::All || f.exported != ExportFilter::All ||
           f.paid != PaidFilter::All;
}

GridQuery documentLinesQuery(qint64 numer, const QString& korekta) {
    return {u"SELECT p.id_w, p.nr_towar, p.tskrot, p.nzw_towar, p.sww, p.jm, p.ilosc, p.cena_j, p.vat, p.wrt_netto, "
            "p.kwota_vat, p.wrt_brutto, p.typd, p.partia "
            "FROM tarn.poz_fakt p WHERE p.nr_fa = :numer AND p.korekta = :korekta ORDER BY p.id_w"_s,
            {{u":numer"_s, numer}, {u":korekta"_s, korekta}}};
}

// The WHERE also matches a NULL eksport, which a plain <> would not. It skips a row already
// holding `tak`, so only the call that changes the mark sees a row affected.
bool markInvoiceExported(qint64 numer, const QString& korekta, const QString& tak) {
    return store::exec(u"UPDATE tarn.dok_fakt SET eksport = :tak WHERE numer = :n AND korekta = :k "
                       "AND (eksport IS NULL OR eksport <> :tak)"_s,
                       {{u":tak"_s, tak}, {u":n"_s, numer}, {u":k"_s, korekta}})
               .numRowsAffected() > 0;
}

}  // namespace invoices
