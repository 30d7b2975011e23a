#pragma once
// The two boxes at the head of a text printout (the seller and the buyer, or the seller and the
// contractor) and the street as an address line writes it.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace print {

// A row of the boxes: the left box's text, and the right box's text after its prefix ("ul. ",
// "NIP: ", or none).
struct BoxRow {
    QString left{};
    QString right{};
    QString rightPrefix{};
};

// The rows as "|" + left + "|  |" + prefix + right + "|", each box `width` wide. A text too long
// for its box goes on in the following rows, broken between words (a single word longer than the
// box is broken where the box ends), so that nothing is cut away; the other box is blank there.
QStringList boxRows(const std::vector<BoxRow>& rows, int width = 36);

// A text broken into pieces of at most `width` characters, between words where it can.
QStringList wrapWords(const QString& text, int width);

// The street of an address: the stored text after "ul. ", unless it names its own kind already
// ("ul.", "al.", "pl.", "os.", "aleja", "plac", "osiedle", "rynek"...), which stands as it is.
QString streetLine(const QString& ulica);
// Whether the stored street carries its own kind, so that no "ul. " goes in front of it.
bool streetHasKind(const QString& ulica);

}  // namespace print
