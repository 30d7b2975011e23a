/*
 * Puts the company's e-invoice data in place and returns report lines. When the stored seller data
 * lacks anything, it is completed from the configuration's header lines and the first bank by
 * id_w, then saved; if that save is refused, it is saved again without the account. Then, in one
 * transaction, every contractor NIP that fails validation is replaced by the nearest accepted one
 * in hyphenated form. The seller step runs before the contractor pass, and each adds a line only
 * when it changed something.
 */
#include "demo/ksef_day.h"

#include "base/config.h"
#include "invoices/ksef_ids.h"
#include "invoices/ksef_seller.h"
#include "store/connection.h"
#include "store/errors.h"
#include "store/transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// The nearest NIP the e-invoice accepts: the first digit not 0, the second and third not both 0,
// then the check digit (the ninth digit moved on while the sum would give 10).
QString acceptedNip(const QString& typed) {
    // Non-digits are stripped after normalising, so hyphens and spaces never take a position.
    QString d = invoices::ksef::normaliseNip(typed);
    d.remove(QRegularExpression(u"\\D"_s));
    // Pads with '1' to ten digits or truncates longer input; "12" becomes "1211111111".
    d = d.leftJustified(10, QLatin1Char('1'), true);
    if (d.at(0) == QLatin1Char('0')) d[0] = QLatin1Char('1');
    if (d.at(1) == QLatin1Char('0') && d.at(2) == QLatin1Char('0')) d[1] = QLatin1Char('1');
    static const int w[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    // Example: "1211111111" gives 6+10+7+2+3+4+5+6+7 = 50, and 50 % 11 = 6, so the result is
    // "1211111116".
    for (;;) {
        int sum = 0;
        for (int i = 0; i < 9; ++i) sum += d.at(i).digitValue() * w[i];
        if (sum % 11 != 10) {
            d[9] = QChar(u'0' + sum % 11);
            return d;
        }
        // A remainder of 10 cannot be a check digit. A single bump always ends the loop: adding
        // one to the ninth digit adds 7 to the sum (10 becomes 6), and the wrap from 9 to 0 takes
        // 63 away (10 becomes 2).
        d[8] = QChar(u'0' + (d.at(8).digitValue() + 1) % 10);
    }
}

// Groups the ten digits 3-3-2-2, e.g. "1211111116" becomes "121-111-11-16".
QString formatted(const QString& d) {
    return d.left(3) + u"-"_s + d.mid(3, 3) + u"-"_s + d.mid(6, 2) + u"-"_s + d.mid(8, 2);
}

}  // namespace

QStringList prepareEInvoiceData() {
    QStringList done;
    invoices::ksef::Seller s = invoices::ksef::readSeller();
    // The seller is left as stored when nothing is missing.
    if (!invoices::ksef::missingSellerData(s).isEmpty()) {
        const base::Konfig k = base::readKonfig();
        s.nazwa = k.text(u"firma1"_s).trimmed();
        s.adres1 = k.text(u"firma2"_s).trimmed();
        s.adres2 = k.text(u"firma3"_s).trimmed();
        s.nip = acceptedNip(k.text(u"firma4"_s));
        const QString contact = k.text(u"firma6"_s).trimmed();
        // The contact line becomes the e-mail only when it has an '@' and no space.
        if (contact.contains(QLatin1Char('@')) && !contact.contains(QLatin1Char(' '))) s.email = contact;
        QSqlQuery bank = store::exec(u"SELECT bnazwa, bkonto FROM tarn.banki ORDER BY id_w LIMIT 1"_s);
        if (bank.next()) {
            s.bank = bank.value(0).toString().trimmed();
            s.konto = bank.value(1).toString();
        }
        s.zwolnienie = u"art. 43 ust. 1 ustawy o podatku od towarów i usług"_s;
        try {
            invoices::ksef::saveSeller(s);
        } catch (const store::Refusal&) {
            s.konto.clear();  // an account the e-invoice does not take is left out
            invoices::ksef::saveSeller(s);
        }
        done << u"dane sprzedawcy do e-faktur uzupełnione (NIP %1)"_s.arg(s.nip);
    }
    int fixed = 0;
    // All NIP updates commit together at t.commit(), so an error thrown earlier leaves no
    // contractor changed. The rows are gathered in full before any UPDATE runs.
    store::Transaction t;
    QSqlQuery q = store::exec(u"SELECT id_w, nip FROM tarn.kontrah WHERE nip IS NOT NULL AND nip <> ''"_s);
    std::vector<std::pair<qint64, QString>> changes;
    while (q.next()) {
        const QString nip = invoices::ksef::normaliseNip(q.value(1).toString());
        if (!invoices::ksef::nipValid(nip)) changes.push_back({q.value(0).toLongLong(), formatted(acceptedNip(nip))});
    }
    for (const auto& [key, nip] : changes) {
        store::exec(u"UPDATE tarn.kontrah SET nip = :n WHERE id_w = :id"_s, {{u":n"_s, nip}, {u":id"_s, key}});
        ++fixed;
    }
    t.commit();
    if (fixed > 0) done << u"NIP poprawiony u kontrahentów: %1"_s.arg(fixed);
    return done;
}

}  // namespace demo
