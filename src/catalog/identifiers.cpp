#include "catalog/identifiers.h"

#include "store/connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace catalog {
namespace {

const QString kZapisac = u"\nZapisać mimo to?"_s;

}  // namespace

QString numberDigits(const QString& typed) {
    QString t = typed.trimmed();
    if (t.startsWith(u"PL"_s, Qt::CaseInsensitive)) t = t.mid(2);
    QString digits;
    for (const QChar c : t) {
        if (c == u' ' || c == u'-') continue;
        if (c < u'0' || c > u'9') return {};
        digits += c;
    }
    return digits;
}

NumberCheck checkNip(const QString& typed) {
    if (typed.trimmed().isEmpty()) return NumberCheck::Empty;
    const QString d = numberDigits(typed);
    if (d.size() != 10) return NumberCheck::Malformed;
    static constexpr int kWeights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += kWeights[i] * d.at(i).digitValue();
    const int check = sum % 11;
    return check == d.at(9).digitValue() ? NumberCheck::Valid : NumberCheck::WrongCheck;
}

NumberCheck checkAccount(const QString& typed) {
    if (typed.trimmed().isEmpty()) return NumberCheck::Empty;
    const QString d = numberDigits(typed);
    if (d.size() != 26) return NumberCheck::Malformed;
    // IBAN: the 24 digits after the check digits, "PL" as 25 21, then the check digits; mod 97,
    // taken digit by digit.
    const QString iban = d.mid(2) + u"2521"_s + d.left(2);
    int rest = 0;
    for (const QChar c : iban) rest = (rest * 10 + c.digitValue()) % 97;
    return rest == 1 ? NumberCheck::Valid : NumberCheck::WrongCheck;
}

QString nipQuestion(const QString& typed) {
    return u"Numer NIP %1 ma błędną cyfrę kontrolną - sprawdź, czy nie ma w nim pomyłki !"_s.arg(typed.trimmed()) + kZapisac;
}

QString accountQuestion(const QString& typed) {
    return u"Numer rachunku %1 ma błędne cyfry kontrolne - sprawdź, czy nie ma w nim pomyłki !"_s.arg(typed.trimmed()) +
           kZapisac;
}

QString duplicateCodeQuestion(const QString& record) { return u"Taki kod już istnieje - %1."_s.arg(record) + kZapisac; }

QVariant recordWithCode(const CodeColumn& c, const QString& code, const QVariant& ownKey) {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty()) return {};
    // Compared here rather than by the engine, whose UPPER() leaves Polish letters alone. A record
    // not saved yet has no key of its own (an empty text binds NULL, and "<> NULL" would match no
    // row at all): then every record is a candidate.
    const bool hasOwn = !ownKey.isNull() && !ownKey.toString().trimmed().isEmpty();
    QVariantMap params;
    if (hasOwn) params.insert(u":own"_s, ownKey);
    QSqlQuery q = store::exec(u"SELECT %2, %3 FROM %1 WHERE %4%3 IS NOT NULL ORDER BY %2"_s.arg(
                                  QLatin1String(c.table), QLatin1String(c.key), QLatin1String(c.code),
                                  hasOwn ? QLatin1String(c.key) + u" <> :own AND "_s : QString()),
                              params);
    while (q.next())
        if (q.value(1).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return q.value(0);
    return {};
}

std::vector<Doubt> nipDoubts(const QString& typed, const QString& field) {
    if (checkNip(typed) != NumberCheck::WrongCheck) return {};
    return {{nipQuestion(typed), field}};
}

std::vector<Doubt> accountDoubts(const QString& typed, const QString& field) {
    if (checkAccount(typed) != NumberCheck::WrongCheck) return {};
    return {{accountQuestion(typed), field}};
}

}  // namespace catalog
