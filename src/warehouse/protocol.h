#pragma once
// Discrepancy protocols (PR, `dok_prr` and `poz_prr`): signed stock differences of products,
// raw materials (per lot) and packaging.
//
// A protocol is held in memory (ProtocolEntry) until its final save. saveProtocol writes it in
// one store::Transaction: the number drawn from the counter `protokol`, the header, the
// positions, one PR ledger row per position with the stock read inside that transaction, the
// product stock, and the balance of the purchase positions of the same lot. A protocol that is
// not saved leaves nothing behind; a saved one is never changed or deleted. Its ledger rows carry
// the working date of the save, as every ledger row does, whatever the protocol's own date.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace warehouse {

inline const QString kMsgPowod = QStringLiteral("Musisz podać powód wystawienia tego dokumentu !!!");
inline const QString kMsgWybierzAsortyment = QStringLiteral("Wybierz asortyment ze zbioru !!!");
inline const QString kMsgIloscZero = QStringLiteral("Pole >> ilość << - musi być różna od ZERA !!!");
inline const QString kMsgPartiaPR = QStringLiteral("Pole >> numer partii << - musi by wypełnione !!!");
inline const QString kMsgBrakProtokolu =
    QStringLiteral("Błąd w bazie danych: dok_prr.dbf - Proszę o kontakt z autorem programu !!!");

struct ProtocolLine {
    QString indeks{};
    QString kod{};
    QString rodzaj{};
    QString nazwa{};
    double stanm = 0;       // the product's stock when it was chosen
    QString partia{};       // raw materials only
    double stanpartii = 0;  // the lot's balance when it was chosen
    double ilosc = 0;       // the signed difference
};

struct Protocol {
    qint64 numer = 0;
    QDate data{};
    QString powod{};
    std::vector<ProtocolLine> lines;
};

// A position for a product as chosen from the product list: code, kind, name and its current
// stock; the lot empty. nullopt for an unknown product.
std::optional<ProtocolLine> protocolLineFor(const QString& indeks);
// The header's refusal (an empty reason), field "powod".
void checkProtocolHeader(const QString& powod);
// A position's refusals in their order: no product, a quantity of 0 (field "ilosc"), a raw
// material without a lot (field "partia").
void checkProtocolLine(const ProtocolLine& line);

// Saves a new protocol in one transaction and returns its number (drawn inside). The header and
// every position are checked again first. For each position in order: towary.stan += ilosc, a PR
// row (stanprzed = the stock read now, stanpo = stanprzed + ilosc), and poz_zak.stan += ilosc for
// the purchase positions with the same indeks and that lot (a position without a lot updates no
// purchase position). A protocol without positions is refused (nothing to save).
qint64 saveProtocol(const Protocol& p);

// The protocol as stored; nullopt when its header is missing.
std::optional<Protocol> loadProtocol(qint64 numer);
// The list TForm72: numer, data, powod by numer descending.
QString protocolListSql();

}  // namespace warehouse
