/*
 * Checks the ledger's WW rows, grouped by document and product, against the saved releases. A
 * report line is added when the release is missing or unapproved, when a product was posted more
 * than once, or when it is not on the release.
 */
#include "warehouse/release_check.h"

#include "store/connection.h"
#include "warehouse/release.h"

#include <QSqlQuery>
#include <map>

using namespace Qt::StringLiterals;

namespace warehouse {

void checkReleases(store::CheckReport& r) {
    QSqlQuery q = store::exec(
        u"SELECT nrdok, indeks, COUNT(*) FROM tarn.historia WHERE typ = :typ GROUP BY nrdok, indeks ORDER BY nrdok, indeks"_s,
        {{u":typ"_s, u"WW"_s}});
    // Each release number is read once. A missing header is cached as nullopt, so later groups of
    // the same number report it without reading it again.
    std::map<qint64, std::optional<ReleaseHeader>> headers;
    std::map<qint64, std::vector<ReleaseLine>> lines;
    while (q.next()) {
        const QString nrdok = q.value(0).toString().trimmed();
        const QString indeks = q.value(1).toString();
        const int rows = q.value(2).toInt();
        bool ok = false;
        const qint64 numer = nrdok.toLongLong(&ok);
        if (ok && !headers.count(numer)) {
            headers[numer] = readRelease(numer);
            lines[numer] = readReleaseLines(numer);
        }
        // A document number that is not a number after trimming is reported as missing.
        if (!ok || !headers[numer]) {
            r.add(u"historia: zapisy WW dokumentu %1 - brak takiego dokumentu w dok_ww"_s.arg(nrdok));
            continue;
        }
        if (!headers[numer]->zatwierdz)
            r.add(u"historia: zapisy WW dokumentu %1, który nie jest zatwierdzony"_s.arg(nrdok));
        if (rows > 1)
            r.add(u"historia: dokument WW nr %1, towar %2 zaksięgowany %3 razy"_s.arg(nrdok, indeks).arg(rows));
        bool onRelease = false;
        for (const ReleaseLine& l : lines[numer]) onRelease = onRelease || l.indeks == indeks;
        if (!onRelease)
            r.add(u"historia/poz_ww: dokument WW nr %1 - zapis WW towaru %2 bez pozycji na dokumencie"_s.arg(nrdok, indeks));
    }
}

}  // namespace warehouse
