// Offline issuing: the deadline, the queue, KOD II, the technical correction and the sending of
// an invoice right after it is saved.
#include "ksef/offline_issue.h"

#include "invoices/ksef_qr.h"
#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "ksef/crypto.h"
#include "ksef/offline.h"
#include "ksef/settings.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace ksef {

namespace {

// Current UTC time to the second; it is stored as the row's change time.
QString nowIso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// Binds :n and :k with the correction mark trimmed, as every sendingRow lookup needs.
QVariantMap keyOf(qint64 numer, const QString& korekta) { return {{u":n"_s, numer}, {u":k"_s, korekta.trimmed()}}; }

QString describe(const invoices::ksef::DocumentRef& d) {
    // Only "KOR" reads as a correction; any other mark reads as an invoice.
    return (d.korekta == u"KOR"_s ? u"korekta "_s : u"faktura "_s) + d.nrStr;
}

// Easter Sunday (the Gregorian computus).
QDate easter(int year) {
    // Integer steps of the Gregorian computus; month comes out as 3 or 4, and day is one more than
    // the remainder in the last line.
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

bool isHoliday(const QDate& d) {
    // Month and day pairs of the holidays that fall on the same day every year.
    static const int fixed[][2] = {{1, 1}, {1, 6}, {5, 1}, {5, 3}, {8, 15}, {11, 1}, {11, 11}, {12, 25}, {12, 26}};
    for (const auto& md : fixed)
        if (d.month() == md[0] && d.day() == md[1]) return true;
    // Christmas Eve is a public holiday from 2025.
    if (d.year() >= 2025 && d.month() == 12 && d.day() == 24) return true;
    // The movable holidays sit 0, 1, 49 and 60 days after Easter Sunday of the date's own year.
    const QDate e = easter(d.year());
    // Easter, Easter Monday, Pentecost, Corpus Christi.
    for (int offset : {0, 1, 49, 60})
        if (d == e.addDays(offset)) return true;
    return false;
}

struct SendingRow {
    // found stays false when the document has no sending row; the other fields are then empty or
    // false.
    bool found = false;
    QString stan, skrot;
    bool offline = false;
};

SendingRow sendingRow(qint64 numer, const QString& korekta) {
    SendingRow r;
    QSqlQuery q = store::exec(u"SELECT stan, skrot, offline FROM tarn.ksef_wysylka WHERE nr_fa = :n AND korekta = :k"_s,
                              keyOf(numer, korekta));
    if (!q.next()) return r;
    r.found = true;
    r.stan = q.value(0).toString().trimmed();
    r.skrot = q.value(1).toString().trimmed();
    // Only a stored 1 counts as offline.
    r.offline = q.value(2).toInt() == 1;
    return r;
}

// The reason a document stays to be sent, kept with it (a document never queued is queued).
void keepReason(const invoices::ksef::DocumentRef& d, const QString& why) {
    // One transaction covers the read and the write. A document without a row is queued with the
    // reason, cut to 240 characters; a queued row only gets the reason updated; a row in any other
    // state is left untouched.
    store::Transaction t;
    const SendingRow row = sendingRow(d.numer, d.korekta);
    if (!row.found)
        store::exec(u"INSERT INTO tarn.ksef_wysylka (nr_fa, korekta, stan, sesja, nr_ref, skrot, wlasciciel, zajete, proby, kod, opis, "
                    "offline, zmieniono) VALUES (:n, :k, 'kolejka', '', '', '', '', '', 0, 0, :o, 0, :z)"_s,
                    {{u":n"_s, d.numer}, {u":k"_s, d.korekta}, {u":o"_s, why.left(240)}, {u":z"_s, nowIso()}});
    else if (row.stan == u"kolejka"_s)
        store::exec(u"UPDATE tarn.ksef_wysylka SET opis = :o, zmieniono = :z WHERE nr_fa = :n AND korekta = :k"_s,
                    {{u":n"_s, d.numer}, {u":k"_s, d.korekta}, {u":o"_s, why.left(240)}, {u":z"_s, nowIso()}});
    t.commit();
}

}  // namespace

bool isWorkingDay(const QDate& d) {
    // An invalid date is never a working day.
    return d.isValid() && d.dayOfWeek() != Qt::Saturday && d.dayOfWeek() != Qt::Sunday && !isHoliday(d);
}

QDate offlineDeadline(const QDate& issued) {
    // Starts the day after issue and skips weekends and holidays: an invoice issued on a Friday is
    // due on Monday, or on Tuesday when that Monday is a holiday.
    QDate d = issued.addDays(1);
    while (!isWorkingDay(d)) d = d.addDays(1);
    return d;
}

void issueOffline(qint64 numer, const QString& korekta) {
    const invoices::ksef::DocumentRef d = documentOf(numer, korekta);
    store::Transaction t;
    const SendingRow row = sendingRow(d.numer, d.korekta);
    // Only a document with no row, or one still queued, can go offline; any later state is refused
    // with its sending status.
    if (row.found && row.stan != u"kolejka"_s)
        throw store::Refusal(u"Dokument %1 był już wysłany do KSeF (%2) - nie można go wystawić w trybie offline"_s.arg(
            d.nrStr, sendingStatus(d.numer, d.korekta)));
    // Already offline, so a second call changes nothing and returns before the commit.
    if (row.offline) return;
    // Frozen now: both printed codes are made from this XML, and it is what will be sent.
    const invoices::ksef::EInvoice e = invoices::ksef::markIssued(d.numer, d.korekta);
    // A document that already has a KSeF number is refused.
    if (!e.ksefNumber.isEmpty())
        throw store::Refusal(u"Dokument %1 ma już numer KSeF %2"_s.arg(d.nrStr, e.ksefNumber));
    // The row keeps the hash of the frozen XML and a deadline counted from the document's date
    // dataW.
    const QVariantMap values{{u":n"_s, d.numer}, {u":k"_s, d.korekta}, {u":s"_s, sha256Base64(e.xml)},
                             {u":t"_s, offlineDeadline(d.dataW).toString(Qt::ISODate)}, {u":z"_s, nowIso()}};
    // A queued row is marked offline in place; a document without a row gets a new queued, offline
    // row.
    if (row.found)
        store::exec(u"UPDATE tarn.ksef_wysylka SET offline = 1, termin = :t, skrot = :s, zmieniono = :z "
                    "WHERE nr_fa = :n AND korekta = :k"_s,
                    values);
    else
        store::exec(u"INSERT INTO tarn.ksef_wysylka (nr_fa, korekta, stan, sesja, nr_ref, skrot, wlasciciel, zajete, proby, kod, "
                    "offline, termin, zmieniono) VALUES (:n, :k, 'kolejka', '', '', :s, '', '', 0, 0, 1, :t, :z)"_s,
                    values);
    t.commit();
}

bool issuedOffline(qint64 numer, const QString& korekta) { return sendingRow(numer, korekta).offline; }

QStringList overdueOffline(const QDate& today) {
    QStringList out;
    // Offline rows queued or rejected and still without a KSeF number count as late. The
    // comparison is strict, so on the deadline day itself a document is not yet late; ISO dates
    // compare as text in date order.
    QSqlQuery q = store::exec(u"SELECT f.nr_str, w.korekta, w.termin FROM tarn.ksef_wysylka w "
                              "JOIN tarn.dok_fakt f ON f.numer = w.nr_fa AND f.korekta = w.korekta "
                              "LEFT JOIN tarn.dok_fakt_ksef k ON k.nr_fa = w.nr_fa AND k.korekta = w.korekta "
                              "WHERE w.offline = 1 AND w.stan IN ('kolejka', 'odrzucona') AND COALESCE(k.nr_ksef, '') = '' "
                              "AND w.termin < :d ORDER BY w.termin, f.numer"_s,
                              {{u":d"_s, today.toString(Qt::ISODate)}});
    while (q.next())
        out << u"%1 %2: termin %3"_s.arg(q.value(1).toString().trimmed() == u"KOR"_s ? u"korekta"_s : u"faktura"_s,
                                        q.value(0).toString().trimmed(),
                                        QDate::fromString(q.value(2).toString(), Qt::ISODate).toString(u"dd-MM-yyyy"_s));
    return out;
}

QString overdueWarning(const QDate& today) {
    const QStringList late = overdueOffline(today);
    // An empty string means nothing is late.
    if (late.isEmpty()) return {};
    return u"Faktury wystawione w trybie offline nie zostały wysłane do KSeF w terminie:\n"_s + late.join(u"\n"_s) +
           u"\n\nWyślij je niezwłocznie (Dokumenty - Faktura Vat - Wysyłka e-faktur do KSeF)."_s;
}

std::optional<QString> offlineCertificateLink(qint64 numer, const QString& korekta, const QByteArray& xml) {
    // A document not issued offline gets no KOD II.
    if (!issuedOffline(numer, korekta)) return std::nullopt;
    const OfflineCertificate certificate = storedOfflineCertificate();
    const QString seller = invoices::ksef::readSeller().nip;
    // The context falls back to the seller's NIP when the connection has none.
    const QString context = readConnection().nip;
    // KOD I's address names the invoice path (https://qr-test.ksef.mf.gov.pl/invoice); KOD II
    // goes to the certificate path beside it.
    QString address = invoices::ksef::systemAddress();
    while (address.endsWith(u'/')) address.chop(1);
    // Chops the 8 characters of "/invoice".
    if (address.endsWith(u"/invoice"_s)) address.chop(8);
    return certificateLink(address, context.isEmpty() ? seller : context, seller, certificate, xml);
}

// Hands this function to the invoice module, which asks it for KOD II when an invoice is printed.
void registerOfflineCode() { invoices::ksef::setCertificateCode(&offlineCertificateLink); }

SendResult sendTechnicalCorrection(const SendSettings& settings, qint64 numer, const QString& korekta) {
    const invoices::ksef::DocumentRef d = documentOf(numer, korekta);
    {
        store::Transaction t;
        const SendingRow row = sendingRow(d.numer, d.korekta);
        // Allowed only for an offline document in the rejected state.
        if (!row.offline || row.stan != u"odrzucona"_s)
            throw store::Refusal(u"Korektę techniczną wysyła się tylko dla faktury offline odrzuconej przez KSeF; %1 ma stan: %2"_s.arg(
                describe(d), sendingStatus(d.numer, d.korekta)));
        // The XML is made anew (never in the same second as the rejected one, so its hash differs).
        const std::optional<invoices::ksef::EInvoice> old = invoices::ksef::storedEInvoice(d.numer, d.korekta);
        QDateTime made = QDateTime::currentDateTimeUtc();
        if (old) {
            const QDateTime before = QDateTime::fromString(old->made, Qt::ISODate);
            // Keeps the new XML at least two seconds after the rejected one: an old stamp of
            // 10:00:00 with a current time of 10:00:01 gives 10:00:02.
            if (before.isValid() && made <= before.addSecs(1)) made = before.addSecs(2);
        }
        const invoices::ksef::EInvoice fresh = invoices::ksef::remakeIssuedXml(d.numer, d.korekta, made);
        const QString hash = sha256Base64(fresh.xml);
        // An unchanged hash is refused.
        if (hash == row.skrot)
            throw store::Refusal(u"Nowy XML dokumentu %1 nie różni się od odrzuconego - korekta techniczna nie ma czego poprawić"_s.arg(d.nrStr));
        // The row goes back to the queue with its session, reference, code and description
        // cleared. The rejected hash is kept in skrot_kor and the new one in skrot.
        store::exec(u"UPDATE tarn.ksef_wysylka SET stan = 'kolejka', sesja = '', nr_ref = '', skrot = :s, skrot_kor = :o, kod = 0, "
                    "opis = '', zmieniono = :z WHERE nr_fa = :n AND korekta = :k"_s,
                    {{u":n"_s, d.numer}, {u":k"_s, d.korekta}, {u":s"_s, hash}, {u":o"_s, row.skrot}, {u":z"_s, nowIso()}});
        t.commit();
    }
    // A technical correction travels only in an online session.
    return sendOne(settings, d.numer, d.korekta);
}

QString sendAfterSave(qint64 numer, const QString& korekta) {
    // Returns an empty string when sending after save is off.
    const Connection c = readConnection();
    if (!c.sendAfterSave) return {};
    invoices::ksef::DocumentRef d;
    try {
        d = documentOf(numer, korekta);
    } catch (const store::DbError& e) {
        // A document that cannot be read returns its error text and queues nothing.
        return e.message();
    }
    const QString what = describe(d);
    QString why;
    bool unreachable = false;
    try {
        SendSettings s = companySendSettings();
        // A person waits at the counter: two tries of ten seconds.
        s.endpoint.attempts = std::min(s.endpoint.attempts, 2);
        s.endpoint.timeoutMs = std::min(s.endpoint.timeoutMs, 10000);
        const SendResult r = sendOne(s, d.numer, d.korekta);
        return resultLine(r);
    } catch (const ApiError& e) {
        why = e.message();
        // No HTTP answer (0) or a 5xx counts as the system being unreachable; a 4xx does not.
        unreachable = e.http == 0 || e.http >= 500;
    } catch (const store::DbError& e) {
        why = e.message();
    }
    try {
        // Every failure keeps its reason with the queued document. Only an unreachable system with
        // an offline certificate configured also issues the document offline and reports its
        // deadline.
        keepReason(d, why);
        if (unreachable && !c.offlineCertificate.isEmpty()) {
            issueOffline(d.numer, d.korekta);
            return u"KSeF jest niedostępny (%1).\n%2 została wystawiona w trybie offline: wydrukuj ją z kodami "
                   "KOD I (OFFLINE) i KOD II (CERTYFIKAT) i wyślij do KSeF do %3."_s.arg(
                       why, what.left(1).toUpper() + what.mid(1), offlineDeadline(d.dataW).toString(u"dd-MM-yyyy"_s));
        }
    } catch (const store::DbError& e) {
        // A store error here is appended to the reason, and the fallback message is returned.
        why += u"; "_s + e.message();
    }
    // The first letter of the description is upper-cased so the message can start with it.
    return u"%1 jest zapisana, ale nie została wysłana do KSeF: %2\nPozostaje do wysłania."_s.arg(
        what.left(1).toUpper() + what.mid(1), why);
}

}  // namespace ksef
