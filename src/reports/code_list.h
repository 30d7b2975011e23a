#pragma once
// The typed code lists of the report forms ("12;15;": the products or points of sale a summary
// keeps or leaves out). One parser for every form: blanks are skipped, ";" ends a code, a tail
// without ";" is refused. The codes reach SQL only as bound parameters.
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace reports {

inline const QString kMsgZakonczSrednikiem = QStringLiteral("Podane indeksy zakończ znakiem: ; ");
inline const QString kMsgZaznaczOpcje = QStringLiteral("Zaznacz jedną z opcji ");

// What the list does with its codes.
enum class CodeMode { None, Only, Except };
// What the codes name: product keys (five digits, "12" meaning "00012") or contractor numbers.
enum class CodeKind { Product, Number };

struct CodeFilter {
    QStringList codes;  // as typed, blanks removed, in order
    CodeMode mode = CodeMode::None;
    CodeKind kind = CodeKind::Product;

    // Whether the list restricts anything (codes given and a mode chosen).
    bool active() const { return !codes.isEmpty() && mode != CodeMode::None; }
    // Whether a key passes the list.
    bool passes(const QString& key) const;
    // "(col = :p0 OR col = :p1)" for Only, "(col <> :p0 AND col <> :p1)" for Except, the values bound
    // into params under the prefix; empty when the list is not active.
    QString condition(const QString& column, const QString& prefix, QVariantMap& params) const;
};

// Reads the field character by character: blanks skipped, other characters collect a code, each ";"
// ends it. A non-blank text whose trimmed form does not end with ";" is refused with
// kMsgZakonczSrednikiem, a non-blank text without a chosen mode with kMsgZaznaczOpcje (each a
// store::Refusal naming `field`). A blank text gives an inactive filter.
CodeFilter parseCodeList(const QString& text, CodeMode mode, CodeKind kind = CodeKind::Product,
                         const QString& field = {});

}  // namespace reports
