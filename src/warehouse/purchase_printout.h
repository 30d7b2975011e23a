#pragma once
// The purchase printouts: the receipt note of one purchase (`pz.txt`) and the purchases of one
// supplier in a period (`Zakup1.txt`), both through print::Drukuj.
#include "print/printing.h"

#include <QDate>

namespace warehouse {

inline constexpr int kReceiptNoteKind = 48;
inline constexpr int kPurchaseSummaryKind = 42;

print::Producer receiptNoteProducer(qint64 pozycjaR);

inline const QString kMsgWybierzDostawce = QStringLiteral("Proszę wybrać dostawcę !!!");
inline const QString kMsgBladZakupy = QStringLiteral("Błąd odczytu danych z tabeli: Zakupy !!");
// The documents of supplier `nrKontr` with data_w in [od, do], newest first.
print::Producer purchaseSummaryProducer(qint64 nrKontr, const QDate& od, const QDate& to);

}  // namespace warehouse
