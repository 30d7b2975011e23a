#pragma once
// The printouts of the internal releases: one release into `ww.txt` (kind 15) and the register of
// a period into `rejestrWW.txt` (kind 36), both through print::Drukuj.
#include "print/printing.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace warehouse {

inline constexpr int kReleaseKind = 15;
inline constexpr int kReleaseRegisterKind = 36;

struct ReleasePrintOptions {
    QString osoba{};          // "Osoba wystawiająca dokument:"
    bool sortByName = false;  // "Sortowanie wg nazw"
};
print::Producer releaseProducer(qint64 numer, const ReleasePrintOptions& options);

// A list of keys typed as "12;14;" and whether it keeps only those or leaves them out.
enum class ListMode { None, Only, Except };
struct KeyList {
    QString text{};
    ListMode mode = ListMode::None;
};

struct RegisterRequest {
    QDate od, do_;
    KeyList points;
    KeyList products;
};

inline const QString kWWZakonczSrednikiem = QStringLiteral("Podane indeksy zakończ znakiem: ; ");
inline const QString kWWOpcjaPunkty = QStringLiteral("Zaznacz jedną z opcji (dot: punkty sprzedaży)");
inline const QString kWWOpcjaProdukty = QStringLiteral("Zaznacz jedną z opcji (dot: produkty) !");

// The checks of the register form: empty when it may print, else the refusal text.
QString checkRegisterRequest(const RegisterRequest& r);

// One line of the register: a release with the sums of its (selected) lines.
struct RegisterRow {
    qint64 numer = 0;
    qint64 kodK = 0;
    QString nazwaK{};
    QDate dataW{};
    double netto = 0, vat = 0, brutto = 0;
};
// Fills `rej_ww_tmp` with the releases of the period and the points, and returns them by number
// with the sums of their lines restricted by the product list.
std::vector<RegisterRow> registerRows(const RegisterRequest& r);

print::Producer registerProducer(const RegisterRequest& r);

}  // namespace warehouse
