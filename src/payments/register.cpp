// The register query of unsettled documents: eight sources joined in one statement.
#include "payments/register.h"

#include "base/helpers.h"
#include "store/connection.h"
#include "store/sql.h"

#include <QSqlQuery>
#include <iterator>

using namespace Qt::StringLiterals;

namespace payments {

namespace {

// A debt below half a grosz is no debt (money is kept to two decimals).
constexpr char kOwed[] = "0.005";

// One UNION branch. Every field except kindFromRow is an SQL fragment over the row alias d, pasted
// into the shared SELECT; condition holds %1 for the kOwed threshold.
struct Source {
    const char* typdok;
    const char* rodzajK;
    const char* table;
    const char* condition;  // over the source row d
    const char* nrdok;
    const char* datadok;
    const char* wartdok;
    const char* dlugdok;
    const char* opis;
    // Contractor number and name columns.
    const char* nrkontr;
    const char* nzwkontr;
    // "" when the row's `rodzaj` says whether it is a receivable (hand-entered documents).
    bool kindFromRow;
};

// In the order in which they are joined.
const Source kSources[] = {
    {"FKOR", "NAL", "dok_fakt", "d.korekta = 'KOR' AND COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0) > %1",
     "d.nr_str", "d.data_w", "d.wartosc", "COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0)", "''", "d.nr_kontr",
     "d.nzw_kontr", false},
    {"FVAT", "NAL", "dok_fakt", "d.korekta = 'FA' AND COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0) > %1",
     "d.nr_str", "d.data_w", "d.wartosc", "COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0)", "''", "d.nr_kontr",
     "d.nzw_kontr", false},
    {"DOWD", "NAL", "dok_dowod", "d.pl_dd = 1 AND COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0) > %1",
     "CAST(d.numer AS TEXT)", "d.data", "d.wartosc", "COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0)", "''",
     "d.nr_kontr", "d.nzw_kontr", false},
    {"DZAK", "NAL", "dok_zak", "COALESCE(d.brutto, 0) - COALESCE(d.splacono, 0) < -%1", "d.numer", "d.data_w",
     "d.brutto", "COALESCE(d.splacono, 0) - COALESCE(d.brutto, 0)", "COALESCE(d.nr_str, '')", "d.nr_kontr",
     "d.nzw_kontr", false},
    {"FKOR", "ZOB", "dok_fakt", "d.korekta = 'KOR' AND COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0) < -%1",
     "d.nr_str", "d.data_w", "d.wartosc", "COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0)", "''", "d.nr_kontr",
     "d.nzw_kontr", false},
    {"DOWD", "ZOB", "dok_dowod", "d.pl_dd = 1 AND COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0) < -%1",
     "CAST(d.numer AS TEXT)", "d.data", "d.wartosc", "COALESCE(d.wartosc, 0) - COALESCE(d.wplacono, 0)", "''",
     "d.nr_kontr", "d.nzw_kontr", false},
    {"DZAK", "ZOB", "dok_zak", "COALESCE(d.brutto, 0) - COALESCE(d.splacono, 0) > %1", "d.numer", "d.data_w",
     "d.brutto", "COALESCE(d.brutto, 0) - COALESCE(d.splacono, 0)", "COALESCE(d.nr_str, '')", "d.nr_kontr",
     "d.nzw_kontr", false},
    {"INNY", "", "platnosci", "COALESCE(d.wartosc, 0) - COALESCE(d.splacono, 0) > %1", "CAST(d.id AS TEXT)",
     "d.ddata", "d.wartosc", "COALESCE(d.wartosc, 0) - COALESCE(d.splacono, 0)", "COALESCE(d.opis, '')",
     "d.nrkontr", "d.nazwa1", true},
};

// The filter's parameters, bound once per source (their names carry the source's position).
const char* const kParams[] = {"fkod", "kod", "nal", "zob", "ftyp", "typ", "sposob", "fbank", "bank",
                               "fdat", "od", "dd", "fprz", "dzis"};

// Every branch selects the same sixteen columns in the same order, and registerRows reads them by
// position. Placeholders carry the branch's 1-based index as a suffix, so branch 3 binds :nal3,
// :kod3 and so on, and registerQuery fills every suffix with the same values.
QString buildSql() {
    QString sql;
    int i = 0;
    for (const Source& s : kSources) {
        ++i;
        if (i > 1) sql += u" UNION ALL "_s;
        // Branches with a fixed kind emit it as a literal. The platnosci branch reads it from
        // d.rodzaj.
        const QString kind = s.kindFromRow ? u"d.rodzaj"_s : u"'%1'"_s.arg(QLatin1StringView(s.rodzajK));
        // Example: branch 4 (DZAK, NAL) gets ":nal4 = 1". Branch 8 tests :nal8 or :zob8 according
        // to each row's rodzaj, so the kind filter hides rows of the unwanted kind in both cases.
        const QString kindCheck =
            s.kindFromRow ? u"((:nal%1 = 1 AND d.rodzaj = 'NAL') OR (:zob%1 = 1 AND d.rodzaj = 'ZOB'))"_s.arg(i)
                          : (QLatin1StringView(s.rodzajK) == "NAL"_L1 ? u":nal%1 = 1"_s.arg(i) : u":zob%1 = 1"_s.arg(i));
        sql += u"SELECT '%1' || ' ' || %2 AS klucz, '%1' AS typdok, %2 AS nrdok, %3 AS datadok, %4 AS nrkontr, "
               "COALESCE(d.kkod, '') AS kkodkontr, COALESCE(%5, '') AS nzwkontr, %6 AS dlugdok, d.termin AS termdok, "
               "%7 AS rodzajk, CASE WHEN COALESCE(d.sposob, 0) = 0 THEN 'K' ELSE 'B' END AS tt, COALESCE(%8, 0) AS wartdok, "
               "COALESCE(d.sposob, 0) AS sposob, %9 AS opis, COALESCE(d.bid, 0) AS bid, COALESCE(d.bkod, '') AS bkod "
               "FROM tarn.%10 d WHERE "_s.arg(QLatin1StringView(s.typdok), QLatin1StringView(s.nrdok),
                                              QLatin1StringView(s.datadok), QLatin1StringView(s.nrkontr),
                                              QLatin1StringView(s.nzwkontr), QLatin1StringView(s.dlugdok), kind,
                                              QLatin1StringView(s.wartdok), QLatin1StringView(s.opis))
                   .arg(QLatin1StringView(s.table));
        // The condition keeps only rows owing more than 0.005 in the branch's direction. NAL rows
        // of dok_fakt and dok_dowod have wartosc above wplacono, and their ZOB rows the reverse,
        // so those ZOB rows carry a negative dlugdok. For dok_zak, NAL means splacono above
        // brutto, and both of its branches compute dlugdok so that it comes out positive.
        sql += QString::fromLatin1(s.condition).arg(QLatin1StringView(kOwed));
        // When no type is chosen, ftyp is 0 and the test passes whatever typ holds. The "-" bound
        // for typ only keeps the value non-empty.
        sql += u" AND %1 AND (:ftyp%2 = 0 OR :typ%2 = '%3')"_s.arg(kindCheck).arg(i).arg(QLatin1StringView(s.typdok));
        // The dates are bound as ISO text and compared with termin. Overdue means termin is before
        // the working date, and sposob -1 lets both cash and bank rows through.
        sql += u" AND (:fkod%1 = 0 OR UPPER(COALESCE(d.kkod, '')) LIKE :kod%1 ESCAPE '\\')"
               " AND (:sposob%1 < 0 OR COALESCE(d.sposob, 0) = :sposob%1)"
               " AND (:fbank%1 = 0 OR TRIM(COALESCE(d.bkod, '')) = :bank%1)"
               " AND (:fdat%1 = 0 OR (d.termin >= :od%1 AND d.termin <= :dd%1))"
               " AND (:fprz%1 = 0 OR d.termin < :dzis%1)"_s.arg(i);
    }
    // The order applies to the whole union: newest document date first, then type and number.
    sql += u" ORDER BY datadok DESC, typdok, nrdok"_s;
    return sql;
}

}  // namespace

// Any tt other than "K" counts as bank, and any rodzajK other than "ZOB" as a receipt: K with NAL
// gives "KP", and B with ZOB gives "BW".
QString transactionType(const QString& tt, const QString& rodzajK) {
    return QString(tt.trimmed() == u"K"_s ? u'K' : u'B') + QString(rodzajK.trimmed() == u"ZOB"_s ? u'W' : u'P');
}

RegisterQuery registerQuery(const RegisterFilter& f, const QDate& workingDate) {
    // The statement text is built on the first call and reused; only the bound values change.
    static const QString sql = buildSql();
    const QString kod = f.kod.trimmed().toUpper();
    // The date range applies only when both ends are set and valid. Otherwise fdat is 0 and od and
    // dd are bound as empty text.
    const bool byDate = f.terminOd && f.terminDo && f.terminOd->isValid() && f.terminDo->isValid();
    const auto iso = [](const std::optional<QDate>& d) { return d && d->isValid() ? d->toString(Qt::ISODate) : u""_s; };
    // The kind flags work by exclusion: Liabilities sets nal to 0, which hides NAL rows, and
    // Receivables sets zob to 0. Any other choice keeps both.
    const QVariantMap one{
        {u"fkod"_s, kod.isEmpty() ? 0 : 1},
        {u"kod"_s, store::containsPattern(kod)},
        {u"nal"_s, f.rodzaj == KindFilter::Liabilities ? 0 : 1},
        {u"zob"_s, f.rodzaj == KindFilter::Receivables ? 0 : 1},
        {u"ftyp"_s, f.typ.trimmed().isEmpty() ? 0 : 1},
        {u"typ"_s, f.typ.trimmed().isEmpty() ? u"-"_s : f.typ.trimmed()},
        {u"sposob"_s, f.operacja == OperationFilter::All ? -1 : (f.operacja == OperationFilter::Cash ? 0 : 1)},
        {u"fbank"_s, f.bank.trimmed().isEmpty() ? 0 : 1},
        {u"bank"_s, f.bank.trimmed().isEmpty() ? u"-"_s : f.bank.trimmed()},
        {u"fdat"_s, byDate ? 1 : 0},
        {u"od"_s, byDate ? iso(f.terminOd) : u""_s},
        {u"dd"_s, byDate ? iso(f.terminDo) : u""_s},
        {u"fprz"_s, f.overdue ? 1 : 0},
        {u"dzis"_s, workingDate.toString(Qt::ISODate)}};
    QVariantMap params;
    // Each of the 14 names is bound once per branch, so the eight branches give 112 entries, each
    // copied from the single map above.
    for (int i = 1; i <= int(std::size(kSources)); ++i)
        for (const char* name : kParams)
            params.insert(u":%1%2"_s.arg(QLatin1StringView(name)).arg(i), one.value(QString::fromLatin1(name)));
    return {sql, params};
}

std::vector<RegisterRow> registerRows(const RegisterFilter& f, const QDate& workingDate) {
    const RegisterQuery rq = registerQuery(f, workingDate);
    QSqlQuery q = store::exec(rq.sql, rq.params);
    std::vector<RegisterRow> out;
    while (q.next()) {
        RegisterRow r;
        r.typdok = q.value(1).toString();
        r.nrdok = q.value(2).toString();
        r.datadok = q.value(3).toDate();
        r.nrkontr = q.value(4).toLongLong();
        r.kkodkontr = q.value(5).toString();
        r.nzwkontr = q.value(6).toString();
        // The debt is rounded to two decimals as it is read. Column 0, the key, is not read here.
        r.dlugdok = base::Zaokraglij(q.value(7).toDouble(), 2);
        r.termdok = q.value(8).toDate();
        r.rodzajK = q.value(9).toString();
        r.tt = q.value(10).toString();
        r.wartdok = q.value(11).toDouble();
        r.sposob = q.value(12).toInt();
        r.opis = q.value(13).toString();
        r.bid = q.value(14).toLongLong();
        r.bkod = q.value(15).toString();
        out.push_back(r);
    }
    return out;
}

double debtTotal(const std::vector<RegisterRow>& rows) {
    double sum = 0;
    for (const RegisterRow& r : rows) sum += r.dlugdok;
    // The total is rounded once more after summing the row debts, which are already rounded.
    return base::Zaokraglij(sum, 2);
}

QStringList bankCodes() {
    QStringList out;
    QSqlQuery q = store::exec(u"SELECT bkod FROM tarn.banki ORDER BY id_w"_s);
    while (q.next()) out << q.value(1).toString().trimmed();
    return out;
}

// When several banks share a code, ORDER BY id_w decides which row comes first.
qint64 bankId(const QString& bkod) {
    return store::scalar(u"SELECT id FROM tarn.banki WHERE bkod = :k ORDER BY id_w"_s, {{u":k"_s, bkod.trimmed()}})
        .toLongLong();
}

QString contractorAddress(qint64 numer) {
    QSqlQuery k = store::exec(u"SELECT kod, miasto, ulica FROM tarn.kontrah WHERE numer = :n ORDER BY id_w"_s,
                              {{u":n"_s, numer}});
    // A contractor number with no kontrah row gives an empty string. Otherwise the first row by
    // id_w gives the code and city, a comma and the street, with the outer blanks trimmed.
    if (!k.next()) return {};
    return (k.value(0).toString().trimmed() + u" "_s + k.value(1).toString().trimmed() + u", "_s +
            k.value(2).toString().trimmed())
        .trimmed();
}

}  // namespace payments
