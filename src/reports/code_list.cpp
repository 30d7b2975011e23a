/*
 * Parses a typed code list and applies it in two ways: in memory through passes, and in SQL
 * through condition, which builds one comparison per code and binds each value as a parameter.
 * Both paths compare values produced by keyValue. A product code "12" in the list therefore
 * matches a stored key "00012", and a contractor number is compared as an integer whenever it
 * parses as one.
 */
#include "reports/code_list.h"

#include "store/errors.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The value a code is compared with: product keys are five digits padded with "0" on the left.
QVariant keyValue(const QString& code, CodeKind kind) {
    // For contractor numbers, "0012" and "12" both become the integer 12. Text that does not parse
    // stays a string, so it equals only the same unparsed text.
    if (kind == CodeKind::Number) {
        bool ok = false;
        const qint64 n = code.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(code);
    }
    // Only an all-digit product code shorter than five characters is padded: "12" gives "00012",
    // while "123456" and "A12" stay as they are. An empty code does not count as all digits.
    bool digits = !code.isEmpty();
    for (const QChar c : code) digits = digits && c.isDigit();
    return digits && code.size() < 5 ? QVariant(code.rightJustified(5, u'0')) : QVariant(code);
}

}  // namespace

bool CodeFilter::passes(const QString& key) const {
    if (!active()) return true;
    // The key is trimmed here, but the codes are not, because parseCodeList has already dropped
    // every blank from them.
    const QVariant k = keyValue(key.trimmed(), kind);
    bool listed = false;
    for (const QString& c : codes) listed = listed || keyValue(c, kind) == k;
    return mode == CodeMode::Only ? listed : !listed;
}

QString CodeFilter::condition(const QString& column, const QString& prefix, QVariantMap& params) const {
    if (!active()) return {};
    QStringList parts;
    const QString op = mode == CodeMode::Only ? u" = "_s : u" <> "_s;
    for (int i = 0; i < codes.size(); ++i) {
        const QString name = u":"_s + prefix + QString::number(i);
        params.insert(name, keyValue(codes[i], kind));
        parts << column + op + name;
    }
    // Except joins with AND, so a row passes only when it differs from every code.
    return u"("_s + parts.join(mode == CodeMode::Only ? u" OR "_s : u" AND "_s) + u")"_s;
}

CodeFilter parseCodeList(const QString& text, CodeMode mode, CodeKind kind, const QString& field) {
    CodeFilter f;
    f.mode = mode;
    f.kind = kind;
    const QString t = text.trimmed();
    if (t.isEmpty()) return f;
    // The semicolon check comes before the mode check, so "12" typed with no mode chosen gets the
    // semicolon message.
    if (!t.endsWith(u';')) throw store::Refusal(kMsgZakonczSrednikiem, field);
    if (mode == CodeMode::None) throw store::Refusal(kMsgZaznaczOpcje, field);
    QString code;
    // Example: "12; 15 ;;" gives the codes "12" and "15". The empty segment between the last two
    // semicolons adds nothing.
    for (const QChar c : t) {
        if (c.isSpace()) continue;
        if (c == u';') {
            if (!code.isEmpty()) f.codes << code;
            code.clear();
        } else {
            code += c;
        }
    }
    return f;
}

}  // namespace reports
